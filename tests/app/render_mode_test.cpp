// The command-line modes as a user runs them: the built quorvel, its exit code, its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/json_value.h"
#include "io/export/render_projection.h"
#include "tests/app/quorvel_process.h"
#include "tests/support/temp_dir.h"

namespace {

using Outcome = qv::test::QuorvelOutcome;
using qv::test::exists;
using qv::test::run_quorvel;
using qv::test::slurp;

const char* const kUsageHead = "usage: quorvel --pages  <doc.idml>\n";

TEST(RenderMode, ArgumentGrammar) {
    qv::test::TempDir dir;
    const std::string junk = dir.file("junk.idml");
    std::ofstream(junk) << "this is not a zip archive";
    const std::string none = dir.file("absent.idml");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;  // the whole of standard error ("" when only the code matters)
    };
    const Case cases[] = {
        {{}, 2, ""},
        {{"--window"}, 2, ""},
        {{"--pages"}, 1, "qv-render: --pages needs the path of an .idml document\n"},
        {{"--info"}, 1, "qv-render: --info needs the path of an .idml document\n"},
        {{"--render", junk, "--page"}, 1, "qv-render: --page needs a 1-based page number\n"},
        {{"--render", junk, "--size"}, 1, "qv-render: --size needs a pixel size\n"},
        {{"--render", junk, "--out"}, 1, "qv-render: --out needs a destination path\n"},
        {{"--pages", junk, "--info", junk}, 1, "qv-render: only one of --pages / --info / --render\n"},
        {{"--pages", junk, "--bogus"}, 1, "qv-render: unknown argument: --bogus\n"},
        {{"--pages", junk, "--bogus", "--help"}, 1, "qv-render: unknown argument: --bogus\n"},
        {{"--render", junk, "--page", "2", "--help"}, 2, ""},
        {{"--pages", junk, "-h"}, 2, ""},
        {{"--pages", none}, 1, "qv-render: cannot read " + none + "\n"},
        // A damaged document reports its load error before any render check.
        {{"--render", junk, "--page", "0", "--size", "abc"}, 1, ""},
        // The mode option takes the next argument as the path, whatever it looks like.
        {{"--pages", "--help"}, 1, "qv-render: cannot read --help\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = run_quorvel(c.args, dir);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(o.code, c.code) << shown << o.err;
        if (c.code == 2) {
            EXPECT_EQ(o.err.rfind(kUsageHead, 0), 0u) << shown;
        }
        if (!c.err.empty()) {
            EXPECT_EQ(o.err, c.err) << shown;
        }
        EXPECT_TRUE(o.out.empty()) << shown;
    }
    const Outcome damaged = run_quorvel({"--render", junk, "--page", "0", "--size", "abc"}, dir);
    EXPECT_EQ(damaged.err.rfind("qv-render: " + junk + " is not a readable IDML package: ", 0), 0u)
        << damaged.err;
}

TEST(RenderMode, EmptyAndTruncatedDocumentsLeaveNoOutput) {
    qv::test::TempDir dir;
    const std::string empty = dir.file("empty.idml");
    std::ofstream(empty).close();
    const std::string out = dir.file("page.png");
    Outcome o = run_quorvel({"--render", empty, "--page", "1", "--size", "256", "--out", out}, dir);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "qv-render: " + empty + " is empty\n");
    EXPECT_FALSE(exists(out));

    const std::string real = qv::test::real_idml_dir();
    if (real.empty()) GTEST_SKIP() << "no real fixtures";
    const std::string whole =
        slurp(real + "/ElyaConrad__idml__Anuga_2025_Speaker_Template_1080x1350.idml");
    const std::string cut = dir.file("cut.idml");
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
    o = run_quorvel({"--render", cut, "--page", "1", "--size", "256", "--out", out}, dir);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err.rfind("qv-render: " + cut + " is not a readable IDML package: ", 0), 0u) << o.err;
    EXPECT_FALSE(exists(out));
}

