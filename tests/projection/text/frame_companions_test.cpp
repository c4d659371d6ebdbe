// One frame with every companion of its text: the table chunk, the footnote area, the anchored
// object, the text chrome and the invisibles follow the frame's `text` element in that order,
// as one golden text.
#include <gtest/gtest.h>

#include "projection/spreads/proxy_projector.h"
#include "tests/projection/expat_check.h"
#include "tests/projection/text/table_docs.h"
#include "text/layout/story_layout.h"

namespace proxy = idml::proxy;
namespace pf = qv::test::projfx;
namespace tf = qv::test::tablefx;

TEST(FrameCompanions, FollowTheTextInOrder) {
    auto spec = tf::palette_doc(
        "<TextFrame Self=\"f1\" ItemLayer=\"l1\" ParentStory=\"u1\" ItemTransform=\"1 0 0 1 10 20\">"
        "<Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>"
        "<PathPointType Anchor=\"0 0\" LeftDirection=\"0 0\" RightDirection=\"0 0\"/>"
        "<PathPointType Anchor=\"0 100\" LeftDirection=\"0 100\" RightDirection=\"0 100\"/>"
        "<PathPointType Anchor=\"200 100\" LeftDirection=\"200 100\" RightDirection=\"200 100\"/>"
        "<PathPointType Anchor=\"200 0\" LeftDirection=\"200 0\" RightDirection=\"200 0\"/>"
        "</PathPointArray></GeometryPathType></PathGeometry></Properties></TextFrame>"
        "<Rectangle Self=\"r1\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\"/>");
    spec.designmap_extra = "<idPkg:Story src=\"Stories/Story_u1.xml\"/>";
    spec.extra_parts.emplace_back("Stories/Story_u1.xml",
                                  std::string(pf::kDecl) + "<idPkg:Story " + pf::kNs +
                                      " DOMVersion=\"19.0\"><Story Self=\"u1\"><ParagraphStyleRange>"
                                      "<CharacterStyleRange><Content>a b</Content></CharacterStyleRange>"
                                      "</ParagraphStyleRange></Story></idPkg:Story>\n");
    pf::Doc doc(spec);

    proxy::StoryLayout s;
    s.composed = true;
    s.story_self = "u1";
    s.text = "a b";
    proxy::StoryRun run;
    run.text = s.text;
    s.runs = {run};
    s.run_starts = {0, 3};
    proxy::FrameLayout frame;
    frame.frame_self = "f1";
    frame.frame_text = s.text;
    frame.is_last = true;
    proxy::LayoutLine line;
    line.end = 3;
    line.baseline = 10;
    line.size = 10;
    line.text = s.text;
    line.style_runs.push_back({0, 0, 3});
    frame.lines = {line};
    s.frames = {frame};
    proxy::TableLayout table = tf::grid("t1", 1, 1);
    table.chunks[0].frame = 0;
    s.tables = {table};
    proxy::FootnoteLayout note;
    note.text = "n";
    s.footnotes = {note};
    s.footnote_areas.push_back({});
    s.footnote_areas[0].footnote_count = 1;
    proxy::AnchoredPlacement anchored;
    const idml::PageItemModel r1 = doc.item("r1");
    anchored.item = {r1.part, r1.node_id};
    anchored.anchor_id = "a1";
    anchored.frame = 0;
    anchored.placed = true;
    s.anchored = {anchored};
    s.notes.push_back({42, 1, "#ffcc00", "ann"});

    proxy::ProjectOptions options;
    options.show_invisibles = 1;
    proxy::ProxyProjector p(options);
    p.set_area_measure([](const std::string& text, const svgscene::AreaFont&) { return 10.0 * text.size(); });
    p.story_layout_pass = [s](idml::DocModel&, const idml::StoryModel&, const svgscene::AreaMeasureFn&, bool,
                              const proxy::LayoutSink*) { return s; };
    std::string out;
    p.project_text(*doc.model, idml::TextFrameModel(doc.item("f1")), "    ", out);
    EXPECT_EQ(pf::expat_error("<svg>" + out + "</svg>"), "");
    const std::string after_text = out.substr(out.find("</text>\n") + 8);
    EXPECT_EQ(after_text,
              "    <g class=\"ovra-idml-table\" data-idml-table=\"t1\" data-idml-story=\"u1\" data-ovra-nid=\"idmlaux:table:t1\" "
              "data-ovra-locked=\"true\" transform=\"matrix(1 0 0 1 10 20)\" data-ovra-cells=\"t1c0_0 0 0 1 1 0 0 72 20\">\n"
              "      <text data-idml-cell=\"t1c0_0\" data-idml-story=\"u1\" data-ovra-nid=\"idmlaux:tablecell:t1c0_0\" x=\"2\" y=\"2\" "
              "data-ovra-area=\"68,16\" data-ovra-inset=\"0\" data-ovra-tabs=\"36\" data-ovra-firstbaseline=\"ascent\" "
              "font-family=\"Minion Pro\" font-size=\"12\" fill=\"#000000\" xml:space=\"preserve\" data-ovra-text=\"\"></text>\n"
              "    </g>\n"
              "    <g class=\"ovra-idml-footnotes\" data-idml-story=\"u1\" transform=\"matrix(1 0 0 1 10 20)\">\n"
              "      <text class=\"ovra-idml-footnote\" data-idml-footnote=\"0\" data-idml-story=\"u1\" "
              "data-ovra-nid=\"idmlaux:footnote:u1:0\" x=\"0\" y=\"0\" data-ovra-area=\"0,0\" data-ovra-inset=\"0\" "
              "data-ovra-tabs=\"36\" font-family=\"Minion Pro\" font-size=\"12\" fill=\"#000000\" xml:space=\"preserve\" "
              "data-ovra-text=\"n\"></text>\n"
              "    </g>\n"
              "    <g class=\"ovra-idml-anchored\" data-idml-story=\"u1\" transform=\"matrix(1 0 0 1 10 20)\">\n"
              "      <g class=\"ovra-idml-anchor\" data-idml-anchor=\"a1\" data-idml-anchor-position=\"\" "
              "data-idml-anchor-offset=\"0\" transform=\"matrix(1 0 0 1 0 0)\">\n"
              "      </g>\n"
              "    </g>\n"
              "    <g class=\"ovra-idml-text-chrome\" data-idml-story=\"u1\" transform=\"matrix(1 0 0 1 10 20)\" "
              "data-ovra-locked=\"true\">\n"
              "      <path class=\"ovra-idml-note\" data-idml-note=\"42\" d=\"M10 10L10 3.8L12.73 3.8L14.2 5.97L14.2 10Z\" "
              "fill=\"#ffcc00\" data-ovra-screen-only=\"1\" data-ovra-locked=\"true\"/>\n"
              "    </g>\n"
              "    <g class=\"ovra-idml-invisibles\" data-idml-story=\"u1\" transform=\"matrix(1 0 0 1 10 20)\" "
              "data-ovra-screen-only=\"1\" data-ovra-locked=\"true\">\n"
              "      <text class=\"ovra-idml-invisible\" x=\"15\" y=\"10\" font-family=\"Minion Pro\" font-size=\"10\" "
              "fill=\"#7fbfe5\" text-anchor=\"middle\" data-ovra-screen-only=\"1\" data-ovra-locked=\"true\">\xC2\xB7</text>\n"
              "      <text class=\"ovra-idml-invisible\" x=\"33.5\" y=\"10\" font-family=\"Minion Pro\" font-size=\"10\" "
              "fill=\"#7fbfe5\" text-anchor=\"middle\" data-ovra-screen-only=\"1\" data-ovra-locked=\"true\">#</text>\n"
              "    </g>\n");
}
