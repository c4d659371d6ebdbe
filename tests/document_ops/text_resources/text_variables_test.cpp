// Text variables: reading definitions with their preferences, the document times from the
// metadata packet, ISO times and date formats, and the value of every variable type with its
// fallbacks (file name with and without extension and folder, an output date, running headers
// found or not, custom text, unknown types).
#include <gtest/gtest.h>

#include <filesystem>

#include "document_ops/text_resources/text_variables.h"
#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/idml/package/zip/zip_test_util.h"
#include "tests/support/temp_dir.h"

using idml::TextVariableDefinition;
using idml::proxy::TextVariableContext;

namespace {

const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

std::string package_with(const std::string& designmap_inner, const std::string& metadata) {
    std::vector<std::pair<std::string, std::string>> parts;
    parts.emplace_back("META-INF/container.xml", qv::test::zipfx::kContainerXml);
    if (!metadata.empty()) parts.emplace_back("META-INF/metadata.xml", std::string(kDecl) + metadata);
    parts.emplace_back("designmap.xml",
                       std::string(kDecl) +
                           "<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                           "DOMVersion=\"19.0\" Self=\"d\">" +
                           designmap_inner + "</Document>\n");
    return qv::test::zipfx::package_bytes(parts);
}

}  // namespace

TEST(TextVariables, ReadDefinitionsAndTimes) {
    idml::PackageScene package;
    ASSERT_TRUE(package
                    .load(package_with(
                        "<TextVariable Self=\"v1\" Name=\"Header\" VariableType=\"Match Paragraph Style Type\">"
                        "<MatchParagraphStylePreference TextBefore=\"[\" TextAfter=\"]\" "
                        "AppliedParagraphStyle=\"ParagraphStyle/H1\" SearchStrategy=\"LastOnPage\" "
                        "ChangeCase=\"Uppercase\" DeleteEndPunctuation=\"true\"/></TextVariable>"
                        "<TextVariable Self=\"v2\" VariableType=\"LastPageNumberType\">"
                        "<PageNumberVariablePreference Scope=\"DocumentScope\"/></TextVariable>"
                        "<TextVariable Self=\"v3\" VariableType=\"FileNameType\">"
                        "<FileNameVariablePreference IncludePath=\"true\" IncludeExtension=\"True\"/></TextVariable>"
                        "<TextVariable Self=\"v4\" VariableType=\"CustomTextType\">"
                        "<CustomTextVariablePreference Contents=\"Draft\"/></TextVariable>"
                        "<TextVariable Self=\"v5\" VariableType=\"Other\"/>",
                        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\"><rdf:Description "
                        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:ModifyDate=\"2012-05-10T13:59:15+02:00\">"
                        "<xmp:CreateDate>2012-02-29T15:36:14+01:00</xmp:CreateDate>"
                        "</rdf:Description></rdf:RDF></x:xmpmeta>"))
                    .ok);
    idml::DocModel model(&package);
    const auto defs = idml::read_text_variables(model);
    ASSERT_EQ(defs.size(), 5u);
    EXPECT_EQ(defs[0].type, idml::kMatchParagraphStyleVariable);  // spaces removed
    EXPECT_EQ(defs[0].style_name, "ParagraphStyle/H1");
    EXPECT_EQ(defs[0].SearchStrategy, "LastOnPage");
    EXPECT_EQ(defs[0].ChangeCase, "Uppercase");
    EXPECT_TRUE(defs[0].DeleteEndPunctuation);
    EXPECT_EQ(defs[0].TextBefore, "[");
    EXPECT_EQ(defs[1].Scope, "DocumentScope");
    EXPECT_EQ(defs[1].page_number_format, "Current");
    EXPECT_TRUE(defs[2].IncludePath);
    EXPECT_FALSE(defs[2].IncludeExtension);
    EXPECT_EQ(defs[3].Contents, "Draft");
    EXPECT_EQ(defs[4].type, 0);
    const idml::DocumentTimes times = idml::document_times(model);
    EXPECT_EQ(times.created, 1330526174);   // 2012-02-29 14:36:14 UTC
    EXPECT_EQ(times.modified, 1336651155);  // 2012-05-10 11:59:15 UTC
}

TEST(TextVariables, NoMetadataGivesNoTimes) {
    idml::PackageScene package;
    ASSERT_TRUE(package.load(package_with("", "")).ok);
    idml::DocModel model(&package);
    EXPECT_EQ(idml::document_times(model).created, 0);
    EXPECT_TRUE(idml::read_text_variables(model).empty());
}

TEST(TextVariables, IsoTimes) {
    const struct {
        const char* text;
        bool ok;
        std::int64_t seconds;
    } cases[] = {
        {"1970-01-01", true, 0},
        {"1970-01-01T00:00:01Z", true, 1},
        {"2012-02-29T15:36:14+01:00", true, 1330526174},
        {"2012-02-29T15:36:14.250-0130", true, 1330535174},
        {"1969-12-31T23:59", true, -60},
        {"2012-13-01", false, 0},
        {"2012-02-29T", false, 0},
        {"2012-02-29 15:36", false, 0},
        {"", false, 0},
        {"not a date", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::int64_t out = 0;
        EXPECT_EQ(idml::parse_iso_time(c.text, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.seconds);
        }
    }
}

TEST(TextVariables, DateFormats) {
    const std::int64_t t = 1330526174;  // Wednesday 2012-02-29 14:36:14 UTC
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"dd.MM.yy", "29.02.12"},
        {"d. MMMM yyyy, h:mm aa", "29. February 2012, 2:36 PM"},
        {"EEEE, MMM d", "Wednesday, Feb 29"},
        {"E HH:mm:ss", "Wed 14:36:14"},
        {"'Week' d 'o''clock' ''", "Week 29 o'clock '"},
        {"K k G", "2 14 AD"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(idml::format_time(t, c.format), c.text);
    }
    EXPECT_EQ(idml::format_time(-1, "yyyy-MM-dd HH:mm:ss EEE"), "1969-12-31 23:59:59 Wed");
}