// The page and size checks run after loading, in the mode's order, with saturated numbers.
TEST(RenderMode, RenderChecksAfterLoading) {
    const std::string real = qv::test::real_idml_dir();
    if (real.empty()) GTEST_SKIP() << "no real fixtures";
    const std::string doc = real + "/ElyaConrad__idml__Anuga_2025_Speaker_Template_1080x1350.idml";
    qv::test::TempDir dir;
    const std::string out = dir.file("page.png");
    struct Case {
        std::vector<std::string> extra;
        std::string err;
    };
    const Case cases[] = {
        {{"--page", "1", "--size", "256"}, "qv-render: --render needs --out <file.png>\n"},
        {{"--page", "0", "--out", out}, "qv-render: page 0 is outside 1..4\n"},
        {{"--page", "99999999999", "--out", out}, "qv-render: page 2147483647 is outside 1..4\n"},
        {{"--page", "-99999999999", "--out", out}, "qv-render: page -2147483648 is outside 1..4\n"},
        {{"--size", "15", "--out", out}, "qv-render: --size 15 is outside 16..8192\n"},
        {{"--size", "8193", "--out", out}, "qv-render: --size 8193 is outside 16..8192\n"},
        {{"--size", "abc", "--out", out}, "qv-render: --size 0 is outside 16..8192\n"},
        {{"--size", "99999999999", "--out", out}, "qv-render: --size 2147483647 is outside 16..8192\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--render", doc};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome o = run_quorvel(args, dir);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, c.err);
        EXPECT_FALSE(exists(out));
    }
    for (const char* size : {"16", "8192"}) {
        const Outcome o = run_quorvel({"--render", doc, "--page", "2", "--size", size, "--out", out}, dir);
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_NE(o.err.find("qv-render: immagini "), std::string::npos);
        EXPECT_EQ(o.err.find("projection stats"), std::string::npos);
        EXPECT_TRUE(exists(out));
        std::remove(out.c_str());
    }
}

std::uint32_t be32(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Every real document: --pages agrees with the index, --info is one JSON line with that many
// pages and the ten image counters, and every page renders at size 256 to a PNG of the
// expected size (pages written without geometry included).
TEST(RenderMode, EveryRealDocument) {
    const std::string real = qv::test::real_idml_dir();
    if (real.empty()) GTEST_SKIP() << "no real fixtures";
    std::ifstream index(real + "/INDEX.tsv");
    std::string line;
    std::getline(index, line);
    qv::test::TempDir dir;
    const std::string out = dir.file("page.png");
    int documents = 0;
    while (std::getline(index, line)) {
        std::vector<std::string> columns;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) columns.push_back(cell);
        if (columns.size() < 6) continue;
        const std::string doc = real + "/" + columns[0];
        const Outcome pages = run_quorvel({"--pages", doc}, dir);
        if (pages.code == 1) {
            EXPECT_NE(pages.err.find(" is not a readable IDML package: "), std::string::npos) << doc;
            continue;
        }
        ++documents;
        ASSERT_EQ(pages.code, 0) << doc << pages.err;
        EXPECT_EQ(pages.out, columns[5] + "\n") << doc;
        const int count = std::atoi(pages.out.c_str());

        const Outcome info = run_quorvel({"--info", doc}, dir);
        ASSERT_EQ(info.code, 0) << doc;
        ASSERT_EQ(info.out.find('\n'), info.out.size() - 1) << doc;
        qvwin::JsonValue json;
        std::string error;
        ASSERT_TRUE(qvwin::JsonValue::parse(info.out, &json, &error)) << doc << error;
        ASSERT_NE(json.find("pages"), nullptr);
        EXPECT_EQ(json.find("pages")->elements.size(), std::size_t(count)) << doc;
        ASSERT_NE(json.find("images"), nullptr);
        EXPECT_EQ(json.find("images")->members.size(), 10u) << doc;

        for (int i = 1; i <= count; ++i) {
            const qvwin::JsonValue& page = json.find("pages")->elements[std::size_t(i - 1)];
            const double w = page.find("w")->number, h = page.find("h")->number;
            const Outcome r = run_quorvel({"--render", doc, "--page", std::to_string(i), "--size", "256",
                                           "--out", out}, dir);
            ASSERT_GT(w, 0) << doc << " page " << i;
            ASSERT_GT(h, 0) << doc << " page " << i;
            ASSERT_EQ(r.code, 0) << doc << " page " << i << ": " << r.err;
            const std::string png = slurp(out);
            const double scale = 256 / std::max(w, h);
            EXPECT_EQ(be32(png, 16), std::uint32_t(std::max(std::round(w * scale), 1.0))) << doc << i;
            EXPECT_EQ(be32(png, 20), std::uint32_t(std::max(std::round(h * scale), 1.0))) << doc << i;
            std::remove(out.c_str());
        }
    }
    EXPECT_GT(documents, 0);
}

}  // namespace
