// HarfBuzz shaping of the pieces where no run iterator changes, and the primitive shaper. Every
// piece is shaped with the whole text as context; clusters are byte offsets into the text.
#include "gfx/shaper.h"

#include <hb.h>
#include <unicode/ubidi.h>

#include <algorithm>

#include "gfx/utf8.h"

namespace gfx {
namespace {

struct ShapedRun {
    Font font;
    std::uint8_t level = 0;
    RunHandler::Range range;
    std::vector<std::uint16_t> glyphs;
    std::vector<GlyphPoint> advances;  // pen step of each glyph
    std::vector<GlyphPoint> offsets;   // HarfBuzz offset of each glyph, y down
    std::vector<std::uint32_t> clusters;
    GlyphPoint advance;
};

void hand_over(const std::vector<ShapedRun>& runs, const std::vector<std::size_t>& order,
               RunHandler& handler) {
    handler.begin_line();
    for (std::size_t i : order) {
        const ShapedRun& r = runs[i];
        handler.run_info({r.font, r.level, r.advance, r.glyphs.size(), r.range});
    }
    handler.commit_run_info();
    for (std::size_t i : order) {
        const ShapedRun& r = runs[i];
        const RunHandler::RunInfo info{r.font, r.level, r.advance, r.glyphs.size(), r.range};
        RunHandler::Buffer b = handler.run_buffer(info);
        float x = 0, y = 0;
        for (std::size_t g = 0; g < r.glyphs.size(); ++g) {
            if (b.glyphs) b.glyphs[g] = r.glyphs[g];
            if (b.positions) {
                b.positions[g] = b.offsets ? GlyphPoint{b.point.x + x, b.point.y + y}
                                           : GlyphPoint{b.point.x + x + r.offsets[g].x,
                                                        b.point.y + y + r.offsets[g].y};
            }
            if (b.offsets) b.offsets[g] = r.offsets[g];
            if (b.clusters) b.clusters[g] = r.clusters[g];
            x += r.advances[g].x;
            y += r.advances[g].y;
        }
        handler.commit_run_buffer(info);
    }
    handler.commit_line();
}

// Visual order of the runs by their BiDi levels (rule L2).
std::vector<std::size_t> visual_order(const std::vector<ShapedRun>& runs) {
    std::vector<std::size_t> order(runs.size());
    if (runs.empty()) return order;
    std::vector<UBiDiLevel> levels;
    for (const ShapedRun& r : runs) levels.push_back(r.level);
    std::vector<int32_t> map(runs.size());
    ubidi_reorderVisual(levels.data(), int32_t(levels.size()), map.data());
    for (std::size_t i = 0; i < runs.size(); ++i) order[i] = std::size_t(map[i]);
    return order;
}

class HarfBuzzShaper final : public Shaper {
public:
    explicit HarfBuzzShaper(Order order) : order_(order), buffer_(hb_buffer_create()) {}
    ~HarfBuzzShaper() override { hb_buffer_destroy(buffer_); }

    void shape(const char* utf8, std::size_t bytes, FontRunIterator& fonts, BiDiRunIterator& bidi,
               ScriptRunIterator& scripts, LanguageRunIterator& languages,
               const ShapeFeature* features, std::size_t feature_count, float,
               RunHandler& handler) const override {
        std::vector<ShapedRun> runs;
        RunIterator* all[] = {&fonts, &bidi, &scripts, &languages};
        for (RunIterator* it : all) it->consume();
        std::vector<hb_feature_t> hb_features;
        for (std::size_t i = 0; i < feature_count; ++i) {
            hb_features.push_back({features[i].tag, features[i].value,
                                   unsigned(features[i].start), unsigned(features[i].end)});
        }
        std::size_t start = 0;
        while (start < bytes) {
            std::size_t end = bytes;
            for (RunIterator* it : all) end = std::min(end, it->end_of_current_run());
            if (end <= start) {  // an iterator that does not move on: take the rest at once
                end = bytes;
            }
            runs.push_back(shape_piece(utf8, bytes, start, end, fonts.current_font(),
                                       bidi.current_level(), scripts.current_script(),
                                       languages.current_language(), hb_features));
            start = end;
            for (RunIterator* it : all)
                if (it->end_of_current_run() <= start && !it->at_end()) it->consume();
        }
        std::vector<std::size_t> order(runs.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        if (order_ == Order::kVisual) order = visual_order(runs);
        hand_over(runs, order, handler);
    }

private:
    ShapedRun shape_piece(const char* utf8, std::size_t bytes, std::size_t start,
                          std::size_t end, const Font& font, std::uint8_t level,
                          std::uint32_t script, const std::string& language,
                          const std::vector<hb_feature_t>& features) const {
        ShapedRun run;
        run.font = font;
        run.level = level;
        run.range = {start, end - start};
        if (!font.typeface()) {  // the empty font: one glyph 0 of no width per character
            for (std::size_t i = start; i < end;) {
                run.clusters.push_back(std::uint32_t(i));
                decode_utf8(utf8, bytes, i);
                run.glyphs.push_back(0);
                run.advances.push_back({});
                run.offsets.push_back({});
            }
            return run;
        }
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf8(buffer_, utf8, int(bytes), unsigned(start), int(end - start));
        hb_buffer_set_direction(buffer_, (level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer_, hb_script_t(script));
        hb_buffer_set_language(buffer_, language.empty()
                                            ? HB_LANGUAGE_INVALID
                                            : hb_language_from_string(language.c_str(), -1));
        hb_buffer_guess_segment_properties(buffer_);
        hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        hb_shape(font.typeface()->hb_font(), buffer_, features.data(), unsigned(features.size()));
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &n);
        const float s = font.scale();
        for (unsigned i = 0; i < n; ++i) {
            run.glyphs.push_back(std::uint16_t(info[i].codepoint));
            run.clusters.push_back(info[i].cluster);
            run.advances.push_back({float(pos[i].x_advance) * s, -float(pos[i].y_advance) * s});
            run.offsets.push_back({float(pos[i].x_offset) * s, -float(pos[i].y_offset) * s});
            run.advance.x += run.advances.back().x;
            run.advance.y += run.advances.back().y;
        }
        return run;
    }

    Order order_;
    hb_buffer_t* buffer_;
};

class PrimitiveShaper final : public Shaper {
public:
    void shape(const char* utf8, std::size_t bytes, FontRunIterator& fonts, BiDiRunIterator&,
               ScriptRunIterator&, LanguageRunIterator&, const ShapeFeature*, std::size_t, float,
               RunHandler& handler) const override {
        fonts.consume();
        ShapedRun run;
        run.font = fonts.current_font();
        run.range = {0, bytes};
        for (std::size_t i = 0; i < bytes;) {
            run.clusters.push_back(std::uint32_t(i));
            const std::uint16_t g = run.font.glyph_for(decode_utf8(utf8, bytes, i));
            run.glyphs.push_back(g);
            run.advances.push_back({run.font.width(g), 0});
            run.offsets.push_back({});
            run.advance.x += run.advances.back().x;
        }
        hand_over({run}, {0}, handler);
    }
};

}  // namespace

std::unique_ptr<Shaper> Shaper::make_harfbuzz(Order order) {
    return std::make_unique<HarfBuzzShaper>(order);
}

std::unique_ptr<Shaper> Shaper::make_primitive() { return std::make_unique<PrimitiveShaper>(); }

}  // namespace gfx
