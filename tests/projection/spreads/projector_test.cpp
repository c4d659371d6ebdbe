// The projector's document skeleton against golden texts (two layers with guides, no layers, a
// windowed twelve-spread document, the Organize Pages grid, the master-edit projection), and the
// tables of its window, grid placement and range projection.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "idml/resources/swatch_preview.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/xml_reader.h"
#include "tests/projection/items/item_docs.h"
#include "tests/projection/spreads/projector_docs.h"
#include "tests/support/temp_dir.h"

using namespace qv::test::projfx;
using idml::proxy::ProjectOptions;
using idml::proxy::ProxyProjector;

namespace {

std::string golden_path(const std::string& name) {
    return std::string(QV_SOURCE_DIR) + "/tests/projection/spreads/golden/" + name + ".svg";
}

// With QV_UPDATE_GOLDENS set the texts are written instead of compared (review the diff).
std::string golden(const std::string& name, const std::string& actual) {
    if (std::getenv("QV_UPDATE_GOLDENS")) qv::test::write_file(golden_path(name), actual);
    return qv::test::read_file(golden_path(name));
}

std::string project(const DocSpec& spec, const ProjectOptions& options,
                    idml::proxy::ProjectionStats* stats = nullptr) {
    Doc doc(spec);
    ProxyProjector projector(options);
    std::string text = projector.project(*doc.model);
    if (stats) *stats = projector.stats();
    return text;
}

}  // namespace

