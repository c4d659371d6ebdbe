// The CJK attributes of runs and paragraphs: ruby switches and clamps, vocabularies, custom
// kenten code points and legacy tables, saturating integers, kinsoku list reuse per document,
// and the pairs of a paragraph CJK text.
#include "text/story/cjk_attrs.h"

#include <gtest/gtest.h>

#include "document_ops/text_resources/kinsoku_sets.h"
#include "tests/idml/model/model_test_package.h"
#include "text/story/story_xml.h"

namespace fx = qv::test::modelfx;

namespace {

std::string range(const std::string& self, const std::string& attrs) {
    return "<CharacterStyleRange Self=\"" + self + "\" " + attrs + "><Content>x</Content>" +
           "</CharacterStyleRange>";
}

struct CjkDoc : fx::Doc {
    explicit CjkDoc(const std::string& para_attrs, const std::string& ranges)
        : fx::Doc(fx::with("Stories/Story_u1.xml",
                           std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                               ">\n<Story Self=\"u1\"><ParagraphStyleRange Self=\"p\" " +
                               para_attrs + ">" + ranges +
                               "</ParagraphStyleRange></Story>\n</idPkg:Story>\n")) {}
    idml::proxy::AnnotAttrs annot(const std::string& self) {
        return idml::proxy::resolve_annot_attrs(*model, model->find_self("p"),
                                                model->find_self(self));
    }
    idml::proxy::CjkParaAttrs para(const std::string& self = "c") {
        return idml::proxy::resolve_cjk_para_attrs(*model, model->find_self("p"),
                                                   model->find_self(self));
    }
};

}  // namespace

TEST(CjkAttrs, RubyWarichuAndVocabularies) {
    CjkDoc d("", range("r1", "RubyFlag=\"1\" RubyString=\"\"") +
                     range("r2", "RubyFlag=\"2\" RubyString=\"ka\" RubyAlignment=\"RubyCenter\"") +
                     range("r3", "RubyFlag=\"true\" RubyString=\"ka\" RubyAlignment=\"Odd\"") +
                     range("w1", "Warichu=\"1\" WarichuLines=\"0\" WarichuSize=\"0\" "
                                 "WarichuAlignment=\"RightJustified\"") +
                     range("w2", "WarichuLines=\"1e12\" WarichuCharsBeforeBreak=\"-3\" "
                                 "AutoTcy=\"-1e30\" RubyAutoTcyDigits=\"nan\"") +
                     range("w3", "WarichuLines=\"2.9\" AutoTcy=\"1e30\" RubyOverhang=\"yes\""));
    EXPECT_FALSE(d.annot("r1").area_annot.ruby_on);
    EXPECT_FALSE(d.annot("r1").RubyFlag);
    EXPECT_TRUE(d.annot("r2").area_annot.ruby_on);
    EXPECT_EQ(d.annot("r2").area_annot.ruby_alignment, 1);
    EXPECT_FALSE(d.annot("r3").area_annot.ruby_on);
    EXPECT_EQ(d.annot("r3").area_annot.ruby_alignment, 4);

    const auto w1 = d.annot("w1");
    EXPECT_TRUE(w1.area_annot.warichu_on);
    EXPECT_EQ(w1.WarichuLines, 1u);
    EXPECT_EQ(w1.area_annot.warichu_lines, 1);
    EXPECT_EQ(w1.area_annot.warichu_size, 50);
    EXPECT_EQ(w1.area_annot.warichu_alignment, 7);
    // Out-of-range and non-finite numbers saturate or keep their value, never wrap.
    const auto w2 = d.annot("w2");
    EXPECT_EQ(w2.WarichuLines, 2147483647u);
    EXPECT_EQ(w2.area_annot.warichu_lines, 2147483647);
    EXPECT_EQ(w2.WarichuCharsBeforeBreak, 0u);
    EXPECT_EQ(w2.AutoTcy, 0u);
    EXPECT_EQ(w2.RubyAutoTcyDigits, 0u);
    const auto w3 = d.annot("w3");
    EXPECT_EQ(w3.WarichuLines, 2u);
    EXPECT_EQ(w3.AutoTcy, 2147483647u);
    EXPECT_FALSE(w3.RubyOverhang);
}

