// The styling vocabulary of projected text: the base's presentation attributes, a run's CSS and
// annotation deltas (one table of cases), baseline shifts, decoration options and text ids.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>
#include <string>

#include "projection/text/text_styling.h"

using idml::proxy::ResolvedTextAttrs;
namespace proxy = idml::proxy;

namespace {

std::string presentation(const ResolvedTextAttrs& base, bool supersub = false) {
    std::string tag;
    proxy::append_text_presentation_attrs(tag, base, supersub);
    return tag;
}

std::string annotations(const ResolvedTextAttrs& run, const ResolvedTextAttrs& base) {
    std::string tag;
    proxy::append_run_annotation_delta(tag, run, base);
    return tag;
}

}  // namespace

TEST(TextStyling, DefaultBaseWritesNothingAndIdenticalRunNeedsNoSpan) {
    const ResolvedTextAttrs base;
    EXPECT_EQ(presentation(base), "");
    EXPECT_EQ(proxy::run_style_delta(base, base), "");
    EXPECT_EQ(annotations(base, base), "");
    EXPECT_TRUE(base.same_appearance(base));
}

TEST(TextStyling, PresentationAttributesInTheirOrder) {
    std::setlocale(LC_ALL, "");  // the German-locale run must not change a byte
    ResolvedTextAttrs b;
    b.paragraph_override = true;
    b.character_override = true;
    b.font_style = "Bold Italic";
    b.tracking = 50;
    b.kerning_method = "$ID/Optical";
    b.skew = -12.5;
    b.horizontal_scale = 90;
    b.vertical_scale = 110;
    b.baseline_shift = 1.5;
    b.capitalization = "SmallCaps";
    b.stroke_paint = "#ff0000";
    b.stroke_weight = 0.25;
    b.underline.on = true;
    b.underline.paint = "#00ff00";
    b.underline.offset = 0;
    b.underline.weight = 0;
    b.strike_through.on = true;
    b.strike_through.weight = 2;
    b.open_type.otf_fraction = true;
    EXPECT_EQ(presentation(b, true),
              " data-ovra-paraoverride=\"1\" data-ovra-charoverride=\"1\" font-weight=\"bold\""
              " font-style=\"italic\" data-ovra-supersub=\"58.3 33.3 58.3 33.3\""
              " data-ovra-smallcap=\"70\" letter-spacing=\"0.05em\" data-ovra-kerning=\"optical\""
              " data-ovra-skew=\"-12.5\" data-ovra-hscale=\"90\" data-ovra-vscale=\"110\""
              " baseline-shift=\"1.5pt\" font-variant=\"small-caps\" stroke=\"#ff0000\""
              " stroke-width=\"0.25\" paint-order=\"stroke\""
              " text-decoration=\"underline line-through\" data-ovra-ulcolor=\"#00ff00\""
              " data-ovra-uloffset=\"0\" data-ovra-stweight=\"2\""
              " font-feature-settings=\"&quot;frac&quot; 1\"");

    ResolvedTextAttrs caps;
    caps.capitalization = "AllCaps";
    caps.kerning_on = false;
    caps.font_style = "Semibold";
    EXPECT_EQ(presentation(caps),
              " font-weight=\"600\" data-ovra-kerning=\"off\" text-transform=\"uppercase\"");
    ResolvedTextAttrs manual;
    manual.kerning_method = "$ID/Manual";
    manual.kerning_value = 20;
    EXPECT_EQ(presentation(manual), "");  // manual kerning lives on the runs
    ResolvedTextAttrs substituted;
    substituted.font_style = "Regular";
    substituted.substitute_style = "Light";
    EXPECT_EQ(presentation(substituted), " font-weight=\"300\"");
}

