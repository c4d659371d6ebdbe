// Text chrome and invisibles over hand-built lines measured at 10 points a character:
// indicator settings, highlight and underline forms (a wave too long to draw comes out
// straight), marker kinds, anchored lines, and the glyphs of spaces, tabs, paragraph ends,
// forced breaks and the story's end.
#include <gtest/gtest.h>

#include <limits>

#include "projection/spreads/proxy_projector.h"
#include "projection/text/invisibles.h"
#include "projection/text/text_chrome.h"
#include "tests/projection/expat_check.h"
#include "tests/projection/projection_test_doc.h"
#include "text/layout/story_layout.h"
#include "text/story/text_preferences.h"

namespace proxy = idml::proxy;
namespace pf = qv::test::projfx;

namespace {

double ten_per_character(const std::string& text, const svgscene::AreaFont&) {
    double n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 10 * n;
}

proxy::LayoutLine line(std::uint64_t start, std::uint64_t end, double baseline,
                       const std::string& anchor = "") {
    proxy::LayoutLine l;
    l.start = start;
    l.end = end;
    l.baseline = baseline;
    l.size = 10;
    l.anchor = anchor;
    l.style_runs.push_back({0, start, end});
    return l;
}

// "ab c" / an empty paragraph / "d<tab>e" in frames f1 (two lines) and f2 (one line).
proxy::StoryLayout story() {
    proxy::StoryLayout s;
    s.composed = true;
    s.story_self = "u1";
    s.text = "ab c\n\nd\te";
    proxy::StoryRun run;
    run.text = s.text;
    s.runs.push_back(run);
    proxy::FrameLayout f1, f2;
    f1.frame_self = "f1";
    f1.lines = {line(0, 4, 10), line(5, 5, 22)};
    f2.frame_self = "f2";
    f2.lines = {line(6, 9, 10)};
    f2.is_last = true;
    s.frames = {f1, f2};
    return s;
}

pf::DocSpec doc_with_indicators(const std::string& show) {
    pf::DocSpec spec;
    spec.layers = {pf::layer("l1", "Layer 1")};
    if (!show.empty())
        spec.preferences_inner += "<ConditionalTextPreference ShowConditionIndicators=\"" + show + "\"/>";
    return spec;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(TextChrome, WavyUnderlinePaths) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x0, x1, y, k;
        const char* d;
    } cases[] = {
        {0, 4, 5, 2, "M0 5Q1 3.8 2 5Q3 6.2 4 5"},
        {0, 3, 5, 2, "M0 5Q1 3.8 2 5Q3 6.2 3 5"},  // the last step stops at the range's end
        {0, 1, 5, 2, "M0 5Q1 3.8 1 5"},             // shorter than a step: one segment
        {0, inf, 5, 2, ""},
        {std::numeric_limits<double>::quiet_NaN(), 4, 5, 2, ""},
        {0, 1e9, 5, 1, ""},  // millions of segments: drawn straight instead
        {0, 20000, 5, 2, "M0 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x1);
        const std::string d = proxy::wavy_underline_path(c.x0, c.x1, c.y, c.k);
        if (c.x1 == 20000)
            EXPECT_EQ(d.substr(0, 4), c.d);  // exactly the bound still waves
        else
            EXPECT_EQ(d, c.d);
    }
}

TEST(TextChrome, IndicatorSettingsAndForms) {
    const struct {
        const char* name;
        const char* show;
        const char* method;
        const char* appearance;
        const char* present;
        std::size_t screen_only;  // elements carrying data-ovra-screen-only
        std::size_t elements;
    } cases[] = {
        {"highlight", "", "", "",
         "<rect class=\"ovra-idml-condition\" x=\"10\" y=\"2\" width=\"20\" height=\"10.5\" fill=\"#ff0000\" "
         "fill-opacity=\"0.22\" data-ovra-screen-only=\"1\" data-ovra-locked=\"true\"/>",
         5, 5},
        {"hidden indicators keep notes, changes and tracked changes", "HideIndicators", "", "",
         "class=\"ovra-idml-note\"", 3, 3},
        {"printed indicators lose the screen-only mark", "ShowAndPrintIndicators", "", "",
         "fill-opacity=\"0.22\" data-ovra-locked=\"true\"/>", 3, 5},
        {"straight underline", "", "UseUnderline", "Solid",
         "<path class=\"ovra-idml-condition\" d=\"M10 11.2L30 11.2\" fill=\"none\" stroke=\"#ff0000\" stroke-width=\"0.7000000000000001\"",
         5, 5},
        {"dashed underline", "", "UseUnderline", "Dashed",
         "d=\"M10 11.2L30 11.2\" stroke-dasharray=\"2.5 1.7999999999999998\" fill=\"none\"", 5, 5},
        {"wavy underline ends at the range's end", "", "UseUnderline", "Wavy", " 30 11.2\" fill=\"none\"", 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Doc doc(doc_with_indicators(c.show));
        proxy::StoryLayout s = story();
        s.condition_spans.push_back({1, 3, "#ff0000", c.method, c.appearance, "C"});
        s.change_spans.push_back({7, 0, 1, "#00ff00", "ann"});
        s.hidden_texts.push_back({11, 2, "#0000ff", ""});
        s.notes.push_back({12, 1, "#ffff00", "ann"});
        s.change_marks.push_back({13, 3, "#00ffff", "ann"});
        proxy::ProxyProjector p{proxy::ProjectOptions{}};
        p.set_area_measure(ten_per_character);
        std::string out;
        p.project_text_chrome(s.frames[0], s, *doc.model, idml::Mat2x3{}, "", out);
        EXPECT_EQ(pf::expat_error(out), "");
        EXPECT_NE(out.find(c.present), std::string::npos) << out;
        EXPECT_EQ(count(out, "data-ovra-screen-only"), c.screen_only) << out;
        EXPECT_EQ(count(out, "\n  <"), c.elements) << out;
        EXPECT_EQ(out.substr(0, out.find('\n')),
                  "<g class=\"ovra-idml-text-chrome\" data-idml-story=\"u1\" "
                  "transform=\"matrix(1 0 0 1 0 0)\" data-ovra-locked=\"true\">");
    }
}

TEST(TextChrome, MarkersAnchorsAndEmptyFrames) {
    pf::Doc doc(doc_with_indicators(""));
    const struct {
        const char* name;
        std::string anchor;
        void (*add)(proxy::StoryLayout&);
        const char* present;
    } cases[] = {
        {"a note is a folded sheet", "", [](proxy::StoryLayout& s) { s.notes.push_back({12, 1, "#ffff00", "a"}); },
         "<path class=\"ovra-idml-note\" data-idml-note=\"12\" d=\"M10 10L10 "},
        {"a change is a caret", "", [](proxy::StoryLayout& s) { s.change_marks.push_back({13, 2, "#00ffff", "a"}); },
         "<path class=\"ovra-idml-change\" data-idml-change=\"13\" d=\"M18.3 10L20 5.5L21.7 10Z\""},
        {"hidden text is an upright bar", "", [](proxy::StoryLayout& s) { s.hidden_texts.push_back({11, 3, "#0000ff", ""}); },
         "<path class=\"ovra-idml-hidden\" data-idml-hidden=\"11\" d=\"M30 11.2L30 2.8000000000000007L31.6 2.8000000000000007L31.6 11.2Z\""},
        {"a centred line moves its marks by half its width", "middle",
         [](proxy::StoryLayout& s) { s.condition_spans.push_back({0, 4, "#ff0000", "", "", "C"}); },
         "x=\"-20\" y=\"2\" width=\"40\""},
        {"an end-anchored line by its width", "end",
         [](proxy::StoryLayout& s) { s.condition_spans.push_back({0, 4, "#ff0000", "", "", "C"}); },
         "x=\"-40\" y=\"2\" width=\"40\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proxy::StoryLayout s = story();
        s.frames[0].lines[0].anchor = c.anchor;
        c.add(s);
        proxy::ProxyProjector p{proxy::ProjectOptions{}};
        p.set_area_measure(ten_per_character);
        std::string out;
        p.project_text_chrome(s.frames[0], s, *doc.model, idml::Mat2x3{}, "", out);
        EXPECT_NE(out.find(c.present), std::string::npos) << out;
        // The other frame's line holds none of the marks: no group at all.
        std::string other;
        p.project_text_chrome(s.frames[1], s, *doc.model, idml::Mat2x3{}, "", other);
        EXPECT_EQ(other, "");
    }
}

TEST(Invisibles, GlyphsOfHiddenCharacters) {
    const struct {
        std::size_t frame;
        int show;
        std::vector<std::string> glyphs;  // x, then the glyph
    } cases[] = {
        {0, 1, {"x=\"25\" y=\"10\"", ">\xC2\xB7<", "x=\"43\" y=\"10\"", ">\xC2\xB6<", "x=\"3\" y=\"22\"", ">\xC2\xB6<"}},
        {1, 1, {"x=\"15\" y=\"10\"", ">\xC2\xBB<", "x=\"33.5\" y=\"10\"", ">#<"}},
        {0, 0, {}},
        {1, 0, {}},
    };
    pf::Doc doc(doc_with_indicators(""));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame) + " " + std::to_string(c.show));
        const proxy::StoryLayout s = story();
        proxy::ProxyProjector p{proxy::ProjectOptions{}};
        p.set_area_measure(ten_per_character);
        idml::TextPreferences prefs;
        prefs.show_invisibles = c.show > 0;
        std::string out;
        p.project_invisibles(s.frames[c.frame], s, prefs, idml::Mat2x3{}, "", out);
        if (c.glyphs.empty()) {
            EXPECT_EQ(out, "");
            continue;
        }
        EXPECT_EQ(pf::expat_error(out), "");
        EXPECT_EQ(out.substr(0, out.find('\n')),
                  "<g class=\"ovra-idml-invisibles\" data-idml-story=\"u1\" transform=\"matrix(1 0 0 1 0 0)\" "
                  "data-ovra-screen-only=\"1\" data-ovra-locked=\"true\">");
        std::size_t at = 0;
        for (const std::string& g : c.glyphs) {
            at = out.find(g, at);
            ASSERT_NE(at, std::string::npos) << g << "\n" << out;
        }
        EXPECT_EQ(count(out, "<text class=\"ovra-idml-invisible\""), c.glyphs.size() / 2);
        EXPECT_EQ(count(out, "fill=\"#7fbfe5\" text-anchor=\"middle\" data-ovra-screen-only=\"1\""), c.glyphs.size() / 2);
        EXPECT_EQ(p.stats().invisibles, static_cast<std::int32_t>(c.glyphs.size() / 2));
    }
}

