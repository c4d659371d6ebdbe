#include "foundation/ns_strings.h"

#include "foundation/ns_paths.h"
#include "tests/foundation/catalogue_fixture.h"

TEST(NsStrings, CharacterSetsAndTrimming) {
    const auto& ws_nl = ns::CharacterSet::whitespaceAndNewlineCharacterSet();
    const auto& ws = ns::CharacterSet::whitespaceCharacterSet();
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet(" \tab\n", ws_nl), "ab");
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet("   ", ws_nl), "");
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet("", ws_nl), "");
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet(" ab\n", ws), "ab\n");
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet("\v\fa b\r", ws_nl), "a b");

    ns::CharacterSet not_blank{" \t", 0, true};
    EXPECT_TRUE(not_blank.characterIsMember('x'));
    EXPECT_FALSE(not_blank.characterIsMember(' '));

    struct Case {
        std::uint32_t classes;
        unsigned char in, out;  // a member and a byte that is not
    } cases[] = {
        {ns::CharacterSet::kSpaceTab, '\t', '\n'}, {ns::CharacterSet::kNewlines, '\r', ' '},
        {ns::CharacterSet::kDigits, '7', 'a'},      {ns::CharacterSet::kLetters, 'Q', '5'},
        {ns::CharacterSet::kHighBytes, 0xC3, 'z'},  {ns::CharacterSet::kPunctuation, '!', 0xA1},
    };
    for (const auto& c : cases) {
        ns::CharacterSet set{"", c.classes, false};
        EXPECT_TRUE(set.characterIsMember(c.in)) << c.classes;
        EXPECT_FALSE(set.characterIsMember(c.out)) << c.classes;
    }
}

TEST(NsStrings, CaseJoinAndSearch) {
    EXPECT_EQ(ns::lowercaseASCII("ÀBc-Z"), "Àbc-z");
    struct Case {
        const char *a, *b;
        int want;
    } cases[] = {{"Apple", "apple", 0}, {"a", "B", -1}, {"ab", "a", 1}, {"", "", 0},
                 {"", "a", -1},         {"\xC3\xA9", "z", 1}};
    for (const auto& c : cases) EXPECT_EQ(ns::caseInsensitiveCompare(c.a, c.b), c.want) << c.a << "|" << c.b;
    EXPECT_EQ(ns::componentsJoinedByString({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(ns::componentsJoinedByString({}, ", "), "");
    EXPECT_EQ(ns::componentsJoinedByString({"a"}, ", "), "a");
    EXPECT_TRUE(ns::containsString("abc", ""));
    EXPECT_TRUE(ns::containsString("abc", "bc"));
    EXPECT_FALSE(ns::containsString("abc", "cb"));
}

class NsLocalized : public qv::test::Localized {};

TEST_F(NsLocalized, LocalizedStringTranslatesAndTakesNullAsEmpty) {
    EXPECT_EQ(ns::localizedString("Open"), "Open");
    qv::apply_ui_language("fr");
    EXPECT_EQ(ns::localizedString("Open"), "Ouvrir");
    EXPECT_EQ(ns::localizedString(nullptr), "");
}

TEST(NsPaths, ComponentsExtensionsAndJoining) {
    struct Split {
        const char *path, *last, *ext;
    } splits[] = {
        {"C:\\a\\b\\", "b", ""},     {"a/b/c.txt", "c.txt", "txt"}, {"/", "", ""},
        {"", "", ""},                {"archive.tar.gz", "archive.tar.gz", "gz"},
        {".hidden", ".hidden", ""},  {"name.", "name.", ""},        {"C:\\x.y\\file", "file", ""},
        {"/tmp/dir//", "dir", ""},   {"mixed/a\\b.idml", "b.idml", "idml"},
    };
    for (const auto& s : splits) {
        EXPECT_EQ(ns::lastPathComponent(s.path), s.last) << s.path;
        EXPECT_EQ(ns::pathExtension(s.path), s.ext) << s.path;
    }
    struct Join {
        const char *folder, *component, *want;
    } joins[] = {
        {"C:\\Users", "doc.idml", "C:\\Users\\doc.idml"}, {"/tmp", "x", "/tmp/x"},
        {"C:\\Users\\", "x", "C:\\Users\\x"},             {"", "x", "x"},
        {"folder", "x", "folder/x"},                      {"/home/a\\b", "x", "/home/a\\b/x"},
        {"/tmp/", "x", "/tmp/x"},
    };
    for (const auto& j : joins)
        EXPECT_EQ(ns::stringByAppendingPathComponent(j.folder, j.component), j.want) << j.folder;
    EXPECT_EQ(ns::path_from_utf8("/tmp/Gr\xC3\xBC\xC3\x9F" "e.idml").string(),
              "/tmp/Gr\xC3\xBC\xC3\x9F" "e.idml");
}
