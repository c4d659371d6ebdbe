// Text frame options: reading TextFramePreference (insets in every form, saturated column
// counts), the text area, column counts and rectangles, gaps, and the object-style merge.
#include <gtest/gtest.h>

#include "idml/model/story_frames.h"
#include "idml/model/text_frame_options.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;

namespace {

idml::TextFrameOptions read(const std::string& preference) {
    const svgscene::Document doc = svgscene::parse_document("<TextFrame>" + preference + "</TextFrame>");
    return idml::read_text_frame_preference(*svgscene::Node::first_element_child(&doc.root));
}

std::vector<double> starts(const std::vector<idml::Rect>& cols, bool vertical = false) {
    std::vector<double> out;
    for (const auto& c : cols) out.push_back(vertical ? c.y : c.x);
    return out;
}

}  // namespace

TEST(TextFrameOptions, DefaultsAndColumnCountSaturation) {
    const idml::TextFrameOptions none = read("");
    EXPECT_FALSE(none.present);
    EXPECT_EQ(none.text_column_count, 1);
    EXPECT_DOUBLE_EQ(none.column_rule_stroke_width, 1);
    EXPECT_DOUBLE_EQ(none.column_rule_stroke_tint, 100);
    EXPECT_TRUE(none.column_rule_inset_chain_override);
    const std::pair<const char*, std::int32_t> counts[] = {
        {"2.9", 2}, {"0", 1}, {"1", 1}, {"-5", 1}, {"40", 40}, {"41", 40}, {"1e12", 40},
        {"-1e300", 1}, {"nan", 1}, {"2pt", 1}};
    for (const auto& [text, n] : counts) {
        SCOPED_TRACE(text);
        const idml::TextFrameOptions o =
            read(std::string("<TextFramePreference TextColumnCount=\"") + text + "\"/>");
        EXPECT_TRUE(o.present);
        EXPECT_EQ(o.text_column_count, n);
        EXPECT_EQ(o.column_count_for(300), n);
    }
    idml::TextFrameOptions by_hand;
    by_hand.text_column_count = 1000;
    EXPECT_EQ(by_hand.column_count_for(300), 40);
    const idml::TextFrameOptions flags =
        read("<TextFramePreference IgnoreWrap=\"\" ColumnRuleInsetChainOverride=\"false\" "
             "VerticalBalanceColumns=\"True\" UseFixedColumnWidth=\"1\"/>");
    EXPECT_FALSE(flags.ignore_wrap);
    EXPECT_FALSE(flags.column_rule_inset_chain_override);
    EXPECT_FALSE(flags.vertical_balance_columns);
    EXPECT_FALSE(flags.use_fixed_column_width);
}

TEST(TextFrameOptions, InsetSpacingForms) {
    const std::string list4 = "<TextFramePreference><Properties><InsetSpacing type=\"list\">"
                              "<ListItem type=\"unit\">1</ListItem><ListItem type=\"unit\">2</ListItem>"
                              "<ListItem type=\"unit\">3</ListItem><ListItem type=\"unit\">4</ListItem>"
                              "</InsetSpacing></Properties></TextFramePreference>";
    idml::TextFrameOptions o = read(list4);
    EXPECT_EQ(o.inset_count, 4);
    EXPECT_DOUBLE_EQ(o.inset_top, 1);
    EXPECT_DOUBLE_EQ(o.inset_left, 2);
    EXPECT_DOUBLE_EQ(o.inset_bottom, 3);
    EXPECT_DOUBLE_EQ(o.inset_right, 4);
    o = read("<TextFramePreference><Properties><InsetSpacing><ListItem>1</ListItem><ListItem>2"
             "</ListItem><ListItem>3</ListItem></InsetSpacing></Properties></TextFramePreference>");
    EXPECT_EQ(o.inset_count, 0);
    o = read("<TextFramePreference><Properties><InsetSpacing type=\"unit\">\n6\n</InsetSpacing>"
             "</Properties></TextFramePreference>");
    EXPECT_EQ(o.inset_count, 1);
    EXPECT_DOUBLE_EQ(o.inset_right, 6);
    o = read("<TextFramePreference InsetSpacing=\"7\"/>");
    EXPECT_EQ(o.inset_count, 1);
    EXPECT_DOUBLE_EQ(o.inset_top, 7);
    o = read("<TextFramePreference InsetSpacing=\"inf\"/>");
    EXPECT_EQ(o.inset_count, 0);
    o = read("<TextFramePreference><Properties><InsetSpacing type=\"list\"><ListItem>1</ListItem>"
             "<Other>2</Other></InsetSpacing></Properties></TextFramePreference>");
    EXPECT_EQ(o.inset_count, 0);
}

