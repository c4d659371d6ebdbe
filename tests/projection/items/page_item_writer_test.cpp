// Page items in the projection: screen-only marking, path data text read back, corner paths
// (kinds, cascade, values that are not finite), stroke styles and their dash texts, and the
// attributes, statistics and master copies of a small document's items.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "idml/model/item_geometry.h"
#include "projection/items/corner_path.h"
#include "projection/items/path_text.h"
#include "projection/items/screen_only.h"
#include "projection/items/stroke_writer.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/xml_reader.h"
#include "tests/projection/items/item_docs.h"

using namespace qv::test::projfx;
namespace proxy = idml::proxy;

namespace {

idml::PathGeometry geometry_of(const std::vector<Pt>& points, bool open = false) {
    idml::PathGeometry g;
    std::vector<idml::PathPoint> sub;
    for (const Pt& p : points) {
        idml::PathPoint pp;
        pp.anchor = pp.left = pp.right = {p.x, p.y};
        sub.push_back(pp);
    }
    g.subpaths.push_back(sub);
    g.open.push_back(open);
    g.subpath_nodes.push_back(0);
    return g;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The start tag of the element whose attribute `key` has `value`.
std::string tag_with(const std::string& text, const std::string& key, const std::string& value) {
    const std::size_t at = text.find(key + "=\"" + value + "\"");
    if (at == std::string::npos) return {};
    const std::size_t open = text.rfind('<', at);
    return text.substr(open, text.find('>', at) - open + 1);
}

}  // namespace

TEST(ScreenOnly, MarksStartTagsOnceAndLeavesTheRest) {
    const struct {
        const char* in;
        std::size_t from;
        const char* out;
    } cases[] = {
        {"<g>\n  <path d=\"M 0 0\"/>\n</g>\n", 0,
         "<g data-ovra-screen-only=\"1\">\n  <path data-ovra-screen-only=\"1\" d=\"M 0 0\"/>\n</g>\n"},
        {"<g data-ovra-screen-only=\"1\"><a/></g>", 0, "<g data-ovra-screen-only=\"1\"><a data-ovra-screen-only=\"1\"/></g>"},
        {"<!-- <x> --><?pi <y>?><!DOCTYPE z></e>", 0, "<!-- <x data-ovra-screen-only=\"1\"> --><?pi <y data-ovra-screen-only=\"1\">?><!DOCTYPE z></e>"},
        {"<keep/><ns:t-1_x a=\"1\">", 7, "<keep/><ns:t-1_x data-ovra-screen-only=\"1\" a=\"1\">"},
        {"<a/>", 9, "<a/>"},
        {"text < 3 and <", 0, "text < 3 and <"},
        {"<open", 0, "<open data-ovra-screen-only=\"1\""},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        proxy::mark_screen_only(text, c.from);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(ScreenOnly, ThousandsOfTagsAreAllMarked) {
    std::string text = "<g>\n";
    for (int i = 0; i < 20000; ++i) text += "  <tspan x=\"" + std::to_string(i) + "\">t</tspan>\n";
    text += "</g>\n";
    proxy::mark_screen_only(text, 0);
    EXPECT_EQ(count(text, "data-ovra-screen-only"), 20001u);
    proxy::mark_screen_only(text, 0);
    EXPECT_EQ(count(text, "data-ovra-screen-only"), 20001u);
}

TEST(PathDataText, RandomGeometriesReadBackToTheSamePoints) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-1e4, 1e4);
    std::uniform_int_distribution<int> points(1, 6), subpaths(1, 3), coin(0, 1);
    for (int round = 0; round < 300; ++round) {
        idml::PathGeometry g;
        const int subs = subpaths(rng);
        for (int s = 0; s < subs; ++s) {
            std::vector<idml::PathPoint> sub;
            const int n = points(rng);
            for (int i = 0; i < n; ++i) {
                idml::PathPoint p;
                p.anchor = {coord(rng), coord(rng)};
                p.left = p.right = p.anchor;
                if (coin(rng)) p.left = {coord(rng), coord(rng)};
                if (coin(rng)) p.right = {coord(rng), coord(rng)};
                sub.push_back(p);
            }
            g.subpaths.push_back(sub);
            g.open.push_back(coin(rng) == 1);
            g.subpath_nodes.push_back(0);
        }
        const std::string d = proxy::path_data_text(g);
        idml::PathGeometry back;
        ASSERT_TRUE(proxy::parse_svg_path_into(d, back)) << d;
        // Re-writing what was read must give the same text: same anchors, same curves, same closure.
        EXPECT_EQ(proxy::path_data_text(back), d);
    }
}

TEST(CornerPath, KindsOnASquare) {
    const idml::PathGeometry square = geometry_of(box(0, 0, 100, 100));
    proxy::CornerOptions o;
    const struct {
        std::int32_t kind;
        std::size_t curves;
        std::size_t lines;
    } cases[] = {{1, 4, 4}, {2, 4, 4}, {3, 0, 12}, {4, 0, 8}, {5, 24, 4}};
    for (const auto& c : cases) {
        o.kinds = {c.kind, c.kind, c.kind, c.kind};
        o.radii = {12, 12, 12, 12};
        const std::string d = proxy::corner_paint_path(square, o);
        EXPECT_EQ(count(d, " C "), c.curves) << c.kind << ": " << d;
        EXPECT_EQ(count(d, " L "), c.lines) << c.kind << ": " << d;
        EXPECT_EQ(d.rfind("M 0 12", 0), 0u) << d;
        EXPECT_EQ(d.substr(d.size() - 2), " Z");
    }
    // A radius beyond half the shorter edge is cut to half that edge; an open polygon's ends and
    // a two-point line get nothing.
    o.kinds = {4, 4, 4, 4};
    o.radii = {500, 500, 500, 500};
    EXPECT_EQ(proxy::corner_paint_path(square, o).rfind("M 0 50 L 0 50 L 50 100", 0), 0u);
    EXPECT_EQ(proxy::corner_paint_path(geometry_of({{0, 0}, {50, 50}}, true), o), "");
    EXPECT_EQ(proxy::corner_paint_path(geometry_of({{0, 0}, {0, 10}, {10, 10}}, true), o),
              "M 0 0 L 0 5 L 5 10 L 10 10");
    o.kinds = {0, 0, 0, 0};
    EXPECT_EQ(proxy::corner_paint_path(square, o), "");
}

TEST(CornerPath, ValuesThatAreNotFiniteGiveNoCorner) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    proxy::CornerOptions o;
    o.kinds = {1, 1, 1, 1};
    o.radii = {5, 5, 5, 5};
    for (double bad : {inf, -inf, nan}) {
        std::vector<Pt> pts = box(0, 0, 100, 100);
        pts[2] = {bad, 100};
        const std::string d = proxy::corner_paint_path(geometry_of(pts), o);
        EXPECT_EQ(d.find("nan"), std::string::npos) << d;
        EXPECT_EQ(d.find("inf"), std::string::npos) << d;
        o.radii = {bad, bad, bad, bad};
        EXPECT_EQ(proxy::corner_paint_path(geometry_of(box(0, 0, 100, 100)), o), "");
        o.radii = {5, 5, 5, 5};
        std::string arc = "M 0 0";
        proxy::append_arc(arc, 0, 0, 10, 0, bad);
        proxy::append_arc(arc, 0, 0, bad, 0, 1);
        EXPECT_EQ(arc, "M 0 0");
    }
}

