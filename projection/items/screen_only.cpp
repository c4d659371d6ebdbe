#include "projection/items/screen_only.h"

#include <cstring>
#include <string_view>

namespace idml::proxy {

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_name_char(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == ':' || c == '-' || c == '_';
}

}  // namespace

void mark_screen_only(std::string& text, std::size_t from) {
    if (from >= text.size()) return;
    static constexpr std::string_view kInsert = " data-ovra-screen-only=\"1\"";
    const std::string_view source(text);
    std::string tail;
    tail.reserve((source.size() - from) + (source.size() - from) / 8);
    std::size_t copied = from;  // everything before this position is in `tail` or the head
    std::size_t at = from;
    while (at < source.size()) {
        const std::size_t open = source.find('<', at);
        if (open == std::string_view::npos || open + 1 >= source.size()) break;
        if (!is_ascii_letter(source[open + 1])) {
            at = open + 1;
            continue;
        }
        std::size_t name_end = open + 1;
        while (name_end < source.size() && is_name_char(source[name_end])) ++name_end;
        const std::size_t close = source.find('>', name_end);
        const std::string_view rest =
            close == std::string_view::npos ? source.substr(name_end) : source.substr(name_end, close - name_end);
        if (rest.find(kScreenOnlyAttr) == std::string_view::npos) {
            tail.append(source.substr(copied, name_end - copied));
            tail.append(kInsert);
            copied = name_end;
        }
        if (close == std::string_view::npos) break;
        at = close + 1;
    }
    if (copied == from) return;  // nothing to mark
    tail.append(source.substr(copied));
    text.resize(from);
    text += tail;
}

std::string item_nid(const std::string& self) { return "idml:" + self; }

}  // namespace idml::proxy
