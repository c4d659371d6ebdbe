// Cell spreading and line splitting. The split walks at most min(count, characters) steps: a
// warichu line count comes from the file and may be near 2^31.
#include "text/composer/even_spacing.h"

#include <algorithm>

namespace svgscene {
namespace {

// The byte length of the character that starts at `at`: the lead byte's sequence length, or 1
// for a byte that is no lead byte or a sequence cut by the text's end.
std::size_t character_length(const std::string& text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    const std::size_t n = b >= 0xF0 && b <= 0xF7 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return at + n <= text.size() && b < 0xF8 ? n : 1;
}

}  // namespace

std::vector<double> spread_cells(std::int32_t count, double cell, double start, double span,
                                 std::int32_t mode) {
    if (count <= 0) return {};
    const double n = count;
    const double d = span - n * cell;
    double first = start;
    double gap = 0;
    if (d < 0) {
        first = start + d * 0.5;
    } else {
        switch (mode) {
            case 1: first = start + d / 2; break;
            case 2: first = start + d; break;
            case 3: gap = count > 1 ? d / (n - 1) : 0; break;
            case 4:
                first = start + d / (2 * n);
                gap = d / n;
                break;
            case 6:
                if (d >= 2 * cell) {
                    first = start + cell;
                    gap = count >= 2 ? (d - 2 * cell) / (n - 1) : 0;
                    break;
                }
                [[fallthrough]];
            case 5:
                first = start + d / (n + 1);
                gap = d / (n + 1);
                break;
            default: break;
        }
    }
    std::vector<double> out(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = first + static_cast<double>(i) * (cell + gap);
    return out;
}

std::vector<std::size_t> split_points(const std::string& text, std::int64_t count) {
    std::vector<std::size_t> bounds{0};
    for (std::size_t at = 0; at < text.size();) {
        at += character_length(text, at);
        bounds.push_back(at);
    }
    const std::uint64_t d = bounds.size() - 1;
    std::vector<std::size_t> out;
    if (count <= 1 || d == 0) return out;
    const auto n = static_cast<std::uint64_t>(count);
    if (n >= d) {
        // ceil(j·d/n) then grows by at most 1 per step and covers every boundary below d.
        out.assign(bounds.begin() + 1, bounds.end() - 1);
        return out;
    }
    // n < d here, so j·d < d² stays far inside 64 bits for any text that fits in memory.
    for (std::uint64_t j = 1; j < n; ++j) {
        const std::uint64_t f = (j * d + n - 1) / n;
        if (f == 0 || f >= d) break;
        if (out.empty() || bounds[f] > out.back()) out.push_back(bounds[f]);
    }
    return out;
}

std::vector<std::pair<std::size_t, std::size_t>> split_pieces(const std::string& text,
                                                              std::int64_t count) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t from = 0;
    for (const std::size_t p : split_points(text, count)) {
        out.emplace_back(from, p);
        from = p;
    }
    out.emplace_back(from, text.size());
    return out;
}

}  // namespace svgscene
