// Part texts of a new document: preferences, styles, stories, spreads and the assembled part
// list, checked against the exact values a new document must carry; every part of several
// documents must also be well-formed XML (checked with xmllint when it is installed).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <utility>

#include "idml/package/new_document/new_document_assembly.h"
#include "idml/package/new_document/new_document_preference_defaults.h"
#include "idml/package/new_document/new_document_preferences.h"
#include "idml/package/new_document/new_document_spreads.h"
#include "idml/package/new_document/new_document_stories.h"
#include "tests/idml/package/new_document/new_document_text_probe.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qv::test;
using idml::NewDocumentSettings;
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Local names of the elements one tab deep.
std::vector<std::string> top_level_elements(const std::string& text) {
    std::vector<std::string> names;
    for (auto at = text.find("\n\t<"); at != std::string::npos; at = text.find("\n\t<", at + 1)) {
        if (text[at + 3] == '/') continue;
        const auto end = text.find_first_of(" >", at + 3);
        names.push_back(text.substr(at + 3, end - at - 3));
    }
    return names;
}

NewDocumentSettings arial_bold() {
    NewDocumentSettings s;
    s.base_font.family = "Arial";
    s.base_font.face = "Bold";
    return s;
}

TEST(NewDocumentPreferences, ElementsInTheirOrder) {
    const std::string text = idml::write_new_preferences(NewDocumentSettings{});
    const std::vector<std::string> expected = {"ButtonPreference",
                                               "PrintPreference",
                                               "PrintBookletOption",
                                               "PrintBookletPrintPreference",
                                               "PageItemDefault",
                                               "TextPreference",
                                               "TextDefault",
                                               "DictionaryPreference",
                                               "DocumentPreference",
                                               "GridPreference",
                                               "GuidePreference",
                                               "MarginPreference",
                                               "PasteboardPreference",
                                               "ViewPreference",
                                               "TransparencyPreference",
                                               "LayoutGridDataInformation",
                                               "StoryGridDataInformation",
                                               "CjkGridPreference",
                                               "LayoutAdjustmentPreference"};
    EXPECT_EQ(top_level_elements(text), expected);
    EXPECT_EQ(text.substr(text.size() - 21), "\n</idPkg:Preferences>");
}

TEST(NewDocumentPreferences, TextDefaultCarriesItsAttributesInOrder) {
    const std::string tag = start_tag(idml::new_text_default_element(), "<TextDefault ");
    const Attributes a = attributes_of(tag);
    ASSERT_EQ(a.size(), 276u);
    EXPECT_EQ(a.front(), (std::pair<std::string, std::string>{"FirstLineIndent", "0"}));
    EXPECT_EQ(a[54], (std::pair<std::string, std::string>{"FontStyle", "Regular"}));
    EXPECT_EQ(a[94], (std::pair<std::string, std::string>{"AppliedLanguage", "$ID/English: UK"}));
    EXPECT_EQ(a.back(), (std::pair<std::string, std::string>{"AppliedNamedGrid", "n"}));
    EXPECT_EQ(attr(tag, "KentenCustomCharacter"), "");
    EXPECT_EQ(attr(tag, "NumberingExpression"), "^#.^t");
    std::map<std::string, int> seen;
    for (const auto& [name, value] : a) EXPECT_EQ(++seen[name], 1) << name;
}

