// The piece table and its range cache.
#include "text/composer/piece_widths.h"

#include <algorithm>

namespace svgscene {

PieceWidthTable::PieceWidthTable(const RangeMeasureContext* measure, ComposeProfile* profile)
    : measure_(measure), profile_(profile) {
    range_cache.rehash(8);
    range_cache.max_load_factor(1.0f);
}

void PieceWidthTable::begin_paragraph(std::vector<std::size_t> piece_starts, bool by_pieces,
                                      double margin) {
    starts_ = std::move(piece_starts);
    fit_by_pieces = by_pieces;
    fit_margin = margin;
    prefix_sums.clear();
    prefix_built = false;
}

double PieceWidthTable::cached_range_width(std::size_t start, std::size_t end) {
    // The key packs both offsets into 32 bits each; offsets beyond that are measured uncached
    // rather than let two ranges share a key.
    if (start > 0xFFFFFFFFu || end > 0xFFFFFFFFu) return measure_area_range(*measure_, start, end);
    const std::uint64_t key = (static_cast<std::uint64_t>(start) << 32) | end;
    if (const auto it = range_cache.find(key); it != range_cache.end()) {
        if (profile_) {
            ++profile_->range_cache_hits;
            if (profile_->phase == ProfilePhase::search) ++profile_->hits;
        }
        return it->second;
    }
    double width = 0;
    if (profile_) {
        const auto since = std::chrono::steady_clock::now();
        width = measure_area_range(*measure_, start, end);
        const double ms = elapsed_ms(since);
        profile_->range_measure_ms += ms;
        ++profile_->range_cache_misses;
        if (profile_->phase == ProfilePhase::pieces) ++profile_->widths_prep;
        if (profile_->phase == ProfilePhase::search) {
            ++profile_->widths_search;
            profile_->search_w_ms += ms;
        }
    } else {
        width = measure_area_range(*measure_, start, end);
    }
    range_cache.emplace(key, width);
    return width;
}

void PieceWidthTable::build_prefix_sums() {
    if (prefix_built) return;
    prefix_built = true;
    const ProfilePhaseScope phase(profile_, ProfilePhase::pieces);
    const auto since = std::chrono::steady_clock::now();
    prefix_sums.assign(starts_.size(), 0.0);
    for (std::size_t j = 1; j < starts_.size(); ++j)
        prefix_sums[j] = prefix_sums[j - 1] + cached_range_width(starts_[j - 1], starts_[j]);
    if (profile_) profile_->pieces_ms += elapsed_ms(since);
}

std::size_t PieceWidthTable::piece_index(std::size_t offset) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return it == starts_.begin() ? 0 : static_cast<std::size_t>(it - starts_.begin()) - 1;
}

double PieceWidthTable::piecewise_width(std::size_t start, std::size_t end) {
    if (start >= end) return 0;
    const std::size_t i = piece_index(start);
    const std::size_t k = piece_index(end - 1);
    if (i >= k) return cached_range_width(start, end);
    build_prefix_sums();
    const double head = start == starts_[i] ? prefix_sums[i + 1] - prefix_sums[i]
                                            : cached_range_width(start, starts_[i + 1]);
    const double middle = prefix_sums[k] - prefix_sums[i + 1];
    const double tail = cached_range_width(starts_[k], end);
    return head + middle + tail;
}

}  // namespace svgscene
