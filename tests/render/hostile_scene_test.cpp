// Hostile scenes: deep nesting, huge and degenerate geometry, non-finite numbers and runaway
// dashes. Each finishes, draws the rest of the page and leaves Cairo's state clean.
#include <gtest/gtest.h>
#include <pthread.h>

#include "render/render_context.h"
#include "render/render_helpers.h"
#include "render/text_cascade.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::near;
using render_test::render_svg;
using render_test::svg_doc;

std::string nested_groups(int depth, const std::string& inner) {
    std::string s;
    s.reserve(static_cast<std::size_t>(depth) * 7 + inner.size());
    for (int i = 0; i < depth; ++i) s += "<g>";
    s += inner;
    for (int i = 0; i < depth; ++i) s += "</g>";
    return s;
}

TEST(HostileScene, HundredThousandNestedGroupsAreSkippedWithANote) {
    const std::string body = nested_groups(100000, R"x(<rect width="40" height="40" fill="blue"/>)x") +
                             R"x(<rect x="10" y="10" width="10" height="10" fill="red"/>)x";
    auto r = render_svg(svg_doc(body), 40, 40);
    EXPECT_TRUE(r.cairo_ok);
    EXPECT_TRUE(near(r.surface->pixel(15, 15), 0xFFFF0000, 0));  // the sibling still draws
    EXPECT_TRUE(near(r.surface->pixel(30, 30), 0xFFFFFFFF, 0));  // the deep content does not
    EXPECT_EQ(r.stats.notes[svgscene::kNoteTooDeep], 1);
    EXPECT_EQ(r.stats.visited, svgscene::DrawGuard::kMaxDepth + 1);

    // The same scene's pure walks do not recurse either.
    svgscene::Document doc = svgscene::parse_document(svg_doc(body));
    svgscene::SceneRenderer renderer(&doc);
    EXPECT_GT(renderer.paint_order().size(), 100000u);
    const svgscene::Node& svg = doc.root.children[0];
    EXPECT_NE(svgscene::subtree_hash(1, svg), svgscene::subtree_hash(2, svg));
    svgscene::Rect ink;
    svgscene::subtree_ink_bounds(svg, svgscene::Mat3{}, ink, 0, nullptr);
    EXPECT_DOUBLE_EQ(ink.right, 40);
    const svgscene::Node* deepest = &svg.children[0];
    while (!deepest->children.empty()) deepest = &deepest->children[0];
    svgscene::RenderStats stats;
    svgscene::ClipDefIndex ids;
    svgscene::Ctx ctx;
    svgscene::Style style;
    EXPECT_TRUE(svgscene::text_cascade_for(doc.root, svg, *deepest, stats, ids, ctx, style));
    EXPECT_EQ(style.fill_colour, 0xFF0000FFu);
}

TEST(HostileScene, ContentJustInsideTheLimitDraws) {
    const int inside = svgscene::DrawGuard::kMaxDepth - 1;  // the root's child is level 1
    auto r = render_svg(svg_doc(nested_groups(inside - 1, R"x(<rect width="40" height="40" fill="blue"/>)x")),
                        40, 40);
    EXPECT_TRUE(near(r.surface->pixel(20, 20), 0xFF0000FF, 0));
    EXPECT_EQ(r.stats.notes.count(svgscene::kNoteTooDeep), 0u);
}

