// List markers: numbering with the restart policies and separate lists, levels out of range,
// the 32-bit start number, bullets (glyph, code point 0, text after), marker flags and empty
// markers, the marker's character style and bullet font, and the width function.
#include "text/story/list_markers.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/idml/resources/resources_test_doc.h"

namespace fx = qv::test::modelfx;
using idml::proxy::ListAttrs;
using idml::proxy::ResolvedParaAttrs;
using idml::proxy::StoryRun;

namespace {

const char* kGraphic =
    "\t<Color Self=\"Color/Black\" Model=\"Process\" Space=\"RGB\" ColorValue=\"0 0 0\"/>\n"
    "\t<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\"/>\n"
    "\t<Swatch Self=\"Swatch/None\" Name=\"None\"/>\n";

std::string styles() {
    return std::string(fx::kDecl) + "<idPkg:Styles " + fx::kNs +
           ">\n<RootCharacterStyleGroup>"
           "<CharacterStyle Self=\"CharacterStyle/Base\" Name=\"Base\" FontStyle=\"Bold\" "
           "PointSize=\"0\"><Properties><AppliedFont type=\"string\">Serif A</AppliedFont>"
           "</Properties></CharacterStyle>"
           "<CharacterStyle Self=\"CharacterStyle/Num\" Name=\"Num\" FillColor=\"Color/Red\" "
           "PointSize=\"8\" FontStyle=\"\"><Properties><BasedOn type=\"object\">"
           "CharacterStyle/Base</BasedOn></Properties></CharacterStyle>"
           "<CharacterStyle Self=\"CharacterStyle/Clear\" Name=\"Clear\" "
           "FillColor=\"Swatch/None\"/>"
           "</RootCharacterStyleGroup>\n</idPkg:Styles>\n";
}

struct ListDoc : fx::Doc {
    ListDoc()
        : fx::Doc([] {
              auto parts = qv::test::resfx::parts_with_graphic(kGraphic);
              parts["Resources/Styles.xml"] = styles();
              return parts;
          }()) {}
};

ResolvedParaAttrs numbered(std::int32_t level, const std::string& list = "L",
                           const std::string& policy = "AnyPreviousLevel") {
    ResolvedParaAttrs p;
    p.list.BulletsAndNumberingListType = "NumberedList";
    p.list.NumberingLevel = level;
    p.list.AppliedNumberingList = list;
    p.list.RestartPolicy = policy;
    return p;
}

ResolvedParaAttrs bulleted() {
    ResolvedParaAttrs p;
    p.list.BulletsAndNumberingListType = "BulletList";
    return p;
}

std::vector<std::int32_t> numbers(ListDoc& d, std::vector<ResolvedParaAttrs>& paras) {
    idml::proxy::build_list_markers(*d.model, paras, {}, {});
    std::vector<std::int32_t> out;
    for (const auto& p : paras) out.push_back(p.list_marker ? p.list_marker->number : -1);
    return out;
}

}  // namespace

TEST(ListMarkers, RestartPolicies) {
    ListDoc d;
    using V = std::vector<std::int32_t>;
    {
        // A level-2 item between two level-1 items does not restart level 1.
        std::vector<ResolvedParaAttrs> p = {numbered(1), numbered(1), numbered(2), numbered(1)};
        EXPECT_EQ(numbers(d, p), (V{1, 2, 1, 3}));
        EXPECT_EQ(p[3].list_marker->text, "3.");
        EXPECT_TRUE(p[3].list_marker->has_tab);
    }
    {
        // A level-1 item numbered since level 2 was last numbered restarts level 2.
        std::vector<ResolvedParaAttrs> p = {numbered(1), numbered(2), numbered(2), numbered(1),
                                            numbered(2)};
        EXPECT_EQ(numbers(d, p), (V{1, 1, 2, 2, 1}));
    }
    {
        // Without the restart policy the level goes on counting.
        std::vector<ResolvedParaAttrs> p = {numbered(1), numbered(2), numbered(1), numbered(2)};
        for (auto& q : p) q.list.NumberingApplyRestartPolicy = false;
        EXPECT_EQ(numbers(d, p), (V{1, 1, 2, 2}));
    }
    {
        // Only level 2 restarts level 3; a level-1 item does not.
        std::vector<ResolvedParaAttrs> p = {numbered(3), numbered(1), numbered(3), numbered(2),
                                            numbered(3)};
        for (auto& q : p) q.list.RestartPolicy = "AfterSpecificLevel", q.list.UpperLevel = 2;
        EXPECT_EQ(numbers(d, p), (V{1, 1, 2, 1, 1}));
    }
    {
        // Levels 1 to 2 restart level 4; level 3 does not. An upper level past 9 is capped.
        std::vector<ResolvedParaAttrs> p = {numbered(4), numbered(3), numbered(4), numbered(1),
                                            numbered(4)};
        for (auto& q : p)
            q.list.RestartPolicy = "RangeOfLevels", q.list.LowerLevel = -3, q.list.UpperLevel = 2;
        EXPECT_EQ(numbers(d, p), (V{1, 1, 2, 1, 1}));
        std::vector<ResolvedParaAttrs> r = {numbered(4), numbered(9), numbered(4)};
        for (auto& q : r)
            q.list.RestartPolicy = "RangeOfLevels", q.list.LowerLevel = 5,
            q.list.UpperLevel = 2147483647;
        EXPECT_EQ(numbers(d, r), (V{1, 1, 1}));
    }
    {
        // Not continuing restarts every item; separate lists count apart.
        std::vector<ResolvedParaAttrs> p = {numbered(1, "A"), numbered(1, "B"), numbered(1, "A"),
                                            numbered(1, "A")};
        p[3].list.NumberingContinue = false;
        p[3].list.NumberingStartAt = 7;
        EXPECT_EQ(numbers(d, p), (V{1, 1, 2, 7}));
    }
}