TEST(NewDocumentPreferences, DocumentPreferenceFollowsTheSettings) {
    struct Case {
        const char* what;
        std::function<void(NewDocumentSettings&)> change;
        std::map<std::string, std::string> expected;
    };
    const std::vector<Case> cases = {
        {"defaults",
         [](auto&) {},
         {{"PageHeight", "841.889763778"},
          {"PageWidth", "595.275590551"},
          {"PagesPerDocument", "1"},
          {"FacingPages", "true"},
          {"DocumentBleedTopOffset", "0"},
          {"DocumentBleedUniformSize", "true"},
          {"SlugRightOrOutsideOffset", "0"},
          {"DocumentSlugUniformSize", "false"},
          {"PageBinding", "LeftToRight"},
          {"ColumnDirection", "Horizontal"},
          {"Intent", "PrintIntent"},
          {"CreatePrimaryTextFrame", "false"},
          {"MasterTextFrame", "false"}}},
        {"ten pages", [](auto& s) { s.page_count = 10; }, {{"PagesPerDocument", "1"}}},
        {"uniform slugs",
         [](auto& s) { s.slug_top = s.slug_bottom = s.slug_inside = s.slug_outside = 9; },
         {{"DocumentSlugUniformSize", "true"}, {"SlugTopOffset", "9"}}},
        {"uneven slugs",
         [](auto& s) {
             s.slug_top = s.slug_bottom = s.slug_inside = 9;
             s.slug_outside = 8;
         },
         {{"DocumentSlugUniformSize", "false"}}},
        {"uneven bleeds",
         [](auto& s) { s.bleed_top = 3; },
         {{"DocumentBleedUniformSize", "false"}, {"DocumentBleedTopOffset", "3"}}},
        {"web", [](auto& s) { s.web_intent = true; }, {{"Intent", "WebIntent"}}},
        {"vertical columns, right-to-left, frame",
         [](auto& s) {
             s.column_direction = "Vertical";
             s.page_binding = "RightToLeft";
             s.primary_text_frame = true;
         },
         {{"ColumnDirection", "Vertical"},
          {"PageBinding", "RightToLeft"},
          {"CreatePrimaryTextFrame", "true"},
          {"MasterTextFrame", "true"}}},
    };
    for (const Case& c : cases) {
        NewDocumentSettings s;
        c.change(s);
        const std::string text = idml::write_new_preferences(s);
        const std::string tag = start_tag(text, "<DocumentPreference ");
        for (const auto& [name, value] : c.expected) EXPECT_EQ(attr(tag, name), value) << c.what;
        EXPECT_EQ(attr(start_tag(text, "<MarginPreference "), "ColumnDirection"), "Horizontal");
    }
}

TEST(NewDocumentPreferences, WebIntentChangesOnlyTheIntent) {
    NewDocumentSettings web;
    web.web_intent = true;
    std::string text = idml::write_new_preferences(web);
    const auto at = text.find("\"WebIntent\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "\"PrintIntent\"");
    EXPECT_EQ(text, idml::write_new_preferences(NewDocumentSettings{}));
}

TEST(NewDocumentPreferences, MarginsUnitsAndEscaping) {
    NewDocumentSettings s;
    s.horizontal_units = "Picas";
    s.vertical_units = "Inches";
    s.columns = 3;
    s.gutter_pt = 4.5;
    s.margin_inside = 20;
    const std::string text = idml::write_new_preferences(s);
    const std::string view = start_tag(text, "<ViewPreference ");
    EXPECT_EQ(attr(view, "HorizontalMeasurementUnits"), "Picas");
    EXPECT_EQ(attr(view, "VerticalMeasurementUnits"), "Inches");
    EXPECT_EQ(attr(view, "PrintDialogMeasurementUnits"), "Millimeters");
    EXPECT_EQ(start_tag(text, "<MarginPreference "),
              "<MarginPreference ColumnCount=\"3\" ColumnGutter=\"4.5\" Top=\"36\" Bottom=\"36\" "
              "Left=\"20\" Right=\"36\" ColumnDirection=\"Horizontal\" ");

    NewDocumentSettings odd;
    odd.page_binding = "A&B";  // not valid, but the writer must still write well-formed text
    EXPECT_NE(idml::write_new_preferences(odd).find("PageBinding=\"A&amp;B\""), std::string::npos);
}

TEST(NewDocumentPreferences, BaseFontsReachTheThreeFontElements) {
    const std::string stock = idml::write_new_preferences(NewDocumentSettings{});
    const std::string text = idml::write_new_preferences(arial_bold());
    for (const char* element :
         {"<TextDefault ", "<LayoutGridDataInformation ", "<StoryGridDataInformation "}) {
        EXPECT_EQ(attr(start_tag(stock, element), "FontStyle"), "Regular") << element;
        EXPECT_EQ(attr(start_tag(text, element), "FontStyle"), "Bold") << element;
    }
    EXPECT_EQ(occurrences(stock, ">Minion Pro</AppliedFont>"), 3u);
    EXPECT_EQ(occurrences(text, ">Arial</AppliedFont>"), 3u);
    EXPECT_EQ(occurrences(text, "Minion"), 0u);
}

TEST(NewDocumentStyles, RootParagraphStyleCarriesTheTextDefaults) {
    const std::string text = idml::write_new_styles(NewDocumentSettings{});
    const Attributes style = attributes_of(
        start_tag(text, "<ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\""));
    ASSERT_EQ(style.size(), 11u + 273u);
    EXPECT_EQ(style[11].first, "FillColor");
    EXPECT_EQ(style[12].first, "FontStyle");
    std::map<std::string, std::string> formatting(style.begin() + 11, style.end());
    std::map<std::string, std::string> defaults;
    for (const auto& a :
         attributes_of(start_tag(idml::new_text_default_element(), "<TextDefault ")))
        defaults.insert(a);
    for (const char* reference :
         {"AppliedParagraphStyle", "AppliedCharacterStyle", "AppliedNamedGrid"}) {
        defaults.erase(reference);
    }
    EXPECT_EQ(formatting, defaults);
    EXPECT_EQ(occurrences(text, ">Minion Pro</AppliedFont>"), 1u);
    EXPECT_EQ(occurrences(text, "<ParagraphStyle "), 5u);
}

