// The navigation records: hyperlinks with their Properties (object, file and empty
// destinations, booleans spelled otherwise), destinations and sources of every kind, numbers
// that do not read, cross-reference building blocks ("$ID/" and block names in the wrong case),
// bookmarks nested past the limit and their ancestry, the story scan (nested anchors, story
// order, stories that do not resolve), and the projector's kept tables after edits and undo.
#include <gtest/gtest.h>

#include <string>

#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "projection/long_documents/bookmarks.h"
#include "projection/long_documents/hyperlinks.h"
#include "projection/long_documents/long_document_tables.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/long_documents/navigation_docs.h"

using qv::test::navfx::Doc;

TEST(HyperlinkModel, HyperlinkProperties) {
    Doc doc(
        "<Hyperlink Self=\"h1\" Name=\"to anchor\" Source=\"src1\" DestinationUniqueKey=\"9\">"
        "<Properties><BorderColor type=\"enumeration\">Black</BorderColor>"
        "<Destination type=\"object\">ParagraphDestination/A&amp;B</Destination></Properties></Hyperlink>"
        "<Hyperlink Self=\"h2\" Visible=\"True\" Hidden=\"true\" Highlight=\"\" DestinationUniqueKey=\"x\">"
        "<Properties><Destination type=\"file\">C:/other.indd</Destination></Properties></Hyperlink>"
        "<Hyperlink Self=\"h3\" Visible=\"false\"><Properties><Destination type=\"object\">"
        "<FileName>a.pdf</FileName></Destination></Properties></Hyperlink>"
        "<Hyperlink Self=\"h4\"><Properties><Destination>Dest/x</Destination></Properties></Hyperlink>");
    const idml::HyperlinkModel m = idml::read_hyperlinks(*doc.model, true);
    ASSERT_EQ(m.hyperlinks.size(), 4u);
    const idml::Hyperlink& h1 = m.hyperlinks[0];
    EXPECT_EQ(h1.Destination, "ParagraphDestination/A&B");
    EXPECT_FALSE(h1.file_reference);
    EXPECT_TRUE(h1.Visible);  // absent: visible
    EXPECT_FALSE(h1.Hidden);
    EXPECT_EQ(h1.Highlight, "None");
    EXPECT_EQ(h1.Width, "Thin");
    EXPECT_EQ(h1.BorderStyle, "Solid");
    EXPECT_EQ(h1.BorderColor, "Black");
    EXPECT_EQ(h1.DestinationUniqueKey, 9);
    const idml::Hyperlink& h2 = m.hyperlinks[1];
    EXPECT_FALSE(h2.Visible);  // only the exact "true" is true
    EXPECT_TRUE(h2.Hidden);
    EXPECT_EQ(h2.Highlight, "");  // present and empty is not the default
    EXPECT_EQ(h2.DestinationUniqueKey, 0);
    EXPECT_TRUE(h2.file_reference);
    EXPECT_EQ(h2.Destination, "");
    EXPECT_TRUE(m.hyperlinks[2].file_reference);  // no text, a FileName
    EXPECT_FALSE(m.hyperlinks[2].Visible);
    EXPECT_EQ(m.hyperlinks[3].Destination, "Dest/x");  // no type reads as an object
    EXPECT_FALSE(m.hyperlinks[3].file_reference);
    EXPECT_EQ(m.hyperlink("h3"), &m.hyperlinks[2]);
    EXPECT_EQ(m.hyperlink(""), nullptr);
    EXPECT_EQ(m.hyperlink("h"), nullptr);
    EXPECT_EQ(m.hyperlink_for_source("src1"), &m.hyperlinks[0]);
    EXPECT_EQ(m.hyperlink_for_source(""), nullptr);
}

