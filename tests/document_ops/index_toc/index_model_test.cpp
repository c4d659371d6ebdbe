// The index model as the projection reads it: topics in order with their levels and paths,
// page references from anywhere in the stories (not inside another reference), their type
// names with the default, limits from their Properties, ids.
#include <gtest/gtest.h>

#include "document_ops/index_toc/index_model.h"
#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/idml/package/zip/zip_test_util.h"

namespace {

std::string package_with(const std::string& designmap_inner, const std::string& story_inner) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string ns = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";
    return qv::test::zipfx::package_bytes(
        {{"META-INF/container.xml", qv::test::zipfx::kContainerXml},
         {"designmap.xml", decl + "<Document " + ns + " DOMVersion=\"19.0\" Self=\"d\">"
                                  "<idPkg:Story src=\"Stories/Story_st.xml\"/>" + designmap_inner + "</Document>\n"},
         {"Stories/Story_st.xml", decl + "<idPkg:Story " + ns + " DOMVersion=\"19.0\"><Story Self=\"st\">" +
                                      story_inner + "</Story></idPkg:Story>\n"}});
}

std::string limit(const std::string& text) {
    return "<Properties><PageReferenceLimit type=\"long\">" + text + "</PageReferenceLimit></Properties>";
}

}  // namespace

TEST(IndexModel, TopicsAndPageReferences) {
    idml::PackageScene package;
    ASSERT_TRUE(package.load(package_with(
        "<Index Self=\"i1\"><Topic Self=\"A\" Name=\"Animals\"><Topic Self=\"B\" Name=\"Cats\">"
        "<Topic Self=\"C\" Name=\"Lions\"/></Topic><Topic Self=\"D\" Name=\"Dogs\"/></Topic></Index>"
        "<Index Self=\"i2\"><Topic Self=\"E\" Name=\"\"><Topic Self=\"F\" Name=\"Plants\"/></Topic></Index>",
        "<ParagraphStyleRange><CharacterStyleRange>"
        "<PageReference Self=\"r1\" ReferencedTopic=\"C\" Id=\"12abc\"/>"
        "<PageReference Self=\"r2\" ReferencedTopic=\"B\" PageReferenceType=\"ForNextNPages\" Id=\"99999999999\">" +
            limit("3") + "<PageReference Self=\"inner\"/></PageReference>"
        "</CharacterStyleRange></ParagraphStyleRange>"
        "<Table><Cell><CharacterStyleRange><PageReference Self=\"r3\" PageReferenceType=\"toendofstory\">" +
            limit("three") + "</PageReference></CharacterStyleRange></Cell></Table>")).ok);
    idml::DocModel model(&package);
    const idml::IndexModel index = idml::read_index_model(model, true);
    ASSERT_EQ(index.topics.size(), 6u);
    const char* order[] = {"A", "B", "C", "D", "E", "F"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(index.topics[i].self, order[i]);
    EXPECT_EQ(index.topics[2].level, 3);
    EXPECT_EQ(index.topics[0].children, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(index.topic_path(index.topics[2]), "Animals\xE2\x80\xBA" "Cats\xE2\x80\xBA" "Lions");
    EXPECT_EQ(index.topic_path(index.topics[5]), "Plants");  // no separator after an empty name
    EXPECT_EQ(index.find_topic(""), nullptr);
    EXPECT_EQ(index.find_topic("F"), &index.topics[5]);

    ASSERT_EQ(index.page_references.size(), 3u);
    const idml::IndexPageReference& r1 = index.page_references[0];
    EXPECT_EQ(r1.type_name, "CurrentPage");
    EXPECT_EQ(r1.type, idml::kCurrentPage);
    EXPECT_EQ(r1.id, 12);
    EXPECT_EQ(r1.story, "st");
    EXPECT_NE(r1.node, 0u);
    const idml::IndexPageReference& r2 = index.page_references[1];
    EXPECT_EQ(r2.type, idml::kForNextNPages);
    EXPECT_EQ(r2.limit, 3);
    EXPECT_EQ(r2.id, 0);
    const idml::IndexPageReference& r3 = index.page_references[2];
    EXPECT_EQ(r3.self, "r3");
    EXPECT_EQ(r3.type, idml::kPageRefNone);  // names are matched in their exact case
    EXPECT_EQ(r3.limit, 0);
    EXPECT_EQ(index.stories_scanned, 1u);
    EXPECT_TRUE(idml::read_index_model(model, false).page_references.empty());
    EXPECT_STREQ(idml::page_ref_type_name(idml::kToEndOfSection), "ToEndOfSection");
    EXPECT_STREQ(idml::page_ref_type_name(static_cast<idml::PageRefType>(10)), "");
}
