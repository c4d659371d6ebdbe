// Reading and checking layout grid data.
#include "idml/resources/grid_data.h"

#include <initializer_list>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/resources/resource_xml.h"

namespace idml {
namespace {

bool one_of(const std::string& value, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (value == n) return true;
    }
    return false;
}

constexpr const char* kLayoutGrid = "LayoutGridDataInformation";

}  // namespace

double GridDataInfo::cell_along(bool vertical) const {
    return (vertical ? VerticalScale : HorizontalScale) / 100 * PointSize;
}

double GridDataInfo::cell_across(bool vertical) const {
    return (vertical ? HorizontalScale : VerticalScale) / 100 * PointSize;
}

double GridDataInfo::character_pitch(bool vertical) const {
    return cell_along(vertical) + CharacterAki;
}

double GridDataInfo::line_pitch(bool vertical) const { return cell_across(vertical) + LineAki; }

bool GridDataInfo::is_usable(bool vertical) const {
    return PointSize > 0 && cell_along(vertical) > 0 && cell_across(vertical) > 0 &&
           character_pitch(vertical) > 0 && line_pitch(vertical) > 0;
}

bool GridDataPatch::any() const {
    return FontStyle || PointSize || CharacterAki || LineAki || HorizontalScale || VerticalScale ||
           LineAlignment || GridAlignment || CharacterAlignment || GridView ||
           CharacterCountLocation || CharacterCountSize || AppliedFont;
}

bool GridDataPatch::touches_alignment() const {
    return LineAlignment || GridAlignment || CharacterAlignment || GridView ||
           CharacterCountLocation || CharacterCountSize;
}

GridDataInfo read_grid_element(const svgscene::Node& e, bool with_alignment,
                               const std::string& name) {
    GridDataInfo g;
    g.present = true;
    g.element = name;
    g.FontStyle = attr_text(e, "FontStyle", g.FontStyle);
    g.PointSize = attr_number(e, "PointSize", g.PointSize);
    g.CharacterAki = attr_number(e, "CharacterAki", g.CharacterAki);
    g.LineAki = attr_number(e, "LineAki", g.LineAki);
    g.HorizontalScale = attr_number(e, "HorizontalScale", g.HorizontalScale);
    g.VerticalScale = attr_number(e, "VerticalScale", g.VerticalScale);
    if (with_alignment) {
        g.with_alignment = true;
        g.LineAlignment = attr_text(e, "LineAlignment", g.LineAlignment);
        g.GridAlignment = attr_text(e, "GridAlignment", g.GridAlignment);
        g.CharacterAlignment = attr_text(e, "CharacterAlignment", g.CharacterAlignment);
        const std::string view = attr_text(e, "GridView", "");
        if (!view.empty()) g.GridView = view, g.grid_view_set = true;
        const std::string location = attr_text(e, "CharacterCountLocation", "");
        if (!location.empty()) g.CharacterCountLocation = location, g.count_location_set = true;
        double size = 0;
        if (parse_number(attr_text(e, "CharacterCountSize", ""), size)) {
            g.CharacterCountSize = size;
            g.count_size_set = true;
        }
    }
    if (const svgscene::Node* properties = child_named(e, "Properties")) {
        const svgscene::Node* font = child_named(*properties, "AppliedFont");
        if (!font) font = child_named(*properties, "Font");
        if (font) g.AppliedFont = direct_text(*font);
    }
    return g;
}

GridDataInfo read_grid_child(const svgscene::Node& owner, const std::string& name) {
    const svgscene::Node* child = child_named(owner, name);
    if (!child) return GridDataInfo{};
    return read_grid_element(*child, name != kLayoutGrid, name);
}

GridDataInfo read_layout_grid_preference(DocModel& model) {
    const svgscene::Node* e = model.preference(kLayoutGrid);
    return e ? read_grid_element(*e, false, kLayoutGrid) : GridDataInfo{};
}

