// Placing ruby, kenten and warichu marks on composed lines: ruby distribution by alignment,
// overhanging ruby, kenten skipping spaces, warichu stacks, drop-cap fragments and continued
// stretches, and the vertical column placement.
#include "text/composer/annotation_marks.h"

#include <gtest/gtest.h>

#include <memory>

#include "text/composer/area_text_scan.h"

using svgscene::AnnotMark;
using svgscene::AreaAnnot;
using svgscene::AreaFont;
using svgscene::AreaReflow;
using svgscene::AreaTspan;

namespace {

// Every character one em wide, so widths are reckoned by hand.
const svgscene::AreaMeasureFn kPerChar = [](const std::string& text, const AreaFont& font) {
    double n = 0;
    for (std::size_t at = 0; at < text.size(); ++n) (void)svgscene::decode_utf8(text, at);
    return n * font.size;
};

struct Fixture {
    std::string text;
    std::size_t from = 0, to = 0;  // the annotated bytes
    std::shared_ptr<const AreaAnnot> annotation;
    svgscene::AreaStyleHooks hooks;
    svgscene::AreaAttrs attrs;

    Fixture(std::string t, std::size_t f, std::size_t e, AreaAnnot a)
        : text(std::move(t)), from(f), to(e), annotation(std::make_shared<AreaAnnot>(a)) {
        attrs.font.size = 12;
        hooks.font_at = [this](std::size_t offset) {
            AreaFont font = attrs.font;
            if (offset >= from && offset < to) font.annotation = annotation;
            return font;
        };
    }

    AreaReflow place(std::size_t start, std::size_t end, double font_size = 0) const {
        AreaReflow r;
        AreaTspan line;
        line.x = 10;
        line.y = 100;
        line.text_start = start;
        line.text_end = end;
        line.font_size = font_size;
        r.lines.push_back(line);
        svgscene::place_annotation_marks(r, text, attrs, kPerChar, &hooks);
        return r;
    }
};

AreaAnnot ruby(const char* text, bool auto_align) {
    AreaAnnot a;
    a.ruby_on = true;
    a.ruby_text = text;
    a.ruby_alignment = 4;  // JIS
    a.ruby_auto_align = auto_align;
    a.ruby_parent_scaling = 50;
    return a;
}

std::vector<double> xs(const AreaReflow& r) {
    std::vector<double> out;
    for (const AnnotMark& m : r.lines.at(0).marks) out.push_back(m.x);
    return out;
}

}  // namespace

