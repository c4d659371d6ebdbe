#pragma once
// The document's footnote options (numbering, markers, spacing and the separator rule) and the
// marker text a footnote number shows at its reference and at the start of its text.

#include <cstdint>
#include <string>

namespace idml {

class DocModel;

struct FootnoteOptions {
    std::string numbering_style = "Arabic";
    std::string restart_numbering = "DontRestart";
    std::int32_t start_at = 1;
    std::string prefix;
    std::string suffix;
    std::string show_prefix_suffix = "NoPrefixSuffix";
    std::string separator_text = "\t";
    double space_between = 0;
    double spacer = 0;
    bool eos_placement = false;
    bool rule_on = true;
    double rule_line_weight = 1;
    double rule_tint = 100;
    double rule_left_indent = 0;
    double rule_width = 72;
    double rule_offset = 0;
    std::string rule_color = "Color/Black";
};

// The document's FootnoteOption preference; the defaults above for what it does not say.
[[nodiscard]] FootnoteOptions read_footnote_options(DocModel& document);

// The number in the numbering style, with the prefix and suffix where the options show them
// (`at_reference`: in the text; otherwise at the start of the footnote).
[[nodiscard]] std::string footnote_marker_text(const FootnoteOptions& options, std::int32_t number,
                                               bool at_reference);

}  // namespace idml
