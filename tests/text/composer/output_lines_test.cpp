// Output lines: alignment and anchoring of every code, the justified line's word and letter
// spacing and glyph scale with their clamps, single-word justification, hyphens and soft
// hyphens in the text, drop caps and per-character placement on a frame grid.
#include "text/composer/output_lines.h"

#include <gtest/gtest.h>

using namespace svgscene;

namespace {

// 4 points per byte, whatever the font.
const AreaMeasureFn kMeasure = [](const std::string& text, const AreaFont&) {
    return 4.0 * static_cast<double>(text.size());
};

struct Fixture {
    std::string text;
    AreaAttrs attrs;
    ParaSetup setup;
    std::vector<OutputParagraph> paragraphs;
    OutputContext ctx;

    explicit Fixture(std::string t) : text(std::move(t)) {
        attrs.font.size = 8;
        paragraphs.resize(1);
        ctx.text = &text;
        ctx.attrs = &attrs;
        ctx.measure = &kMeasure;
        ctx.paragraphs = &paragraphs;
        ctx.space_width = 4;
        ctx.range_width = [this](std::size_t s, std::size_t e) {
            return 4.0 * static_cast<double>(std::min(e, text.size()) - s);
        };
        ctx.hyphen_width_at = [](std::size_t) { return 4.0; };
        ctx.font_at = [this](std::size_t) { return attrs.font; };
    }
    AreaReflow run(const std::vector<ComposedLine>& lines) {
        paragraphs[0].setup = &setup;
        AreaReflow r;
        build_output_lines(ctx, lines, r);
        return r;
    }
};

ComposedLine line(std::uint64_t start, std::uint64_t content_end, std::uint64_t next, bool last,
                  double left = 0, double right = 100) {
    ComposedLine l;
    l.start = start;
    l.content_end = content_end;
    l.next_start = next;
    l.last_in_paragraph = last;
    l.first_in_paragraph = start == 0;
    l.left = left;
    l.right = right;
    l.baseline = 20;
    l.font_size = 8;
    return l;
}

}  // namespace

TEST(OutputLines, AlignmentCodesAnchorAndCutTrailingSpaces) {
    struct Case {
        std::string align;
        std::string anchor;
        double x;
        std::string last_text;
    };
    const std::vector<Case> cases = {
        {"l", "", 0, "cc dd  "}, {"c", "middle", 50, "cc dd"}, {"r", "end", 100, "cc dd"},
        {"jl", "", 0, "cc dd  "}, {"jc", "middle", 50, "cc dd"}, {"jr", "end", 100, "cc dd"},
        {"ja", "", 0, "cc dd"},
    };
    for (const Case& c : cases) {
        Fixture f("aa bb cc dd  ");
        f.setup.align = c.align;
        f.setup.word_spacing_min = 80;
        f.setup.word_spacing_max = 133;
        const AreaReflow r = f.run({line(0, 5, 6, false), line(6, 11, 13, true)});
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_EQ(r.lines[1].text, c.last_text) << c.align;
        EXPECT_EQ(r.lines[1].text_anchor, c.anchor) << c.align;
        EXPECT_DOUBLE_EQ(r.lines[1].x, c.x) << c.align;
        const bool justified_first = c.align[0] == 'j';
        EXPECT_EQ(r.lines[0].word_spacing_extra != 0, justified_first) << c.align;
        EXPECT_EQ(r.lines[1].word_spacing_extra != 0, c.align == "ja") << c.align;
    }
}

TEST(OutputLines, WordSpacingClampsAndSlackRemains) {
    // Space width 4; 80/100/133 allows -0.8 to +1.32 per space.
    struct Case {
        double right;
        double word_extra;
        double slack;
    };
    // "aa bb cc" is 32 wide with two spaces.
    const std::vector<Case> cases = {{33, 0.5, 0}, {100, 1.32, 100 - 32 - 2.64}, {20, -0.8, 20 - 32 + 1.6}};
    for (const Case& c : cases) {
        Fixture f("aa bb cc dd");
        f.setup.align = "jl";
        f.setup.word_spacing_min = 80;
        f.setup.word_spacing_max = 133;
        const AreaReflow r = f.run({line(0, 8, 9, false, 0, c.right), line(9, 11, 11, true)});
        EXPECT_NEAR(r.lines[0].word_spacing_extra, c.word_extra, 1e-9) << c.right;
        EXPECT_NEAR(r.lines[0].justify_remainder, c.slack, 1e-9) << c.right;
        EXPECT_EQ(r.lines[0].glyph_scale, 1.0);
    }
}

