#include "foundation/ruler.h"

#include <array>
#include <charconv>
#include <cmath>
#include <mutex>

#include "foundation/ui_theme.h"
#include "gfx/font_files.h"

namespace qv {
namespace {

constexpr double kBand = 16;
constexpr double kLabelSize = 9;
// Majors are drawn this far beyond the stretch so that labels entering from the edge show.
constexpr double kMajorOverscan = 60;
// A stretch never draws more majors than this (guards absurd zooms and huge coordinates).
constexpr int kMaxMajors = 4096;

struct RulerColours {
    std::uint32_t band, gap, ticks;
};

RulerColours colours() {
    return theme::is_dark() ? RulerColours{0xFF2B2B2B, 0xFF3A3A3A, 0xFFA0A0A0}
                            : RulerColours{0xFFF2F2F2, 0xFFE6E6E6, 0xFF777777};
}

// 0.1, 0.2, 0.5, 1, 2, 5 … 50000.
const std::array<double, 18>& step_series() {
    static const std::array<double, 18> series = [] {
        std::array<double, 18> s{};
        std::size_t n = 0;
        for (double x = 0.1; x < 100000; x *= 10) {
            s[n++] = x;
            s[n++] = 2 * x;
            s[n++] = 5 * x;
        }
        return s;
    }();
    return series;
}

// printf's "%g" without the locale: six significant digits, shortest form.
std::string format_g(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::general, 6);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string format_integer(double whole) {
    // Whole numbers beyond the 64-bit range keep the general form rather than overflow.
    if (std::fabs(whole) >= 9.2e18) return format_g(whole);
    return std::to_string(static_cast<long long>(whole));
}

std::string pica_label(double value) {
    const double d = std::round(value * 12 * 100) / 100;  // points, to hundredths
    const double magnitude = std::fabs(d);
    double picas = std::floor(magnitude / 12 + 1e-9);
    double points = magnitude - 12 * picas;
    if (points >= 11.999999999) {
        points = 0;
        picas += 1;
    }
    if (points < 1e-6) points = 0;
    std::string text = d < 0 ? "-" : "";
    text += format_integer(picas) + "p";
    if (points != 0) text += format_g(points);
    return text;
}

}  // namespace

double ruler_pow2_step(double wanted, double base) {
    for (int i = -6; i <= 12; ++i) {
        double step = std::ldexp(base, i);
        if (step >= wanted) return step;
    }
    return std::ldexp(base, 12);
}

RulerTicks ruler_tick_spacing(double zoom, double unit, int kind) {
    RulerTicks ticks;
    if (!std::isfinite(zoom) || !(zoom > 0) || !std::isfinite(unit) || !(unit > 0)) return ticks;
    const double wanted = 50 / (zoom * unit);
    double major = 0;
    if (kind == kRulerPowerOfTwo) {
        major = ruler_pow2_step(wanted, 1);
        ticks.subdivisions = 8;
    } else if (kind == kRulerPica) {
        major = ruler_pow2_step(wanted, 6);
        ticks.subdivisions = 6;
    } else {
        const auto& series = step_series();
        major = series.back();
        for (double step : series) {
            if (step >= wanted) {
                major = step;
                break;
            }
        }
        ticks.subdivisions = 10;
    }
    if (major > 0) {
        ticks.major = major;
        ticks.minor = major / ticks.subdivisions;
    } else {
        ticks = RulerTicks{};
    }
    return ticks;
}

std::string ruler_label_decimal(double value, double step) {
    double d;
    if (step >= 1) {
        d = std::round(value);
    } else {
        std::string written = format_g(step);
        std::size_t point = written.find('.');
        int decimals = point == std::string::npos ? 0 : int(written.size() - point - 1);
        double factor = std::pow(10.0, decimals);
        d = std::round(value * factor) / factor;
    }
    if (d == 0) d = 0;  // -0 reads as 0
    if (!std::isfinite(d)) return format_g(d);
    if (d != 0 && d != 1000 && std::fmod(d, 1000) == 0) return format_integer(std::round(d / 1000)) + "K";
    if (d == std::floor(d)) return format_integer(d);
    return format_g(d);
}

std::string ruler_label(double value, double major_step, int kind) {
    return kind == kRulerPica ? pica_label(value) : ruler_label_decimal(value, major_step);
}

std::shared_ptr<gfx::TextFace> ui_typeface(bool semibold) {
    static std::mutex mutex;
    static std::shared_ptr<gfx::TextFace> slots[2];
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = slots[semibold ? 1 : 0];
    if (!slot) {
        const gfx::FontStyle style{semibold ? 600 : 400, 5, gfx::FontStyle::kUpright};
        auto fonts = ovrafonts::process_font_mgr();
        std::shared_ptr<gfx::Typeface> typeface = fonts->match_family_style("Segoe UI", style);
        if (!typeface) typeface = fonts->default_typeface(style);
        if (typeface) slot = gfx::TextFace::open(typeface->file(), typeface->index());
    }
    return slot;
}

void draw_ruler_ticks(gfx::Canvas* canvas, bool horizontal, double origin, double from, double to,
                      double zoom, double unit, int kind) {
    if (!canvas || !(zoom > 0)) return;
    if (!std::isfinite(origin) || !std::isfinite(from) || !std::isfinite(to)) return;
    if (!std::isfinite(unit) || !(unit > 0)) unit = 1;
    const RulerTicks ticks = ruler_tick_spacing(zoom, unit, kind);
    if (!(ticks.major > 0)) return;
    const double ppu = zoom * unit;
    const double major_pixels = ticks.major * ppu;
    // Majors less than a pixel apart (only at absurd zoom-outs, past the step caps) would be a
    // solid smear and an unbounded number of labels.
    if (!(major_pixels >= 1)) return;
    const double m = major_pixels / ticks.subdivisions;

    const RulerColours colour = colours();
    const std::shared_ptr<gfx::TextFace> face = ui_typeface(true);
    auto line = [&](double a0, double b0, double a1, double b1) {
        if (horizontal) canvas->stroke_line(a0, b0, a1, b1, colour.ticks, 1, gfx::Antialias::none);
        else canvas->stroke_line(b0, a0, b1, a1, colour.ticks, 1, gfx::Antialias::none);
    };

    double k = std::floor((from - origin) / ppu / ticks.major) - 1;
    double p = k * ticks.major * ppu + origin;
    for (int drawn = 0; p <= to + kMajorOverscan && drawn < kMaxMajors; ++drawn) {
        const double value = k * ticks.major;
        if (p >= from - kMajorOverscan) {
            line(p + 0.5, 0, p + 0.5, kBand);
            if (face) {
                std::string label = ruler_label(value, ticks.major, kind);
                if (horizontal) {
                    canvas->draw_text(label, p + 2, 8, *face, kLabelSize, colour.ticks);
                } else {
                    for (std::size_t i = 0; i < label.size(); ++i)
                        canvas->draw_text(std::string(1, label[i]), 1, p + 9 + 9.0 * double(i),
                                          *face, kLabelSize, colour.ticks);
                }
            }
        }
        for (int i = 1; i < ticks.subdivisions; ++i) {
            const double q = p + i * m;
            if (q < from - 1 || q > to + 1) continue;
            line(q + 0.5, kBand, q + 0.5, i % 2 == 1 ? 12 : 10);
        }
        k += 1;
        const double next = k * ticks.major * ppu + origin;
        if (!(next > p)) break;  // the coordinates are too large to advance in doubles
        p = next;
    }
}

void draw_ruler_band(gfx::Canvas* canvas, float x, float y, float length, float ui_scale,
                     bool horizontal, double origin, double zoom, double unit, int kind,
                     const std::vector<RulerSpan>& spans) {
    if (!canvas || !(length > 0)) return;
    const RulerColours colour = colours();
    // A rectangle across the band from a to b along it.
    auto across = [&](double a, double b, auto&& fn) {
        if (horizontal) fn(a, 0.0, b, kBand);
        else fn(0.0, a, kBand, b);
    };
    canvas->save();
    canvas->translate(x, y);
    canvas->scale(ui_scale, ui_scale);
    across(0, length, [&](double l, double t, double r, double b) {
        canvas->clip_rect(l, t, r, b);
        canvas->fill_rect(l, t, r, b, colour.band);
    });
    if (zoom > 0) {
        if (spans.empty()) {
            draw_ruler_ticks(canvas, horizontal, origin, 0, length, zoom, unit, kind);
        } else {
            for (std::size_t i = 1; i < spans.size(); ++i) {
                double a = std::max(0.0, zoom * spans[i - 1].end + origin);
                double b = std::min(double(length), zoom * spans[i].start + origin);
                if (b > a)
                    across(a, b, [&](double l, double t, double r, double bt) {
                        canvas->fill_rect(l, t, r, bt, colour.gap);
                    });
            }
            for (const RulerSpan& span : spans) {
                double a = std::max(0.0, zoom * span.start + origin);
                double b = std::min(double(length), zoom * span.end + origin);
                if (!(b > a)) continue;
                canvas->save();
                across(a, b, [&](double l, double t, double r, double bt) {
                    canvas->clip_rect(l, t, r, bt);
                });
                draw_ruler_ticks(canvas, horizontal, zoom * span.origin + origin, a, b, zoom, unit,
                                 kind);
                canvas->restore();
            }
        }
    }
    canvas->restore();
}

void draw_ruler_corner(gfx::Canvas* canvas, float x, float y, float ui_scale) {
    if (!canvas) return;
    canvas->fill_rect(x, y, x + kBand * ui_scale, y + kBand * ui_scale, colours().band);
}

}  // namespace qv
