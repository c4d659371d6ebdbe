// The text engine: construction, fonts for requests, per-thread shapers, the common shaping
// step, measuring and its caches. Shaping always runs outside the engine's lock.
#include "text/shaping/text_engine.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <map>

#include "gfx/font_files.h"
#include "text/shaping/run_handlers.h"
#include "text/shaping/text_engine_caches.h"
#include "text/shaping/webkit_compat_font_mgr.h"

namespace svgscene {
namespace {

constexpr std::uint32_t kUnknownScript = gfx::tag4('Z', 'z', 'z', 'z');

struct ThreadShapers {
    std::unique_ptr<gfx::Shaper> wrapping;
    const TextEngine* wrapping_engine = nullptr;
    std::unique_ptr<gfx::Shaper> measuring;
    const TextEngine* measuring_engine = nullptr;
};

ThreadShapers& thread_shapers() {
    thread_local ThreadShapers shapers;
    return shapers;
}

bool same_font_request(const TextFont& a, const TextFont& b) {
    return a.size == b.size && a.weight == b.weight && a.style == b.style &&
           a.width_class == b.width_class && a.stretch == b.stretch && a.family == b.family &&
           a.variations == b.variations;
}

}  // namespace

// The process's default locale as a BCP 47 name ("de_DE.UTF-8" -> "de-DE"); empty for C.
const std::string& default_language() {
    static const std::string name = [] {
        const char* env = std::getenv("LC_ALL");
        if (!env || !*env) env = std::getenv("LC_CTYPE");
        if (!env || !*env) env = std::getenv("LANG");
        std::string s = env ? env : "";
        s = s.substr(0, s.find_first_of(".@"));
        if (s == "C" || s == "POSIX") return std::string();
        std::replace(s.begin(), s.end(), '_', '-');
        return s;
    }();
    return name;
}

void TextEngineCaches::purge_locked() {
    typefaces.clear();
    typeface_index.clear();
    memo_valid = false;
    measured.clear();
    widths.clear();
    segments.clear();
    segment_bytes = 0;
    captured.clear();
}

std::uint64_t TextEngineCaches::sync_generation_locked() {
    const std::uint64_t now = ovrafonts::font_set_generation();
    if (now != font_generation) {
        purge_locked();
        font_generation = now;
    }
    return font_generation;
}

TextEngine::TextEngine() : caches_(std::make_unique<TextEngineCaches>()) {
    caches_->font_generation = ovrafonts::font_set_generation();
    if (auto process = ovrafonts::process_font_mgr())
        font_mgr_ = std::make_shared<ovrafont::WebKitCompatFontMgr>(std::move(process));
    if (font_mgr_) default_shaper_ = gfx::Shaper::make_harfbuzz(gfx::Shaper::Order::kVisual);
}

TextEngine::~TextEngine() {
    caches_.reset();
    default_shaper_.reset();
    font_mgr_.reset();
}

TextEngine& shared_text_engine() {
    static TextEngine* engine = new TextEngine();  // used until the process ends
    return *engine;
}

bool TextEngine::is_usable() const { return font_mgr_ && default_shaper_; }

gfx::Font TextEngine::font_for(const TextFont& request) const {
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> guard(caches_->lock);
        generation = caches_->sync_generation_locked();
        if (caches_->memo_valid && caches_->memo_anti_alias == anti_alias_ &&
            same_font_request(caches_->memo_request, request))
            return caches_->memo_font;
    }
    gfx::Font font(resolve_typeface(request), float(request.size));
    font.set_subpixel(true);
    font.set_linear_metrics(true);
    font.set_baseline_snap(false);
    font.set_edging(anti_alias_ ? gfx::Font::Edging::kAntiAlias : gfx::Font::Edging::kAlias);
    std::lock_guard<std::mutex> guard(caches_->lock);
    if (caches_->sync_generation_locked() == generation) {
        caches_->memo_request = request;
        caches_->memo_font = font;
        caches_->memo_anti_alias = anti_alias_;
        caches_->memo_valid = true;
    }
    return font;
}

std::unique_ptr<gfx::Shaper> TextEngine::make_shaper() const {
    return font_mgr_ ? gfx::Shaper::make_harfbuzz(gfx::Shaper::Order::kVisual) : nullptr;
}