TEST(CornerPath, OptionsThroughTheCascade) {
    DocSpec spec;
    spec.layers = {layer("l1", "Art")};
    spec.styles_inner =
        "<ObjectStyle Self=\"ObjectStyle/tl\" Name=\"tl\" TopLeftCornerOption=\"BevelCorner\" TopLeftCornerRadius=\"3\"/>";
    const std::string g = path_geometry(box(0, 0, 100, 100));
    spec.spreads.push_back(
        {"s1", "1 0 0 1 0 0",
         page("p1", 0, 0, 600, 800) +
             shape("Rectangle", "uniform", " CornerOption=\"RoundedCorner\" CornerRadius=\"9\"", g) +
             shape("Rectangle", "style", " AppliedObjectStyle=\"ObjectStyle/tl\" CornerOption=\"InsetCorner\" CornerRadius=\"4\"", g) +
             shape("Rectangle", "own", " CornerOption=\"InsetCorner\" CornerRadius=\"4\" TopRightCornerOption=\"FancyCorner\" TopRightCornerRadius=\"6\"", g) +
             shape("Rectangle", "zero", " CornerOption=\"RoundedCorner\" CornerRadius=\"0\"", g) +
             shape("Rectangle", "huge", " CornerOption=\"RoundedCorner\" CornerRadius=\"1e999\"", g),
         ""});
    Doc doc(spec);
    const auto options = [&](const char* self) { return proxy::read_corner_options(*doc.model, doc.item(self)); };
    const proxy::CornerOptions uniform = options("uniform");
    EXPECT_EQ(uniform.kinds, (std::array<std::int32_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(uniform.radii, (std::array<double, 4>{9, 9, 9, 9}));
    // The uniform option on the item overrides the corner the object style sets.
    const proxy::CornerOptions style = options("style");
    EXPECT_EQ(style.kinds, (std::array<std::int32_t, 4>{3, 3, 3, 3}));
    EXPECT_EQ(style.radii[0], 4);
    // A per-corner option on the item keeps its own kind and radius.
    const proxy::CornerOptions own = options("own");
    EXPECT_EQ(own.kinds, (std::array<std::int32_t, 4>{3, 5, 3, 3}));
    EXPECT_EQ(own.radii[1], 6);
    EXPECT_EQ(options("zero").kinds, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(proxy::corner_paint_path(doc.item("huge").path_geometry(), options("huge")), "");
}

TEST(Strokes, StylesAndDashTexts) {
    DocSpec spec;
    spec.layers = {layer("l1", "Art")};
    spec.graphic_inner = colours();
    const struct {
        const char* attrs;
        int kind;
        const char* dash;
        const char* linecap;
    } cases[] = {
        {"", 0, "", ""},
        {" StrokeType=\"StrokeStyle/$ID/Solid\"", 0, "", ""},
        {" StrokeType=\"StrokeStyle/$ID/Dashed\" StrokeWeight=\"3\"", 1, "3,3", ""},
        {" StrokeType=\"StrokeStyle/$ID/Dashed\" StrokeWeight=\"3\" StrokeDashAndGap=\"5 1\"", 1, "5,1", ""},
        {" StrokeType=\"StrokeStyle/$ID/Canned Dotted\" StrokeWeight=\"2\"", 1, "0,6", "round"},
        {" StrokeType=\"StrokeStyle/$ID/Canned Dashed 3x2\" StrokeWeight=\"2\"", 1, "6,4", ""},
        {" StrokeType=\"StrokeStyle/$ID/ThickThin\" StrokeWeight=\"6\"", 2, "", ""},
        {" StrokeType=\"DashedStrokeStyle/d1\"", 1, "6,2", "round"},
        {" StrokeType=\"DottedStrokeStyle/o1\"", 1, "0,4", "round"},
        {" StrokeType=\"StrokeStyle/$ID/NoSuch\"", 3, "", ""},
    };
    std::string body = page("p1", 0, 0, 600, 800);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        body += shape("GraphicLine", "ln" + std::to_string(i),
                      std::string(" StrokeColor=\"Color/Black\"") +
                          (std::string(cases[i].attrs).find("StrokeWeight") == std::string::npos ? " StrokeWeight=\"1\"" : "") +
                          cases[i].attrs,
                      path_geometry({{0, 0}, {10, 0}}, true));
    spec.spreads.push_back({"s1", "1 0 0 1 0 0", body, ""});
    Doc doc(spec);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].attrs);
        std::vector<std::pair<std::string, std::string>> gradients;
        const proxy::ResolvedStroke s = proxy::resolve_stroke(*doc.model, doc.item("ln" + std::to_string(i)), gradients);
        EXPECT_EQ(s.kind, cases[i].kind);
        EXPECT_EQ(proxy::stroke_dasharray_text(s), cases[i].dash);
        EXPECT_EQ(s.linecap, cases[i].linecap);
        EXPECT_EQ(s.paint, "#000000");
        EXPECT_TRUE(s.has_stroke);
    }
    std::vector<std::pair<std::string, std::string>> gradients;
    const proxy::ResolvedStroke thick = proxy::resolve_stroke(*doc.model, doc.item("ln6"), gradients);
    EXPECT_EQ(thick.pattern, (std::vector<double>{0, 50, 500.0 / 6, 100}));
}