// One row per delta rule: what the run changes against a default base, the style text and the
// annotations it writes.
TEST(TextStyling, RunDeltaTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(ResolvedTextAttrs&)> base;
        std::function<void(ResolvedTextAttrs&)> run;
        const char* style;
        const char* annotations;
    } cases[] = {
        {"family", {}, [](auto& r) { r.font_family = "Arial"; }, "font-family:Arial;", ""},
        {"display family wins", {}, [](auto& r) { r.substitute_family = "DejaVu Sans"; },
         "font-family:DejaVu Sans;", ""},
        {"same display family", [](auto& b) { b.substitute_family = "X"; },
         [](auto& r) { r.font_family = "Other"; r.substitute_family = "X"; }, "", ""},
        {"size", {}, [](auto& r) { r.point_size = 9.5; }, "font-size:9.5px;", ""},
        {"bold under bold", [](auto& b) { b.font_style = "Bold"; }, [](auto& r) { r.font_style = "Bold"; },
         "font-weight:bold;", ""},
        {"regular under bold", [](auto& b) { b.font_style = "Bold"; }, {}, "font-weight:normal;", ""},
        {"italic under regular", {}, [](auto& r) { r.font_style = "Italic"; }, "font-style:italic;", ""},
        {"regular under oblique", [](auto& b) { b.font_style = "Oblique"; }, {}, "font-style:normal;", ""},
        {"fill", {}, [](auto& r) { r.fill_paint = "#ff0000"; }, "fill:#ff0000;", ""},
        {"tracking", {}, [](auto& r) { r.tracking = -25; }, "letter-spacing:-0.025em;", ""},
        {"tracking back to 0", [](auto& b) { b.tracking = 10; }, {}, "letter-spacing:normal;", ""},
        {"shift", {}, [](auto& r) { r.baseline_shift = -2; }, "baseline-shift:-2pt;", ""},
        {"shift back to 0", [](auto& b) { b.baseline_shift = 3; }, {}, "baseline-shift:0;", ""},
        {"superscript", {}, [](auto& r) { r.position = "OTSuperscript"; },
         "font-size:6.996px;baseline-shift:super;", ""},
        {"subscript shifted", {},
         [](auto& r) { r.position = "Subscript"; r.baseline_shift = 1; r.point_size = 10; },
         "font-size:5.83px;baseline-shift:-2.33pt;", ""},
        {"all caps", {}, [](auto& r) { r.capitalization = "AllCaps"; },
         "text-transform:uppercase;font-variant:normal;", ""},
        {"small caps off", [](auto& b) { b.capitalization = "CapToSmallCap"; }, {},
         "text-transform:none;font-variant:normal;", ""},
        {"stroke on", {}, [](auto& r) { r.stroke_paint = "#0000ff"; r.stroke_weight = 0.5; },
         "stroke:#0000ff;stroke-width:0.5;paint-order:stroke;", ""},
        {"stroke off", [](auto& b) { b.stroke_paint = "#0000ff"; }, {}, "stroke:none;", ""},
        {"stroke weight only", [](auto& b) { b.stroke_paint = "#0000ff"; },
         [](auto& r) { r.stroke_paint = "#0000ff"; r.stroke_weight = 3; }, "stroke:#0000ff;stroke-width:3;", ""},
        {"underline", {}, [](auto& r) { r.underline.on = true; r.underline.weight = 1.5; },
         "text-decoration:underline;", " data-ovra-ulweight=\"1.5\""},
        {"decoration off", [](auto& b) { b.strike_through.on = true; }, {}, "text-decoration:none;", ""},
        {"dashed strike", {},
         [](auto& r) { r.strike_through.on = true; r.strike_through.stroke_kind = 1; r.strike_through.dash = {3, 1.5}; },
         "text-decoration:line-through;", " data-ovra-stdash=\"3 1.5\""},
        {"features off", [](auto& b) { b.open_type.otf_ordinal = true; }, {}, "font-feature-settings:normal;", ""},
        {"ligatures off", {}, [](auto& r) { r.open_type.otf_ligatures = false; },
         "font-feature-settings:\"liga\" 0;", ""},
        {"flags", {},
         [](auto& r) { r.font_substituted = true; r.paragraph_override = true; r.character_override = true; }, "",
         " data-ovra-fontsub=\"1\" data-ovra-paraoverride=\"1\" data-ovra-charoverride=\"1\""},
        {"flags cleared", [](auto& b) { b.character_override = true; }, {}, "", " data-ovra-charoverride=\"0\""},
        {"scales and skew", {},
         [](auto& r) { r.skew = 8; r.horizontal_scale = 75; r.vertical_scale = 120; }, "",
         " data-ovra-skew=\"8\" data-ovra-hscale=\"75\" data-ovra-vscale=\"120\""},
        {"skew not a number", {}, [=](auto& r) { r.skew = nan; }, "", " data-ovra-skew=\"0\""},
        {"manual kerning", {}, [](auto& r) { r.kerning_method = "Manual"; r.kerning_value = -40; }, "",
         " data-ovra-kerning=\"auto\" data-ovra-kern=\"-40\""},
        {"manual kern 0", {}, [](auto& r) { r.kerning_method = "$ID/Manual"; }, "", " data-ovra-kerning=\"auto\""},
        {"kern under the same mode", [](auto& b) { b.kerning_method = "$ID/Manual"; },
         [](auto& r) { r.kerning_method = "$ID/Manual"; r.kerning_value = 5; }, "", " data-ovra-kern=\"5\""},
        {"optical", {}, [](auto& r) { r.kerning_method = "$ID/Optical"; }, "", " data-ovra-kerning=\"optical\""},
        {"kerning off", [](auto& b) { b.kerning_method = "Optical"; }, [](auto& r) { r.kerning_on = false; }, "",
         " data-ovra-kerning=\"off\""},
        {"underline option only", [](auto& b) { b.underline.on = true; },
         [](auto& r) { r.underline.on = true; r.underline.gap_paint = "#cccccc"; }, "",
         " data-ovra-ulgap=\"#cccccc\""},
        {"changed decoration that is off", {}, [](auto& r) { r.underline.weight = 4; }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Base and run each start from the defaults; the run does not inherit the base.
        ResolvedTextAttrs base, run;
        if (c.base) c.base(base);
        if (c.run) c.run(run);
        EXPECT_EQ(proxy::run_style_delta(run, base), c.style);
        EXPECT_EQ(annotations(run, base), c.annotations);
    }
}

