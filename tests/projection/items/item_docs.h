#pragma once
// Small documents of the page-item tests: shapes with paths, colours and stroke styles, groups,
// a nonprinting group, a text frame, and a two-page master with a spine-crossing item.

#include <string>
#include <vector>

#include "tests/projection/projection_test_doc.h"

namespace qv::test::projfx {

struct Pt {
    double x, y;
};

// A straight-edged path geometry of the given points.
inline std::string path_geometry(const std::vector<Pt>& points, bool open = false) {
    std::string out = "<Properties><PathGeometry><GeometryPathType PathOpen=\"" +
                      std::string(open ? "true" : "false") + "\"><PathPointArray>";
    for (const Pt& p : points) {
        const std::string a = num(p.x) + " " + num(p.y);
        out += "<PathPointType Anchor=\"" + a + "\" LeftDirection=\"" + a + "\" RightDirection=\"" + a + "\"/>";
    }
    return out + "</PathPointArray></GeometryPathType></PathGeometry></Properties>";
}

inline std::vector<Pt> box(double x, double y, double w, double h) {
    return {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
}

inline std::string shape(const std::string& tag, const std::string& self, const std::string& attrs,
                         const std::string& inner) {
    return "<" + tag + " Self=\"" + self + "\" ItemLayer=\"l1\"" + attrs + ">" + inner + "</" + tag + ">";
}

inline std::string colours() {
    // RGB throughout: the expected texts do not depend on a CMYK profile.
    return "<Color Self=\"Color/Black\" Model=\"Process\" Space=\"RGB\" ColorValue=\"0 0 0\"/>"
           "<Color Self=\"Color/Paper\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 255 255\"/>"
           "<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\"/>"
           "<Color Self=\"Color/Blue\" Model=\"Process\" Space=\"RGB\" ColorValue=\"0 0 255\"/>"
           "<Gradient Self=\"Gradient/G\" Name=\"G\" Type=\"Linear\"><GradientStop Self=\"gs0\" StopColor=\"Color/Red\" Location=\"0\"/>"
           "<GradientStop Self=\"gs1\" StopColor=\"Color/Blue\" Location=\"100\"/></Gradient>"
           "<Tint Self=\"Tint/Red50\" BaseColor=\"Color/Red\" TintValue=\"50\"/>"
           "<Swatch Self=\"Swatch/None\" Name=\"None\"/>"
           "<DashedStrokeStyle Self=\"DashedStrokeStyle/d1\" Name=\"Long\" DashArray=\"6 2\" EndCap=\"RoundEndCap\"/>"
           "<DottedStrokeStyle Self=\"DottedStrokeStyle/o1\" Name=\"Dots\" DotArray=\"4\"/>";
}

// One spread of two pages on a layer: every shape kind, a group with a nested nonprinting group,
// a hidden half-opaque item, a text frame, an empty rectangle and a stray image; the pages show
// a two-page master, based on another, whose banner crosses the spine and whose second item the
// first page overrides.
inline DocSpec items_doc() {
    DocSpec spec;
    spec.layers = {layer("l1", "Art")};
    spec.graphic_inner = colours();
    spec.masters.push_back({"m0", "1 0 0 1 0 0",
                            page("bp1", -300, -200, 300, 400) + page("bp2", 0, -200, 300, 400) +
                                shape("Rectangle", "mbase", " FillColor=\"Color/Red\" ItemTransform=\"1 0 0 1 0 0\"",
                                      path_geometry(box(100, 150, 40, 20))),
                            " Name=\"B-Base\""});
    spec.masters.push_back(
        {"m1", "1 0 0 1 0 0",
         page("mp1", -300, -200, 300, 400, "", " AppliedMaster=\"m0\"") +
             page("mp2", 0, -200, 300, 400, "", " AppliedMaster=\"m0\"") +
             shape("Rectangle", "mbanner", " FillColor=\"Color/Blue\" ItemTransform=\"1 0 0 1 0 0\"",
                   path_geometry(box(-250, -190, 500, 20))) +
             shape("Oval", "mfolio", " FillColor=\"Color/Black\" ItemTransform=\"1 0 0 1 0 0\"",
                   path_geometry(box(-280, 170, 20, 20))),
         " Name=\"A-Master\""});
    spec.spreads.push_back(
        {"s1", "1 0 0 1 0 0",
         page("p1", -300, -200, 300, 400, "", " AppliedMaster=\"m1\" OverrideList=\"mfolio i9\"") +
             page("p2", 0, -200, 300, 400, "", " AppliedMaster=\"m1\"") +
             shape("Rectangle", "r1",
                   " FillColor=\"Color/Red\" StrokeColor=\"Color/Black\" StrokeWeight=\"3\""
                   " StrokeType=\"StrokeStyle/$ID/Dashed\" GapColor=\"Tint/Red50\" FillTint=\"0\""
                   " ItemTransform=\"1 0 0 1 -200 -100\" CornerOption=\"RoundedCorner\" CornerRadius=\"12\"",
                   path_geometry(box(0, 0, 100, 60))) +
             shape("GraphicLine", "g1",
                   " StrokeColor=\"Color/Black\" StrokeWeight=\"2\" StrokeType=\"StrokeStyle/$ID/Canned Dotted\""
                   " ItemTransform=\"1 0 0 1 0 0\" RightLineEnd=\"TriangleArrowHead\"",
                   path_geometry({{0, 0}, {50, 50}}, true)) +
             "<Group Self=\"grp\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 10 10\" Locked=\"true\">" +
             shape("Polygon", "pg", " FillColor=\"Tint/Red50\" ItemTransform=\"1 0 0 1 0 0\"",
                   path_geometry({{0, 0}, {40, 0}, {20, 30}})) +
             "<Group Self=\"np\" ItemTransform=\"1 0 0 1 0 0\" Nonprinting=\"true\">" +
             shape("Oval", "ov", " FillColor=\"Color/Paper\" ItemTransform=\"1 0 0 1 0 0\" data-note=\"x\"",
                   path_geometry(box(0, 0, 10, 10))) +
             "</Group></Group>" +
             shape("Rectangle", "hid",
                   " Visible=\"false\" FillColor=\"Color/Black\" ItemTransform=\"1 0 0 1 0 0\"",
                   "<TransparencySetting><BlendingSetting Opacity=\"45\" BlendMode=\"Multiply\"/></TransparencySetting>" +
                       path_geometry(box(100, 100, 10, 10))) +
             shape("TextFrame", "tf", " StrokeColor=\"Color/Black\" StrokeWeight=\"1\" ItemTransform=\"1 0 0 1 0 0\"",
                   path_geometry(box(-100, 0, 80, 40))) +
             shape("Oval", "i9", " FillColor=\"Color/Red\" ItemTransform=\"1 0 0 1 0 0\"",
                   path_geometry(box(-280, 170, 20, 20))) +
             shape("Rectangle", "empty", " ItemTransform=\"1 0 0 1 0 0\"", "") +
             "<Image Self=\"img\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\"/>",
         ""});
    spec.preferences_inner =
        "<DocumentPreference FacingPages=\"false\"/>"
        "<PasteboardPreference PasteboardMargins=\"72 36\" MinimumSpaceAboveAndBelow=\"36\"/>";
    return spec;
}

}  // namespace qv::test::projfx
