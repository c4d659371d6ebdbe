// The hit index: topmost picks, marquees, refresh after edits, undo and redo.
#include "svgscene/index/hit_index.h"

#include <algorithm>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "svgscene/index/hit_filter.h"
#include "svgscene/index/hit_geometry.h"
#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"
#include "tests/svgscene/index/hit_fixture.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

using test::element_from;
using test::id_of;

HitQuery canvas_query(bool use_owner = false, bool area = true) {
    HitQuery q;
    q.use_owner = use_owner;
    q.scale = 1;
    q.tolerance = 3;
    q.strokes = true;
    q.area = area;
    return q;
}

// A scene with the index registered as its observer, as the canvas keeps them.
struct Indexed {
    explicit Indexed(const char* text) : scene(parse_document(text)), index(scene.document.root) {
        scene.observers.push_back(&index);
    }
    ~Indexed() { scene.remove_observer(&index); }
    std::uint64_t id(const std::string& name) const { return id_of(scene.document.root, name); }
    void set(const std::string& name, const char* attr, std::optional<std::string> value) {
        Transaction tx = scene.begin("Edit");
        tx.set_attr(id(name), attr, std::move(value));
        scene.commit(tx);
    }
    Scene scene;
    HitIndex index;
};

TEST(HitIndex, FixtureAnswers) {
    Indexed f(test::kProxySvg);
    const HitQuery q = canvas_query();
    struct Case {
        double x, y;
        const char* target;
        const char* owner;
        HitKind kind;
    } cases[] = {
        {20, 20, "r1", "grp", HitKind::fill},
        {110, 80, "r2", "grp", HitKind::stroke},   // on r2's bottom edge, above r1
        {100, 60, "r2", "grp", HitKind::area},     // inside the unfilled stroked r2 only
        {202, 22, "item", "item", HitKind::fill},  // the shadow starts at 205
        {262, 82, "item", "shadow", HitKind::fill},  // the effect copy reports its item
        {150, 100, "clipped", "clipped", HitKind::fill},
        {100, 100, "", "", HitKind::none},  // circle outside its clip; locked layer ignored
        {320, 70, "use1", "use1", HitKind::fill},  // symbol content, shown at 300,50 ×4
        {310, 155, "use2", "use2", HitKind::fill},
        {440, 60, "tf", "tf", HitKind::area},  // empty text frame with a Self
        {100, 300, "e1", "e1", HitKind::fill},
        {240, 280, "img", "img", HitKind::bbox},
        {400, 300, "poly", "poly", HitKind::area},
        {550, 390, "", "", HitKind::none},
    };
    for (const Case& c : cases) {
        const HitResult r = f.index.hit_test({c.x, c.y}, q);
        EXPECT_EQ(r.target, f.id(c.target)) << c.x << "," << c.y;
        EXPECT_EQ(r.kind, c.kind) << c.x << "," << c.y;
        const HitResult o = f.index.hit_test({c.x, c.y}, canvas_query(true));
        const std::string owner = c.owner;
        // "shadow" in the owner column: the effect leaf's owner is the item's owner.
        EXPECT_EQ(o.id, f.id(owner == "shadow" ? "item" : owner)) << c.x << "," << c.y;
    }
    EXPECT_EQ(f.index.hit_test({100, 60}, canvas_query(false, false)).kind, HitKind::none);
    const auto stack = f.index.hits_at({60, 40}, q);  // r2 above r1
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].id, f.id("r2"));
    EXPECT_EQ(stack[1].id, f.id("r1"));
    const auto owners = f.index.hits_at({60, 40}, canvas_query(true));
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners[0].target, f.id("r2"));
    EXPECT_EQ(owners[0].id, f.id("grp"));
}

