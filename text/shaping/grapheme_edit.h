#pragma once
// Keeping a grapheme table current after an edit: only a window around the change, widened to
// positions where a boundary always lies, is segmented again and spliced into the old table.
// Tables are strictly increasing UTF-8 byte offsets from 0 to the text length.

#include <cstddef>
#include <string>
#include <vector>

namespace svgscene {

struct GraphemeEdit {
    std::size_t start = 0;       // bytes before the change, the same in both texts
    std::size_t old_length = 0;  // length of the changed stretch in the old text
    std::size_t new_length = 0;  // and in the new text
};

struct GraphemeWindow {
    std::size_t start = 0;  // the same in both texts
    std::size_t old_end = 0;
    std::size_t new_end = 0;
};

// What a splice touched: the table index of the window start, the index the old window end had
// and the index of the last boundary inserted.
struct GraphemeSpliceRecord {
    std::size_t start_index = 0;
    std::size_t old_end_index = 0;
    std::size_t last_inserted_index = 0;
};

// The window of an edit widened to safe positions of the new text: after a line feed, or
// between two printable ASCII bytes.
[[nodiscard]] GraphemeWindow grapheme_edit_window(const std::string& new_text,
                                                  const GraphemeEdit& edit);

// Replaces the window's old boundaries by `window_boundaries` (relative to the window start,
// from 0 to new_end - start) and shifts the later ones by the length change. False, with the
// table untouched, when the boundaries or the table do not fit the window.
bool splice_graphemes(std::vector<std::size_t>& table,
                      const std::vector<std::size_t>& window_boundaries,
                      const GraphemeWindow& window, const GraphemeEdit& edit,
                      GraphemeSpliceRecord* record = nullptr);

// The grapheme table of `new_text`, re-segmenting only around the change from `old_text`. An old
// table that does not fit its text gives the full segmentation. With OVRA_GRAPHEME_ORACLE on, the
// result is checked against a full segmentation (the full one wins, with a line on stderr).
// `resegmented`, when given, receives the number of bytes segmented.
[[nodiscard]] std::vector<std::size_t> graphemes_after_edit(
    const std::string& old_text, const std::vector<std::size_t>& old_table,
    const std::string& new_text, std::size_t* resegmented = nullptr);

// The full segmentation as a plain function, for callers that hold a segmenter pointer.
void grapheme_segmenter(std::vector<std::size_t>& out, const char* utf8, std::size_t bytes);

// Whether the segmentation oracle is on (read once per process).
[[nodiscard]] bool grapheme_oracle_enabled();

}  // namespace svgscene