TEST(ListMarkers, LevelsAreClampedAndNumbersSaturate) {
    ListDoc d;
    std::vector<ResolvedParaAttrs> p = {numbered(15), numbered(9), numbered(0), numbered(-4)};
    for (auto& q : p) q.list.NumberingExpression = "^9|^1";
    EXPECT_EQ(numbers(d, p), (std::vector<std::int32_t>{1, 2, 1, 2}));
    EXPECT_EQ(p[1].list_marker->text, "2|");
    EXPECT_EQ(p[3].list_marker->text, "2|2");
    EXPECT_FALSE(p[3].list_marker->has_tab);

    // The next number after the largest 32-bit start stays the largest (no overflow).
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    std::vector<ResolvedParaAttrs> big = {numbered(1), numbered(1), numbered(1)};
    big[0].list.NumberingStartAt = max;
    EXPECT_EQ(numbers(d, big), (std::vector<std::int32_t>{max, max, max}));
    EXPECT_EQ(big[2].list_marker->text, "2147483647.");
}

TEST(ListMarkers, Bullets) {
    ListDoc d;
    std::vector<ResolvedParaAttrs> p = {bulleted(), bulleted(), bulleted(), bulleted()};
    p[0].list.BulletCharacterType = "GlyphWithFont";
    p[1].list.BulletCharacterValue = 0;
    p[2].list.BulletCharacterValue = 0x2013;
    p[2].list.BulletsTextAfter = "^>";
    p[2].list.BulletsAlignment = "RightAlign";
    p[3].list.BulletsTextAfter = "";
    idml::proxy::build_list_markers(*d.model, p, {}, {});
    EXPECT_EQ(p[0].list_marker->text, "\xE2\x80\xA2");
    EXPECT_TRUE(p[0].list_marker->glyph_with_font);
    EXPECT_EQ(p[1].list_marker->text, "\xE2\x80\xA2");
    EXPECT_FALSE(p[1].list_marker->glyph_with_font);
    EXPECT_EQ(p[2].list_marker->text, "\xE2\x80\x93\xE2\x80\x82");
    EXPECT_FALSE(p[2].list_marker->has_tab);
    EXPECT_EQ(p[2].list_marker->alignment, "r");
    EXPECT_EQ(p[2].list_marker->number, 0);
    EXPECT_FALSE(p[3].list_marker->has_tab);
}

TEST(ListMarkers, WhoGetsAMarkerAndItsWidth) {
    ListDoc d;
    int calls = 0;
    svgscene::AreaMeasure width = [&](const std::string& text, const svgscene::AreaFont& font) {
        ++calls;
        return static_cast<double>(text.size()) * font.size;
    };
    std::vector<ResolvedParaAttrs> plain(3);
    idml::proxy::build_list_markers(*d.model, plain, {}, width);
    EXPECT_EQ(calls, 0);
    for (const auto& q : plain) EXPECT_FALSE(q.list_marker);

    std::vector<ResolvedParaAttrs> p = {numbered(1), numbered(1), numbered(1), ResolvedParaAttrs{},
                                        numbered(1)};
    p[1].continues_after_table = true;  // the marker flag: no marker, and no number used
    p[2].list.NumberingExpression = "^t";
    p[4].list.NumberingExpression = "";
    p[4].marker_width = 99;
    std::vector<StoryRun> runs(3);
    runs[0].paragraph = 2;
    runs[0].attrs.point_size = 10;
    runs[1].paragraph = 2;
    runs[1].attrs.point_size = 50;
    runs[2].paragraph = 40;  // no such paragraph
    idml::proxy::build_list_markers(*d.model, p, runs, width);
    ASSERT_TRUE(p[0].list_marker);
    EXPECT_EQ(p[0].list_marker->text, "1.");
    EXPECT_EQ(p[0].marker_width, 2 * 12.0);  // a paragraph without runs: default size
    EXPECT_FALSE(p[1].list_marker);
    ASSERT_TRUE(p[2].list_marker);
    EXPECT_EQ(p[2].list_marker->text, "");
    EXPECT_TRUE(p[2].list_marker->has_tab);
    EXPECT_EQ(p[2].list_marker->number, 2);
    EXPECT_EQ(p[2].list_marker->attrs.point_size, 10);  // the first run of the paragraph
    EXPECT_EQ(p[2].marker_width, 0);
    EXPECT_FALSE(p[3].list_marker);
    EXPECT_FALSE(p[4].list_marker);  // nothing to draw: the slots stay as they were
    EXPECT_EQ(p[4].marker_width, 99);
    EXPECT_EQ(calls, 2);
}

