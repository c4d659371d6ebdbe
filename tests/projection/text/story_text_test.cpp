// The text element of a frame written from hand-built story layouts, laid in through a
// stand-in layout pass: the element head, columns and cell starts, a frame that starts inside a
// paragraph, overset, master context, text reuse, vertical stories, transparency, and frames
// without a layout.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "idml/package/package_transaction.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/xml_reader.h"
#include "tests/projection/projection_test_doc.h"

namespace proxy = idml::proxy;
namespace fx = qv::test::projfx;

namespace {

// Story u0 threaded through f0 then f1; `f0_attrs` go on the first frame.
fx::DocSpec threaded_doc(const std::string& f0_attrs = "") {
    fx::DocSpec spec;
    spec.layers = {fx::layer("l1", "Layer 1")};
    spec.designmap_extra = "<idPkg:Story src=\"Stories/Story_u0.xml\"/>";
    spec.extra_parts.emplace_back("Stories/Story_u0.xml",
                                  std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                                      " DOMVersion=\"19.0\"><Story Self=\"u0\"/></idPkg:Story>\n");
    spec.spreads.push_back(
        {"s1", "1 0 0 1 0 0",
         fx::page("p1", 0, 0, 600, 800) +
             "<TextFrame Self=\"f0\" ParentStory=\"u0\" NextTextFrame=\"f1\" ItemLayer=\"l1\" "
             "ItemTransform=\"1 0 0 1 10 20\"" + f0_attrs + "/>"
             "<TextFrame Self=\"f1\" ParentStory=\"u0\" PreviousTextFrame=\"f0\" ItemLayer=\"l1\" "
             "ItemTransform=\"1 0 0 1 0 400\"/>",
         ""});
    return spec;
}

proxy::LayoutLine line_of(std::uint64_t start, std::uint64_t end, double baseline, const std::string& text,
                          std::size_t run) {
    proxy::LayoutLine line;
    line.start = start;
    line.end = end;
    line.baseline = baseline;
    line.text = text;
    line.style_runs = {{run, start, end}};
    return line;
}

// "First para\nSecond para" in two runs (the second bold), f0 showing bytes [0, 15) and f1 the
// rest, one line per paragraph piece.
proxy::StoryLayout two_frame_layout() {
    proxy::StoryLayout layout;
    layout.story_self = "u0";
    layout.text = "First para\nSecond para";
    layout.runs.resize(2);
    layout.runs[0].text = "First para\n";
    layout.runs[1].text = "Second para";
    layout.runs[1].attrs.font_style = "Bold";
    layout.run_starts = {0, 11, 22};
    layout.paragraphs.resize(2);
    layout.paragraph_starts = {0, 11};
    for (int i = 0; i < 2; ++i) {
        proxy::FrameLayout& frame = layout.frames.emplace_back();
        frame.frame_self = "f" + std::to_string(i);
        frame.content = {0, 0, 200, 100};
        frame.vertical_justification = "top";
        frame.first_baseline = "ascent";
    }
    layout.frames[0].next_self = "f1";
    layout.frames[1].previous_self = "f0";
    layout.frames[0].text_start = 0;
    layout.frames[0].frame_text = "First para\nSeco";
    layout.frames[1].text_start = 15;
    layout.frames[1].frame_text = "nd para";
    layout.frames[1].is_last = true;
    layout.frames[0].lines = {line_of(0, 11, 12, "First para", 0), line_of(11, 15, 26, "Seco", 1)};
    layout.frames[1].lines = {line_of(15, 22, 12, "nd para", 1)};
    layout.composed = true;
    return layout;
}

struct Projection {
    fx::Doc doc;
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};