TEST(Strokes, PathLengthOfLinesAndCurves) {
    EXPECT_DOUBLE_EQ(idml::proxy::path_length(geometry_of({{0, 0}, {3, 4}}, true)), 5);
    EXPECT_DOUBLE_EQ(idml::proxy::path_length(geometry_of(box(0, 0, 10, 10))), 40);
    // A quarter circle of radius 100 as one cubic.
    idml::PathGeometry curve = geometry_of({{100, 0}, {0, 100}}, true);
    curve.subpaths[0][0].right = {100, 55.2285};
    curve.subpaths[0][1].left = {55.2285, 100};
    EXPECT_NEAR(idml::proxy::path_length(curve), 50 * M_PI, 0.1);
}

TEST(ItemPaint, TintedColours) {
    EXPECT_EQ(proxy::tinted_hex("#000000", 25), "#bfbfbf");
    EXPECT_EQ(proxy::tinted_hex("#ff0000", 50), "#ff8080");
    EXPECT_EQ(proxy::tinted_hex("#000000", 100), "#000000");
    EXPECT_EQ(proxy::tinted_hex("#000000", -1), "#000000");
    EXPECT_EQ(proxy::tinted_hex("red", 10), "red");
}

TEST(PageItems, AttributesStatisticsAndMasterCopies) {
    Doc doc(items_doc());
    proxy::ProxyProjector projector(proxy::ProjectOptions{});
    const std::string text = projector.project(*doc.model);
    const svgscene::Document parsed = svgscene::parse_document(text);
    EXPECT_EQ(parsed.stray_end_tags + parsed.unclosed, 0u);
    const proxy::ProjectionStats& s = projector.stats();
    EXPECT_EQ(s.empty_geometry, 1);
    EXPECT_EQ(s.kinds.at("Image"), 1);  // a picture outside a frame is written on its own...
    EXPECT_EQ(s.unlinked, 1);           // ...unless, like this one, it has neither link nor contents
    EXPECT_EQ(s.groups, 2);
    EXPECT_EQ(s.text_frames, 1);
    EXPECT_EQ(s.kinds.at("Rectangle"), 4);  // r1, hid, the master banner and the base item
    EXPECT_EQ(s.master_groups, 4);  // per page and level on the layer, even when empty
    EXPECT_EQ(s.inherited, 2);
    // The base master's items come first, on the second page (they sit right of the spine).
    const std::size_t base = text.find("data-idml-master-depth=\"1\"");
    ASSERT_NE(base, std::string::npos);
    EXPECT_LT(base, text.find("data-idml-master=\"m1\""));
    EXPECT_NE(text.find("data-ovra-nid=\"idmlaux:master:mbase@p"), std::string::npos);

    const std::string r1 = tag_with(text, "data-idml-self", "r1");
    for (const char* want : {"fill=\"#ffffff\"", "stroke=\"#000000\"", "stroke-dasharray=\"3,3\"",
                             "data-idml-fill-tint=\"0\"", "data-ovra-paint-d=\"M 0 12", "data-ovra-paint-src=\"M 0 0 L 0 60"})
        EXPECT_NE(r1.find(want), std::string::npos) << want << " in " << r1;
    EXPECT_NE(text.find("class=\"ovra-idml-stroke-gap\""), std::string::npos);
    const std::string hid = tag_with(text, "data-idml-self", "hid");
    for (const char* want : {"opacity=\"0.45\"", "mix-blend-mode=\"multiply\"", "display=\"none\""})
        EXPECT_NE(hid.find(want), std::string::npos) << want << " in " << hid;
    // The nonprinting group marks itself and its child, never the locked outer group.
    EXPECT_NE(tag_with(text, "data-idml-self", "np").find("data-ovra-screen-only=\"1\""), std::string::npos);
    EXPECT_NE(tag_with(text, "data-idml-self", "ov").find("data-ovra-screen-only=\"1\""), std::string::npos);
    EXPECT_EQ(tag_with(text, "data-idml-self", "grp").find("data-ovra-screen-only"), std::string::npos);
    EXPECT_NE(tag_with(text, "data-idml-self", "grp").find("data-ovra-locked=\"true\""), std::string::npos);
    // A text frame's stroke is an overlay after the frame.
    EXPECT_NE(text.find("class=\"ovra-idml-frame-stroke\""), std::string::npos);
    EXPECT_NE(tag_with(text, "data-idml-self", "tf").find("stroke=\"none\""), std::string::npos);
    // The master banner crosses the spine: written once, for the first page; the folio is overridden.
    EXPECT_EQ(count(text, "data-idml-master-self=\"mbanner\""), 1u);
    EXPECT_NE(text.find("data-ovra-nid=\"idmlaux:master:mbanner@p1\""), std::string::npos);
    EXPECT_EQ(text.find("mfolio"), std::string::npos);
    EXPECT_EQ(s.overrides_matched, 1);
    EXPECT_EQ(s.overrides_unmatched, 0);
}

