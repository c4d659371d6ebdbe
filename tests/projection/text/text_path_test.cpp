// Type on a path: the fit of a story along open, closed, bracketed, flipped and reversed
// outlines measured at 10 points a character (with the measurements a fit costs), the
// direction of outlines drawn both ways and mirrored, and the `text`/`textPath` pair of a
// small document with its overset recorded for a story shown in no frame.
#include <gtest/gtest.h>

#include "projection/spreads/proxy_projector.h"
#include "projection/text/text_path.h"
#include "tests/projection/expat_check.h"
#include "tests/projection/projection_test_doc.h"
#include "text/layout/story_layout.h"

namespace proxy = idml::proxy;
namespace pf = qv::test::projfx;

namespace {

std::string points(const std::vector<std::pair<double, double>>& pts) {
    std::string out;
    for (const auto& [x, y] : pts) {
        const std::string a = pf::num(x) + " " + pf::num(y);
        out += "<PathPointType Anchor=\"" + a + "\" LeftDirection=\"" + a + "\" RightDirection=\"" + a + "\"/>";
    }
    return out;
}

// A GraphicLine or Polygon `self` with a TextPath on story u1.
std::string path_item(const std::string& self, const std::vector<std::pair<double, double>>& pts, bool open,
                      const std::string& text_path_attrs, const std::string& transform = "1 0 0 1 0 0",
                      const std::string& attrs = "") {
    const std::string tag = open ? "GraphicLine" : "Polygon";
    return "<" + tag + " Self=\"" + self + "\" ItemLayer=\"l1\" ItemTransform=\"" + transform + "\"" + attrs + ">" +
           "<Properties><PathGeometry><GeometryPathType PathOpen=\"" + (open ? "true" : "false") +
           "\"><PathPointArray>" + points(pts) + "</PathPointArray></GeometryPathType></PathGeometry></Properties>" +
           "<TextPath Self=\"tp_" + self + "\" ParentStory=\"u1\"" + text_path_attrs + "/></" + tag + ">";
}

const std::vector<std::pair<double, double>> kLine = {{0, 0}, {100, 0}};
const std::vector<std::pair<double, double>> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};  // clockwise on screen
const std::vector<std::pair<double, double>> kSquareBack = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};

pf::DocSpec doc_of(const std::string& items, const std::string& story_text) {
    pf::DocSpec spec;
    spec.layers = {pf::layer("l1", "Layer 1")};
    pf::SpreadSpec spread;
    spread.self = "sp1";
    spread.body = pf::page("pg1", 0, 0, 600, 800) + items;
    spec.spreads.push_back(spread);
    spec.designmap_extra = "<idPkg:Story src=\"Stories/Story_u1.xml\"/>";
    spec.extra_parts.emplace_back(
        "Stories/Story_u1.xml",
        std::string(pf::kDecl) + "<idPkg:Story " + pf::kNs + " DOMVersion=\"19.0\"><Story Self=\"u1\">"
        "<ParagraphStyleRange><CharacterStyleRange><Content>" + story_text +
        "</Content></CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>\n");
    return spec;
}

int g_measure_calls = 0;
double ten_per_character(const std::string& text, const svgscene::AreaFont&) {
    ++g_measure_calls;
    double n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 10 * n;
}

proxy::StoryLayout runs_of(const std::vector<std::string>& texts) {
    proxy::StoryLayout s;
    s.story_self = "u1";
    for (const std::string& t : texts) {
        s.run_starts.push_back(s.text.size());
        proxy::StoryRun run;
        run.text = t;
        s.runs.push_back(run);
        s.text += t;
    }
    s.run_starts.push_back(s.text.size());
    return s;
}

}  // namespace

