#pragma once
// The text engine: every part of the program shapes and measures text through one. It owns the
// browser-compatible font manager over the process font manager, a default shaper and caches
// behind one mutex. The shared engine serves the UI thread and the composer's and story
// layout's workers at once; a few holders keep private engines. Every engine drops its caches
// by itself when the process font set changes, so no typeface or measurement made before a
// font was registered or unregistered is used again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gfx/font.h"
#include "gfx/font_mgr.h"
#include "gfx/shaper.h"
#include "text/shaping/area_font.h"
#include "text/shaping/shaped_text.h"
#include "text/shaping/text_chunk.h"
#include "text/shaping/text_font.h"

namespace gfx {
class Canvas;
}

namespace svgscene {

struct TextEngineCaches;
struct TextOutline;
struct TextPathGeom;
struct TextPathOpts;
struct TextPathPlacement;
struct TextPathHandles;

// One variation axis of a typeface, as the font palettes show it.
struct VariationAxisInfo {
    std::uint32_t tag = 0;
    double min = 0, def = 0, max = 0;
    bool hidden = false;
};

class TextEngine {
public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    [[nodiscard]] bool is_usable() const;
    [[nodiscard]] const std::shared_ptr<const gfx::FontMgr>& font_manager() const {
        return font_mgr_;
    }

    [[nodiscard]] gfx::Font font_for(const TextFont& request) const;
    [[nodiscard]] std::unique_ptr<gfx::Shaper> make_shaper() const;
    // The calling thread's shapers for this engine (owned by the thread).
    [[nodiscard]] const gfx::Shaper* thread_shaper() const;
    [[nodiscard]] const gfx::Shaper* thread_measuring_shaper() const;

    // Shapes into the handler with font fallback, BiDi (a negative level: automatic), script
    // and language runs; `try_primary_font` skips fallback when the font has every glyph.
    void shape_utf8(const gfx::Shaper& shaper, const char* utf8, std::size_t bytes,
                    const gfx::Font& font, gfx::RunHandler& handler, bool kerning,
                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>* features,
                    int bidi_level, bool try_primary_font) const;

    // Without the caches.
    [[nodiscard]] MeasuredText measure_text(const std::string& text, const TextFont& font,
                                            bool detail) const;
    // With detail, through the measured-texts cache.
    [[nodiscard]] MeasuredText shaped_text(const std::string& text, const TextFont& font) const;
    // The width, through the widths cache.
    [[nodiscard]] double text_width(const std::string& text, const TextFont& font) const;
    void purge_caches() const;

    // A word or segment shaped once so that the composer measures its safe sub-ranges by
    // summing glyph advances.
    class ShapedSegment final : public AreaShapedText {
    public:
        bool range_width(std::size_t first, std::size_t end, double* width) const override;

        std::string text;
        TextFont font;
        // Per byte: 1 a code point starts here, 2 not safe to measure from the segment,
        // 4 the code point has a script other than Common and Inherited.
        std::vector<std::uint8_t> byte_flags;
        std::vector<float> advances;            // per glyph, user units
        std::vector<std::int32_t> clusters;     // per glyph, byte offset in the text
        std::vector<std::uint8_t> unsafe_to_break;  // per glyph
        std::vector<std::int32_t> run_ends;     // per script run
        std::vector<std::int32_t> run_glyph_starts;  // runs + 1 entries
        std::vector<std::int32_t> run_scripts;  // HarfBuzz scripts
    };
    struct BatchItem {
        const char* text = nullptr;
        std::size_t length = 0;
        const TextFont* font = nullptr;
    };
    // Widths of many strings, most shaped together in one call, into the widths cache; answers
    // how many distinct strings were newly measured. `widths` (optional) gets one per item.
    std::size_t measure_batch(const std::vector<BatchItem>& items,
                              std::vector<double>* widths) const;
    // The cached segment for the text in the request; null when it cannot be made.
    [[nodiscard]] std::shared_ptr<const ShapedSegment> shaped_segment(const char* text,
                                                                      std::size_t length,
                                                                      const TextFont& font,
                                                                      bool* shaped_now) const;

