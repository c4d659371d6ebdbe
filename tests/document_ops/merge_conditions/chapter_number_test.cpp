// The chapter number text: only a user-defined number shows, in its numbering style.
#include <gtest/gtest.h>

#include "document_ops/merge_conditions/chapter_number.h"
#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/idml/package/zip/zip_test_util.h"

namespace {

std::string package_with(const std::string& preference) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string ns = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";
    return qv::test::zipfx::package_bytes(
        {{"META-INF/container.xml", qv::test::zipfx::kContainerXml},
         {"designmap.xml", decl + "<Document " + ns + " DOMVersion=\"19.0\" Self=\"d\">"
                                  "<idPkg:Preferences src=\"Resources/Preferences.xml\"/></Document>\n"},
         {"Resources/Preferences.xml",
          decl + "<idPkg:Preferences " + ns + " DOMVersion=\"19.0\">" + preference +
              "</idPkg:Preferences>\n"}});
}

}  // namespace

TEST(ChapterNumber, OnlyUserDefinedNumbersShow) {
    const struct {
        const char* name;
        std::string preference;
        const char* text;
    } cases[] = {
        {"no preference", "", ""},
        {"continued from a book", "<ChapterNumberPreference ChapterNumber=\"4\" ChapterNumberSource=\"ContinueFromPreviousDocument\"/>", ""},
        {"user defined, decimal label",
         "<ChapterNumberPreference ChapterNumber=\"4\" ChapterNumberSource=\"UserDefined\"><Properties>"
         "<ChapterNumberFormat type=\"string\">1, 2, 3, 4...</ChapterNumberFormat></Properties></ChapterNumberPreference>",
         "4"},
        {"user defined, Roman",
         "<ChapterNumberPreference ChapterNumber=\"4\" ChapterNumberSource=\"UserDefined\"><Properties>"
         "<ChapterNumberFormat type=\"string\">I, II, III, IV...</ChapterNumberFormat></Properties></ChapterNumberPreference>",
         "IV"},
        {"user defined, no format", "<ChapterNumberPreference ChapterNumber=\"12\" ChapterNumberSource=\"UserDefined\"/>", "12"},
        {"user defined, no number", "<ChapterNumberPreference ChapterNumberSource=\"UserDefined\"/>", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        idml::PackageScene package;
        ASSERT_TRUE(package.load(package_with(c.preference)).ok);
        idml::DocModel model(&package);
        EXPECT_EQ(idml::chapter_number_text(model), c.text);
    }
}