TEST(TextPath, FitAlongThePath) {
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> pts;
        bool open;
        std::string attrs;
        std::vector<std::string> runs;
        bool overset;
        std::uint64_t fitted_end, overset_bytes, overset_characters;
        double available;
    } cases[] = {
        {"an exact fit", kLine, true, "", {"abcde", "fghij"}, false, 10, 0, 0, 100},
        {"one character more", kLine, true, "", {"abcde", "fghijk"}, true, 10, 1, 1, 100},
        {"trailing spaces and returns do not overset", kLine, true, "", {"abcdefghij", "  \t\r\n"}, false, 15, 0, 0, 100},
        {"a tail after a return", kLine, true, "", {"abcdefghij\n", "xy"}, true, 11, 2, 2, 100},
        {"a start bracket leaves less room", kLine, true, " StartBracket=\"20\"", {"abcdefghi"}, true, 8, 1, 1, 80},
        {"an end bracket bounds the span", kLine, true, " StartBracket=\"10\" EndBracket=\"60\"", {"abcdef"}, true, 5, 1, 1, 50},
        {"an end bracket before the start is no limit", kLine, true, " StartBracket=\"50\" EndBracket=\"20\"", {"abcdefghij"}, false, 10, 0, 0, 100},
        {"a closed path takes the span modulo its length", kSquare, false, " EndBracket=\"450\"", {"abcdef"}, true, 5, 1, 1, 50},
        {"a flipped open path runs back from the start bracket", kLine, true,
         " FlipPathEffect=\"Flipped\" StartBracket=\"30\"", {"abcd"}, true, 3, 1, 1, 30},
        {"path spacing takes room", kLine, true, " PathSpacing=\"10\"", {"abcdef"}, true, 5, 1, 1, 100},
        {"soft hyphens take none", kLine, true, "", {"abcde\xC2\xAD" "fghij"}, false, 12, 0, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Doc doc(doc_of(path_item("p", c.pts, c.open, c.attrs), "x"));
        const idml::PageItemModel item = doc.item("p");
        const idml::TextPathInfo info = proxy::read_text_path_info(item);
        ASSERT_TRUE(info.present);
        const proxy::StoryLayout s = runs_of(c.runs);
        g_measure_calls = 0;
        const proxy::TextPathFit fit = proxy::fit_text_on_path(item, info, s, ten_per_character);
        EXPECT_TRUE(fit.computed);
        EXPECT_EQ(fit.overset, c.overset);
        EXPECT_EQ(fit.fitted_end, c.fitted_end);
        EXPECT_EQ(fit.overset_bytes, c.overset_bytes);
        EXPECT_EQ(fit.overset_characters, c.overset_characters);
        EXPECT_DOUBLE_EQ(fit.available_length, c.available);
        EXPECT_LE(g_measure_calls, 8 * static_cast<int>(c.runs.size()));
    }
}

TEST(TextPath, ALongStoryCostsAFewMeasurementsPerRun) {
    pf::Doc doc(doc_of(path_item("p", kLine, true, ""), "x"));
    const idml::PageItemModel item = doc.item("p");
    const proxy::StoryLayout s = runs_of({std::string(10000, 'a')});
    g_measure_calls = 0;
    const proxy::TextPathFit fit = proxy::fit_text_on_path(item, proxy::read_text_path_info(item), s, ten_per_character);
    EXPECT_TRUE(fit.overset);
    EXPECT_EQ(fit.fitted_end, 10u);
    EXPECT_LT(g_measure_calls, 40);  // two ends, then two per halving step
    EXPECT_DOUBLE_EQ(fit.text_length, 100000);
}

TEST(TextPath, DirectionOfOutlines) {
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> pts;
        bool open;
        std::string transform;
        bool flipped, reversed, closed;
    } cases[] = {
        {"clockwise on screen runs forward", kSquare, false, "1 0 0 1 0 0", false, false, true},
        {"counter-clockwise runs back", kSquareBack, false, "1 0 0 1 0 0", false, true, true},
        {"flipping turns it round", kSquareBack, false, "1 0 0 1 0 0", true, false, true},
        {"a mirroring transform turns it round", kSquare, false, "-1 0 0 1 0 0", false, true, true},
        {"an open line runs forward", kLine, true, "1 0 0 1 0 0", false, false, false},
        {"unless flipped", kLine, true, "1 0 0 1 0 0", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Doc doc(doc_of(path_item("p", c.pts, c.open, "", c.transform), "x"));
        const proxy::TextPathDirection d = proxy::text_path_direction(doc.item("p"), c.flipped);
        EXPECT_EQ(d.reversed, c.reversed);
        EXPECT_EQ(d.closed, c.closed);
    }
}

