// Footnote areas and anchored objects of a frame on hand-built layouts: rules drawn or not,
// footnote ids and master forms, default fonts; anchored objects kept per frame, moved to their
// placed position, with their anchoring attributes and a deleted item left out.
#include <gtest/gtest.h>

#include "projection/spreads/proxy_projector.h"
#include "tests/projection/expat_check.h"
#include "tests/projection/text/table_docs.h"
#include "text/layout/story_layout.h"

namespace proxy = idml::proxy;
namespace pf = qv::test::projfx;
namespace tf = qv::test::tablefx;

namespace {

proxy::StoryLayout two_frames() {
    proxy::StoryLayout s;
    s.composed = true;
    s.story_self = "u5";
    for (const char* f : {"f1", "f2"}) {
        proxy::FrameLayout frame;
        frame.frame_self = f;
        s.frames.push_back(frame);
    }
    return s;
}

proxy::FootnoteLayout footnote(std::uint64_t index, std::int32_t area, const std::string& text) {
    proxy::FootnoteLayout n;
    n.index = index;
    n.area = area;
    n.x = 0;
    n.y = 500;
    n.width = 200;
    n.height = 30;
    n.text = text;
    if (!text.empty()) {
        proxy::RangeContext context;
        context.attrs.font_family = "Noto Serif";
        n.contexts.push_back(context);
        proxy::LayoutLine line;
        line.baseline = 510;
        line.end = text.size();
        line.text = text;
        line.style_runs.push_back({0, 0, text.size()});
        n.lines.push_back(line);
    }
    return n;
}

}  // namespace

