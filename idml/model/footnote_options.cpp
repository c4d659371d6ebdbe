#include "idml/model/footnote_options.h"

#include <cmath>
#include <cstdlib>

#include "idml/model/doc_model.h"
#include "svgscene/core/number_text.h"

namespace idml {

namespace {

std::string text_of(const svgscene::Node& n, const char* name, const std::string& fallback) {
    const svgscene::AttrValue v = n.attr_opt(name);
    return v.present ? v.value : fallback;
}

double number_of(const svgscene::Node& n, const char* name, double fallback) {
    const svgscene::AttrValue v = n.attr_opt(name);
    double d = 0;
    return v.present && svgscene::read_whole_number(v.value, d) && std::isfinite(d) ? d : fallback;
}

std::string roman(std::int32_t n, bool upper) {
    if (n <= 0 || n >= 4000) return std::to_string(n);
    static const std::pair<int, const char*> table[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string out;
    for (const auto& [value, digits] : table)
        while (n >= value) {
            out += digits;
            n -= value;
        }
    if (upper)
        for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string letters(std::int32_t n, bool upper) {
    if (n <= 0) return std::to_string(n);
    std::string out;
    while (n > 0) {
        --n;
        out.insert(out.begin(), static_cast<char>((upper ? 'A' : 'a') + n % 26));
        n /= 26;
    }
    return out;
}

}  // namespace

FootnoteOptions read_footnote_options(DocModel& document) {
    FootnoteOptions out;
    const svgscene::Node* p = document.preference("FootnoteOption");
    if (!p) return out;
    out.numbering_style = text_of(*p, "FootnoteNumberingStyle", out.numbering_style);
    out.restart_numbering = text_of(*p, "RestartNumbering", out.restart_numbering);
    const double start = number_of(*p, "StartAt", 1);
    out.start_at = start >= -1e9 && start <= 1e9 ? static_cast<std::int32_t>(start) : 1;
    out.prefix = text_of(*p, "Prefix", "");
    out.suffix = text_of(*p, "Suffix", "");
    out.show_prefix_suffix = text_of(*p, "ShowPrefixAndSuffix", out.show_prefix_suffix);
    out.separator_text = text_of(*p, "SeparatorText", out.separator_text);
    out.space_between = number_of(*p, "SpaceBetween", 0);
    out.spacer = number_of(*p, "Spacer", 0);
    out.eos_placement = text_of(*p, "EosPlacement", "false") == "true";
    out.rule_on = text_of(*p, "RuleOn", "true") == "true";
    out.rule_line_weight = number_of(*p, "RuleLineWeight", 1);
    out.rule_tint = number_of(*p, "RuleTint", 100);
    out.rule_left_indent = number_of(*p, "RuleLeftIndent", 0);
    out.rule_width = number_of(*p, "RuleWidth", 72);
    out.rule_offset = number_of(*p, "RuleOffset", 0);
    out.rule_color = text_of(*p, "RuleColor", out.rule_color);
    return out;
}

std::string footnote_marker_text(const FootnoteOptions& options, std::int32_t number,
                                 bool at_reference) {
    const std::string& style = options.numbering_style;
    std::string digits;
    if (style == "UpperRoman") digits = roman(number, true);
    else if (style == "LowerRoman") digits = roman(number, false);
    else if (style == "UpperLetters") digits = letters(number, true);
    else if (style == "LowerLetters") digits = letters(number, false);
    else digits = std::to_string(number);
    const std::string& show = options.show_prefix_suffix;
    const bool affixes = show == "PrefixSuffixBoth" ||
                         (at_reference ? show == "PrefixSuffixInText"
                                       : show == "PrefixSuffixInFootnote");
    return affixes ? options.prefix + digits + options.suffix : digits;
}

}  // namespace idml
