// Tests and rewrites of IDML reference texts.
#include "idml/package/reference_text.h"

namespace idml {

bool is_null_ref(const std::string& value) { return value == "n"; }

bool has_id_prefix(const std::string& text) {
    return text.size() > 3 && text.compare(0, 4, "$ID/") == 0;
}

std::string escape_style_name(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == ':')
            out += "%3a";
        else
            out += c;
    }
    return out;
}

std::string style_path_join(const std::string& prefix, const std::string& name) {
    if (prefix.empty()) return escape_style_name(name);
    return prefix + "/" + escape_style_name(name);
}

std::string strip_id_prefix(const std::string& name) {
    return has_id_prefix(name) ? name.substr(4) : name;
}

std::string first_line_trimmed(const std::string& text) {
    if (text.find_first_of("\r\n") == std::string::npos) return text;
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace idml
