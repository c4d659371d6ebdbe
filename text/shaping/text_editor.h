#pragma once
// The text editor of a canvas text session as the text engine sees it: its text, grapheme table
// (with a segmentation that may wait to be adopted), line starts, caret and selection, its
// character styles and the link to the view's metrics. A thin shell: the area-text layout
// answers (area caret, area hit test, chain selection bands) stay empty until area text editing
// has its own layout.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "text/shaping/node_font.h"

namespace svgscene {

class Scene;
struct Node;
struct MetricsLine;
class TextSessionMetrics;

struct CaretRect {
    double x = 0, top = 0, height = 0;
    bool valid = false;
};

class TextEditor {
public:
    // One frame of a threaded story touched by the selection, and the rectangles inside it.
    struct BoxSelRects {
        const Node* node = nullptr;
        std::vector<Rect> rects;
    };

    TextEditor() = default;
    ~TextEditor();
    TextEditor(const TextEditor&) = delete;
    TextEditor& operator=(const TextEditor&) = delete;

    // Loads a text as if read from the edited node; the table is left for the metrics to make.
    void load(std::string text);

    // Grapheme table handling.
    bool adopt_pending_segmentation();
    void offer_grapheme_boundaries(const std::vector<std::size_t>& boundaries);
    [[nodiscard]] std::size_t grapheme_count() const {
        return graphemes.empty() ? 0 : graphemes.size() - 1;
    }

    // Lines, in grapheme indexes.
    [[nodiscard]] std::size_t line_of_index(std::size_t index) const;
    [[nodiscard]] std::size_t index_in_line(std::size_t index) const;
    [[nodiscard]] std::optional<CaretRect> caret_on_lines(
        const std::vector<MetricsLine>& lines) const;
    [[nodiscard]] std::optional<CaretRect> caret_on_line(const MetricsLine& line) const;
    [[nodiscard]] std::size_t hit_test_lines(Point p, const std::vector<MetricsLine>& lines) const;
    [[nodiscard]] static std::size_t hit_test_line(double x, const MetricsLine& line);
    void setCaretIndex(std::size_t index);
    // The line height of multi-line point text at the edited node (16 × 1.2 without a node).
    [[nodiscard]] double line_height() const;

    // Character styles, one map per grapheme.
    [[nodiscard]] bool has_character_styles() const;
    [[nodiscard]] StyleMap style_map_at(std::size_t grapheme) const;

    // Area layout answers (no area layout yet: invalid, the caret index, no bands).
    [[nodiscard]] CaretRect area_caret_rect(bool trailing) const;
    [[nodiscard]] std::size_t area_hit_test(Point p, bool* at_line_end) const;
    [[nodiscard]] std::vector<BoxSelRects> chain_selection_rects() const;

    [[nodiscard]] std::weak_ptr<char> liveness_token();

    std::string text;
    bool loaded = false;
    bool multi_line = false;
    std::vector<std::size_t> graphemes;
    bool graphemes_valid = false;
    std::optional<std::vector<std::size_t>> pending_segmentation;
    std::string remembered_text;  // before the last edit
    std::vector<std::size_t> remembered_boundaries;
    std::vector<std::size_t> line_starts;  // grapheme indexes
    std::size_t caret = 0;
    std::size_t sel_start = 0, sel_end = 0;
    std::vector<StyleMap> styles;  // per grapheme; may be empty
    TextSessionMetrics* metrics = nullptr;
    std::uint64_t nid = 0;
    Scene* scene = nullptr;
    // How often the selection bands were computed (the views' band cache is judged by it).
    mutable std::size_t band_computations = 0;

private:
    void adopt(std::vector<std::size_t> table);
    std::shared_ptr<char> token_;
};

}  // namespace svgscene