    Projection(const fx::DocSpec& spec, std::function<void(proxy::StoryLayout&)> change = {})
        : doc(spec) {
        projector.story_layout_pass = [change](idml::DocModel&, const idml::StoryModel&, const svgscene::AreaMeasureFn&,
                                               bool, const proxy::LayoutSink*) {
            proxy::StoryLayout layout = two_frame_layout();
            if (change) change(layout);
            return layout;
        };
    }
    std::string text_of(const std::string& frame) {
        std::string out;
        projector.project_text(*doc.model, idml::TextFrameModel(doc.item(frame)), "  ", out);
        return out;
    }
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(StoryText, ElementOfTheFirstFrame) {
    Projection p(threaded_doc());
    const std::string out = p.text_of("f0");
    EXPECT_EQ(out,
              R"~(  <text data-idml-self="f0" data-idml-kind="TextFrame" data-idml-story="u0" data-ovra-nid="idmlaux:text:f0")~"
              R"~( id="idmltext_f0" transform="matrix(1 0 0 1 10 20)" x="0" y="0" data-ovra-area="200,100" data-ovra-inset="0")~"
              R"~( data-ovra-valign="top" data-ovra-firstbaseline="ascent" data-ovra-tabs="36" data-ovra-align="l")~"
              R"~( data-ovra-leading="auto" data-ovra-para="W3siYWxpZ24iOiJsIiwiaWwiOjAsImlyIjowLCJpZmkiOjAsInNiIjowLCJzYSI6MCwibGVhZCI6ImF1dG8ifSx7ImFsaWduIjoibCIsImlsIjowLCJpciI6MCwiaWZpIjowLCJzYiI6MCwic2EiOjAsImxlYWQiOiJhdXRvIn1d")~"
              R"~( data-ovra-space-runs="&lt;tspan data-begin=&quot;10&quot; data-end=&quot;11&quot;/&gt;")~"
              R"~( font-family="Minion Pro" font-size="12" fill="#000000" xml:space="preserve")~"
              R"~( data-ovra-text="First para&#10;Seco" data-ovra-raw-offset="0" data-ovra-thread-next="#idmltext_f1">)~"
              R"~(<tspan x="0" y="12" data-ovra-loff="0" xml:space="preserve">First para)~" "\n</tspan>"
              R"~(<tspan x="0" y="26" data-ovra-loff="11" xml:space="preserve"><tspan style="font-weight:bold;" xml:space="preserve">Seco</tspan></tspan>)~"
              "</text>\n");
    EXPECT_EQ(p.projector.stats().nodes, 1);
    EXPECT_EQ(p.projector.stats().lines, 2);
    EXPECT_EQ(p.projector.stats().run_tspans, 1);
    // The whole story in thread order: each frame's raw offset is the length before it.
    const std::string second = p.text_of("f1");
    EXPECT_TRUE(has(second, R"~(data-ovra-text="nd para" data-ovra-raw-offset="15" data-ovra-para-continued="1")~"));
    EXPECT_TRUE(has(second, R"~(data-idml-thread-prev="f0")~"));
    EXPECT_TRUE(has(second, R"~(font-weight="bold")~")) << "the base is the first line's run";
    const svgscene::Document parsed = svgscene::parse_document("<svg xmlns=\"http://www.w3.org/2000/svg\">" + out + second + "</svg>");
    EXPECT_EQ(parsed.root.children.size() > 0, true);
}

TEST(StoryText, FrameCases) {
    struct Case {
        const char* name;
        std::string f0_attrs;
        std::function<void(proxy::StoryLayout&)> change;
        std::string frame;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {"single column writes no columns", "", {}, "f0", {}, {"data-ovra-columns", "data-ovra-cell-starts"}},
        {"two columns with their cell starts", "",
         [](proxy::StoryLayout& l) {
             l.frames[0].columns = {{0, 0, 90, 100}, {110, 0, 90, 100}};
             l.frames[0].cell_flags = {1, 0};
             l.cells.resize(3);
             l.cells[0].frame = 0;
             l.cells[1].frame = 0;
             l.cells[2].frame = 1;
             l.cell_spans = {{true, 0, 11}, {true, 11, 15}, {true, 15, 22}};
         },
         "f0",
         {R"~(data-ovra-columns="0,0,90,100;110,0,90,100,0" data-ovra-cell-starts="0,11")~"},
         {}},
        {"a cell start outside the frame drops the list", "",
         [](proxy::StoryLayout& l) {
             l.frames[0].columns = {{0, 0, 90, 100}, {110, 0, 90, 100}};
             l.cells.resize(2);
             l.cell_spans = {{true, 0, 11}, {true, 40, 45}};
         },
         "f0", {"data-ovra-columns"}, {"data-ovra-cell-starts"}},
        {"overset marks the last frame", "",
         [](proxy::StoryLayout& l) {
             l.overset = true;
             l.frames[1].shows_overset = true;
         },
         "f1", {R"~(data-idml-overset="true")~"}, {}},
        {"unplaced tables are named on the last frame, also when the text fits", "",
         [](proxy::StoryLayout& l) {
             l.tables.resize(3);
             l.tables[0].table_self = "t0";
             l.tables[1].table_self = "t1";
             l.tables[1].chunks.resize(1);
             l.tables[2].table_self = "t2";
         },
         "f1", {R"~(data-idml-overset-tables="t0 t2")~"}, {"data-idml-overset="}},
        {"vertical story, grid, limit and kinds", "",
         [](proxy::StoryLayout& l) {
             l.vertical_chain = true;
             l.frames[0].baseline_grid = {true, 36, 12};
             l.frames[0].vertical_threshold = 5;
             l.frames[0].first_baseline = "fixed";
             l.frames[0].first_baseline_min = 9;
             l.frames[0].vertical_justification = "justify";
         },
         "f0",
         {R"~(data-ovra-valign="justify" data-ovra-firstbaseline="fixed:9" data-ovra-bgrid="36 12" data-ovra-vjustify-limit="5" data-ovra-vertical="v")~"},
         {"data-ovra-firstbaseline-min"}},
        {"wrap exclusions per column, the first area's grid and the blocks inside the frame", "",
         [](proxy::StoryLayout& l) {
             l.frames[0].columns = {{0, 0, 90, 100}, {110, 0, 90, 100}};
             l.cells.resize(3);
             l.cells[0].frame = 0;
             l.cells[1].frame = 0;
             l.cells[2].frame = 1;
             l.cell_spans = {{true, 0, 11}, {true, 11, 15}, {true, 15, 22}};
             auto memo = std::make_shared<proxy::StoryLayout::CellAttrsMemo>();
             memo->attrs.resize(3);
             memo->attrs[0].wrap_shapes = {{10, 20, 30, 40}, {0.5, 0, 5, 1e-07}};
             memo->attrs[0].layout_grid = {true, 12, 18, 12, 3};
             memo->attrs[1].layout_grid = {true, 99, 99, 99, 1};  // later areas are not read
             memo->attrs[2].wrap_shapes = {{1, 1, 1, 1}};          // another frame's column
             for (auto& a : memo->attrs) a.blocks = {{0, 7}, {4, 2.5}, {15, 9}};
             l.cell_attrs_memo = memo;
         },
         "f0",
         {R"~(data-ovra-wrapex=":10,20,30,40 :0.5,0,5,1e-07;")~",
          R"~(data-ovra-cjkgrid="c=12;l=18;e=12;a=3")~", R"~(data-ovra-blocks="4:2.5")~"},
         {}},
        {"no exclusion, grid or block writes nothing", "",
         [](proxy::StoryLayout& l) {
             l.cells.resize(2);
             l.cells[1].frame = 1;
             auto memo = std::make_shared<proxy::StoryLayout::CellAttrsMemo>();
             memo->attrs.resize(2);
             memo->attrs[0].layout_grid = {false, 12, 18, 12, 3};
             memo->attrs[1].blocks = {{16, 3}};
             l.cell_attrs_memo = memo;
         },
         "f0", {}, {"data-ovra-wrapex", "data-ovra-cjkgrid", "data-ovra-blocks"}},
        {"a memo that no longer matches the cells is not read", "",
         [](proxy::StoryLayout& l) {
             l.cells.resize(2);
             auto memo = std::make_shared<proxy::StoryLayout::CellAttrsMemo>();
             memo->attrs.resize(1);
             memo->attrs[0].wrap_shapes = {{10, 20, 30, 40}};
             l.cell_attrs_memo = memo;
         },
         "f0", {}, {"data-ovra-wrapex"}},
        {"vertical lines from left to right", "",
         [](proxy::StoryLayout& l) {
             l.vertical_chain = true;
             l.left_to_right = false;
         },
         "f0", {R"~(data-ovra-vertical="vl")~"}, {}},
        {"the areas' direction decides the vertical flavour", "",
         [](proxy::StoryLayout& l) {
             l.vertical_chain = true;
             l.cells.resize(1);
             auto memo = std::make_shared<proxy::StoryLayout::CellAttrsMemo>();
             memo->attrs.resize(1);
             memo->attrs[0].vertical_rl = false;
             l.cell_attrs_memo = memo;
         },
         "f0", {R"~(data-ovra-vertical="vl")~"}, {}},
        {"a horizontal story has no vertical flavour", "",
         [](proxy::StoryLayout& l) { l.left_to_right = false; }, "f0", {}, {"data-ovra-vertical"}},
        {"hidden, locked, blended and half opaque",
         R"~( Visible="false" Locked="true"><TransparencySetting><BlendingSetting BlendMode="Multiply" Opacity="50"/></TransparencySetting></TextFrame><Rectangle Self="x")~",
         {}, "f0",
         {R"~( display="none" data-ovra-locked="true" mix-blend-mode="multiply" opacity="0.5">)~"},
         {}},
        {"capitalised Visible and Locked change nothing", R"~( Visible="False" Locked="TRUE")~", {}, "f0", {},
         {"display=", "data-ovra-locked"}},
        {"an empty line gives its size", "",
         [](proxy::StoryLayout& l) {
             proxy::LayoutLine empty;
             empty.start = empty.end = 15;
             empty.size = 14;
             l.frames[0].lines.push_back(empty);
         },
         "f0", {R"~(data-ovra-runsizes="15:14")~"}, {}},
        {"space runs at a boundary that changes style", "",
         [](proxy::StoryLayout& l) {
             l.runs[0].text = "First para \n";
             l.text = "First para \nSecond para";
             l.run_starts = {0, 12, 23};
         },
         "f0", {R"~(data-ovra-space-runs="&lt;tspan data-begin=&quot;10&quot; data-end=&quot;12&quot;/&gt;")~"}, {}},
        {"special-character placeholders are not shown", "",
         [](proxy::StoryLayout& l) {
             l.text.replace(0, 1, "\xEF\xB7\x99");
             l.frames[0].frame_text.replace(0, 1, "\xEF\xB7\x99");
         },
         "f0", {R"~(data-ovra-replacements="0:3:")~", R"~(xml:space="preserve">irst par<)~"}, {}},
        {"a footnote reference shows its number", "",
         [](proxy::StoryLayout& l) {
             l.footnotes.resize(2);
             l.footnotes[0].offset = 2;
             l.footnotes[0].reference_marker = "1";
             l.footnotes[1].offset = 16;  // in the next frame
             l.footnotes[1].reference_marker = "2";
         },
         "f0", {R"~(data-ovra-replacements="2:5:31")~"}, {}},
    };
    for (const Case& c : cases) {
        std::string attrs = c.f0_attrs;
        fx::DocSpec spec = threaded_doc();
        if (!attrs.empty() && attrs.find("<Rectangle") != std::string::npos) {
            // Close the frame with children: replace its self-closing end.
            std::string& body = spec.spreads[0].body;
            const std::string end = R"~(ItemTransform="1 0 0 1 10 20"/>)~";
            body.replace(body.find(end), end.size(), R"~(ItemTransform="1 0 0 1 10 20")~" + attrs + "/>");
        } else if (!attrs.empty()) {
            spec = threaded_doc(attrs);
        }
        Projection p(spec, c.change);
        const std::string out = p.text_of(c.frame);
        for (const std::string& part : c.present) EXPECT_TRUE(has(out, part)) << c.name << "\n" << out;
        for (const std::string& part : c.absent) EXPECT_FALSE(has(out, part)) << c.name << "\n" << out;
    }
}

TEST(StoryText, MasterContextAndTextReuse) {
    Projection p(threaded_doc());
    p.projector.text_unchanged_hook = [](const std::string& self, const std::string&) { return self == "f0"; };
    EXPECT_TRUE(has(p.text_of("f0"), R"~( data-ovra-text="" )~"));
    p.projector.master_context_page = "p 9";
    const std::string master = p.text_of("f0");
    EXPECT_TRUE(has(master, R"~(<text data-idml-master-self="f0" data-idml-kind="TextFrame" data-idml-story="u0")~"
                            R"~( data-ovra-nid="idmlaux:master:f0@p 9:text" id="idmlmtext_f0_p_9")~"))
        << master;
    EXPECT_TRUE(has(master, R"~(data-ovra-text="First para&#10;Seco")~")) << "never reused in master context";
    EXPECT_TRUE(has(master, R"~(data-ovra-thread-next="#idmlmtext_f1_p_9")~"));
}

TEST(StoryText, FrameWithoutLayoutWritesNothing) {
    Projection p(threaded_doc(), [](proxy::StoryLayout& l) { l.composed = false; });
    EXPECT_EQ(p.text_of("f0"), "");
    EXPECT_EQ(p.projector.stats().unresolved, 1);
    // A layout that does not hold the frame counts the same.
    Projection q(threaded_doc(), [](proxy::StoryLayout& l) { l.frames.pop_back(); });
    EXPECT_EQ(q.text_of("f1"), "");
    EXPECT_EQ(q.projector.stats().unresolved, 1);
}

namespace {

// Stories u0..u2, each in one 500 x 700 frame of its own spread, laid out by the layout driver.
fx::DocSpec laid_out_doc() {
    fx::DocSpec spec;
    spec.layers = {fx::layer("l1", "Layer 1")};
    for (int i = 0; i < 3; ++i) {
        const std::string k = std::to_string(i);
        spec.designmap_extra += "<idPkg:Story src=\"Stories/Story_u" + k + ".xml\"/>";
        spec.extra_parts.emplace_back(
            "Stories/Story_u" + k + ".xml",
            std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs + " DOMVersion=\"19.0\"><Story Self=\"u" + k +
                "\"><ParagraphStyleRange><CharacterStyleRange Self=\"c" + k + "\"><Content>Story " + k +
                " text</Content></CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>\n");
        spec.spreads.push_back(
            {"s" + k, "1 0 0 1 0 " + std::to_string(i * 1000),
             fx::page("p" + k, 0, 0, 600, 800) + "<TextFrame Self=\"f" + k + "\" ParentStory=\"u" + k +
                 "\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\"><Properties><PathGeometry><GeometryPathType "
                 "PathOpen=\"false\"><PathPointArray><PathPointType Anchor=\"0 0\"/><PathPointType Anchor=\"0 700\"/>"
                 "<PathPointType Anchor=\"500 700\"/><PathPointType Anchor=\"500 0\"/></PathPointArray>"
                 "</GeometryPathType></PathGeometry></Properties></TextFrame>",
             ""});
    }
    return spec;
}

}  // namespace

TEST(StoryText, AnEditedStoryIsLaidOutAloneAndWrittenAsAFreshProjectorWritesIt) {
    fx::Doc doc(laid_out_doc());
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    const std::string before = projector.project(*doc.model);
    EXPECT_EQ(projector.stats().stories, 3);
    EXPECT_EQ(projector.stats().reused, 0);
    EXPECT_EQ(projector.stats().nodes, 3);
    EXPECT_TRUE(has(before, R"~(data-ovra-text="Story 1 text")~")) << before;

    const idml::PartNodeRef range = doc.model->find_self("c1");
    svgscene::Node br;
    br.name = "Br";
    br.self_closing = true;
    idml::PackageTransaction txn = doc.package.begin("edit");
    (void)txn.insert_node(range.part, range.node, 0, br);
    ASSERT_TRUE(doc.package.commit(txn));

    const std::string after = projector.project(*doc.model);
    EXPECT_EQ(projector.stats().stories - projector.stats().reused, 1);
    EXPECT_TRUE(has(after, R"~(data-ovra-text="&#10;Story 1 text")~")) << after;
    proxy::ProxyProjector fresh{proxy::ProjectOptions{}};
    EXPECT_EQ(fresh.project(*doc.model), after);
}