TEST(Invisibles, ForcedBreaksAndWideSpaces) {
    pf::Doc doc(doc_with_indicators(""));
    proxy::StoryLayout s;
    s.story_self = "u2";
    // "a", a no-break space, "b", a forced line break; then "c".
    s.text = "a\xC2\xA0" "b\xE2\x80\xA8" "c";
    proxy::StoryRun run;
    run.text = s.text;
    s.runs.push_back(run);
    proxy::FrameLayout f;
    f.frame_self = "f";
    f.lines = {line(0, 7, 10), line(7, 8, 22)};
    proxy::ProxyProjector p{proxy::ProjectOptions{}};
    p.set_area_measure(ten_per_character);
    idml::TextPreferences prefs;
    prefs.show_invisibles = true;
    std::string out;
    p.project_invisibles(f, s, prefs, idml::Mat2x3{}, "", out);
    // The no-break space is centred on its character; the break stands after the line's end.
    EXPECT_NE(out.find("x=\"15\" y=\"10\" font-family=\"Minion Pro\" font-size=\"10\" fill=\"#7fbfe5\" text-anchor=\"middle\" "
                       "data-ovra-screen-only=\"1\" data-ovra-locked=\"true\">\xC2\xB7</text>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("x=\"43\" y=\"10\"" ), std::string::npos) << out;
    EXPECT_NE(out.find(">\xC2\xAC<"), std::string::npos);
    EXPECT_NE(out.find("x=\"13.5\" y=\"22\""), std::string::npos) << out;  // "#"
}
