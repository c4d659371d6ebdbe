// Area measuring for the composer: widths, metrics, prefetch, batch measuring, shaped segments
// and the widths of their sub-ranges.
#include "text/shaping/area_measuring.h"

#include <hb.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "gfx/hb_font_callbacks.h"
#include "gfx/utf8.h"
#include "text/shaping/batch_runs.h"
#include "text/shaping/run_handlers.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_engine_caches.h"
#include "text/shaping/text_properties.h"

namespace svgscene {
namespace {

constexpr std::uint32_t kCommon = HB_SCRIPT_COMMON;
constexpr std::uint32_t kInherited = HB_SCRIPT_INHERITED;

bool batch_verify_on() {
    static const bool on = std::getenv("OVRA_MEASURE_BATCH_VERIFY") != nullptr;
    return on;
}

bool all_batchable(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length;)
        if (!is_batchable_code_point(gfx::decode_utf8(text, length, i))) return false;
    return true;
}

struct ThreadBuffer {
    hb_buffer_t* buffer = hb_buffer_create();
    ~ThreadBuffer() { hb_buffer_destroy(buffer); }
};

hb_buffer_t* thread_hb_buffer() {
    thread_local ThreadBuffer b;
    return b.buffer;
}

hb_language_t process_hb_language() {
    static const hb_language_t lang = [] {
        const std::string& name = default_language();
        hb_language_t l = name.empty() ? nullptr : hb_language_from_string(name.c_str(), -1);
        return l ? l : hb_language_from_string("und", -1);
    }();
    return lang;
}

// A HarfBuzz font whose glyphs and advances come from `font`, at its size.
hb_font_t* segment_hb_font(const gfx::Font& font) {
    const auto& typeface = font.typeface();
    if (!typeface || !typeface->hb_font()) return nullptr;
    hb_font_t* sub = hb_font_create_sub_font(typeface->hb_font());
    hb_font_set_funcs(sub, hb_font_funcs_over_font(), new gfx::Font(font),
                      [](void* p) { delete static_cast<gfx::Font*>(p); });
    const double scaled = std::floor(double(font.size()) * 65536.0 + 0.5);
    const int s = scaled >= double(INT_MAX) ? INT_MAX : scaled <= double(INT_MIN) ? INT_MIN : int(scaled);
    hb_font_set_scale(sub, s, s);
    return sub;
}

}  // namespace

bool is_batchable_code_point(std::uint32_t c) {
    return c <= 0x02FF || (c >= 0x0370 && c <= 0x0482) || (c >= 0x048A && c <= 0x058F) ||
           (c >= 0x1E00 && c <= 0x200A) || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20C0) ||
           (c >= 0x2100 && c <= 0x218F) || (c >= 0xFB00 && c <= 0xFB06);
}

