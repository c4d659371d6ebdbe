// The style reference index: which attributes and object-typed child elements count as style
// references, with their kinds and owners.
#include "idml/package/validation/style_reference_index.h"

#include <gtest/gtest.h>

#include "idml/package/package_part.h"
#include "svgscene/core/xml_reader.h"

TEST(StyleReferenceIndex, CollectsTheTableRowsOnly) {
    idml::PartTable table;
    auto add = [&](const std::string& path, const std::string& xml, idml::PartState state) {
        idml::PackagePart p;
        p.path = path;
        p.state = state;
        if (state == idml::PartState::Parsed) p.document = svgscene::parse_document(xml);
        table.parts.push_back(std::move(p));
    };
    add("Resources/Styles.xml",
        "<Styles><ParagraphStyle Self=\"ParagraphStyle/A\" NextStyle=\"ParagraphStyle/B\">"
        "<Properties><BasedOn type=\"object\">ParagraphStyle/B</BasedOn></Properties>"
        "</ParagraphStyle>"
        "<CharacterStyle Self=\"CharacterStyle/C\" NextStyle=\"ParagraphStyle/X\">"
        "<Properties><BasedOn type=\"object\"> CharacterStyle/D </BasedOn></Properties>"
        "</CharacterStyle>"
        "<TableStyle Self=\"TableStyle/T\" BodyRegionCellStyle=\"CellStyle/E\"/>"
        "<Properties><BasedOn type=\"object\">ParagraphStyle/Y</BasedOn></Properties>"
        "</Styles>",
        idml::PartState::Parsed);
    add("Stories/Story_u1.xml",
        "<Story Self=\"u1\"><ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/A\" "
        "AppliedCharacterStyle=\"n\" AppliedTOCStyle=\"\"><Cell AppliedCellStyle=\"CellStyle/E\" "
        "BodyRegionCellStyle=\"CellStyle/Z\"/><Properties><BulletsCharacterStyle "
        "type=\"object\">CharacterStyle/C</BulletsCharacterStyle><FormatStyle "
        "type=\"string\">ParagraphStyle/Q</FormatStyle></Properties></ParagraphStyleRange></Story>",
        idml::PartState::Parsed);
    add("Stories/Story_u2.xml", "", idml::PartState::Quarantined);

    idml::StyleReferenceIndex index;
    idml::StyleReferenceIndex::build(index, table);
    const struct {
        const char* element;
        const char* attribute;
        bool element_text;
        int kind;
        const char* value;
        const char* owner;
    } expected[] = {
        {"ParagraphStyle", "NextStyle", false, 0, "ParagraphStyle/B", "ParagraphStyle/A"},
        {"BasedOn", "BasedOn", true, 0, "ParagraphStyle/B", "ParagraphStyle/A"},
        {"BasedOn", "BasedOn", true, 1, "CharacterStyle/D", "CharacterStyle/C"},
        {"TableStyle", "BodyRegionCellStyle", false, 3, "CellStyle/E", "TableStyle/T"},
        {"ParagraphStyleRange", "AppliedParagraphStyle", false, 0, "ParagraphStyle/A", "u1"},
        {"Cell", "AppliedCellStyle", false, 3, "CellStyle/E", "u1"},
        {"BulletsCharacterStyle", "BulletsCharacterStyle", true, 1, "CharacterStyle/C", "u1"},
    };
    ASSERT_EQ(index.references.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& r = index.references[i];
        EXPECT_EQ(r.element, expected[i].element) << i;
        EXPECT_EQ(r.attribute, expected[i].attribute) << i;
        EXPECT_EQ(r.element_text, expected[i].element_text) << i;
        EXPECT_EQ(r.kind, expected[i].kind) << i;
        EXPECT_EQ(r.value, expected[i].value) << i;
        EXPECT_EQ(r.owner_self, expected[i].owner) << i;
    }
    EXPECT_EQ(index.by_self.at("CellStyle/E"), (std::vector<std::size_t>{3, 5}));
    EXPECT_EQ(index.quarantined, std::vector<std::string>{"Stories/Story_u2.xml"});
    EXPECT_EQ(idml::style_element_name(5), "TOCStyle");
    EXPECT_EQ(idml::style_element_name(6), "");
}
