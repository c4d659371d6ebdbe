// Text functions of the new-document part writers and the spread plan.

#include "idml/package/new_document/new_document_text_functions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using idml::NewDocumentSettings;
using idml::SpreadPlanEntry;

// "[1] [2 3]" with the binding location after a colon when it is not 0: "[1] [2 3]:1".
std::string plan_text(const std::vector<SpreadPlanEntry>& plan) {
    std::string out;
    for (const SpreadPlanEntry& e : plan) {
        if (!out.empty()) out += ' ';
        out += '[';
        for (int p = 0; p < e.page_count; ++p) {
            if (p > 0) out += ' ';
            out += std::to_string(e.first_page + p);
        }
        out += ']';
        if (e.binding_location != 0) out += ":" + std::to_string(e.binding_location);
        EXPECT_EQ(e.binding_at_one, e.binding_location == 1);
    }
    return out;
}

TEST(NewDocumentSpreadPlan, GroupsPagesIntoSpreads) {
    struct Case {
        int pages;
        bool facing;
        const char* plan;
    };
    const Case cases[] = {
        {1, true, "[1]"},
        {2, true, "[1] [2]:1"},
        {3, true, "[1] [2 3]:1"},
        {4, true, "[1] [2 3]:1 [4]:1"},
        {5, true, "[1] [2 3]:1 [4 5]:1"},
        {3, false, "[1] [2] [3]"},
        {0, true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plan_text(idml::plan_spreads(c.pages, c.facing)), c.plan) << c.pages;
    }
    const auto big = idml::plan_spreads(9999, true);
    EXPECT_EQ(big.size(), 5000u);
    EXPECT_EQ(big.back().spread_index, 4999);
}

TEST(NewDocumentSpreadPlan, PageGroupsShareOneSpread) {
    const std::vector<idml::PageGroup> groups = {{2, 7, "trio"}, {-1, 0, "low"}, {7, 0, "high"}};
    // Pages 3 to 5 in group 0; an invalid group index counts as no group.
    auto plan = idml::plan_spreads_grouped(6, true, {-1, -1, 0, 0, 0, 9}, groups);
    EXPECT_EQ(plan_text(plan), "[1] [2]:1 [3 4 5]:2 [6]:1");
    EXPECT_TRUE(plan[2].grouped);
    EXPECT_EQ(plan[2].group_name, "trio");
    EXPECT_EQ(plan[2].group_flag, 7);
    EXPECT_FALSE(plan[1].grouped);

    plan = idml::plan_spreads_grouped(4, false, {1, 1, 2, 2}, groups);
    EXPECT_EQ(plan_text(plan), "[1 2] [3 4]:2");
}

TEST(NewDocumentTextFunctions, AttributeTexts) {
    EXPECT_EQ(idml::int_attr("N", -3), " N=\"-3\"");
    EXPECT_EQ(idml::number_attr("X", 0.1), " X=\"0.1\"");
    EXPECT_EQ(idml::number_attr("X", std::numeric_limits<double>::quiet_NaN()), " X=\"0\"");
    EXPECT_EQ(idml::bool_attr("B", false), " B=\"false\"");
}

TEST(NewDocumentTextFunctions, SetFirstAttrValueMatchesWholeNames) {
    const std::string text = "<a KentenFontStyle=\"k\" FontStyle=\"f\" FontStyle=\"g\"/>";
    EXPECT_EQ(idml::set_first_attr_value(text, "FontStyle", "<b>"),
              "<a KentenFontStyle=\"k\" FontStyle=\"&lt;b&gt;\" FontStyle=\"g\"/>");
    EXPECT_EQ(idml::set_first_attr_value(text, "Missing", "x"), text);
    EXPECT_EQ(idml::set_first_attr_value("<a FontStyle=\"open", "FontStyle", "x"),
              "<a FontStyle=\"open");
}

TEST(NewDocumentTextFunctions, ApplyBaseFontsReplacesFamiliesAndOneFontStyle) {
    const std::string text =
        "<x FontStyle=\"Regular\"><AppliedFont type=\"string\">Minion Pro</AppliedFont></x>"
        "<y FontStyle=\"Regular\"><AppliedFont type=\"string\">Minion Pro</AppliedFont></y>"
        "<z><AppliedFont type=\"string\">Kozuka Mincho Pr6N</AppliedFont></z>";
    EXPECT_EQ(idml::apply_base_fonts(text, NewDocumentSettings{}, {}), text);

    NewDocumentSettings s;
    s.base_font.family = "Arial";
    s.base_font.face = "Bold";
    s.cjk_font.family = "IPAexGothic";
    s.cjk_font.face = "Regular";
    EXPECT_EQ(idml::apply_base_fonts(text, s, {}),
              "<x FontStyle=\"Bold\"><AppliedFont type=\"string\">Arial</AppliedFont></x>"
              "<y FontStyle=\"Regular\"><AppliedFont type=\"string\">Arial</AppliedFont></y>"
              "<z><AppliedFont type=\"string\">IPAexGothic</AppliedFont></z>");
    EXPECT_EQ(idml::apply_base_fonts(text, s, "<y "),
              "<x FontStyle=\"Regular\"><AppliedFont type=\"string\">Arial</AppliedFont></x>"
              "<y FontStyle=\"Bold\"><AppliedFont type=\"string\">Arial</AppliedFont></y>"
              "<z><AppliedFont type=\"string\">IPAexGothic</AppliedFont></z>");
}

}  // namespace
