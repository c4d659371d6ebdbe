// Culling against a visible rectangle (random scenes: the culled pass equals the unculled pass
// pixel for pixel and culls exactly what lies outside), incremental passes after adopted text
// edits (equal to a fresh full render; refused exactly where other elements could be reached),
// local bounds and ancestor chains.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "render/ancestor_index.h"
#include "render/cull_bounds.h"
#include "render/render_helpers.h"
#include "render/text_bounds_measure.h"
#include "svgscene/geometry/element_outline.h"
#include "tests/gfx/font_test_config.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::svg_doc;

std::vector<std::uint32_t> pixels(const gfx::Surface& s, int w, int h) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out.push_back(s.pixel(x, y));
    }
    return out;
}

struct Box {
    int l, t, r, b;
    bool outside(const Box& v) const { return r < v.l || l > v.r || b < v.t || t > v.b; }
};

svgscene::RenderStats draw(const svgscene::Document& doc, bool cull, const svgscene::Rect& visible,
                           gfx::Surface& surface) {
    svgscene::SceneRenderer renderer(&doc);
    renderer.cull_offscreen = cull;
    surface.clear(0xFFFFFFFF);
    gfx::Canvas canvas(surface);
    return renderer.render_simple(&canvas, &visible, false);
}

TEST(Culling, RandomScenesDrawTheSameAndCullWhatIsOutside) {
    std::mt19937 rng(41);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int kW = 160, kH = 120;
    auto surface_a = gfx::Surface::create(kW, kH);
    auto surface_b = gfx::Surface::create(kW, kH);
    for (int round = 0; round < 40; ++round) {
        const Box v{pick(0, 80), pick(0, 60), 0, 0};
        const Box visible{v.l, v.t, v.l + pick(10, 80), v.t + pick(10, 60)};
        std::string body;
        int expected = 0;
        const int groups = pick(1, 6);
        for (int g = 0; g < groups; ++g) {
            const int tx = pick(-20, 140), ty = pick(-20, 100);
            body += "<g transform=\"translate(" + std::to_string(tx) + " " + std::to_string(ty) + ")\">";
            Box unite{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
            std::vector<Box> kids;
            const int n = pick(1, 3);
            for (int k = 0; k < n; ++k) {
                const int x = pick(-10, 30), y = pick(-10, 30), w = pick(1, 25), h = pick(1, 25);
                body += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                        "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                        "\" fill=\"#" + std::string(k % 2 ? "c33" : "36c") + "\"/>";
                const Box b{tx + x, ty + y, tx + x + w, ty + y + h};
                kids.push_back(b);
                unite = {std::min(unite.l, b.l), std::min(unite.t, b.t), std::max(unite.r, b.r),
                         std::max(unite.b, b.b)};
            }
            body += "</g>";
            if (unite.outside(visible)) {
                ++expected;
            } else {
                for (const Box& b : kids) expected += b.outside(visible) ? 1 : 0;
            }
        }
        const svgscene::Document doc = svgscene::parse_document(svg_doc(body, kW, kH));
        const svgscene::Rect vis{double(visible.l), double(visible.t), double(visible.r),
                                 double(visible.b)};
        const auto culled = draw(doc, true, vis, *surface_a);
        const auto plain = draw(doc, false, vis, *surface_b);
        EXPECT_EQ(pixels(*surface_a, kW, kH), pixels(*surface_b, kW, kH)) << body;
        EXPECT_EQ(culled.culled, expected) << body;
        EXPECT_EQ(plain.culled, 0);
    }
}

TEST(Culling, UnsafeContentIsNeverCulledAndBoxesAreCached) {
    // A filtered child makes its group unknown; defs add nothing.
    const svgscene::Document doc = svgscene::parse_document(svg_doc(
        R"x(<g id="a"><rect x="200" y="200" width="5" height="5" filter="url(#f)"/></g>)x"
        R"x(<g id="b"><defs><rect x="0" y="0" width="5" height="5"/></defs><rect x="300" y="300" width="5" height="5"/></g>)x",
        40, 40));
    svgscene::Ctx ctx;
    svgscene::RenderStats stats;
    std::unordered_map<std::uint64_t, svgscene::CullBounds> cache;
    ctx.stats = &stats;
    ctx.cull_bounds = &cache;
    const svgscene::Node& svg = doc.root.children.back();
    std::vector<const svgscene::Node*> groups;
    for (const auto& c : svg.children) {
        if (c.is_element()) groups.push_back(&c);
    }
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_FALSE(svgscene::subtree_cull_bounds(ctx, *groups[0], svgscene::Mat3{}).valid);
    const auto b = svgscene::subtree_cull_bounds(ctx, *groups[1], svgscene::Mat3{});
    EXPECT_TRUE(b.valid);
    EXPECT_EQ(b.box.left, 300);
    EXPECT_EQ(b.box.right, 305);
    const int computed = stats.cull_bounds_computed;
    (void)svgscene::subtree_cull_bounds(ctx, *groups[1], svgscene::Mat3{});
    EXPECT_EQ(stats.cull_bounds_computed, computed);
}

TEST(LocalBounds, BoxesByKind) {
    const svgscene::Document doc = svgscene::parse_document(svg_doc(
        R"x(<image x="2" y="3" width="10" height="5"/><image width="0" height="5"/>)x"
        R"x(<rect width="4" height="4" filter="url(#f)"/><path d="M0 0L4 4" style="marker-end:url(#m)"/>)x"
        R"x(<rect x="1" y="1" width="2" height="3"/>)x"));
    std::vector<const svgscene::Node*> els;
    for (const auto& c : doc.root.children.back().children) {
        if (c.is_element()) els.push_back(&c);
    }
    svgscene::Ctx ctx;
    const auto image = ctx.node_local_bounds(*els[0]);
    EXPECT_TRUE(image.valid);
    EXPECT_EQ(image.box.right, 12);
    EXPECT_EQ(image.box.bottom, 8);
    EXPECT_FALSE(ctx.node_local_bounds(*els[1]).valid);
    EXPECT_FALSE(ctx.node_local_bounds(*els[2]).valid);
    EXPECT_FALSE(ctx.node_local_bounds(*els[3]).valid);
    EXPECT_TRUE(ctx.node_local_bounds(*els[4]).valid);
}

TEST(AncestorIndex, ChainsRootFirst) {
    const svgscene::Document doc =
        svgscene::parse_document(svg_doc(R"x(<g><g><text>a</text></g></g>)x"));
    const svgscene::Document other = svgscene::parse_document(svg_doc("<g/>"));
    svgscene::AncestorIndex index;
    index.root = &doc.root;
    const svgscene::Node& svg = doc.root.children.back();
    const svgscene::Node& text = svg.children[0].children[0].children[0];
    std::vector<const svgscene::Node*> chain;
    ASSERT_TRUE(index.chain(text, chain));
    EXPECT_EQ(chain, (std::vector<const svgscene::Node*>{&doc.root, &svg, &svg.children[0],
                                                         &svg.children[0].children[0], &text}));
    ASSERT_TRUE(index.chain(doc.root, chain));
    EXPECT_EQ(chain.size(), 1u);
    EXPECT_FALSE(index.chain(other.root.children.back(), chain));
    EXPECT_TRUE(chain.empty());
}

TEST(MixBytes, WordsThenBytes) {
    EXPECT_EQ(svgscene::mix_bytes(7, ""), 7u);
    std::uint64_t h = 7 ^ 0x0807060504030201ull;
    h *= 0x100000001B3ull;
    h ^= h >> 29;
    EXPECT_EQ(svgscene::mix_bytes(7, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)), h);
}

// Text measured by the renderer's own layout is culled too, and never where it would show.
TEST(Culling, TextWithMeasuredBoundsCullsSafely) {
    qv::test::use_test_fontconfig();
    svgscene::install_text_bounds_hooks();
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int kW = 160, kH = 120;
    auto surface_a = gfx::Surface::create(kW, kH);
    auto surface_b = gfx::Surface::create(kW, kH);
    int culled_total = 0;
    for (int round = 0; round < 30; ++round) {
        std::string body;
        for (int i = 0; i < 8; ++i) {
            const char* anchors[] = {"start", "middle", "end"};
            body += "<g transform=\"translate(" + std::to_string(pick(-40, 160)) + " " +
                    std::to_string(pick(-20, 130)) + ")\"><text font-family=\"DejaVu Sans\" font-size=\"" +
                    std::to_string(pick(6, 24)) + "\" text-anchor=\"" + anchors[pick(0, 2)] +
                    "\"" + (pick(0, 3) == 0 ? " rotate=\"40\"" : "") + ">Wg<tspan dy=\"" +
                    std::to_string(pick(-8, 8)) + "\" baseline-shift=\"super\">jy</tspan></text></g>";
        }
        const svgscene::Document doc = svgscene::parse_document(svg_doc(body, kW, kH));
        const svgscene::Rect vis{double(pick(0, 60)), double(pick(0, 40)), double(pick(80, 160)),
                                 double(pick(60, 120))};
        const auto culled = draw(doc, true, vis, *surface_a);
        draw(doc, false, vis, *surface_b);
        EXPECT_EQ(pixels(*surface_a, kW, kH), pixels(*surface_b, kW, kH)) << body;
        culled_total += culled.culled;
    }
    EXPECT_GT(culled_total, 20);
    svgscene::set_text_bounds_hook(nullptr);
}

// --- typing -----------------------------------------------------------------------------

class Typing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qv::test::use_test_fontconfig(); }
};

