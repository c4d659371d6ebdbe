#pragma once
// One line of composed area text as both composer roads emit it (the rectangular road and the
// composition around wrap obstacles), and as stored paragraphs are turned back into.

#include <cstdint>
#include <string>

namespace svgscene {

struct ComposedLine {
    std::uint64_t paragraph = 0;  // index of the paragraph in the area text
    bool first_in_paragraph = false;
    bool last_in_paragraph = false;
    std::uint64_t start = 0;
    // Where the following line starts: the next word (the breaking spaces that end this line
    // skipped), the break inside a word, the byte after a U+2028, or the paragraph end.
    std::uint64_t next_start = 0;
    std::uint64_t content_end = 0;  // end of the visible content, trailing breaking spaces out
    std::uint64_t word_count = 0;
    double baseline = 0;
    double font_size = 0;
    double leading = 0;
    double left = 0;
    double right = 0;
    bool hyphenated = false;
    bool forced_break = false;
    std::uint64_t line_in_paragraph = 0;
    std::string marker_text;
    double marker_x = 0;
    std::string marker_anchor;  // "end", "middle" or empty

    friend bool operator==(const ComposedLine&, const ComposedLine&) = default;
};

}  // namespace svgscene
