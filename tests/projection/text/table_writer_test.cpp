// The table writer on hand-built layouts: chunk ids and continuation, repeated header copies
// with clips of their own, editable, empty, graphic, rotated and tiny cells, nested tables that
// do not fit, right-to-left tables, master ids and the frame entry's choice of chunks.
#include <gtest/gtest.h>

#include "projection/spreads/proxy_projector.h"
#include "tests/projection/expat_check.h"
#include "tests/projection/text/table_docs.h"
#include "text/layout/story_layout.h"

namespace proxy = idml::proxy;
namespace tf = qv::test::tablefx;

namespace {

// Story u5 over frames f1 to f3 with table t1: a header row repeated in every chunk, one body
// row per chunk. The header cell of the first chunk has a line of text; the copies do not.
proxy::StoryLayout three_frame_story() {
    proxy::StoryLayout s;
    s.composed = true;
    s.story_self = "u5";
    for (const char* f : {"f1", "f2", "f3"}) {
        proxy::FrameLayout frame;
        frame.frame_self = f;
        s.frames.push_back(frame);
    }
    proxy::TableLayout t;
    t.table_self = "t1";
    t.column_widths = {72};
    t.row_heights = {20, 20, 20, 20};
    for (int k = 0; k < 3; ++k) {
        proxy::TableChunk chunk;
        chunk.frame = k;
        chunk.cells_begin = t.cells.size();
        const double top = k == 0 ? 100 : 0;  // the table starts lower in its first frame
        proxy::TableCellLayout header = tf::cell("hdr", 0, 0, 0, top, 72, 20);
        header.clip = true;
        header.repeated = k > 0;
        header.fill_color = "Color/Red";
        header.text = "Head";
        proxy::StoryRun run;
        run.text = "Head";
        header.runs = {run};
        proxy::LayoutLine line;
        line.x = 2;
        line.baseline = top + 14;
        line.end = 4;
        line.text = "Head";
        line.style_runs.push_back({0, 0, 4});
        header.lines = {line};
        t.cells.push_back(header);
        t.cells.push_back(tf::cell("b" + std::to_string(k), k + 1, 0, 0, top + 20, 72, 20));
        chunk.cells_end = t.cells.size();
        t.chunks.push_back(chunk);
    }
    s.tables.push_back(t);
    return s;
}

std::string portion(proxy::ProxyProjector& p, idml::DocModel& model, const proxy::StoryLayout& s,
                    const proxy::TableLayout& t, std::size_t k) {
    std::string out;
    p.project_table_portion(t, k, s, model, idml::Mat2x3{}, "  ", out);
    return out;
}

}  // namespace

TEST(TableWriter, ChunksRepeatedCellsAndCellKinds) {
    qv::test::projfx::Doc doc(tf::palette_doc());
    proxy::ProxyProjector p{proxy::ProjectOptions{}};
    proxy::StoryLayout s = three_frame_story();
    const proxy::TableLayout& t = s.tables[0];

    const std::string p0 = portion(p, *doc.model, s, t, 0);
    const std::string p1 = portion(p, *doc.model, s, t, 1);
    const std::string p2 = portion(p, *doc.model, s, t, 2);
    for (const std::string* out : {&p0, &p1, &p2}) EXPECT_EQ(qv::test::projfx::expat_error("<svg>" + *out + "</svg>"), "");

    // The group of each chunk, in attribute order; every chunk names its cells once.
    EXPECT_EQ(p0.substr(0, p0.find('\n')),
              "  <g class=\"ovra-idml-table\" data-idml-table=\"t1\" data-idml-story=\"u5\" "
              "data-ovra-nid=\"idmlaux:table:t1\" data-ovra-locked=\"true\" transform=\"matrix(1 0 0 1 0 0)\" "
              "data-ovra-cells=\"hdr 0 0 1 1 0 100 72 20;b0 1 0 1 1 0 120 72 20\">");
    EXPECT_NE(p2.find("data-ovra-nid=\"idmlaux:table:t1:p2\" data-ovra-locked=\"true\" "
                      "transform=\"matrix(1 0 0 1 0 0)\" data-ovra-continued=\"true\" "
                      "data-ovra-cells=\"hdr 0 0 1 1 0 0 72 20;b2 3 0 1 1 0 20 72 20\">"),
              std::string::npos);
    EXPECT_EQ(p0.find("data-ovra-continued"), std::string::npos);

    // The first occurrence of the header is editable and clipped where it stands.
    EXPECT_NE(p0.find("<rect data-idml-cell=\"hdr\" x=\"0\" y=\"100\" width=\"72\" height=\"20\" fill=\"#ff0000\"/>"),
              std::string::npos);
    EXPECT_NE(p0.find("<g clip-path=\"url(#ovra-cellclip-hdr)\">"), std::string::npos);
    EXPECT_NE(p0.find("data-ovra-nid=\"idmlaux:tablecell:hdr\" x=\"2\" y=\"102\" data-ovra-area=\"68,16\""),
              std::string::npos);
    EXPECT_NE(p0.find("data-ovra-text=\"Head\"><tspan x=\"2\" y=\"114\" data-ovra-loff=\"0\" "
                      "xml:space=\"preserve\">Head</tspan></text>"),
              std::string::npos);

    // Its copy in chunk 1: marked repeated, not editable, and clipped where the copy stands.
    EXPECT_NE(p1.find("<rect data-idml-cell=\"hdr\" data-ovra-repeated=\"true\" x=\"0\" y=\"0\""), std::string::npos);
    EXPECT_NE(p1.find("<g clip-path=\"url(#ovra-cellclip-hdr:p1)\">"), std::string::npos);
    EXPECT_NE(p1.find("data-ovra-nid=\"idmlaux:tablecell:hdr:p1\" data-ovra-repeated=\"true\" x=\"2\" y=\"2\" font-family"),
              std::string::npos);
    const std::size_t copy_text = p1.find("<text data-idml-cell=\"hdr\"");
    ASSERT_NE(copy_text, std::string::npos);
    const std::string copy_tag = p1.substr(copy_text, p1.find('>', copy_text) - copy_text);
    EXPECT_EQ(copy_tag.find("data-ovra-area"), std::string::npos);
    EXPECT_EQ(copy_tag.find("data-ovra-text"), std::string::npos);
    ASSERT_EQ(p.clip_defs.size(), 3u);
    EXPECT_EQ(p.clip_defs[0].markup,
              "    <clipPath id=\"ovra-cellclip-hdr\" clipPathUnits=\"userSpaceOnUse\">\n"
              "      <rect x=\"0\" y=\"100\" width=\"72\" height=\"20\"/>\n    </clipPath>\n");
    EXPECT_EQ(p.clip_defs[1].id, "ovra-cellclip-hdr:p1");
    EXPECT_NE(p.clip_defs[1].markup.find("<rect x=\"0\" y=\"0\" width=\"72\" height=\"20\"/>"), std::string::npos);

    // An empty editable body cell still gets its element, with empty text and no line.
    EXPECT_NE(p0.find("<text data-idml-cell=\"b0\""), std::string::npos);
    EXPECT_NE(p0.find("data-ovra-text=\"\"></text>"), std::string::npos);
    EXPECT_EQ(p.stats().tables, 3);
    EXPECT_EQ(p.stats().cells, 6);
    EXPECT_EQ(p.stats().cell_texts, 3);
}

