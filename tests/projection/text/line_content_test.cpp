// The line writers against hand-built layout lines: displacement lists, piece shaping, tab
// leaders (with the repeat cap), runs, warichu spacers, annotations, bidirectional pieces, drop
// caps, positioned glyphs and list markers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "projection/text/line_content.h"
#include "text/story/list_markers.h"

namespace proxy = idml::proxy;
using proxy::GlyphDisplacement;
using proxy::LayoutLine;
using proxy::PendingShift;
using proxy::StoryRun;
using proxy::ResolvedTextAttrs;

namespace {

StoryRun run_of(const std::string& text, ResolvedTextAttrs attrs = {}) {
    StoryRun r;
    r.text = text;
    r.attrs = std::move(attrs);
    return r;
}

// A one-run line over the whole text.
LayoutLine line_over(const std::string& text) {
    LayoutLine line;
    line.start = 0;
    line.end = text.size();
    line.text = text;
    line.baseline = 10;
    line.style_runs.push_back({0, 0, text.size()});
    return line;
}

struct Writer {
    std::string text;
    std::vector<StoryRun> runs;
    ResolvedTextAttrs base;
    proxy::ProjectionStats stats;
    svgscene::AreaMeasureFn measure;

    std::string write(const LayoutLine& line, std::uint64_t raw = 0) {
        const proxy::LineSource source{text, runs, base, raw, proxy::identity_resolver(), measure};
        return proxy::line_tspan(line, source, stats);
    }
};

constexpr const char* kHead = R"(<tspan x="0" y="10" data-ovra-loff="0" xml:space="preserve">)";

}  // namespace

TEST(LineDisplacements, ListsOfOnePieceAndAcrossPieces) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<GlyphDisplacement> displacements;
        bool more_follow;
        bool drop_soft_hyphens;
        const char* dx;
        const char* dy;
        PendingShift handed_on;
    };
    const std::string shy = "a\xC2\xAD" "bc\xC2\xAD";
    const std::vector<Case> cases = {
        {"second of three moves alone", "abc", {{1, 2, -1}}, false, false, "0 2 -2", "0 -1 1", {}},
        {"last character cancels itself", "abc", {{2, 2, -1}}, false, false, "", "", {}},
        {"undo handed to the next piece", "abc", {{2, 2, -1}}, true, false, "0 0 2", "0 0 -1", {-2, 1}},
        {"multi-byte characters take one entry", "\xC3\xA9\xC3\xA9x", {{2, 3, 0}}, false, false, "0 3 -3", "", {}},
        {"inner soft hyphen dropped, last kept", shy, {{3, 1, 0}}, false, true, "0 1 -1", "", {}},
        {"soft hyphens kept without the flag", shy, {{3, 1, 0}}, false, false, "0 0 1 -1", "", {}},
    };
    for (const Case& c : cases) {
        PendingShift pending;
        const proxy::DisplacementLists lists = proxy::piece_displacements(
            c.text, 0, c.text.size(), c.displacements, true, c.more_follow, c.drop_soft_hyphens, pending);
        EXPECT_EQ(lists.dx, c.dx) << c.name;
        EXPECT_EQ(lists.dy, c.dy) << c.name;
        EXPECT_EQ(pending.dx, c.handed_on.dx) << c.name;
        EXPECT_EQ(pending.dy, c.handed_on.dy) << c.name;
    }
    // A pending undo from the previous piece lands on the first character, even unused.
    PendingShift pending{-2, 1};
    const proxy::DisplacementLists lists = proxy::piece_displacements("xy", 0, 2, {}, false, false, false, pending);
    EXPECT_EQ(lists.dx, "-2");
    EXPECT_EQ(lists.dy, "1");
    EXPECT_TRUE(pending.zero());
    // Nothing to place: both empty, and the end is clamped to the text.
    EXPECT_EQ(proxy::piece_displacements("xy", 0, 99, {}, false, false, false, pending).dx, "");
}