TEST(TextVariables, ValuesAndFallbacks) {
    auto def = [](std::int32_t type) {
        TextVariableDefinition d;
        d.type = type;
        d.TextBefore = "<";
        d.TextAfter = ">";
        return d;
    };
    TextVariableContext c;
    c.file_name = "book.chapter.indd";
    c.folder = "/work/books";
    c.last_page_name = "iv";
    c.creation_time = 1330526174;
    c.chapter_number = "3";
    c.xref_page_name = "12";
    TextVariableContext header = c;
    header.running_header = true;
    header.running_header_text = "über alles.!";
    TextVariableContext nothing_found = c;
    nothing_found.running_header = true;

    TextVariableDefinition name = def(idml::kFileNameVariable);
    TextVariableDefinition name_ext = name;
    name_ext.IncludeExtension = true;
    TextVariableDefinition path = name;
    path.IncludePath = true;
    TextVariableDefinition created = def(idml::kCreationDateVariable);
    created.date_format = "dd.MM.yy";
    TextVariableDefinition output = created;
    output.type = idml::kOutputDateVariable;
    TextVariableDefinition custom = def(idml::kCustomTextVariable);
    TextVariableDefinition running = def(idml::kMatchParagraphStyleVariable);
    running.DeleteEndPunctuation = true;
    running.ChangeCase = "Uppercase";
    TextVariableDefinition title = def(idml::kMatchCharacterStyleVariable);
    title.ChangeCase = "SentenceCase";
    TextVariableContext plain_folder = c;
    plain_folder.folder = "";

    const struct {
        const char* name;
        const TextVariableDefinition* d;
        const TextVariableContext* context;
        const char* text;
    } cases[] = {
        {"file name without extension", &name, &c, "<book.chapter>"},
        {"file name with extension", &name_ext, &c, "<book.chapter.indd>"},
        {"file name with folder", &path, &c, "</work/books/book.chapter>"},
        {"file name, no folder known", &path, &plain_folder, "<book.chapter>"},
        {"last page", nullptr, &c, "<iv>"},
        {"creation date", &created, &c, "<29.02.12>"},
        {"an output date always falls back", &output, &c, "stored"},
        {"custom text wraps even when empty", &custom, &c, "<>"},
        {"running header: punctuation cut, upper case", &running, &header, "<ÜBER ALLES>"},
        {"running header: sentence case", &title, &header, "<Über alles.!>"},
        {"running header on a page without a match", &running, &nothing_found, "<>"},
        {"running header not looked for", &running, &c, "stored"},
    };
    TextVariableDefinition last = def(idml::kLastPageNumberVariable);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(idml::text_variable_format(k.d ? *k.d : last, *k.context, "stored"), k.text);
    }
    const TextVariableContext empty;
    for (const std::int32_t type : std::initializer_list<std::int32_t>{
             idml::kFileNameVariable, idml::kLastPageNumberVariable, idml::kChapterNumberVariable,
          idml::kXrefPageNumberVariable, idml::kXrefChapterNumberVariable,
          idml::kLiveCaptionVariable, 0, 99}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(idml::text_variable_format(def(type), empty, "stored"), "stored");
    }
    EXPECT_EQ(idml::text_variable_format(def(idml::kChapterNumberVariable), c, "x"), "<3>");
    EXPECT_EQ(idml::text_variable_format(def(idml::kXrefPageNumberVariable), c, "x"), "<12>");
    EXPECT_EQ(idml::text_variable_format(def(idml::kLiveCaptionVariable), c, "x"), "x");
}

TEST(TextVariablesReal, Testdokument) {
    const std::string dir = qv::test::real_idml_dir();
    const std::string path = dir + "/transpect__idml2xml__testdokument.idml";
    if (dir.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "no real documents";
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::read_file(path)).ok);
    idml::DocModel model(&package);
    const auto defs = idml::read_text_variables(model);
    ASSERT_EQ(defs.size(), 9u);
    for (const TextVariableDefinition& d : defs) EXPECT_NE(d.type, 0) << d.Self;
    EXPECT_EQ(defs[2].type, idml::kOutputDateVariable);
    EXPECT_EQ(defs[2].date_format, "dd.MM.yy");
    EXPECT_EQ(defs[7].Scope, "SectionScope");
    EXPECT_EQ(defs[6].style_name, "ParagraphStyle/$ID/NormalParagraphStyle");
    const idml::DocumentTimes times = idml::document_times(model);
    EXPECT_EQ(idml::format_time(times.created, "yyyy-MM-dd HH:mm"), "2012-02-29 14:36");
    EXPECT_GT(times.modified, times.created);
}