TEST(CjkAttrs, CustomKentenCodePoints) {
    const struct {
        const char* text;
        std::uint32_t cp;
    } cases[] = {{"U+25CF", 0x25CF}, {"u+25cf", 0x25CF}, {"0x25CF", 0x25CF}, {"9679", 0x25CF},
                 {"0x110000", 0},    {"U25CF", 0},       {"", 0},            {"0x", 0},
                 {"0", 0},           {"1114111", 0x10FFFF}, {"1114112", 0},  {"12a", 0},
                 {"99999999999999999999999", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(idml::proxy::kenten_code_point(c.text), c.cp);
    }

    CjkDoc d("", range("k1", "KentenKind=\"Custom\" KentenCharacterSet=\"Unicode\" "
                             "KentenCustomCharacter=\"U+25CF\"") +
                     range("k2", "KentenKind=\"Custom\" KentenCharacterSet=\"Unicode\" "
                                 "KentenCustomCharacter=\"0x110000\"") +
                     range("k3", "KentenKind=\"Custom\" KentenCharacterSet=\"ShiftJIS\" "
                                 "KentenCustomCharacter=\"81A1\"") +
                     range("k4", "KentenKind=\"Custom\" KentenCustomCharacter=\"*\"") +
                     range("k5", "KentenKind=\"KentenBullseye\" KentenCustomCharacter=\"*\""));
    EXPECT_EQ(d.annot("k1").area_annot.kenten_character, idml::proxy::utf8_of(0x25CF));
    EXPECT_EQ(d.annot("k1").area_annot.kenten_kind, 11);
    EXPECT_TRUE(d.annot("k1").note.empty());
    EXPECT_EQ(d.annot("k2").area_annot.kenten_character, "0x110000");
    EXPECT_NE(d.annot("k2").note.find("taken verbatim"), std::string::npos);
    EXPECT_EQ(d.annot("k3").area_annot.kenten_character, "");
    EXPECT_NE(d.annot("k3").note.find("KentenCharacterSet=ShiftJIS names a legacy"),
              std::string::npos);
    EXPECT_EQ(d.annot("k4").area_annot.kenten_character, "*");
    EXPECT_EQ(d.annot("k5").area_annot.kenten_character, "");
    EXPECT_EQ(d.annot("k5").area_annot.kenten_kind, 7);
}

TEST(CjkAttrs, ParagraphSettings) {
    CjkDoc d("KinsokuSet=\"Nothing\" Mojikumi=\"$ID/\" KinsokuHangType=\"KinsokuHangForce\" "
             "KinsokuType=\"KinsokuPushOutOnly\" BunriKinshi=\"0\" Rensuuji=\"\" "
             "GridGyoudori=\"1e12\" TreatIdeographicSpaceAsSpace=\"1\"",
             range("c", "Jidori=\"2.5\" Tsume=\"nan\" LeadingAki=\"0.5\"") +
                 range("c2", "Jidori=\"-4\"") + range("c3", "Jidori=\"x\""));
    const idml::proxy::CjkParaAttrs p = d.para();
    EXPECT_EQ(p.KinsokuSet, "");
    EXPECT_EQ(p.Mojikumi, "");
    EXPECT_FALSE(p.kinsoku_spec.no_begin);
    EXPECT_EQ(p.kinsoku_spec.hang_type, 2);
    EXPECT_EQ(p.kinsoku_spec.type, 2);
    EXPECT_FALSE(p.kinsoku_spec.bunri_kinshi);
    EXPECT_TRUE(p.kinsoku_spec.rensuuji);  // empty counts as not given
    EXPECT_TRUE(p.kinsoku_spec.ideographic_space_is_space);
    EXPECT_EQ(p.GridGyoudori, 2147483647);
    EXPECT_EQ(p.Jidori, 2);
    EXPECT_EQ(p.Tsume, 0);
    EXPECT_EQ(p.LeadingAki, 0.5);
    EXPECT_EQ(d.para("c2").Jidori, 0);
    EXPECT_EQ(d.para("c3").Jidori, 0);

    CjkDoc m("KinsokuSet=\"HardKinsoku\" Mojikumi=\"MySet\"", range("c", ""));
    const idml::proxy::CjkParaAttrs q = m.para();
    EXPECT_EQ(q.KinsokuSet, "HardKinsoku");
    EXPECT_FALSE(q.kinsoku_note.empty());
    EXPECT_NE(q.mojikumi_note.find("MySet"), std::string::npos);
}

TEST(CjkAttrs, KinsokuListsAreReusedOnlyWithinOneDocument) {
    idml::KinsokuSetDescription a;
    a.status = idml::KinsokuSetStatus::document;
    a.key = "Mine";
    a.no_begin = "a";
    idml::KinsokuSetDescription b = a;
    b.no_begin = "b";
    const auto first = idml::proxy::kinsoku_lists_cached(1001, a);
    const auto again = idml::proxy::kinsoku_lists_cached(1001, a);
    EXPECT_EQ(first.no_begin.get(), again.no_begin.get());
    // Another document with a set of the same key gets its own characters.
    const auto other = idml::proxy::kinsoku_lists_cached(1002, b);
    ASSERT_TRUE(other.no_begin);
    EXPECT_EQ(*other.no_begin, (svgscene::CodePointSet{'b'}));
    EXPECT_EQ(*first.no_begin, (svgscene::CodePointSet{'a'}));
}

TEST(CjkAttrs, ParagraphTextPairs) {
    std::vector<std::pair<std::string, std::string>> pairs = {{"stale", ""}};
    std::string failure = "stale";
    const std::string full = idml::proxy::cjk_para_text(idml::proxy::CjkParaAttrs{});
    ASSERT_TRUE(idml::proxy::cjk_para_pairs(full, pairs, failure)) << failure;
    EXPECT_TRUE(failure.empty());
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.front().first, "KinsokuSet");

    if (idml::proxy::cjk_para_pairs("KinsokuSet= HardKinsoku ;;Rensuuji=true", pairs, failure)) {
        EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{
                             {"KinsokuSet", "HardKinsoku"}, {"Rensuuji", "true"}}));
    }
    EXPECT_FALSE(idml::proxy::cjk_para_pairs("Jidori=nan", pairs, failure));
    EXPECT_TRUE(pairs.empty());
    EXPECT_FALSE(failure.empty());
}
