// A document's Language rows: listing, declaring inside the caller's transaction (canonical row,
// canonical place, undo), refusals, and the document's override of locale codes.

#include "idml/resources/document_languages.h"

#include <gtest/gtest.h>

#include <memory>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "tests/idml/package/zip/zip_test_util.h"

namespace idml {
namespace {

const std::string kDesignmapHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
    "DOMVersion=\"19.0\" Self=\"d\">";

const std::string kUsaRow =
    "<Language Self=\"Language/$ID/English%3a USA\" Name=\"$ID/English: USA\" "
    "SingleQuotes=\"x\" DoubleQuotes=\"y\" PrimaryLanguageName=\"$ID/English\" "
    "SublanguageName=\"$ID/UK\" Id=\"269\" HyphenationVendor=\"Hunspell\" "
    "SpellingVendor=\"Hunspell\" />";

struct Doc {
    PackageScene package;
    std::unique_ptr<DocModel> model_;
    DocModel& model() {
        if (!model_) model_ = std::make_unique<DocModel>(&package);
        return *model_;
    }
    explicit Doc(const std::string& designmap_body) {
        EXPECT_TRUE(package
                        .load(qv::test::zipfx::package_bytes(
                            {{"designmap.xml", kDesignmapHead + designmap_body + "</Document>\n"},
                             {"Stories/Story_u1a.xml", qv::test::zipfx::story_xml("u1a", "x")}}))
                        .ok);
    }
    std::string designmap() {
        return package.part(package.part_index("designmap.xml"))->document.root.to_xml();
    }
};

TEST(DocumentLanguages, DeclaredRowsComeFirstThenTheOtherBuiltIns) {
    Doc doc("\n\t" + kUsaRow + "\n\t<idPkg:Story src=\"Stories/Story_u1a.xml\"/>\n");
    const auto declared = declared_languages(doc.model());
    ASSERT_EQ(declared.size(), 1u);
    EXPECT_EQ(declared[0].Name, "$ID/English: USA");
    EXPECT_EQ(declared[0].SingleQuotes, "x");
    EXPECT_NE(declared[0].node_id, 0u);
    const auto all = all_languages(doc.model());
    ASSERT_EQ(all.size(), 61u);
    EXPECT_EQ(all[0].node_id, declared[0].node_id);
    EXPECT_EQ(all[1].Name, "$ID/[No Language]");
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i].node_id, 0u);

    EXPECT_TRUE(language_declared(doc.model(), "$ID/English: USA"));
    EXPECT_TRUE(language_declared(doc.model(), "Language/$ID/English%3a USA"));
    EXPECT_TRUE(language_declared(doc.model(), "Language/$ID/English: USA"));
    EXPECT_FALSE(language_declared(doc.model(), "English: USA")) << "no key normalisation";
    EXPECT_FALSE(language_declared(doc.model(), ""));
}

TEST(DocumentLanguages, TheDocumentsOwnRowOverridesLocaleCodes) {
    Doc doc("\n\t" + kUsaRow + "\n");
    EXPECT_EQ(document_language_locale(doc.model(), "$ID/English: USA"), "en_GB");
    EXPECT_EQ(language_locale("$ID/English: USA"), "en_US");
    EXPECT_EQ(document_language_locale(doc.model(), "German: Swiss"), "de_CH_1901");
    EXPECT_EQ(document_language_locale(doc.model(), ""), "");
}

