#pragma once
// The bullet or number in front of each list paragraph of a story: built once before the story
// is composed, with the list numbering of IDML (separate counters per numbering list and level,
// the restart policies), the marker's character attributes and its width. The paragraph
// overrides of the composer and the line finishing read the markers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "text/composer/area_types.h"
#include "text/layout/resolved_run.h"
#include "text/story/cjk_list_attrs.h"
#include "text/story/paragraph_attrs.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

// Shared between paragraph records once built; never changed afterwards.
struct ListMarker {
    std::string text;       // the marker text with every tab removed
    bool has_tab = true;    // the expanded marker text held a tab
    std::string alignment = "l";  // "l", "c" or "r"
    std::int32_t number = 0;      // 0 for bullets
    ResolvedTextAttrs attrs;
    bool glyph_with_font = false;  // a glyph bullet, drawn as U+2022

    // The attributes compare as two runs do (same_run_attrs).
    friend bool operator==(const ListMarker& a, const ListMarker& b);
};

// A null marker equals only a null marker.
[[nodiscard]] bool same_marker(const std::shared_ptr<const ListMarker>& a,
                               const std::shared_ptr<const ListMarker>& b);

[[nodiscard]] bool is_bullet_list(const std::string& list_type);
[[nodiscard]] bool is_numbered_list(const std::string& list_type);
// "CenterAlign" "c", "RightAlign" "r", anything else "l".
[[nodiscard]] std::string marker_alignment_code(const std::string& alignment);

// The base attributes with the bullet or numbering character style, the bullet font, and the
// font availability checked again.
[[nodiscard]] ResolvedTextAttrs marker_attrs(DocModel& model, const ResolvedTextAttrs& base,
                                             const ListAttrs& list);

// Gives every list paragraph without its marker flag (`continues_after_table`) its marker and,
// through `width` (may be empty: width 0), the marker's width. Numbering starts afresh with
// every call. Runs name their paragraph by index; the first run of a paragraph gives the
// marker's base attributes.
void build_list_markers(DocModel& model, std::vector<ResolvedParaAttrs>& paragraphs,
                        const std::vector<StoryRun>& runs, const svgscene::AreaMeasure& width);

}  // namespace idml::proxy
