#pragma once
// The small fixed subset of CSS that SVG source preparation applies: type, class and id
// selectors, and declarations of the presentation properties in inlinable_css_properties().

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "svgscene/core/node.h"
#include "svgscene/geometry/svg_source_prepare.h"

namespace svgscene {

struct CssSelector {
    std::string type;  // local name, empty for any element
    std::string id;
    std::vector<std::string> classes;
    std::int32_t specificity = 0;
    bool valid = false;
};

struct CssDeclaration {
    std::string property;  // lower case
    std::string value;
};

struct CssRule {
    std::vector<CssSelector> selectors;  // valid ones only
    std::vector<CssDeclaration> declarations;
    std::int32_t number = 0;
};

// The 27 presentation properties a rule may set; built once, read-only afterwards.
const std::unordered_set<std::string>& inlinable_css_properties();

[[nodiscard]] CssSelector parse_css_selector(std::string_view text);
[[nodiscard]] std::vector<CssDeclaration> parse_css_declarations(std::string_view text);

// Reads one style sheet text, appending its surviving rules; rule numbers continue from
// next_rule_number. Counts and warnings go into `result`.
void parse_style_sheet(std::string_view sheet, std::int32_t& next_rule_number,
                       std::vector<CssRule>& rules, PreparedSvgSource& result);

// Exactly tab, line feed, form feed, carriage return and space.
inline bool is_source_space(char ch) {
    return ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r' || ch == ' ';
}

}  // namespace svgscene
