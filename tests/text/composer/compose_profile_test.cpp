// The composer's self-check switches read in fresh child processes (each is read once per
// process), the compose-profile line, and the check of a prepared paragraph against the walk's.
#include "text/composer/compose_profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "text/composer/area_composer.h"
#include "text/composer/composer_switches.h"
#include "text/composer/paragraph_verify.h"

namespace {

using Switch = bool (*)();

// Runs `read` in a child process (a fresh run of this executable) with `variable` set to
// `value` (unset when null); the child's exit code is the answer.
void expect_switch(const char* variable, const char* value, Switch read, bool on) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (value) setenv(variable, value, 1);
            else unsetenv(variable);
            std::exit(read() ? 1 : 0);
        },
        testing::ExitedWithCode(on ? 1 : 0), "")
        << variable << "=" << (value ? value : "(unset)");
}

}  // namespace

TEST(ComposeSwitches, EachReadsItsOwnRule) {
    const struct {
        const char* variable;
        const char* value;
        Switch read;
        bool on;
    } cases[] = {
        {"OVRA_COMPOSE_PROFILE", "1", svgscene::compose_profile_enabled, true},
        {"OVRA_COMPOSE_PROFILE", "0", svgscene::compose_profile_enabled, false},
        {"OVRA_COMPOSE_PROFILE", nullptr, svgscene::compose_profile_enabled, false},
        {"OVRA_PARA_MEMO_VERIFY", "yes", svgscene::para_memo_verify_enabled, false},
        {"OVRA_PARA_MEMO_VERIFY", "10", svgscene::para_memo_verify_enabled, true},
        {"OVRA_FIT_VERIFY", "0", svgscene::fit_verify_enabled, true},
        {"OVRA_FIT_VERIFY", nullptr, svgscene::fit_verify_enabled, false},
        {"OVRA_PREPARED_VERIFY", "", svgscene::prepared_verify_enabled, true},
        {"OVRA_COMPOSE_VERIFY", "no", svgscene::compose_verify_enabled, true},
        {"OVRA_COMPOSE_PIECEWISE", "0", svgscene::compose_piecewise_enabled, false},
        {"OVRA_COMPOSE_PIECEWISE", "1", svgscene::compose_piecewise_enabled, true},
        {"OVRA_FIT_PIECES", "0off", svgscene::fit_pieces_enabled, false},
        {"OVRA_FIT_PIECES", nullptr, svgscene::fit_pieces_enabled, true},
    };
    for (const auto& c : cases) expect_switch(c.variable, c.value, c.read, c.on);
}

TEST(ComposeSwitches, ProfileLineWrittenOnlyWhenOn) {
    svgscene::ComposeProfile p;
    p.at = 5;
    p.start = 1;
    p.end = 9;
    p.helper = true;
    p.asked = 1;
    p.lines = 3;
    p.search_w_ms = 0.25;
    const std::string line = svgscene::compose_profile_line(p);
    EXPECT_EQ(line.rfind("compose-profile: at 5+1..9 helper asked 1 composed 0 declined 0 bytes 0 ",
                         0),
              0u)
        << line;
    EXPECT_NE(line.find(" lines 3 placed 0 "), std::string::npos);
    EXPECT_NE(line.find("search 0.000 (W 0.250) back 0.000"), std::string::npos);
    EXPECT_EQ(line.back(), '\n');
    p.cont = true;
    p.helper = false;
    EXPECT_EQ(svgscene::compose_profile_line(p).rfind("compose-profile: at 5+1..9 cont asked", 0),
              0u);

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* value : {"1", "0"}) {
        const bool on = value[0] == '1';
        EXPECT_EXIT(
            {
                setenv("OVRA_COMPOSE_PROFILE", value, 1);
                svgscene::compose_profile_log(p);
                std::exit(0);
            },
            testing::ExitedWithCode(0), on ? "compose-profile: at 5\\+1\\.\\.9 cont" : "^$");
    }
}

TEST(PreparedVerify, LinesQuoteSixtyBytes) {
    const std::string text(100, 'x');
    EXPECT_EQ(svgscene::prepared_verify_line(110, 210, 3, 2, 3, text),
              "prepared-verify: paragraph [110,210) broken in cell 3, helper's lines (2) differ "
              "from the walk's (3) \"" + std::string(60, 'x') + "\"\n");
    EXPECT_EQ(svgscene::memo_verify_line(0, 4, 1, 2, "abcd"),
              "para-memo-verify: paragraph [0,4) of the story, the memo's lines (1) differ from "
              "the walk's (2) \"abcd\"\n");

}

