// Arrowheads: the exact shapes of the triangle and simple arrows, every named arrowhead at both
// ends (the start mirrors the end), sizes and names that give nothing, the outside shift, and the
// markers and trimmed stroke a line is written with.
#include <gtest/gtest.h>

#include "projection/items/arrowheads.h"
#include "projection/items/number_text.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/items/item_docs.h"

using namespace qv::test::projfx;
namespace proxy = idml::proxy;

TEST(Arrowheads, ExactShapesOfTheTriangleAndSimpleArrows) {
    const proxy::ArrowheadShape triangle = proxy::arrowhead_shape("TriangleArrowHead", 1, false, "#000000");
    EXPECT_EQ(triangle.content,
              "      <path d=\"M0,0 L-7.0120000000000005,2.5516457640000003 L-7.0120000000000005,-2.5516457640000003 Z\""
              " fill=\"#000000\" stroke=\"none\"/>\n");
    EXPECT_EQ(triangle.trim, 1 * 1.4621 + 4);
    EXPECT_EQ(proxy::arrowhead_shape("TriangleArrowHead", 1, true, "#000000").content.rfind(
                  "      <path d=\"M0,0 L7.0120000000000005,", 0),
              0u);
    const proxy::ArrowheadShape simple = proxy::arrowhead_shape("SimpleArrowHead", 1, false, "red");
    EXPECT_EQ(simple.content,
              "      <path d=\"M-8.909214895161922,-2.71 L-1.4621619951619211,0 L-8.909214895161922,2.71\" fill=\"none\""
              " stroke=\"red\" stroke-width=\"1\" stroke-linejoin=\"miter\" stroke-miterlimit=\"6\" stroke-linecap=\"butt\"/>\n");
    EXPECT_EQ(idml::number_text(simple.trim), "1.4621619951619211");
    EXPECT_NE(proxy::arrowhead_shape("SimpleArrowHead", 1, true, "red").content.find("M8.909214895161922,-2.71 L1.4621619951619211,0"),
              std::string::npos);
    EXPECT_NE(proxy::arrowhead_shape("SquareSolidArrowHead", 2, true, "red").content.find(" x=\"0\" "), std::string::npos);
}

TEST(Arrowheads, EveryNameAtBothEnds) {
    const struct {
        const char* name;
        double trim_at_2;
        const char* element;
    } cases[] = {
        {"SimpleArrowHead", 0, "<path"},          {"SimpleWideArrowHead", 0, "<path"},
        {"TriangleArrowHead", 2 * 1.4621 + 4, "<path"}, {"TriangleWideArrowHead", 2 * 0.73427 + 3, "<path"},
        {"BarbedArrowHead", 2 * 1.4621 + 4, "<path"},   {"CurvedArrowHead", 2 * 1.4621 + 4, "<path"},
        {"CircleArrowHead", 9, "<circle"},        {"CircleSolidArrowHead", 4, "<circle"},
        {"SquareArrowHead", 9, "<rect"},          {"SquareSolidArrowHead", 4, "<rect"},
        {"BarArrowHead", 1, "<path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const proxy::ArrowheadShape end = proxy::arrowhead_shape(c.name, 2, false, "#123456");
        const proxy::ArrowheadShape start = proxy::arrowhead_shape(c.name, 2, true, "#123456");
        ASSERT_TRUE(end.has_content && start.has_content);
        EXPECT_EQ(end.trim, start.trim);
        if (c.trim_at_2 > 0) {
            EXPECT_DOUBLE_EQ(end.trim, c.trim_at_2);
        }
        EXPECT_EQ(end.content.rfind(std::string("      ") + c.element, 0), 0u);
        EXPECT_NE(end.content.find("#123456"), std::string::npos);
        EXPECT_NE(end.content, start.content);
    }
    for (const char* nothing : {"", "None", "TriangleArrowhead"})
        EXPECT_FALSE(proxy::arrowhead_shape(nothing, 2, false, "red").has_content) << nothing;
    EXPECT_FALSE(proxy::arrowhead_shape("BarArrowHead", 0, false, "red").has_content);
    proxy::ArrowheadShape bar = proxy::arrowhead_shape("BarArrowHead", 2, false, "red");
    proxy::offset_arrowhead(bar, 1);
    EXPECT_EQ(bar.content.rfind("      <g transform=\"translate(1,0)\">\n        <path", 0), 0u);
}

TEST(Arrowheads, LinesCarryMarkersAndStopShortOfThem) {
    DocSpec spec;
    spec.layers = {layer("l1", "Art")};
    spec.graphic_inner = colours();
    const std::string line = path_geometry({{0, 0}, {100, 0}}, true);
    spec.spreads.push_back(
        {"s1", "1 0 0 1 0 0",
         page("p1", 0, 0, 600, 800) +
             shape("GraphicLine", "both", " StrokeColor=\"Color/Red\" StrokeWeight=\"1\" LeftLineEnd=\"CircleSolidArrowHead\""
                                          " RightLineEnd=\"TriangleArrowHead\" RightArrowHeadScale=\"200\"", line) +
             shape("GraphicLine", "outside", " StrokeColor=\"Color/Red\" StrokeWeight=\"1\" RightLineEnd=\"BarArrowHead\""
                                             " ArrowHeadAlignment=\"OutsidePath\"", line) +
             shape("GraphicLine", "misspelt", " StrokeColor=\"Color/Red\" StrokeWeight=\"1\" RightLineEnd=\"Arrow\"", line),
         ""});
    Doc doc(spec);
    proxy::ProxyProjector projector(proxy::ProjectOptions{});
    const std::string text = projector.project(*doc.model);
    EXPECT_EQ(projector.stats().arrow_markers, 3);
    EXPECT_NE(text.find("<marker id=\"idmlarrow_both_start\""), std::string::npos);
    EXPECT_NE(text.find("marker-start=\"url(#idmlarrow_both_start)\" marker-end=\"url(#idmlarrow_both_end)\""),
              std::string::npos);
    // Start trim 2, end trim 2 × 1.4621 + 4: the stroke runs between them.
    EXPECT_NE(text.find("style=\"stroke-dasharray:0,2,91.0758,192.07580000000002\""), std::string::npos);
    // Outside the path: shifted by its trim, and the stroke is not shortened.
    EXPECT_NE(text.find("<g transform=\"translate(0.5,0)\">"), std::string::npos);
    EXPECT_EQ(text.find("idmlarrow_outside_start"), std::string::npos);
    EXPECT_EQ(text.find("idmlarrow_misspelt"), std::string::npos);
    EXPECT_NE(text.find("data-idml-line-end=\"Arrow\""), std::string::npos);
}
