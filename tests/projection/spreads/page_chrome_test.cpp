// Page chrome: sides and verso pages under both bindings, margins swapped on left pages, even
// and explicit columns, uniform and non-uniform bleed and slug, guide colours, master editing;
// the page lookups; guide records with unreadable and out-of-range values; tiles across.
#include <gtest/gtest.h>

#include <cmath>

#include "projection/spreads/guides.h"
#include "projection/spreads/page_chrome.h"
#include "projection/spreads/spread_placement.h"
#include "tests/projection/spreads/projector_docs.h"

using namespace qv::test::projfx;
using idml::proxy::PageChromeInfo;

namespace {

DocSpec facing_doc(const std::string& doc_pref, const std::string& spread_attrs = "",
                   const std::string& margins = "<MarginPreference Top=\"10\" Bottom=\"20\" Left=\"36\" "
                                                "Right=\"18\" ColumnCount=\"2\" ColumnGutter=\"12\"/>") {
    DocSpec spec;
    spec.preferences_inner = "<DocumentPreference " + doc_pref +
                             "><Properties><MarginGuideColor type=\"enumeration\">Red</MarginGuideColor>"
                             "</Properties></DocumentPreference>" + margins;
    spec.masters.push_back({"m1", "1 0 0 1 0 0", page("mp1", 0, 0, 500, 700), ""});
    spec.spreads.push_back({"s", "1 0 0 1 0 0",
                            page("a", -600, -400, 600, 800) + page("b", 0, -400, 600, 800), spread_attrs});
    return spec;
}

std::vector<PageChromeInfo> chrome(const DocSpec& spec, const idml::proxy::ProjectOptions& o = {}) {
    Doc doc(spec);
    return idml::proxy::page_chrome_of(*doc.model, o);
}

void expect_rect(const idml::Rect& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(r.x, x);
    EXPECT_DOUBLE_EQ(r.y, y);
    EXPECT_DOUBLE_EQ(r.width, w);
    EXPECT_DOUBLE_EQ(r.height, h);
}

}  // namespace

TEST(PageChrome, SidesVersoAndMargins) {
    const struct {
        const char* name;
        std::string pref;
        std::string spread_attrs;
        bool a_verso, b_verso;
    } cases[] = {
        {"facing", "FacingPages=\"true\"", "", true, false},
        {"right to left", "FacingPages=\"true\" PageBinding=\"RightToLeft\"", "", false, true},
        {"binding location 1", "FacingPages=\"true\"", " BindingLocation=\"1\"", true, false},
        {"binding location 0", "FacingPages=\"true\"", " BindingLocation=\"0\"", false, false},
        {"not facing", "FacingPages=\"false\"", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = chrome(facing_doc(c.pref, c.spread_attrs));
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].verso, c.a_verso);
        EXPECT_EQ(list[1].verso, c.b_verso);
        // Margins trade places on a left page of a facing document only.
        const double left_a = c.a_verso ? 18 : 36;
        expect_rect(list[0].margin, -600 + left_a, -390, 600 - 54, 770);
        EXPECT_TRUE(list[0].has_margins);
        EXPECT_EQ(list[0].marginGuideRGB[0], 237);  // Red
        EXPECT_EQ(list[0].columnGuideRGB[0], 133);  // the default Violet
        EXPECT_EQ(list[1].page_index, 1);
        EXPECT_EQ(list[1].spreadSelf, "s");
        expect_rect(list[1].page, 0, -400, 600, 800);
        expect_rect(list[1].pages, -600, -400, 1200, 800);
    }
}