TEST(HyperlinkModel, DestinationsAndSourcesOfEveryKind) {
    Doc doc(
        "<HyperlinkURLDestination Self=\"u\" Name=\"site\" DestinationURL=\"http://x.test\" "
        "Hidden=\"True\" DestinationUniqueKey=\"10\" ViewPercentage=\"50\"/>"
        "<HyperlinkPageDestination Self=\"p\" DestinationPage=\"p1\" ViewSetting=\"FitWindow\" "
        "ViewPercentage=\"125.5pt\" Hidden=\"true\"/>"
        "<HyperlinkExternalPageDestination Self=\"e\" DocumentPath=\"/d/other.indd\" "
        "DestinationPageIndex=\"4\" ViewPercentage=\"abc\"/>"
        "<HyperlinkPageDestination Self=\"p0\" ViewPercentage=\"1e999\"/>"
        "<HyperlinkTextDestination Self=\"skipped in designmap\"/>"
        "<HyperlinkPageItemSource Self=\"ps\" SourcePageItem=\"r1\" AppliedFormat=\"f\" "
        "AppliedCharacterStyle=\"cs\"/>"
        "<HyperlinkTextSource Self=\"skipped too\"/>",
        {{"st1",
          "<ParagraphStyleRange><CharacterStyleRange>"
          "<HyperlinkTextSource Self=\"ts\" Name=\"src\">"
          "<HyperlinkTextDestination Self=\"td\" Name=\"inner\" ViewSetting=\"Fixed\"/>"
          "<Content>text</Content></HyperlinkTextSource>"
          "<CrossReferenceSource Self=\"xs\" AppliedFormat=\"u89\" SourcePageItem=\"no\"/>"
          "</CharacterStyleRange></ParagraphStyleRange>"},
         {"st2", "<ParagraphDestination Self=\"pd\" Hidden=\"true\"/>"}},
        "<idPkg:Story src=\"Stories/Missing.xml\"/>");
    const idml::HyperlinkModel m = idml::read_hyperlinks(*doc.model, true);
    EXPECT_EQ(m.stories_scanned, 2u);
    ASSERT_EQ(m.destinations.size(), 6u);
    const idml::HyperlinkDestination& u = m.destinations[0];
    EXPECT_EQ(u.kind, 1);
    EXPECT_EQ(u.DestinationURL, "http://x.test");
    EXPECT_FALSE(u.Hidden);
    EXPECT_EQ(u.DestinationUniqueKey, 10);
    EXPECT_EQ(u.ViewPercentage, 0);  // not read for URLs
    EXPECT_EQ(u.story_part, -1);
    const idml::HyperlinkDestination& p = m.destinations[1];
    EXPECT_EQ(p.kind, 2);
    EXPECT_EQ(p.DestinationPage, "p1");
    EXPECT_EQ(p.ViewSetting, "FitWindow");
    EXPECT_DOUBLE_EQ(p.ViewPercentage, 125.5);  // the number at the start of the text
    EXPECT_TRUE(p.Hidden);
    const idml::HyperlinkDestination& e = m.destinations[2];
    EXPECT_EQ(e.kind, 3);
    EXPECT_EQ(e.DocumentPath, "/d/other.indd");
    EXPECT_EQ(e.DestinationPageIndex, 4);
    EXPECT_EQ(e.ViewSetting, "FitPage");
    EXPECT_EQ(e.ViewPercentage, 0);
    EXPECT_EQ(m.destinations[3].ViewPercentage, 0);  // out of range
    // Story anchors after the designmap's, in story order, nested ones found too.
    const idml::HyperlinkDestination& td = m.destinations[4];
    EXPECT_EQ(td.Self, "td");
    EXPECT_EQ(td.kind, 4);
    EXPECT_EQ(td.element_name, "HyperlinkTextDestination");
    EXPECT_EQ(td.ViewSetting, "FitPage");
    EXPECT_EQ(td.story, "st1");
    EXPECT_GE(td.story_part, 0);
    EXPECT_NE(td.anchor_key, 0u);
    EXPECT_EQ(doc.model->node_at(td.story_part, td.anchor_key)->attr("Self"), "td");
    EXPECT_EQ(m.destinations[5].kind, 5);
    EXPECT_EQ(m.destinations[5].story, "st2");
    EXPECT_TRUE(m.destinations[5].Hidden);
    ASSERT_EQ(m.sources.size(), 3u);
    EXPECT_EQ(m.sources[0].kind, 2);
    EXPECT_EQ(m.sources[0].SourcePageItem, "r1");
    EXPECT_EQ(m.sources[0].AppliedFormat, "");  // page-item sources have no format
    EXPECT_EQ(m.sources[0].AppliedCharacterStyle, "cs");
    EXPECT_EQ(m.sources[1].Self, "ts");
    EXPECT_EQ(m.sources[1].kind, 1);
    EXPECT_EQ(m.sources[2].kind, 3);
    EXPECT_EQ(m.sources[2].AppliedFormat, "u89");
    EXPECT_EQ(m.sources[2].SourcePageItem, "");
    EXPECT_EQ(m.source("xs"), &m.sources[2]);
    EXPECT_EQ(m.destination("td"), &m.destinations[4]);
    // Without the scan only the designmap's records.
    const idml::HyperlinkModel plain = idml::read_hyperlinks(*doc.model, false);
    EXPECT_EQ(plain.destinations.size(), 4u);
    EXPECT_EQ(plain.stories_scanned, 0u);
}