// The deepest drawing the limit allows fits a 1 MiB worker stack.
TEST(HostileScene, DeepestAllowedNestingFitsASmallWorkerStack) {
    struct Job {
        std::string svg;
        bool ok = false;
        int skipped = 0;
    } job;
    // Groups with a blend mode, an opacity and a clip open layers and clips at every level.
    std::string open, close;
    for (int i = 0; i < 400; ++i) {
        open += R"x(<g opacity="0.99" mix-blend-mode="multiply" style="isolation:isolate">)x";
        close += "</g>";
    }
    job.svg = svg_doc(open + R"x(<rect width="40" height="40" fill="blue" stroke="red"/>)x" + close);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    std::size_t stack = std::size_t{1} << 20;
#if defined(__SANITIZE_ADDRESS__)
    stack *= 4;  // instrumented frames are several times larger
#endif
    pthread_attr_setstacksize(&attr, stack);
    pthread_t thread;
    auto run = [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        auto r = render_svg(j->svg, 8, 8);
        j->ok = r.cairo_ok;
        j->skipped = r.stats.notes[svgscene::kNoteTooDeep];
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_TRUE(job.ok);
    EXPECT_EQ(job.skipped, 1);
}

TEST(HostileScene, DegenerateAndNonFiniteInputLeavesTheRestOfThePage) {
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"huge_rect", R"x(<rect x="-1e9" y="-1e9" width="2e9" height="2e9" fill="blue" stroke="green" stroke-width="3"/>)x"},
        {"huge_path", R"x(<path d="M-1e9 -1e9 C 1e9 -1e9 1e9 1e9 -1e9 1e9 Z" fill="none" stroke="blue" stroke-width="2"/>)x"},
        {"scale_zero", R"x(<g transform="scale(0)"><rect width="40" height="40" fill="blue"/></g>)x"},
        {"zero_matrix", R"x(<g transform="matrix(0 0 0 0 0 0)"><rect width="40" height="40" fill="blue" stroke="black"/></g>)x"},
        {"nan_width", R"x(<rect width="40" height="40" fill="none" stroke="blue" stroke-width="nan"/>)x"},
        {"inf_width", R"x(<rect width="40" height="40" fill="none" stroke="blue" stroke-width="inf"/>)x"},
        {"nan_opacity", R"x(<g opacity="nan"><rect x="30" width="10" height="10" fill="blue"/></g>)x"},
        {"inf_translate", R"x(<g transform="translate(1e400 0)"><rect width="40" height="40" fill="blue"/></g>)x"},
        {"nan_scale", R"x(<g transform="scale(nan)"><rect width="40" height="40" fill="blue"/></g>)x"},
        {"inf_coordinates", R"x(<rect x="inf" width="40" height="40" fill="blue"/><circle r="1e400" fill="blue"/>)x"},
        {"nan_dash", R"x(<line x1="0" y1="38" x2="40" y2="38" stroke="blue" stroke-dasharray="nan 2" stroke-dashoffset="inf"/>)x"},
        {"runaway_dash", R"x(<line x1="0" y1="38" x2="1000000" y2="38" stroke="blue" stroke-width="2" stroke-dasharray="0.0001"/>)x"},
        {"nan_miter", R"x(<polyline points="0,0 20,30 40,0" fill="none" stroke="blue" stroke-miterlimit="nan"/>)x"},
        {"zero_viewbox", R"x(<svg width="40" height="40" viewBox="0 0 0 0"><rect width="40" height="40" fill="blue"/></svg>)x"},
    };
    const std::string sibling = R"x(<rect x="15" y="15" width="6" height="6" fill="red"/>)x";
    for (const Case& c : cases) {
        auto r = render_svg(svg_doc(c.body + sibling), 40, 40);
        EXPECT_TRUE(r.cairo_ok) << c.name;
        EXPECT_TRUE(near(r.surface->pixel(17, 17), 0xFFFF0000, 0)) << c.name;
    }
    // The huge rectangle fills the page; a runaway dash draws a solid line.
    auto huge = render_svg(svg_doc(cases[0].body), 40, 40);
    EXPECT_TRUE(near(huge.surface->pixel(2, 2), 0xFF0000FF, 0));
    auto dash = render_svg(svg_doc(cases[11].body), 40, 40);
    EXPECT_TRUE(near(dash.surface->pixel(20, 38), 0xFF0000FF, 0));
    // A degenerate group draws nothing, its siblings draw.
    auto zero = render_svg(svg_doc(cases[2].body + sibling), 40, 40);
    EXPECT_TRUE(near(zero.surface->pixel(2, 2), 0xFFFFFFFF, 0));
}

}  // namespace