    // The captured runs of a plain span, shaped once per distinct request and shared; null
    // without caches, for empty text or when shaping delivered no run.
    [[nodiscard]] std::shared_ptr<const ShapedText> captured_shaped_text(
        const gfx::Font& font, const std::string& text, bool kerning, bool optical_kerning,
        const std::vector<std::pair<std::uint32_t, std::uint32_t>>& features,
        int bidi_level) const;
    [[nodiscard]] std::size_t captured_shaped_text_entries() const;
    // Draws the chunks (highlights, fills and strokes in paint order, skew, decorations) and
    // answers how many text blobs were drawn; the canvas's save count is left as found.
    int draw_runs(gfx::Canvas* canvas, const std::vector<TextChunk>& chunks) const;
    // Filled outlines of every glyph and decoration band, with colour layers of COLR glyphs.
    [[nodiscard]] std::vector<TextOutline> shape_node_runs(
        const std::vector<TextChunk>& chunks) const;

    // Text along a path (text_path_layout.cpp): shapes the chunk's spans, places each glyph by
    // the options' alignment, range and effect, and draws them (canvas), reports one placement
    // per glyph (cleared first) and the placed glyph outlines in path coordinates (emptied
    // first); any may be null. Answers the number of glyphs drawn; 0 and nothing output when the
    // engine is not usable or the path has no length.
    int collect_runs(gfx::Canvas* canvas, const TextChunk& chunk, const TextPathGeom& geom,
                     const TextPathOpts& opts, std::vector<TextPathPlacement>* placements,
                     std::vector<TextOutline>* outlines) const;
    [[nodiscard]] std::vector<TextOutline> text_path_outlines(const TextChunk& chunk,
                                                              const TextPathGeom& geom,
                                                              const TextPathOpts& opts) const;
    [[nodiscard]] TextPathHandles text_path_handles(const TextChunk& chunk,
                                                    const TextPathGeom& geom,
                                                    const TextPathOpts& opts) const;
    // The typeface for a request, through the engine's least-recently-used typeface cache;
    // null only when the engine has no font manager or nothing matches at all.
    [[nodiscard]] std::shared_ptr<gfx::Typeface> resolve_typeface(const TextFont& request) const;
    [[nodiscard]] std::vector<VariationAxisInfo> variation_axes(const std::string& family,
                                                                std::int32_t weight,
                                                                std::int32_t style) const;
    // The OpenType feature tags of the font a family (empty: "Sans"), weight and style resolve
    // to, sorted and distinct; empty without a typeface (text/shaping/feature_tags.cpp).
    [[nodiscard]] std::vector<std::string> font_feature_tags(const std::string& family,
                                                             std::int32_t weight,
                                                             std::int32_t style) const;
    // Typeface cache figures (entries, hits, misses), for the tests and the performance log.
    [[nodiscard]] std::size_t typeface_cache_entries() const;
    [[nodiscard]] std::pair<std::uint64_t, std::uint64_t> typeface_cache_counts() const;

private:
    std::shared_ptr<const gfx::FontMgr> font_mgr_;
    std::unique_ptr<gfx::Shaper> default_shaper_;
    std::unique_ptr<TextEngineCaches> caches_;
    bool anti_alias_ = true;
};

// The process-wide engine, made on first use and never destroyed.
[[nodiscard]] TextEngine& shared_text_engine();

// A byte string naming a text with everything that changes its shaping or measuring.
[[nodiscard]] std::string shape_cache_key(const TextFont& font, const char* text,
                                          std::size_t length, bool anti_alias);
// A bare width after letter and word spacing, leading offset and horizontal scale.
[[nodiscard]] double apply_text_spacing(double width, const char* text, std::size_t length,
                                        const TextFont& font);
// 0, every grapheme start, and the length (strictly increasing; {0} for empty text).
[[nodiscard]] std::vector<std::size_t> grapheme_boundaries(const char* text, std::size_t length);
// The byte boundaries of the measured clusters, or of the code points when those do not cover
// the text.
[[nodiscard]] std::vector<std::size_t> text_cluster_boundaries(const TextEngine& engine,
                                                               const std::string& text,
                                                               const TextFont& font);
// sTypoAscender / units per em when ascender - descender spans the em exactly; else 0.
[[nodiscard]] double typo_ascender_ratio(const gfx::Typeface* typeface);

}  // namespace svgscene
