#include "svgscene/geometry/svg_source_css.h"

namespace svgscene {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_source_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_source_space(s.back())) s.remove_suffix(1);
    return s;
}

std::string without_space(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s)
        if (!is_source_space(ch)) out += ch;
    return out;
}

}  // namespace

const std::unordered_set<std::string>& inlinable_css_properties() {
    static const std::unordered_set<std::string> properties{
        "fill",           "stroke",         "stroke-width",  "stroke-linecap",
        "stroke-linejoin", "stroke-miterlimit", "stroke-dasharray", "stroke-dashoffset",
        "opacity",        "fill-opacity",   "stroke-opacity", "fill-rule",
        "clip-rule",      "font-family",    "font-size",     "font-weight",
        "font-style",     "letter-spacing", "text-anchor",   "baseline-shift",
        "font-variation-settings", "font-stretch", "mix-blend-mode", "stop-color",
        "stop-opacity",   "display",        "visibility"};
    return properties;
}

CssSelector parse_css_selector(std::string_view text) {
    CssSelector sel;
    const std::string s = without_space(text);
    if (s.empty() || s.find_first_of("[]()*+:>~") != std::string::npos) return sel;
    const std::size_t first = s.find_first_of(".#");
    sel.type = std::string(local_name(std::string_view(s).substr(0, first)));
    bool has_id = false;
    std::size_t pos = first;
    while (pos != std::string::npos && pos < s.size()) {
        const char marker = s[pos];
        const std::size_t next = s.find_first_of(".#", pos + 1);
        const std::string token =
            s.substr(pos + 1, (next == std::string::npos ? s.size() : next) - pos - 1);
        if (token.empty()) return sel;
        if (marker == '.') {
            sel.classes.push_back(token);
        } else {
            if (has_id) return sel;
            has_id = true;
            sel.id = token;
        }
        pos = next;
    }
    sel.specificity = (has_id ? 10000 : 0) + 100 * static_cast<std::int32_t>(sel.classes.size()) +
                      (sel.type.empty() ? 0 : 1);
    sel.valid = true;
    return sel;
}

std::vector<CssDeclaration> parse_css_declarations(std::string_view text) {
    std::vector<CssDeclaration> out;
    const auto& table = inlinable_css_properties();
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t semi = text.find(';', pos);
        if (semi == std::string_view::npos) semi = text.size();
        const std::string_view piece = text.substr(pos, semi - pos);
        pos = semi + 1;
        const std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view prop = trim(piece.substr(0, colon));
        const std::string_view value = trim(piece.substr(colon + 1));
        if (prop.empty() || value.empty()) continue;
        std::string lower(prop);
        for (char& ch : lower)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        if (!table.count(lower)) continue;
        out.push_back(CssDeclaration{std::move(lower), std::string(value)});
    }
    return out;
}

void parse_style_sheet(std::string_view sheet, std::int32_t& next_rule_number,
                       std::vector<CssRule>& rules, PreparedSvgSource& result) {
    std::size_t pos = 0;
    while (pos < sheet.size()) {
        if (sheet.compare(pos, 2, "/*") == 0) {
            const std::size_t close = sheet.find("*/", pos + 2);
            if (close == std::string_view::npos) return;
            pos = close + 2;
            continue;
        }
        if (is_source_space(sheet[pos])) {
            ++pos;
            continue;
        }
        const std::size_t brace = sheet.find('{', pos);
        if (brace == std::string_view::npos) return;
        const std::string_view prelude = sheet.substr(pos, brace - pos);
        const std::size_t close = sheet.find('}', brace + 1);
        const std::string_view body =
            sheet.substr(brace + 1, (close == std::string_view::npos ? sheet.size() : close) -
                                        brace - 1);
        pos = close == std::string_view::npos ? sheet.size() : close + 1;

        std::size_t lead = 0;
        while (lead < prelude.size() && is_source_space(prelude[lead])) ++lead;
        const std::string_view head = prelude.substr(lead);
        if (!head.empty() && head.front() == '@') {
            ++result.skipped;
            result.warnings.push_back("unsupported at-rule skipped: " +
                                      std::string(head.substr(0, 24)));
            continue;
        }
        CssRule rule;
        rule.number = next_rule_number++;
        rule.declarations = parse_css_declarations(body);
        bool any_valid = false, any_invalid = false;
        std::size_t start = 0;
        while (start <= prelude.size()) {
            std::size_t comma = prelude.find(',', start);
            if (comma == std::string_view::npos) comma = prelude.size();
            const std::string_view piece = prelude.substr(start, comma - start);
            start = comma + 1;
            if (trim(piece).empty()) continue;
            CssSelector sel = parse_css_selector(piece);
            if (sel.valid) {
                any_valid = true;
                rule.selectors.push_back(std::move(sel));
            } else {
                any_invalid = true;
            }
        }
        ++result.rules_read;
        if (any_valid) ++result.rules_usable;
        if (any_invalid) {
            ++result.skipped;
            result.warnings.push_back("unsupported selector left unapplied: " +
                                      without_space(prelude).substr(0, 41));
        }
        if (!rule.selectors.empty() && !rule.declarations.empty()) rules.push_back(std::move(rule));
    }
}

}  // namespace svgscene
