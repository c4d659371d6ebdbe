// Paragraph decorations and column rules as paths: dash texts, rounded rectangles with radii
// clamped to the box, border sides and their style names, and rules with their colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "idml/package/package_scene.h"
#include "projection/spreads/proxy_projector.h"
#include "projection/text/paragraph_decorations.h"
#include "tests/support/temp_dir.h"
#include "text/story/flat_blocks.h"
#include "text/story/paragraph_attrs.h"

namespace proxy = idml::proxy;

TEST(ParagraphDecorations, DashArrayTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::int32_t kind;
        std::vector<double> dashes;
        double weight;
        const char* text;
    } cases[] = {
        {1, {4, 0}, 0.5, "4,0.5"},
        {1, {4, -2, nan}, 0.005, "4,0.01,0.01"},
        {1, {3, 1.5}, 1, "3,1.5"},
        {1, {}, 1, ""},
        {0, {4, 2}, 1, ""},
        {2, {0, 0.5}, 1, ""},
        {3, {4, 2}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(proxy::dash_array_text(c.kind, c.dashes, c.weight), c.text);
    }
}

TEST(ParagraphDecorations, RoundedRectanglePaths) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x, y, w, h, r0, r1, r2, r3;
        const char* d;
    } cases[] = {
        {10, 20, 100, 50, 0, 0, 0, 0, "M10,20H110V70H10Z"},
        {10, 20, 100, 50, -3, nan, 0, 0, "M10,20H110V70H10Z"},
        {0, 0, 100, 50, 4, 4, 4, 4,
         "M4,0H96A4,4 0 0 1 100,4V46A4,4 0 0 1 96,50H4A4,4 0 0 1 0,46V4A4,4 0 0 1 4,0Z"},
        // A radius beyond half the shorter side is cut to it; each corner keeps its own radius.
        {0, 0, 100, 20, 50, 0, 5, 0, "M10,0H100V15A5,5 0 0 1 95,20H0V10A10,10 0 0 1 10,0Z"},
        {0, 0, 40, 30, 0, 2, 0, 3, "M0,0H38A2,2 0 0 1 40,2V30H3A3,3 0 0 1 0,27V0Z"},
        {0, 0, 0, 30, 5, 5, 5, 5, "M0,0H0V30H0Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(proxy::rounded_rect_path(c.x, c.y, c.w, c.h, c.r0, c.r1, c.r2, c.r3), c.d);
    }
}

