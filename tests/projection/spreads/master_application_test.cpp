// Master applications of pages: the master page, matrices, clip and ids of each level, the
// chains of based-on masters (none, itself, two on each other, twenty deep) and the refusals of
// singular transforms; the layer group tag and the master-item overlap test.
#include <gtest/gtest.h>

#include "projection/spreads/master_application.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/spreads/projector_docs.h"

using namespace qv::test::projfx;
using idml::proxy::MasterApplication;

namespace {

// Masters m0..m(n-1), each of one page at (-300, -400); master i is based on `based[i]` (empty:
// none), named on its page when `on_page`, else on the master spread element.
DocSpec chain_doc(const std::vector<std::string>& based, bool on_page = true,
                  const std::string& page_attrs = " AppliedMaster=\"m0\"",
                  const std::string& master_page_transform = "1 0 0 1 -300 -400") {
    DocSpec spec;
    for (std::size_t i = 0; i < based.size(); ++i) {
        const std::string m = "m" + std::to_string(i);
        const std::string applied = based[i].empty() ? "" : " AppliedMaster=\"" + based[i] + "\"";
        std::string body = "<Page Self=\"" + m + "p\" Name=\"" + m + "p\" GeometricBounds=\"0 0 800 600\""
                           " ItemTransform=\"" + master_page_transform + "\"" + (on_page ? applied : "") + "/>";
        spec.masters.push_back({m, "1 0 0 1 0 0", body,
                                " Name=\"" + std::string(1, static_cast<char>('A' + i % 26)) +
                                    std::to_string(i) + "\"" + (on_page ? "" : applied)});
    }
    spec.spreads.push_back({"s", "1 0 0 1 10 20", page("p:1", -300, -400, 600, 800, "", page_attrs), ""});
    return spec;
}

MasterApplication apply(Doc& doc) {
    const idml::SpreadModel spread(doc.item("s"));
    return idml::proxy::master_application_for_page(spread, spread.pages()[0], 0, false);
}

std::vector<std::int32_t> depths(const MasterApplication& app) {
    std::vector<std::int32_t> out;
    for (const auto& l : app.levels) out.push_back(l.depth);
    return out;
}

bool same(const idml::Mat2x3& m, double a, double b, double c, double d, double e, double f) {
    return m.a == a && m.b == b && m.c == c && m.d == d && m.tx == e && m.ty == f;
}

}  // namespace