constexpr int kTW = 200, kTH = 120;

std::vector<std::uint32_t> full_render(const svgscene::Document& doc) {
    auto s = gfx::Surface::create(kTW, kTH);
    s->clear(0xFFFFFFFF);
    svgscene::SceneRenderer fresh(&doc);
    gfx::Canvas canvas(*s);
    svgscene::Rect none;
    fresh.render_simple(&canvas, &none, false);
    return pixels(*s, kTW, kTH);
}

std::vector<const svgscene::Node*> chain_to(const svgscene::Document& doc, const svgscene::Node& target) {
    svgscene::AncestorIndex index;
    index.root = &doc.root;
    std::vector<const svgscene::Node*> chain;
    index.chain(target, chain);
    return chain;
}

TEST_F(Typing, IncrementalPassesEqualFullPasses) {
    svgscene::Document doc = svgscene::parse_document(svg_doc(
        R"x(<g><text x="5" y="20" font-size="14">alpha</text><a><text x="5" y="45" font-size="14">beta <tspan fill="red">gamma</tspan></text></a></g>)x"
        R"x(<text x="5" y="80" font-size="14">delta</text>)x", kTW, kTH));
    svgscene::SceneRenderer renderer(&doc);
    auto surface = gfx::Surface::create(kTW, kTH);
    const auto pass = [&](bool incremental) {
        surface->clear(0xFFFFFFFF);
        gfx::Canvas canvas(*surface);
        svgscene::Rect none;
        return renderer.render_simple(&canvas, &none, incremental);
    };
    pass(false);
    std::vector<svgscene::Node*> texts;
    std::vector<svgscene::Node*> work{&doc.root};
    while (!work.empty()) {
        svgscene::Node* n = work.back();
        work.pop_back();
        if (n->element_kind == svgscene::ElementKind::text) texts.push_back(n);
        for (auto& c : n->children) work.push_back(&c);
    }
    ASSERT_EQ(texts.size(), 3u);
    std::mt19937 rng(7);
    for (int step = 0; step < 12; ++step) {
        svgscene::Node& text = *texts[rng() % texts.size()];
        svgscene::Node* data = nullptr;
        for (auto& c : text.children) {
            if (c.kind == svgscene::NodeKind::text) data = &c;
        }
        ASSERT_NE(data, nullptr);
        const unsigned action = rng() % 4;
        if (action == 0 && data->raw.size() > 1) {
            data->raw.pop_back();  // deleted
        } else if (action == 1 && data->raw.size() > 2) {
            // A tspan split: the tail of the characters moves into a new coloured tspan. New
            // nodes carry no node id, so they cannot collide with the document's ids.
            svgscene::Document piece = svgscene::parse_document(
                "<tspan fill=\"#c0c\">" + data->raw.substr(data->raw.size() / 2) + "</tspan>");
            data->raw.resize(data->raw.size() / 2);
            svgscene::Node tspan = piece.root.children.back();
            tspan.nid = 0;
            for (auto& c : tspan.children) c.nid = 0;
            const std::size_t at = static_cast<std::size_t>(data - text.children.data()) + 1;
            text.children.insert(text.children.begin() + static_cast<std::ptrdiff_t>(at),
                                 std::move(tspan));
        } else {
            data->raw.push_back(static_cast<char>('a' + rng() % 26));  // typed
        }
        ASSERT_TRUE(renderer.adopt_text_delta({chain_to(doc, text)}));
        const auto stats = pass(true);
        EXPECT_EQ(stats.text_delta_count, 1);
        EXPECT_EQ(stats.text_cache_misses, 1) << "only the edited element is laid out again";
        EXPECT_EQ(pixels(*surface, kTW, kTH), full_render(doc)) << step;
    }
}

