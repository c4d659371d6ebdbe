#include "text/composer/prepared_paragraph.h"

#include <algorithm>
#include <utility>

#include "text/composer/character_classes.h"

namespace svgscene {

static_assert(sizeof(PreparedLine) == 48);

PreparedParagraph fill_prepared_paragraph(PreparedParagraph carried,
                                          const std::vector<ComposedLine>& lines,
                                          std::uint64_t base, std::string_view text,
                                          std::uint64_t scan_from, std::uint64_t end,
                                          const CompositionCounters& now,
                                          const CompositionCounters& at_start) {
    PreparedParagraph p = std::move(carried);
    p.prepared = true;
    p.lines.clear();
    p.lines.reserve(lines.size());
    for (const ComposedLine& l : lines) {
        p.lines.push_back({l.start - base, l.next_start - base, l.content_end - base, l.word_count,
                           l.line_in_paragraph, l.first_in_paragraph, l.hyphenated,
                           l.forced_break});
    }
    p.soft_hyphen = false;
    const std::uint64_t stop = std::min<std::uint64_t>(end, text.size());
    for (std::uint64_t i = scan_from; i < stop; ++i) {
        if (soft_hyphen_at(text, i)) {
            p.soft_hyphen = true;
            break;
        }
    }
    for (std::size_t i = 0; i < p.counters.size(); ++i) p.counters[i] = now[i] - at_start[i];
    return p;
}

ComposedLine prepared_to_line(std::uint64_t paragraph, std::uint64_t base,
                              const PreparedLine& line) {
    ComposedLine l;
    l.paragraph = paragraph;
    l.first_in_paragraph = line.first_in_paragraph;
    l.hyphenated = line.hyphenated;
    l.forced_break = line.forced_break;
    l.start = line.start + base;
    l.next_start = line.next_start + base;
    l.content_end = line.content_end + base;
    l.word_count = line.word_count;
    l.line_in_paragraph = line.line_in_paragraph;
    return l;
}

}  // namespace svgscene
