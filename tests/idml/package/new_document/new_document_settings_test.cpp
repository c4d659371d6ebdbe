// Settings checks of a new document: every refusal with its message, the limits on both sides,
// and the locale-free number text the messages use.

#include "idml/package/new_document/new_document_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "idml/package/new_document/new_document_services.h"

namespace {

using idml::NewDocumentSettings;

struct RefusalCase {
    const char* what;
    std::function<void(NewDocumentSettings&)> change;
    const char* message;  // empty: accepted
};

TEST(NewDocumentSettings, DefaultsAreValid) {
    EXPECT_EQ(idml::validate_new_document_settings(NewDocumentSettings{}), "");
}

TEST(NewDocumentSettings, RefusesWithTheFirstFailingCheck) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<RefusalCase> cases = {
        {"infinite width", [=](auto& s) { s.page_w_pt = inf; },
         "the page size is not a finite number"},
        {"NaN height", [=](auto& s) { s.page_h_pt = nan; }, "the page size is not a finite number"},
        {"negative width", [](auto& s) { s.page_w_pt = -5; },
         "the page size must be positive (got -5 x 841.889763778 pt)"},
        {"zero height", [](auto& s) { s.page_h_pt = 0; },
         "the page size must be positive (got 595.275590551 x 0 pt)"},
        {"width at the limit", [](auto& s) { s.page_w_pt = 1000000; }, ""},
        {"width above the limit", [](auto& s) { s.page_w_pt = 1000001; },
         "the page size is beyond anything InDesign can open"},
        {"no pages", [](auto& s) { s.page_count = 0; }, "a document needs at least one page"},
        {"9999 pages", [](auto& s) { s.page_count = 9999; }, ""},
        {"10000 pages", [](auto& s) { s.page_count = 10000; },
         "a document cannot have more than 9999 pages"},
        {"no columns", [](auto& s) { s.columns = 0; }, "a page needs at least one column"},
        {"216 columns",
         [](auto& s) {
             s.columns = 216;
             s.gutter_pt = 1;
         },
         ""},
        {"217 columns", [](auto& s) { s.columns = 217; },
         "a page cannot have more than 216 columns"},
        {"negative gutter", [](auto& s) { s.gutter_pt = -1; },
         "the column gutter cannot be negative"},
        {"NaN gutter", [=](auto& s) { s.gutter_pt = nan; }, "the column gutter cannot be negative"},
        {"NaN margin beside a negative one",
         [=](auto& s) {
             s.margin_top = -1;
             s.margin_outside = nan;
         },
         "a margin is not a finite number"},
        {"negative margin", [](auto& s) { s.margin_bottom = -1; }, "a margin cannot be negative"},
        {"side margins fill the width",
         [](auto& s) {
             s.page_w_pt = 100;
             s.margin_inside = 60;
             s.margin_outside = 40;
         },
         "the inside and outside margins leave no room on a 100 pt wide page"},
        {"top and bottom fill the height",
         [](auto& s) {
             s.page_h_pt = 80.5;
             s.margin_top = 40;
             s.margin_bottom = 40.5;
         },
         "the top and bottom margins leave no room on a 80.5 pt tall page"},
        {"gutters equal the text width",
         [](auto& s) {
             s.columns = 3;
             s.page_w_pt = 272;  // text width 200
             s.gutter_pt = 100;
         },
         "the gutters alone are wider than the text area"},
        {"negative bleed", [](auto& s) { s.bleed_outside = -0.5; }, "a bleed cannot be negative"},
        {"infinite slug", [=](auto& s) { s.slug_top = inf; }, "a slug cannot be negative"},
        {"bleed of 432", [](auto& s) { s.bleed_top = 432; }, ""},
        {"bleed above 432", [](auto& s) { s.bleed_inside = 432.5; },
         "a bleed cannot be more than 432 points (6 inches)"},
        {"slug of 432", [](auto& s) { s.slug_bottom = 432; }, ""},
        {"slug above 432", [](auto& s) { s.slug_outside = 433; },
         "a slug cannot be more than 432 points (6 inches)"},
        {"start page 0", [](auto& s) { s.start_page_number = 0; },
         "the start page number must be between 1 and 999999, not 0"},
        {"start page 999999", [](auto& s) { s.start_page_number = 999999; }, ""},
        {"start page 1000000", [](auto& s) { s.start_page_number = 1000000; },
         "the start page number must be between 1 and 999999, not 1000000"},
        {"binding in the wrong case", [](auto& s) { s.page_binding = "leftToRight"; },
         "\"leftToRight\" is not one of IDML's page bindings"},
        {"binding Default", [](auto& s) { s.page_binding = "Default"; }, ""},
        {"column direction", [](auto& s) { s.column_direction = "Diagonal"; },
         "\"Diagonal\" is not a column direction"},
        {"horizontal units", [](auto& s) { s.horizontal_units = "points"; },
         "\"points\" is not an InDesign measurement unit"},
        {"vertical units after good horizontal ones",
         [](auto& s) {
             s.horizontal_units = "Ha";
             s.vertical_units = "Furlongs";
         },
         "\"Furlongs\" is not an InDesign measurement unit"},
        {"base font without a face", [](auto& s) { s.base_font.face.clear(); },
         "the base font needs a family and a face"},
        {"CJK font without a family", [](auto& s) { s.cjk_font.family.clear(); },
         "the CJK base font needs a family and a face"},
        // Texts written into the parts must be characters XML can carry.
        {"control character in the name", [](auto& s) { s.name = "a\x01z"; },
         "the document name holds a character that an IDML file cannot carry"},
        {"broken UTF-8 in the name", [](auto& s) { s.name = "caf\xC3"; },
         "the document name holds a character that an IDML file cannot carry"},
        {"encoded surrogate in the name", [](auto& s) { s.name = "\xED\xA0\x80"; },
         "the document name holds a character that an IDML file cannot carry"},
        {"tab, accents, CJK and emoji in the name",
         [](auto& s) { s.name = "a\tb caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"; }, ""},
        {"overlong slash in the base font", [](auto& s) { s.base_font.face = "\xC0\xAF"; },
         "the base font name holds a character that an IDML file cannot carry"},
        {"U+FFFE in the CJK font", [](auto& s) { s.cjk_font.full_name = "\xEF\xBF\xBE"; },
         "the CJK base font name holds a character that an IDML file cannot carry"},
    };
    for (const RefusalCase& c : cases) {
        NewDocumentSettings s;
        c.change(s);
        EXPECT_EQ(idml::validate_new_document_settings(s), c.message) << c.what;
    }
}

TEST(NewDocumentNumberText, WritesTheShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {595.275590551, "595.275590551"},
        {-420.944881889, "-420.944881889"},
        {(595.275590551 - 72 - 12) / 2, "255.63779527550003"},
        {1e21, "1e+21"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(idml::format_number_g(c.value), c.text) << c.text;
}

TEST(NewDocumentServices, ReplaceAllResumesAfterTheReplacement) {
    EXPECT_EQ(idml::replace_all("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(idml::replace_all("abc", "", "x"), "abc");
    EXPECT_EQ(idml::replace_all("a.b.c", ".", ""), "abc");
}

TEST(NewDocumentServices, PagesOnTheSpineAreAtZeroNeverMinusZero) {
    EXPECT_EQ(idml::page_x_in_spread(true, 100, false), -100);
    EXPECT_EQ(idml::page_x_in_spread(false, 100, false), 0);
    EXPECT_EQ(idml::page_x_in_spread(false, 100, true), -100);
    EXPECT_EQ(idml::format_number_g(idml::page_x_in_spread(true, 100, true)), "0");
    EXPECT_EQ(idml::format_number_g(idml::page_x_in_spread(true, 0, false)), "0");
}

}  // namespace