TEST(PageItems, HiddenMasterItemsAndEmptyGroups) {
    DocSpec spec = items_doc();
    spec.spreads[0].attrs = " ShowMasterItems=\"false\"";
    spec.spreads[0].body += "<Group Self=\"lonely\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\"></Group>";
    Doc doc(spec);
    proxy::ProxyProjector projector(proxy::ProjectOptions{});
    const std::string text = projector.project(*doc.model);
    EXPECT_EQ(projector.stats().skipped_hidden, 2);  // one per page whose master resolves
    EXPECT_EQ(projector.stats().master_groups, 0);
    EXPECT_EQ(text.find("ovra-idml-master\""), std::string::npos);
    EXPECT_NE(text.find("<g data-idml-self=\"lonely\""), std::string::npos);
}

namespace {

// A double of the effects layer: every item named in `selfs` gets the parts whose letters are in
// `parts` ("o", "f", "s", "c"), each with a filter, the content part also with a mask.
proxy::ItemEffects effects_double(std::set<std::string> selfs, std::string parts) {
    return [selfs, parts](idml::DocModel&, const idml::PageItemModel& item, const std::string& base,
                          const idml::PathGeometry&) {
        std::array<proxy::EffectMarkup, 4> out;
        if (!selfs.count(item.attr("Self"))) return out;
        const char* letters = "ofsc";
        for (int i = 0; i < 4; ++i) {
            if (parts.find(letters[i]) == std::string::npos) continue;
            const std::string id = base + "_" + letters[i];
            out[i].present = true;
            out[i].filter_id = id + "_flt";
            if (letters[i] == 'c') out[i].mask_id = id + "_msk";
            if (letters[i] == 'o') out[i].ink_halo = 1.5;
            out[i].markup = "    <filter id=\"" + out[i].filter_id + "\"/>\n";
        }
        return out;
    };
}

}  // namespace

