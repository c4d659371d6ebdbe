// The word collector's flush (letter offsets to text offsets) and the pattern-folder lookup in
// temporary trees: the asset folder first, beside the executable, "third_party" up to four
// levels above, never five, and an early stop at the root.

#include "text/shaping/hyphen_pattern_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "text/shaping/hyphen_word_collector.h"
#include "text/shaping/hyphenator.h"

namespace svgscene {
namespace {

namespace fs = std::filesystem;

// Breaks only between "b" and "c" ("b1c"); minimums as given.
HyphenDictionary dictionary(int left, int right) {
    auto set = parse_hyph_patterns("b1c", "", left, right);
    HyphenDictionary d = *set;
    return d;
}

TEST(HyphenWordCollector, FlushMapsBreaksToLetterOffsets) {
    const HyphenDictionary d = dictionary(2, 2);
    std::u32string word;
    std::vector<std::size_t> offsets, out;
    HyphenWordCollector c{word, offsets, d, out};

    c.flush();  // an empty word adds nothing
    EXPECT_TRUE(out.empty());

    // "abcd" with letters at bytes 4, 5, 6 (two bytes long) and 8; break after two letters.
    c.append(U'a', 4);
    c.append(U'b', 5);
    c.append(U'c', 6);
    c.append(U'd', 8);
    c.flush();
    EXPECT_EQ(out, std::vector<std::size_t>{6});
    EXPECT_TRUE(word.empty());
    EXPECT_TRUE(offsets.empty());

    // Three letters cannot satisfy minimums of two and two.
    c.append(U'b', 0);
    c.append(U'c', 1);
    c.append(U'd', 2);
    c.flush();
    EXPECT_EQ(out, std::vector<std::size_t>{6});
}

TEST(HyphenWordCollector, HyphenateWithStillSplitsAtForeignLetters) {
    const HyphenDictionary d = dictionary(1, 1);
    EXPECT_EQ(hyphenate_with(d, "abcd-abcd"), (std::vector<std::size_t>{2, 7}));
}

struct Tree {
    qv::test::TempDir tmp;
    std::string dir(const std::string& rel) {
        const fs::path p = fs::path(tmp.path()) / rel;
        fs::create_directories(p);
        return p.string();
    }
};

TEST(HyphenPatternFolder, CandidatesInOrder) {
    Tree t;
    const std::string exe = t.dir("a/b/c/bin") + "/quorvel";

    EXPECT_EQ(hyphen_pattern_folder_for(exe, ""), "");

    // third_party inside the executable's own folder is never tried.
    t.dir("a/b/c/bin/third_party/hyphen-patterns");
    EXPECT_EQ(hyphen_pattern_folder_for(exe, ""), "");

    const std::string two_up = t.dir("a/b/third_party/hyphen-patterns");
    EXPECT_EQ(hyphen_pattern_folder_for(exe, ""), two_up);

    const std::string parent = t.dir("a/b/c/third_party/hyphen-patterns");
    EXPECT_EQ(hyphen_pattern_folder_for(exe, ""), parent);

    const std::string beside = t.dir("a/b/c/bin/hyphen-patterns");
    EXPECT_EQ(hyphen_pattern_folder_for(exe, ""), beside);

    const std::string assets = t.dir("share/quorvel/hyphen-patterns");
    EXPECT_EQ(hyphen_pattern_folder_for(exe, t.tmp.path() + "/share/quorvel"), assets);
    // An asset folder without patterns falls through to the executable's place.
    EXPECT_EQ(hyphen_pattern_folder_for(exe, t.tmp.path() + "/share"), beside);
}

TEST(HyphenPatternFolder, ClimbStopsAfterFourLevels) {
    Tree t;
    const std::string exe = t.dir("l1/l2/l3/l4/l5/bin") + "/quorvel";
    t.dir("l1/third_party/hyphen-patterns");  // five levels above the exe folder
    EXPECT_EQ(hyphen_pattern_folder_for(exe, ""), "");
    const std::string four = t.dir("l1/l2/third_party/hyphen-patterns");
    EXPECT_EQ(hyphen_pattern_folder_for(exe, ""), four);
}

TEST(HyphenPatternFolder, StopsAtTheRootAndToleratesBadInput) {
    // Two levels below the root without a candidate: the climb ends at "/".
    EXPECT_EQ(hyphen_pattern_folder_for("/qv-no-such-dir/bin/quorvel", ""), "");
    EXPECT_EQ(hyphen_pattern_folder_for("", ""), "");
    EXPECT_EQ(hyphen_pattern_folder_for("quorvel", ""), "");
    // A file named like the folder is not a directory.
    Tree t;
    const std::string bin = t.dir("bin");
    ASSERT_TRUE(qv::test::write_file(bin + "/hyphen-patterns", "x"));
    EXPECT_EQ(hyphen_pattern_folder_for(bin + "/quorvel", ""), "");
}

TEST(HyphenPatternFolder, HyphenatorKeepsTheSameAnswer) {
    EXPECT_EQ(hyph_patterns_folder(), hyphen_pattern_folder());
}

}  // namespace
}  // namespace svgscene
