// Create Outlines through the renderer: the outlines, filled, cover the drawn text within an
// antialiasing tolerance; hidden or misplaced text gives none; sources follow the runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "render/text_node_outlines.h"
#include "tests/gfx/font_test_config.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::svg_doc;

class TextOutlines : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qv::test::use_test_fontconfig(); }
};

const svgscene::Node& nth_element(const svgscene::Node& parent, int n) {
    for (const auto& c : parent.children) {
        if (c.is_element() && n-- == 0) return c;
    }
    throw std::runtime_error("missing element");
}

TEST_F(TextOutlines, FilledOutlinesMatchTheDrawnText) {
    const std::string text =
        R"x(<text x="6" y="40" font-family="DejaVu Sans" font-size="30">Ag<tspan dy="4" font-weight="bold">&amp;x</tspan></text>)x";
    const svgscene::Document doc = svgscene::parse_document(svg_doc(text, 120, 60));
    const svgscene::Node& svg = nth_element(doc.root, 0);
    const auto outlines = svgscene::text_outlines(doc.root, nth_element(svg, 0));
    ASSERT_FALSE(outlines.empty());
    std::string paths;
    for (const auto& o : outlines) {
        EXPECT_NE(o.source, nullptr);
        paths += "<path d=\"" + o.path_data + "\" fill=\"black\"/>";
    }
    const auto drawn = render_test::render_svg(svg_doc(text, 120, 60), 120, 60);
    const auto filled = render_test::render_svg(svg_doc(paths, 120, 60), 120, 60);
    int far = 0;
    long sum = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            const int a = render_test::rgba(drawn.surface->pixel(x, y)).g;
            const int b = render_test::rgba(filled.surface->pixel(x, y)).g;
            sum += std::abs(a - b);
            far += std::abs(a - b) > 96 ? 1 : 0;
        }
    }
    EXPECT_LT(far, 12) << "pixels that differ beyond antialiasing";
    EXPECT_LT(static_cast<double>(sum) / (120 * 60), 4.0);
}

TEST_F(TextOutlines, SourcesHiddenTextAndOutsideTheRoot) {
    const svgscene::Document doc = svgscene::parse_document(
        "<root>" + svg_doc(R"x(<text x="0" y="20"><tspan>ab</tspan><tspan>cd</tspan></text>)x"
                           R"x(<g visibility="hidden"><text x="0" y="20">x</text></g>)x") +
        svg_doc(R"x(<text x="0" y="20">other</text>)x") + "</root>");
    const svgscene::Node& root = nth_element(doc.root, 0);
    const svgscene::Node& svg = nth_element(root, 0);
    const svgscene::Node& text = nth_element(svg, 0);
    const auto outlines = svgscene::text_outlines(doc.root, text);
    ASSERT_FALSE(outlines.empty());
    const svgscene::Node* first = &nth_element(text, 0).children[0];
    const svgscene::Node* second = &nth_element(text, 1).children[0];
    EXPECT_EQ(outlines.front().source, first);
    EXPECT_EQ(outlines.back().source, second);
    EXPECT_TRUE(svgscene::text_outlines(doc.root, nth_element(nth_element(svg, 1), 0)).empty());
    EXPECT_TRUE(svgscene::text_outlines(doc.root, nth_element(nth_element(root, 1), 0)).empty());
}

TEST_F(TextOutlines, TextOnAPathHasNoFillStrings) {
    const svgscene::Document doc = svgscene::parse_document(svg_doc(
        R"x(<defs><path id="p" d="M5 30 Q 50 0 95 30"/></defs><text font-size="14"><textPath href="#p">curve</textPath></text>)x", 100, 40));
    const svgscene::Node& svg = nth_element(doc.root, 0);
    const svgscene::Node& text = nth_element(svg, 1);
    const auto outlines = svgscene::text_outlines(doc.root, text);
    ASSERT_FALSE(outlines.empty());
    for (const auto& o : outlines) {
        EXPECT_TRUE(o.fill.empty());
        EXPECT_TRUE(o.fill_opacity.empty());
        EXPECT_EQ(o.source, &nth_element(text, 0).children[0]);
    }
}

}  // namespace