GridDataInfo read_story_grid_preference(DocModel& model) {
    const svgscene::Node* e = model.preference("StoryGridDataInformation");
    return e ? read_grid_element(*e, true, "StoryGridDataInformation") : GridDataInfo{};
}

PageGridInfo read_page_grid(const svgscene::Node& page) {
    PageGridInfo info;
    info.grid = read_grid_child(page, "GridDataInformation");
    info.GridStartingPoint = attr_text(page, "GridStartingPoint", info.GridStartingPoint);
    info.UseMasterGrid = attr_bool(page, "UseMasterGrid", true);
    return info;
}

std::string validate_grid_patch(const GridDataPatch& p, bool layout) {
    if (p.PointSize && !(*p.PointSize > 0)) {
        return "idml: a grid's point size must be greater than zero (this document was asked for " +
               format_attr_number(*p.PointSize) + ")";
    }
    for (const auto& [value, label] :
         {std::pair{p.HorizontalScale, "grid horizontal scale"},
          std::pair{p.VerticalScale, "grid vertical scale"}}) {
        const std::string refusal = range_refusal(value, 1, 1000, label);
        if (!refusal.empty()) return refusal;
    }
    if (p.CharacterAki && p.PointSize && *p.CharacterAki + *p.PointSize <= 0) {
        return "idml: this character aki cancels the grid cell it spaces";
    }
    if (p.LineAki && p.PointSize && *p.LineAki + *p.PointSize <= 0) {
        return "idml: this line aki cancels the grid row it spaces";
    }
    if (p.FontStyle && p.FontStyle->empty()) return "idml: a grid's font style cannot be empty";
    if (p.AppliedFont && p.AppliedFont->empty()) {
        return "idml: a grid's applied font cannot be empty";
    }
    if (layout && p.touches_alignment()) {
        return "idml: <LayoutGridDataInformation> declares only FontStyle, PointSize, "
               "CharacterAki, LineAki, HorizontalScale and VerticalScale \u2014 a layout grid "
               "rules the page and does not align copy, so LineAlignment / GridAlignment / "
               "CharacterAlignment / GridView / CharacterCountLocation / CharacterCountSize are "
               "refused by name rather than written into an element with nowhere to keep them";
    }
    if (p.LineAlignment &&
        !one_of(*p.LineAlignment, {"LeftOrTopLineAlign", "CenterLineAlign", "RightOrBottomLineAlign",
                                   "LeftOrTopLineJustify", "CenterLineJustify",
                                   "RightOrBottomLineJustify", "FullLineJustify"})) {
        return quoted_refusal(*p.LineAlignment, " is not one of IDML's grid line alignments");
    }
    if (p.GridAlignment &&
        !one_of(*p.GridAlignment, {"AlignBaseline", "AlignEmTop", "AlignEmCenter", "AlignEmBottom",
                                   "AlignICFTop", "AlignICFBottom", "None"})) {
        return quoted_refusal(*p.GridAlignment, " is not one of IDML's grid alignments");
    }
    if (p.CharacterAlignment &&
        !one_of(*p.CharacterAlignment, {"AlignBaseline", "AlignEmTop", "AlignEmCenter",
                                        "AlignEmBottom", "AlignICFTop", "AlignICFBottom"})) {
        return quoted_refusal(*p.CharacterAlignment, " is not one of IDML's character alignments");
    }
    if (p.GridView &&
        !one_of(*p.GridView, {"GridViewEnum", "ZnViewEnum", "AlignViewEnum", "GridAndZnViewEnum"})) {
        return quoted_refusal(*p.GridView, " is not one of IDML's grid view settings");
    }
    if (p.CharacterCountLocation &&
        !one_of(*p.CharacterCountLocation,
                {"None", "TopAlign", "LeftAlign", "BottomAlign", "RightAlign"})) {
        return quoted_refusal(*p.CharacterCountLocation,
                              " is not one of IDML's character count locations");
    }
    if (p.CharacterCountSize && !(*p.CharacterCountSize > 0)) {
        return "idml: the character count size must be greater than zero";
    }
    return {};
}

}  // namespace idml
