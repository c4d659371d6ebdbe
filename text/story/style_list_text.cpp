// Parsing and writing the text form of the style lists.
#include "text/story/style_list_text.h"

#include "text/story/nested_styles.h"
#include "text/story/style_list_xml.h"

namespace idml::proxy {
namespace {

bool split(std::string_view text, char separator, bool keep_escapes, std::vector<std::string>& pieces) {
    pieces.clear();
    std::string piece;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '\\') {
            if (k + 1 >= text.size()) {
                pieces.clear();
                return false;
            }
            if (keep_escapes) piece += c;
            piece += text[++k];
        } else if (c == separator) {
            pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(std::move(piece));
    return true;
}

bool is_true_flag(const std::string& field) { return field == "1" || field == "true"; }

// Splits the list into records of exactly `field_count` fields and hands each to `build`;
// on any failure the output is left empty.
template <typename Record, typename Build>
bool parse_records(std::string_view text, std::size_t field_count, std::vector<Record>& records,
                   Build build) {
    records.clear();
    if (text.empty()) return true;
    std::vector<std::string> pieces;
    if (!split_keep_escapes(text, ';', pieces)) return false;
    std::vector<std::string> fields;
    for (const std::string& piece : pieces) {
        if (piece.empty()) continue;
        if (!split_unescape(piece, '|', fields) || fields.size() != field_count) {
            records.clear();
            return false;
        }
        records.push_back(build(fields));
    }
    return true;
}

template <typename Record, typename Fields>
std::string format_records(const std::vector<Record>& records, Fields fields) {
    std::string out;
    for (const Record& r : records) {
        if (!out.empty()) out += ';';
        fields(out, r);
    }
    return out;
}

}  // namespace

std::string escape_list_field(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ';' || c == '|' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

bool split_keep_escapes(std::string_view text, char separator, std::vector<std::string>& pieces) {
    return split(text, separator, true, pieces);
}

bool split_unescape(std::string_view text, char separator, std::vector<std::string>& pieces) {
    return split(text, separator, false, pieces);
}

bool parse_grep_styles_text(std::string_view text, std::vector<GrepStyle>& records) {
    return parse_records(text, 2, records, [](const std::vector<std::string>& f) {
        return GrepStyle{f[0], f[1]};
    });
}

bool parse_line_styles_text(std::string_view text, std::vector<LineStyle>& records) {
    return parse_records(text, 3, records, [](const std::vector<std::string>& f) {
        return LineStyle{f[0], parse_int_or(f[1], 1), parse_int_or(f[2], 0)};
    });
}

bool parse_nested_styles_text(std::string_view text, std::vector<NestedStyle>& records) {
    return parse_records(text, 5, records, [](const std::vector<std::string>& f) {
        NestedStyle n;
        n.character_style = f[0];
        n.delimiter = f[1];
        n.delimiter_is_enumeration = is_true_flag(f[2]);
        n.repetition = parse_int_or(f[3], 1);
        n.inclusive = is_true_flag(f[4]);
        if (n.delimiter_is_enumeration && !nested_delimiter_code(n.delimiter, n.delimiter_code)) {
            n.delimiter_is_enumeration = false;
            n.delimiter_code = 0;
        }
        return n;
    });
}

std::string format_grep_styles_text(const std::vector<GrepStyle>& records) {
    return format_records(records, [](std::string& out, const GrepStyle& g) {
        out += escape_list_field(g.character_style) + "|" + escape_list_field(g.expression);
    });
}

std::string format_line_styles_text(const std::vector<LineStyle>& records) {
    return format_records(records, [](std::string& out, const LineStyle& l) {
        out += escape_list_field(l.character_style) + "|" +
               std::to_string(l.line_count < 1 ? 1 : l.line_count) + "|" +
               std::to_string(l.repeat_last < 0 ? 0 : l.repeat_last);
    });
}

std::string format_nested_styles_text(const std::vector<NestedStyle>& records) {
    return format_records(records, [](std::string& out, const NestedStyle& n) {
        const std::string name = nested_delimiter_name(n.delimiter_code);
        const bool enumerated = n.delimiter_is_enumeration && n.delimiter_code != 0 && !name.empty();
        out += escape_list_field(n.character_style) + "|" +
               escape_list_field(enumerated ? name : n.delimiter) + "|" + (enumerated ? "1" : "0") +
               "|" + std::to_string(n.repetition < 1 ? 1 : n.repetition) + "|" +
               (n.inclusive ? "1" : "0");
    });
}

}  // namespace idml::proxy