TEST(HitIndex, Marquees) {
    Indexed f(test::kProxySvg);
    // The exact bounds of r1 (10,10)-(110,60) do not hold its padded box.
    EXPECT_TRUE(f.index.leaves_in_rect({10, 10, 110, 60}, 1, false).empty());
    EXPECT_EQ(f.index.leaves_in_rect({5, 5, 115, 65}, 1, false),
              std::vector<std::uint64_t>{f.id("r1")});
    EXPECT_EQ(f.index.leaves_in_rect({0, 0, 20, 20}, 0, true), std::vector<std::uint64_t>{f.id("grp")});
    // Touching the clipped circle's box but not its clip region.
    EXPECT_TRUE(f.index.leaves_in_rect({182, 132, 188, 138}, 0, false).empty());
    // In paint order, each id once.
    const auto all = f.index.leaves_in_rect({0, 0, 600, 400}, 0, false);
    const std::vector<std::uint64_t> want{f.id("r1"), f.id("r2"), f.id("item"), f.id("clipped"),
                                          f.id("use1"), f.id("use2"), f.id("tf"), f.id("e1"),
                                          f.id("img"), f.id("poly")};
    EXPECT_EQ(all, want);
    std::vector<std::uint64_t> filtered = all;
    drop_locked_or_hidden_ids(f.scene.document.root, filtered);
    EXPECT_EQ(filtered, want);
}

TEST(HitIndex, QueryRadius) {
    Indexed f("<svg><line x1='0' y1='0' x2='0' y2='100' stroke='k'/></svg>");
    HitQuery q = canvas_query();
    q.scale = 0.25;  // 3 screen units are 12 document units, 8 beyond the padding
    EXPECT_EQ(f.index.hit_test({11, 50}, q).kind, HitKind::stroke);
    q.scale = 1;
    EXPECT_EQ(f.index.hit_test({3, 50}, q).kind, HitKind::stroke);
    EXPECT_EQ(f.index.hit_test({4.5, 50}, q).kind, HitKind::none);
}

TEST(HitIndex, RefreshInPlaceOrRebuild) {
    Indexed f(test::kProxySvg);
    (void)f.index.hit_test({0, 0}, canvas_query());
    const std::uint64_t builds = f.index.builds;
    f.set("r1", "fill", "none");  // a leaf's own attribute: refreshed in place
    EXPECT_EQ(f.index.hit_test({20, 20}, canvas_query(false, false)).kind, HitKind::none);
    EXPECT_EQ(f.index.builds, builds);
    EXPECT_EQ(f.index.refreshes, 1u);
    f.set("grp", "transform", "translate(100,100)");  // a group: full build
    EXPECT_EQ(f.index.hit_test({105, 105}, canvas_query()).target, f.id("r1"));
    EXPECT_EQ(f.index.builds, builds + 1);
    f.set("e1", "display", "none");  // leaves the index
    EXPECT_EQ(f.index.hit_test({100, 300}, canvas_query()).kind, HitKind::none);
    EXPECT_EQ(f.index.builds, builds + 2);
}

TEST(HitIndex, EditsOfSharedSourcesRefreshEveryLeaf) {
    Indexed f(test::kProxySvg);
    (void)f.index.hit_test({0, 0}, canvas_query());
    // The page item moves; its own leaf must follow even though its effect leaf shares its id.
    f.set("item", "x", "0");
    EXPECT_EQ(f.index.hit_test({10, 200}, canvas_query()).kind, HitKind::none);
    EXPECT_EQ(f.index.hit_test({30, 25}, canvas_query()).target, f.id("item"));
    EXPECT_EQ(f.index.hit_test({202, 22}, canvas_query()).kind, HitKind::none);
    EXPECT_EQ(f.index.hit_test({5, 75}, canvas_query()).target, f.id("item"));
    // The use copy of proto follows an edit of proto.
    f.set("proto", "width", "100");
    EXPECT_EQ(f.index.hit_test({390, 155}, canvas_query()).target, f.id("use2"));
}

TEST(HitIndex, EmptyDocumentsAndLateSvg) {
    Indexed f("<doc><p/></doc>");
    EXPECT_EQ(f.index.hit_test({0, 0}, canvas_query()).kind, HitKind::none);
    EXPECT_TRUE(f.index.leaves_in_rect({-10, -10, 10, 10}, 0, false).empty());
    Transaction tx = f.scene.begin("Insert");
    tx.insert(f.scene.document.root.children[0].nid, 0,
              element_from("<svg><rect width='10' height='10'/></svg>"));
    f.scene.commit(tx);
    EXPECT_EQ(f.index.hit_test({5, 5}, canvas_query()).kind, HitKind::fill);
}

