#pragma once
// Shaping runs of UTF-8 text with HarfBuzz: the text is cut where the font, BiDi level, script
// or language changes (one run iterator each), every piece is shaped, and the glyph runs are
// handed to a run handler that owns the buffers. The run handlers and iterators of the text
// engine derive from the interfaces here. A shaper is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/font_mgr.h"

namespace gfx {

struct GlyphPoint {
    float x = 0, y = 0;
};

class RunIterator {
public:
    virtual ~RunIterator() = default;
    // Moves to the next run (the first call moves to the first).
    virtual void consume() = 0;
    // Byte offset just past the current run.
    [[nodiscard]] virtual std::size_t end_of_current_run() const = 0;
    [[nodiscard]] virtual bool at_end() const = 0;
};

class FontRunIterator : public RunIterator {
public:
    [[nodiscard]] virtual const Font& current_font() const = 0;
};
class BiDiRunIterator : public RunIterator {
public:
    [[nodiscard]] virtual std::uint8_t current_level() const = 0;
};
class ScriptRunIterator : public RunIterator {
public:
    // An ISO 15924 tag as HarfBuzz packs it ('Latn').
    [[nodiscard]] virtual std::uint32_t current_script() const = 0;
};
class LanguageRunIterator : public RunIterator {
public:
    [[nodiscard]] virtual const std::string& current_language() const = 0;
};

// An OpenType feature over a byte range of the text.
struct ShapeFeature {
    std::uint32_t tag = 0;
    std::uint32_t value = 0;
    std::size_t start = 0;
    std::size_t end = 0;
};

class RunHandler {
public:
    struct Range {
        std::size_t begin = 0;
        std::size_t size = 0;
    };
    struct RunInfo {
        const Font& font;
        std::uint8_t bidi_level;
        GlyphPoint advance;
        std::size_t glyph_count;
        Range utf8_range;
    };
    // Storage the handler lends for one run. Positions are written absolute: the run's start
    // point plus each glyph's place (plus its offset when no offset storage is given).
    struct Buffer {
        std::uint16_t* glyphs = nullptr;
        GlyphPoint* positions = nullptr;
        GlyphPoint* offsets = nullptr;    // may be null
        std::uint32_t* clusters = nullptr;  // may be null; byte offsets into the whole text
        GlyphPoint point;
    };
    virtual ~RunHandler() = default;
    virtual void begin_line() {}
    virtual void run_info(const RunInfo&) {}
    virtual void commit_run_info() {}
    virtual Buffer run_buffer(const RunInfo& info) = 0;
    virtual void commit_run_buffer(const RunInfo& info) = 0;
    virtual void commit_line() {}
};

class Shaper {
public:
    enum class Order {
        kVisual,   // runs handed over left to right as they are seen (a line of text)
        kLogical,  // runs handed over in text order, never reordered
    };
    virtual ~Shaper() = default;
    // HarfBuzz shaping; never fails.
    static std::unique_ptr<Shaper> make_harfbuzz(Order order);
    // One glyph per code point from the font's character map, no shaping, no fallback.
    static std::unique_ptr<Shaper> make_primitive();

    // Shapes the whole text as one line; `width` is the line width (no wrapping is done here).
    virtual void shape(const char* utf8, std::size_t bytes, FontRunIterator& fonts,
                       BiDiRunIterator& bidi, ScriptRunIterator& scripts,
                       LanguageRunIterator& languages, const ShapeFeature* features,
                       std::size_t feature_count, float width, RunHandler& handler) const = 0;
};

// Iterators over a whole text.
std::unique_ptr<FontRunIterator> make_trivial_font_runs(const Font& font, std::size_t bytes);
std::unique_ptr<BiDiRunIterator> make_trivial_bidi_runs(std::uint8_t level, std::size_t bytes);
std::unique_ptr<ScriptRunIterator> make_trivial_script_runs(std::uint32_t script,
                                                            std::size_t bytes);
std::unique_ptr<LanguageRunIterator> make_trivial_language_runs(std::string language,
                                                                std::size_t bytes);
// The font for characters the font lacks comes from the manager (a face with the glyph, the
// font's own family and style preferred); the fallback found last is tried first.
std::unique_ptr<FontRunIterator> make_font_mgr_runs(const char* utf8, std::size_t bytes,
                                                    const Font& font,
                                                    std::shared_ptr<const FontMgr> mgr);
// The Unicode BiDi algorithm (ICU) with the given paragraph level; null when ICU fails.
std::unique_ptr<BiDiRunIterator> make_icu_bidi_runs(const char* utf8, std::size_t bytes,
                                                    std::uint8_t paragraph_level);
// HarfBuzz's script of each character; characters of the common and inherited scripts join
// the run they are in; a run of only those gets `default_script`.
std::unique_ptr<ScriptRunIterator> make_hb_script_runs(const char* utf8, std::size_t bytes,
                                                       std::uint32_t default_script);

}  // namespace gfx
