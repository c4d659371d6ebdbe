#pragma once
// The text engine's run handlers, one per way shaped text is consumed: measuring (advance,
// cluster positions, bearings), collecting positioned glyph runs (node shaping, text on a path),
// capturing whole runs (drawing) and batch measuring (the advance of each piece of a joined
// text). Each applies optical kerning to a run as it is committed when asked. A handler lives
// for one shaping call on one thread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/font.h"
#include "gfx/shaper.h"
#include "gfx/text_blob.h"

namespace svgscene {

// The glyph, position and cluster buffers and the pen that measuring and collecting share.
class PenRunHandler : public gfx::RunHandler {
public:
    gfx::GlyphPoint pen;  // start of the next run

protected:
    Buffer run_buffer(const RunInfo& info) override;
    // Moves the pen past a committed run, kerning it optically first when asked.
    void advance_pen(const RunInfo& info, bool optical_kerning);
    std::vector<std::uint16_t> glyphs_;
    std::vector<gfx::GlyphPoint> positions_;
    std::vector<std::uint32_t> clusters_;
};

class MeasuringRunHandler final : public PenRunHandler {
public:
    struct ClusterPosition {
        double x = 0;
        double advance = 0;
        std::uint32_t cluster = 0;
    };
    MeasuringRunHandler(bool detail, bool optical_kerning, std::size_t text_length)
        : detail_(detail), optical_(optical_kerning), text_length_(text_length) {}

    void commit_run_buffer(const RunInfo& info) override;

    [[nodiscard]] const std::vector<ClusterPosition>& cluster_positions() const {
        return positions_out_;
    }
    [[nodiscard]] bool seen_a_run() const { return seen_run_; }
    [[nodiscard]] const gfx::Font& last_run_font() const { return last_font_; }
    [[nodiscard]] double left_bearing() const { return left_bearing_; }
    [[nodiscard]] double right_bearing() const { return right_bearing_; }

private:
    std::vector<ClusterPosition> positions_out_;
    bool detail_;
    gfx::Font last_font_;
    bool seen_run_ = false;
    bool optical_;
    double left_bearing_ = 0;
    double right_bearing_ = 0;
    std::size_t text_length_;
};

class CollectRunHandler final : public PenRunHandler {
public:
    struct Glyph {
        std::uint16_t id = 0;
        float x = 0, y = 0;
        std::uint32_t cluster = 0;
    };
    struct Run {
        gfx::Font font;
        std::vector<Glyph> glyphs;
        std::size_t first_byte = 0;
        std::size_t end_byte = 0;
        std::uint8_t bidi_level = 0;
    };
    bool optical_kerning = false;
    std::vector<Run> runs;

    void commit_run_buffer(const RunInfo& info) override;
};

class CapturingRunHandler final : public gfx::RunHandler {
public:
    struct Run {
        gfx::Font font;
        std::vector<std::uint16_t> glyphs;
        std::vector<gfx::GlyphPoint> positions;
        std::vector<std::uint32_t> clusters;
        std::int32_t first_byte = 0;
        std::int32_t end_byte = 0;
        std::uint8_t bidi_level = 0;
    };
    explicit CapturingRunHandler(bool optical_kerning) : optical_(optical_kerning) {}

    Buffer run_buffer(const RunInfo& info) override;
    void commit_run_buffer(const RunInfo& info) override;

    std::vector<Run> runs;
    gfx::GlyphPoint advance;  // the total

private:
    gfx::GlyphPoint start_;  // handed to the shaper as each run's start
    bool optical_;
};

// Builds a text blob for drawing a text node. Runs carry their UTF-8 text and clusters where
// they can (left to right, inside the text, valid UTF-8), so that exported text stays text.
class BaselineRunHandler final : public gfx::RunHandler {
public:
    // `text` (may be null: no text in the blob) outlives the handler.
    BaselineRunHandler(const char* text, std::size_t text_length, bool optical_kerning)
        : text_(text), text_length_(text_length), optical_(optical_kerning) {}

    Buffer run_buffer(const RunInfo& info) override;
    void commit_run_buffer(const RunInfo& info) override;
    [[nodiscard]] std::shared_ptr<const gfx::TextBlob> make_blob() { return builder_.make(); }

    gfx::GlyphPoint pen;  // set by the caller

private:
    gfx::TextBlobBuilder builder_;
    const char* text_;
    std::size_t text_length_;
    bool optical_;
    std::uint16_t* glyphs_ = nullptr;
    gfx::GlyphPoint* positions_ = nullptr;
    std::uint32_t* clusters_ = nullptr;
    std::size_t first_ = 0, end_ = 0, count_ = 0;
};

class BatchRunHandler final : public gfx::RunHandler {
public:
    // `starts`: sorted start offsets of the pieces in the joined text; `advances`: one per
    // piece, zero at first. Both outlive the handler.
    BatchRunHandler(const std::vector<std::size_t>* starts,
                    std::vector<gfx::GlyphPoint>* advances)
        : starts_(starts), advances_(advances) {}
    Buffer run_buffer(const RunInfo& info) override;
    void commit_run_buffer(const RunInfo& info) override;

private:
    const std::vector<std::size_t>* starts_;
    std::vector<gfx::GlyphPoint>* advances_;
    std::vector<std::uint16_t> glyphs_;
    std::vector<gfx::GlyphPoint> positions_;
};

}  // namespace svgscene