TEST(LineDisplacements, PieceShapingDigitsKashidasAndSoftHyphens) {
    ResolvedTextAttrs arabic;
    arabic.digits_type = "ArabicDigits";
    PendingShift pending;
    EXPECT_EQ(proxy::shape_piece_text("x12", 5, arabic, nullptr, nullptr, false, false, pending).text,
              "x\xD9\xA1\xD9\xA2");
    ResolvedTextAttrs plain;
    const proxy::ShapedPiece same = proxy::shape_piece_text("a1\xC2\xAD" "b", 0, plain, nullptr, nullptr, false, false, pending);
    EXPECT_EQ(same.text, "a1\xC2\xAD" "b");
    EXPECT_EQ(same.dx, "");
    // A tatweel before the character at offset 14 takes its own entry; the displacement of that
    // character follows it and the next character undoes it. The soft hyphen takes none.
    const std::vector<std::uint64_t> kashidas = {14};
    const std::vector<GlyphDisplacement> moves = {{14, 4, 0}};
    const proxy::ShapedPiece shaped =
        proxy::shape_piece_text("ab\xC2\xAD" "cd", 10, plain, &kashidas, &moves, false, true, pending);
    EXPECT_EQ(shaped.text, "ab\xD9\x80" "cd");
    EXPECT_EQ(shaped.dx, "0 0 0 4 -4");
}

TEST(LineDisplacements, ListTextTrimsTrailingZeros) {
    EXPECT_EQ(proxy::displacement_list_text({}), "");
    EXPECT_EQ(proxy::displacement_list_text({0, 0}), "");
    EXPECT_EQ(proxy::displacement_list_text({0, 1.5, 0}), "0 1.5");
    EXPECT_EQ(proxy::displacement_list_text({1e-7}), "1e-07");
}

TEST(LineTabs, LeaderCountIsCappedAndFinite) {
    struct Case {
        double from, to, width;
        std::size_t count;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 17, 2, 8},           {0, 1.9, 2, 0},         {0, 17, 0, 0},       {0, 17, -1, 0},
        {0, 17, nan, 0},         {0, inf, 2, 0},         {0, nan, 2, 0},      {0, 20000, 2, 10000},
        {0, 20002, 2, 0},        {0, 300, 1e-9, 0},      {0, 300, 1e-300, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proxy::tab_leader_count(c.from, c.to, c.width), c.count) << c.from << " " << c.to << " " << c.width;
}

TEST(LineTabs, EightDotLeaderAndSegmentText) {
    Writer w;
    w.text = "Intro\t12";
    w.runs = {run_of(w.text)};
    w.measure = [](const std::string& s, const svgscene::AreaFont&) { return s == "." ? 2.0 : 0.0; };
    LayoutLine line = line_over(w.text);
    line.tab_segments.push_back({0, "", 0, 5, "", 0, 0, {}});
    line.tab_segments.push_back({40, "end", 6, 8, ".", 20, 37, {}});
    const std::string out = w.write(line);
    EXPECT_EQ(out, std::string(kHead) +
                       R"(<tspan x="0" data-ovra-loff="0" xml:space="preserve">Intro</tspan>)"
                       R"(<tspan x="37" text-anchor="end" xml:space="preserve" class="ovra-tab-leader">........</tspan>)"
                       R"(<tspan x="40" text-anchor="end" data-ovra-loff="6" xml:space="preserve">12</tspan></tspan>)");
    // A leader glyph of no width writes no leader at all.
    w.measure = [](const std::string&, const svgscene::AreaFont&) { return 1e-12; };
    EXPECT_EQ(w.write(line).find("ovra-tab-leader"), std::string::npos);
}

TEST(LineRuns, RunsAgainstTheBase) {
    ResolvedTextAttrs bold;
    bold.font_style = "Bold";
    ResolvedTextAttrs kerned;
    kerned.kerning_value = -20;
    ResolvedTextAttrs arabic;
    arabic.digits_type = "ArabicDigits";
    struct Case {
        const char* name;
        std::vector<ResolvedTextAttrs> attrs;  // one run per character pair
        std::vector<GlyphDisplacement> displacements;
        bool drop_soft_hyphens;
        std::string text;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"runs like the base are bare", {{}, {}}, {}, false, "abcd", "abcd"},
        {"a bold run gets a tspan", {{}, bold}, {}, false, "abcd",
         R"(ab<tspan style="font-weight:bold;" xml:space="preserve">cd</tspan>)"},
        {"manual kerning alone gets a tspan", {kerned, {}}, {}, false, "abcd",
         R"(<tspan data-ovra-kern="-20" xml:space="preserve">ab</tspan>cd)"},
        {"a displacement crosses the run boundary", {{}, {}}, {{1, 2, -1}}, false, "abcd",
         R"(<tspan xml:space="preserve" dx="0 2" dy="0 -1">ab</tspan><tspan xml:space="preserve" dx="-2" dy="1">cd</tspan>)"},
        {"arabic digits", {arabic, {}}, {}, false, "12cd",
         R"(<tspan xml:space="preserve">)" "\xD9\xA1\xD9\xA2" "</tspan>cd"},
        {"inner soft hyphen dropped", {{}}, {}, true, "a\xC2\xAD" "b\xC2\xAD", "ab\xC2\xAD"},
    };
    for (const Case& c : cases) {
        Writer w;
        w.text = c.text;
        LayoutLine line = line_over(c.text);
        line.style_runs.clear();
        line.displacements = c.displacements;
        line.drop_soft_hyphens = c.drop_soft_hyphens;
        const std::size_t step = c.attrs.size() == 1 ? c.text.size() : 2;
        for (std::size_t i = 0; i < c.attrs.size(); ++i) {
            w.runs.push_back(run_of(c.text.substr(i * step, step), c.attrs[i]));
            line.style_runs.push_back({i, i * step, i * step + step});
        }
        EXPECT_EQ(w.write(line), std::string(kHead) + c.body + "</tspan>") << c.name;
    }
}

