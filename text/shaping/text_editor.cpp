// The editor shell: grapheme tables, lines and carets over the metrics' lines.
#include "text/shaping/text_editor.h"

#include <algorithm>
#include <cmath>

#include "svgscene/core/scene.h"
#include "text/shaping/text_session_metrics.h"

namespace svgscene {

TextEditor::~TextEditor() {
    if (!metrics) return;
    std::vector<std::size_t> table =
        graphemes_valid ? graphemes : pending_segmentation.value_or(std::vector<std::size_t>{});
    if (!table.empty() && table.back() == text.size()) {
        metrics->remembered_text = std::move(text);
        metrics->remembered_boundaries = std::move(table);
    }
}

void TextEditor::load(std::string t) {
    text = std::move(t);
    loaded = true;
    graphemes.clear();
    graphemes_valid = false;
    line_starts.clear();
    multi_line = text.find('\n') != std::string::npos;
    caret = sel_start = sel_end = 0;
}

void TextEditor::adopt(std::vector<std::size_t> table) {
    graphemes = std::move(table);
    graphemes_valid = true;
    line_starts = {0};
    for (std::size_t g = 0; g + 1 < graphemes.size(); ++g)
        if (text[graphemes[g]] == '\n') line_starts.push_back(g + 1);
    multi_line = line_starts.size() > 1;
    const std::size_t n = grapheme_count();
    caret = std::min(caret, n);
    sel_start = std::min(sel_start, n);
    sel_end = std::min(sel_end, n);
}

bool TextEditor::adopt_pending_segmentation() {
    if (!pending_segmentation) return false;
    std::vector<std::size_t> table = std::move(*pending_segmentation);
    pending_segmentation.reset();
    adopt(std::move(table));
    return true;
}

void TextEditor::offer_grapheme_boundaries(const std::vector<std::size_t>& b) {
    if (b.empty() || b.front() != 0 || b.back() != text.size()) return;
    for (std::size_t i = 1; i < b.size(); ++i)
        if (b[i] <= b[i - 1]) return;
    adopt(b);
}

std::size_t TextEditor::line_of_index(std::size_t index) const {
    if (line_starts.empty()) return 0;
    index = std::min(index, grapheme_count());
    const auto it = std::upper_bound(line_starts.begin(), line_starts.end(), index);
    return it == line_starts.begin() ? 0 : std::size_t(it - line_starts.begin()) - 1;
}

std::size_t TextEditor::index_in_line(std::size_t index) const {
    if (line_starts.empty()) return index;
    return index - line_starts[line_of_index(index)];
}

std::optional<CaretRect> TextEditor::caret_on_lines(const std::vector<MetricsLine>& lines) const {
    if (lines.empty()) return std::nullopt;
    const std::size_t li = std::min(line_of_index(caret), lines.size() - 1);
    const MetricsLine& line = lines[li];
    const std::size_t start = li < line_starts.size() ? line_starts[li] : 0;
    const std::size_t at = caret >= start ? caret - start : 0;
    CaretRect r{0, line.top, line.height, true};
    if (!line.stops.empty()) r.x = at < line.stops.size() ? line.stops[at] : line.stops.back();
    return r;
}

std::optional<CaretRect> TextEditor::caret_on_line(const MetricsLine& line) const {
    if (line.stops.empty()) return std::nullopt;
    const double x = caret < line.stops.size() ? line.stops[caret] : line.stops.back();
    return CaretRect{x, line.top, line.height, true};
}

std::size_t TextEditor::hit_test_line(double x, const MetricsLine& line) {
    const auto& s = line.stops;
    if (s.empty() || x <= s.front()) return 0;
    std::size_t b = s.size() >= 2 ? s.size() - 2 : 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (x < s[i + 1]) {
            b = i;
            break;
        }
    if (s.size() < 2) return 0;
    return b + (x > (s[b] + s[b + 1]) / 2 ? 1 : 0);
}

std::size_t TextEditor::hit_test_lines(Point p, const std::vector<MetricsLine>& lines) const {
    if (lines.empty()) return 0;
    // The line whose box holds y; above the first the first, below the last the last.
    std::size_t li = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (p.y >= lines[i].top) li = i;
    const std::size_t length = lines[li].stops.empty() ? 0 : lines[li].stops.size() - 1;
    const std::size_t start = li < line_starts.size() ? line_starts[li] : 0;
    return start + std::min(hit_test_line(p.x, lines[li]), length);
}

void TextEditor::setCaretIndex(std::size_t index) {
    caret = sel_start = sel_end = std::min(index, grapheme_count());
}

double TextEditor::line_height() const {
    const Node* node = scene && nid ? scene->find_node(nid) : nullptr;
    if (node) {
        const AttrValue lead = node->attr_opt("data-ovra-leading");
        if (lead.present && lead.value != "auto") {
            const double v = node->attr_number("data-ovra-leading", 0);
            if (v != 0 && std::isfinite(v)) return v;
        }
    }
    double size = node ? node->attr_number("font-size", 16) : 16;
    if (!(size != 0) || !std::isfinite(size)) size = 16;
    return std::round(size * 1.2 * 100) / 100;
}

bool TextEditor::has_character_styles() const {
    return std::any_of(styles.begin(), styles.end(), [](const StyleMap& m) { return !m.empty(); });
}

StyleMap TextEditor::style_map_at(std::size_t g) const {
    return g < styles.size() ? styles[g] : StyleMap{};
}

CaretRect TextEditor::area_caret_rect(bool) const { return {}; }

std::size_t TextEditor::area_hit_test(Point, bool* at_line_end) const {
    if (at_line_end) *at_line_end = false;
    return caret;
}

std::vector<TextEditor::BoxSelRects> TextEditor::chain_selection_rects() const {
    ++band_computations;
    return {};
}

std::weak_ptr<char> TextEditor::liveness_token() {
    if (!token_) token_ = std::make_shared<char>(0);
    return token_;
}

}  // namespace svgscene