TEST(HyperlinkModel, CrossReferenceFormats) {
    Doc doc(
        "<CrossReferenceFormat Self=\"f\" Name=\"Page\" AppliedCharacterStyle=\"n\">"
        "<BuildingBlock Self=\"b0\" BlockType=\"CustomStringBuildingBlock\" CustomText=\"$ID/\" "
        "AppliedDelimiter=\"$ID/\" IncludeDelimiter=\"false\"/>"
        "<Other/>"
        "<BuildingBlock Self=\"b1\" BlockType=\"FullParagraphBuildingBlock\" CustomText=\"$ID/more\" "
        "AppliedDelimiter=\".\" IncludeDelimiter=\"true\"/>"
        "<BuildingBlock Self=\"b2\" BlockType=\"pageNumberBuildingBlock\"/>"
        "<BuildingBlock Self=\"b3\" BlockType=\"BookmarkNameBuildingBlock\"/>"
        "</CrossReferenceFormat>");
    const idml::HyperlinkModel m = idml::read_hyperlinks(*doc.model, true);
    const idml::CrossReferenceFormat* f = m.format("f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Name, "Page");
    EXPECT_EQ(f->AppliedCharacterStyle, "n");
    ASSERT_EQ(f->blocks.size(), 4u);
    EXPECT_EQ(f->blocks[0].type, idml::kCustomStringBlock);
    EXPECT_EQ(f->blocks[0].CustomText, "");
    EXPECT_EQ(f->blocks[0].AppliedDelimiter, "");
    EXPECT_FALSE(f->blocks[0].IncludeDelimiter);
    EXPECT_EQ(f->blocks[1].type, idml::kFullParagraphBlock);
    EXPECT_EQ(f->blocks[1].CustomText, "$ID/more");
    EXPECT_EQ(f->blocks[1].AppliedDelimiter, ".");
    EXPECT_TRUE(f->blocks[1].IncludeDelimiter);
    EXPECT_EQ(f->blocks[2].type, 0);  // letter case differs
    EXPECT_EQ(f->blocks[2].BlockType, "pageNumberBuildingBlock");
    EXPECT_EQ(f->blocks[3].type, idml::kBookmarkNameBlock);
}

namespace {

// A chain of `depth` bookmarks, each inside the one before.
std::string nested_bookmarks(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<Bookmark Self=\"b" + std::to_string(i) + "\" Name=\"level " + std::to_string(i) +
                "\" Destination=\"d" + std::to_string(i) + "\">";
        close += "</Bookmark>";
    }
    return open + close;
}

}  // namespace

TEST(Bookmarks, NestingIndexesAndTheDepthLimit) {
    Doc doc("<Bookmark Self=\"t0\" Name=\"first\"><Other/><Bookmark Self=\"c0\"/><Bookmark Self=\"c1\"/>"
            "</Bookmark><Hyperlink Self=\"h\"/>" +
            nested_bookmarks(33));
    const idml::BookmarkList list = idml::read_bookmarks(*doc.model);
    EXPECT_TRUE(list.truncated);
    ASSERT_EQ(list.bookmarks.size(), 3u + 32u);
    const idml::Bookmark& t0 = list.bookmarks[0];
    EXPECT_EQ(t0.children, (std::vector<std::string>{"c0", "c1"}));
    EXPECT_EQ(t0.index, 0u);
    EXPECT_EQ(list.bookmarks[2].Self, "c1");
    EXPECT_EQ(list.bookmarks[2].index, 1u);
    EXPECT_EQ(list.bookmarks[2].parent, "t0");
    EXPECT_EQ(list.bookmarks[2].level, 1u);
    const idml::Bookmark* b0 = list.find("b0");
    ASSERT_NE(b0, nullptr);
    EXPECT_EQ(b0->index, 1u);  // the second top-level bookmark
    EXPECT_EQ(b0->Destination, "d0");
    EXPECT_NE(b0->anchor_key, 0u);
    const idml::Bookmark* deepest = list.find("b31");
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->level, 31u);
    EXPECT_TRUE(deepest->children.empty());
    EXPECT_EQ(list.find("b32"), nullptr);
    EXPECT_EQ(list.find(""), nullptr);

    EXPECT_TRUE(list.is_ancestor("b0", "b1"));
    EXPECT_TRUE(list.is_ancestor("b0", "b31"));  // 31 steps up
    EXPECT_TRUE(list.is_ancestor("t0", "c1"));
    EXPECT_FALSE(list.is_ancestor("b1", "b0"));
    EXPECT_FALSE(list.is_ancestor("c0", "c1"));
    EXPECT_FALSE(list.is_ancestor("", "c1"));
    EXPECT_FALSE(list.is_ancestor("t0", "gone"));
}

