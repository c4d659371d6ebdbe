// The CJK and list records: defaults and equality, the key=value texts written and read back,
// the parsers' failure reports and value rules, shared code points, and the per-thread kinsoku
// cache keyed by a document identity that is never reused.
#include "text/story/cjk_list_attrs.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "document_ops/text_resources/kinsoku_sets.h"
#include "tests/idml/model/model_test_package.h"

using idml::proxy::AnnotAttrs;
using idml::proxy::CjkParaAttrs;
using idml::proxy::ListAttrs;

namespace {

std::string random_word(std::mt19937& rng) {
    static const char kChars[] = "abcXYZ^#.,/$ 019[]";
    std::string s;
    const int n = static_cast<int>(rng() % 8);
    for (int i = 0; i < n; ++i) s += kChars[rng() % (sizeof kChars - 1)];
    // Values are written unescaped and trimmed when read: keep them readable back.
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

template <typename T>
const T& pick(std::mt19937& rng, std::initializer_list<T> list) {
    return *(list.begin() + rng() % list.size());
}

}  // namespace

TEST(CjkListAttrs, DefaultTextsAndEquality) {
    EXPECT_EQ(idml::proxy::list_attrs_text(ListAttrs{}),
              "BulletsAndNumberingListType=NoList;NumberingExpression=^#.^t;BulletsTextAfter=^t;"
              "NumberingLevel=1;NumberingContinue=true;NumberingStartAt=1;"
              "NumberingApplyRestartPolicy=true;BulletsAlignment=LeftAlign;"
              "NumberingAlignment=LeftAlign;NumberingFormat=1, 2, 3, 4...;BulletsFont=;"
              "BulletsFontStyle=;BulletsCharacterStyle=;NumberingCharacterStyle=;"
              "AppliedNumberingList=NumberingList/$ID/[Default];BulletCharacterType=UnicodeOnly;"
              "BulletCharacterValue=8226;RestartPolicy=AnyPreviousLevel;LowerLevel=0;UpperLevel=0");
    CjkParaAttrs back;
    back.Tsume = 3;
    std::string failure;
    ASSERT_TRUE(idml::proxy::parse_cjk_para_text(idml::proxy::cjk_para_text(CjkParaAttrs{}), back,
                                                 failure));
    EXPECT_EQ(back, CjkParaAttrs{});

    AnnotAttrs a;
    AnnotAttrs b;
    b.note = "cannot honour";
    b.area_annot.ruby_on = true;
    EXPECT_EQ(a, b);
    b.KentenXScale = std::nan("");
    EXPECT_NE(a, b);
    EXPECT_EQ(idml::proxy::annot_attribute_names().size(), 56u);
    EXPECT_EQ(idml::proxy::annot_attribute_names().front(), "RubyFlag");
    EXPECT_EQ(idml::proxy::annot_attribute_names().back(), "AutoTcyIncludeRoman");

    CjkParaAttrs c;
    c.kinsoku_note = "x";
    c.kinsoku_spec.type = 2;
    EXPECT_EQ(c, CjkParaAttrs{});
}

TEST(CjkListAttrs, RandomRecordsReadBackEqual) {
    std::mt19937 rng(30);
    for (int round = 0; round < 200; ++round) {
        ListAttrs l;
        l.BulletsAndNumberingListType = pick(rng, {"NoList", "BulletList", "NumberedList"});
        l.NumberingExpression = random_word(rng);
        l.BulletsTextAfter = random_word(rng);
        l.NumberingLevel = 1 + static_cast<std::int32_t>(rng() % 9);
        l.NumberingContinue = rng() % 2;
        l.NumberingStartAt = static_cast<std::int32_t>(rng());
        l.NumberingApplyRestartPolicy = rng() % 2;
        l.BulletsAlignment = pick(rng, {"LeftAlign", "CenterAlign", "RightAlign"});
        l.NumberingAlignment = pick(rng, {"LeftAlign", "CenterAlign", "RightAlign"});
        l.NumberingFormat = random_word(rng);
        l.BulletsFont = random_word(rng);
        l.BulletsFontStyle = random_word(rng);
        l.BulletsCharacterStyle = random_word(rng);
        l.NumberingCharacterStyle = random_word(rng);
        l.AppliedNumberingList = random_word(rng);
        l.BulletCharacterType = pick(rng, {"UnicodeOnly", "UnicodeWithFont", "GlyphWithFont"});
        l.BulletCharacterValue = static_cast<std::int32_t>(rng() % 0x110000);
        l.RestartPolicy = pick(rng, {"AnyPreviousLevel", "AfterSpecificLevel", "RangeOfLevels"});
        l.LowerLevel = -static_cast<std::int32_t>(rng() % 100);
        l.UpperLevel = static_cast<std::int32_t>(rng() % 100);
        ListAttrs lb;
        std::string failure;
        ASSERT_TRUE(
            idml::proxy::parse_list_attrs_text(idml::proxy::list_attrs_text(l), lb, failure))
            << failure;
        EXPECT_EQ(lb, l) << idml::proxy::list_attrs_text(l);

        CjkParaAttrs c;
        c.KinsokuSet = random_word(rng);
        c.Mojikumi = random_word(rng);
        c.KinsokuType = pick(rng, {"KinsokuPushInFirst", "KinsokuPushOutFirst",
                                   "KinsokuPushOutOnly", "KinsokuPrioritizeAdjustmentAmount"});
        c.KinsokuHangType = pick(rng, {"None", "KinsokuHangRegular", "KinsokuHangForce"});
        c.BunriKinshi = rng() % 2;
        c.Rensuuji = rng() % 2;
        c.TreatIdeographicSpaceAsSpace = rng() % 2;
        c.Tsume = std::ldexp(static_cast<double>(rng()), -static_cast<int>(rng() % 40));
        c.LeadingAki = -1.0 / (1 + rng() % 7);
        c.TrailingAki = static_cast<double>(rng() % 1000) / 7;
        c.CharacterAlignment = random_word(rng);
        c.LeadingModel = random_word(rng);
        c.CjkGridTracking = rng() % 2;
        c.GridGyoudori = static_cast<std::int32_t>(rng() % 32768);
        c.ParagraphGyoudori = rng() % 2;
        c.Jidori = static_cast<std::int32_t>(rng() % 32768);
        CjkParaAttrs cb;
        ASSERT_TRUE(idml::proxy::parse_cjk_para_text(idml::proxy::cjk_para_text(c), cb, failure))
            << failure;
        EXPECT_EQ(cb, c) << idml::proxy::cjk_para_text(c);
    }
}

TEST(CjkListAttrs, ParsersReportTheFailingPiece) {
    struct Case {
        const char* text;
        bool ok;
        const char* failure;
    };
    const Case cjk[] = {
        {"", true, ""},
        {";;", true, ""},
        {"KinsokuType=Nothing", false, "KinsokuType"},
        {"Rensuuji", false, "Rensuuji"},
        {"Jidori=2.5", false, "Jidori"},
        {"Jidori=-1", false, "Jidori"},
        {"Jidori=40000", false, "Jidori"},
        {"Jidori=nan", false, "Jidori"},
        {"Jidori=1e999", false, "Jidori"},
        {"Jidori=3", true, ""},
        {"LeadingAki=abc", true, ""},
        {"Tsume=abc", true, ""},
        {"Tsume=inf", true, ""},
        {"kinsokuSet=x", false, "kinsokuSet"},
        {" BunriKinshi = 1 ;Mojikumi=a=b", true, ""},
    };
    for (const Case& c : cjk) {
        CjkParaAttrs r;
        std::string failure = "stale";
        EXPECT_EQ(idml::proxy::parse_cjk_para_text(c.text, r, failure), c.ok) << c.text;
        EXPECT_EQ(failure, c.failure) << c.text;
    }
    CjkParaAttrs r;
    r.BunriKinshi = false;
    std::string failure;
    ASSERT_TRUE(idml::proxy::parse_cjk_para_text(
        "LeadingAki=abc;Tsume=abc;Jidori=3;BunriKinshi=1;Mojikumi=a=b", r, failure));
    EXPECT_EQ(r.LeadingAki, -1);
    EXPECT_EQ(r.Tsume, 0);
    EXPECT_EQ(r.Jidori, 3);
    EXPECT_TRUE(r.BunriKinshi);
    EXPECT_EQ(r.Mojikumi, "a=b");
    ASSERT_TRUE(idml::proxy::parse_cjk_para_text("BunriKinshi=yes;Tsume=inf", r, failure));
    EXPECT_FALSE(r.BunriKinshi);
    EXPECT_EQ(r.Tsume, 0);
    // Pieces before a failure stay applied.
    EXPECT_FALSE(
        idml::proxy::parse_cjk_para_text("Jidori=7;Rensuuji=x;KinsokuHangType=?", r, failure));
    EXPECT_EQ(r.Jidori, 7);
    EXPECT_EQ(failure, "KinsokuHangType");
}

TEST(CjkListAttrs, ListNumbersAreClampedOrSaturated) {
    struct Case {
        const char* piece;
        std::int32_t level;
        std::int32_t start;
    };
    const Case cases[] = {
        {"NumberingLevel=12", 9, 1},
        {"NumberingLevel=0", 1, 1},
        {"NumberingLevel=x", 1, 1},
        {"NumberingLevel=4.7", 4, 1},
        {"NumberingLevel=99999999999", 9, 1},
        {"NumberingStartAt=99999999999", 1, 2147483647},
        {"NumberingStartAt=-99999999999", 1, -2147483647 - 1},
        {"NumberingStartAt=nan", 1, 0},
        {"NumberingStartAt=1e20", 1, 1},
        {"NumberingStartAt=42abc", 1, 42},
    };
    for (const Case& c : cases) {
        ListAttrs r;
        std::string failure;
        EXPECT_TRUE(idml::proxy::parse_list_attrs_text(c.piece, r, failure)) << c.piece;
        EXPECT_EQ(r.NumberingLevel, c.level) << c.piece;
        EXPECT_EQ(r.NumberingStartAt, c.start) << c.piece;
    }
    ListAttrs r;
    std::string failure;
    EXPECT_FALSE(idml::proxy::parse_list_attrs_text("BulletsAlignment=Justify", r, failure));
    EXPECT_EQ(failure, "BulletsAlignment");
    EXPECT_FALSE(idml::proxy::parse_list_attrs_text("RestartPolicy=", r, failure));
    EXPECT_EQ(failure, "RestartPolicy");
}

TEST(CjkListAttrs, SharedCodePoints) {
    EXPECT_EQ(idml::proxy::shared_code_points(""), nullptr);
    const auto points = idml::proxy::shared_code_points("\xE3\x80\x81)\xFF");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(*points, (svgscene::CodePointSet{0x3001, ')', 0xFF}));
}

TEST(KinsokuSetCache, KeyedByADocumentIdentityThatIsNeverReused) {
    idml::PackageScene package;
    ASSERT_TRUE(qv::test::modelfx::load(package));
    // Two models built one after the other in the same storage share an address, never a
    // serial: the second must not be answered from the first one's cache entry.
    std::optional<idml::DocModel> slot;
    slot.emplace(&package);
    const idml::DocModel* first_address = &*slot;
    const std::uint64_t first = slot->serial();
    const idml::KinsokuSetDescription a = slot->kinsoku_set_cached("HardKinsoku");
    EXPECT_EQ(a.status, idml::KinsokuSetStatus::unknown);
    EXPECT_EQ(a.name, "HardKinsoku");
    EXPECT_FALSE(a.report.empty());
    slot.reset();
    slot.emplace(&package);
    EXPECT_EQ(&*slot, first_address);
    EXPECT_NE(slot->serial(), first);
    EXPECT_EQ(slot->kinsoku_set_cached("HardKinsoku").name, "HardKinsoku");
    EXPECT_EQ(slot->kinsoku_set_cached("SoftKinsoku").name, "SoftKinsoku");
}
