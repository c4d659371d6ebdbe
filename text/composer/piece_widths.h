#pragma once
// Piecewise widths of a paragraph: each word piece (a word with the breaking spaces after it)
// is measured once, running sums of the piece widths answer the width of a range that spans
// many pieces, and exact widths already measured are cached for the whole area composition.
// Owned by one area composition and used by the thread composing it.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "text/composer/compose_profile.h"
#include "text/composer/fnv_hash.h"
#include "text/composer/range_measure.h"

namespace svgscene {

class PieceWidthTable {
public:
    // `measure` is borrowed for the table's life.
    explicit PieceWidthTable(const RangeMeasureContext* measure, ComposeProfile* profile = nullptr);

    // Starts a paragraph: its word pieces begin at `piece_starts` (area-text offsets, ascending).
    // The exact-width cache is kept: it is keyed by area-text offsets.
    void begin_paragraph(std::vector<std::size_t> piece_starts, bool fit_by_pieces,
                         double fit_margin);

    // The exact width of [start, end), measured once per area composition.
    [[nodiscard]] double cached_range_width(std::size_t start, std::size_t end);
    // Running sums of the piece widths, built once per paragraph.
    void build_prefix_sums();
    // The last piece whose start is not after `offset`; 0 before every piece.
    [[nodiscard]] std::size_t piece_index(std::size_t offset) const;
    // The width of [start, end) from the piece sums, with the partial pieces at both ends measured
    // exactly; a range inside one piece is measured exactly.
    [[nodiscard]] double piecewise_width(std::size_t start, std::size_t end);

    bool fit_by_pieces = false;
    double fit_margin = 0;
    std::unordered_map<std::uint64_t, double, WordKeyHash> range_cache;
    std::vector<double> prefix_sums;
    bool prefix_built = false;

    [[nodiscard]] const std::vector<std::size_t>& piece_starts() const { return starts_; }
    [[nodiscard]] const RangeMeasureContext& measure() const { return *measure_; }

private:
    const RangeMeasureContext* measure_;
    ComposeProfile* profile_;
    std::vector<std::size_t> starts_;
};

}  // namespace svgscene
