#include "idml/model/page_numbering.h"

#include <gtest/gtest.h>

#include "idml/model/doc_model.h"
#include "idml/model/page_number_format.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;

TEST(PageNumberFormat, StylesAndEdges) {
    struct Case {
        std::int32_t n;
        const char* style;
        const char* text;
    };
    const Case cases[] = {
        {3999, "UpperRoman", "MMMCMXCIX"}, {4000, "UpperRoman", "MMMM"},
        {5000, "UpperRoman", "VM"},        {10001, "UpperRoman", "XMI"},
        {12345, "UpperRoman", "XIIMCCCXLV"}, {4, "LowerRoman", "iv"},
        {26, "UpperLetters", "Z"},         {27, "UpperLetters", "AA"},
        {702, "UpperLetters", "ZZ"},       {703, "UpperLetters", "AAA"},
        {27, "LowerLetters", "aa"},        {7, "SingleLeadingZeros", "07"},
        {123, "SingleLeadingZeros", "123"}, {-7, "SingleLeadingZeros", "-07"},
        {0, "SingleLeadingZeros", "00"},   {5, "TripleLeadingZeros", "0005"},
        {0, "UpperRoman", "0"},            {-3, "LowerLetters", "-3"},
        {4, "FormatNone", ""},             {4, "i, ii, iii, iv...", "iv"},
        {4, "  LowerRoman \n", "iv"},      {4, "Nonsense", "4"},
        {4, "Kanji", "4"},  // not written in its own digits yet
        {INT32_MIN, "DoubleLeadingZeros", "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idml::format_page_number(c.n, c.style), c.text) << c.n << " " << c.style;
}

TEST(SectionNumbering, SettlingAndFolios) {
    auto section = [](std::int32_t start, bool cont, std::optional<std::int32_t> number_start,
                      const char* style = "Arabic", const char* prefix = "", bool include = false) {
        idml::SectionModel s;
        s.start_page = start;
        s.continue_numbering = cont;
        s.page_number_start = number_start;
        s.page_number_style = style;
        s.section_prefix = prefix;
        s.include_section_prefix = include;
        return s;
    };
    // Pages 0-1 have no section; 2-3 start at 5; 4-5 continue; a section naming no page.
    std::vector<idml::SectionModel> list = {
        section(2, false, 5, "UpperRoman", "A-", true), section(4, true, std::nullopt),
        section(-1, false, 9)};
    idml::settle_section_numbering(list, 6);
    EXPECT_EQ(list[0].page_count, 2);
    EXPECT_EQ(list[1].page_count, 2);
    EXPECT_EQ(list[2].page_count, 0);
    EXPECT_EQ(list[1].first_number, 7);
    const auto folios = idml::folios_from_sections(list, 6);
    std::vector<std::string> texts;
    for (const auto& f : folios) texts.push_back(f.folio);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "A-V", "A-VI", "7", "8"}));
    EXPECT_EQ(folios[0].section, -1);
    EXPECT_EQ(folios[3].section, 0);
    // Two sections on one page: the later governs.
    std::vector<idml::SectionModel> same = {section(0, false, 3), section(0, false, 8)};
    idml::settle_section_numbering(same, 2);
    EXPECT_EQ(same[0].page_count, 0);
    EXPECT_EQ(idml::folios_from_sections(same, 2)[1].number, 9);
}

TEST(SectionNumbering, ReadFromTheDesignmap) {
    fx::Doc doc(fx::with(
        "designmap.xml",
        fx::designmap("<Section Self=\"late\" PageStart=\"nowhere\" PageNumberStart=\"9\"/>"
                      "<Section Self=\"s1\" PageStart=\"pa1\" ContinueNumbering=\"0\" "
                      "PageNumberStart=\"12abc\" IncludeSectionPrefix=\"1\" SectionPrefix=\"B\">"
                      "<Properties><PageNumberStyle>\n\ta, b, c, d...\n</PageNumberStyle>"
                      "</Properties></Section>")));
    const auto pages = doc.model->pages();
    const auto sections =
        idml::section_records(*doc.model, std::vector<idml::PageItemModel>(pages.begin(), pages.end()));
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].self, "s1");  // sorted by start page; the one naming no page last
    EXPECT_EQ(sections[0].start_page, 1);
    EXPECT_EQ(sections[0].page_number_start, std::optional<std::int32_t>(12));
    EXPECT_EQ(sections[0].page_number_style, "LowerLetters");
    EXPECT_EQ(sections[1].start_page, -1);
    const auto folios = idml::document_page_numbers(*doc.model);
    ASSERT_EQ(folios.size(), 3u);
    EXPECT_EQ(folios[0].folio, "1");
    EXPECT_EQ(folios[1].folio, "Bl");
    EXPECT_EQ(folios[2].folio, "Bm");
}