const gfx::Shaper* TextEngine::thread_shaper() const {
    ThreadShapers& t = thread_shapers();
    if (!t.wrapping || t.wrapping_engine != this) {
        t.wrapping = make_shaper();
        t.wrapping_engine = this;
    }
    return t.wrapping ? t.wrapping.get() : default_shaper_.get();
}

const gfx::Shaper* TextEngine::thread_measuring_shaper() const {
    ThreadShapers& t = thread_shapers();
    if (!t.measuring || t.measuring_engine != this) {
        t.measuring =
            font_mgr_ ? gfx::Shaper::make_harfbuzz(gfx::Shaper::Order::kLogical) : nullptr;
        t.measuring_engine = this;
    }
    return t.measuring ? t.measuring.get() : thread_shaper();
}

void TextEngine::shape_utf8(const gfx::Shaper& shaper, const char* utf8, std::size_t bytes,
                            const gfx::Font& font, gfx::RunHandler& handler, bool kerning,
                            const std::vector<std::pair<std::uint32_t, std::uint32_t>>* features,
                            int bidi_level, bool try_primary_font) const {
    std::unique_ptr<gfx::FontRunIterator> fonts;
    if (try_primary_font) {
        const std::vector<std::uint16_t> glyphs = font.utf8_to_glyphs(utf8, bytes);
        if (!glyphs.empty() && std::find(glyphs.begin(), glyphs.end(), 0) == glyphs.end())
            fonts = gfx::make_trivial_font_runs(font, bytes);
    }
    if (!fonts) fonts = gfx::make_font_mgr_runs(utf8, bytes, font, font_mgr_);

    std::vector<gfx::ShapeFeature> feats;
    if (!kerning) feats.push_back({gfx::tag4('k', 'e', 'r', 'n'), 0, 0, bytes});
    if (features)
        for (const auto& [tag, value] : *features) feats.push_back({tag, value, 0, bytes});

    std::unique_ptr<gfx::BiDiRunIterator> bidi =
        bidi_level < 0 ? gfx::make_icu_bidi_runs(utf8, bytes, 0)
                       : gfx::make_trivial_bidi_runs(std::uint8_t(bidi_level & 1), bytes);
    auto language = gfx::make_trivial_language_runs(default_language(), bytes);
    auto script = gfx::make_hb_script_runs(utf8, bytes, kUnknownScript);
    if (!bidi) {
        bidi = gfx::make_trivial_bidi_runs(bidi_level >= 1 ? std::uint8_t(bidi_level & 1) : 0,
                                           bytes);
        script = gfx::make_trivial_script_runs(0, bytes);
        language = gfx::make_trivial_language_runs({}, bytes);
    }
    shaper.shape(utf8, bytes, *fonts, *bidi, *script, *language, feats.data(), feats.size(),
                 3.4028235e38f, handler);
}

