#include "projection/long_documents/cross_reference_text.h"

#include <algorithm>

#include "text/story/list_markers.h"

namespace idml {

namespace {

// The replacement of "^" + c; null when the pair is no metacharacter.
const char* metacharacter(char c) {
    switch (c) {
        case 't': return "\t";
        case 'm': return "\u2003";
        case 'n': return "\u2002";
        case '<': return "\u2009";
        case '|': return "\u200A";
        case '3': return "\u2004";
        case '4': return "\u2005";
        case '%': return "\u2006";
        case '/': return "\u2007";
        case '.': return "\u2008";
        case 's':
        case 'S': return "\u00A0";
        case '-': return "\u2013";
        case '_': return "\u2014";
        case '~': return "\u2011";
        case 'j': return "\u200C";
        case 'h': return "";
        case '{': return "\u201C";
        case '}': return "\u201D";
        case '[': return "\u2018";
        case ']': return "\u2019";
        case '6': return "\u00A7";
        case '7': return "\u00B6";
        case '8': return "\u2022";
        case '^': return "^";
        default: return nullptr;
    }
}

const std::string& field_of(std::int32_t type, const proxy::CrossReferenceContext& c) {
    static const std::string kNone;
    switch (type) {
        case kFileNameBlock: return c.file_name;
        case kChapterNumberBlock: return c.chapter_number;
        case kPageNumberBlock: return c.page_name;
        case kFullParagraphBlock: return c.full_paragraph;
        case kParagraphNumberBlock: return c.paragraph_number;
        case kParagraphTextBlock: return c.paragraph_text;
        case kBookmarkNameBlock: return c.destination_name;
        default: return kNone;
    }
}

}  // namespace

std::string expand_metacharacters(const std::string& text) {
    if (text.find('^') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size()) {
            if (const char* replacement = metacharacter(text[i + 1])) {
                out += replacement;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string cross_reference_format_text(const CrossReferenceFormat& format,
                                        const proxy::CrossReferenceContext& context) {
    std::string result;
    for (const BuildingBlock& block : format.blocks) {
        const bool delimiter = block.IncludeDelimiter && !block.AppliedDelimiter.empty();
        if (block.type == kCustomStringBlock) {
            result += expand_metacharacters(block.CustomText);
            if (delimiter) result += expand_metacharacters(block.AppliedDelimiter);
            continue;
        }
        std::string value = field_of(block.type, context);
        if (value.empty()) continue;
        if (block.type == kFullParagraphBlock && !block.AppliedDelimiter.empty()) {
            // The paragraph up to its first delimiter ("Chapter one." of "Chapter one. Intro").
            const std::string d = expand_metacharacters(block.AppliedDelimiter);
            if (value.size() >= d.size()) {
                const std::size_t at = value.find(d);
                if (at != std::string::npos)
                    value.resize(at + (block.IncludeDelimiter ? d.size() : 0));
            }
        } else if (delimiter) {
            value += expand_metacharacters(block.AppliedDelimiter);
        }
        result += value;
    }
    return result;
}

namespace proxy {

void fill_paragraph_context(const StoryLayout& layout, std::uint64_t offset,
                            CrossReferenceContext& context) {
    if (!layout.composed) return;
    const std::vector<std::uint64_t>& starts = layout.paragraph_starts;
    const std::uint64_t length = layout.text_length();
    // o: the last paragraph start not above the offset; t: the next one, or the story's end.
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    const std::uint64_t o = after == starts.begin() ? 0 : *(after - 1);
    const std::uint64_t t = after == starts.end() ? length : *after;
    if (!(o < t && t <= length)) return;
    context.full_paragraph = layout.text.substr(o, t - o);
    std::string text = context.full_paragraph;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    context.paragraph_text = std::move(text);
    // The list number shows on the paragraph's first line, in whichever frame holds it.
    for (const FrameLayout& frame : layout.frames) {
        for (const LayoutLine& line : frame.lines) {
            if (line.start < o || line.start >= t) continue;
            if (line.list_marker && !line.list_marker->text.empty()) {
                context.paragraph_number = line.list_marker->text;
                return;
            }
            break;
        }
    }
}

}  // namespace proxy

}  // namespace idml
