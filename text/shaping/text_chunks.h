#pragma once
// Point text measured outside drawing: a `text` node walked into measuring chunks (absolute
// start, anchor, one font per segment), the display text with the font of every run that the
// editing metrics shape, and the bounding box of a text node (straight or on a path).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"
#include "text/shaping/run_text.h"
#include "text/shaping/text_font.h"

namespace svgscene {

class TextEngine;

struct MeasureSegment {
    std::string text;  // decoded and white-space processed
    TextFont font;
    OffsetLists offsets;  // empty when no per-character offsets apply
};

struct MeasureChunk {
    double x = 0, y = 0;
    std::int32_t anchor = 0;
    std::vector<MeasureSegment> segments;
};

// The per-character dx and dy lists served during a walk and how many characters they served.
struct CharOffsetState {
    std::vector<double> dx, dy;
    std::uint64_t position = 0;
};

// What a walk collects for the styled text: the decoded source text, each source byte's display
// offset, the display length so far and the display offset where the current chunk starts.
struct TextCollector {
    std::string source;
    std::vector<std::size_t> index_map;
    std::size_t display_length = 0;
    std::size_t chunk_start = 0;
};

struct StyledRun {
    std::size_t end = 0;  // display offset where the run ends
    TextFont font;
};

struct StyledText {
    std::string text;
    std::vector<std::size_t> index_map;  // source byte -> display byte; empty when not needed
    std::vector<StyledRun> runs;
    bool valid = false;
    bool remapped = false;
};

// Walks a text element (or tspan) into chunks; false for content measured another way
// (textPath, tref, altGlyph) and for tspans nested more than 256 deep. `chunk_index` is -1
// before the first chunk.
bool collect_text_chunks(const Node& node, const TextFont& font, int anchor, bool preserve_space,
                         std::vector<MeasureChunk>& chunks, int chunk_index, double x, double y,
                         bool at_chunk_start, TextCollector* collector);

// Up to one value per character (bytes that are not continuation bytes) from each list, from
// the shared position, appended to the outputs with their sums; answers the character count.
std::size_t take_char_offsets(CharOffsetState& state, const std::string& text,
                              std::vector<double>& dx, std::vector<double>& dy, double& dx_sum,
                              double& dy_sum);
// Up to `count` values of `list` from `position`, appended to `out`; answers their sum.
double take_offsets(std::size_t count, std::uint64_t position, const std::vector<double>& list,
                    std::vector<double>& out);

// The display text of a node with the font of every run; invalid when the node cannot be walked
// or its display text neither matches nor maps back to `source`.
[[nodiscard]] StyledText styled_text_of_node(const Node& root, const Node& node,
                                             const TextFont& font, int anchor,
                                             const std::string& source);

// The box of a text node: on its path, its area, or its measured chunks. `path` (root to node)
// spares the search for its ancestors.
bool text_node_bounds(const Node& root, const TextEngine& engine, const Node& node, double& left,
                      double& top, double& right, double& bottom,
                      const std::vector<const Node*>* path = nullptr);
bool text_path_bounds(const Node& root, const TextEngine& engine, const Node& node, double& left,
                      double& top, double& right, double& bottom);

// Moves the clusters by their dx offsets and widens ascent and descent by the dy offsets.
void offset_extent(MeasuredText& measured, const OffsetLists& offsets);

// The first child element named textPath (or textpath); null when none.
[[nodiscard]] const Node* text_path_child(const Node& node);
// The code point starting at `offset`; 0 at the end, on a continuation or invalid lead byte, or
// for a cut or malformed sequence.
[[nodiscard]] std::uint32_t utf8_code_point_at(const std::string& text, std::size_t offset);
// kind 1: -ascent, 2: -descent, 3: -(ascent + descent) / 2, else 0.
[[nodiscard]] double dominant_baseline_shift(int kind, double ascent, double descent);

// A length attribute of text positioning: its first value, or every value of its list
// (white space or commas between), em units relative to `font_size`; 0 / empty when absent.
[[nodiscard]] double text_first_length(const Node& node, const char* name, double font_size);
[[nodiscard]] std::vector<double> text_length_list(const Node& node, const char* name,
                                                   double font_size);

}  // namespace svgscene
