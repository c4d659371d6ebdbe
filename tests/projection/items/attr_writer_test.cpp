// The attribute writer: escapes, the shortest round-trip number text (also under a comma locale),
// transforms, matrix keys, transparency and the small predicates of the item and text writers.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>

#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "tests/projection/projection_test_doc.h"

using namespace idml::proxy;

TEST(ProjectionNumbers, ShortestRoundTripText) {
    std::setlocale(LC_ALL, "");  // the German-locale run must not change a single byte
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},       {1, "1"},           {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1e-07"},    {-0.0, "-0"},       {inf, "0"},
        {-inf, "0"},        {std::nan(""), "0"}, {1e300, "1e+300"},
        {123456.789, "123456.789"}, {-612, "-612"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(idml::number_text(c.value), c.text);
    }
    EXPECT_EQ(number_list_text({}), "");
    EXPECT_EQ(number_list_text({1.5, -2, 0.1 + 0.2}), "1.5 -2 0.30000000000000004");
}

TEST(ProjectionNumbers, TransformAndMatrixTexts) {
    std::setlocale(LC_ALL, "");
    const struct {
        idml::Mat2x3 m;
        const char* transform;
        const char* matrix;
    } cases[] = {
        {{}, "translate(0, 0)", "matrix(1 0 0 1 0 0)"},
        {{1, 0, 0, 1, 12.5, -3}, "translate(12.5, -3)", "matrix(1 0 0 1 12.5 -3)"},
        {{1.0000000001, 0, 0, 1, 0, 0}, "matrix(1.0000000001 0 0 1 0 0)",
         "matrix(1.0000000001 0 0 1 0 0)"},
        {{0, 1, -1, 0, 0.5, 1e-7}, "matrix(0 1 -1 0 0.5 1e-07)", "matrix(0 1 -1 0 0.5 1e-07)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transform_text(c.m), c.transform);
        EXPECT_EQ(svg_matrix_text(c.m), c.matrix);
    }
    EXPECT_EQ(matrix_key_text("u1", {1, 0, 0, 1, 12.34567, -0.00004}),
              "u1|1.0000 0.0000 0.0000 1.0000 12.3457 -0.0000");
}

TEST(AttrWriter, EscapesOnlyTheFourCharactersAndTheTextVariantAlsoControlCharacters) {
    std::string plain, text;
    append_svg_attr(plain, "v", "a\"<b>&\tc\nd\xC3\xA9");
    append_svg_text_attr(text, "v", "a\"<b>&\tc\nd\r");
    EXPECT_EQ(plain, " v=\"a&quot;&lt;b&gt;&amp;\tc\nd\xC3\xA9\"");
    EXPECT_EQ(text, " v=\"a&quot;&lt;b&gt;&amp;&#9;c&#10;d&#13;\"");
}

TEST(AttrWriter, TransparencyAttributesAndOpacities) {
    TransparencyAttrs t;
    std::string none;
    t.append_attrs(none);
    EXPECT_EQ(none, "");
    t.object.blend_mode = "Multiply";
    t.object.knockout_group = true;
    t.object.isolate_blending = true;
    t.fill.opacity = 99.5;
    t.fill.blend_mode = "Normal";
    t.stroke.opacity = -20;
    t.stroke.blend_mode = "SoftLight";
    t.content.opacity = 50;
    t.content.blend_mode = "Bogus";
    std::string out;
    t.append_attrs(out);
    EXPECT_EQ(out,
              " mix-blend-mode=\"multiply\" data-ovra-knockout=\"true\" data-ovra-isolate=\"true\""
              " fill-opacity=\"0.995\" stroke-opacity=\"-0.2\" data-ovra-stroke-blend=\"soft-light\""
              " data-idml-content-opacity=\"0.5\"");
    const struct {
        double object, content;
        bool object_written;
        double object_value;
        bool content_written;
        double content_value;
    } cases[] = {
        {100, 100, false, 0, false, 0}, {-5, 100, true, 0, true, 0},
        {150, 100, false, 0, false, 0}, {50, 50, true, 0.5, true, 0.25},
        {100, 200, false, 0, false, 0},
    };
    for (const auto& c : cases) {
        TransparencyAttrs u;
        u.object.opacity = c.object;
        u.content.opacity = c.content;
        double v = 7;
        EXPECT_EQ(u.object_opacity(v), c.object_written);
        if (c.object_written) {
            EXPECT_EQ(v, c.object_value);
        }
        double w = 7;
        EXPECT_EQ(u.content_opacity(w), c.content_written);
        if (c.content_written) {
            EXPECT_EQ(w, c.content_value);
        }
    }
}

TEST(AttrWriter, SmallPredicates) {
    EXPECT_EQ(svg_line_cap("RoundEndCap"), "round");
    EXPECT_EQ(svg_line_cap("ProjectingEndCap"), "square");
    EXPECT_EQ(svg_line_cap("ButtEndCap"), "");
    EXPECT_EQ(strip_soft_hyphens("ab\xC2\xAD" "cd\xC2"), "abcd\xC2");
    EXPECT_EQ(display_text(false, "a\xC2\xAD" "b"), "a\xC2\xAD" "b");
    EXPECT_EQ(display_text(true, "a\xC2\xAD" "b"), "ab");
    ResolvedTextAttrs base, small, sup;
    small.capitalization = "CapToSmallCap";
    sup.position = "OTDenominator";
    EXPECT_FALSE(needs_glyph_markup(base, {base, base}, {}));
    EXPECT_TRUE(needs_glyph_markup(base, {base, small}, {}));
    EXPECT_TRUE(needs_glyph_markup(base, {}, {sup}));
    EXPECT_TRUE(needs_glyph_markup(sup, {}, {}));
    EXPECT_FALSE(has_kerning_value(base));
    base.kerning_value = std::nan("");
    EXPECT_TRUE(has_kerning_value(base));
}

TEST(AttrWriter, ItemAttributesThroughTheModel) {
    using namespace qv::test::projfx;
    DocSpec spec;
    spec.styles_inner =
        "<ObjectStyle Self=\"ObjectStyle/np\" Name=\"np\" Nonprinting=\"true\" EnableTextWrapAndOthers=\"true\">"
        "<TextWrapPreference TextWrapMode=\"BoundingBoxTextWrap\"/></ObjectStyle>";
    spec.spreads.push_back(
        {"s1", "1 0 0 1 0 0",
         page("p1", 0, 0, 612, 792) +
             rect("r1", "", " LocalDisplaySetting=\"HighQuality\" OverprintFill=\"true\"") +
             rect("r2", "", " LocalDisplaySetting=\"Default\" AppliedObjectStyle=\"ObjectStyle/np\"") +
             rect("r3", "<TextWrapPreference TextWrapMode=\"None\"/>",
                  " AppliedObjectStyle=\"ObjectStyle/np\"") +
             rect("r4", "<TextWrapPreference/><TextWrapPreference TextWrapMode=\"None\"/>") +
             rect("r5", "<TextWrapPreference/>"),
         ""});
    Doc doc(spec);
    idml::DocModel& m = *doc.model;
    std::string a1, a2;
    append_display_attr(doc.item("r1"), a1);
    append_output_attrs(m, doc.item("r1"), a1);
    append_display_attr(doc.item("r2"), a2);
    append_output_attrs(m, doc.item("r2"), a2);
    EXPECT_EQ(a1, " data-idml-display=\"HighQuality\" data-idml-overprint-fill=\"true\"");
    EXPECT_EQ(a2, " data-idml-nonprinting=\"true\"");
    EXPECT_FALSE(text_wrap_is_none(m, doc.item("r2")));  // the style wraps
    EXPECT_TRUE(text_wrap_is_none(m, doc.item("r3")));   // the item's own mode wins
    EXPECT_FALSE(text_wrap_is_none(m, doc.item("r4")));  // two preferences
    EXPECT_FALSE(text_wrap_is_none(m, doc.item("r5")));  // a preference naming no mode wraps
    EXPECT_TRUE(text_wrap_is_none(m, doc.item("r1")));
    EXPECT_FALSE(text_wrap_is_none(m, idml::PageItemModel{}));
}