TEST(LineRuns, WarichuSpanLeavesSpacers) {
    Writer w;
    w.text = "abXYcd";
    w.runs = {run_of(w.text)};
    LayoutLine line = line_over(w.text);
    proxy::AnnotationItem first;
    first.kind = 2;
    first.start = 2;
    first.end = 4;
    first.fixed_width = true;
    first.carries_width = true;
    first.width = 7;
    proxy::AnnotationItem second = first;
    second.carries_width = false;
    second.warichu_line = 1;
    line.annotations = {first, second};
    const std::string out = w.write(line);
    EXPECT_NE(out.find(R"(>ab<tspan dx="7"></tspan>cd</tspan>)"), std::string::npos) << out;

    // Ending the line, the span's width trails after the last text.
    LayoutLine tail = line;
    tail.annotations[0].start = tail.annotations[1].start = 4;
    tail.annotations[0].end = tail.annotations[1].end = 6;
    w.text = "abcdXY";
    EXPECT_NE(w.write(tail).find(R"(>abcd<tspan class="ovra-idml-warichu" dx="7" xml:space="preserve">)"
                                 "\xE2\x80\x8B</tspan>"),
              std::string::npos);
}

TEST(LineRuns, AnnotationOnACentredLineStartsAtItsOwnX) {
    Writer w;
    w.text = "kanji";
    w.runs = {run_of(w.text)};
    LayoutLine line = line_over(w.text);
    line.anchor = "middle";
    proxy::AnnotationItem ruby;
    ruby.x = 3;
    ruby.y = 4;
    ruby.size = 6;
    ruby.text = "ka";
    ruby.fill = "#000000";
    ruby.start = 0;
    ruby.end = 2;
    line.annotations = {ruby};
    const std::string out = w.write(line);
    EXPECT_NE(out.find(R"(<tspan x="3" y="4" text-anchor="start" style="font-size:6px" class="ovra-idml-ruby")"
                       R"( data-idml-annot="0,2" xml:space="preserve">ka</tspan>)"),
              std::string::npos)
        << out;
    EXPECT_EQ(w.stats.run_tspans, 1);
    EXPECT_EQ(w.stats.lines, 1);
}

TEST(LineBidi, EveryPieceIsDirected) {
    Writer w;
    w.text = "ab12";
    ResolvedTextAttrs arabic;
    arabic.digits_type = "ArabicDigits";
    w.runs = {run_of("ab"), run_of("12", arabic)};
    LayoutLine line = line_over(w.text);
    line.style_runs = {{0, 0, 2}, {1, 2, 4}};
    proxy::VisualRun rtl;
    rtl.level = 1;
    rtl.ranges = {{1, 2, 4}};
    proxy::VisualRun ltr;
    ltr.level = 0;
    ltr.ranges = {{0, 0, 2}, {7, 0, 2}, {0, 2, 2}};  // a bad run index and an empty piece are skipped
    line.visual_runs = {rtl, ltr};
    EXPECT_EQ(w.write(line),
              std::string(kHead) +
                  R"(<tspan xml:space="preserve" direction="rtl" unicode-bidi="bidi-override" data-idml-bidi="1">)"
                  "\xD9\xA1\xD9\xA2</tspan>"
                  R"(<tspan xml:space="preserve" direction="ltr" unicode-bidi="bidi-override" data-idml-bidi="0">ab</tspan></tspan>)");
    EXPECT_EQ(w.stats.run_tspans, 2);
}