TEST(OutputLines, LetterSpacingAndGlyphScaling) {
    Fixture f("abcd efgh");
    f.setup.align = "ja";
    f.setup.letter_spacing_min = -5;
    f.setup.letter_spacing_max = 10;
    f.setup.glyph_scaling_min = 90;
    f.setup.glyph_scaling_max = 110;
    // No spaces on the line, 4 characters of 4: 16 wide into 30; letters take 0.8 each at most.
    const AreaReflow r = f.run({line(0, 4, 5, false, 0, 30)});
    EXPECT_NEAR(r.lines[0].letter_spacing_extra, 0.8, 1e-9);
    const double spaced = 16 + 4 * 0.8;
    EXPECT_NEAR(r.lines[0].glyph_scale, 1.1, 1e-9);
    EXPECT_NEAR(r.lines[0].justify_remainder, 30 - spaced * 1.1, 1e-9);
}

TEST(OutputLines, SingleWordJustification) {
    for (const auto& [mode, anchor] : std::vector<std::pair<std::string, std::string>>{
             {"c", "middle"}, {"r", "end"}, {"l", ""}}) {
        Fixture f("abcdefgh ij");
        f.setup.align = "jl";
        f.setup.single_word_justification = mode;
        f.setup.word_spacing_max = 150;
        const AreaReflow r = f.run({line(0, 8, 9, false), line(9, 11, 11, true)});
        EXPECT_EQ(r.lines[0].text_anchor, anchor) << mode;
        EXPECT_EQ(r.lines[0].word_spacing_extra, 0) << mode;
        EXPECT_EQ(r.lines[0].letter_spacing_extra, 0) << mode;
    }
}

TEST(OutputLines, HyphenAndSoftHyphens) {
    Fixture f("co\xC2\xAD" "op\xC2\xAD" "er\xC2\xAD" "ate now");
    f.setup.align = "jl";
    f.setup.letter_spacing_min = -10;
    f.setup.letter_spacing_max = 10;
    f.paragraphs[0].soft_hyphens = true;
    ComposedLine first = line(0, 10, 10, false, 0, 40);  // "co-op-er"
    first.hyphenated = true;
    const AreaReflow r = f.run({first, line(10, 17, 17, true)});
    EXPECT_EQ(r.lines[0].text, "cooper-");
    EXPECT_TRUE(r.lines[0].hyphen_added);
    EXPECT_EQ(r.lines[0].soft_hyphens_removed, 2);
    // Natural width: 10 bytes of range (soft hyphens measured by the range width here) + hyphen 4.
    const double natural = 40 + 4;
    EXPECT_NEAR(r.lines[0].letter_spacing_extra, (40 - natural) / 7, 1e-9);
}

TEST(OutputLines, DropCapSpansItsLines) {
    Fixture f("Once upon a time there");
    f.paragraphs[0].drop_cap = {true, 0, 1, 30, 12, 2, 0, 0};
    ComposedLine a = line(1, 10, 11, false, 12);
    a.first_in_paragraph = true;
    ComposedLine b = line(11, 22, 22, true, 12);
    b.line_in_paragraph = 1;
    b.baseline = 32;
    const AreaReflow r = f.run({a, b});
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].text, "O");
    EXPECT_EQ(r.lines[0].drop_cap, 2);
    EXPECT_DOUBLE_EQ(r.lines[0].x, 0);
    EXPECT_DOUBLE_EQ(r.lines[0].y, 32);
    ASSERT_EQ(r.drop_caps.size(), 1u);
    EXPECT_DOUBLE_EQ(r.drop_caps[0].y, 32);
}

TEST(OutputLines, CharactersOnTheFrameGrid) {
    Fixture f("\xE6\x97\xA5\xE6\x9C\xAC" "ab");
    f.attrs.layout_grid = {true, 10, 12, 10, 3};
    f.setup.wide_on_grid = true;
    const AreaReflow r = f.run({line(0, 8, 8, true)});
    const auto& pieces = r.lines[0].styled_pieces;
    ASSERT_EQ(pieces.size(), 4u);
    // Wide characters one pitch each, the letters their measured width.
    EXPECT_DOUBLE_EQ(pieces[1].x, 10);
    EXPECT_DOUBLE_EQ(pieces[2].x, 20);
    EXPECT_DOUBLE_EQ(pieces[3].x, 24);
    EXPECT_EQ(pieces[1].start, 3u);
    EXPECT_EQ(r.counters.character_placements, 4u);
}