std::size_t TextEngine::measure_batch(const std::vector<BatchItem>& items,
                                      std::vector<double>* widths) const {
    if (widths) widths->assign(items.size(), 0.0);
    if (items.empty()) return 0;
    if (!is_usable() || !caches_) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const double w = items[i].font ? text_width(std::string(items[i].text, items[i].length),
                                                        *items[i].font)
                                           : 0.0;
            if (widths) (*widths)[i] = w;
        }
        return items.size();
    }
    const bool verify = batch_verify_on();
    std::vector<double> result(items.size(), 0.0);
    std::vector<std::string> keys(items.size());
    std::vector<std::size_t> pending;
    std::vector<std::pair<std::size_t, std::size_t>> duplicates;  // item, the item it copies
    std::uint64_t generation = 0;
    {
        std::map<std::string_view, std::size_t> first_pending;
        std::lock_guard<std::mutex> guard(caches_->lock);
        generation = caches_->sync_generation_locked();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].font) continue;
            keys[i] = shape_cache_key(*items[i].font, items[i].text, items[i].length, anti_alias_);
            auto w = caches_->widths.find(keys[i]);
            if (w != caches_->widths.end()) {
                result[i] = w->second;
                continue;
            }
            auto m = caches_->measured.find(keys[i]);
            if (m != caches_->measured.end()) {
                result[i] = m->second.width;
                continue;
            }
            auto [it, fresh] = first_pending.emplace(keys[i], i);
            if (fresh) {
                pending.push_back(i);
            } else {
                duplicates.emplace_back(i, it->second);
            }
        }
    }
    auto finish = [&] {
        for (auto [i, from] : duplicates) result[i] = result[from];
        if (widths) *widths = result;
    };
    if (pending.empty()) {
        finish();
        return 0;
    }

    std::vector<std::size_t> batch, alone;
    for (std::size_t i : pending) {
        const BatchItem& it = items[i];
        const TextFont& f = *it.font;
        if (it.length > 0 && f.kerning && !f.optical_kerning && f.features.empty() &&
            all_batchable(it.text, it.length)) {
            batch.push_back(i);
        } else {
            alone.push_back(i);
        }
    }
    if (!batch.empty()) {
        std::string joined;
        std::vector<std::size_t> starts;
        std::vector<std::unique_ptr<gfx::FontRunIterator>> font_runs;
        std::vector<std::unique_ptr<gfx::ScriptRunIterator>> script_runs;
        bool complete = true;
        for (std::size_t i : batch) {
            const BatchItem& it = items[i];
            starts.push_back(joined.size());
            joined.append(it.text, it.length);
            const gfx::Font font = font_for(*it.font);
            const std::vector<std::uint16_t> glyphs = font.utf8_to_glyphs(it.text, it.length);
            const bool covered = std::find(glyphs.begin(), glyphs.end(), 0) == glyphs.end();
            font_runs.push_back(covered ? gfx::make_trivial_font_runs(font, it.length)
                                        : gfx::make_font_mgr_runs(it.text, it.length, font,
                                                                  font_mgr_));
            script_runs.push_back(gfx::make_hb_script_runs(it.text, it.length, HB_SCRIPT_UNKNOWN));
            complete = complete && font_runs.back() && script_runs.back();
        }
        auto language = gfx::make_trivial_language_runs(default_language(), joined.size());
        const gfx::Shaper* shaper = thread_measuring_shaper();
        if (complete && language && shaper) {
            BatchFontRuns fonts(std::move(font_runs), &starts);
            BatchScriptRuns scripts(std::move(script_runs), &starts);
            auto bidi = gfx::make_trivial_bidi_runs(0, joined.size());
            std::vector<gfx::GlyphPoint> advances(batch.size());
            BatchRunHandler handler(&starts, &advances);
            shaper->shape(joined.data(), joined.size(), fonts, *bidi, scripts, *language, nullptr,
                          0, 3.4028235e38f, handler);
            for (std::size_t b = 0; b < batch.size(); ++b) {
                const BatchItem& it = items[batch[b]];
                result[batch[b]] = apply_text_spacing(advances[b].x, it.text, it.length, *it.font);
                if (!verify) continue;
                const double by_itself =
                    measure_text(std::string(it.text, it.length), *it.font, false).width;
                if (by_itself != result[batch[b]])
                    std::fprintf(stderr, "measure-batch-verify: \"%.*s\" batch=%.9f alone=%.9f\n",
                                 int(it.length), it.text, result[batch[b]], by_itself);
            }
        } else {
            alone.insert(alone.end(), batch.begin(), batch.end());
        }
    }
    for (std::size_t i : alone)
        result[i] = measure_text(std::string(items[i].text, items[i].length), *items[i].font,
                                 false)
                        .width;
    {
        std::lock_guard<std::mutex> guard(caches_->lock);
        if (caches_->sync_generation_locked() == generation) {
            for (std::size_t i : pending) {
                if (caches_->widths.size() >= TextEngineCaches::kWidthLimit) caches_->widths.clear();
                caches_->widths.emplace(keys[i], result[i]);
            }
        }
    }
    finish();
    return pending.size();
}

