// Where bookmarks, hyperlinks and cross-references land, on a small built document with a
// hand-built layout: each bookmark status (none, external, ok, missing at a frame's end,
// overset, a page named by Self), hyperlink sources over two frames and on a page item,
// destination labels (folio, name, unresolved, external page 0 and 4, file reference), a line
// without size, and the text of a cross-reference from its destination.
#include <gtest/gtest.h>

#include "projection/long_documents/anchor_locations.h"
#include "tests/projection/long_documents/anchor_docs.h"

using namespace qv::test::anchorfx;
using qv::test::projfx::Doc;

namespace {

const char* kNavigation =
    "<HyperlinkURLDestination Self=\"u1\" DestinationURL=\"http://x.org\"/>"
    "<HyperlinkExternalPageDestination Self=\"e0\" DocumentPath=\"other.indd\" DestinationPageIndex=\"0\"/>"
    "<HyperlinkExternalPageDestination Self=\"e4\" DocumentPath=\"other.indd\" DestinationPageIndex=\"4\"/>"
    "<HyperlinkPageDestination Self=\"pd\" DestinationPage=\"p2\"/>"
    "<HyperlinkPageDestination Self=\"pbad\" DestinationPage=\"nowhere\"/>"
    "<HyperlinkPageItemSource Self=\"hps\" SourcePageItem=\"f2\"/>"
    "<CrossReferenceFormat Self=\"fmt\" Name=\"Page\">"
    "<BuildingBlock Self=\"k1\" BlockType=\"CustomStringBuildingBlock\" CustomText=\"See \"/>"
    "<BuildingBlock Self=\"k2\" BlockType=\"ParagraphTextBuildingBlock\"/>"
    "<BuildingBlock Self=\"k3\" BlockType=\"CustomStringBuildingBlock\" CustomText=\" on page^s\"/>"
    "<BuildingBlock Self=\"k4\" BlockType=\"PageNumberBuildingBlock\"/>"
    "</CrossReferenceFormat>"
    "<Bookmark Self=\"b_none\" Name=\"none\" Destination=\"\"/>"
    "<Bookmark Self=\"b_url\" Destination=\"u1\"/>"
    "<Bookmark Self=\"b_ext\" Destination=\"e4\"/>"
    "<Bookmark Self=\"b_text\" Destination=\"d_text\"><Bookmark Self=\"b_end\" Destination=\"d_end\"/></Bookmark>"
    "<Bookmark Self=\"b_over\" Destination=\"d_over\"/>"
    "<Bookmark Self=\"b_lost\" Destination=\"d_lost\"/>"
    "<Bookmark Self=\"b_page\" Destination=\"pd\"/>"
    "<Bookmark Self=\"b_self\" Destination=\"p3\"/>"
    "<Bookmark Self=\"b_gone\" Destination=\"zzz\"/>"
    "<Hyperlink Self=\"h_text\" Source=\"hs1\"><Properties><Destination type=\"object\">pd</Destination></Properties></Hyperlink>"
    "<Hyperlink Self=\"h_item\" Source=\"hps\"><Properties><Destination type=\"object\">e0</Destination></Properties></Hyperlink>"
    "<Hyperlink Self=\"h_ext4\" Source=\"nosuch\"><Properties><Destination type=\"object\">e4</Destination></Properties></Hyperlink>"
    "<Hyperlink Self=\"h_lost\" Source=\"\"><Properties><Destination type=\"object\">d_lost</Destination></Properties></Hyperlink>"
    "<Hyperlink Self=\"h_bad\" Source=\"\"><Properties><Destination type=\"object\">pbad</Destination></Properties></Hyperlink>"
    "<Hyperlink Self=\"h_url\" Source=\"\"><Properties><Destination type=\"object\">u1</Destination></Properties></Hyperlink>"
    "<Hyperlink Self=\"h_file\" Source=\"\"><Properties><Destination type=\"file\">x.pdf</Destination></Properties></Hyperlink>"
    "<Hyperlink Self=\"h_xref\" Source=\"xs1\"><Properties><Destination type=\"object\">d_named</Destination></Properties></Hyperlink>";

struct Laid {
    Doc doc{anchor_doc(kNavigation)};
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    Laid() {
        projector.set_area_measure(five_a_byte);
        projector.committed_layouts["st"] = anchor_layout(projector.hyperlinks(*doc.model), kSpans);
    }
};

struct Box {
    double x, y, w, h;
};

}  // namespace

