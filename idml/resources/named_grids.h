#pragma once
// Named frame grids of a document (<NamedGrid> children of the designmap root): listing them,
// finding one by reference, applying one to a story as one undo step, and the font a text
// frame's grid shows.

#include <optional>
#include <string>
#include <vector>

#include "idml/resources/grid_data.h"
#include "idml/resources/pref_edit_result.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;
class PackageScene;

struct NamedGridInfo {
    std::string Self;
    std::string Name;
    GridDataInfo grid;  // its <GridDataInformation>, with the alignment fields
};

struct GridFontChoice {
    std::string family;
    std::string style;   // without a leading "$ID/"
    std::string source;  // "TextFrame", "Story", "StoryGridDataInformation" or empty
};

// The named grids in document order; empty without a usable designmap.
[[nodiscard]] std::vector<NamedGridInfo> named_grids(DocModel& model);
// The first grid whose Self is the reference, else the first whose Name is; none for an empty
// reference or "n".
[[nodiscard]] std::optional<NamedGridInfo> find_named_grid(const std::vector<NamedGridInfo>& grids,
                                                           const std::string& reference);
// A story's AppliedNamedGrid, empty when absent.
[[nodiscard]] std::string applied_named_grid(const svgscene::Node& story);

// Sets the story's AppliedNamedGrid to the grid's Self ("n" for an empty reference) in one
// transaction under `label` (empty: "Apply Named Grid").
[[nodiscard]] PrefEditResult named_grid_apply(PackageScene& package, const std::string& story_self,
                                              const std::string& reference,
                                              const std::string& label);

// The font of a frame grid: the frame's grid font, else the font of the frame's story text,
// else the document's story grid font.
[[nodiscard]] GridFontChoice frame_grid_font(DocModel& model, const svgscene::Node& frame);

}  // namespace idml
