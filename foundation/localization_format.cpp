// Formatting of localized texts: translated printf formats, count substitution in plural forms,
// and plural forms applied to several arguments.
#include "foundation/localization.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/localization_state.h"
#include "foundation/text_encoding.h"

namespace qv {
namespace {

enum class DirectiveKind { Int32, Int64, Char, Double, String };

struct Directive {
    std::string text;    // from "%" to the conversion character
    std::string flags;   // flags, width and precision, for rebuilding a safe printf format
    char conversion;
    DirectiveKind kind;
};

std::vector<Directive> scan_directives(std::string_view s) {
    std::vector<Directive> out;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '%') {
            ++i;
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == '%') {
            i += 2;
            continue;
        }
        const size_t start = i++;
        const size_t flags_start = i;
        while (i < s.size() && std::strchr("-+ #0123456789.", s[i]) && s[i] != '\0') ++i;
        const size_t flags_end = i;
        int longs = 0;
        if (i < s.size() && (s[i] == 'h' || s[i] == 'z')) {
            ++i;
        } else {
            while (i < s.size() && s[i] == 'l') ++longs, ++i;
        }
        if (i >= s.size()) break;
        const char conv = s[i++];
        DirectiveKind kind;
        if (std::strchr("efgEFG", conv)) {
            kind = DirectiveKind::Double;
        } else if (std::strchr("diuxX", conv)) {
            kind = longs >= 2 ? DirectiveKind::Int64 : DirectiveKind::Int32;
        } else if (conv == 'c') {
            kind = DirectiveKind::Char;
        } else if (conv == 's') {
            kind = DirectiveKind::String;
        } else {
            continue;  // "%@", "%p", "%o" and the like are not arguments here
        }
        out.push_back({std::string(s.substr(start, i - start)),
                       std::string(s.substr(flags_start, flags_end - flags_start)), conv, kind});
    }
    return out;
}

enum class ArgClass { String, Double, Integer };

ArgClass class_of(DirectiveKind k) {
    if (k == DirectiveKind::String) return ArgClass::String;
    if (k == DirectiveKind::Double) return ArgClass::Double;
    return ArgClass::Integer;
}

// Formats one argument with the directive's flags, width and precision. The length modifier is
// rebuilt from the kind, so the value read and the value printed always have the same type.
std::string format_one(const Directive& d, va_list& args) {
    if (d.kind == DirectiveKind::String) {
        const char* s = va_arg(args, const char*);
        return s ? s : "";
    }
    char buffer[64];
    std::string fmt = "%" + d.flags;
    switch (d.kind) {
        case DirectiveKind::Int64:
            fmt += "ll";
            fmt += d.conversion;
            std::snprintf(buffer, sizeof buffer, fmt.c_str(), va_arg(args, long long));
            break;
        case DirectiveKind::Double:
            fmt += d.conversion;
            std::snprintf(buffer, sizeof buffer, fmt.c_str(), va_arg(args, double));
            break;
        default:  // 32-bit integers and characters travel as int
            fmt += d.conversion;
            std::snprintf(buffer, sizeof buffer, fmt.c_str(), va_arg(args, int));
            break;
    }
    return buffer;  // snprintf cut anything longer to 63 bytes
}

template <class Str>
Str substitute_count(Str text, int n) {
    using Char = typename Str::value_type;
    if (text.size() <= 1) return text;
    const Char pattern[] = {Char('%'), Char('d'), Char(0)};
    size_t at = text.find(pattern);
    if (at == Str::npos) return text;
    std::string digits = std::to_string(n);
    return text.substr(0, at) + Str(digits.begin(), digits.end()) + text.substr(at + 2);
}

}  // namespace

std::string format_localized(const char* format, ...) {
    if (!format) return {};
    const char* translated = catalogue_text(format);
    const char* fmt = translated ? translated : format;
    va_list args, measure;
    va_start(args, format);
    va_copy(measure, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    std::string out;
    if (length > 0) {
        out.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(length));
    }
#pragma GCC diagnostic pop
    va_end(args);
    return out;
}

std::string format_plural(const char* singular, const char* plural, int n) {
    const char* form = choose_plural_form(singular, plural, n);
    return substitute_count(std::string(form ? form : ""), n);
}

std::u16string format_plural_wide(const char16_t* singular, const char16_t* plural, int n) {
    const char16_t* form = tr_plural_wide(singular, plural, n);
    return substitute_count(std::u16string(form ? form : u""), n);
}

std::string format_plural_multi(const char* singular, const char* plural, int n, ...) {
    const std::string_view chosen = [&] {
        const char* f = choose_plural_form(singular, plural, n);
        return std::string_view(f ? f : "");
    }();
    const std::vector<Directive> english = scan_directives(plural ? plural : "");
    const std::vector<Directive> shown = scan_directives(chosen);

    std::vector<std::string> texts;
    texts.reserve(english.size());
    va_list args;
    va_start(args, n);
    for (const auto& d : english) texts.push_back(format_one(d, args));
    va_end(args);

    const std::string count = std::to_string(n);
    long surplus = static_cast<long>(english.size()) - static_cast<long>(shown.size());
    size_t arg = 0, next = 0;
    std::string out;
    for (size_t i = 0; i < chosen.size();) {
        if (chosen[i] == '%' && i + 1 < chosen.size() && chosen[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        if (chosen[i] == '%' && next < shown.size() &&
            chosen.substr(i).starts_with(shown[next].text)) {
            const Directive& d = shown[next];
            // Skip arguments the chosen form does not show, as long as there are more
            // arguments than directives: another class, or the count itself.
            while (arg < texts.size() && surplus > 0) {
                const ArgClass have = class_of(english[arg].kind), want = class_of(d.kind);
                bool skip = have != want || (want == ArgClass::Integer && texts[arg] == count);
                if (!skip) break;
                ++arg;
                --surplus;
            }
            if (arg < texts.size()) out += texts[arg++];
            i += d.text.size();
            ++next;
            continue;
        }
        out += chosen[i++];
    }
    return out;
}

}  // namespace qv