TEST(Bookmarks, AncestryEndsOnUnknownParentsAndCycles) {
    idml::BookmarkList list;
    list.bookmarks.push_back({"a", "", "", "b", 0, 0, 0, {}});
    list.bookmarks.push_back({"b", "", "", "a", 0, 0, 0, {}});
    list.bookmarks.push_back({"c", "", "", "missing", 0, 0, 0, {}});
    EXPECT_FALSE(list.is_ancestor("x", "a"));  // a cycle never reaches x, and ends
    EXPECT_TRUE(list.is_ancestor("a", "a"));   // through b
    EXPECT_FALSE(list.is_ancestor("d", "c"));
}

TEST(ProjectorNavigation, TablesFollowTheDocument) {
    Doc doc("<Bookmark Self=\"b1\" Name=\"one\"/><Hyperlink Self=\"h1\" Source=\"s1\"/>"
            "<TextVariable Self=\"v1\" VariableType=\"FileNameType\"/>");
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    const idml::BookmarkList& first = projector.bookmarks(*doc.model);
    ASSERT_EQ(first.bookmarks.size(), 1u);
    EXPECT_EQ(&projector.bookmarks(*doc.model), &first);
    EXPECT_EQ(projector.long_document_tables().bookmarks.reads, 1u);  // kept while nothing moves
    EXPECT_EQ(projector.hyperlinks(*doc.model).hyperlinks.size(), 1u);
    EXPECT_EQ(projector.ensure_text_variables(*doc.model).definitions.size(), 1u);

    const std::int32_t designmap = doc.package.table.designmap;
    const std::uint64_t root = doc.model->designmap_root()->nid;
    idml::PackageTransaction txn = doc.package.begin("New Bookmark");
    (void)txn.insert_node(designmap, root, 0,
                          idml::parse_detached_element("<Bookmark Self=\"b2\" Name=\"two\"/>"));
    (void)txn.insert_node(designmap, root, 0,
                          idml::parse_detached_element("<Hyperlink Self=\"h2\" Source=\"s2\"/>"));
    (void)txn.insert_node(designmap, root, 0,
                          idml::parse_detached_element("<TextVariable Self=\"v2\" VariableType=\"CustomTextType\"/>"));
    ASSERT_TRUE(doc.package.commit(txn));
    const idml::BookmarkList& after = projector.bookmarks(*doc.model);
    ASSERT_EQ(after.bookmarks.size(), 2u);
    EXPECT_EQ(after.bookmarks[0].Self, "b2");
    EXPECT_NE(projector.hyperlinks(*doc.model).hyperlink("h2"), nullptr);
    const idml::proxy::TextVariableTable& variables = projector.ensure_text_variables(*doc.model);
    ASSERT_NE(variables.find("v2"), nullptr);
    EXPECT_EQ(variables.find("v2")->type, idml::kCustomTextVariable);
    EXPECT_EQ(variables.find(""), nullptr);

    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(projector.bookmarks(*doc.model).bookmarks.size(), 1u);
    EXPECT_EQ(projector.hyperlinks(*doc.model).hyperlink("h2"), nullptr);
    EXPECT_EQ(projector.ensure_text_variables(*doc.model).find("v2"), nullptr);
}

TEST(ProjectorNavigation, DocumentPathSplitsAtTheLastSlash) {
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"/home/me/books/book.indd", "book.indd", "/home/me/books"},
        {"book.idml", "book.idml", ""},
        {"/book.idml", "book.idml", ""},
        {"", "", ""},
        {"/folder/", "", "/folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        projector.set_document_path(c.path);
        EXPECT_EQ(projector.document_file_name, c.name);
        EXPECT_EQ(projector.document_folder, c.folder);
    }
}
