#include "text/layout/table_layout.h"

#include <algorithm>

namespace idml::proxy {

namespace {

bool paints(const std::string& swatch) {
    return !swatch.empty() && swatch != "Swatch/None" && swatch != "None";
}

constexpr double kTolerance = 1e-9;

}  // namespace

bool CellStroke::is_visible() const { return weight > 0 && paints(color); }

bool CellStroke::has_visible_gap() const {
    return is_visible() && paints(gap_color) && gap_color != "Color/Paper";
}

bool table_needs_pages(const TableModel& model) {
    if (model.header_break == kBreakOncePerPage || model.footer_break == kBreakOncePerPage)
        return true;
    for (const std::string& start : model.row_starts)
        if (start == "NextPage" || start == "NextOddPage" || start == "NextEvenPage") return true;
    return false;
}

void grow_table_rows(TableModel& model, const CellContentHeight& content_height,
                     std::uint64_t& grown_explicit, std::uint64_t& short_fixed,
                     std::uint64_t& at_maximum) {
    const std::size_t rows = model.row_heights.size();
    std::vector<double> need(rows, 0.0);
    auto row_ok = [&](std::int32_t r) { return r >= 0 && static_cast<std::size_t>(r) < rows; };
    for (const TableModelCell& cell : model.cells)
        if (cell.row_span == 1 && row_ok(cell.row) && !cell.skipped) {
            const auto r = static_cast<std::size_t>(cell.row);
            need[r] = std::max(need[r], content_height(cell));
        }
    for (const TableModelCell& cell : model.cells) {
        if (cell.row_span <= 1 || !row_ok(cell.row) || cell.skipped) continue;
        const std::size_t first = static_cast<std::size_t>(cell.row);
        const std::size_t end = std::min(first + static_cast<std::size_t>(cell.row_span), rows);
        double sum = 0;
        for (std::size_t r = first; r < end; ++r)
            sum += need[r] > model.row_heights[r] && model.may_grow(r) ? need[r]
                                                                       : model.row_heights[r];
        double e = content_height(cell) - sum;
        // Walk again only while a walk took something: rows that cannot grow (fixed, or at
        // their maximum) would otherwise be offered the excess forever. What is left stays the
        // cell's overflow.
        bool took = true;
        while (e > kTolerance && took) {
            took = false;
            for (std::size_t k = end; k-- > first && e > kTolerance;) {
                if (!model.may_grow(k)) continue;
                const double maximum = model.row_maximums[k];
                double base = model.row_heights[k];
                if (need[k] > base) base = maximum > 0 ? std::min(need[k], maximum) : need[k];
                double share = e;
                if (maximum > 0) {
                    // The room is measured from what the row already took, so repeated walks
                    // never push it past its maximum.
                    const double room = maximum - base;
                    if (room <= kTolerance) continue;
                    share = std::min(e, room);
                }
                if (share <= kTolerance) continue;
                need[k] = base + share;
                e -= share;
                took = true;
            }
        }
    }
    bool grew = false;
    for (std::size_t r = 0; r < rows; ++r) {
        if (need[r] <= model.row_heights[r] + kTolerance) continue;
        if (!model.may_grow(r)) {
            ++short_fixed;
            continue;
        }
        const double maximum = model.row_maximums[r];
        if (maximum > 0 && maximum < need[r] - kTolerance) {
            ++at_maximum;
            if (maximum <= model.row_heights[r] + kTolerance) continue;
            need[r] = maximum;
        }
        if (r < model.row_explicit.size() && model.row_explicit[r]) ++grown_explicit;
        model.row_heights[r] = need[r];
        grew = true;
    }
    if (grew) model.refresh_rows();
}

}  // namespace idml::proxy
