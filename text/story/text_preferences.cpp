// Reading the document's text preferences.
#include "text/story/text_preferences.h"

#include "foundation/ascii_trim.h"
#include "text/story/story_numbers.h"

namespace idml {

TextPreferences read_text_preference(DocModel& model) {
    TextPreferences p;
    const svgscene::Node* e = model.preference("TextPreference");
    if (!e) return p;
    p.present = true;
    struct Flag {
        const char* name;
        bool TextPreferences::*member;
    };
    static const Flag kFlags[] = {
        {"TypographersQuotes", &TextPreferences::typographers_quotes},
        {"HighlightHjViolations", &TextPreferences::highlight_hj_violations},
        {"HighlightKeeps", &TextPreferences::highlight_keeps},
        {"HighlightSubstitutedGlyphs", &TextPreferences::highlight_substituted_glyphs},
        {"HighlightCustomSpacing", &TextPreferences::highlight_custom_spacing},
        {"HighlightSubstitutedFonts", &TextPreferences::highlight_substituted_fonts},
        {"HighlightKinsoku", &TextPreferences::highlight_kinsoku},
        {"UseOpticalSize", &TextPreferences::use_optical_size},
        {"UseParagraphLeading", &TextPreferences::use_paragraph_leading},
        {"ShowInvisibles", &TextPreferences::show_invisibles},
        {"JustifyTextWraps", &TextPreferences::justify_text_wraps},
        {"AbutTextToTextWrap", &TextPreferences::abut_text_to_text_wrap},
        {"ZOrderTextWrap", &TextPreferences::z_order_text_wrap},
        {"LinkTextFilesWhenImporting", &TextPreferences::link_text_files_when_importing},
        {"QuoteCharactersRotatedInVertical",
         &TextPreferences::quote_characters_rotated_in_vertical},
        {"UseNewVerticalScaling", &TextPreferences::use_new_vertical_scaling},
        {"UseCidMojikumi", &TextPreferences::use_cid_mojikumi},
        {"EnableStylePreviewMode", &TextPreferences::enable_style_preview_mode},
        {"SmartTextReflow", &TextPreferences::smart_text_reflow},
        {"LimitToMasterTextFrames", &TextPreferences::limit_to_master_text_frames},
        {"PreserveFacingPageSpreads", &TextPreferences::preserve_facing_page_spreads},
        {"DeleteEmptyPages", &TextPreferences::delete_empty_pages}};
    struct Number {
        const char* name;
        double TextPreferences::*member;
    };
    static const Number kNumbers[] = {
        {"SuperscriptSize", &TextPreferences::superscript_size},
        {"SuperscriptPosition", &TextPreferences::superscript_position},
        {"SubscriptSize", &TextPreferences::subscript_size},
        {"SubscriptPosition", &TextPreferences::subscript_position},
        {"SmallCap", &TextPreferences::small_cap},
        {"LeadingKeyIncrement", &TextPreferences::leading_key_increment},
        {"BaselineShiftKeyIncrement", &TextPreferences::baseline_shift_key_increment},
        {"KerningKeyIncrement", &TextPreferences::kerning_key_increment}};
    for (const svgscene::Attribute& a : e->attrs) {
        const std::string_view name = svgscene::local_name(a.name);
        if (name == "Self") continue;
        const std::string value = qv::trim_ascii_whitespace(a.value);
        bool known = false;
        for (const Flag& f : kFlags) {
            if (name != f.name) continue;
            known = true;
            if (value == "true") p.*f.member = true;
            else if (value == "false") p.*f.member = false;
        }
        for (const Number& n : kNumbers) {
            if (name != n.name) continue;
            known = true;
            p.*n.member = proxy::number_or(value, p.*n.member);
        }
        if (name == "AddPages") {
            known = true;
            if (!value.empty()) p.add_pages = value;
        }
        if (!known) p.other_attributes.emplace_back(std::string(name), a.value);
    }
    return p;
}

}  // namespace idml
