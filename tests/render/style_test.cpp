// The cascade step: property rules as tables over small scenes.
#include <gtest/gtest.h>

#include "render/render_context.h"
#include "render/style.h"
#include "render/text_cascade.h"
#include "svgscene/core/xml_reader.h"

namespace {

using svgscene::Style;

// The style of the innermost element of a chain of nested elements.
Style innermost(const std::string& xml) {
    auto doc = svgscene::parse_document(xml);
    const svgscene::Node* n = &doc.root;
    Style s;
    while (true) {
        const svgscene::Node* next = nullptr;
        for (const auto& c : n->children) {
            if (c.is_element()) {
                next = &c;
                break;
            }
        }
        if (!next) break;
        Style child;
        svgscene::cascade_style(child, s, *next);
        s = child;
        n = next;
    }
    return s;
}

TEST(CascadeStyle, PaintsAndCurrentColour) {
    EXPECT_EQ(innermost(R"(<g fill="currentColor" color="#f00"/>)").fill_colour, 0xFFFF0000u);
    // The colour was resolved on the parent: a child's color does not change it.
    EXPECT_EQ(innermost(R"(<g fill="currentColor" color="#f00"><r color="blue"/></g>)").fill_colour,
              0xFFFF0000u);
    Style s = innermost(R"(<g fill="none"><r fill="misspelt"/></g>)");
    EXPECT_FALSE(s.fill_none);
    EXPECT_EQ(s.fill_colour, 0xFF000000u);
    EXPECT_EQ(innermost(R"(<r fill="red" style="fill:blue;fill:lime"/>)").fill_colour, 0xFF00FF00u);
    s = innermost(R"(<r fill="url(#g) none"/>)");
    EXPECT_TRUE(s.fill_none);
    s = innermost(R"(<r stroke="url(#g) red"/>)");
    EXPECT_FALSE(s.stroke_none);
    EXPECT_EQ(s.stroke_reference, "g");
    EXPECT_EQ(s.stroke_colour, 0xFFFF0000u);
    EXPECT_TRUE(innermost(R"(<r paint-order=" markers  Stroke fill"/>)").stroke_first);
    EXPECT_FALSE(innermost(R"(<g paint-order="stroke"><r paint-order="normal"/></g>)").stroke_first);
    EXPECT_TRUE(innermost(R"(<g paint-order="stroke"><r paint-order="inherit"/></g>)").stroke_first);
}

TEST(CascadeStyle, StrokeGeometryAndDashes) {
    struct Case {
        const char* dash;
        std::vector<float> want;
    } cases[] = {{"4", {4, 4}}, {"0 0", {}}, {"3 -1", {}}, {"5 3 2", {5, 3, 2, 5, 3, 2}},
                 {"none", {}}, {"1,2", {1, 2}}, {"2.5e0 1", {2.5f, 1}}};
    for (const Case& c : cases) {
        std::string xml = std::string("<r stroke-dasharray=\"") + c.dash + "\"/>";
        EXPECT_EQ(innermost(xml).dash_array, c.want) << c.dash;
    }
    Style s = innermost(
        R"(<r stroke-width="2.5px" stroke-linecap="ROUND" stroke-linejoin="bevel" stroke-miterlimit="10" stroke-dashoffset="1.5"/>)");
    EXPECT_DOUBLE_EQ(s.stroke_width, 2.5);
    EXPECT_EQ(s.line_cap, 1);
    EXPECT_EQ(s.line_join, 2);
    EXPECT_DOUBLE_EQ(s.miter_limit, 10);
    EXPECT_DOUBLE_EQ(s.dash_offset, 1.5);
    EXPECT_EQ(innermost(R"(<r stroke-linecap="bogus"/>)").line_cap, 0);
}

TEST(CascadeStyle, FontWeightsSizesAndSpacing) {
    struct Case {
        const char* parent;
        const char* child;
        int want;
    } weights[] = {{"800", "bolder", 900}, {"300", "lighter", 100}, {"400", "1200", 1000},
                   {"600", "0", 600}, {"400", "bold", 700}, {"700", "normal", 400},
                   {"500", "", 500}, {"400", "449.6", 450}};
    for (const Case& c : weights) {
        std::string xml = std::string("<g font-weight=\"") + c.parent + "\"><r font-weight=\"" +
                          c.child + "\"/></g>";
        EXPECT_EQ(innermost(xml).font_weight, c.want) << c.parent << " " << c.child;
    }
    Style s = innermost(R"(<r font-size="12pt" letter-spacing="0.5em" word-spacing="10%"/>)");
    EXPECT_DOUBLE_EQ(s.font_size, 12);
    EXPECT_DOUBLE_EQ(s.letter_spacing, 6);
    EXPECT_DOUBLE_EQ(s.word_spacing, 0);
}

TEST(CascadeStyle, StretchAndVariationAxesThroughTheTextEngineReaders) {
    Style s = innermost(R"(<g font-stretch="condensed"><r/></g>)");
    EXPECT_EQ(s.font_width_class, 3);
    EXPECT_DOUBLE_EQ(s.font_stretch, 75);
    s = innermost(R"(<g font-stretch="150%"><r font-stretch="bogus"/></g>)");  // kept from above
    EXPECT_DOUBLE_EQ(s.font_stretch, 150);
    s = innermost(R"(<g font-variation-settings="'wght' 300"><r font-variation-settings="'wdth' 80, 'wght' 650"/></g>)");
    const std::uint32_t wdth = ('w' << 24) | ('d' << 16) | ('t' << 8) | 'h';
    const std::uint32_t wght = ('w' << 24) | ('g' << 16) | ('h' << 8) | 't';
    ASSERT_EQ(s.variation_axes.size(), 2u);
    EXPECT_EQ(s.variation_axes[0], std::make_pair(wdth, 80.0f));
    EXPECT_EQ(s.variation_axes[1], std::make_pair(wght, 650.0f));
    EXPECT_TRUE(innermost(R"(<g font-variation-settings="'wght' 300"><r font-variation-settings="normal"/></g>)")
                    .variation_axes.empty());
}

TEST(CascadeStyle, TextPropertiesThatResetOrRefuse) {
    EXPECT_EQ(innermost(R"(<r text-decoration="underline line-through"/>)").decorations, 5);
    EXPECT_EQ(innermost(R"(<g text-decoration="underline"><r text-decoration="none overline"/></g>)")
                  .decorations,
              0);
    Style s = innermost(R"(<r font-size="10" baseline-shift="50%"/>)");
    EXPECT_EQ(s.baseline_shift_kind, 3);
    EXPECT_DOUBLE_EQ(s.baseline_shift, 5);
    EXPECT_EQ(innermost(R"(<g baseline-shift="super"><r/></g>)").baseline_shift_kind, 0);
    EXPECT_EQ(innermost(R"(<r baseline-shift="sub"/>)").baseline_shift_kind, 2);
    EXPECT_DOUBLE_EQ(innermost(R"(<r data-ovra-supersub="58 33 58 -8"/>)").superscript_size, 58);
    EXPECT_DOUBLE_EQ(innermost(R"(<r data-ovra-supersub="58 33 58"/>)").superscript_size, 0);
    EXPECT_DOUBLE_EQ(innermost(R"(<r data-ovra-supersub="58 33 0 -8"/>)").superscript_size, 0);
    EXPECT_DOUBLE_EQ(innermost(R"(<r data-ovra-skew="90"/>)").skew, 0);
    EXPECT_DOUBLE_EQ(innermost(R"(<r data-ovra-skew="-12"/>)").skew, -12);
    EXPECT_EQ(innermost(R"(<g direction="rtl"><r unicode-bidi="bidi-override"/></g>)").bidi_override, 1);
    EXPECT_DOUBLE_EQ(innermost(R"(<g data-ovra-kern="20"><r/></g>)").kern, 0);
    s = innermost(R"(<r data-ovra-uloffset="0" data-ovra-ulweight="0" data-ovra-stcolor="none"/>)");
    EXPECT_TRUE(s.underline_rule.offset_set);
    EXPECT_FALSE(s.underline_rule.weight_set);
    EXPECT_TRUE(s.strikethrough_rule.colour_set);
    EXPECT_EQ(s.strikethrough_rule.colour, 0u);
    EXPECT_DOUBLE_EQ(innermost(R"(<g data-ovra-hscale="80"><r/></g>)").horizontal_scale, 0.8);
    EXPECT_TRUE(innermost(R"(<r xml:space="Preserve "/>)").preserve_space);
    EXPECT_FALSE(innermost(R"(<r visibility="collapse"/>)").visible);
}

TEST(TextCascadeFor, WalksFromTheSvgRootAndRefusesStrangers) {
    auto doc = svgscene::parse_document(
        R"(<svg viewBox="0 0 100 50" fill="red"><g fill="blue"><text id="t" font-size="8"/></g></svg>)");
    const svgscene::Node& svg = doc.root.children[0];
    const svgscene::Node& text = svg.children[0].children[0];
    svgscene::RenderStats stats;
    svgscene::ClipDefIndex ids;
    svgscene::Ctx ctx;
    Style out;
    ASSERT_TRUE(svgscene::text_cascade_for(doc.root, svg, text, stats, ids, ctx, out));
    EXPECT_EQ(out.fill_colour, 0xFF0000FFu);
    EXPECT_DOUBLE_EQ(out.font_size, 8);
    EXPECT_DOUBLE_EQ(ctx.viewport_width, 100);
    EXPECT_EQ(ctx.node_by_id("t"), &text);
    svgscene::Node stranger;
    EXPECT_FALSE(svgscene::text_cascade_for(doc.root, svg, stranger, stats, ids, ctx, out));
}

}  // namespace