TEST(ProjectorGolden, SmallDocuments) {
    std::setlocale(LC_ALL, "");  // the German-locale run must give the same bytes
    ProjectOptions window;
    window.window_top = 5000;
    window.window_bottom = 6000;
    ProjectOptions grid;
    grid.grid_columns = 3;
    ProjectOptions master;
    master.single_spread_self = "m1";
    const struct {
        const char* name;
        DocSpec spec;
        ProjectOptions options;
    } cases[] = {
        {"two", two_layer_doc(), {}},
        {"nolayers", stacked_doc(2, false), {}},
        {"window", stacked_doc(12), window},
        {"grid", stacked_doc(4), grid},
        {"master", two_layer_doc(), master},
        {"items", items_doc(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = project(c.spec, c.options);
        EXPECT_EQ(text, golden(c.name, text));
        const svgscene::Document doc = svgscene::parse_document(text);
        EXPECT_EQ(doc.stray_end_tags + doc.unclosed, 0u);
        EXPECT_EQ(doc.root.to_xml(), text);
    }
}

TEST(Projector, StatisticsOfTheGoldenDocuments) {
    idml::proxy::ProjectionStats s;
    (void)project(two_layer_doc(), {}, &s);
    EXPECT_EQ(s.spreads, 1);
    EXPECT_EQ(s.layer_groups, 4);
    EXPECT_EQ(s.orphan_layer_items, 1);
    EXPECT_EQ(s.guides_own, 3);
    EXPECT_EQ(s.guides_master, 1);
    EXPECT_EQ(s.guides_excluded, 1);  // the guide on the layer that hides guides
    EXPECT_EQ(s.guides_skipped, 2);   // lower-case orientation, unreadable location
    ProjectOptions window;
    window.window_top = 5000;
    window.window_bottom = 6000;
    (void)project(stacked_doc(12), window, &s);
    EXPECT_EQ(s.materialised, 5);
    EXPECT_EQ(s.stubbed, 7);
    EXPECT_EQ(s.guides_stubbed, 7);
    EXPECT_NE(s.summary().find("\n  WINDOWED materialised=5 stubbed=7 guides_stubbed=7"), std::string::npos);
    ProjectOptions master;
    master.single_spread_self = "nothing";
    const std::string empty = project(two_layer_doc(), master, &s);
    EXPECT_EQ(empty,
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\" viewBox=\"0 0 0 0\">\n"
              "  <defs id=\"ovra_idml_defs\">\n  </defs>\n"
              "  <g id=\"ovra_guides_layer\" data-ovra-locked=\"true\" data-ovra-guides-layer=\"1\" "
              "style=\"pointer-events:none\" display=\"inline\">\n  </g>\n</svg>\n");
    EXPECT_NE(s.summary().find("MASTER-ONLY self=nothing pages=0"), std::string::npos);
}

TEST(Projector, WindowBoundaries) {
    // Twelve spreads at y = 1000 i - 36, each 872 high: pitch 1000.
    Doc doc(stacked_doc(12));
    const struct {
        double top, bottom;
        std::int32_t min_spreads;
        bool off;
        bool active;
        std::vector<int> in;
    } cases[] = {
        // lower = 3500 - 1500 = 2000: spread 2 ends at 2836 (in), spread 1 at 1836 (out);
        // upper = 3500 + 1500 = 5000: spread 5 starts at 4964 (in), spread 6 at 5964 (out).
        {3500, 3500.5, 8, false, true, {0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        // y + h exactly at lower (1836 = top - 1500) and y exactly at upper (6964) are inside.
        {3336, 5464, 8, false, true, {0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {4000, 4000, 8, false, false, {}},   // an empty window
        {0, 1000, 12, false, false, {}},     // not more spreads than the minimum
        {0, 1000, 8, true, false, {}},       // switched off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        ProjectOptions o;
        o.window_top = c.top;
        o.window_bottom = c.bottom;
        o.window_min_spreads = c.min_spreads;
        o.window_off = c.off;
        const idml::proxy::SpreadWindow w = idml::proxy::spread_window(*doc.model, o);
        EXPECT_EQ(w.active, c.active);
        EXPECT_EQ(w.spread_count, 12);
        if (!c.active) {
            EXPECT_EQ(w.inside, 12);
            EXPECT_EQ(w.in_window, std::vector<std::uint8_t>(12, 1));
            continue;
        }
        EXPECT_EQ(w.pitch, 1000);
        std::vector<int> in(w.in_window.begin(), w.in_window.end());
        EXPECT_EQ(in, c.in);
        EXPECT_EQ(w.inside + w.outside, 12);
    }
    // One spread in a window: the pitch is its height.
    Doc one(stacked_doc(1));
    ProjectOptions o;
    o.window_top = 0;
    o.window_bottom = 1;
    o.window_min_spreads = 0;
    EXPECT_EQ(idml::proxy::spread_window(*one.model, o).pitch, 872);
}

TEST(Projector, GridCellsOfTheWidthsExample) {
    DocSpec spec;
    const double widths[] = {600, 400, 600, 600, 300};
    // The cell is the pages grown by 36: pages 72 narrower than the cells.
    for (int i = 0; i < 5; ++i)
        spec.spreads.push_back({"s" + std::to_string(i), "1 0 0 1 0 0",
                                page("p" + std::to_string(i), 0, 0, widths[i] - 72, 728), ""});
    Doc doc(spec);
    ProjectOptions o;
    o.grid_columns = 3;
    const auto placements = idml::proxy::spread_placements(*doc.model, o);
    ASSERT_EQ(placements.size(), 5u);
    EXPECT_EQ(placements[1].bounds.x, 700);
    EXPECT_EQ(placements[1].bounds.y, 0);
    EXPECT_EQ(placements[4].bounds.x, 750);
    EXPECT_EQ(placements[4].bounds.y, 800);
    EXPECT_EQ(placements[4].dx, 750 + 36);
    EXPECT_EQ(placements[3].first_page, 3);
    // Without a grid every offset is zero and the bounds are the pasteboards.
    for (const auto& p : idml::proxy::spread_placements(*doc.model, {})) {
        EXPECT_EQ(p.dx, 0);
        EXPECT_EQ(p.dy, 0);
    }
    // All spreads empty: nothing moves.
    DocSpec empty;
    empty.spreads.push_back({"e0", "1 0 0 1 0 0", "", ""});
    empty.spreads.push_back({"e1", "1 0 0 1 0 0", "", ""});
    Doc e(empty);
    for (const auto& p : idml::proxy::spread_placements(*e.model, o)) {
        EXPECT_EQ(p.dx, 0);
        EXPECT_EQ(p.bounds.width, 0);
    }
    EXPECT_EQ(idml::proxy::projection_bounds(*e.model, {}).width, 0);
}

TEST(Projector, PasteboardMargins) {
    const struct {
        const char* pref;
        double x, y, w, h;
    } cases[] = {
        {"", -1200, -400, 2400, 800},                                              // widest page, no vertical growth
        {"<PasteboardPreference PasteboardMargins=\"10 20\"/>", -610, -420, 1220, 840},
        {"<PasteboardPreference PasteboardMargins=\"10\" MinimumSpaceAboveAndBelow=\"5\"/>", -1200, -405, 2400, 810},
        {"<PasteboardPreference PasteboardMargins=\"1 2 3\"/>", -1200, -400, 2400, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pref);
        DocSpec spec;
        spec.preferences_inner = c.pref;
        spec.spreads.push_back({"s", "1 0 0 1 0 0",
                                page("a", -600, -400, 600, 800) + page("b", 0, -400, 600, 800), ""});
        Doc doc(spec);
        const idml::Rect r = idml::proxy::projection_bounds(*doc.model, {});
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.w);
        EXPECT_EQ(r.height, c.h);
    }
}

TEST(Projector, RangeWindowsAreCompleteDocuments) {
    Doc doc(stacked_doc(6));
    ProxyProjector projector({});
    const std::string whole = projector.project(*doc.model);
    const std::string first = projector.project_spread_range(*doc.model, 0, 2);
    const std::string later = projector.project_spread_range(*doc.model, 2, 4);
    const std::string rest = projector.project_spread_range(*doc.model, 4, 0);
    EXPECT_NE(first.find("ovra_guides_layer"), std::string::npos);
    EXPECT_EQ(later.find("ovra_guides_layer"), std::string::npos);
    EXPECT_EQ(rest.find("ovra_guides_layer"), std::string::npos);
    // Sized by the pasteboards of every spread before the end index.
    EXPECT_NE(first.find("viewBox=\"-72 -36 744 1872\""), std::string::npos);
    EXPECT_NE(later.find("viewBox=\"-72 -36 744 3872\""), std::string::npos);
    EXPECT_NE(later.find("data-idml-spread=\"s2\""), std::string::npos);
    EXPECT_EQ(later.find("data-idml-spread=\"s1\""), std::string::npos);
    EXPECT_NE(rest.find("data-idml-spread=\"s5\""), std::string::npos);
    for (const std::string* text : {&first, &later, &rest}) {
        const svgscene::Document parsed = svgscene::parse_document(*text);
        EXPECT_EQ(parsed.stray_end_tags + parsed.unclosed, 0u);
        EXPECT_NE(text->find("<defs id=\"ovra_idml_defs\">"), std::string::npos);
    }
    const svgscene::Document doc_whole = projector.project_document(*doc.model, nullptr);
    EXPECT_EQ(doc_whole.root.to_xml(), whole);
    // Projecting again over the previous scene gives the same document.
    const svgscene::Document again = projector.project_document(*doc.model, &doc_whole.root);
    EXPECT_EQ(again.root.to_xml(), whole);
}

TEST(Projector, SeparationPreviewIsInstalledForTheRunAndRestored) {
    Doc doc(stacked_doc(1));
    idml::SeparationPreviewScope outer({true, {"Process Cyan"}});
    ProjectOptions o;
    o.separation_preview = false;
    ProxyProjector projector(o);
    (void)projector.project(*doc.model);
    EXPECT_TRUE(idml::current_separation_preview().active);
    EXPECT_EQ(idml::current_separation_preview().off, std::vector<std::string>{"Process Cyan"});
}
