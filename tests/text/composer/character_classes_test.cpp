// The wide class, the default line-start prohibited set, breaking spaces, soft hyphens and
// customised kinsoku records.
#include "text/composer/character_classes.h"

#include <gtest/gtest.h>

namespace svgscene {
namespace {

TEST(CharacterClasses, WideAndDefaultNoStart) {
    for (std::uint32_t c : {0x1100u, 0x3001u, 0x4E00u, 0xAC00u, 0xFE30u, 0xFF01u, 0xFFE6u,
                            0x20000u, 0x2FA1Fu})
        EXPECT_TRUE(is_wide(c)) << std::hex << c;
    for (std::uint32_t c : {0x41u, 0x10FFu, 0x2FE0u, 0xFE20u, 0xFE1Au, 0xFF61u, 0xFFE7u,
                            0x2FA20u})
        EXPECT_FALSE(is_wide(c)) << std::hex << c;

    EXPECT_EQ(kinsoku_default_no_start().size(), 70u);
    EXPECT_TRUE(std::is_sorted(kinsoku_default_no_start().begin(),
                               kinsoku_default_no_start().end()));
    for (std::uint32_t c : {0x3001u, 0x2049u, 0x203Cu, 0xFF9Fu, 0x30FEu})
        EXPECT_TRUE(in_default_no_start(c)) << std::hex << c;
    for (std::uint32_t c : {0x3000u, 0x2026u, 0x41u, 0x3003u, 0xFFA0u})
        EXPECT_FALSE(in_default_no_start(c)) << std::hex << c;
}

TEST(CharacterClasses, BreakingSpaces) {
    struct Case {
        const char* text;
        std::size_t want;
    } cases[] = {
        {"\t", 1}, {"\v", 1}, {"\f", 1}, {"\r", 1}, {" ", 1}, {"\n", 0}, {"a", 0},
        {"\xC2\x85", 2},
        {"\xC2\xA0", 0},           // no-break space
        {"\xE1\x9A\x80", 3},       // ogham space mark
        {"\xE2\x80\x80", 3}, {"\xE2\x80\x8B", 3},
        {"\xE2\x80\x87", 0},       // figure space
        {"\xE2\x80\xAF", 0},       // narrow no-break space
        {"\xE2\x80\xA8", 0},       // line separator: a forced break, not a space
        {"\xE2\x81\x9F", 3},
        {"\xE3\x80\x80", 3},       // ideographic space
        {"\xE3\x80", 0},           // cut by the end
        {"\xC2", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(breaking_space_length(c.text, 0), c.want) << c.text;
    EXPECT_EQ(breaking_space_length("ab", 2), 0u);
    EXPECT_EQ(breaking_space_length("a b", 1), 1u);
}

TEST(CharacterClasses, SoftHyphensAndCustomKinsoku) {
    const std::string t = "a\xC2\xAD" "b\xC2";
    EXPECT_TRUE(soft_hyphen_at(t, 1));
    EXPECT_FALSE(soft_hyphen_at(t, 2));
    EXPECT_FALSE(soft_hyphen_at(t, 4)) << "a lone C2 at the end is no soft hyphen";
    EXPECT_FALSE(soft_hyphen_at(t, 9));

    KinsokuSpec spec;
    EXPECT_FALSE(kinsoku_customised(spec));
    spec.hanging = std::make_shared<const CodePointSet>();
    EXPECT_FALSE(kinsoku_customised(spec)) << "an empty set is no set";
    spec.no_end = std::make_shared<const CodePointSet>(CodePointSet{0x300C});
    EXPECT_TRUE(kinsoku_customised(spec));
}

}  // namespace
}  // namespace svgscene
