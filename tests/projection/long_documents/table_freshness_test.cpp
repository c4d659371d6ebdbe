// The projector lives as long as its document: after a bookmark or hyperlink is created, a page
// moved or an index marker edited through a package step (and after undo), the same projector's
// reports describe the document as it now stands.
#include <gtest/gtest.h>

#include "document_ops/index_toc/index_model.h"
#include "idml/package/package_transaction.h"
#include "projection/long_documents/anchor_locations.h"
#include "projection/long_documents/bookmarks.h"
#include "tests/projection/long_documents/anchor_docs.h"

using namespace qv::test::anchorfx;
using qv::test::projfx::Doc;

namespace {

svgscene::Node element(const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& attrs) {
    svgscene::Node n;
    n.name = name;
    n.self_closing = true;
    for (const auto& [key, value] : attrs) {
        svgscene::Attribute a;
        a.lead = " ";
        a.name = key;
        a.has_value = true;
        a.quote = '"';
        a.value = value;
        a.dirty = true;
        n.attrs.push_back(a);
    }
    return n;
}

const char* kNavigation =
    "<HyperlinkPageDestination Self=\"pd\" DestinationPage=\"p2\"/>"
    "<HyperlinkPageItemSource Self=\"hps\" SourcePageItem=\"f2\"/>"
    "<Bookmark Self=\"b_page\" Destination=\"pd\"/>"
    "<Hyperlink Self=\"h_item\" Source=\"hps\"><Properties><Destination type=\"object\">pd</Destination></Properties></Hyperlink>";

}  // namespace

TEST(LongDocumentTables, FollowTheDocument) {
    Doc doc(anchor_doc(kNavigation));
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    idml::DocModel& model = *doc.model;
    ASSERT_EQ(projector.bookmark_locations(model).size(), 1u);
    ASSERT_EQ(projector.hyperlink_locations(model).size(), 1u);
    EXPECT_EQ(projector.bookmark_locations(model)[0].x, 300);
    EXPECT_EQ(projector.hyperlink_locations(model)[0].page, 1);
    EXPECT_EQ(projector.page_name_at(model, doc.item("f2")), "ii");
    ASSERT_EQ(projector.index_model(model).page_references.size(), 1u);
    EXPECT_EQ(projector.index_model(model).page_references[0].type, idml::kCurrentPage);

    // A bookmark and a hyperlink created.
    const idml::PartNodeRef root = model.find_self_checked("d");
    ASSERT_GE(root.part, 0);
    {
        idml::PackageTransaction txn = doc.package.begin("New Bookmark");
        (void)txn.insert_node(root.part, root.node, 0,
                              element("Bookmark", {{"Self", "b_new"}, {"Destination", "p3"}}));
        (void)txn.insert_node(root.part, root.node, 0, element("Hyperlink", {{"Self", "h_new"}, {"Source", "hps"}}));
        ASSERT_TRUE(doc.package.commit(txn));
    }
    const std::vector<idml::proxy::BookmarkLocation> bookmarks = projector.bookmark_locations(model);
    ASSERT_EQ(bookmarks.size(), 2u);
    EXPECT_EQ(bookmarks[0].id, "b_new");  // inserted first
    EXPECT_EQ(bookmarks[0].folio, "iii");
    EXPECT_EQ(projector.hyperlink_locations(model).size(), 2u);

    // Page ii moved away from the frame on it; an index marker's type edited.
    {
        const idml::PageItemModel p2 = doc.item("p2");
        idml::PackageTransaction txn = doc.package.begin("Move Page");
        txn.set_attr(p2.part, p2.node_id, "ItemTransform", std::string("1 0 0 1 900 0"));
        const idml::PartNodeRef marker = model.find_self_checked("pr_cur");
        txn.set_attr(marker.part, marker.node, "PageReferenceType", std::string("ToEndOfDocument"));
        ASSERT_TRUE(doc.package.commit(txn));
    }
    EXPECT_EQ(projector.bookmark_locations(model)[1].x, 900);
    EXPECT_EQ(projector.hyperlink_locations(model).back().page, -1);
    EXPECT_EQ(projector.page_name_at(model, doc.item("f2")), "");
    EXPECT_EQ(projector.index_model(model).page_references[0].type, idml::kToEndOfDocument);

    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(projector.bookmark_locations(model)[1].x, 300);
    EXPECT_EQ(projector.page_name_at(model, doc.item("f2")), "ii");
    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(projector.bookmark_locations(model).size(), 1u);
    EXPECT_EQ(projector.hyperlink_locations(model).size(), 1u);
}