TEST(HitIndex, SpreadClips) {
    Indexed f(test::kProxySvg);
    HitIndex::SpreadClipMap clips{{"sp1", {0, 0, 250, 400}}};
    f.index.set_spread_clips(&clips);
    EXPECT_EQ(f.index.hit_test({255, 50}, canvas_query()).kind, HitKind::none);
    EXPECT_EQ(f.index.hit_test({245, 50}, canvas_query()).target, f.id("item"));
    HitIndex::SpreadClipMap flat{{"sp1", {0, 0, 0, 400}}};
    f.index.set_spread_clips(&flat);
    EXPECT_EQ(f.index.hit_test({255, 50}, canvas_query()).target, f.id("item"));
}

TEST(HitIndex, TopmostDoesNotDependOnHierarchyOrder) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, 200), size(5, 60);
    std::string text = "<svg>";
    for (int i = 0; i < 300; ++i) {
        text += "<rect x='" + std::to_string(pos(rng)) + "' y='" + std::to_string(pos(rng)) +
                "' width='" + std::to_string(size(rng)) + "' height='" + std::to_string(size(rng)) +
                "'/>";
    }
    Indexed f((text + "</svg>").c_str());
    const HitQuery q = canvas_query();
    auto brute = [&](Point p) {
        std::uint64_t best = 0;
        std::uint32_t best_order = 0;
        for (const HitLeaf& leaf : f.index.leaves) {
            if (leaf_hit_kind(leaf, p, q) == HitKind::none) continue;
            if (best == 0 || leaf.order > best_order) best = leaf.target, best_order = leaf.order;
        }
        return best;
    };
    (void)f.index.hit_test({0, 0}, q);
    for (int round = 0; round < 3; ++round) {
        for (int x = 0; x < 260; x += 7)
            for (int y = 0; y < 260; y += 7) {
                const Point p{double(x), double(y)};
                ASSERT_EQ(f.index.hit_test(p, q).target, brute(p)) << x << "," << y;
            }
        // Another permutation of the leaves under a rebuilt hierarchy.
        std::shuffle(f.index.order.begin(), f.index.order.end(), rng);
        f.index.nodes.clear();
        f.index.bvh_root = build_bvh(f.index);
    }
}

// Random edits, undos and redos: the kept index must answer exactly as a fresh build does.
TEST(HitIndex, RefreshedIndexMatchesAFreshBuild) {
    Indexed f(test::kProxySvg);
    HitIndex::SpreadClipMap clips{{"sp1", {0, 0, 520, 400}}};
    f.index.set_spread_clips(&clips);
    std::mt19937 rng(2024);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    std::vector<std::shared_ptr<ChangeSet>> done, undone;
    const char* names[] = {"r1", "r2", "item", "shadow", "clipped", "use1", "use2", "tf",
                           "e1", "img", "poly", "proto", "grp", "cp1", "L3"};
    const char* attrs[] = {"x", "y", "width", "cx", "r", "fill", "stroke", "stroke-width",
                           "transform", "display", "clip-path", "data-idml-self", "height"};
    const char* values[] = {"0", "35", "120", "none", "red", "translate(15,5)", "scale(2)",
                            "url(#cp1)", "u20", "5", "inline", "rotate(30)"};
    const HitQuery queries[] = {canvas_query(false, true), canvas_query(true, false)};
    for (int step = 0; step < 300; ++step) {
        const std::size_t action = pick(10);
        if (action < 2 && !done.empty()) {
            f.scene.replay(*done.back(), Direction::undo);
            f.scene.notify_observers(*done.back(), Direction::undo);
            undone.push_back(done.back());
            done.pop_back();
        } else if (action < 4 && !undone.empty()) {
            f.scene.replay(*undone.back(), Direction::redo);
            f.scene.notify_observers(*undone.back(), Direction::redo);
            done.push_back(undone.back());
            undone.pop_back();
        } else {
            const std::uint64_t target = f.id(names[pick(std::size(names))]);
            if (target == 0) continue;
            const std::size_t before = f.scene.history.entries.size();
            Transaction tx = f.scene.begin("Edit");
            const char* parents[] = {"L1", "L3", "grp", "L2"};
            if (action == 9) {
                tx.insert(f.id("L3"), pick(3), element_from("<rect x='340' y='240' width='50' height='50'/>"));
            } else if (action == 8 && pick(3) == 0) {
                tx.remove(target);
            } else if (action == 7) {
                const std::uint64_t parent = f.id(parents[pick(std::size(parents))]);
                if (parent != 0) tx.reorder(target, parent, pick(4));
            } else {
                tx.set_attr(target, attrs[pick(std::size(attrs))],
                            std::string(values[pick(std::size(values))]));
            }
            f.scene.commit(tx);
            if (f.scene.history.entries.size() > before) {
                done.push_back(f.scene.history.entries.back());
                undone.clear();
            }
        }
        HitIndex fresh(f.scene.document.root);
        fresh.set_spread_clips(&clips);
        for (const HitQuery& q : queries) {
            for (int x = 0; x <= 600; x += 20)
                for (int y = 0; y <= 400; y += 20) {
                    const HitResult a = f.index.hit_test({double(x), double(y)}, q);
                    const HitResult b = fresh.hit_test({double(x), double(y)}, q);
                    ASSERT_TRUE(a.id == b.id && a.target == b.target && a.kind == b.kind)
                        << "step " << step << " at " << x << "," << y;
                }
        }
        for (int i = 0; i < 8; ++i) {
            const double x = double(pick(500)), y = double(pick(300));
            const Rect r{x, y, x + double(pick(200)), y + double(pick(200))};
            ASSERT_EQ(f.index.leaves_in_rect(r, int(i % 2), i % 3 == 0),
                      fresh.leaves_in_rect(r, int(i % 2), i % 3 == 0))
                << "step " << step;
        }
    }
    EXPECT_GT(f.index.refreshes, 20u) << f.index.builds;
}

}  // namespace
}  // namespace svgscene