TEST(TextPath, TextAndTextPathElements) {
    pf::Doc doc(doc_of(path_item("p", kLine, true,
                                 " PathEffect=\"StairStepPathEffect\" FlipPathEffect=\"Flipped\" PathSpacing=\"2\" "
                                 "StartBracket=\"5\" EndBracket=\"90\" TextAlignment=\"CenterTextAlignment\"") +
                           path_item("q", kLine, true, " StartBracket=\"0\""),
                       "Hello &amp; more text than fits"));
    proxy::ProxyProjector p{proxy::ProjectOptions{}};
    p.set_area_measure(ten_per_character);
    const idml::PageItemModel item = doc.item("p");
    std::string out;
    p.project_text_path(*doc.model, item, proxy::read_text_path_info(item), "  ", out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(pf::expat_error(out), "");
    EXPECT_EQ(out.find("  <text data-idml-self=\"p\" data-idml-kind=\"TextPath\" data-idml-story=\"u1\" "
                       "data-idml-text-path=\"tp_p\" data-ovra-nid=\"idmlaux:textpath:p\" id=\"idmltp_p\""),
              0u)
        << out;
    for (const char* text :
         {"data-idml-path-effect=\"StairStepPathEffect\"", "data-ovra-text=\"Hello &amp; more text than fits\" data-ovra-raw-offset=\"0\"",
          "data-idml-overset=\"true\"><textPath xlink:href=\"#idmltph_p\" startOffset=\"5\" data-ovra-tp-end=\"90\" "
          "data-ovra-tp-dir=\"back\" data-ovra-tp-align=\"center\" data-ovra-tp-effect=\"stairstep\" "
          "data-ovra-tp-flipped=\"1\" letter-spacing=\"2px\" xml:space=\"preserve\">Hello &amp; more text than fits</textPath></text>\n"})
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
    // The story is shown in no frame: its overset goes to the model.
    EXPECT_TRUE(doc.model->story_overset("u1"));
    EXPECT_GT(doc.model->story_overset_bytes("u1"), 0u);
    EXPECT_EQ(p.text_path_fit(*doc.model, "p").overset, true);
    EXPECT_EQ(p.text_path_fit(*doc.model, "nope").computed, false);

    // A master item's text: master ids, nothing to edit.
    p.master_context_page = "pg1";
    const idml::PageItemModel q = doc.item("q");
    out.clear();
    p.project_text_path(*doc.model, q, proxy::read_text_path_info(q), "", out);
    EXPECT_NE(out.find("data-idml-master-self=\"q\""), std::string::npos) << out;
    EXPECT_NE(out.find("id=\"idmlmtp_q_pg1\""), std::string::npos);
    EXPECT_NE(out.find("xlink:href=\"#idmlmtph_q_pg1\" data-ovra-tp-dir=\"fwd\" xml:space"), std::string::npos) << out;
    EXPECT_EQ(out.find("data-ovra-text"), std::string::npos);

    // A TextPath naming a missing story writes nothing.
    idml::TextPathInfo missing = proxy::read_text_path_info(q);
    missing.parent_story = "nope";
    out.clear();
    p.project_text_path(*doc.model, q, missing, "", out);
    EXPECT_EQ(out, "");

    const std::vector<proxy::TextPathRef> refs = proxy::list_text_paths(*doc.model);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].item_self, "p");
    EXPECT_EQ(refs[1].text_path_self, "tp_q");
}

TEST(TextPath, ThePageItemWriterGivesThePathItsIdAndFollowsItWithTheText) {
    pf::Doc doc(doc_of(path_item("p", kLine, true, ""), "Hi"));
    proxy::ProxyProjector p{proxy::ProjectOptions{}};
    const std::string out = p.project(*doc.model);
    EXPECT_EQ(pf::expat_error(out), "");
    const std::size_t path = out.find("data-ovra-nid=\"idml:p\" id=\"idmltph_p\"");
    ASSERT_NE(path, std::string::npos) << out;
    const std::size_t text = out.find("<text data-idml-self=\"p\" data-idml-kind=\"TextPath\"", path);
    ASSERT_NE(text, std::string::npos) << out;
    EXPECT_NE(out.find("<textPath xlink:href=\"#idmltph_p\"", text), std::string::npos);
}