TEST(TableWriter, CellKindsMarkersAndDirection) {
    qv::test::projfx::Doc doc(tf::palette_doc());
    proxy::StoryLayout s = three_frame_story();
    const struct {
        const char* name;
        void (*change)(proxy::TableLayout&);
        const char* present;
        const char* absent;
    } cases[] = {
        {"an empty graphic cell writes no text",
         [](proxy::TableLayout& t) { t.cells[1].graphic_cell = true; }, "", "<text data-idml-cell=\"b0\""},
        {"a rotated cell turns about its text area's centre",
         [](proxy::TableLayout& t) {
             auto& c = t.cells[1];
             c.rotation = 90;
             c.rotated_width = 16;
             c.rotated_height = 68;
             c.lines = t.cells[0].lines;
         },
         "transform=\"translate(36 130) rotate(-90) translate(-8 -34)\" x=\"0\" y=\"0\" font-family",
         "<text data-idml-cell=\"b0\" data-idml-story=\"u5\" data-ovra-nid=\"idmlaux:tablecell:b0\" transform=\"translate(36 130) rotate(-90) translate(-8 -34)\" x=\"0\" y=\"0\" data-ovra-area"},
        {"an overset cell gets its marker",
         [](proxy::TableLayout& t) { t.cells[1].overset = true; },
         "<rect class=\"ovra-idml-cell-overset\" data-idml-cell=\"b0\" x=\"67\" y=\"135\" width=\"4\" "
         "height=\"4\" rx=\"2\" ry=\"2\" fill=\"#d60000\" data-ovra-screen-only=\"1\" data-ovra-locked=\"true\"/>",
         ""},
        {"a cell 0.5 high is too small for one",
         [](proxy::TableLayout& t) {
             t.cells[1].overset = true;
             t.cells[1].height = 0.5;
         },
         "", "ovra-idml-cell-overset"},
        {"a nested table that does not fit gets the plus sign",
         [](proxy::TableLayout& t) {
             proxy::TableLayout n = tf::grid("tn", 1, 1);
             n.chunks.clear();
             n.overset = true;
             t.cells[1].nested_tables.push_back(n);
             t.cells[1].nested_table_count = 1;
         },
         "<g class=\"ovra-idml-cell-overset-nested\" data-idml-cell=\"b0\" data-idml-overset-nested=\"tn\" "
         "data-ovra-screen-only=\"1\" data-ovra-locked=\"true\">\n"
         "      <rect x=\"67\" y=\"135\" width=\"4\" height=\"4\" fill=\"#ffffff\" stroke=\"#d60000\" stroke-width=\"0.25\"/>\n"
         "      <path d=\"M67 137H71M69 135V139\" fill=\"none\" stroke=\"#d60000\" stroke-width=\"0.25\"/>\n"
         "    </g>\n",
         "<text data-idml-cell=\"b0\""},
        {"a nested table that fits is drawn inside, one level deeper",
         [](proxy::TableLayout& t) {
             t.cells[1].nested_tables.push_back(tf::grid("tn", 1, 1));
             t.cells[1].nested_table_count = 1;
         },
         "\n    <g class=\"ovra-idml-table\" data-idml-table=\"tn\"", "ovra-idml-cell-overset-nested"},
        {"right to left", [](proxy::TableLayout& t) { t.right_to_left = true; },
         "data-ovra-table-rtl=\"true\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proxy::ProxyProjector p{proxy::ProjectOptions{}};
        proxy::TableLayout t = s.tables[0];
        c.change(t);
        const std::string out = portion(p, *doc.model, s, t, 0);
        EXPECT_EQ(qv::test::projfx::expat_error("<svg>" + out + "</svg>"), "");
        if (*c.present) EXPECT_NE(out.find(c.present), std::string::npos) << out;
        if (*c.absent) EXPECT_EQ(out.find(c.absent), std::string::npos) << out;
    }
}

TEST(TableWriter, MasterIdsAndFrameEntry) {
    qv::test::projfx::Doc doc(tf::palette_doc());
    proxy::StoryLayout s = three_frame_story();
    proxy::ProxyProjector p{proxy::ProjectOptions{}};
    p.master_context_page = "pg1";
    const std::string master = portion(p, *doc.model, s, s.tables[0], 1);
    EXPECT_NE(master.find("data-idml-master-table=\"t1\" data-idml-story=\"u5\" "
                          "data-ovra-nid=\"idmlaux:master:t1@pg1:table:p1\""),
              std::string::npos);
    EXPECT_NE(master.find("data-ovra-nid=\"idmlaux:master:hdr@pg1:cell:p1\""), std::string::npos);
    // A master cell is not edited in place: the empty body cell writes nothing.
    EXPECT_EQ(master.find("<text data-idml-cell=\"b1\""), std::string::npos);

    // The frame entry writes the chunks its frame shows, and skips a table with a diagnosis.
    proxy::ProxyProjector q{proxy::ProjectOptions{}};
    proxy::TableLayout broken = tf::grid("tbad", 1, 1);
    broken.reason = "no usable geometry";
    s.tables.push_back(broken);
    std::string out;
    q.project_frame_tables(s.frames[1], s, *doc.model, idml::Mat2x3{}, "", out);
    EXPECT_NE(out.find("idmlaux:table:t1:p1\""), std::string::npos);
    EXPECT_EQ(out.find("idmlaux:table:t1\""), std::string::npos);
    EXPECT_EQ(out.find("tbad"), std::string::npos);
    EXPECT_EQ(q.stats().tables, 1);
}

TEST(TableWriter, GraphicCellsPlaceTheirItemsAtTheTextArea) {
    qv::test::projfx::Doc doc(tf::palette_doc(
        "<Rectangle Self=\"r1\" ItemLayer=\"l1\" FillColor=\"Color/Red\" ItemTransform=\"1 0 0 1 0 0\">"
        "<Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>"
        "<PathPointType Anchor=\"5 5\" LeftDirection=\"5 5\" RightDirection=\"5 5\"/>"
        "<PathPointType Anchor=\"5 15\" LeftDirection=\"5 15\" RightDirection=\"5 15\"/>"
        "<PathPointType Anchor=\"15 15\" LeftDirection=\"15 15\" RightDirection=\"15 15\"/>"
        "</PathPointArray></GeometryPathType></PathGeometry></Properties></Rectangle>"));
    const idml::PageItemModel r1 = doc.item("r1");
    proxy::StoryLayout s = three_frame_story();
    proxy::TableLayout t = s.tables[0];
    proxy::TableCellLayout& cell = t.cells[1];
    cell.graphic_cell = true;
    proxy::TableCellGraphic g;
    g.part = r1.part;
    g.node = r1.node_id;
    g.self = "r1";
    g.x = 5;
    g.y = 5;
    g.width = 10;
    g.height = 10;
    g.origin_x = cell.content_x;
    g.origin_y = cell.content_y;
    proxy::TableCellGraphic gone = g;
    gone.node = 999999;  // deleted since the layout was made
    cell.graphics = {g, gone};
    proxy::ProxyProjector p{proxy::ProjectOptions{}};
    const std::string out = portion(p, *doc.model, s, t, 0);
    EXPECT_EQ(qv::test::projfx::expat_error("<svg>" + out + "</svg>"), "");
    EXPECT_NE(out.find("    <g class=\"ovra-idml-cell-graphic\" data-idml-cell=\"b0\" data-idml-story=\"u5\" "
                       "transform=\"translate(-3,117)\">\n      <path"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("ovra-idml-cell-graphic", out.find("ovra-idml-cell-graphic") + 1), std::string::npos);
    EXPECT_EQ(out.find("<text data-idml-cell=\"b0\""), std::string::npos);
}