TEST(AnnotationMarks, HorizontalPlacementTable) {
    const std::string kanji = "\xE6\xBC\xA2\xE5\xAD\x97";  // two ideographs, 24 wide at 12 pt
    AreaAnnot kenten;
    kenten.kenten_kind = 3;
    kenten.kenten_font_size = 6;
    AreaAnnot warichu;
    warichu.warichu_on = true;
    warichu.warichu_lines = 3;
    warichu.warichu_size = 50;
    warichu.warichu_alignment = 6;
    AreaAnnot empty_custom;
    empty_custom.kenten_kind = 11;
    const struct {
        const char* name;
        Fixture fixture;
        std::size_t start, end;
        double fragment_size;
        std::vector<double> x;
        std::uint32_t skipped;
    } cases[] = {
        // three 6-pt ruby characters over 24 pt: 6 pt spare, JIS 1-2-1 gives 1 + 2 + 2 + 1
        {"ruby JIS", Fixture(kanji, 0, 6, ruby("abc", true)), 0, 6, 0, {11, 19, 27}, 0},
        // automatic alignment off: centred with no gaps
        {"ruby centred", Fixture(kanji, 0, 6, ruby("abc", false)), 0, 6, 0, {13, 19, 25}, 0},
        // four 6-pt ruby characters over one 12-pt character overhang 6 on each side
        {"ruby overhang", Fixture("x", 0, 1, ruby("abcd", true)), 0, 1, 0, {4, 10, 16, 22}, 0},
        // three ideographs and a space: marks centred on the ideographs only
        {"kenten", Fixture(kanji + " \xE5\xAD\x97", 0, 10, kenten), 0, 10, 0, {13, 25, 49}, 0},
        {"kenten custom empty", Fixture(kanji, 0, 6, empty_custom), 0, 6, 0, {}, 0},
        // six characters (72 pt) in three 6-pt lines of two characters (12 pt) centred
        {"warichu", Fixture("abcdef", 0, 6, warichu), 0, 6, 0, {40, 40, 40}, 0},
        {"drop cap fragment", Fixture(kanji, 0, 6, ruby("abc", true)), 0, 6, 30, {}, 0},
        // the line starts inside a ruby stretch begun on the line before
        {"ruby continued", Fixture(kanji, 0, 6, ruby("abc", true)), 3, 6, 0, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AreaReflow r = c.fixture.place(c.start, c.end, c.fragment_size);
        EXPECT_EQ(xs(r), c.x);
        EXPECT_EQ(r.skipped_annotations, c.skipped);
    }
}

TEST(AnnotationMarks, BaselinesSizesAndCounters) {
    const std::string kanji = "\xE6\xBC\xA2\xE5\xAD\x97";
    AreaReflow r = Fixture(kanji, 0, 6, ruby("abc", true)).place(0, 6);
    ASSERT_EQ(r.lines[0].marks.size(), 3u);
    for (const AnnotMark& m : r.lines[0].marks) {
        EXPECT_EQ(m.kind, 0);
        EXPECT_DOUBLE_EQ(m.y, 100 - 12 * 0.8 - 6 * 0.2);
        EXPECT_EQ(m.size, 6);
        EXPECT_EQ(m.base_start, 0u);
        EXPECT_EQ(m.base_end, 6u);
    }
    EXPECT_EQ(r.ruby_groups, 1u);
    EXPECT_EQ(r.ruby_characters, 3u);

    AreaAnnot w;
    w.warichu_on = true;
    w.warichu_lines = 3;
    w.warichu_size = 50;
    r = Fixture("abcdef", 0, 6, w).place(0, 6);
    ASSERT_EQ(r.lines[0].marks.size(), 3u);
    // 18 pt of lines centred in the 12-pt em box: the top 3 pt above it
    const double top = 100 - 9.6 - 3;
    for (std::size_t i = 0; i < 3; ++i) {
        const AnnotMark& m = r.lines[0].marks[i];
        EXPECT_DOUBLE_EQ(m.y, 6.0 * static_cast<double>(i) + top + 4.8);
        EXPECT_EQ(m.size, 6);
        EXPECT_EQ(m.x, 10) << "alignment 0 starts at the segment";
        EXPECT_EQ(m.line_index, static_cast<std::int32_t>(i));
        EXPECT_EQ(m.first, i == 0);
        EXPECT_TRUE(m.warichu);
        EXPECT_EQ(m.extent, 72);
        EXPECT_EQ(m.base_start, 2 * i);
    }
    EXPECT_EQ(r.warichu_groups, 1u);
    EXPECT_EQ(r.warichu_lines, 3u);
}

TEST(AnnotationMarks, VerticalColumnRubyAndKenten) {
    const std::string kanji = "\xE6\xBC\xA2\xE5\xAD\x97";
    AreaAnnot a = ruby("ab", true);
    a.kenten_kind = 3;
    Fixture f(kanji, 0, 6, a);
    AreaReflow r;
    AreaTspan column;
    column.x = 50;
    column.has_styled_pieces = true;
    for (std::size_t i = 0; i < 2; ++i) {
        svgscene::StyledPiece p;
        p.y = 20 + 12.0 * static_cast<double>(i);
        p.font_size = 12;
        p.start = 3 * i;
        p.end = 3 * i + 3;
        p.text = kanji.substr(3 * i, 3);
        column.styled_pieces.push_back(p);
    }
    r.lines.push_back(column);
    svgscene::place_annotation_marks_vertical(r, f.text, f.attrs, kPerChar, &f.hooks);
    ASSERT_EQ(r.lines[0].marks.size(), 4u);
    // right-to-left columns: ruby to the right of the column centre, 6 pt characters
    const AnnotMark& first = r.lines[0].marks[0];
    EXPECT_EQ(first.kind, 0);
    EXPECT_DOUBLE_EQ(first.x, 50 + (6 + 3) - 3);
    EXPECT_EQ(r.ruby_characters, 2u);
    EXPECT_EQ(r.kenten_marks, 2u);
    EXPECT_EQ(r.lines[0].marks[2].kind, 1);
    EXPECT_EQ(r.lines[0].marks[3].base_start, 3u);
    // without hooks nothing is placed
    AreaReflow none;
    none.lines.push_back(column);
    svgscene::place_annotation_marks_vertical(none, f.text, f.attrs, kPerChar, nullptr);
    EXPECT_TRUE(none.lines[0].marks.empty());
}