TEST(DocumentLanguages, EnsureInsertsTheCanonicalRowAfterTheLastLanguageAndUndoes) {
    const std::string body = "\n\t<Properties />\n\t" + kUsaRow +
                             "\n\t<Language Self=\"Language/$ID/French\" Name=\"$ID/French\" />"
                             "\n\t<idPkg:Story src=\"Stories/Story_u1a.xml\"/>\n";
    Doc doc(body);
    const std::string before = doc.designmap();
    PackageTransaction t = doc.package.begin("Apply Language");
    std::string message;
    ASSERT_TRUE(doc.model().ensure_language(t, "Language/$ID/German%3a Swiss", message));
    EXPECT_EQ(message, "");
    // Seen inside the same transaction: a second call inserts nothing more.
    EXPECT_TRUE(language_declared(doc.model(), "$ID/German: Swiss"));
    ASSERT_TRUE(doc.model().ensure_language(t, "German: Swiss", message));
    ASSERT_TRUE(doc.package.commit(t));
    const std::string swiss =
        "<Language Self=\"Language/$ID/German%3a Swiss\" Name=\"$ID/German: Swiss\" "
        "SingleQuotes=\"\u2039\u203A\" DoubleQuotes=\"\u00AB\u00BB\" "
        "PrimaryLanguageName=\"$ID/German\" SublanguageName=\"$ID/Swiss\" Id=\"531\" "
        "HyphenationVendor=\"Duden\" SpellingVendor=\"Duden\" />";
    EXPECT_EQ(doc.designmap(),
              kDesignmapHead + "\n\t<Properties />\n\t" + kUsaRow +
                  "\n\t<Language Self=\"Language/$ID/French\" Name=\"$ID/French\" />\n\t" + swiss +
                  "\n\t<idPkg:Story src=\"Stories/Story_u1a.xml\"/>\n</Document>\n");
    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(doc.designmap(), before);
}

TEST(DocumentLanguages, EnsureSucceedsWithoutEditsOrRefusesWithItsMessage) {
    Doc doc("\n\t" + kUsaRow + "\n");
    const std::string before = doc.designmap();
    PackageTransaction t = doc.package.begin("Apply Language");
    std::string message;
    EXPECT_TRUE(doc.model().ensure_language(t, "", message));
    // Found through the built-in row's Name although language_declared alone misses it.
    EXPECT_TRUE(doc.model().ensure_language(t, "English: USA", message));
    EXPECT_FALSE(doc.model().ensure_language(t, "Klingon: Imperial", message));
    EXPECT_EQ(message,
              "this document declares no <Language> called \"Klingon: Imperial\", and it is not "
              "one of InDesign's own languages \u2014 the reference would dangle");
    EXPECT_FALSE(doc.package.commit(t)) << "nothing was recorded";
    EXPECT_EQ(doc.designmap(), before);
}

TEST(DocumentLanguages, WithoutAnEditableDesignmapThereIsNothingToDeclareInto) {
    // Loading refuses such packages; a store holding a designmap kept as bytes stands for one.
    PartTable table;
    PackagePart designmap;
    designmap.path = "designmap.xml";
    designmap.state = PartState::Quarantined;
    designmap.bytes = kDesignmapHead + kUsaRow + "</Document>";
    table.parts.push_back(std::move(designmap));
    table.path_index["designmap.xml"] = 0;
    table.order.push_back(0);
    table.designmap = 0;
    PackageScene package(std::move(table));
    DocModel model(&package);
    EXPECT_TRUE(declared_languages(model).empty());
    EXPECT_EQ(all_languages(model).size(), 61u);
    PackageTransaction t = package.begin("Apply Language");
    std::string message;
    EXPECT_FALSE(model.ensure_language(t, "English: UK", message));
    EXPECT_EQ(message, "this package has no editable designmap");
    t.rollback();
}

TEST(DocumentLanguages, AnEmptyDesignmapGetsTheRowWithTheDefaultSeparator) {
    Doc doc("");
    PackageTransaction t = doc.package.begin("Apply Language");
    std::string message;
    ASSERT_TRUE(doc.model().ensure_language(t, "Thai", message)) << message;
    ASSERT_TRUE(doc.package.commit(t));
    EXPECT_EQ(doc.designmap(), kDesignmapHead + "\n\t" + language_row_xml("Thai") +
                                   "</Document>\n");
}

}  // namespace
}  // namespace idml