TEST(ParagraphDecorations, BorderSides) {
    proxy::ParagraphBorder border;
    border.paint = "#112233";
    std::string out;
    EXPECT_FALSE(proxy::append_border_side(out, "    ", border, "", "M0,0H10", 0));
    EXPECT_FALSE(proxy::append_border_side(out, "    ", border, "", "M0,0H10", -1));
    EXPECT_EQ(out, "");
    ASSERT_TRUE(proxy::append_border_side(out, "    ", border, "", "M0,0H10", 1.5));
    EXPECT_EQ(out, "      <path class=\"ovra-idml-para-border\" d=\"M0,0H10\" fill=\"none\" stroke=\"#112233\""
                   " stroke-width=\"1.5\" />\n");
    const struct {
        const char* type;
        const char* dashes;
        const char* tail;
    } cases[] = {
        {"StrokeStyle/$ID/ThickThin", "", " data-idml-stroke-style=\"StrokeStyle/$ID/ThickThin\" />\n"},
        {"StrokeStyle/$ID/Solid", "", " />\n"},
        {"Solid", "", " data-idml-stroke-style=\"Solid\" />\n"},  // too short to be the solid style
        {"DashedStrokeStyle/d1", "6,2", " stroke-dasharray=\"6,2\" />\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        border.type = c.type;
        out.clear();
        ASSERT_TRUE(proxy::append_border_side(out, "", border, c.dashes, "M0,0V5", 1));
        EXPECT_EQ(out.substr(out.find(" stroke-width=\"1\"") + 17), c.tail);
    }
}

TEST(ParagraphDecorations, Rules) {
    proxy::ParagraphRule rule;
    rule.line_weight = 0.5;
    std::string out;
    // No colour of its own: the text's colour.
    ASSERT_TRUE(proxy::append_paragraph_rule(out, "  ", rule, "#ff0000", 10, 30.25, 200));
    EXPECT_EQ(out, "    <path class=\"ovra-idml-para-rule\" d=\"M10,30.25H200\" fill=\"none\" stroke=\"#ff0000\""
                   " stroke-width=\"0.5\" />\n");
    out.clear();
    rule.paint = "#0000ff";
    rule.stroke_kind = 1;
    rule.dash = {4, 0};
    ASSERT_TRUE(proxy::append_paragraph_rule(out, "", rule, "#ff0000", 0, 0, 1));
    EXPECT_NE(out.find(" stroke=\"#0000ff\" stroke-width=\"0.5\" stroke-dasharray=\"4,0.5\" />"), std::string::npos);
    EXPECT_EQ(out.find("data-idml-stroke-style"), std::string::npos);
    out.clear();
    rule.stroke_kind = 3;
    rule.type = "StrokeStyle/$ID/Wavy";
    ASSERT_TRUE(proxy::append_paragraph_rule(out, "", rule, "#000000", 0, 0, 1));
    EXPECT_EQ(out.find("stroke-dasharray"), std::string::npos);
    EXPECT_NE(out.find(" data-idml-stroke-style=\"StrokeStyle/$ID/Wavy\" />"), std::string::npos);

    out.clear();
    rule.paint = "none";
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "#000000", 0, 0, 1));
    rule.paint.clear();
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "none", 0, 0, 1));
    rule.paint = "#000000";
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "", 5, 0, 5));  // empty span
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "", 6, 0, 5));
    rule.line_weight = 0;
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "", 0, 0, 5));
    rule.line_weight = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "", 0, 0, 5));
    EXPECT_EQ(out, "");
}

namespace {

// One frame of a story with two paragraphs; its first line shows run 1, whose text is red.
struct DecoratedStory {
    proxy::StoryLayout story;
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    idml::Mat2x3 matrix{1, 0, 0, 1, 50, 60};

