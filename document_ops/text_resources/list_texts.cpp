#include "document_ops/text_resources/list_texts.h"

#include <utility>

#include "foundation/text_encoding.h"
#include "idml/model/page_number_format.h"

namespace idml {

namespace {

// The character a caret sequence shared by both list texts stands for; 0 when `c` names none.
std::uint32_t list_special_character(char c) {
    switch (c) {
        case 't': return 0x09;
        case '^': return '^';
        case 'm': return 0x2003;  // em space
        case '>': return 0x2002;  // en space
        case 'f': return 0x2001;  // flush space
        case '|': return 0x200A;  // hair space
        case '<': return 0x2009;  // thin space
        case '/': return 0x2007;  // figure space
        case '.': return 0x2008;  // punctuation space
        case 's': return 0x00A0;  // non-breaking space
        case 'S': return 0x202F;  // fixed-width non-breaking space
        case '_': return 0x2014;  // em dash
        case '=': return 0x2013;  // en dash
        case '~': return 0x2011;  // non-breaking hyphen
        default: return 0;
    }
}

template <typename Expand>
std::string expand_carets(const std::string& text, Expand&& expand) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '^' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[i + 1];
        if (expand(c, out)) {
            ++i;
        } else if (const std::uint32_t special = list_special_character(c)) {
            qv::append_utf8(out, special);
            ++i;
        } else {
            out += '^';
        }
    }
    return out;
}

// Display forms name their style by their first item; the style names stand for themselves.
std::string numbering_style_of(const std::string& format) {
    static const std::pair<const char*, const char*> kForms[] = {
        {"1,", "Arabic"},           {"01,", "SingleLeadingZeros"},
        {"001,", "DoubleLeadingZeros"}, {"0001,", "TripleLeadingZeros"},
        {"I,", "UpperRoman"},       {"i,", "LowerRoman"},
        {"A,", "UpperLetters"},     {"a,", "LowerLetters"},
    };
    for (const auto& [prefix, style] : kForms) {
        if (format.starts_with(prefix)) return style;
    }
    if (format == "None") return "FormatNone";
    return format;
}

}  // namespace

bool is_glyph_with_font(const std::string& character_type) {
    return character_type == "GlyphWithFont";
}

std::string bullet_text(const std::string& character_type, std::int32_t value) {
    if (is_glyph_with_font(character_type)) return {};
    if (value < 1 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    std::string out;
    qv::append_utf8(out, static_cast<char32_t>(value));
    return out;
}

std::string expand_text_after(const std::string& text) {
    return expand_carets(text, [](char c, std::string& out) {
        if (c != '8') return false;
        out += "\xE2\x80\xA2";
        return true;
    });
}

std::string expand_numbering_expression(const std::string& expression,
                                        const std::array<std::string, 9>& levels,
                                        std::int32_t level) {
    return expand_carets(expression, [&](char c, std::string& out) {
        if (c == '#') {
            if (level >= 1 && level <= 9) out += levels[static_cast<std::size_t>(level - 1)];
            return true;
        }
        if (c < '1' || c > '9') return false;
        out += levels[static_cast<std::size_t>(c - '1')];
        return true;
    });
}

std::string format_list_number(std::int32_t number, const std::string& format) {
    return format_page_number(number, numbering_style_of(format));
}

}  // namespace idml
