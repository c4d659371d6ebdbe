// Link text to local paths.
#include "idml/model/relink_link_text.h"

#include <cctype>

#include "foundation/percent_decode.h"

namespace qv {

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\n\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool starts_with_file_scheme(const std::string& text) {
    if (text.size() < 5) return false;
    std::string head = text.substr(0, 5);
    for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
    return head == "file:";
}

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// "C:" at the start, optionally followed by a separator when `needs_separator`.
bool starts_with_drive(const std::string& text, bool needs_separator) {
    if (text.size() < 2 || !is_letter(text[0]) || text[1] != ':') return false;
    if (!needs_separator) return true;
    return text.size() >= 3 && (text[2] == '/' || text[2] == '\\');
}

std::string forward_slashes(std::string text) {
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return text;
}

}  // namespace

std::string link_uri_to_path(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return {};
    if (t[0] == '/' || starts_with_drive(t, true)) return forward_slashes(t);
    if (!starts_with_file_scheme(t)) return {};
    std::string rest = t.substr(5);
    if (rest.rfind("//", 0) == 0) {
        const std::size_t slash = rest.find('/', 2);
        if (slash == std::string::npos) return {};
        rest = rest.substr(slash);
    }
    if (rest.size() >= 3 && rest[0] == '/' && starts_with_drive(rest.substr(1), false)) {
        rest = rest.substr(1);
    }
    if (!rest.empty() && (rest[0] == '/' || starts_with_drive(rest, true))) {
        return percent_decode(rest);
    }
    return {};
}

bool link_local_path(const std::string& text, std::string& path) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    if (starts_with_file_scheme(t)) {
        std::string rest = t.substr(5);
        if (rest.rfind("//", 0) == 0) {
            const std::size_t slash = rest.size() >= 3 ? rest.find('/', 2) : std::string::npos;
            if (slash == std::string::npos) return false;
            rest = rest.substr(slash);
        }
        if (rest.empty()) return false;
        path = percent_decode(rest);
        return true;
    }
    if (starts_with_drive(t, false)) {
        path = t;
        return true;
    }
    if (is_letter(t[0])) {
        std::size_t i = 1;
        while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '+' ||
                                t[i] == '-' || t[i] == '.')) {
            ++i;
        }
        if (i < t.size() && t[i] == ':') return false;  // a URI of another scheme
    }
    path = t;
    return true;
}

std::string link_file_name(const std::string& text) {
    std::string path;
    if (!link_local_path(text, path)) return {};
    const std::size_t cut = path.find_last_of("/\\");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (name.size() == 2 && is_letter(name[0]) && name[1] == ':') return {};
    return name;
}

}  // namespace qv