TEST(ComposeSwitches, TheAreaComposerWritesOneProfileLinePerParagraph) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("OVRA_COMPOSE_PROFILE", "1", 1);
            const svgscene::AreaMeasureFn measure = [](const std::string& t,
                                                       const svgscene::AreaFont& f) {
                return static_cast<double>(t.size()) * f.size * 0.5;
            };
            svgscene::AreaAttrs attrs;
            (void)svgscene::reflow_area_horizontal("abc\nde fg", {0, 0, 200, 100}, attrs, measure,
                                                   nullptr, nullptr, nullptr);
            // Serving the preparer: the paragraph's line says so.
            svgscene::PreparedParagraph record;
            svgscene::ParaPrepIO io;
            io.result = &record;
            (void)svgscene::reflow_area_horizontal("xyz\n", {0, 0, 200, 100}, attrs, measure,
                                                   nullptr, &io, nullptr);
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "compose-profile: at 0\\+0\\.\\.3 asked 0 composed 0 declined 0 bytes 3 words 1 .* "
        "lines 1 placed 1 .*\n"
        "compose-profile: at 0\\+4\\.\\.9 asked 0 .* bytes 5 words 2 .*\n"
        "compose-profile: at 0\\+0\\.\\.3 helper asked 0 ");
}

TEST(ComposeSwitches, TheProfileLineCountsCandidatesAndWidthsByPhase) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const text = "aaa bb cccc dd eee ffff gg hhh iiii jj kkk llll";
    const char* const timings =
        " ms tok [0-9]+\\.[0-9]{3} cands [0-9]+\\.[0-9]{3} pieces [0-9]+\\.[0-9]{3} counts "
        "[0-9]+\\.[0-9]{3} search [0-9]+\\.[0-9]{3} \\(W [0-9]+\\.[0-9]{3}\\) back "
        "[0-9]+\\.[0-9]{3} publish [0-9]+\\.[0-9]{3} greedy [0-9]+\\.[0-9]{3}\n";
    const struct {
        const char* name;
        bool paragraph_composer;
        const char* piecewise;  // OVRA_COMPOSE_PIECEWISE, unset when null
        std::string fields;     // from "composed" to "hits"
    } cases[] = {
        // Eleven pieces are measured once for the sums; the search measures partial pieces.
        {"pieces", true, nullptr,
         "composed 1 declined 0 bytes 47 words 12 cands [1-9][0-9]* lines [1-9][0-9]* placed "
         "[1-9][0-9]* nodes [1-9][0-9]* width [1-9][0-9]* visits [1-9][0-9]* activeMax "
         "[1-9][0-9]* W prep 11 search [0-9]+ hits [0-9]+"},
        // No estimate: nothing is measured for pieces, every width in the search.
        {"exact", true, "0",
         "composed 1 declined 0 bytes 47 words 12 cands [1-9][0-9]* .* W prep 0 search "
         "[1-9][0-9]* hits 0"},
        // Greedy breaking builds no candidates and has no search; its fit tests still sum the
        // pieces.
        {"greedy", false, nullptr,
         "composed 0 declined 0 bytes 47 words 12 cands 0 .* nodes 0 width 0 visits 0 activeMax "
         "0 W prep 11 search 0 hits 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                setenv("OVRA_COMPOSE_PROFILE", "1", 1);
                if (c.piecewise) setenv("OVRA_COMPOSE_PIECEWISE", c.piecewise, 1);
                else unsetenv("OVRA_COMPOSE_PIECEWISE");
                const svgscene::AreaMeasureFn measure = [](const std::string& t,
                                                           const svgscene::AreaFont& f) {
                    return static_cast<double>(t.size()) * f.size * 0.5;
                };
                svgscene::AreaAttrs attrs;
                svgscene::AreaParaOverride o;
                o.align = "jl";
                o.paragraph_composer = c.paragraph_composer;
                o.word_spacing_min = 80;
                o.word_spacing_max = 400;
                attrs.para_overrides = {o};
                (void)svgscene::reflow_area_horizontal(text, {0, 0, 100, 400}, attrs, measure,
                                                       nullptr, nullptr, nullptr);
                std::exit(0);
            },
            testing::ExitedWithCode(0),
            "^compose-profile: at 0\\+0\\.\\.47 asked " +
                std::string(c.paragraph_composer ? "1 " : "0 ") + c.fields + timings + "$")
            << c.name;
    }
}
