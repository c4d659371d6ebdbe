// The pages an index page reference covers, on a built six-page document whose three spreads
// lie at the same place, with a hand-built layout: each reference type, the limits 0, 1 and 3
// and one too large for 32-bit sums, a marker at the end of the last frame's text, a marker
// the layout does not list and a topic that does not exist; then the rows of the Index palette.
#include <gtest/gtest.h>

#include <map>

#include "projection/long_documents/anchor_locations.h"
#include "projection/long_documents/long_document_tables.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/long_documents/navigation_docs.h"
#include "tests/projection/projection_test_doc.h"

using namespace qv::test::projfx;
using qv::test::navfx::text_frame;

namespace {

std::string ref(const std::string& self, const std::string& type, const std::string& topic = "t_c",
                int limit = -1) {
    return "<PageReference Self=\"" + self + "\" ReferencedTopic=\"" + topic +
           "\" PageReferenceType=\"" + type + "\" Id=\"7\">" +
           (limit < 0 ? "" : "<Properties><PageReferenceLimit type=\"long\">" + std::to_string(limit) +
                                 "</PageReferenceLimit></Properties>") +
           "</PageReference>";
}

std::string para(const std::string& style, const std::string& text, const std::string& inner = "",
                 bool br = true) {
    return "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/" + style +
           "\"><CharacterStyleRange>" + inner + "<Content>" + text + "</Content>" +
           (br ? "<Br/>" : "") + "</CharacterStyleRange></ParagraphStyleRange>";
}

// Offsets of the markers in the layout's text "Aaaa\nBbbb\nCccc\nDddd\nEeee".
const std::map<std::string, std::uint64_t> kAt = {
    {"pr_cur", 2},   {"pr_style", 6},   {"pr_use", 6},     {"pr_story", 1},  {"pr_doc", 12},
    {"pr_sec", 12},  {"pr_para0", 1},   {"pr_para3", 6},   {"pr_pages3", 21}, {"pr_pages1", 12},
    {"pr_huge", 12}, {"pr_end", 24},    {"pr_supp", 21},   {"pr_orphan", 2},
};

DocSpec index_doc() {
    DocSpec spec;
    spec.designmap_extra =
        "<idPkg:Story src=\"Stories/Story_st.xml\"/>"
        "<Section Self=\"sec1\" PageStart=\"p1\" PageNumberStart=\"1\"/>"
        "<Section Self=\"sec2\" PageStart=\"p5\" PageNumberStart=\"1\" ContinueNumbering=\"false\"/>"
        "<Index Self=\"ix\"><Topic Self=\"t_a\" Name=\"Animals\"><Topic Self=\"t_c\" Name=\"Cats\"/></Topic></Index>";
    spec.spreads.push_back({"s1", "1 0 0 1 0 0",
                            page("p1", 0, 0, 300, 400) + page("p2", 300, 0, 300, 400) +
                                text_frame("fa", 100, 100, "1 0 0 1 50 50", " ParentStory=\"st\" NextTextFrame=\"fb\""),
                            ""});
    spec.spreads.push_back({"s2", "1 0 0 1 0 0",
                            page("p3", 0, 0, 300, 400) + page("p4", 300, 0, 300, 400) +
                                text_frame("fb", 100, 100, "1 0 0 1 50 50",
                                           " ParentStory=\"st\" PreviousTextFrame=\"fa\" NextTextFrame=\"fc\""),
                            ""});
    spec.spreads.push_back({"s3", "1 0 0 1 0 0",
                            page("p5", 0, 0, 300, 400) + page("p6", 300, 0, 300, 400) +
                                text_frame("fc", 100, 100, "1 0 0 1 350 50", " ParentStory=\"st\" PreviousTextFrame=\"fb\""),
                            ""});
    const std::string refs =
        ref("pr_cur", "CurrentPage") + ref("pr_style", "ToNextStyleChange") +
        ref("pr_use", "ToNextUseOfStyle") + ref("pr_story", "ToEndOfStory") +
        ref("pr_doc", "ToEndOfDocument") + ref("pr_sec", "ToEndOfSection") +
        ref("pr_para0", "ForNextNParagraphs", "t_c", 0) + ref("pr_para3", "ForNextNParagraphs", "t_c", 3) +
        ref("pr_pages3", "ForNextNPages", "t_c", 3) + ref("pr_pages1", "ForNextNPages", "t_c", 1) +
        ref("pr_huge", "ForNextNPages", "t_c", 2147483647) + ref("pr_end", "CurrentPage") +
        ref("pr_supp", "SuppressPageNumbers") + ref("pr_orphan", "CurrentPage", "t_gone") +
        ref("pr_lost", "CurrentPage");
    spec.extra_parts.emplace_back(
        "Stories/Story_st.xml",
        std::string(kDecl) + "<idPkg:Story " + kNs + " DOMVersion=\"19.0\"><Story Self=\"st\">" +
            para("H", "Aaaa", refs) + para("Body", "Bbbb") + para("Body", "Cccc") + para("Body", "Dddd") +
            para("H", "Eeee", "", false) + "</Story></idPkg:Story>\n");
    return spec;
}

idml::proxy::FrameLayout frame(const std::string& self, std::uint64_t start, const std::string& text) {
    idml::proxy::FrameLayout f;
    f.frame_self = self;
    f.text_start = start;
    f.frame_text = text;
    idml::proxy::LayoutLine l;
    l.start = start;
    l.end = start + text.size();
    l.baseline = 20;
    l.size = 10;
    l.style_runs.push_back({0, start, start + text.size()});
    f.lines.push_back(l);
    return f;
}

struct Laid {
    Doc doc{index_doc()};
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    Laid() {
        projector.set_area_measure([](const std::string& t, const svgscene::AreaFont&) { return 5.0 * t.size(); });
        idml::proxy::StoryLayout layout;
        layout.story_self = "st";
        layout.text = "Aaaa\nBbbb\nCccc\nDddd\nEeee";
        layout.runs.resize(1);
        layout.paragraph_starts = {0, 5, 10, 15, 20};
        layout.frames = {frame("fa", 0, "Aaaa\nBbbb\n"), frame("fb", 10, "Cccc\nDddd\n"), frame("fc", 20, "Eeee")};
        for (const idml::IndexPageReference& r : projector.index_model(*doc.model).page_references)
            if (const auto at = kAt.find(r.self); at != kAt.end())
                layout.page_references.push_back({r.self, r.id, r.referenced_topic, r.node, at->second});
        layout.composed = true;
        projector.committed_layouts["st"] = std::move(layout);
    }
};

}  // namespace