std::shared_ptr<const TextEngine::ShapedSegment> TextEngine::shaped_segment(
    const char* text, std::size_t length, const TextFont& request, bool* shaped_now) const {
    if (shaped_now) *shaped_now = false;
    if (!is_usable() || !caches_ || !text || length == 0 || length > 2147483647u ||
        request.optical_kerning)
        return nullptr;
    const std::string key = shape_cache_key(request, text, length, anti_alias_);
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> guard(caches_->lock);
        generation = caches_->sync_generation_locked();
        auto it = caches_->segments.find(key);
        if (it != caches_->segments.end()) return it->second;
    }
    if (shaped_now) *shaped_now = true;
    const gfx::Font font = font_for(request);
    if (!font.typeface()) return nullptr;
    if (!gfx::valid_utf8(text, length)) return nullptr;

    auto seg = std::make_shared<ShapedSegment>();
    seg->text.assign(text, length);
    seg->font = request;
    seg->byte_flags.assign(length, 0);
    std::vector<std::uint32_t> cps;
    std::vector<std::size_t> offsets;
    hb_unicode_funcs_t* ucd = hb_unicode_funcs_get_default();
    for (std::size_t i = 0; i < length;) {
        const std::size_t at = i;
        const std::uint32_t cp = gfx::decode_utf8(text, length, i);
        std::uint8_t f = 1;
        if (!is_batchable_code_point(cp)) f |= 2;
        const hb_script_t script = hb_unicode_script(ucd, cp);
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED) f |= 4;
        seg->byte_flags[at] = f;
        cps.push_back(cp);
        offsets.push_back(at);
    }
    std::vector<std::uint16_t> glyph_ids(cps.size());
    font.utf32_to_glyphs(cps.data(), int(cps.size()), glyph_ids.data());
    for (std::size_t k = 0; k < cps.size(); ++k)
        if (glyph_ids[k] == 0) seg->byte_flags[offsets[k]] |= 2;

    auto scripts = gfx::make_hb_script_runs(text, length, kCommon);
    std::vector<std::pair<std::size_t, std::uint32_t>> runs;
    while (scripts && !scripts->at_end()) {
        scripts->consume();
        runs.emplace_back(scripts->end_of_current_run(), scripts->current_script());
        if (scripts->end_of_current_run() >= length) break;
    }
    if (runs.empty() || runs.back().first != length) return nullptr;

    hb_font_t* hb = segment_hb_font(font);
    if (!hb) return nullptr;
    std::vector<hb_feature_t> features;
    if (!request.kerning || request.optical_kerning)
        features.push_back({HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START,
                            HB_FEATURE_GLOBAL_END});
    for (const auto& [tag, value] : request.features)
        features.push_back({tag, value, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    hb_buffer_t* buffer = thread_hb_buffer();
    seg->run_glyph_starts.push_back(0);
    std::size_t run_start = 0;
    for (const auto& [run_end, script] : runs) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
        hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        for (std::size_t k = 0; k < offsets.size(); ++k)
            if (offsets[k] >= run_start && offsets[k] < run_end)
                hb_buffer_add(buffer, cps[k], unsigned(offsets[k] - run_start));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, hb_script_t(script));
        hb_buffer_set_language(buffer, process_hb_language());
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(hb, buffer, features.data(), unsigned(features.size()));
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned g = 0; g < count; ++g) {
            seg->advances.push_back(float(double(pos[g].x_advance) / 65536.0));
            seg->clusters.push_back(std::int32_t(run_start + info[g].cluster));
            seg->unsafe_to_break.push_back(std::uint8_t(
                hb_glyph_info_get_glyph_flags(&info[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK));
        }
        seg->run_ends.push_back(std::int32_t(run_end));
        seg->run_scripts.push_back(std::int32_t(script));
        seg->run_glyph_starts.push_back(std::int32_t(seg->advances.size()));
        run_start = run_end;
    }
    hb_font_destroy(hb);

    std::lock_guard<std::mutex> guard(caches_->lock);
    if (caches_->sync_generation_locked() != generation) return seg;
    auto it = caches_->segments.find(key);
    if (it != caches_->segments.end()) return it->second;
    const std::size_t estimate = key.size() + 3 * length + 9 * seg->advances.size() +
                                 12 * seg->run_ends.size() + 256;
    if (caches_->segment_bytes + estimate > TextEngineCaches::kSegmentBytesLimit) {
        caches_->segments.clear();
        caches_->segment_bytes = 0;
    }
    caches_->segments.emplace(key, seg);
    caches_->segment_bytes += estimate;
    return seg;
}

