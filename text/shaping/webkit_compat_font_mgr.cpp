// CSS family lists: split at every comma (quotes do not protect commas, as in the browsers this
// copies), trim, unquote once, map generic families, and ask the base for each entry in turn.
#include "text/shaping/webkit_compat_font_mgr.h"

#include <cstring>

namespace ovrafont {
namespace {

bool css_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::string trimmed_unquoted(const std::string& entry) {
    std::size_t b = 0, e = entry.size();
    while (b < e && css_space(entry[b])) ++b;
    while (e > b && css_space(entry[e - 1])) --e;
    std::string s = entry.substr(b, e - b);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

const char* generic_family(const std::string& entry) {
    std::string lower = entry;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    static const struct {
        const char* generic;
        const char* family;
    } table[] = {{"serif", "Times"},           {"sans-serif", "Helvetica"},
                 {"monospace", "Courier"},      {"cursive", "Apple Chancery"},
                 {"fantasy", "Papyrus"},        {"system-ui", "Helvetica Neue"}};
    for (const auto& row : table)
        if (lower == row.generic) return row.family;
    return nullptr;
}

}  // namespace

WebKitCompatFontMgr::WebKitCompatFontMgr(std::shared_ptr<const gfx::FontMgr> base)
    : base_(std::move(base)) {}

int WebKitCompatFontMgr::count_families() const { return base_ ? base_->count_families() : 0; }

std::string WebKitCompatFontMgr::family_name(int index) const {
    return base_ ? base_->family_name(index) : std::string();
}

std::vector<std::shared_ptr<gfx::Typeface>> WebKitCompatFontMgr::match_family(
    const std::string& family) const {
    return base_ ? base_->match_family(family) : std::vector<std::shared_ptr<gfx::Typeface>>{};
}

std::shared_ptr<gfx::Typeface> WebKitCompatFontMgr::match_family_style(
    const std::string& family, gfx::FontStyle style) const {
    return base_ ? base_->match_family_style(family, style) : nullptr;
}

std::shared_ptr<gfx::Typeface> WebKitCompatFontMgr::match_family_style_character(
    const std::string& family, gfx::FontStyle style, const std::vector<std::string>& bcp47,
    std::uint32_t character) const {
    return base_ ? base_->match_family_style_character(family, style, bcp47, character) : nullptr;
}

std::shared_ptr<gfx::Typeface> WebKitCompatFontMgr::make_from_data(std::string bytes,
                                                                   int index) const {
    return base_ ? base_->make_from_data(std::move(bytes), index) : nullptr;
}

std::shared_ptr<gfx::Typeface> WebKitCompatFontMgr::make_from_file(const std::string& path,
                                                                   int index) const {
    return base_ ? base_->make_from_file(path, index) : nullptr;
}

std::shared_ptr<gfx::Typeface> WebKitCompatFontMgr::typeface_for(const std::string& family,
                                                                 gfx::FontStyle style) const {
    if (!base_) return nullptr;
    if (auto t = base_->match_family_style(family, style)) return t;
    return base_->legacy_make_typeface(family, style);
}

std::shared_ptr<gfx::Typeface> WebKitCompatFontMgr::legacy_make_typeface(
    const std::string& family_list, gfx::FontStyle style) const {
    std::size_t start = 0;
    while (!family_list.empty() && start <= family_list.size()) {
        std::size_t comma = family_list.find(',', start);
        if (comma == std::string::npos) comma = family_list.size();
        const std::string entry = trimmed_unquoted(family_list.substr(start, comma - start));
        start = comma + 1;
        if (entry.empty()) continue;
        if (const char* mapped = generic_family(entry)) return typeface_for(mapped, style);
        if (base_) {
            if (auto t = base_->match_family_style(entry, style)) return t;
        }
    }
    return typeface_for("Times", style);
}

}  // namespace ovrafont