TEST(PageChrome, ColumnsFromCountOrPositions) {
    const struct {
        const char* margins;
        std::vector<double> edges;  // relative to the margin box's left
        bool uniform;
        bool has_margins;
    } cases[] = {
        {"<MarginPreference Left=\"150\" Right=\"150\" ColumnCount=\"2\" ColumnGutter=\"12\"/>",
         {0, 144, 156, 300}, true, true},
        {"<MarginPreference Left=\"150\" Right=\"150\" ColumnCount=\"2\" ColumnsPositions=\"0 100 120 300\"/>",
         {0, 100, 120, 300}, false, true},
        {"<MarginPreference Left=\"150\" Right=\"150\" ColumnCount=\"2\" ColumnGutter=\"0\" ColumnsPositions=\"0 100 120\"/>",
         {0, 150, 150, 300}, true, true},
        {"<MarginPreference Left=\"150\" Right=\"150\" ColumnCount=\"0\"/>", {0, 300}, true, true},
        {"", {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margins);
        const auto list = chrome(facing_doc("FacingPages=\"false\"", "", c.margins));
        const PageChromeInfo& b = list[1];
        EXPECT_EQ(b.has_margins, c.has_margins);
        EXPECT_EQ(b.uniform_columns, c.uniform);
        std::vector<double> rel;
        for (double x : b.columnsX) rel.push_back(x - b.margin.x);
        EXPECT_EQ(rel, c.edges);
    }
    // A page's own MarginPreference wins over the document's.
    DocSpec own = facing_doc("FacingPages=\"false\"");
    own.spreads[0].body = page("a", 0, 0, 600, 800, "<MarginPreference Left=\"1\" Right=\"2\" Top=\"3\" Bottom=\"4\"/>");
    expect_rect(chrome(own)[0].margin, 1, 3, 597, 793);
}

TEST(PageChrome, BleedAndSlug) {
    const struct {
        const char* pref;
        bool has_bleed;
        double a_left, a_right, b_left, b_right, top, bottom;
    } cases[] = {
        {"FacingPages=\"true\" DocumentBleedTopOffset=\"9\" DocumentBleedUniformSize=\"true\"", true, 9, 9, 9, 9, 9, 9},
        {"FacingPages=\"true\"", false, 0, 0, 0, 0, 0, 0},
        {"FacingPages=\"true\" DocumentBleedInsideOrLeftOffset=\"3\" DocumentBleedOutsideOrRightOffset=\"9\"",
         true, 9, 3, 3, 9, 0, 0},
        {"FacingPages=\"false\" DocumentBleedInsideOrLeftOffset=\"3\" DocumentBleedOutsideOrRightOffset=\"9\"",
         true, 3, 9, 3, 9, 0, 0},
        {"FacingPages=\"true\" DocumentBleedTopOffset=\"-5\" DocumentBleedBottomOffset=\"4\"", true, 0, 0, 0, 0, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pref);
        const auto list = chrome(facing_doc(c.pref));
        EXPECT_EQ(list[0].hasBleed, c.has_bleed);
        EXPECT_FALSE(list[0].hasSlug);
        expect_rect(list[0].bleed, -600 - c.a_left, -400 - c.top, 600 + c.a_left + c.a_right, 800 + c.top + c.bottom);
        expect_rect(list[1].bleed, 0 - c.b_left, -400 - c.top, 600 + c.b_left + c.b_right, 800 + c.top + c.bottom);
        expect_rect(list[1].slug, 0, -400, 600, 800);
    }
    const auto slug = chrome(facing_doc("FacingPages=\"false\" SlugTopOffset=\"5\" DocumentSlugUniformSize=\"true\""));
    EXPECT_TRUE(slug[1].hasSlug);
    expect_rect(slug[1].slug, -5, -405, 610, 810);
}

TEST(PageChrome, NamesMasterEditingAndLookups) {
    DocSpec spec = facing_doc("FacingPages=\"true\"");
    spec.designmap_extra =
        "<Section Self=\"sec\" PageStart=\"a\" PageNumberStart=\"5\" Marker=\"\" "
        "ContinueNumbering=\"false\" IncludeSectionPrefix=\"false\"/>";
    Doc doc(spec);
    const auto all = idml::proxy::page_chrome_all_spreads(*doc.model);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].pageName, doc.model->page_name(doc.item("a")));
    EXPECT_EQ(all[0].pageName, "5");
    EXPECT_EQ(all[1].pageName, "6");
    idml::proxy::ProjectOptions master;
    master.single_spread_self = "m1";
    const auto m = idml::proxy::page_chrome_of(*doc.model, master);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].pageName, "mp1");  // the page's own Name
    EXPECT_EQ(m[0].spreadIndex, 0);
    EXPECT_EQ(m[0].spreadSelf, "m1");
    master.single_spread_self = "nothing";
    EXPECT_TRUE(idml::proxy::page_chrome_of(*doc.model, master).empty());

    idml::Rect box;
    ASSERT_TRUE(idml::proxy::page_box_at(all, 0, 0, 1, box));  // the shared edge: the first page
    EXPECT_EQ(box.x, -600);
    ASSERT_TRUE(idml::proxy::page_box_at(all, 5000, 0, 3, box));  // nearest page's spread
    EXPECT_FALSE(idml::proxy::page_box_at(all, 0, 0, 0, box));
    EXPECT_FALSE(idml::proxy::page_box_at(all, 0, 0, 5, box));
    EXPECT_FALSE(idml::proxy::page_box_at({}, 0, 0, 1, box));
    EXPECT_EQ(idml::proxy::page_chrome_at(all, 700, 0)->pageSelf, "b");
    EXPECT_EQ(idml::proxy::page_chrome_at({}, 0, 0), nullptr);
    std::int32_t type = -1;
    EXPECT_TRUE(idml::proxy::align_target_from_keyword("bleed", type));
    EXPECT_EQ(type, 4);
    EXPECT_FALSE(idml::proxy::align_target_from_keyword("Page", type));

    EXPECT_EQ(idml::proxy::nearest_page_in_spread(*doc.model, "b", true, -10, nullptr), "a");
    EXPECT_EQ(idml::proxy::nearest_page_in_spread(*doc.model, "a", true, 30, nullptr), "b");
    EXPECT_EQ(idml::proxy::nearest_page_in_spread(*doc.model, "mp1", true, 30, nullptr), "mp1");
    EXPECT_EQ(idml::proxy::nearest_page_in_spread(*doc.model, "zz", true, 30, nullptr), "");
    idml::PathCoord origin;
    std::string spread_self;
    std::int32_t index = -1;
    ASSERT_TRUE(idml::proxy::page_origin(*doc.model, "b", origin, &spread_self, &index, nullptr));
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, -400);
    EXPECT_EQ(spread_self, "s");
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(idml::proxy::page_origin(*doc.model, "zz", origin, nullptr, nullptr, nullptr));

    idml::proxy::PageChromeCache cache;
    (void)cache.get(*doc.model, {});
    (void)cache.get(*doc.model, {});
    EXPECT_EQ(cache.rebuilds, 1u);
    idml::proxy::ProjectOptions grid;
    grid.grid_columns = 2;
    grid.grid_off = 1;
    (void)cache.get(*doc.model, grid);  // the grid is off: the same key
    EXPECT_EQ(cache.rebuilds, 1u);
    grid.grid_off = 0;
    (void)cache.get(*doc.model, grid);
    EXPECT_EQ(cache.rebuilds, 2u);
}

