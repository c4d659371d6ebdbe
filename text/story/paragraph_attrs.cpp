// Resolving the composition settings of a paragraph.
#include "text/story/paragraph_attrs.h"

#include <cmath>
#include <tuple>

#include "foundation/ascii_trim.h"
#include "idml/model/style_model.h"
#include "idml/resources/languages.h"
#include "text/composer/first_baseline.h"
#include "text/story/attr_cascade.h"
#include "text/story/cjk_attrs.h"
#include "text/story/decoration_paints.h"
#include "text/story/grep_styles.h"
#include "text/story/list_attrs.h"
#include "text/story/story_numbers.h"
#include "text/story/style_list_xml.h"
#include "text/story/style_memo.h"

namespace idml::proxy {

namespace {

bool given(const CascadeHit& h) { return h.found && !h.value.empty(); }
double number(const CascadeHit& h, double fallback) {
    return h.found ? number_or(h.value, fallback) : fallback;
}
// Truncated toward zero and saturated into 32 bits; the fallback for "nan" or "inf".
std::int32_t integer(const CascadeHit& h, std::int32_t fallback) {
    return h.found ? int32_or(h.value, fallback) : fallback;
}
bool flag(const CascadeHit& h) {
    if (!h.found) return false;
    const std::string t = qv::trim_ascii_whitespace(h.value);
    return t == "true" || t == "1";
}
bool flag_on_by_default(const CascadeHit& h) { return !given(h) || flag(h); }
void text(const CascadeHit& h, std::string& member) { member = cascade_text_or(h, member); }

double corner_radius(const CascadeHit& option, const CascadeHit& radius) {
    if (!given(option) || qv::trim_ascii_whitespace(option.value) == "None") return 0;
    return number(radius, 0);
}

std::string paint_or_none(DocModel& model, const std::string& color, double tint) {
    std::string paint = swatch_paint(model, color, tint);
    return paint.empty() ? "none" : paint;
}

const std::vector<std::string>& para_names() {
    static const std::vector<std::string> names = {
        "Justification", "LeftIndent", "RightIndent", "FirstLineIndent", "SpaceBefore",
        "SpaceAfter", "StartParagraph", "Hyphenation", "HyphenateWordsLongerThan",
        "HyphenateAfterFirst", "HyphenateBeforeLast", "HyphenateCapitalizedWords",
        "HyphenateLastWord", "HyphenateLadderLimit", "HyphenationZone", "HyphenateAcrossColumns",
        "MinimumWordSpacing", "DesiredWordSpacing", "MaximumWordSpacing", "MinimumLetterSpacing",
        "DesiredLetterSpacing", "MaximumLetterSpacing", "MinimumGlyphScaling",
        "DesiredGlyphScaling", "MaximumGlyphScaling", "SingleWordJustification", "Composer",
        "BalanceRaggedLines", "LastLineIndent", "DropCapCharacters", "DropCapLines",
        "DropcapDetail", "KeepLinesTogether", "KeepAllLinesTogether", "KeepFirstLines",
        "KeepLastLines", "KeepWithNext", "KeepWithPrevious", "KeepRuleAboveInFrame", "RuleAbove",
        "RuleBelow", "ParagraphShadingOn", "ParagraphBorderOn", "SpanColumnType",
        "SpanSplitColumnCount", "GridAlignment", "GridAlignFirstLineOnly", "ParagraphDirection",
        "ParagraphJustification", "ParagraphKashidaWidth"};
    return names;
}

enum P {
    kJustification, kLeftIndent, kRightIndent, kFirstLineIndent, kSpaceBefore, kSpaceAfter,
    kStartParagraph, kHyphenation, kWordsLongerThan, kAfterFirst, kBeforeLast, kCapitalized,
    kLastWord, kLadder, kZone, kAcrossColumns, kMinWord, kDesWord, kMaxWord, kMinLetter,
    kDesLetter, kMaxLetter, kMinGlyph, kDesGlyph, kMaxGlyph, kSingleWord, kComposer, kBalance,
    kLastLineIndent, kDropChars, kDropLines, kDropDetail, kKeepTogether, kKeepAll, kKeepFirst,
    kKeepLast, kKeepNext, kKeepPrevious, kKeepRuleInFrame, kRuleAbove, kRuleBelow, kShadingOn,
    kBorderOn, kSpanType, kSpanCount, kGridAlignment, kGridFirstLine, kDirection,
    kParaJustification, kKashida
};

void read_span_columns(DocModel& model, const PartNodeRef& paragraph,
                       const std::vector<CascadeHit>& v, ResolvedParaAttrs& r) {
    if (given(v[kSpanType])) (void)span_column_code(qv::trim_ascii_whitespace(v[kSpanType].value), r.span_column_type);
    if (given(v[kSpanCount]) && qv::trim_ascii_whitespace(v[kSpanCount].value) != "All") {
        const std::int32_t n = integer(v[kSpanCount], 0);
        r.span_split_column_count = n >= 1 && n <= 40 ? n : 0;
    }
    if (r.span_column_type == 0) return;
    static const std::vector<std::string> names = {"SpanColumnMinSpaceBefore",
                                                   "SpanColumnMinSpaceAfter",
                                                   "SplitColumnInsideGutter",
                                                   "SplitColumnOutsideGutter"};
    const std::vector<CascadeHit> s = resolve_attrs(model, paragraph, PartNodeRef{}, names);
    const auto at_least_zero = [](double value, double fallback) {
        return value >= 0 ? value : fallback;
    };
    r.span_min_space_before = at_least_zero(number(s[0], 0), 0);
    r.span_min_space_after = at_least_zero(number(s[1], 0), 0);
    r.split_inside_gutter = at_least_zero(number(s[2], 6), 6);
    r.split_outside_gutter = at_least_zero(number(s[3], 0), 0);
}

void read_shading(DocModel& model, const PartNodeRef& paragraph, ResolvedParaAttrs& r) {
    static const std::vector<std::string> names = {
        "ParagraphShadingColor", "ParagraphShadingTint", "ParagraphShadingOverprint",
        "ParagraphShadingWidth", "ParagraphShadingLeftOffset", "ParagraphShadingRightOffset",
        "ParagraphShadingTopOffset", "ParagraphShadingBottomOffset",
        "ParagraphShadingTopOrigin", "ParagraphShadingBottomOrigin",
        "ParagraphShadingClipToFrame", "ParagraphShadingSuppressPrinting",
        "ParagraphShadingTopLeftCornerOption", "ParagraphShadingTopLeftCornerRadius",
        "ParagraphShadingTopRightCornerOption", "ParagraphShadingTopRightCornerRadius",
        "ParagraphShadingBottomLeftCornerOption", "ParagraphShadingBottomLeftCornerRadius",
        "ParagraphShadingBottomRightCornerOption", "ParagraphShadingBottomRightCornerRadius"};
    const std::vector<CascadeHit> v = resolve_attrs(model, paragraph, PartNodeRef{}, names);
    text(v[0], r.shading_color);
    r.shading_tint = number(v[1], 20);
    r.shading_overprint = flag(v[2]);
    text(v[3], r.shading_width);
    r.shading_left_offset = number(v[4], 0);
    r.shading_right_offset = number(v[5], 0);
    r.shading_top_offset = number(v[6], 0);
    r.shading_bottom_offset = number(v[7], 0);
    text(v[8], r.shading_top_origin);
    text(v[9], r.shading_bottom_origin);
    r.shading_clip_to_frame = flag(v[10]);
    r.shading_suppress_printing = flag(v[11]);
    r.shading_top_left_radius = corner_radius(v[12], v[13]);
    r.shading_top_right_radius = corner_radius(v[14], v[15]);
    r.shading_bottom_left_radius = corner_radius(v[16], v[17]);
    r.shading_bottom_right_radius = corner_radius(v[18], v[19]);
    r.shading_paint = paint_or_none(model, r.shading_color, r.shading_tint);
}

void read_border(DocModel& model, const PartNodeRef& paragraph, ParagraphBorder& b) {
    static const std::vector<std::string> names = {
        "ParagraphBorderColor", "ParagraphBorderTint", "ParagraphBorderOverprint",
        "ParagraphBorderGapColor", "ParagraphBorderGapTint", "ParagraphBorderGapOverprint",
        "ParagraphBorderType", "ParagraphBorderWidth", "ParagraphBorderTopLineWeight",
        "ParagraphBorderBottomLineWeight", "ParagraphBorderLeftLineWeight",
        "ParagraphBorderRightLineWeight", "ParagraphBorderLeftOffset",
        "ParagraphBorderRightOffset", "ParagraphBorderTopOffset", "ParagraphBorderBottomOffset",
        "ParagraphBorderTopOrigin", "ParagraphBorderBottomOrigin",
        "ParagraphBorderTopLeftCornerOption", "ParagraphBorderTopLeftCornerRadius",
        "ParagraphBorderTopRightCornerOption", "ParagraphBorderTopRightCornerRadius",
        "ParagraphBorderBottomLeftCornerOption", "ParagraphBorderBottomLeftCornerRadius",
        "ParagraphBorderBottomRightCornerOption", "ParagraphBorderBottomRightCornerRadius",
        "ParagraphBorderDisplayIfSplits", "MergeConsecutiveParaBorders"};
    const std::vector<CascadeHit> v = resolve_attrs(model, paragraph, PartNodeRef{}, names);
    text(v[0], b.color);
    b.tint = number(v[1], -1);
    b.overprint = flag(v[2]);
    text(v[3], b.gap_color);
    b.gap_tint = number(v[4], -1);
    b.gap_overprint = flag(v[5]);
    text(v[6], b.type);
    text(v[7], b.width);
    for (int i = 0; i < 4; ++i) b.line_weights[i] = number(v[8 + i], 1);
    for (int i = 0; i < 4; ++i) b.offsets[i] = number(v[12 + i], 0);
    text(v[16], b.top_origin);
    text(v[17], b.bottom_origin);
    for (int i = 0; i < 4; ++i) b.corner_radii[i] = corner_radius(v[18 + 2 * i], v[19 + 2 * i]);
    b.display_if_splits = flag(v[26]);
    b.merge_consecutive = flag_on_by_default(v[27]);
    b.paint = paint_or_none(model, b.color, b.tint);
    b.gap_paint = paint_or_none(model, b.gap_color, b.gap_tint);
    b.stroke_kind = model.stroke_style_kind(b.type, b.dash);
}

bool all_lists(const ParagraphStyleLists& l) { return l.has_nested && l.has_grep && l.has_line; }

// Whether an expression compiles, asked once per expression while a memo for this story is
// installed: a style's GREP list recurs on every paragraph that applies the style.
bool grep_compiles(DocModel& model, std::int32_t part, const std::string& expression) {
    StyleMemo* memo = installed_style_memo_for(model, part);
    if (!memo) return check_grep_expression(expression, nullptr);
    const auto it = memo->grep_checks.find(expression);
    if (it != memo->grep_checks.end()) return it->second;
    const bool ok = check_grep_expression(expression, nullptr);
    memo->grep_checks.emplace(expression, ok);
    return ok;
}

// The paragraph range's own lists first, then its paragraph style's Based On chain, each list
// taken from the first element that declares it.
void read_paragraph_style_lists(DocModel& model, const PartNodeRef& paragraph,
                                ResolvedParaAttrs& r) {
    const svgscene::Node* element =
        paragraph.part >= 0 && paragraph.node != 0 ? model.resolve(paragraph) : nullptr;
    if (!element) return;
    take_style_lists(r.style_lists, element);
    const PartNodeRef ref = model.find_self_checked(element->attr("AppliedParagraphStyle"));
    if (!all_lists(r.style_lists) && ref.part >= 0) {
        const StyleModel style(PageItemModel(&model, ref.part, ref.node));
        for (const StyleModel& link : style.based_on_chain()) {
            take_style_lists(r.style_lists, link.node());
            if (all_lists(r.style_lists)) break;
        }
    }
    for (const GrepStyle& g : r.style_lists.grep)
        if (!g.expression.empty() && !grep_compiles(model, paragraph.part, g.expression))
            r.invalid_grep_expressions.push_back(g.expression);
}

}  // namespace

bool span_column_code(const std::string& text, std::int32_t& code) {
    if (text == "SingleColumn") code = 0;
    else if (text == "SpanColumns") code = 1;
    else if (text == "SplitColumns") code = 2;
    else return false;
    return true;
}

bool ResolvedParaAttrs::same_decorations(const ResolvedParaAttrs& o) const {
    const auto shading = [](const ResolvedParaAttrs& r) {
        return std::tie(r.shading_on, r.shading_color, r.shading_paint, r.shading_tint,
                        r.shading_overprint, r.shading_width, r.shading_left_offset,
                        r.shading_right_offset, r.shading_top_offset, r.shading_bottom_offset,
                        r.shading_top_origin, r.shading_bottom_origin, r.shading_clip_to_frame,
                        r.shading_suppress_printing, r.shading_top_left_radius,
                        r.shading_top_right_radius, r.shading_bottom_left_radius,
                        r.shading_bottom_right_radius);
    };
    return rule_above == o.rule_above && rule_below == o.rule_below && border == o.border &&
           shading(*this) == shading(o);
}

ResolvedParaAttrs resolve_para_attrs(DocModel& model, const PartNodeRef& paragraph,
                                     const PartNodeRef& character, double size) {
    ResolvedParaAttrs r;
    const std::vector<CascadeHit> v = resolve_attrs(model, paragraph, PartNodeRef{}, para_names());
    static const std::vector<std::string> char_names = {"Leading", "AutoLeading",
                                                        "AppliedLanguage"};
    const std::vector<CascadeHit> c = resolve_attrs(model, paragraph, character, char_names);

    text(v[kJustification], r.justification);
    r.left_indent = number(v[kLeftIndent], 0);
    r.right_indent = number(v[kRightIndent], 0);
    r.first_line_indent = number(v[kFirstLineIndent], 0);
    r.space_before = number(v[kSpaceBefore], 0);
    r.space_after = number(v[kSpaceAfter], 0);
    text(v[kStartParagraph], r.start_paragraph);
    r.breaks_before = given(v[kStartParagraph]) &&
                      qv::trim_ascii_whitespace(v[kStartParagraph].value) != "Anywhere";
    text(v[kDirection], r.paragraph_direction);
    text(v[kParaJustification], r.paragraph_justification);
    r.kashida_width = number(v[kKashida], 2);
    if (!(r.kashida_width > 0)) r.kashida_width = 0;
    r.last_line_indent = number(v[kLastLineIndent], 0);
    r.drop_cap_characters = integer(v[kDropChars], 0);
    r.drop_cap_lines = integer(v[kDropLines], 0);
    r.dropcap_detail = integer(v[kDropDetail], 0);

    // Leading: an explicit positive number wins; otherwise a non-default AutoLeading becomes a
    // fixed leading at this size, and 120 % leaves the composer's own automatic leading.
    const CascadeHit& leading = c[0];
    const double auto_leading = number(c[1], 120);
    const std::string leading_text = qv::trim_ascii_whitespace(leading.value);
    if (leading.found && leading_text != "Auto") {
        double value = 0;
        if (parse_finite_number(leading_text, value) && value > 0) {
            r.auto_leading = false;
            r.leading = value;
        }
    } else if (auto_leading != 120 && auto_leading > 0) {
        const double value = std::round(auto_leading * size / 100 * 100) / 100;
        if (std::isfinite(value)) {
            r.auto_leading = false;
            r.leading = value;
        }
    }

    r.hyphenation = flag(v[kHyphenation]);
    r.hyphenate_words_longer_than = integer(v[kWordsLongerThan], 5);
    r.hyphenate_after_first = integer(v[kAfterFirst], 2);
    r.hyphenate_before_last = integer(v[kBeforeLast], 2);
    r.hyphenate_capitalized_words = flag_on_by_default(v[kCapitalized]);
    r.hyphenate_last_word = flag_on_by_default(v[kLastWord]);
    r.hyphenate_ladder_limit = integer(v[kLadder], 0);
    r.hyphenation_zone = number(v[kZone], 0);
    r.hyphenate_across_columns = flag_on_by_default(v[kAcrossColumns]);
    r.hyphenation_resolved = true;
    const std::string language = c[2].found ? qv::trim_ascii_whitespace(c[2].value) : "";
    r.hyphenation_language = language.empty() ? "" : language_locale(language);

    r.minimum_word_spacing = number(v[kMinWord], 100);
    r.desired_word_spacing = number(v[kDesWord], 100);
    r.maximum_word_spacing = number(v[kMaxWord], 100);
    r.minimum_letter_spacing = number(v[kMinLetter], 0);
    r.desired_letter_spacing = number(v[kDesLetter], 0);
    r.maximum_letter_spacing = number(v[kMaxLetter], 0);
    r.minimum_glyph_scaling = number(v[kMinGlyph], 100);
    r.desired_glyph_scaling = number(v[kDesGlyph], 100);
    r.maximum_glyph_scaling = number(v[kMaxGlyph], 100);

    const std::string single = v[kSingleWord].found ? qv::trim_ascii_whitespace(v[kSingleWord].value) : "";
    r.single_word_justification = single == "LeftAlign"     ? "l"
                                  : single == "CenterAlign" ? "c"
                                  : single == "RightAlign"  ? "r"
                                                            : "j";
    r.balance_ragged_lines = given(v[kBalance]) &&
                             qv::trim_ascii_whitespace(v[kBalance].value) != "NoBalancing";
    r.composer = v[kComposer].found ? v[kComposer].value : "";
    r.tab_stops = paragraph_tab_list(model, paragraph).stops;

    r.keep_lines_together = flag(v[kKeepTogether]);
    r.keep_all_lines_together = flag(v[kKeepAll]);
    r.keep_first_lines = integer(v[kKeepFirst], 2);
    r.keep_last_lines = integer(v[kKeepLast], 2);
    r.keep_with_next = integer(v[kKeepNext], 0);
    r.keep_with_previous = flag(v[kKeepPrevious]);

    r.grid_alignment = v[kGridAlignment].found
                           ? svgscene::parse_grid_align_mode(v[kGridAlignment].value)
                           : 0;
    r.grid_align_first_line_only = flag(v[kGridFirstLine]);
    r.cjk = resolve_cjk_para_attrs(model, paragraph, character);

    r.rule_above.on = flag(v[kRuleAbove]);
    r.rule_below.on = flag(v[kRuleBelow]);
    r.rule_above.keep_in_frame = flag(v[kKeepRuleInFrame]);
    r.shading_on = flag(v[kShadingOn]);
    r.border.on = flag(v[kBorderOn]);
    read_span_columns(model, paragraph, v, r);
    const ParaAttrContext context{&model, paragraph, PartNodeRef{}, {}};
    if (r.rule_above.on) read_paragraph_rule(context, r.rule_above, "RuleAbove");
    if (r.rule_below.on) read_paragraph_rule(context, r.rule_below, "RuleBelow");
    if (r.shading_on) read_shading(model, paragraph, r);
    if (r.border.on) read_border(model, paragraph, r.border);
    read_paragraph_style_lists(model, paragraph, r);
    r.list = resolve_list_attrs(model, paragraph);
    return r;
}

}  // namespace idml::proxy