TEST(NewDocumentStyles, SampleStylesCanBeLeftOut) {
    NewDocumentSettings s;
    s.keep_sample_styles = false;
    const std::string text = idml::write_new_styles(s);
    EXPECT_EQ(occurrences(text, "<ParagraphStyle "), 2u);
    EXPECT_NE(text.find("\t\t</ParagraphStyle>\n\t</RootParagraphStyleGroup>"), std::string::npos);
    EXPECT_EQ(idml::remove_sample_paragraph_styles(text), text);
}

TEST(NewDocumentStyles, BaseFontChangesOnlyTheRootParagraphStyle) {
    const std::string stock = idml::write_new_styles(NewDocumentSettings{});
    const std::string text = idml::write_new_styles(arial_bold());
    const std::string root = "<ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\"";
    EXPECT_EQ(attr(start_tag(text, root), "FontStyle"), "Bold");
    EXPECT_EQ(occurrences(text, ">Arial</AppliedFont>"), 1u);
    EXPECT_EQ(occurrences(text, "FontStyle=\"Bold\""), 1u);
    // Putting the stock values back gives the stock part: nothing else changed.
    std::string back = text;
    back.replace(back.find("FontStyle=\"Bold\""), 16, "FontStyle=\"Regular\"");
    back.replace(back.find(">Arial<"), 7, ">Minion Pro<");
    EXPECT_EQ(back, stock);
}

TEST(NewDocumentStories, BackingStoryAndStory) {
    const std::string backing = idml::write_new_backing_story("u101");
    EXPECT_NE(backing.find("\t<XmlStory Self=\"u101\" UserText=\"true\""), std::string::npos);
    EXPECT_NE(backing.find("\t\t\t\t<Content>\xEF\xBB\xBF</Content>\n"), std::string::npos);
    EXPECT_EQ(backing.substr(backing.size() - 22), "\n</idPkg:BackingStory>");
    const std::string story = idml::write_new_story("u108");
    EXPECT_NE(story.find("\t<Story Self=\"u108\" AppliedTOCStyle=\"n\""), std::string::npos);
    EXPECT_NE(story.find("\t\t\t\t<Content></Content>\n"), std::string::npos);
}

}  // namespace

namespace {

TEST(NewDocumentPreferenceDefaults, TextsAndOrder) {
    EXPECT_EQ(idml::default_preference_xml("ButtonPreference"), "\t<ButtonPreference Name=\"\" />");
    EXPECT_EQ(idml::default_preference_xml("CjkGridPreference"),
              "\t<CjkGridPreference ShowAllLayoutGrids=\"false\" ShowAllFrameGrids=\"true\" "
              "MinimumScale=\"50\" SnapToLayoutGrid=\"false\" ColorEveryNthCell=\"10\" "
              "SingleLineColorMode=\"true\" ICFMode=\"false\" UseCircularCells=\"false\" "
              "ShowCharacterCount=\"true\">\n"
              "\t\t<Properties>\n"
              "\t\t\t<LayoutGridColorIndex type=\"enumeration\">GridGreen</LayoutGridColorIndex>\n"
              "\t\t</Properties>\n"
              "\t</CjkGridPreference>");
    const std::string print = idml::default_preference_xml("PrintPreference");
    EXPECT_NE(print.find("\t\t\t<PaperSizeRect Left=\"0\" Top=\"0\" Right=\"0\" Bottom=\"0\" />\n"),
              std::string::npos);
    EXPECT_NE(idml::default_preference_xml("FootnoteOption").find(" SeparatorText=\"&#x9;\" "),
              std::string::npos);
    EXPECT_EQ(idml::default_preference_xml("GridPreference"), "");
    EXPECT_EQ(idml::default_preference_xml(""), "");

    EXPECT_EQ(idml::preference_order_index("ButtonPreference"), 0);
    EXPECT_EQ(idml::preference_order_index("DocumentPreference"), 25);
    EXPECT_EQ(idml::preference_order_index("EPubFixedLayoutExportPreference"), 40);
    EXPECT_EQ(idml::preference_order_index("buttonpreference"), -1);
    EXPECT_EQ(idml::preference_order_index(""), -1);
}

}  // namespace