TEST(TextStyling, BaselineShiftValues) {
    const struct {
        const char* position;
        double size, shift, composite;
        const char* value;
    } cases[] = {
        {"Normal", 12, 0, 0, ""},
        {"Normal", 12, 0, 1.25, "1.25pt"},
        {"Superscript", 12, 0, 0, "super"},
        {"OTNumerator", 12, 0, 0, "super"},
        {"Superscript", 10, 2, 0, "5.33pt"},
        {"Subscript", 12, 0, 0, "sub"},
        {"OTDenominator", 10, -1, 0, "-4.33pt"},
        {"Superscript", 10, 1, -1, "super"},  // the shift and the offset cancel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.value);
        ResolvedTextAttrs a;
        a.position = c.position;
        a.point_size = c.size;
        a.baseline_shift = c.shift;
        a.composite_baseline_shift = c.composite;
        EXPECT_EQ(proxy::baseline_shift_value(a), c.value);
    }
}

TEST(TextStyling, DecorationOptions) {
    proxy::LineDecoration d;
    std::string tag;
    d.paint = "#123456";
    proxy::append_decoration_options(tag, "data-ovra-ul", d);
    EXPECT_EQ(tag, "");  // off: nothing, whatever the options
    d.on = true;
    d.gap_paint = "none";
    d.weight = -9999;
    d.offset = -9999;
    proxy::append_decoration_options(tag, "data-ovra-ul", d);
    EXPECT_EQ(tag, " data-ovra-ulcolor=\"#123456\"");
    tag.clear();
    d.paint.clear();
    d.weight = -1;
    d.offset = -0.5;
    d.stroke_kind = 2;
    d.dash = {0, 0.25, 0.75, 1};
    proxy::append_decoration_options(tag, "data-ovra-st", d);
    EXPECT_EQ(tag, " data-ovra-stoffset=\"-0.5\" data-ovra-ststripe=\"0 0.25 0.75 1\"");
    tag.clear();
    d.stroke_kind = 1;
    d.dash.clear();
    d.offset = -9999;
    proxy::append_decoration_options(tag, "data-ovra-st", d);
    EXPECT_EQ(tag, "");  // a dash kind without numbers writes no list
}

TEST(TextStyling, TextElementIds) {
    EXPECT_EQ(proxy::text_element_id("u1a3:b"), "idmltext_u1a3_b");
    EXPECT_EQ(proxy::text_element_id("a-b_c d\"<"), "idmltext_a-b_c_d__");
    EXPECT_EQ(proxy::text_element_id(""), "idmltext_");
}

TEST(TextStyling, HyphenAtTheLineEnd) {
    std::vector<proxy::StoryRun> runs(2);
    runs[1].attrs.fill_paint = "#ff0000";
    runs[1].attrs.font_style = "Bold";
    const ResolvedTextAttrs base;
    const auto hyphen = [&](const proxy::LayoutLine& line, std::size_t& count) {
        return proxy::hyphen_markup(line, runs, base, count);
    };
    std::size_t count = 0;
    proxy::LayoutLine line;
    line.style_runs.push_back({0, 0, 5});
    EXPECT_EQ(hyphen(line, count), "");  // not hyphenated
    line.hyphenated = true;
    EXPECT_EQ(hyphen(line, count), "-");  // the last run draws like the base
    line.style_runs.push_back({1, 5, 9});
    EXPECT_EQ(hyphen(line, count),
              "<tspan style=\"font-weight:bold;fill:#ff0000;\" xml:space=\"preserve\">-</tspan>");
    EXPECT_EQ(count, 1u);

    proxy::LayoutLine leader = line;
    leader.tab_segments.push_back({});
    EXPECT_NE(hyphen(leader, count), "-");  // a tab without a leader changes nothing
    leader.tab_segments.back().leader = ".";
    EXPECT_EQ(hyphen(leader, count), "-");
    proxy::LayoutLine bidi = line;
    bidi.visual_runs.push_back({});
    EXPECT_EQ(hyphen(bidi, count), "-");
    proxy::LayoutLine stray = line;
    stray.style_runs.back().run = 9;
    EXPECT_EQ(hyphen(stray, count), "-");
    proxy::LayoutLine empty;
    empty.hyphenated = true;
    EXPECT_EQ(hyphen(empty, count), "");
    EXPECT_EQ(count, 2u);
}