TEST(ListMarkers, MarkerAttributes) {
    ListDoc d;
    idml::proxy::ResolvedTextAttrs base;
    base.font_family = "Body";
    base.point_size = 11;
    base.fill_tint = 50;
    base.substitute_family = "Other";
    base.font_substituted = true;
    base.font_missing = true;

    ListAttrs list;
    list.BulletsAndNumberingListType = "NumberedList";
    list.NumberingCharacterStyle = "CharacterStyle/$ID/[No character style]";
    list.BulletsFont = "Ignored";  // only bullets take the bullet font
    idml::proxy::ResolvedTextAttrs a = idml::proxy::marker_attrs(*d.model, base, list);
    EXPECT_EQ(a.font_family, "Body");
    EXPECT_EQ(a.substitute_family, "");
    EXPECT_FALSE(a.font_substituted);
    EXPECT_FALSE(a.font_missing);

    // Through the based-on chain: the family of Base, Num's size and colour at the base tint;
    // Num's own empty FontStyle hides Base's and gives nothing.
    list.NumberingCharacterStyle = "CharacterStyle/Num";
    a = idml::proxy::marker_attrs(*d.model, base, list);
    EXPECT_EQ(a.font_family, "Serif A");
    EXPECT_EQ(a.font_style, "Regular");
    EXPECT_EQ(a.point_size, 8);
    EXPECT_EQ(a.fill_color, "Color/Red");
    EXPECT_EQ(a.fill_paint, "#ff8080");

    list.BulletsAndNumberingListType = "BulletList";
    list.BulletsCharacterStyle = "CharacterStyle/Base";
    list.BulletsFont = "Dingbats";
    list.BulletsFontStyle = "";
    a = idml::proxy::marker_attrs(*d.model, base, list);
    EXPECT_EQ(a.font_family, "Dingbats");
    EXPECT_EQ(a.font_style, "Bold");
    EXPECT_EQ(a.point_size, 11);  // a size of 0 is not taken
    EXPECT_EQ(a.fill_paint, base.fill_paint);

    list.BulletsCharacterStyle = "CharacterStyle/Clear";
    EXPECT_EQ(idml::proxy::marker_attrs(*d.model, base, list).fill_paint, "none");
    list.BulletsCharacterStyle = "CharacterStyle/Missing";
    EXPECT_EQ(idml::proxy::marker_attrs(*d.model, base, list).font_style, base.font_style);
}

TEST(ListMarkers, EqualityAndAlignmentCodes) {
    auto a = std::make_shared<const idml::proxy::ListMarker>();
    auto b = std::make_shared<idml::proxy::ListMarker>();
    EXPECT_TRUE(idml::proxy::same_marker(a, b));
    EXPECT_TRUE(idml::proxy::same_marker(nullptr, nullptr));
    EXPECT_FALSE(idml::proxy::same_marker(a, nullptr));
    b->attrs.point_size = 13;
    EXPECT_FALSE(idml::proxy::same_marker(a, b));
    b->attrs.point_size = 12;
    b->attrs.underline.on = true;  // equality of runs compares the underline too
    EXPECT_FALSE(idml::proxy::same_marker(a, b));

    EXPECT_EQ(idml::proxy::marker_alignment_code("CenterAlign"), "c");
    EXPECT_EQ(idml::proxy::marker_alignment_code("RightAlign"), "r");
    EXPECT_EQ(idml::proxy::marker_alignment_code("rightalign"), "l");
    EXPECT_TRUE(idml::proxy::is_bullet_list("BulletList"));
    EXPECT_FALSE(idml::proxy::is_numbered_list("NumberedList "));
}