bool TextEngine::ShapedSegment::range_width(std::size_t first, std::size_t end,
                                            double* width) const {
    const std::size_t n = text.size();
    if (!(first < end && end <= n)) return false;
    if (!(byte_flags[first] & 1) || (end < n && !(byte_flags[end] & 1))) return false;
    std::size_t r = 0;
    while (r < run_ends.size() && std::size_t(run_ends[r]) <= first) ++r;
    if (r == run_ends.size() || std::size_t(run_ends[r]) < end) return false;
    const std::size_t run_start = r == 0 ? 0 : std::size_t(run_ends[r - 1]);
    bool real_script = false;
    for (std::size_t b = first; b < end; ++b) {
        if (byte_flags[b] & 2) return false;
        real_script = real_script || (byte_flags[b] & 4);
    }
    if (run_scripts[r] != std::int32_t(kCommon) && !real_script) return false;
    const auto g0 = std::size_t(run_glyph_starts[r]), g1 = std::size_t(run_glyph_starts[r + 1]);
    std::size_t from = g1;
    for (std::size_t g = g0; g < g1; ++g)
        if (std::size_t(clusters[g]) == first) {
            from = g;
            break;
        }
    if (from == g1) return false;
    if (first > run_start && unsafe_to_break[from]) return false;
    std::size_t to = g1;
    if (end < std::size_t(run_ends[r])) {
        to = g1 + 1;
        for (std::size_t g = g0; g < g1; ++g)
            if (std::size_t(clusters[g]) == end) {
                to = g;
                break;
            }
        if (to > g1 || unsafe_to_break[to]) return false;
    }
    float sum = 0;
    for (std::size_t g = from; g < to; ++g) sum += advances[g];
    if (width) *width = apply_text_spacing(sum, text.data() + first, end - first, font);
    return true;
}

AreaMeasureFn area_measure_with(const TextEngine* engine) {
    AreaShapingMeasure m;
    m.width = [engine](const std::string& text, const AreaFont& font) {
        return area_measure_text(engine, text, font);
    };
    m.segment = [engine](const char* text, std::size_t length, const AreaFont& font,
                         bool* shaped_now) -> std::shared_ptr<const AreaShapedText> {
        if (shaped_now) *shaped_now = false;
        if (!engine || !engine->is_usable() || length == 0 || font.case_transform != 0 ||
            font.small_caps || font.optical_kerning || font.kern_value != 0)
            return nullptr;
        return engine->shaped_segment(text, length, text_font_from_area(font), shaped_now);
    };
    return AreaMeasureFn(std::move(m));
}

std::function<AreaFontMetrics(const AreaFont&)> area_font_metrics_with(const TextEngine* engine) {
    return [engine](const AreaFont& a) {
        AreaFontMetrics out;
        if (!engine || !engine->is_usable()) {
            out.no_metrics = true;
            return out;
        }
        const TextFont full = text_font_from_area(a);
        TextFont f;
        f.family = full.family;
        f.size = full.size;
        f.weight = full.weight;
        f.style = full.style;
        f.width_class = full.width_class;
        f.stretch = full.stretch;
        f.variations = full.variations;
        const MeasuredText m = engine->shaped_text("x", f);
        out.ascent = -m.ascent;
        out.descent = m.descent;
        out.cap_height = m.cap_height;
        out.x_height = m.x_height;
        out.no_metrics = !(out.ascent > 0);
        return out;
    };
}

std::function<std::size_t(const std::vector<AreaMeasurePiece>&)> area_measure_prefetch_with(
    const TextEngine* engine) {
    return [engine](const std::vector<AreaMeasurePiece>& pieces) -> std::size_t {
        if (!engine || !engine->is_usable() || pieces.empty()) return 0;
        std::map<const AreaFont*, TextFont> requests;
        std::vector<TextEngine::BatchItem> items;
        for (const AreaMeasurePiece& p : pieces) {
            if (!p.font || p.length == 0 || !p.text || p.font->case_transform != 0 ||
                p.font->small_caps)
                continue;
            auto it = requests.find(p.font);
            if (it == requests.end()) it = requests.emplace(p.font, text_font_from_area(*p.font)).first;
            items.push_back({p.text, p.length, &it->second});
        }
        return engine->measure_batch(items, nullptr);
    };
}

}  // namespace svgscene
