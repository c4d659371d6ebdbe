// Masks: luminance to coverage, regions and units, the recursion guard and the transparency
// levels that drop the projection's effect masks.
#include <gtest/gtest.h>

#include "tests/render/render_fixture.h"

namespace {

using render_test::near;

render_test::Rendered draw(const std::string& body, int level = 3) {
    return render_test::render_svg(render_test::svg_doc(body, 40, 40), 40, 40, 0xFFFFFFFF,
                                   [&](svgscene::SceneRenderer& r) { r.display.transparency = level; });
}

const char* const kRed = R"x(<rect x="0" y="0" width="40" height="40" fill="#ff0000" mask="url(#m)"/>)x";

TEST(Masks, LuminanceBecomesCoverage) {
    struct Case {
        const char* mask_content;
        std::uint32_t centre;
    } cases[] = {
        {R"x(<rect width="40" height="40" fill="white"/>)x", 0xFFFF0000u},
        {R"x(<rect width="40" height="40" fill="black"/>)x", 0xFFFFFFFFu},
        // Opacity does not weaken the coverage: the colour's luminance decides.
        {R"x(<rect width="40" height="40" fill="white" fill-opacity="0.5"/>)x", 0xFFFF0000u},
        {R"x(<rect width="40" height="40" fill="rgb(128,128,128)"/>)x", 0xFFFF7F7Fu},
        {"", 0xFFFFFFFFu},  // nothing drawn: transparent content hides all
    };
    for (const Case& c : cases) {
        auto r = draw(std::string("<mask id=\"m\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" "
                                  "width=\"40\" height=\"40\">") +
                      c.mask_content + "</mask>" + kRed);
        EXPECT_TRUE(near(r.surface->pixel(20, 20), c.centre, 3)) << c.mask_content << " "
                                                                  << std::hex << r.surface->pixel(20, 20);
        EXPECT_EQ(r.stats.masks, 1);
    }
}

TEST(Masks, RegionsAndContentUnits) {
    const char* white = R"x(<rect x="-100" y="-100" width="300" height="300" fill="white"/>)x";
    // User-space region 0..20 whatever the element's size.
    auto user = draw(std::string(R"x(<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="20" height="20">)x") +
                     white + "</mask>" + kRed);
    EXPECT_TRUE(near(user.surface->pixel(10, 10), 0xFFFF0000u, 2));
    EXPECT_TRUE(near(user.surface->pixel(30, 30), 0xFFFFFFFFu, 2));
    // Default region: the box grown by 10 percent; a group's content beyond it is cut.
    auto grown = draw(std::string(R"x(<mask id="m">)x") + white +
                      R"x(</mask><g mask="url(#m)"><rect x="10" y="10" width="20" height="10" fill="red"/></g>)x");
    EXPECT_TRUE(near(grown.surface->pixel(20, 15), 0xFFFF0000u, 2));
    // Content in bounding-box units: (0, 0, 1, 1) covers the box exactly.
    auto bbox = draw(R"x(<mask id="m" maskContentUnits="objectBoundingBox"><rect width="1" height="0.5" fill="white"/></mask>)x"
                     R"x(<rect x="10" y="10" width="20" height="20" fill="red" mask="url(#m)"/>)x");
    EXPECT_TRUE(near(bbox.surface->pixel(20, 14), 0xFFFF0000u, 2));
    EXPECT_TRUE(near(bbox.surface->pixel(20, 26), 0xFFFFFFFFu, 2));
    // Width 0: an empty region draws the element unmasked.
    auto empty = draw(std::string(R"x(<mask id="m" width="0"><rect width="40" height="40" fill="black"/></mask>)x") + kRed);
    EXPECT_TRUE(near(empty.surface->pixel(20, 20), 0xFFFF0000u, 2));
    EXPECT_EQ(empty.stats.masks, 0);
}

TEST(Masks, ReferencesAndRecursion) {
    struct Case {
        std::string body;
        const char* note;
        int masks;
    } cases[] = {
        {R"x(<rect width="10" height="10" mask=""/>)x", nullptr, 0},
        {R"x(<rect width="10" height="10" mask="NONE"/>)x", nullptr, 0},
        {R"x(<clipPath id="c"><rect width="5" height="5"/></clipPath><rect width="10" height="10" mask="url(#c)"/>)x",
         "mask-unresolved", 0},
        // The mask's content names the mask itself.
        {R"x(<mask id="m"><rect width="40" height="40" fill="white" mask="url(#m)"/></mask><rect width="10" height="10" mask="url(#m)"/>)x",
         "mask-recursive", 1},
        // A group masked by m whose child names m too.
        {R"x(<mask id="m"><rect width="40" height="40" fill="white"/></mask><g mask="url(#m)"><rect width="10" height="10" mask="url(#m)"/></g>)x",
         "mask-recursive", 1},
    };
    for (const Case& c : cases) {
        auto r = draw(c.body);
        EXPECT_EQ(r.stats.masks, c.masks) << c.body;
        if (c.note) {
            EXPECT_EQ(r.stats.notes[c.note], 1) << c.body;
        } else {
            EXPECT_EQ(r.stats.notes_total, 0) << c.body;
        }
    }
}

TEST(Masks, EffectMasksDropAtLowTransparencyLevels) {
    const std::string body =
        R"x(<mask id="idmlfx_1" maskUnits="userSpaceOnUse" x="0" y="0" width="40" height="40"><rect width="40" height="40" fill="black"/></mask>)x"
        R"x(<mask id="other" maskUnits="userSpaceOnUse" x="0" y="0" width="40" height="40"><rect width="40" height="40" fill="black"/></mask>)x"
        R"x(<rect width="20" height="40" fill="red" mask="url(#idmlfx_1)"/><rect x="20" width="20" height="40" fill="red" mask="url(#other)"/>)x";
    struct Case {
        int level;
        bool effect_applied;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        auto r = draw(body, c.level);
        EXPECT_EQ(near(r.surface->pixel(10, 20), 0xFFFFFFFFu, 2), c.effect_applied) << c.level;
        EXPECT_TRUE(near(r.surface->pixel(30, 20), 0xFFFFFFFFu, 2)) << c.level;
        EXPECT_EQ(r.stats.notes_total, 0);
    }
}

}  // namespace
