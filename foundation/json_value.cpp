#include "foundation/json_value.h"

#include "foundation/text_encoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "foundation/c_locale_number.h"

namespace qvwin {
namespace {

constexpr int kMaxDepth = 64;
// Objects with more members than this get a key index while parsing, so that a document with
// one huge object does not cost quadratic time in the duplicate-key check.
constexpr std::size_t kIndexedObjectSize = 16;

bool fail(JsonParser& p, const char* reason) {
    if (p.error.empty()) {
        p.error = reason;
        p.error += " (offset ";
        p.error += std::to_string(p.cursor - p.start);
        p.error += ')';
    }
    return false;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void skip_space(JsonParser& p) {
    while (p.cursor < p.end && is_space(*p.cursor)) ++p.cursor;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at `at` (the caller checked that they exist), or -1.
int read_hex4(const char* at) {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        int d = hex_digit(at[i]);
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

bool parse_string(JsonParser& p, std::string& out) {
    if (p.cursor >= p.end || *p.cursor != '"') return fail(p, "attesa una stringa");
    ++p.cursor;
    out.clear();
    while (p.cursor < p.end) {
        // Copy the run of plain bytes in one go.
        const char* run = p.cursor;
        while (p.cursor < p.end && *p.cursor != '"' && *p.cursor != '\\' &&
               static_cast<unsigned char>(*p.cursor) >= 0x20)
            ++p.cursor;
        out.append(run, p.cursor);
        if (p.cursor >= p.end) break;
        char c = *p.cursor;
        if (c == '"') {
            ++p.cursor;
            return true;
        }
        if (c != '\\') return fail(p, "carattere di controllo non quotato");
        ++p.cursor;
        if (p.cursor >= p.end) return fail(p, "escape troncato");
        char e = *p.cursor++;
        switch (e) {
            case '"': case '/': case '\\': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (p.end - p.cursor < 4) return fail(p, "\\u malformato");
                int code = read_hex4(p.cursor);
                if (code < 0) return fail(p, "\\u malformato");
                p.cursor += 4;
                std::uint32_t cp = static_cast<std::uint32_t>(code);
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    int low = -1;
                    if (p.end - p.cursor >= 6 && p.cursor[0] == '\\' && p.cursor[1] == 'u')
                        low = read_hex4(p.cursor + 2);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
                        p.cursor += 6;
                    } else {
                        cp = 0xFFFD;
                    }
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    cp = 0xFFFD;
                }
                qv::append_utf8(out, cp);
                break;
            }
            default: return fail(p, "escape sconosciuto");
        }
    }
    return fail(p, "stringa non chiusa");
}

bool is_number_byte(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// The number a token reads as under strtod's longest-prefix rule, in the C locale.
double token_value(const char* first, const char* last) {
    const char* p = first;
    // from_chars takes no leading '+'; strtod takes one sign only, so "+-5" reads nothing.
    if (*p == '+') {
        ++p;
        if (p < last && (*p == '+' || *p == '-')) return 0.0;
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(p, last, value);
    (void)ptr;
    if (ec == std::errc()) return value;
    if (ec != std::errc::result_out_of_range) return 0.0;
    // Overflow or underflow: strtod's answer (an infinity or a zero) is what we want.
    std::string copy(first, last);
    return qv::strtod_c(copy.c_str(), nullptr);
}

bool parse_value(JsonParser& p, JsonValue& v, int depth);

bool parse_array(JsonParser& p, JsonValue& v, int depth) {
    ++p.cursor;
    v.kind = JsonValue::Array;
    skip_space(p);
    if (p.cursor < p.end && *p.cursor == ']') {
        ++p.cursor;
        return true;
    }
    for (;;) {
        JsonValue element;
        if (!parse_value(p, element, depth + 1)) return false;
        v.elements.push_back(std::move(element));
        skip_space(p);
        if (p.cursor < p.end && *p.cursor == ',') {
            ++p.cursor;
            continue;
        }
        if (p.cursor < p.end && *p.cursor == ']') {
            ++p.cursor;
            return true;
        }
        return fail(p, "atteso ',' o ']'");
    }
}

bool parse_object(JsonParser& p, JsonValue& v, int depth) {
    ++p.cursor;
    v.kind = JsonValue::Object;
    skip_space(p);
    if (p.cursor < p.end && *p.cursor == '}') {
        ++p.cursor;
        return true;
    }
    std::unordered_map<std::string, std::size_t> index;  // filled once the object grows large
    for (;;) {
        skip_space(p);
        std::string key;
        if (!parse_string(p, key)) return false;
        if (p.cursor >= p.end) return fail(p, "atteso ':'");
        skip_space(p);
        if (p.cursor >= p.end || *p.cursor != ':') return fail(p, "atteso ':'");
        ++p.cursor;
        JsonValue member;
        if (!parse_value(p, member, depth + 1)) return false;

        auto& members = v.members;
        std::size_t existing = members.size();
        if (members.size() > kIndexedObjectSize) {
            if (index.empty())
                for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
            auto it = index.find(key);
            if (it != index.end()) existing = it->second;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == key) {
                    existing = i;
                    break;
                }
        }
        if (existing < members.size()) {
            members[existing].second = std::move(member);
        } else {
            if (!index.empty()) index.emplace(key, members.size());
            members.emplace_back(std::move(key), std::move(member));
        }

        skip_space(p);
        if (p.cursor < p.end && *p.cursor == ',') {
            ++p.cursor;
            continue;
        }
        if (p.cursor < p.end && *p.cursor == '}') {
            ++p.cursor;
            return true;
        }
        return fail(p, "atteso ',' o '}'");
    }
}

bool match_literal(JsonParser& p, std::string_view word) {
    if (static_cast<std::size_t>(p.end - p.cursor) < word.size()) return false;
    if (std::string_view(p.cursor, word.size()) != word) return false;
    p.cursor += word.size();
    return true;
}

bool parse_value(JsonParser& p, JsonValue& v, int depth) {
    if (depth > kMaxDepth) return fail(p, "annidamento troppo profondo");
    skip_space(p);
    if (p.cursor >= p.end) return fail(p, "fine prematura");
    switch (*p.cursor) {
        case '"':
            v.kind = JsonValue::String;
            return parse_string(p, v.text);
        case '{': return parse_object(p, v, depth);
        case '[': return parse_array(p, v, depth);
        case 't':
            if (!match_literal(p, "true")) return fail(p, "atteso 'true'");
            v.kind = JsonValue::Bool;
            v.flag = true;
            return true;
        case 'f':
            if (!match_literal(p, "false")) return fail(p, "atteso 'false'");
            v.kind = JsonValue::Bool;
            v.flag = false;
            return true;
        case 'n':
            if (!match_literal(p, "null")) return fail(p, "atteso 'null'");
            v.kind = JsonValue::Null;
            return true;
        default: break;
    }
    const char* first = p.cursor;
    if (*p.cursor == '+' || *p.cursor == '-') ++p.cursor;
    bool digit = false;
    while (p.cursor < p.end && is_number_byte(*p.cursor)) {
        digit = digit || (*p.cursor >= '0' && *p.cursor <= '9');
        ++p.cursor;
    }
    if (!digit) {
        p.cursor = first;
        return fail(p, "valore non riconosciuto");
    }
    v.kind = JsonValue::Number;
    v.number = token_value(first, p.cursor);
    return true;
}

// Appends `x` formatted like printf("%.*f" / "%.*g") in the C locale; true when the text reads
// back as exactly `x`.
bool try_format(double x, std::chars_format format, int precision, std::string& out) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
    if (ec != std::errc()) return false;
    double back = 0.0;
    auto read = std::from_chars(buffer, end, back);
    if (read.ec != std::errc() || back != x) return false;
    out.append(buffer, end);
    return true;
}

void append_number(double x, std::string& out) {
    if (std::isnan(x) || std::isinf(x) || x == 0.0) {
        out += '0';
        return;
    }
    double magnitude = std::fabs(x);
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        for (int p = 0; p <= 17; ++p)
            if (try_format(x, std::chars_format::fixed, p, out)) return;
    }
    for (int p = 1; p <= 17; ++p)
        if (try_format(x, std::chars_format::general, p, out)) return;
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 17);
    if (ec == std::errc()) out.append(buffer, end);
}