    DecoratedStory() {
        story.paragraphs.resize(2);
        story.runs.resize(2);
        story.runs[1].attrs.fill_paint = "#ff0000";
        story.frames.resize(2);
        proxy::LayoutLine line;
        line.style_runs.push_back({1, 0, 4});
        story.frames[0].lines.push_back(line);
        story.decorations.reserve(8);  // add() hands out references that must stay valid
    }
    proxy::ParagraphDecoration& add(std::uint64_t paragraph, std::uint32_t frame) {
        proxy::ParagraphDecoration d;
        d.paragraph = paragraph;
        d.frame = frame;
        story.decorations.push_back(d);
        return story.decorations.back();
    }
    std::string project(std::size_t frame = 0) {
        std::string out;
        proxy::project_paragraph_decorations(projector, story, story.frames[frame], frame, matrix, "    ", out);
        return out;
    }
};

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(ParagraphDecorations, GroupOfShadingBorderAndRules) {
    DecoratedStory s;
    EXPECT_EQ(s.project(), "");  // no decorations: no group at all
    proxy::ResolvedParaAttrs& para = s.story.paragraphs[0];
    para.shading_paint = "#eeeeee";
    para.shading_top_left_radius = 2;
    para.border.paint = "#000000";
    para.border.line_weights = {1, 1, 1, 1};
    para.border.corner_radii = {4, 4, 4, 4};
    para.rule_above.line_weight = 2;
    para.rule_below.line_weight = 1;
    para.rule_below.paint = "#0000ff";
    auto& d = s.add(0, 0);
    d.has_shading = d.has_border = d.has_rule_above = d.has_rule_below = true;
    d.shading_left = 0, d.shading_top = 0, d.shading_width = 100, d.shading_height = 20;
    d.border_left = 0, d.border_top = 0, d.border_width = 100, d.border_height = 20;
    d.rule_above_left = 0, d.rule_above_right = 100, d.rule_above_y = -4;
    d.rule_below_left = 10, d.rule_below_right = 90, d.rule_below_y = 24;
    s.add(5, 0).has_rule_above = true;  // past the paragraph list: skipped
    s.add(1, 1).has_rule_above = true;  // another frame's

    EXPECT_EQ(s.project(),
              "    <g class=\"ovra-idml-para-deco\" data-ovra-locked=\"true\" transform=\"matrix(1 0 0 1 50 60)\">\n"
              "      <path class=\"ovra-idml-para-shading\" d=\"M2,0H100V20H0V2A2,2 0 0 1 2,0Z\" fill=\"#eeeeee\""
              " stroke=\"none\" />\n"
              "      <path class=\"ovra-idml-para-border\" d=\"M4,0H96A4,4 0 0 1 100,4V16A4,4 0 0 1 96,20H4A4,4 0 0 1"
              " 0,16V4A4,4 0 0 1 4,0Z\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" />\n"
              "      <path class=\"ovra-idml-para-rule\" d=\"M0,-4H100\" fill=\"none\" stroke=\"#ff0000\""
              " stroke-width=\"2\" />\n"
              "      <path class=\"ovra-idml-para-rule\" d=\"M10,24H90\" fill=\"none\" stroke=\"#0000ff\""
              " stroke-width=\"1\" />\n"
              "    </g>\n");
    const idml::proxy::ProjectionStats& stats = s.projector.stats();
    EXPECT_EQ(stats.shading_paths, 1);
    EXPECT_EQ(stats.borders, 1);
    EXPECT_EQ(stats.paragraph_rules, 2);

    // Uneven weights: four sides, radii ignored, a side of weight 0 left out.
    para.border.line_weights = {1, 2, 0, 1};
    para.shading_paint = "none";
    para.rule_above.paint = "none";
    d.has_rule_below = false;
    const std::string sides = s.project();
    EXPECT_EQ(count(sides, "ovra-idml-para-border"), 3u);
    EXPECT_NE(sides.find(" d=\"M0,0H100\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\""), std::string::npos);
    EXPECT_NE(sides.find(" d=\"M0,20H100\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\""), std::string::npos);
    EXPECT_NE(sides.find(" d=\"M100,0V20\""), std::string::npos);
    EXPECT_EQ(sides.find(" A"), std::string::npos);
    EXPECT_EQ(count(sides, "<path"), 3u);  // no shading, no rule

    // Empty boxes and a border in "none" write nothing, not even the group.
    d.border_height = 0;
    d.has_rule_above = false;
    EXPECT_EQ(s.project(), "");
}

TEST(ParagraphDecorations, RuleColourOfAFrameWithoutLines) {
    DecoratedStory s;
    s.story.paragraphs[1].rule_above.line_weight = 1;
    auto& d = s.add(1, 1);
    d.has_rule_above = true;
    d.rule_above_right = 10;
    EXPECT_NE(s.project(1).find(" stroke=\"#000000\""), std::string::npos);
    s.story.frames[1].lines.resize(1);  // a line that shows no run
    EXPECT_NE(s.project(1).find(" stroke=\"#000000\""), std::string::npos);
    s.story.frames[1].lines[0].style_runs.push_back({7, 0, 1});  // a run past the list
    EXPECT_NE(s.project(1).find(" stroke=\"#000000\""), std::string::npos);
}

TEST(ParagraphDecorations, ColumnRules) {
    DecoratedStory s;
    proxy::FrameLayout& frame = s.story.frames[0];
    frame.column_rule.width = 0.5;
    frame.column_rule.paint = "#333333";
    const auto project = [&] {
        std::string out;
        proxy::project_column_rules(s.projector, frame, s.matrix, "  ", out);
        return out;
    };
    EXPECT_EQ(project(), "");  // no segments
    frame.column_rule_segments.push_back({false, 100, 10, 0, 200});
    frame.column_rule_segments.push_back({false, 210, 10, 0, 200});
    EXPECT_EQ(project(),
              "  <g class=\"ovra-idml-column-rules\" data-ovra-locked=\"true\" transform=\"matrix(1 0 0 1 50 60)\">\n"
              "    <path class=\"ovra-idml-column-rule\" d=\"M100,10V200\" fill=\"none\" stroke=\"#333333\""
              " stroke-width=\"0.5\" />\n"
              "    <path class=\"ovra-idml-column-rule\" d=\"M210,10V200\" fill=\"none\" stroke=\"#333333\""
              " stroke-width=\"0.5\" />\n"
              "  </g>\n");
    EXPECT_EQ(s.projector.stats().column_rules, 2);

    // Vertical text: horizontal rules; a dashed style and a named one.
    frame.column_rule_segments = {{true, 5, 40, 300, 0}};
    frame.column_rule.stroke_kind = 1;
    frame.column_rule.dash = {2, 0};
    EXPECT_NE(project().find(" d=\"M5,40H300\" fill=\"none\" stroke=\"#333333\" stroke-width=\"0.5\""
                             " stroke-dasharray=\"2,0.5\" />"),
              std::string::npos);
    frame.column_rule.stroke_kind = 2;
    frame.column_rule.type = "StripedStrokeStyle/$ID/ThinThin";
    EXPECT_NE(project().find(" stroke-width=\"0.5\" data-idml-stroke-style=\"StripedStrokeStyle/$ID/ThinThin\" />"),
              std::string::npos);

    frame.column_rule.width = 0;
    EXPECT_EQ(project(), "");
    frame.column_rule.width = 1;
    frame.column_rule.paint = "none";
    EXPECT_EQ(project(), "");
}

// The paragraph attributes of two real documents drawn through these writers: each story's first
// paragraph turns on rules (featid-para-rules) or shading (featid-para-shading) in swatches of
// its own. The boxes stand in for the layout's.
TEST(ParagraphDecorations, RealRuleAndShadingParagraphs) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    const auto first_paragraph = [](idml::DocModel& model, const std::string& story_self) {
        const idml::StoryModel story = model.story_by_self(story_self);
        EXPECT_NE(story.node(), nullptr);
        idml::StoryLedger ledger;
        const auto blocks = idml::proxy::text_detail::flatten_blocks(*story.node(), ledger);
        const auto& paragraph = blocks.at(0).paragraphs.at(0);
        return idml::proxy::resolve_para_attrs(model, {story.part, paragraph.paragraph_range},
                                               {story.part, paragraph.runs.at(0).character_range}, 64);
    };
    const auto project = [](const idml::proxy::ResolvedParaAttrs& para) {
        DecoratedStory s;
        s.story.paragraphs[0] = para;
        auto& d = s.add(0, 0);
        d.has_rule_above = para.rule_above.on;
        d.has_rule_below = para.rule_below.on;
        d.has_shading = para.shading_on;
        d.rule_above_right = d.rule_below_right = 300;
        d.rule_below_y = 80;
        d.shading_width = 300;
        d.shading_height = 80;
        return s.project();
    };
    const struct {
        const char* file;
        const char* expected[2];
    } cases[] = {
        {"ElyaConrad__idml__featid-para-rules.idml",
         {"<path class=\"ovra-idml-para-rule\" d=\"M0,0H300\" fill=\"none\" stroke=\"#e03131\" stroke-width=\"6\" />",
          "<path class=\"ovra-idml-para-rule\" d=\"M0,80H300\" fill=\"none\" stroke=\"#3366ff\" stroke-width=\"6\" />"}},
        {"ElyaConrad__idml__featid-para-shading.idml",
         // The swatch at the shading's default tint of 20 %.
         {"<path class=\"ovra-idml-para-shading\" d=\"M0,0H300V80H0Z\" fill=\"#fff8cc\" stroke=\"none\" />",
          "<g class=\"ovra-idml-para-deco\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + "/" + c.file;
        if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << c.file;
        idml::PackageScene package;
        ASSERT_TRUE(package.load(qv::test::read_file(path)).ok);
        idml::DocModel model(&package);
        const std::string out = project(first_paragraph(model, "uf7"));
        for (const char* text : c.expected) EXPECT_NE(out.find(text), std::string::npos) << out;
        EXPECT_EQ(project(first_paragraph(model, "udf")), "");  // the plain paragraph draws nothing
    }
}
