#include "io/place/link_paths.h"

#include "foundation/percent_decode.h"

namespace qv {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string trim_blanks(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_blank(text[b])) ++b;
    while (e > b && is_blank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

bool has_file_scheme(const std::string& t) {
    if (t.size() < 5) return false;
    static const char kFile[] = "file:";
    for (int i = 0; i < 5; ++i) {
        char c = t[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kFile[i]) return false;
    }
    return true;
}

}  // namespace

bool file_uri_to_path(const std::string& uri, std::string& path) {
    const std::string t = trim_blanks(uri);
    if (!has_file_scheme(t)) return false;
    std::string rest = t.substr(5);
    if (rest.compare(0, 2, "//") == 0) {
        if (rest.size() < 3) return false;
        const std::size_t slash = rest.find('/', 2);
        if (slash == std::string::npos) return false;
        rest.erase(0, slash);  // the authority (usually empty or "localhost") goes
    }
    if (rest.empty()) return false;
    path = percent_decode(rest);
    return !path.empty();
}

std::string link_uri_to_path(const std::string& uri) {
    std::string path;
    if (file_uri_to_path(uri, path)) return path;
    const std::string t = trim_blanks(uri);
    if (!t.empty() && t[0] == '/') return t;
    return {};
}

}  // namespace qv
