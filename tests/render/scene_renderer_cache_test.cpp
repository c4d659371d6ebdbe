// The renderer's cache rules as one table, and the pass-level rules of the dispatcher.
#include <gtest/gtest.h>

#include "render/render_context.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::near;
using render_test::render_svg;
using render_test::svg_doc;
using svgscene::SceneRenderer;

// A renderer with one entry in each per-node cache under the ids 7 and 8.
struct Primed {
    svgscene::Document doc = svgscene::parse_document(svg_doc(""));
    SceneRenderer r{&doc};
    Primed() {
        for (std::uint64_t id : {7u, 8u}) {
            (*r.path_cache)[id] = gfx::Path{};
            (*r.bounds_cache)[id] = svgscene::LocalBounds{};
            (*r.mesh_cache)[id] = svgscene::MeshCacheEntry{};
            r.image_cache->entries[id].source_key = "x";
        }
        r.prepared->valid = true;
        r.text_delta_count = 3;
    }
};

TEST(SceneRendererCaches, EditsDropWhatTheyTouch) {
    struct Case {
        const char* name;
        std::function<void(SceneRenderer&)> act;
        std::size_t paths, bounds, meshes, images;
    } cases[] = {
        {"invalidate_7", [](SceneRenderer& r) { r.invalidate(7); }, 1, 1, 0, 1},
        {"invalidate_0", [](SceneRenderer& r) { r.invalidate(0); }, 2, 2, 0, 2},
        {"applied_touching_7",
         [](SceneRenderer& r) { r.on_applied(svgscene::ChangeSet{}, svgscene::Direction::commit, {7}); },
         1, 1, 0, 2},
        {"applied_empty",
         [](SceneRenderer& r) { r.on_applied(svgscene::ChangeSet{}, svgscene::Direction::undo, {}); },
         2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        Primed p;
        std::uint64_t generation = p.r.image_cache->generation;
        c.act(p.r);
        EXPECT_FALSE(p.r.prepared->valid) << c.name;
        EXPECT_EQ(p.r.image_cache->generation, generation + 1) << c.name;
        EXPECT_EQ(p.r.text_delta_count, -1) << c.name;
        EXPECT_EQ(p.r.path_cache->size(), c.paths) << c.name;
        EXPECT_EQ(p.r.bounds_cache->size(), c.bounds) << c.name;
        EXPECT_EQ(p.r.mesh_cache->size(), c.meshes) << c.name;
        EXPECT_EQ(p.r.image_cache->entries.size(), c.images) << c.name;
    }
}

TEST(SceneRendererCaches, TextPicturesLiveFourPassesAndImagesKeepTheirBudget) {
    Primed p;
    p.r.text_cache->entries["t"].last_pass = 10;
    for (std::uint64_t pass : {14u, 15u}) {
        p.r.text_cache->pass = pass;
        p.r.evict_text_pictures();
        EXPECT_EQ(p.r.text_cache->entries.count("t"), pass == 14 ? 1u : 0u) << pass;
    }
    // Budget: entries of 400 bytes each (10 × 10 pixels), oldest unused first.
    auto image = std::make_shared<gfx::Image>();
    image->width = image->height = 10;
    auto& e = p.r.image_cache->entries;
    e.clear();
    for (std::uint64_t id = 1; id <= 4; ++id) {
        e[id].image = image;
        e[id].stamp = id == 4 ? 9 : 5 - id;  // 4, 3, 2 and (used by this pass) 9
    }
    p.r.image_cache_budget = 0;
    EXPECT_EQ(p.r.trim_image_cache(5), 0u);
    p.r.image_cache_budget = 800;
    EXPECT_EQ(p.r.trim_image_cache(5), 2u);
    EXPECT_EQ(e.count(3), 0u);  // stamp 2: the oldest
    EXPECT_EQ(e.count(2), 0u);
    EXPECT_EQ(e.count(1), 1u);
    EXPECT_EQ(e.count(4), 1u);
}

TEST(SceneRendererCaches, ForgettingLinkedImages) {
    Primed p;
    auto& e = p.r.image_cache->entries;
    e.clear();
    e[1].source_key = "/a/b.pdf#page=2\x1F" "box";
    e[2].source_key = "/a/b.pdf";
    e[3].source_key = "/a/c.png";
    e[4].source_key = "DATA:image/png;base64,xx";
    EXPECT_EQ(p.r.forget_images_of("/a/b.pdf#page=1"), 2u);
    EXPECT_EQ(p.r.forget_images_of(""), 0u);
    EXPECT_EQ(p.r.forget_file_images(), 1u);
    EXPECT_EQ(e.size(), 1u);
    EXPECT_EQ(e.count(4), 1u);
    EXPECT_EQ(p.r.image_texture(0), nullptr);
}

TEST(SceneRendererCaches, TextPicturesRecordOnceAndReplay) {
    auto doc = svgscene::parse_document(svg_doc(""));
    SceneRenderer r(&doc);
    auto surface = gfx::Surface::create(20, 20);
    surface->clear(0xFFFFFFFF);
    gfx::Canvas canvas(*surface);
    svgscene::RenderStats stats;
    svgscene::Ctx ctx;
    ctx.canvas = &canvas;
    ctx.stats = &stats;
    int calls = 0;
    svgscene::TextRunsDrawer drawer = [&](gfx::Canvas& c, const std::vector<svgscene::TextChunk>&) {
        ++calls;
        gfx::Path p;
        p.move_to(0, 0);
        p.line_to(10, 0);
        p.line_to(10, 10);
        p.close();
        c.draw_path(p, gfx::Paint{});
        return 3;
    };
    svgscene::TextCacheEntry entry;
    std::vector<svgscene::TextChunk> chunks(1);
    EXPECT_EQ(svgscene::record_text_picture(ctx, &entry, chunks, drawer), 3);
    EXPECT_EQ(svgscene::record_text_picture(ctx, &entry, chunks, drawer), 3);
    EXPECT_EQ(svgscene::record_text_picture(ctx, nullptr, chunks, drawer), 3);
    EXPECT_EQ(calls, 2);  // recorded once, then replayed; without an entry drawn directly
    EXPECT_EQ(stats.text_picture_replays, 1);
    EXPECT_EQ(surface->pixel(8, 2), 0xFF000000u);
}

TEST(RenderPass, PreparedIndexValidOnlyAfterFullPasses) {
    auto doc = svgscene::parse_document(svg_doc(R"x(<rect id="a" width="5" height="5"/>)x"));
    SceneRenderer r(&doc);
    auto surface = gfx::Surface::create(10, 10);
    gfx::Canvas canvas(*surface);
    svgscene::Rect none;
    r.render_simple(&canvas, &none, false);
    EXPECT_TRUE(r.prepared->valid);
    EXPECT_EQ(r.text_cache->pass, 1u);
    auto order = r.paint_order();
    r.render_with(&canvas, nullptr, 0, &none, &order, 0, 100);
    EXPECT_FALSE(r.prepared->valid);
    EXPECT_EQ(r.text_cache->pass, 1u);
    auto stats = r.render_simple(&canvas, &none, true);  // asks for incremental, gets a rebuild
    EXPECT_TRUE(r.prepared->valid);
    EXPECT_EQ(stats.text_delta_count, -1);
    EXPECT_EQ(r.render_simple(nullptr, &none, false).visited, 0);
}

TEST(RenderPass, DispatchRulesAndStatistics) {
    const std::string body =
        R"x(<g id="ovra_guides_layer"><rect width="40" height="40" fill="red"/></g>)x"
        R"x(<g data-ovra-guides-layer=""><rect width="40" height="40" fill="red"/></g>)x"
        R"x(<rect width="40" height="5" fill="red" data-ovra-screen-only="1"/>)x"
        R"x(<defs><rect width="40" height="40" fill="red"/></defs>)x"
        R"x(<unknown><rect x="0" y="30" width="40" height="10" fill="blue"/></unknown>)x"
        R"x(<textPath/><title><rect width="40" height="40" fill="red"/></title>)x"
        R"x(<g data-idml-spread="s1"><rect width="40" height="40" fill="#008000"/></g>)x";
    std::unordered_map<std::string, ovra::spreadclip::Rect> clips{{"s1", {10, 10, 10, 10}}};
    auto r = render_svg(svg_doc(body), 40, 40, 0xFFFFFFFF, [&](SceneRenderer& sr) {
        sr.omit_screen_only = true;
        sr.spread_clips = &clips;
    });
    EXPECT_TRUE(near(r.surface->pixel(2, 2), 0xFFFFFFFF, 0));
    EXPECT_TRUE(near(r.surface->pixel(20, 35), 0xFF0000FF, 0));  // unknown element as a group
    EXPECT_TRUE(near(r.surface->pixel(15, 15), 0xFF008000, 0));  // inside the spread clip
    EXPECT_TRUE(near(r.surface->pixel(25, 25), 0xFFFFFFFF, 0));
    EXPECT_EQ(r.stats.notes["text-advanced"], 1);
    EXPECT_EQ(r.stats.shapes, 2);
    EXPECT_EQ(r.stats.groups, 2);
    // Without omit_screen_only the screen-only strip draws.
    auto screen = render_svg(svg_doc(body), 40, 40, 0xFFFFFFFF,
                             [&](SceneRenderer& sr) { sr.spread_clips = &clips; });
    EXPECT_TRUE(near(screen.surface->pixel(2, 2), 0xFFFF0000, 0));
    auto png = screen.surface->encode_png();
    ASSERT_TRUE(png);
    EXPECT_EQ((*png)[1], 'P');
}

TEST(RenderPass, WorldBoxesAndStrokeOutsets) {
    auto doc = svgscene::parse_document(svg_doc(
        R"x(<g transform="scale(2)"><rect id="o" width="10" height="10" stroke="red" stroke-width="4" data-ovra-stroke-align="outside"/><rect id="i" width="10" height="10" stroke="red" stroke-width="4" data-ovra-stroke-align="Inside"/><rect id="h" width="10" height="10" data-ovra-ink-halo="3"/></g>)x"));
    SceneRenderer r(&doc);
    auto surface = gfx::Surface::create(10, 10);
    gfx::Canvas canvas(*surface);
    svgscene::Rect none;
    r.render_simple(&canvas, &none, false);
    const auto& g = doc.root.children[0].children[0];
    // Scale 2: an outside stroke of 4 reaches 8 beyond the box, an inside one 4 (as centred).
    EXPECT_DOUBLE_EQ(r.drawn_bounds[g.children[0].nid].left, -8);
    EXPECT_DOUBLE_EQ(r.drawn_bounds[g.children[1].nid].left, -4);
    EXPECT_DOUBLE_EQ(r.drawn_bounds[g.children[2].nid].right, 26);  // halo 3 × 2

    struct Case {
        const char* attrs;
        double pixel_size;
        double want;
    } cases[] = {
        {R"x(stroke="red" stroke-miterlimit="10")x", 1, 5},
        {R"x(stroke="red" stroke-miterlimit="0.5" data-ovra-stroke-align="outside")x", 1, 1},
        {R"x(stroke=" None ")x", 1, 0},
        {R"x(stroke="red" stroke-width="0")x", 1, 0},
        {R"x(stroke="red" stroke-width="2" vector-effect=" Non-Scaling-Stroke ")x", 8, 32},
    };
    for (const Case& c : cases) {
        auto one = svgscene::parse_document(std::string("<rect ") + c.attrs + "/>");
        svgscene::Ctx ctx;
        ctx.pixel_size = c.pixel_size;
        EXPECT_DOUBLE_EQ(ctx.stroke_outset(one.root.children[0], svgscene::Mat3{}), c.want) << c.attrs;
    }
}

TEST(RenderPass, PaintOrderSelectionAndRanges) {
    auto doc = svgscene::parse_document(svg_doc(
        R"x(<g id="g"><rect id="a" width="20" height="40" fill="red"/></g><rect id="b" x="20" width="20" height="40" fill="blue"/><defs><rect/></defs>)x"));
    SceneRenderer r(&doc);
    auto order = r.paint_order();
    const svgscene::Node& svg = doc.root.children[0];
    const auto& g = svg.children[0];
    const auto& a = g.children[0];
    const auto& b = svg.children[1];
    EXPECT_EQ(order[g.nid].order, 0);
    EXPECT_EQ(order[g.nid].end, 2);
    EXPECT_EQ(order[a.nid].order, 1);
    EXPECT_EQ(order[b.nid].order, 2);
    EXPECT_EQ(order.size(), 4u);  // defs counts, its children are not entered
    auto draw = [&](const std::unordered_set<std::uint64_t>* sel, int mode, int begin, int end) {
        auto s = gfx::Surface::create(40, 40);
        s->clear(0xFFFFFFFF);
        gfx::Canvas c(*s);
        svgscene::Rect none;
        r.render_with(&c, sel, mode, &none, end > 0 ? &order : nullptr, begin, end);
        return std::make_pair(s->pixel(10, 10), s->pixel(30, 10));
    };
    std::unordered_set<std::uint64_t> only_a{a.nid};
    auto [left, right] = draw(&only_a, 2, 0, 0);
    EXPECT_TRUE(near(left, 0xFFFF0000, 0));
    EXPECT_TRUE(near(right, 0xFFFFFFFF, 0));
    std::tie(left, right) = draw(&only_a, 1, 0, 0);
    EXPECT_TRUE(near(left, 0xFFFFFFFF, 0));
    EXPECT_TRUE(near(right, 0xFF0000FF, 0));
    std::tie(left, right) = draw(nullptr, 0, 2, 3);
    EXPECT_TRUE(near(left, 0xFFFFFFFF, 0));
    EXPECT_TRUE(near(right, 0xFF0000FF, 0));
}

TEST(RenderPass, ObjectDisplayAndOutlineMode) {
    const std::string body =
        R"x(<g data-idml-display="Optimized" opacity="0.5"><rect width="20" height="40" fill="red"/></g><rect x="20" width="20" height="40" fill="none" stroke="none"/>)x";
    auto honoured = render_svg(svg_doc(body), 40, 40, 0xFFFFFFFF,
                               [](SceneRenderer& sr) { sr.honour_object_display = true; });
    EXPECT_TRUE(near(honoured.surface->pixel(10, 10), 0xFFFF0000, 0));  // transparency 0
    auto normal = render_svg(svg_doc(body), 40, 40);
    EXPECT_TRUE(near(normal.surface->pixel(10, 10), 0xFFFF7F7F, 1));
    auto outline = render_svg(svg_doc(body), 40, 40, 0xFFFFFFFF,
                              [](SceneRenderer& sr) { sr.outline_mode = true; });
    EXPECT_TRUE(near(outline.surface->pixel(10, 10), 0xFFFFFFFF, 0));
    EXPECT_LT(render_test::rgba(outline.surface->pixel(20, 20)).r, 200);  // its hairline
}

}  // namespace