TEST(TextFrameOptions, TextAreaColumnsAndGaps) {
    idml::TextFrameOptions o;
    o.text_column_count = 2;
    o.text_column_gutter = 12;
    const idml::Rect frame{0, 0, 300, 100};
    EXPECT_EQ(starts(o.columns(frame, false)), (std::vector<double>{0, 156}));
    EXPECT_DOUBLE_EQ(o.columns(frame, false)[0].width, 144);
    const auto gaps = o.column_gutters(frame, false);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_DOUBLE_EQ(gaps[0].first, 150);
    EXPECT_DOUBLE_EQ(gaps[0].second, 12);
    // Vertical text lays the columns down the height.
    EXPECT_EQ(starts(o.columns({0, 0, 100, 300}, true), true), (std::vector<double>{0, 156}));

    idml::TextFrameOptions fixed;
    fixed.use_fixed_column_width = true;
    fixed.text_column_fixed_width = 100;
    fixed.text_column_gutter = 10;
    EXPECT_EQ(starts(fixed.columns({0, 0, 320, 10}, false)), (std::vector<double>{0, 110, 220}));
    EXPECT_EQ(fixed.columns({0, 0, 205, 10}, false).size(), 1u);
    const auto cut = fixed.columns({0, 0, 50, 10}, false);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_DOUBLE_EQ(cut[0].width, 50);

    idml::TextFrameOptions flexible;
    flexible.use_flexible_column_width = true;
    flexible.text_column_max_width = 100;
    flexible.text_column_gutter = 10;
    const auto flex = flexible.columns({0, 0, 320, 10}, false);
    ASSERT_EQ(flex.size(), 3u);
    EXPECT_DOUBLE_EQ(flex[0].width, 100);

    idml::TextFrameOptions insets;
    insets.inset_top = insets.inset_left = 80;
    insets.inset_bottom = insets.inset_right = 80;
    const idml::Rect area = insets.inset_rect({0, 0, 100, 100});
    EXPECT_DOUBLE_EQ(area.x, 80);
    EXPECT_DOUBLE_EQ(area.width, 0);
    EXPECT_DOUBLE_EQ(area.height, 0);
}

TEST(TextFrameOptions, ObjectStyleMergeUnderTheFramesOwn) {
    const std::string styles = fx::styles(
        "\t\t<ObjectStyle Self=\"ObjectStyle/Cols\" Name=\"Cols\" EnableTextFrameGeneralOptions=\"true\"><TextFramePreference "
        "TextColumnCount=\"3\" TextColumnGutter=\"6\"/></ObjectStyle>\n");
    const std::string spread = fx::spread_part(
        "sa", fx::page("pa1", 0) + "\t\t" +
                  fx::item("TextFrame", "own", 0, 0, 10, 10, "1 0 0 1 0 0",
                           "<TextFramePreference TextColumnGutter=\"9\"/>",
                           " ParentStory=\"u1\" AppliedObjectStyle=\"ObjectStyle/Cols\"") +
                  "\n");
    auto parts = fx::with("Resources/Styles.xml", styles);
    parts["Spreads/Spread_sa.xml"] = spread;
    fx::Doc d(parts);
    const idml::TextFrameModel frame(d.item("own"));
    const idml::TextFrameOptions o = frame.frame_options();
    EXPECT_TRUE(o.present);
    EXPECT_EQ(o.text_column_count, 3);
    EXPECT_DOUBLE_EQ(o.text_column_gutter, 9);
    // Without a model only the frame's own preference counts.
    const idml::TextFrameModel bare(idml::PageItemModel(nullptr, frame.part, frame.node_id));
    EXPECT_FALSE(bare.frame_options().present);
}
