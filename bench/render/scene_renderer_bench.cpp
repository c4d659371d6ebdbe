// A generated page of 10,000 stroked shapes (a tenth with opacity, a twentieth in blend groups)
// on an A4 page at 300 dpi: a full render pass, the same outlines filled and stroked straight
// through Cairo (the floor), and the replay of a recorded picture of the page.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <random>
#include <string>

#include "gfx/picture.h"
#include "gfx/surface.h"
#include "gfx/surface_canvas.h"
#include "render/scene_renderer.h"
#include "svgscene/core/xml_reader.h"

namespace {

constexpr int kWidth = 2480, kHeight = 3508, kShapes = 10000;

struct Shape {
    double x, y, w, h;
    std::string colour;
};

std::vector<Shape> shapes() {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> px(0, kWidth - 120), py(0, kHeight - 120), sz(10, 110);
    const char* colours[] = {"#c33", "#3a6", "#36c", "#fa0", "#639"};
    std::vector<Shape> out;
    for (int i = 0; i < kShapes; ++i) out.push_back({px(rng), py(rng), sz(rng), sz(rng), colours[i % 5]});
    return out;
}

std::string path_data(const Shape& s) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "M%.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z", s.x, s.y,
                  s.x + s.w, s.y + s.h / 3, s.x + s.w, s.y + s.h, s.x, s.y + s.h);
    return buf;
}

const std::string& page_svg() {
    static const std::string svg = [] {
        std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2480\" height=\"3508\">";
        auto list = shapes();
        for (int i = 0; i < kShapes; ++i) {
            std::string p = "<path d=\"" + path_data(list[i]) + "\" fill=\"" + list[i].colour +
                            "\" stroke=\"black\" stroke-width=\"2\"";
            if (i % 10 == 3) p += " opacity=\"0.6\"";
            p += "/>";
            if (i % 20 == 7) p = "<g style=\"mix-blend-mode:multiply\">" + p + "</g>";
            out += p;
        }
        return out + "</svg>";
    }();
    return svg;
}

void BM_FullRenderPass(benchmark::State& state) {
    svgscene::Document doc = svgscene::parse_document(page_svg());
    svgscene::SceneRenderer renderer(&doc);
    auto surface = gfx::Surface::create(kWidth, kHeight);
    svgscene::Rect none;
    for (auto _ : state) {
        surface->clear(0xFFFFFFFF);
        gfx::Canvas canvas(*surface);
        auto stats = renderer.render_simple(&canvas, &none, false);
        benchmark::DoNotOptimize(stats.shapes);
    }
}

// The floor: the same outlines filled and stroked straight through Cairo, opacity and blend
// groups included.
void BM_CairoFloor(benchmark::State& state) {
    auto list = shapes();
    auto surface = gfx::Surface::create(kWidth, kHeight);
    for (auto _ : state) {
        surface->clear(0xFFFFFFFF);
        cairo_t* cr = cairo_create(surface->cairo_surface());
        for (int i = 0; i < kShapes; ++i) {
            const Shape& s = list[i];
            bool group = i % 20 == 7, faded = i % 10 == 3;
            if (group || faded) {
                // Groups only as large as the shape and its stroke.
                cairo_save(cr);
                cairo_rectangle(cr, std::floor(s.x - 2), std::floor(s.y - 2), std::ceil(s.w + 4),
                                std::ceil(s.h + 4));
                cairo_clip(cr);
            }
            if (group) cairo_push_group(cr);
            if (faded) cairo_push_group(cr);
            cairo_move_to(cr, s.x, s.y);
            cairo_line_to(cr, s.x + s.w, s.y + s.h / 3);
            double qx = s.x + s.w, qy = s.y + s.h, ex = s.x, ey = s.y + s.h;
            double x0 = s.x + s.w, y0 = s.y + s.h / 3;
            cairo_curve_to(cr, x0 + 2.0 / 3 * (qx - x0), y0 + 2.0 / 3 * (qy - y0),
                           ex + 2.0 / 3 * (qx - ex), ey + 2.0 / 3 * (qy - ey), ex, ey);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.8, 0.2, 0.2);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            if (faded) {
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, 0.6);
            }
            if (group) {
                cairo_pop_group_to_source(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
                cairo_paint(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            }
            if (group || faded) cairo_restore(cr);
        }
        cairo_destroy(cr);
        benchmark::DoNotOptimize(surface->pixel(0, 0));
    }
}

void BM_RecordedPictureReplay(benchmark::State& state) {
    svgscene::Document doc = svgscene::parse_document(page_svg());
    svgscene::SceneRenderer renderer(&doc);
    gfx::PictureRecorder recorder;
    svgscene::Rect none;
    renderer.render_simple(recorder.begin(gfx::Rect{0, 0, kWidth, kHeight}), &none, false);
    auto picture = recorder.finish();
    auto surface = gfx::Surface::create(kWidth, kHeight);
    for (auto _ : state) {
        surface->clear(0xFFFFFFFF);
        gfx::Canvas canvas(*surface);
        canvas.draw_picture(*picture);
    }
}

void BM_RecordPage(benchmark::State& state) {
    svgscene::Document doc = svgscene::parse_document(page_svg());
    svgscene::SceneRenderer renderer(&doc);
    svgscene::Rect none;
    for (auto _ : state) {
        gfx::PictureRecorder recorder;
        renderer.render_simple(recorder.begin(gfx::Rect{0, 0, kWidth, kHeight}), &none, false);
        benchmark::DoNotOptimize(recorder.finish());
    }
}

}  // namespace

BENCHMARK(BM_FullRenderPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordedPictureReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordPage)->Unit(benchmark::kMillisecond);