TEST(IndexLocations, PlacementsByReferenceType) {
    Laid laid;
    const std::vector<idml::IndexMarkerPlacement> placements =
        laid.projector.index_marker_placements(*laid.doc.model);
    const struct {
        const char* self;
        std::int32_t first;
        std::int32_t last;
    } expected[] = {
        {"pr_cur", 0, 0},     {"pr_style", 0, 2},   // paragraphs 1 to 3 share Body; 3 ends in fb
        {"pr_use", 0, 0},     {"pr_story", 0, 5},   {"pr_doc", 2, 5},
        {"pr_sec", 2, 3},     // the section ends where the next begins, at p5
        {"pr_para0", 0, 0},   // a limit of 0 counts as 1: its own paragraph
        {"pr_para3", 0, 2},   {"pr_pages3", 5, 5},  // limited to the last page
        {"pr_pages1", 2, 2},  {"pr_huge", 2, 5},    // w + N - 1 does not wrap
        {"pr_end", 5, 5},     // after the last frame's last character
        {"pr_supp", 5, 5},    {"pr_orphan", 0, 0},  {"pr_lost", -1, -1},
    };
    ASSERT_EQ(placements.size(), std::size(expected));
    for (std::size_t i = 0; i < placements.size(); ++i) {
        SCOPED_TRACE(expected[i].self);
        EXPECT_EQ(placements[i].self, expected[i].self);
        EXPECT_EQ(placements[i].first, expected[i].first);
        EXPECT_EQ(placements[i].last, expected[i].last);
        EXPECT_EQ(placements[i].placed, expected[i].first >= 0);
    }
}

TEST(IndexLocations, PaletteRows) {
    Laid laid;
    const std::vector<idml::proxy::IndexMarkerLocation> rows = laid.projector.index_marker_locations(*laid.doc.model);
    ASSERT_EQ(rows.size(), 15u);
    const idml::proxy::IndexMarkerLocation& doc_range = rows[4];
    EXPECT_EQ(doc_range.id, "pr_doc");
    EXPECT_EQ(doc_range.num, 7);
    EXPECT_EQ(doc_range.path, "Animals\xE2\x80\xBA" "Cats");
    EXPECT_EQ(doc_range.type, "ToEndOfDocument");
    EXPECT_EQ(doc_range.offset, 12u);
    EXPECT_EQ(doc_range.page, 2);
    EXPECT_EQ(doc_range.folio, "3");
    EXPECT_EQ(doc_range.endFolio, "2");  // p6, the second page of the second section
    EXPECT_FALSE(doc_range.orphan);
    EXPECT_DOUBLE_EQ(doc_range.x, 60);   // fb at 50, two characters in
    EXPECT_DOUBLE_EQ(doc_range.w, 5);
    EXPECT_EQ(rows[0].endFolio, "");
    // A topic that does not exist: placed, but an orphan.
    EXPECT_TRUE(rows[13].orphan);
    EXPECT_EQ(rows[13].page, 0);
    EXPECT_EQ(rows[13].path, "");
    // Not in the layout: unplaced, at offset 0 with the first character's box.
    EXPECT_TRUE(rows[14].orphan);
    EXPECT_EQ(rows[14].page, -1);
    EXPECT_EQ(rows[14].folio, "");
    EXPECT_EQ(rows[14].offset, 0u);
    EXPECT_DOUBLE_EQ(rows[14].x, 50);
}
