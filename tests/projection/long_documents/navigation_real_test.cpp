// The navigation records of real documents: testdokument's bookmarks, hyperlinks, formats and
// story anchors, Package_test's hyperlink to a URL; and every real document reads without fault.
#include <gtest/gtest.h>

#include <filesystem>

#include "projection/long_documents/bookmarks.h"
#include "projection/long_documents/hyperlinks.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/real_documents.h"
#include "tests/support/temp_dir.h"

TEST(NavigationReal, Testdokument) {
    auto doc = qv::test::open_real_document("transpect__idml2xml__testdokument.idml");
    if (!doc) GTEST_SKIP() << "no real documents";
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    const idml::BookmarkList& bookmarks = projector.bookmarks(*doc->model);
    EXPECT_EQ(bookmarks.bookmarks.size(), 8u);
    EXPECT_FALSE(bookmarks.truncated);
    ASSERT_NE(bookmarks.find("uaff"), nullptr);
    EXPECT_EQ(bookmarks.find("uaff")->Name, "Inhalt");
    EXPECT_EQ(bookmarks.find("uaff")->Destination, "HyperlinkPageDestination/.2814");

    const idml::HyperlinkModel& m = projector.hyperlinks(*doc->model);
    EXPECT_EQ(m.hyperlinks.size(), 10u);
    EXPECT_EQ(m.formats.size(), 9u);
    const idml::Hyperlink* xref = m.hyperlink("uc7b");
    ASSERT_NE(xref, nullptr);
    EXPECT_EQ(xref->Destination, "ParagraphDestination/Anker");
    EXPECT_FALSE(xref->file_reference);
    EXPECT_FALSE(xref->Visible);
    const idml::HyperlinkDestination* anchor = m.destination(xref->Destination);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->kind, 5);
    EXPECT_FALSE(anchor->story.empty());
    EXPECT_EQ(anchor->DestinationUniqueKey, 9);
    const idml::HyperlinkSource* source = m.source(xref->Source);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->kind, 3);
    ASSERT_NE(m.format(source->AppliedFormat), nullptr);
    EXPECT_EQ(m.format(source->AppliedFormat)->Name, "Seitenzahl");
    EXPECT_EQ(m.format(source->AppliedFormat)->blocks.back().type, idml::kPageNumberBlock);
    // The format's custom text leads the source's text.
    EXPECT_EQ(projector.cross_reference_text(*doc->model, xref->Source).rfind("Seite ", 0), 0u);
    // Every bookmark's destination is one of the document's.
    for (const idml::Bookmark& b : bookmarks.bookmarks)
        EXPECT_NE(m.destination(b.Destination), nullptr) << b.Self;
}

TEST(NavigationReal, PackageTestHyperlink) {
    auto doc = qv::test::open_real_document("yanntrividic__idml2docbook__Package_test.idml");
    if (!doc) GTEST_SKIP() << "no real documents";
    const idml::HyperlinkModel m = idml::read_hyperlinks(*doc->model, true);
    ASSERT_EQ(m.hyperlinks.size(), 1u);
    const idml::Hyperlink& h = m.hyperlinks[0];
    EXPECT_EQ(h.Destination, "HyperlinkURLDestination/http%3a//example.com");
    const idml::HyperlinkDestination* d = m.destination(h.Destination);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DestinationURL, "http://example.com");
    const idml::HyperlinkSource* s = m.source(h.Source);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, 1);
    EXPECT_EQ(s->AppliedCharacterStyle, "CharacterStyle/$ID/Hyperlink");
}

TEST(NavigationReal, EveryDocumentReads) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real documents";
    const std::size_t opened = qv::test::for_each_real_document(
        dir, [](const std::string&, idml::PackageScene&, idml::DocModel& model) {
            const idml::HyperlinkModel m = idml::read_hyperlinks(model, true);
            EXPECT_EQ(m.stories_scanned, model.stories().size());
            for (const idml::Hyperlink& h : m.hyperlinks) {
                if (!h.file_reference && !h.Destination.empty()) {
                    EXPECT_NE(m.destination(h.Destination), nullptr) << h.Self;
                }
            }
            const idml::BookmarkList b = idml::read_bookmarks(model);
            EXPECT_FALSE(b.truncated);
        });
    EXPECT_GT(opened, 0u);
}