TEST(PageItems, EffectPartsSplitTheFillAndWrapTheItem) {
    Doc doc(items_doc());
    proxy::ProxyProjector projector(proxy::ProjectOptions{});
    projector.effects = effects_double({"r1", "tf", "mbanner"}, "ofsc");
    const std::string text = projector.project(*doc.model);
    const svgscene::Document parsed = svgscene::parse_document(text);
    EXPECT_EQ(parsed.stray_end_tags + parsed.unclosed, 0u);
    // Object group around everything, the main path unfilled with the stroke part's filter, the
    // fill path after it, then the content group.
    const std::size_t group = text.find("<g data-ovra-effect-of=\"r1\" filter=\"url(#idmlfx_r1_o_flt)\" data-ovra-ink-halo=\"1.5\">");
    const std::size_t main = text.find("data-idml-self=\"r1\"");
    const std::size_t fill = text.find("data-ovra-effect-of=\"r1\" data-ovra-effect-part=\"Fill\" fill=\"#ffffff\" stroke=\"none\" filter=\"url(#idmlfx_r1_f_flt)\"/>");
    const std::size_t content = text.find("<g data-ovra-effect-of=\"r1\" data-ovra-effect-part=\"Content\" filter=\"url(#idmlfx_r1_c_flt)\" mask=\"url(#idmlfx_r1_c_msk)\">");
    ASSERT_NE(group, std::string::npos);
    ASSERT_NE(fill, std::string::npos);
    ASSERT_NE(content, std::string::npos);
    EXPECT_LT(group, main);
    EXPECT_LT(main, fill);
    EXPECT_LT(fill, content);
    const std::string r1 = tag_with(text, "data-idml-self", "r1");
    EXPECT_NE(r1.find("fill=\"none\""), std::string::npos) << r1;
    EXPECT_NE(r1.find("filter=\"url(#idmlfx_r1_s_flt)\""), std::string::npos) << r1;
    // A split fill draws the text frame's stroke on its own path: no overlay.
    EXPECT_EQ(text.find("class=\"ovra-idml-frame-stroke\""), std::string::npos);
    // Master copies get ids of their page; every part's definition is listed once, in order.
    EXPECT_NE(text.find("idmlfx_mbanner_p1_o_flt"), std::string::npos);
    ASSERT_EQ(projector.filter_defs.size(), 12u);  // the base master's item has none
    EXPECT_EQ(projector.filter_defs[0].id, "idmlfx_mbanner_p1_o_flt");
    EXPECT_EQ(projector.filter_defs[7].id, "idmlfx_r1_c_flt" "idmlfx_r1_c_msk");

    // An item with effects is not projected locally: its definitions would be lost.
    const std::size_t before = projector.filter_defs.size();
    proxy::ProxyProjector::LocalItemProjection local;
    EXPECT_FALSE(projector.project_page_item_local(*doc.model, "r1", "    ", local));
    EXPECT_EQ(projector.filter_defs.size(), before);
    EXPECT_TRUE(projector.project_page_item_local(*doc.model, "hid", "    ", local));
}

