#pragma once
// The caret geometry of a canvas text session: line maps for single-line, multi-line and path
// text, the grapheme table of area text, and the caret, hit-test and selection-band queries
// that read them. One object per canvas view, rebuilt from a TextSessionInputs record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "text/shaping/text_editor.h"
#include "text/shaping/text_font.h"

namespace svgscene {

class Scene;
class TextEngine;
struct StyledRun;

// Stamp and end-of-scope functions of the performance log; either empty records nothing.
struct TextPerfHooks {
    std::function<std::uint64_t()> stamp;
    std::function<void(std::uint64_t stamp, const char* label, std::uint64_t detail)> end;
};

struct TextSessionInputs {
    TextEditor* editor = nullptr;
    Scene* scene = nullptr;
    const void* node_index = nullptr;  // the scene's own indexes are used
    std::uint64_t nid = 0;
    const TextFont* font = nullptr;
    std::int32_t anchor = 0;
    double x = 0, y = 0;
    bool metrics_enabled = true;
    bool area = false;
    bool on_path = false;
    std::unique_ptr<TextEngine>* engine_slot = nullptr;
    std::uint64_t generation = 0;
    const TextPerfHooks* perf = nullptr;
    std::function<bool()> caret_available;
    std::function<bool()> trailing_caret;
};

struct MetricsLine {
    double top = 0;
    double height = 0;
    std::vector<double> stops;  // one more than the line's graphemes
};

struct PathCaret {
    double top_x = 0, top_y = 0, bottom_x = 0, bottom_y = 0, base_x = 0, base_y = 0;
};

struct StyledMeasure {
    std::vector<double> advances;
    std::vector<std::size_t> boundaries;  // one more than advances
    double ascent = 0, descent = 0;
    bool styled = false;
};

class TextSessionMetrics {
public:
    void build_path_metrics(const TextSessionInputs& in);
    // Returns the metrics when `editor` was the linked one and still alive, else null; clears
    // the link in any case.
    TextSessionMetrics* forget_editor(TextEditor* editor);
    void clear();
    void forget_remembered_text(TextEditor* editor);

    // Caret queries.
    [[nodiscard]] CaretRect area_caret_rect(const TextSessionInputs& in) const;
    bool caret_segment(const TextSessionInputs& in, Point* top, Point* bottom) const;
    [[nodiscard]] double caret_x(const TextSessionInputs& in) const;
    [[nodiscard]] double caret_baseline(const TextSessionInputs& in) const;
    [[nodiscard]] MetricsLine caret_line(const TextSessionInputs& in);
    [[nodiscard]] std::size_t index_at_point(const TextSessionInputs& in, Point p,
                                             bool* trailing) const;
    bool boundary_left_of(const TextSessionInputs& in, Point p, std::size_t index,
                          std::size_t* out) const;
    const std::vector<TextEditor::BoxSelRects>& chain_selection_bands(const TextSessionInputs& in);

    std::string remembered_text;
    std::vector<std::size_t> remembered_boundaries;
    TextEditor* editor = nullptr;
    std::weak_ptr<char> editor_token;
    MetricsLine current_line;
    MetricsLine area_caret_line;
    std::vector<MetricsLine> lines;
    std::vector<double> baselines;
    bool multi_line = false;
    std::string display_text;
    bool styled_widths = false;
    std::vector<PathCaret> path_carets;
    std::vector<std::size_t> boundaries;
    TextEditor* area_editor = nullptr;
    std::weak_ptr<char> area_editor_token;
    std::vector<TextEditor::BoxSelRects> bands;
    bool bands_valid = false;
    // Selection start and end, text length, the scene's revision, node id, generation.
    std::array<std::uint64_t, 6> band_keys{};
};

void build_text_metrics(TextSessionMetrics& metrics, const TextSessionInputs& in);
bool build_multiline_metrics(TextSessionMetrics& metrics, const TextSessionInputs& in);

[[nodiscard]] StyledMeasure measure_styled_clusters(const TextEngine& engine,
                                                    const std::string& text, const TextFont& base,
                                                    const std::vector<StyledRun>& runs);
[[nodiscard]] std::vector<std::size_t> remap_boundaries_to_clusters(
    const std::string& display, const std::vector<std::size_t>& index_map,
    const std::vector<std::size_t>& source_boundaries,
    const std::vector<std::size_t>* display_boundaries);
[[nodiscard]] std::vector<std::size_t> segment_graphemes(const std::string& text);
// 0, the start of every further code point, the length ({0} for empty text).
[[nodiscard]] std::vector<std::size_t> code_point_boundaries(const std::string& text);
// One x, y pair per element child of a text node, or empty (see the definition).
[[nodiscard]] std::vector<Point> tspan_positions(const Node& text, double base_font_size);

}  // namespace svgscene
