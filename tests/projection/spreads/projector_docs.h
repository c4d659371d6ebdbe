#pragma once
// The small documents of the projector's golden and table tests.

#include <string>

#include "tests/projection/projection_test_doc.h"

namespace qv::test::projfx {

// One spread of two facing pages on two layers (the second hidden, locked, nonprinting and red),
// guides on both pages, a master page guide and one item on no known layer.
inline DocSpec two_layer_doc() {
    DocSpec spec;
    spec.layers = {layer("l1", "Text & Art", " Visible=\"true\" ShowGuides=\"true\"", "LightBlue"),
                   layer("l2", "Back", " Visible=\"false\" Locked=\"true\" Printable=\"false\" LockGuides=\"true\"", "Red"),
                   layer("l3", "Hidden guides", " ShowGuides=\"false\"")};
    spec.masters.push_back({"m1", "1 0 0 1 0 0",
                            page("mp1", -600, -400, 600, 800,
                                 guide("mg1", "Horizontal", 100, " ItemLayer=\"l1\"")) +
                                page("mp2", 0, -400, 600, 800),
                            " Name=\"A-Master\""});
    spec.spreads.push_back(
        {"s1", "1 0 0 1 0 0",
         page("p1", -600, -400, 600, 800,
              guide("g1", "Vertical", 50, " ItemLayer=\"l1\" FitToPage=\"true\" GuideZone=\"12\"") +
                  guide("g2", "Horizontal", 20.5, " ItemLayer=\"l2\" GuideType=\"Ruler\"") +
                  guide("g3", "Vertical", 70, " ItemLayer=\"l3\"") +
                  guide("bad", "vertical", 5) + guide("bad2", "Vertical", 0, " Location=\"\"").substr(0, 0) +
                  "<Guide Self=\"bad3\" Orientation=\"Vertical\" Location=\"x\"/>",
              " AppliedMaster=\"m1\"") +
             page("p2", 0, -400, 600, 800,
                  "<Guide Self=\"g4\" Orientation=\"Horizontal\" Location=\"30\" ItemLayer=\"l1\">"
                  "<Properties><GuideColor type=\"enumeration\">Red</GuideColor></Properties></Guide>",
                  " AppliedMaster=\"m1\"") +
             rect("r1", "", " ItemLayer=\"l1\"") + rect("r2", "", " ItemLayer=\"gone\""),
         ""});
    spec.preferences_inner =
        "<DocumentPreference FacingPages=\"true\"/>"
        "<PasteboardPreference PasteboardMargins=\"72 36\" MinimumSpaceAboveAndBelow=\"36\"/>";
    return spec;
}

// `n` one-page spreads stacked 1000 apart, one guide each; no layers when `layers` is false.
inline DocSpec stacked_doc(int n, bool layers = true) {
    DocSpec spec;
    if (layers) spec.layers = {layer("l1", "Layer 1")};
    for (int i = 0; i < n; ++i) {
        const std::string s = std::to_string(i);
        spec.spreads.push_back({"s" + s, "1 0 0 1 0 " + std::to_string(i * 1000),
                                page("p" + s, 0, 0, 600, 800, guide("g" + s, "Vertical", 10)), ""});
    }
    return spec;
}

}  // namespace qv::test::projfx