TEST(Strokes, StripesAsBandsOnClosedPathsAndPlainOnOpenOnes) {
    DocSpec spec;
    spec.layers = {layer("l1", "Art")};
    spec.graphic_inner = colours();
    const std::string stripes =
        " StrokeColor=\"Color/Black\" StrokeWeight=\"6\" StrokeType=\"StrokeStyle/$ID/ThickThin\" GapColor=\"Color/Red\"";
    spec.spreads.push_back({"s1", "1 0 0 1 0 0",
                            page("p1", 0, 0, 600, 800) +
                                shape("Rectangle", "banded", stripes, path_geometry(box(0, 0, 100, 50))) +
                                shape("GraphicLine", "open", stripes, path_geometry({{0, 0}, {10, 0}}, true)),
                            ""});
    Doc doc(spec);
    proxy::ProxyProjector projector(proxy::ProjectOptions{});
    const std::string text = projector.project(*doc.model);
    EXPECT_EQ(projector.stats().unrealised_stripes, 1);
    EXPECT_NE(tag_with(text, "data-idml-self", "banded").find("stroke=\"none\""), std::string::npos);
    // Weight 6 centred: the thick band from 3 outside to the line, the thin one from 2 to 3 inside.
    const std::string d = "d=\"M 0 0 L 0 50 L 100 50 L 100 0 L 0 0 Z\"";
    EXPECT_NE(text.find("<path class=\"ovra-idml-stroke-gap\" " + d), std::string::npos);
    EXPECT_NE(text.find("class=\"ovra-idml-stroke-stripe\" " + d +
                        " transform=\"matrix(1 0 0 1 0 0)\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\""
                        " data-ovra-stroke-align=\"outside\" data-ovra-locked=\"true\"/>"),
              std::string::npos);
    EXPECT_NE(text.find("stroke-width=\"3\" data-ovra-stroke-align=\"inside\" data-ovra-locked=\"true\" mask=\"url(#idmlband_banded_0)\"/>"),
              std::string::npos);
    EXPECT_NE(text.find("<mask id=\"idmlband_banded_0\" maskUnits=\"userSpaceOnUse\" x=\"-16\" y=\"-16\" width=\"132\" height=\"82\">\n"
                        "      <path " + d + " fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3\" data-ovra-stroke-align=\"inside\"/>\n"
                        "      <path " + d + " fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" data-ovra-stroke-align=\"inside\"/>\n"
                        "    </mask>"),
              std::string::npos)
        << text;
    EXPECT_NE(tag_with(text, "data-idml-self", "open").find("stroke=\"#000000\" stroke-width=\"6\""), std::string::npos);
}