TEST(Footnotes, AreasRulesAndTexts) {
    pf::Doc doc(tf::palette_doc());
    const struct {
        const char* name;
        std::string master;
        void (*change)(proxy::StoryLayout&);
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"the second footnote of the story in its area under a half-tint rule", "",
         [](proxy::StoryLayout&) {},
         {"<g class=\"ovra-idml-footnotes\" data-idml-story=\"u5\" transform=\"matrix(1 0 0 1 0 0)\">\n"
          "  <path class=\"ovra-idml-footnote-rule\" d=\"M0 490L72 490\" fill=\"none\" stroke=\"#808080\" "
          "stroke-width=\"0.5\" data-ovra-locked=\"true\"/>\n"
          "  <text class=\"ovra-idml-footnote\" data-idml-footnote=\"1\" data-idml-story=\"u5\" "
          "data-ovra-nid=\"idmlaux:footnote:u5:1\" x=\"0\" y=\"500\" data-ovra-area=\"200,30\" "
          "data-ovra-inset=\"0\" data-ovra-tabs=\"36\" font-family=\"Noto Serif\"",
          "data-ovra-text=\"Note\"><tspan x=\"0\" y=\"510\" data-ovra-loff=\"0\" xml:space=\"preserve\">Note</tspan></text>\n</g>\n"},
         {"data-idml-footnote=\"0\""}},
        {"a rule of weight 0 is not drawn", "",
         [](proxy::StoryLayout& s) { s.footnote_areas[0].rule_weight = 0; }, {"ovra-idml-footnote\""},
         {"footnote-rule"}},
        {"nor one whose end does not pass its start", "",
         [](proxy::StoryLayout& s) { s.footnote_areas[0].rule_x1 = 0; }, {}, {"footnote-rule"}},
        {"an area without its footnotes still draws group and rule", "",
         [](proxy::StoryLayout& s) { s.footnotes[1].area = 9; }, {"footnote-rule"}, {"<text"}},
        {"without contexts the default font", "",
         [](proxy::StoryLayout& s) { s.footnotes[1].contexts.clear(); }, {"font-family=\"Minion Pro\""}, {}},
        {"in a master context: master id, nothing to edit, empty footnotes left out", "pg1",
         [](proxy::StoryLayout& s) {
             s.footnote_areas[0].footnote_count = 3;
             s.footnotes.push_back(footnote(2, 1, ""));
         },
         {"data-ovra-nid=\"idmlaux:master:u5:1@pg1:footnote\" x=\"0\" y=\"500\" font-family"},
         {"data-ovra-area", "data-ovra-text", "data-idml-footnote=\"2\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proxy::StoryLayout s = two_frames();
        s.footnotes = {footnote(0, 0, "First"), footnote(1, 1, "Note")};
        proxy::FootnoteArea a0, a1;
        a0.id = 0;
        a0.frame = 0;
        a0.footnote_count = 1;
        a1.id = 1;
        a1.frame = 1;
        a1.rule_on = true;
        a1.rule_y = 490;
        a1.rule_x1 = 72;
        a1.rule_weight = 0.5;
        a1.rule_color = "Color/Black";
        a1.rule_tint = 50;
        a1.first_footnote = 1;
        a1.footnote_count = 1;
        s.footnote_areas = {a1, a0};  // the frame's own areas are found wherever they stand
        c.change(s);
        proxy::ProxyProjector p{proxy::ProjectOptions{}};
        p.master_context_page = c.master;
        std::string out;
        p.project_footnotes(s.frames[1], s, *doc.model, idml::Mat2x3{}, "", out);
        EXPECT_EQ(pf::expat_error(out), "");
        for (const std::string& text : c.present) EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
        for (const std::string& text : c.absent) EXPECT_EQ(out.find(text), std::string::npos) << text << "\n" << out;
    }
    // A frame without footnote areas writes nothing, not even an empty group.
    proxy::StoryLayout s = two_frames();
    s.footnotes = {footnote(0, 0, "First")};
    proxy::ProxyProjector p{proxy::ProjectOptions{}};
    std::string out;
    p.project_footnotes(s.frames[1], s, *doc.model, idml::Mat2x3{}, "", out);
    EXPECT_EQ(out, "");
}

TEST(AnchoredObjects, KeptPerFrameAndMoved) {
    pf::Doc doc(tf::palette_doc(
        "<Rectangle Self=\"r1\" ItemLayer=\"l1\" FillColor=\"Color/Red\" ItemTransform=\"1 0 0 1 0 0\">"
        "<Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>"
        "<PathPointType Anchor=\"0 0\" LeftDirection=\"0 0\" RightDirection=\"0 0\"/>"
        "<PathPointType Anchor=\"0 10\" LeftDirection=\"0 10\" RightDirection=\"0 10\"/>"
        "<PathPointType Anchor=\"10 10\" LeftDirection=\"10 10\" RightDirection=\"10 10\"/>"
        "<PathPointType Anchor=\"10 0\" LeftDirection=\"10 0\" RightDirection=\"10 0\"/>"
        "</PathPointArray></GeometryPathType></PathGeometry></Properties></Rectangle>"));
    const idml::PageItemModel r1 = doc.item("r1");
    ASSERT_TRUE(r1.resolves());
    const auto placement = [&](std::int32_t frame, bool placed, double dx, double dy) {
        proxy::AnchoredPlacement a;
        a.item = {r1.part, r1.node_id};
        a.anchor_id = "a1";
        a.anchored_position = "InlinePosition";
        a.offset = 12;
        a.stored_x = 5;
        a.stored_y = 5;
        a.placed_x = 5 + dx;
        a.placed_y = 5 + dy;
        a.frame = frame;
        a.placed = placed;
        return a;
    };
    const struct {
        const char* name;
        std::vector<proxy::AnchoredPlacement> placements;
        const char* expected_head;
        std::int32_t written;
    } cases[] = {
        {"placed in this frame, moved", {placement(1, true, 10, -2)},
         "<g class=\"ovra-idml-anchored\" data-idml-story=\"u5\" transform=\"matrix(1 0 0 1 0 0)\">\n"
         "  <g class=\"ovra-idml-anchor\" data-idml-anchor=\"a1\" data-idml-anchor-position=\"InlinePosition\" "
         "data-idml-anchor-offset=\"12\" transform=\"matrix(1 0 0 1 10 -2)\">\n    <",
         1},
        {"no move still writes the identity", {placement(1, true, 0, 0)},
         "<g class=\"ovra-idml-anchored\" data-idml-story=\"u5\" transform=\"matrix(1 0 0 1 0 0)\">\n"
         "  <g class=\"ovra-idml-anchor\" data-idml-anchor=\"a1\" data-idml-anchor-position=\"InlinePosition\" "
         "data-idml-anchor-offset=\"12\" transform=\"matrix(1 0 0 1 0 0)\">",
         1},
        {"in another frame, unplaced or frameless: nothing",
         {placement(0, true, 0, 0), placement(1, false, 0, 0), placement(-1, true, 0, 0)}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proxy::StoryLayout s = two_frames();
        s.anchored = c.placements;
        proxy::ProxyProjector p{proxy::ProjectOptions{}};
        std::string out;
        p.project_anchored_objects(s.frames[1], s, *doc.model, idml::Mat2x3{}, "", out);
        EXPECT_EQ(out.substr(0, std::string(c.expected_head).size()), c.expected_head) << out;
        EXPECT_EQ(p.stats().anchored_objects, c.written);
        if (c.written) {
            EXPECT_EQ(pf::expat_error(out), "");
            EXPECT_NE(out.find("data-idml-self=\"r1\""), std::string::npos) << out;
        }
    }
    // Locked and pinned are written only when set; a deleted item leaves the group empty.
    proxy::StoryLayout s = two_frames();
    proxy::AnchoredPlacement locked = placement(1, true, 0, 0);
    locked.locked = locked.pinned = true;
    proxy::AnchoredPlacement gone = placement(1, true, 0, 0);
    gone.item.node = 999999;
    s.anchored = {locked, gone};
    proxy::ProxyProjector p{proxy::ProjectOptions{}};
    std::string out;
    p.project_anchored_objects(s.frames[1], s, *doc.model, idml::Mat2x3{}, "", out);
    EXPECT_NE(out.find("data-idml-anchor-offset=\"12\" data-idml-anchor-locked=\"true\" "
                       "data-idml-anchor-pinned=\"true\" transform"),
              std::string::npos);
    EXPECT_EQ(p.stats().anchored_objects, 1);
    s.anchored = {gone};
    out.clear();
    p.project_anchored_objects(s.frames[1], s, *doc.model, idml::Mat2x3{}, "", out);
    EXPECT_EQ(out, "<g class=\"ovra-idml-anchored\" data-idml-story=\"u5\" transform=\"matrix(1 0 0 1 0 0)\">\n</g>\n");
}