TEST(AnchorLocations, Bookmarks) {
    Laid laid;
    const std::vector<idml::proxy::BookmarkLocation> rows = laid.projector.bookmark_locations(*laid.doc.model);
    const struct {
        const char* id;
        const char* status;
        std::int32_t page;
        const char* folio;
        const char* frame;
        const char* dest_kind;
        Box box;
    } expected[] = {
        {"b_none", "none", -1, "", "", "", {0, 0, 0, 0}},
        {"b_url", "external", -1, "", "", "HyperlinkURLDestination", {0, 0, 0, 0}},
        {"b_ext", "external", -1, "", "", "HyperlinkExternalPageDestination", {0, 0, 0, 0}},
        // The anchor character's box: 15 in, the line's top 8 above its baseline.
        {"b_text", "ok", 0, "i", "f1", "HyperlinkTextDestination", {65, 62, 5, 10}},
        // After f2's last character: f2 holds it, but no page does.
        {"b_end", "missing", -1, "", "f2", "HyperlinkTextDestination", {0, 0, 0, 0}},
        {"b_over", "overset", -1, "", "f2", "HyperlinkTextDestination", {0, 0, 0, 0}},
        {"b_lost", "missing", -1, "", "", "HyperlinkTextDestination", {0, 0, 0, 0}},
        {"b_page", "ok", 1, "ii", "", "HyperlinkPageDestination", {300, 0, 300, 400}},
        {"b_self", "ok", 2, "iii", "", "Page", {0, 0, 300, 400}},
        {"b_gone", "missing", -1, "", "", "", {0, 0, 0, 0}},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& e = expected[i];
        const auto& r = rows[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(r.id, e.id);
        EXPECT_EQ(r.status, e.status);
        EXPECT_EQ(r.page, e.page);
        EXPECT_EQ(r.folio, e.folio);
        EXPECT_EQ(r.frame, e.frame);
        EXPECT_EQ(r.destKind, e.dest_kind);
        EXPECT_DOUBLE_EQ(r.x, e.box.x);
        EXPECT_DOUBLE_EQ(r.y, e.box.y);
        EXPECT_DOUBLE_EQ(r.w, e.box.w);
        EXPECT_DOUBLE_EQ(r.h, e.box.h);
    }
    EXPECT_EQ(rows[3].children, 1);
    EXPECT_EQ(rows[4].parent, "b_text");
    EXPECT_EQ(rows[4].level, 1);
}

TEST(AnchorLocations, Hyperlinks) {
    Laid laid;
    const std::vector<idml::proxy::HyperlinkLocation> rows = laid.projector.hyperlink_locations(*laid.doc.model);
    const struct {
        const char* id;
        const char* source_kind;
        std::int32_t page;
        Box box;
        std::int32_t dest_page;
        const char* dest;
        Box dest_box;
    } expected[] = {
        // Over two frames: f1's piece (a 10-high line) and f2's (no size: 12 high, top 9.6 up).
        {"h_text", "HyperlinkTextSource", 0, {80, 60.4, 300, 12}, 1, "Page ii", {300, 0, 300, 400}},
        {"h_item", "HyperlinkPageItemSource", 1, {350, 50, 200, 100}, -1, "other.indd", {0, 0, 0, 0}},
        {"h_ext4", "", -1, {0, 0, 0, 0}, -1, "other.indd (page 4)", {0, 0, 0, 0}},
        {"h_lost", "", -1, {0, 0, 0, 0}, -1, "(unresolved destination)", {0, 0, 0, 0}},
        {"h_bad", "", -1, {0, 0, 0, 0}, -1, "(unresolved destination)", {0, 0, 0, 0}},
        {"h_url", "", -1, {0, 0, 0, 0}, -1, "http://x.org", {0, 0, 0, 0}},
        {"h_file", "", -1, {0, 0, 0, 0}, -1, "(file reference)", {0, 0, 0, 0}},
        {"h_xref", "CrossReferenceSource", 1, {360, 60.4, 10, 12}, 1, "Page ii", {355, 60.4, 5, 12}},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& e = expected[i];
        const auto& r = rows[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(r.id, e.id);
        EXPECT_EQ(r.sourceKind, e.source_kind);
        EXPECT_EQ(r.page, e.page);
        EXPECT_NEAR(r.x, e.box.x, 1e-9);
        EXPECT_NEAR(r.y, e.box.y, 1e-9);
        EXPECT_NEAR(r.w, e.box.w, 1e-9);
        EXPECT_NEAR(r.h, e.box.h, 1e-9);
        EXPECT_EQ(r.destPage, e.dest_page);
        EXPECT_EQ(r.dest, e.dest);
        EXPECT_NEAR(r.dest_x, e.dest_box.x, 1e-9);
        EXPECT_NEAR(r.dest_y, e.dest_box.y, 1e-9);
        EXPECT_NEAR(r.dest_w, e.dest_box.w, 1e-9);
        EXPECT_NEAR(r.dest_h, e.dest_box.h, 1e-9);
    }
    EXPECT_EQ(rows[0].begin, 6u);
    EXPECT_EQ(rows[0].end, 18u);
    EXPECT_EQ(rows[0].folio, "i");
    EXPECT_EQ(rows[0].story, "st");
    EXPECT_EQ(rows[5].url, "http://x.org");
}

TEST(AnchorLocations, TextRangeBox) {
    Laid laid;
    const idml::proxy::StoryLayout* layout = laid.projector.story_layout("st");
    ASSERT_NE(layout, nullptr);
    std::int32_t first = 7;
    // Empty and reversed ranges, and a range in the overset, give nothing.
    for (const auto& [start, end] : {std::pair{5, 5}, std::pair{9, 4}, std::pair{25, 27}}) {
        const idml::Rect r = idml::proxy::text_range_box(*laid.doc.model, *layout, start, end, five_a_byte, first);
        EXPECT_EQ(r.width, 0);
        EXPECT_EQ(first, -1);
    }
    const idml::Rect in_f2 = idml::proxy::text_range_box(*laid.doc.model, *layout, 14, 30, five_a_byte, first);
    EXPECT_EQ(first, 1);
    EXPECT_DOUBLE_EQ(in_f2.x, 360);
    EXPECT_DOUBLE_EQ(in_f2.width, 50);
}

TEST(AnchorLocations, CrossReferenceTextFromItsDestination) {
    Laid laid;
    EXPECT_EQ(laid.projector.cross_reference_text(*laid.doc.model, "xs1"),
              "See Second para on page\xC2\xA0ii");
    // Without the layout the page and paragraph are unknown; their blocks add nothing.
    idml::proxy::ProxyProjector bare{idml::proxy::ProjectOptions{}};
    EXPECT_EQ(bare.cross_reference_text(*laid.doc.model, "xs1"), "See  on page\xC2\xA0");
}
