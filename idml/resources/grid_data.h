#pragma once
// The CJK layout grid data that pages, stories, text frames, named grids and two preferences
// carry (<GridDataInformation>, <LayoutGridDataInformation>, <StoryGridDataInformation>): the
// record with its defaults, reading each carrier, the cell geometry, and checking a change.

#include <optional>
#include <string>

#include "svgscene/core/node.h"

namespace idml {

class DocModel;

struct GridDataInfo {
    bool present = false;
    std::string element;  // local name of the element it was read from
    std::string FontStyle = "Regular";
    double PointSize = 12;
    double CharacterAki = 0;
    double LineAki = 9;
    double HorizontalScale = 100;
    double VerticalScale = 100;
    bool with_alignment = false;  // the three alignments below were read
    std::string LineAlignment = "LeftOrTopLineJustify";
    std::string GridAlignment = "AlignEmCenter";
    std::string CharacterAlignment = "AlignEmCenter";
    bool grid_view_set = false;
    std::string GridView = "GridViewEnum";
    bool count_location_set = false;
    std::string CharacterCountLocation = "BottomAlign";
    bool count_size_set = false;
    double CharacterCountSize = 9.21259842519685;  // 3.25 mm
    std::string AppliedFont;

    // Cell sizes along and across a line, for a vertical or a horizontal story.
    [[nodiscard]] double cell_along(bool vertical) const;
    [[nodiscard]] double cell_across(bool vertical) const;
    [[nodiscard]] double character_pitch(bool vertical) const;
    [[nodiscard]] double line_pitch(bool vertical) const;
    // Every size positive (a NaN anywhere makes it unusable).
    [[nodiscard]] bool is_usable(bool vertical) const;
};

// A page's grid with the page's own GridStartingPoint and UseMasterGrid.
struct PageGridInfo {
    GridDataInfo grid;
    std::string GridStartingPoint = "TopOutside";
    bool UseMasterGrid = true;
};

// A requested change; every field optional.
struct GridDataPatch {
    std::optional<std::string> FontStyle;
    std::optional<double> PointSize;
    std::optional<double> CharacterAki;
    std::optional<double> LineAki;
    std::optional<double> HorizontalScale;
    std::optional<double> VerticalScale;
    std::optional<std::string> LineAlignment;
    std::optional<std::string> GridAlignment;
    std::optional<std::string> CharacterAlignment;
    std::optional<std::string> GridView;
    std::optional<std::string> CharacterCountLocation;
    std::optional<double> CharacterCountSize;
    std::optional<std::string> AppliedFont;

    [[nodiscard]] bool any() const;
    [[nodiscard]] bool touches_alignment() const;
};

// Reads one grid element (`present` set); the alignment fields only when asked.
[[nodiscard]] GridDataInfo read_grid_element(const svgscene::Node& element, bool with_alignment,
                                             const std::string& name);
// The owner's first child element of that local name, with the alignment fields unless it is
// a LayoutGridDataInformation; the defaults (not present) when there is none.
[[nodiscard]] GridDataInfo read_grid_child(const svgscene::Node& owner, const std::string& name);
// The document's <LayoutGridDataInformation> (no alignment fields) and
// <StoryGridDataInformation> (with them); defaults when absent.
[[nodiscard]] GridDataInfo read_layout_grid_preference(DocModel& model);
[[nodiscard]] GridDataInfo read_story_grid_preference(DocModel& model);
// A <Page>'s grid child and its two grid attributes.
[[nodiscard]] PageGridInfo read_page_grid(const svgscene::Node& page);

// The first refusal text of a patch, empty when acceptable; `layout` for a patch of
// <LayoutGridDataInformation>, which takes no alignment fields.
[[nodiscard]] std::string validate_grid_patch(const GridDataPatch& patch, bool layout);

}  // namespace idml