TEST_F(Typing, AdoptionIsRefusedWhereOtherElementsCouldBeReached) {
    svgscene::Document doc = svgscene::parse_document(svg_doc(
        R"x(<defs><text id="d">x</text></defs><g><text id="t" x="5" y="20">plain</text></g>)x"
        R"x(<text x="5" y="40">with <image width="2" height="2"/></text>)x"
        R"x(<switch><svg><a><text x="5" y="60">nested</text></a></svg></switch>)x", kTW, kTH));
    svgscene::SceneRenderer renderer(&doc);
    svgscene::Node& svg = doc.root.children.back();
    svgscene::Node& defs_text = svg.children[0].children[0];
    svgscene::Node& plain = svg.children[1].children[0];
    svgscene::Node& with_image = svg.children[2];
    svgscene::Node& nested = svg.children[3].children[0].children[0].children[0];

    EXPECT_FALSE(renderer.adopt_text_delta({chain_to(doc, plain)})) << "index not built yet";
    auto surface = gfx::Surface::create(kTW, kTH);
    gfx::Canvas canvas(*surface);
    svgscene::Rect none;
    renderer.render_simple(&canvas, &none, false);

    EXPECT_TRUE(renderer.adopt_text_delta({chain_to(doc, plain)}));
    EXPECT_TRUE(renderer.adopt_text_delta({chain_to(doc, nested)}));
    EXPECT_TRUE(renderer.adopt_text_delta({}));
    EXPECT_FALSE(renderer.adopt_text_delta({chain_to(doc, defs_text)}));
    EXPECT_FALSE(renderer.adopt_text_delta({chain_to(doc, with_image)}));
    EXPECT_FALSE(renderer.adopt_text_delta({{&doc.root}}));
    EXPECT_FALSE(renderer.adopt_text_delta({{&doc.root, &svg, &plain}})) << "not a child";
    // A chain through a text element (its tspan is not a text element either).
    plain.attrs.clear();
    EXPECT_FALSE(renderer.adopt_text_delta({chain_to(doc, plain)})) << "id changed";
}

}  // namespace