TEST(LineForms, DropCapGlyphsAndListMarker) {
    Writer w;
    w.text = "Ab";
    ResolvedTextAttrs red;
    red.fill_paint = "#ff0000";
    red.font_style = "Bold";
    w.runs = {run_of(w.text, red)};

    LayoutLine cap = line_over(w.text);
    cap.drop_cap_size = 36;
    cap.drop_cap_lines = 1;
    EXPECT_EQ(w.write(cap), R"(<tspan x="0" y="10" data-ovra-loff="0" xml:space="preserve" font-size="36")"
                            R"( fill="#ff0000" font-weight="bold" data-idml-dropcap="1">Ab</tspan>)");
    EXPECT_EQ(w.stats.drop_cap_tspans, 1);
    EXPECT_EQ(w.stats.lines, 0);

    LayoutLine glyphs = line_over(w.text);
    glyphs.statistics = true;
    glyphs.glyphs = {{1, 2, 90, 0, "A", true, 50}, {3, 4, 0, 1, "", false, 0}, {5, 6, 0, 9, "z", false, 0}};
    EXPECT_EQ(w.write(glyphs),
              std::string(kHead).substr(0, std::string(kHead).size() - 1) + ">" +
                  R"(<tspan x="1" y="2" rotate="90" data-ovra-vcell="1" style="font-weight:bold;fill:#ff0000;")"
                  R"( data-ovra-hscale="50" xml:space="preserve">A</tspan>)"
                  R"(<tspan x="5" y="6" xml:space="preserve">z</tspan></tspan>)");
    EXPECT_EQ(w.stats.glyph_tspans, 2);
    EXPECT_EQ(w.stats.glyph_stat_lines, 1);

    Writer m;
    m.text = "item";
    m.runs = {run_of(m.text)};
    LayoutLine listed = line_over(m.text);
    auto marker = std::make_shared<proxy::ListMarker>();
    marker->text = "1.";
    listed.list_marker = marker;
    listed.list_marker_x = -12;
    EXPECT_EQ(m.write(listed), std::string(kHead) +
                                   R"(item<tspan x="-12" xml:space="preserve" class="ovra-list-marker">1.</tspan></tspan>)");
    auto empty = std::make_shared<proxy::ListMarker>();
    listed.list_marker = empty;
    EXPECT_EQ(m.write(listed), std::string(kHead) + "item</tspan>");
}

TEST(LineForms, JustificationAndFirstBaseline) {
    Writer w;
    w.text = "ab";
    w.runs = {run_of(w.text)};
    LayoutLine line = line_over(w.text);
    line.word_space_adjust = 1.23456;
    line.glyph_scale = 0.98;
    const std::string out = w.write(line);
    EXPECT_NE(out.find(R"( word-spacing="1.235" data-ovra-hscale="98">)"), std::string::npos) << out;

    struct Case {
        const char* setting;
        double minimum;
        const char* attrs;
    };
    const Case cases[] = {
        {"", 0, R"( data-ovra-firstbaseline="ascent")"},
        {"CapHeight", 4.5, R"( data-ovra-firstbaseline="cap" data-ovra-firstbaseline-min="4.5")"},
        {"FixedHeight", 0, R"( data-ovra-firstbaseline="fixed:0")"},
        {"XHeight", 1e-7, R"( data-ovra-firstbaseline="xheight" data-ovra-firstbaseline-min="1e-07")"},
        {"Bogus", 3, ""},
    };
    for (const Case& c : cases) {
        std::string tag;
        proxy::append_first_baseline_attrs(tag, c.setting, c.minimum);
        EXPECT_EQ(tag, c.attrs) << c.setting;
    }
}

TEST(LineForms, SpaceRunClipsToTheFrame) {
    ResolvedTextAttrs big;
    big.point_size = 20;
    std::string out;
    proxy::append_space_run(out, 100, 0, 3, 101, 50, big, {});
    EXPECT_EQ(out, R"(<tspan data-begin="0" data-end="2" style="font-size:20px;"/>)");
    out.clear();
    proxy::append_space_run(out, 100, 0, 3, 200, 50, big, {});
    EXPECT_EQ(out, "");
}
