#pragma once
// A text frame's own baseline grid (<BaselineFrameGridOption>): reading it, checking a
// requested change, the element text, and writing the change into a frame inside the text frame
// options command's transaction.

#include <cstdint>
#include <optional>
#include <string>

#include "idml/model/page_item_model.h"
#include "idml/resources/ui_colours.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;
class PackageScene;
class PackageTransaction;

struct BaselineFrameGrid {
    bool present = false;
    bool use_custom_grid = false;
    double starting_offset = 0;
    std::string relative_option = "TopOfInset";
    double increment = 12;
    UiColourRef colour;
};

struct BaselineFrameGridPatch {
    std::optional<bool> use_custom_grid;
    std::optional<double> starting_offset;
    std::optional<std::string> relative_option;
    std::optional<double> increment;
    std::optional<std::string> colour;  // a UI colour name

    [[nodiscard]] bool any() const;
};

// The <BaselineFrameGridOption> child of `element` (a frame or an object style); the defaults
// (colour LightBlue, resolved, not present) when it has none.
[[nodiscard]] BaselineFrameGrid read_baseline_frame_grid(const svgscene::Node& element);

// The grid in effect for a page item: its own element merged over those of its object styles
// (root style first); the defaults when none of them has one.
[[nodiscard]] BaselineFrameGrid effective_baseline_frame_grid(DocModel& model,
                                                              const PageItemModel& item);

// The first refusal text of a request; empty when acceptable.
[[nodiscard]] std::string validate_baseline_frame_grid_patch(const BaselineFrameGridPatch& patch);

// The element text: each attribute from the patch, else from `base`; with a colour, a
// <Properties> child indented from `indent` (the line break and tabs the element stands at).
[[nodiscard]] std::string baseline_frame_grid_xml(const BaselineFrameGridPatch& patch,
                                                  const BaselineFrameGrid& base,
                                                  const std::string& indent);

// Writes the patch into the text frame through the caller's transaction; `changed` says whether
// anything was written. The caller validates first and rolls back on false.
bool baseline_frame_grid_author(PackageScene& package, PackageTransaction& transaction, int part,
                                std::uint64_t frame, const BaselineFrameGridPatch& patch,
                                bool& changed, std::string& message);

}  // namespace idml
