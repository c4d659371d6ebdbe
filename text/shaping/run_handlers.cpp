// Run handlers of the text engine.
#include "text/shaping/run_handlers.h"

#include <algorithm>

#include "gfx/utf8.h"
#include "text/shaping/optical_kerning.h"

namespace svgscene {

gfx::RunHandler::Buffer PenRunHandler::run_buffer(const RunInfo& info) {
    glyphs_.resize(info.glyph_count);
    positions_.resize(info.glyph_count);
    clusters_.resize(info.glyph_count);
    return {glyphs_.data(), positions_.data(), nullptr, clusters_.data(), pen};
}

void PenRunHandler::advance_pen(const RunInfo& info, bool optical_kerning) {
    pen.x += info.advance.x;
    pen.y += info.advance.y;
    const int n = int(info.glyph_count);
    if (optical_kerning && n >= 2)
        pen.x += float(apply_optical_kerning(info.font, glyphs_.data(), positions_.data(), n));
}

void MeasuringRunHandler::commit_run_buffer(const RunInfo& info) {
    advance_pen(info, optical_);
    const int n = int(info.glyph_count);
    if (!detail_) return;
    for (int i = 0; i < n; ++i) {
        const double x = positions_[std::size_t(i)].x;
        const double next = i + 1 < n ? positions_[std::size_t(i) + 1].x : pen.x;
        positions_out_.push_back({x, next - x, clusters_[std::size_t(i)]});
    }
    if (n > 0) {
        const gfx::GlyphBounds first = info.font.bounds(glyphs_.front());
        const gfx::GlyphBounds last = info.font.bounds(glyphs_[std::size_t(n) - 1]);
        if (!seen_run_ && !first.empty()) left_bearing_ = first.left;
        right_bearing_ =
            last.empty() ? 0.0 : double(info.font.width(glyphs_[std::size_t(n) - 1])) - last.right;
    }
    last_font_ = info.font;
    seen_run_ = true;
}

void CollectRunHandler::commit_run_buffer(const RunInfo& info) {
    advance_pen(info, optical_kerning);
    Run run{info.font, {}, info.utf8_range.begin, info.utf8_range.begin + info.utf8_range.size,
            info.bidi_level};
    run.glyphs.reserve(info.glyph_count);
    for (std::size_t i = 0; i < info.glyph_count; ++i)
        run.glyphs.push_back({glyphs_[i], positions_[i].x, positions_[i].y, clusters_[i]});
    runs.push_back(std::move(run));
}

gfx::RunHandler::Buffer CapturingRunHandler::run_buffer(const RunInfo& info) {
    Run run;
    run.font = info.font;
    run.first_byte = std::int32_t(info.utf8_range.begin);
    run.end_byte = std::int32_t(info.utf8_range.begin + info.utf8_range.size);
    run.bidi_level = info.bidi_level;
    run.glyphs.resize(info.glyph_count);
    run.positions.resize(info.glyph_count);
    run.clusters.resize(info.glyph_count);
    runs.push_back(std::move(run));
    Run& r = runs.back();
    return {r.glyphs.data(), r.positions.data(), nullptr, r.clusters.data(), start_};
}

void CapturingRunHandler::commit_run_buffer(const RunInfo& info) {
    advance.x += info.advance.x;
    advance.y += info.advance.y;
    start_.x += info.advance.x;
    start_.y += info.advance.y;
    if (optical_ && !runs.empty()) {
        Run& r = runs.back();
        const float shift = float(apply_optical_kerning(r.font, r.glyphs.data(),
                                                        r.positions.data(), int(r.glyphs.size())));
        advance.x += shift;
        start_.x += shift;
    }
}

gfx::RunHandler::Buffer BaselineRunHandler::run_buffer(const RunInfo& info) {
    first_ = info.utf8_range.begin;
    end_ = info.utf8_range.begin + info.utf8_range.size;
    count_ = info.glyph_count;
    const bool with_text = text_ && !(info.bidi_level & 1) && info.utf8_range.size > 0 &&
                           end_ <= text_length_ &&
                           gfx::valid_utf8(text_ + first_, info.utf8_range.size);
    gfx::TextBlobBuilder::RunStorage s =
        with_text ? builder_.alloc_run_with_text(info.font, count_, info.utf8_range.size)
                  : builder_.alloc_run(info.font, count_);
    if (with_text) std::copy(text_ + first_, text_ + end_, s.text);
    glyphs_ = s.glyphs;
    positions_ = s.positions;
    clusters_ = s.clusters;
    return {glyphs_, positions_, nullptr, clusters_, pen};
}

void BaselineRunHandler::commit_run_buffer(const RunInfo& info) {
    if (clusters_) {
        // Clusters become offsets into the run's own text.
        for (std::size_t i = 0; i < count_; ++i) {
            const std::uint32_t c = clusters_[i];
            clusters_[i] = c < first_ ? 0 : c >= end_ ? std::uint32_t(end_ - first_ - 1)
                                                      : std::uint32_t(c - first_);
        }
    }
    pen.x += info.advance.x;
    pen.y += info.advance.y;
    if (optical_ && glyphs_ && positions_)
        pen.x += float(apply_optical_kerning(info.font, glyphs_, positions_, int(count_)));
    glyphs_ = nullptr;
    positions_ = nullptr;
    clusters_ = nullptr;
}

gfx::RunHandler::Buffer BatchRunHandler::run_buffer(const RunInfo& info) {
    glyphs_.resize(info.glyph_count);
    positions_.resize(info.glyph_count);
    return {glyphs_.data(), positions_.data(), nullptr, nullptr, {}};
}

void BatchRunHandler::commit_run_buffer(const RunInfo& info) {
    if (!starts_ || !advances_ || starts_->empty()) return;
    auto it = std::upper_bound(starts_->begin(), starts_->end(), info.utf8_range.begin);
    const std::size_t piece = it == starts_->begin() ? 0 : std::size_t(it - starts_->begin()) - 1;
    if (piece >= advances_->size()) return;
    (*advances_)[piece].x += info.advance.x;
    (*advances_)[piece].y += info.advance.y;
}

}  // namespace svgscene