namespace svgscene {
namespace {

TEST(HitIndex, RefreshIgnoresTheRootSvgsClipAsTheBuildDoes) {
    Indexed f(
        "<svg clip-path='url(#c)' data-locked='true'><defs><clipPath id='c'><rect width='5' "
        "height='5'/></clipPath></defs><rect id='r' width='50' height='50'/></svg>");
    EXPECT_EQ(f.index.hit_test({20, 20}, canvas_query()).target, f.id("r"));
    f.set("r", "stroke", "red");
    EXPECT_EQ(f.index.hit_test({20, 20}, canvas_query()).target, f.id("r"));
    EXPECT_EQ(f.index.builds, 1u);
    HitIndex fresh(f.scene.document.root);
    EXPECT_EQ(fresh.hit_test({20, 20}, canvas_query()).target, f.id("r"));
}

TEST(HitIndex, HostileDepthBuildsAndRefreshes) {
    std::string text = "<svg>";
    for (int i = 0; i < 100000; ++i) text += "<g>";
    text += "<rect id='deep' width='10' height='10'/>";
    Indexed f(text.c_str());
    EXPECT_EQ(f.index.hit_test({5, 5}, canvas_query()).target, f.id("deep"));
    f.set("deep", "x", "20");
    EXPECT_EQ(f.index.hit_test({25, 5}, canvas_query()).target, f.id("deep"));
    EXPECT_EQ(f.index.builds, 1u);
}

TEST(HitIndex, UseCyclesAndFanOutStayBounded) {
    // Each group shows the next one twice: 2^32 copies without a visit budget.
    std::string text = "<svg><defs>";
    for (int i = 0; i < 40; ++i) {
        const std::string next = "#g" + std::to_string(i + 1);
        text += "<g id='g" + std::to_string(i) + "'><use href='" + next + "'/><use href='" + next +
                "' x='1'/><rect width='1' height='1'/></g>";
    }
    text += "<g id='g40'><use href='#g0'/></g></defs><use id='top' href='#g0'/></svg>";
    Indexed f(text.c_str());
    EXPECT_EQ(f.index.hit_test({0.5, 0.5}, canvas_query()).target, f.id("top"));
    EXPECT_LE(f.index.leaves.size(), 1'000'000u) << f.index.leaves.size();
}

}  // namespace
}  // namespace svgscene