TEST(MasterApplication, ChainsToLevelsAndCycleTexts) {
    std::vector<std::string> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(i + 1 < 20 ? "m" + std::to_string(i + 1) : "");
    const struct {
        const char* name;
        DocSpec spec;
        bool ok;
        const char* reason;
        std::vector<std::int32_t> depths;
        const char* cycle;
    } cases[] = {
        {"no master", chain_doc({""}, true, ""), false, "no applied master", {}, ""},
        {"unknown master", chain_doc({""}, true, " AppliedMaster=\"nowhere\""), false, "no applied master", {}, ""},
        {"plain", chain_doc({""}), true, "", {0}, ""},
        {"based on itself", chain_doc({"m0"}), true, "", {0}, "A0 -> A0"},
        {"each other", chain_doc({"m1", "m0"}), true, "", {1, 0}, "A0 -> B1 -> A0"},
        {"through the spread element", chain_doc({"m1", ""}, false), true, "", {1, 0}, ""},
        {"twenty deep", chain_doc(twenty), true, "",
         {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, ""},
        {"singular page transform",
         chain_doc({""}, true, " AppliedMaster=\"m0\" MasterPageTransform=\"0 0 0 0 1 1\""), false,
         "MasterPageTransform is singular", {}, ""},
        {"singular master page", chain_doc({""}, true, " AppliedMaster=\"m0\"", "0 0 0 0 0 0"), false,
         "master page transform is singular", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc(c.spec);
        const MasterApplication app = apply(doc);
        EXPECT_EQ(app.ok, c.ok);
        EXPECT_EQ(app.reason, c.reason);
        EXPECT_EQ(depths(app), c.depths);
        EXPECT_EQ(app.cycle, c.cycle);
        EXPECT_EQ(app.page, "p:1");
        EXPECT_EQ(app.spread, "s");
    }
}

TEST(MasterApplication, MatricesClipsAndIds) {
    Doc doc(chain_doc({"m1", ""}, true, " AppliedMaster=\"m0\" MasterPageTransform=\"1 0 0 1 5 0\""));
    const MasterApplication app = apply(doc);
    ASSERT_TRUE(app.ok);
    EXPECT_EQ(app.master, "m0");
    EXPECT_EQ(app.master_page, "m0p");
    // inverse(M) then t then v then A: (+300, +400), (+5, 0), (-300, -400), (+10, +20).
    EXPECT_TRUE(same(app.item_matrix, 1, 0, 0, 1, 15, 20));
    // inverse(t) then M.
    EXPECT_TRUE(same(app.clip_matrix, 1, 0, 0, 1, -305, -400));
    EXPECT_EQ(app.page_rect.width, 600);
    ASSERT_EQ(app.levels.size(), 2u);
    const auto& base = app.levels[0];
    const auto& own = app.levels[1];
    EXPECT_EQ(own.depth, 0);
    EXPECT_EQ(own.clip_id, "idmlmasterclip_p_1");
    EXPECT_EQ(base.depth, 1);
    EXPECT_EQ(base.master, "m1");
    EXPECT_EQ(base.master_page, "m1p");
    EXPECT_EQ(base.clip_id, "idmlmasterclip_p_1_m1p");
    // m0's page names no MasterPageTransform: S is the identity.
    EXPECT_TRUE(same(base.item_matrix, 1, 0, 0, 1, 15, 20));
    EXPECT_TRUE(same(base.clip_matrix, 1, 0, 0, 1, -305, -400));

    EXPECT_EQ(idml::proxy::master_aux_id("u1", "p:1"), "idmlaux:master:u1@p:1");
    EXPECT_EQ(idml::proxy::master_text_id("u 1", "p:1"), "idmlmtext_u_1_p_1");
    EXPECT_EQ(idml::proxy::master_text_path_host_id("u1", "p"), "idmlmtph_u1_p");
    EXPECT_EQ(idml::proxy::master_text_path_id("u1", "p"), "idmlmtp_u1_p");
    const idml::SpreadModel spread(doc.item("s"));
    EXPECT_EQ(idml::proxy::page_index_in_spread(spread, "p:1"), 0);
    EXPECT_EQ(idml::proxy::page_index_in_spread(spread, ""), -1);
    EXPECT_EQ(idml::proxy::page_index_in_spread(idml::PageItemModel{}, "p:1"), -1);
}

TEST(MasterApplication, ClipRectCoversTheSpreadsPagesInPageCoordinates) {
    DocSpec spec;
    spec.spreads.push_back({"s", "1 0 0 1 0 0",
                            page("a", -600, -400, 600, 800) + page("b", 0, -400, 600, 800) +
                                "<Page Self=\"z\" GeometricBounds=\"0 0 800 600\" ItemTransform=\"0 0 0 0 0 0\"/>",
                            ""});
    Doc doc(spec);
    const auto pages = idml::SpreadModel(doc.item("s")).pages();
    const idml::Rect r = idml::proxy::master_clip_rect(pages, pages[1]);
    EXPECT_EQ(r.x, -600);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 1200);
    EXPECT_EQ(r.height, 800);
    const idml::Rect alone = idml::proxy::master_clip_rect(pages, pages[2]);
    EXPECT_EQ(alone.x, 0);
    EXPECT_EQ(alone.width, 600);
}

TEST(MasterApplication, LayerGroupTagAndOverlaps) {
    DocSpec spec;
    spec.layers = {layer("l1", "A&quot;&lt;", " Visible=\"False\" Locked=\"true\"", "NoSuchColour"),
                   layer("l2", "B", "", "")};
    spec.spreads.push_back({"s", "1 0 0 1 0 0",
                            page("p", 0, 0, 100, 100) +
                                "<Rectangle Self=\"r\" ItemTransform=\"1 0 0 1 0 0\" GeometricBounds=\"10 10 20 20\"/>",
                            ""});
    Doc doc(spec);
    EXPECT_EQ(idml::proxy::open_layer_group("s&", doc.model->layers()[0], "", true, ""),
              "  <g class=\"ovra-idml-layer\" data-idml-spread=\"s&amp;\" data-idml-layer=\"l1\" "
              "data-ovra-layer-name=\"A&quot;&lt;\" transform=\"\" data-ovra-locked=\"true\" "
              "data-ovra-idml-stub=\"true\">\n");
    EXPECT_EQ(idml::proxy::open_layer_group("s", doc.model->layers()[1], "translate(1, 2)", false, "c"),
              "  <g class=\"ovra-idml-layer\" data-idml-spread=\"s\" data-idml-layer=\"l2\" "
              "data-ovra-layer-name=\"B\" transform=\"translate(1, 2)\" clip-path=\"url(#c)\">\n");
    const idml::PageItemModel r = doc.item("r");
    EXPECT_TRUE(idml::master_item_overlaps(r, {0, 0, 0, 0}));
    EXPECT_TRUE(idml::master_item_overlaps(idml::PageItemModel{}, {0, 0, 5, 5}));
    EXPECT_TRUE(idml::master_item_overlaps(r, {15, 15, 100, 100}));
    EXPECT_FALSE(idml::master_item_overlaps(r, {20, 0, 100, 100}));  // touching edges only
    EXPECT_TRUE(idml::master_item_overlaps(r, {12, 0, 0, 100}));     // a line through it
    idml::proxy::ProxyProjector projector({});
    EXPECT_EQ(projector.master_item_on_page(r, {20, 0, 100, 100}), false);
    EXPECT_EQ(projector.master_item_on_page(r, {19, 0, 100, 100}), true);
}
