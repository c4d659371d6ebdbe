// The paragraph-wide composer's answers for one paragraph.
#include "text/composer/paragraph_callbacks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace svgscene {

ParagraphCallbacks::ParagraphCallbacks(PieceWidthTable& pieces, const ExactWidthContext& exact,
                                       std::size_t paragraph_start, std::size_t paragraph_end)
    : log([](const std::string& line) { std::fputs(line.c_str(), stderr); }),
      pieces_(pieces),
      exact_(exact),
      start_(paragraph_start) {
    const std::string& text = *exact.measure->text;
    const std::size_t end = std::min(paragraph_end, text.size());
    const std::size_t n = end > start_ ? end - start_ : 0;
    spaces_.assign(n + 1, 0);
    code_points_.assign(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[start_ + k]);
        spaces_[k + 1] = spaces_[k] + (b == 0x20 ? 1 : 0);
        code_points_[k + 1] = code_points_[k] + ((b & 0xC0) != 0x80 ? 1 : 0);
    }
}

double ParagraphCallbacks::line_width_for(std::size_t line, bool last) const {
    const double indent_first = setup ? setup->indent_first : 0;
    double w = base_width;
    if (line == 0) w -= first_line_shift + indent_first;
    if (drop_cap.enabled && line < drop_cap.lines) {
        w -= drop_cap.width;
        // Lines beside the drop cap start where the first line's text starts.
        if (line > 0) w -= indent_first + first_line_shift;
    }
    if (last && setup) w -= setup->last_line_indent;
    return std::max(w, 1.0);
}

double ParagraphCallbacks::candidate_width(std::size_t start, std::size_t end, std::size_t line) {
    if (piecewise_on) {
        const double pieces = pieces_.piecewise_width(start, end);
        if (verify_on) {
            const double exact = exact_line_width(exact_, start, end, line == 0);
            if (std::fabs(pieces - exact) > 0.001 && log) {
                const std::string& text = *exact_.measure->text;
                const std::size_t from = std::min(start, text.size());
                const std::size_t shown =
                    std::min({end > start ? end - start : 0, std::size_t{60}, text.size() - from});
                char head[160];
                std::snprintf(head, sizeof head,
                              "compose-verify: [%zu,%zu) pieces=%.6f exact=%.6f delta=%.6f \"",
                              start, end, pieces, exact, pieces - exact);
                log(head + text.substr(from, shown) + "\"\n");
            }
        }
        return pieces;
    }
    if (!profile) return exact_line_width(exact_, start, end, line == 0);
    const auto since = std::chrono::steady_clock::now();
    const double exact = exact_line_width(exact_, start, end, line == 0);
    const double ms = elapsed_ms(since);
    profile->exact_measure_ms += ms;
    if (profile->phase == ProfilePhase::search) {
        ++profile->widths_search;
        profile->search_w_ms += ms;
    }
    return exact;
}

void ParagraphCallbacks::break_counts(std::size_t i, std::size_t j, std::size_t& spaces,
                                      std::size_t& code_points) const {
    // Offsets outside the paragraph are held to its ends.
    const std::size_t last = spaces_.size() - 1;
    const std::size_t a = std::min(i > start_ ? i - start_ : 0, last);
    const std::size_t b = std::min(j > start_ ? j - start_ : 0, last);
    spaces = b >= a ? spaces_[b] - spaces_[a] : 0;
    code_points = b >= a ? code_points_[b] - code_points_[a] : 0;
}

void ParagraphCallbacks::bind(ComposerSetup& out) {
    out.line_width = [this](std::size_t line, bool last) { return line_width_for(line, last); };
    out.natural_width = [this](std::size_t s, std::size_t e, std::size_t line) {
        return candidate_width(s, e, line);
    };
    out.counts = [this](std::size_t i, std::size_t j, std::size_t& sp, std::size_t& cp) {
        break_counts(i, j, sp, cp);
    };
}

double plain_width(const RangeMeasureContext& context, std::size_t start, std::size_t end) {
    return measure_area_range(context, start, end);
}

bool has_keep_options(const ParaSetup& setup) {
    return setup.keep_together || setup.keep_with_next > 0 || setup.keep_with_previous;
}

}  // namespace svgscene