void escape_into(const std::string& text, std::string& out) {
    static const char hex[] = "0123456789abcdef";
    const char* run = text.data();
    const char* end = text.data() + text.size();
    for (const char* c = run; c < end; ++c) {
        unsigned char b = static_cast<unsigned char>(*c);
        if (b >= 0x20 && b != '"' && b != '\\') continue;
        out.append(run, c);
        run = c + 1;
        switch (b) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                out += "\\u00";
                out += hex[b >> 4];
                out += hex[b & 0xF];
        }
    }
    out.append(run, end);
}

}  // namespace

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this == &other) return *this;
    kind = other.kind;
    flag = other.flag;
    number = other.number;
    text = std::move(other.text);
    elements = std::move(other.elements);
    members = std::move(other.members);
    other.text.clear();
    other.elements.clear();
    other.members.clear();
    return *this;
}

bool JsonValue::parse(const std::string& text, JsonValue* out, std::string* error) {
    if (!out) return false;
    *out = JsonValue();
    JsonParser p;
    p.start = p.cursor = text.data();
    p.end = text.data() + text.size();
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        p.cursor += 3;
    bool ok = parse_value(p, *out, 0);
    if (ok) {
        skip_space(p);
        if (p.cursor != p.end) ok = fail(p, "spazzatura dopo il valore");
    }
    if (!ok && error) *error = p.error;
    return ok;
}

std::string JsonValue::dump(bool sort_keys) const {
    std::string out;
    write_to(sort_keys, out);
    return out;
}

void JsonValue::write_to(bool sort_keys, std::string& out) const {
    switch (kind) {
        case Bool: out += flag ? "true" : "false"; return;
        case Number: append_number(number, out); return;
        case String:
            out += '"';
            escape_into(text, out);
            out += '"';
            return;
        case Array: {
            out += '[';
            bool first = true;
            for (const JsonValue& e : elements) {
                if (!first) out += ',';
                first = false;
                e.write_to(sort_keys, out);
            }
            out += ']';
            return;
        }
        case Object: {
            std::vector<std::size_t> order(members.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            if (sort_keys)
                std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
                    // std::string compares its bytes as unsigned char.
                    return members[a].first < members[b].first;
                });
            out += '{';
            bool first = true;
            for (std::size_t i : order) {
                if (!first) out += ',';
                first = false;
                out += '"';
                escape_into(members[i].first, out);
                out += "\":";
                members[i].second.write_to(sort_keys, out);
            }
            out += '}';
            return;
        }
        default: out += "null"; return;
    }
}

const JsonValue* JsonValue::find(const std::string& key) const {
    if (kind != Object) return nullptr;
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

void JsonValue::set(const std::string& key, JsonValue value) {
    kind = Object;
    for (auto& member : members)
        if (member.first == key) {
            member.second = std::move(value);
            return;
        }
    members.emplace_back(key, std::move(value));
}

std::string json_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    escape_into(text, out);
    return out;
}

std::string format_json_number(double value) {
    std::string out;
    append_number(value, out);
    return out;
}

}  // namespace qvwin