TEST(PageChrome, OverrideTokensAndTiles) {
    DocSpec spec;
    spec.spreads.push_back({"s", "1 0 0 1 0 0",
                            page("p", 0, 0, 10, 10, "", " OverrideList=\"u1  u2&#10;u3&#9; \""), ""});
    Doc doc(spec);
    EXPECT_EQ(idml::proxy::override_list_tokens(doc.item("p")), (std::vector<std::string>{"u1", "u2", "u3"}));
    const struct {
        double length, tile;
        std::int32_t n;
    } cases[] = {{1000, 240, 4}, {100, 240, 1}, {2000000, 240, 4096}, {0, 240, 1}, {1000, 0, 1},
                 {1e300, 1e-300, 4096}, {INFINITY, 240, 4096}, {NAN, 240, 1}, {240, NAN, 1}};
    for (const auto& c : cases) EXPECT_EQ(idml::proxy::tiles_across(c.length, c.tile), c.n) << c.length;
}

TEST(GuideRecords, ReadingAndTheLineOfAPendingGuide) {
    DocSpec spec;
    spec.spreads.push_back(
        {"s", "1 0 0 1 0 0",
         page("p", 0, 0, 100, 100,
              guide("a", "Vertical", 1) + guide("b", "Horizontal", 2, " PageIndex=\"1e20\"") +
                  guide("c", "Vertical", 3, " PageIndex=\"nan\" ViewThreshold=\"x\" GuideZone=\"x\"") +
                  guide("d", "Vertical", 4, " PageIndex=\"3.7\" ViewThreshold=\"9\" GuideZone=\"12\"") +
                  guide("e", "Vertical", 5, " PageIndex=\"-2147483649\"") +
                  guide("f", "Vertical", 6, " PageIndex=\"-2147483648\"") +
                  "<Guide Self=\"g\" Orientation=\"Vertical\" Location=\"7\">"
                  "<Properties><GuideColor type=\"list\"><ListItem type=\"double\">1</ListItem>"
                  "<ListItem type=\"double\">2</ListItem><ListItem type=\"double\">3</ListItem>"
                  "</GuideColor></Properties></Guide>" +
                  guide("x1", "vertical", 1) + "<Guide Self=\"x2\" Orientation=\"Vertical\"/>" +
                  "<Guide Self=\"x3\" Orientation=\"Vertical\" Location=\"\"/>" +
                  "<Other><Guide Self=\"x4\" Orientation=\"Vertical\" Location=\"1\"/></Other>"),
         ""});
    Doc doc(spec);
    const auto guides = idml::proxy::page_guides(doc.item("p"));
    ASSERT_EQ(guides.size(), 7u);
    const std::int32_t indexes[] = {-1, -1, -1, 3, -1, -2147483647 - 1, -1};
    for (std::size_t i = 0; i < guides.size(); ++i) {
        EXPECT_EQ(guides[i].page_index, indexes[i]) << guides[i].self;
        EXPECT_EQ(guides[i].page, "p");
    }
    EXPECT_EQ(guides[2].view_threshold, 5);
    EXPECT_FALSE(guides[2].zone_present);
    EXPECT_EQ(guides[3].view_threshold, 9);
    EXPECT_TRUE(guides[3].zone_present);
    EXPECT_EQ(guides[3].zone, 12);
    EXPECT_TRUE(guides[6].color_present);
    EXPECT_EQ(guides[6].b, 3);
    EXPECT_NE(idml::proxy::guide_line(guides[6], {}, "").find("stroke=\"#010203\""), std::string::npos);
    EXPECT_EQ(idml::proxy::guide_markup("p", "s", false, 5, {0, 0, 10, 10}, "  "),
              "  <line x1=\"-100000\" y1=\"5\" x2=\"100010\" y2=\"5\" data-ovra-guide=\"h\" fill=\"none\" "
              "stroke=\"#00d0ff\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\" "
              "shape-rendering=\"crispEdges\" id=\"idmlguide_pending\" "
              "data-ovra-nid=\"idmlaux:guide:pending\" data-idml-page=\"p\" data-idml-spread=\"s\"/>\n");
    EXPECT_TRUE(idml::proxy::page_guides(idml::PageItemModel{}).empty());
}