MeasuredText TextEngine::measure_text(const std::string& text, const TextFont& request,
                                      bool detail) const {
    MeasuredText out;
    if (!is_usable()) return out;
    const gfx::Font font = font_for(request);
    auto take_metrics = [&out](const gfx::Font& f) {
        const gfx::FontMetrics m = f.metrics();
        out.ascent = m.ascent;
        out.descent = m.descent;
        out.cap_height = m.cap_height;
        out.x_height = m.x_height;
    };
    if (detail) take_metrics(font);
    MeasuringRunHandler handler(detail, request.optical_kerning, text.size());
    if (!text.empty()) {
        const gfx::Shaper* shaper = detail || request.optical_kerning ? thread_shaper()
                                                                      : thread_measuring_shaper();
        shape_utf8(*shaper, text.data(), text.size(), font, handler,
                   request.kerning && !request.optical_kerning, &request.features, -1, !detail);
    }
    out.width = handler.pen.x;
    if (!detail) {
        out.width = apply_text_spacing(out.width, text.data(), text.size(), request);
        return out;
    }
    out.left_bearing = handler.left_bearing();
    out.right_bearing = handler.right_bearing();
    if (handler.seen_a_run()) take_metrics(handler.last_run_font());

    // x of the first glyph of every cluster, by cluster offset.
    std::map<std::uint32_t, double> first_x;
    for (const auto& p : handler.cluster_positions()) first_x.emplace(p.cluster, p.x);
    const double width = out.width;
    auto position = [&](std::size_t p) -> double {
        if (p == 0) return 0;
        if (p >= text.size()) return width;
        auto above = first_x.lower_bound(std::uint32_t(p));
        if (above != first_x.end() && above->first == p) return above->second;
        if (above == first_x.begin()) return 0;
        auto below = std::prev(above);
        const double o0 = below->first, x0 = below->second;
        const double o1 = above == first_x.end() ? double(text.size()) : double(above->first);
        const double x1 = above == first_x.end() ? width : above->second;
        return x0 + (x1 - x0) * (double(p) - o0) / (o1 - o0);
    };
    const std::vector<std::size_t> bounds = grapheme_boundaries(text.data(), text.size());
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
        out.clusters.push_back({bounds[i], bounds[i + 1], position(bounds[i]), position(bounds[i + 1])});

    const double L = request.letter_spacing;
    if (L != 0 && !out.clusters.empty()) {
        for (std::size_t i = 0; i < out.clusters.size(); ++i) {
            out.clusters[i].x_start += double(i) * L;
            out.clusters[i].x_end += double(i + 1) * L;
        }
        out.width = out.clusters.back().x_end;
    }
    if (request.leading_offset != 0) {
        for (MeasuredCluster& c : out.clusters) {
            c.x_start += request.leading_offset;
            c.x_end += request.leading_offset;
        }
        out.width += request.leading_offset;
    }
    if (request.word_spacing != 0 && !out.clusters.empty()) {
        double sum = 0;
        for (MeasuredCluster& c : out.clusters) {
            c.x_start += sum;
            if (c.end - c.start == 1 && text[c.start] == ' ') sum += request.word_spacing;
            c.x_end += sum;
        }
        out.width = out.clusters.back().x_end;
    }
    if (request.horizontal_scale != 1) {
        const double h = request.horizontal_scale;
        for (MeasuredCluster& c : out.clusters) {
            c.x_start *= h;
            c.x_end *= h;
        }
        out.width *= h;
        out.left_bearing *= h;
        out.right_bearing *= h;
    }
    if (request.vertical_scale != 1) {
        out.ascent *= request.vertical_scale;
        out.descent *= request.vertical_scale;
    }
    return out;
}

MeasuredText TextEngine::shaped_text(const std::string& text, const TextFont& font) const {
    if (!is_usable()) return {};
    const std::string key = shape_cache_key(font, text.data(), text.size(), anti_alias_);
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> guard(caches_->lock);
        generation = caches_->sync_generation_locked();
        auto it = caches_->measured.find(key);
        if (it != caches_->measured.end()) return it->second;
    }
    MeasuredText fresh = measure_text(text, font, true);
    std::lock_guard<std::mutex> guard(caches_->lock);
    // A result shaped with the fonts of an older font set is not kept.
    if (caches_->sync_generation_locked() == generation) {
        if (caches_->measured.size() >= TextEngineCaches::kMeasuredLimit) caches_->measured.clear();
        caches_->measured.emplace(key, fresh);
    }
    return fresh;
}

double TextEngine::text_width(const std::string& text, const TextFont& font) const {
    if (!is_usable()) return 0;
    const std::string key = shape_cache_key(font, text.data(), text.size(), anti_alias_);
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> guard(caches_->lock);
        generation = caches_->sync_generation_locked();
        auto w = caches_->widths.find(key);
        if (w != caches_->widths.end()) return w->second;
        auto m = caches_->measured.find(key);
        if (m != caches_->measured.end()) return m->second.width;
    }
    const double width = measure_text(text, font, false).width;
    std::lock_guard<std::mutex> guard(caches_->lock);
    if (caches_->sync_generation_locked() == generation) {
        if (caches_->widths.size() >= TextEngineCaches::kWidthLimit) caches_->widths.clear();
        caches_->widths.emplace(key, width);
    }
    return width;
}

void TextEngine::purge_caches() const {
    std::lock_guard<std::mutex> guard(caches_->lock);
    caches_->purge_locked();
}

std::size_t TextEngine::typeface_cache_entries() const {
    std::lock_guard<std::mutex> guard(caches_->lock);
    return caches_->typefaces.size();
}

std::pair<std::uint64_t, std::uint64_t> TextEngine::typeface_cache_counts() const {
    std::lock_guard<std::mutex> guard(caches_->lock);
    return {caches_->typeface_hits, caches_->typeface_misses};
}

}  // namespace svgscene
