// The ruby, kenten and warichu annotation of runs and the CJK settings of paragraphs.
#include "text/story/cjk_attrs.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "document_ops/text_resources/kinsoku_sets.h"
#include "foundation/ascii_trim.h"
#include "idml/resources/swatch_colour.h"
#include "text/story/attr_cascade.h"
#include "text/story/resolved_text_attrs.h"
#include "text/story/story_numbers.h"
#include "text/story/story_xml.h"

namespace idml {

MojikumiSetDescription resolve_mojikumi_set(DocModel& /*model*/, const std::string& name) {
    MojikumiSetDescription out;
    out.report = "Mojikumi=" + name +
                 ": unknown mojikumi set; the composer's built-in spacing applies";
    return out;
}

}  // namespace idml

namespace idml::proxy {

namespace {

std::int32_t index_in(const std::string& value, std::initializer_list<const char*> table,
                      std::int32_t fallback) {
    std::int32_t i = 0;
    for (const char* word : table) {
        if (value == word) return i;
        ++i;
    }
    return fallback;
}

bool given(const CascadeHit& hit) { return hit.found && !hit.value.empty(); }

bool true_or_one(const CascadeHit& hit) {
    const std::string t = qv::trim_ascii_whitespace(hit.value);
    return t == "true" || t == "1";
}

// The whole text as a finite number truncated and saturated, or the previous value.
template <typename T>
void integer_member(const CascadeHit& hit, T& member) {
    if (!hit.found) return;
    member = static_cast<T>(int32_or(hit.value, static_cast<std::int32_t>(member)));
}

// An unsigned member read through a signed value, so that "-1e30" clamps to 0 rather than
// wrapping.
void unsigned_member(const CascadeHit& hit, std::uint32_t& member, std::int32_t floor) {
    if (!hit.found) return;
    const std::int32_t v = int32_or(hit.value, static_cast<std::int32_t>(member));
    member = static_cast<std::uint32_t>(std::max(v, floor));
}

std::string fill_colour(DocModel& model, const std::string& reference) {
    const std::string t = qv::trim_ascii_whitespace(reference);
    if (t.empty() || t == "Text Color") return "";
    std::string hex;
    bool none = false;
    if (!swatch_rgb_full(model, t, hex, none) || none) return "";
    return hex;
}

const std::string kUnicodeNote =
    "KentenCharacterSet=Unicode but KentenCustomCharacter is not a code point; taken verbatim";

void custom_kenten(AnnotAttrs& a) {
    svgscene::AreaAnnot& z = a.area_annot;
    const std::string& set = a.KentenCharacterSet;
    if (set.empty() || set == "CharacterInput") {
        z.kenten_character = a.KentenCustomCharacter;
    } else if (set == "Unicode") {
        if (const std::uint32_t cp = kenten_code_point(a.KentenCustomCharacter)) {
            z.kenten_character = utf8_of(cp);
        } else {
            z.kenten_character = a.KentenCustomCharacter;
            a.note = kUnicodeNote;
        }
    } else {
        a.note = "KentenCharacterSet=" + set +
                 " names a legacy code table (Shift-JIS / JIS / Kuten) that is not in this "
                 "repository and that Appendix C does not transcribe: the custom kenten "
                 "character is carried and reported, never guessed";
    }
}

void derive_area_annot(DocModel& model, AnnotAttrs& a) {
    svgscene::AreaAnnot& z = a.area_annot;
    z = {};
    z.ruby_on = a.RubyFlag && !a.RubyString.empty();
    z.ruby_text = a.RubyString;
    z.ruby_grouped = a.RubyType == "GroupRuby";
    z.ruby_alignment = index_in(a.RubyAlignment,
                                {"RubyLeft", "RubyCenter", "RubyRight", "RubyFullJustify",
                                 "RubyJIS", "RubyEqualAki", "Ruby1Aki"},
                                4);
    z.ruby_below = a.RubyPosition == "BelowLeft";
    z.ruby_parent_spacing =
        index_in(a.RubyParentSpacing,
                 {"RubyParentNoAdjustment", "RubyParentBothSides", "RubyParent121Aki",
                  "RubyParentEqualAki", "RubyParentFullJustify"},
                 2);
    z.ruby_overhang = a.RubyOverhang;
    z.ruby_overhang_amount =
        index_in(a.RubyParentOverhangAmount,
                 {"None", "RubyOverhangOneRuby", "RubyOverhangHalfRuby", "RubyOverhangOneChar",
                  "RubyOverhangHalfChar", "RubyOverhangNoLimit"},
                 1);
    z.ruby_auto_align = a.RubyAutoAlign;
    z.ruby_auto_scaling = a.RubyAutoScaling;
    z.ruby_parent_scaling = a.RubyParentScalingPercent > 0 ? a.RubyParentScalingPercent : 66;
    z.ruby_font_size = a.RubyFontSize > 0 ? a.RubyFontSize : 0;
    z.ruby_x_scale = a.RubyXScale > 0 ? a.RubyXScale : 100;
    z.ruby_y_scale = a.RubyYScale > 0 ? a.RubyYScale : 100;
    z.ruby_x_offset = a.RubyXOffset;
    z.ruby_y_offset = a.RubyYOffset;
    z.ruby_auto_tcy_digits = a.RubyAutoTcyDigits;
    z.ruby_auto_tcy_include_roman = a.RubyAutoTcyIncludeRoman;
    z.ruby_auto_tcy_auto_scale = a.RubyAutoTcyAutoScale;
    z.ruby_fill = fill_colour(model, a.RubyFill);
    z.ruby_font_family = font_reference_or_empty(a.RubyFont);
    weight_and_style(font_reference_or_empty(a.RubyFontStyle), z.ruby_font_weight,
                     z.ruby_font_slant);
    z.kenten_kind = index_in(a.KentenKind,
                             {"None", "KentenSesameDot", "KentenWhiteSesameDot",
                              "KentenBlackCircle", "KentenWhiteCircle", "KentenBlackTriangle",
                              "KentenWhiteTriangle", "KentenBullseye", "KentenFisheye",
                              "KentenSmallBlackCircle", "KentenSmallWhiteCircle", "Custom"},
                             0);
    if (z.kenten_kind == 11) custom_kenten(a);
    z.kenten_placement = a.KentenPlacement;
    z.kenten_align_left = a.KentenAlignment == "AlignKentenLeft";
    z.kenten_below = a.KentenPosition == "BelowLeft";
    z.kenten_font_size = a.KentenFontSize > 0 ? a.KentenFontSize : 0;
    z.kenten_x_scale = a.KentenXScale > 0 ? a.KentenXScale : 100;
    z.kenten_y_scale = a.KentenYScale > 0 ? a.KentenYScale : 100;
    z.kenten_fill = fill_colour(model, a.KentenFillColor);
    z.kenten_font_family = font_reference_or_empty(a.KentenFont);
    weight_and_style(font_reference_or_empty(a.KentenFontStyle), z.kenten_font_weight,
                     z.kenten_font_slant);
    z.warichu_on = a.Warichu;
    z.warichu_lines = static_cast<std::int32_t>(std::min<std::uint32_t>(a.WarichuLines, 0x7fffffff));
    z.warichu_size = a.WarichuSize > 0 ? a.WarichuSize : 50;
    z.warichu_line_spacing = a.WarichuLineSpacing;
    z.warichu_alignment = index_in(a.WarichuAlignment,
                                   {"Auto", "LeftAlign", "CenterAlign", "RightAlign",
                                    "FullyJustified", "LeftJustified", "CenterJustified",
                                    "RightJustified"},
                                   0);
    z.warichu_chars_before =
        static_cast<std::int32_t>(std::min<std::uint32_t>(a.WarichuCharsBeforeBreak, 0x7fffffff));
    z.warichu_chars_after =
        static_cast<std::int32_t>(std::min<std::uint32_t>(a.WarichuCharsAfterBreak, 0x7fffffff));
}

void fill_kinsoku_lists(DocModel& model, CjkParaAttrs& p) {
    const KinsokuSetDescription d = model.kinsoku_set_cached(p.KinsokuSet);
    p.kinsoku_note = d.report;
    const bool any_list = !d.no_begin.empty() || !d.no_end.empty() || !d.no_separate.empty() ||
                          !d.hanging.empty();
    if (!(d.status == KinsokuSetStatus::built_in ||
          (d.status == KinsokuSetStatus::document && any_list)))
        return;
    const svgscene::KinsokuSpec lists = kinsoku_lists_cached(model.serial(), d);
    p.kinsoku_spec.no_begin = lists.no_begin;
    p.kinsoku_spec.no_end = lists.no_end;
    p.kinsoku_spec.no_separate = lists.no_separate;
    p.kinsoku_spec.hanging = lists.hanging;
}

}  // namespace

// The lists of the last set built on this thread, keyed by the document's never-reused serial
// as well as the set key: two documents may define sets of one key with different characters.
svgscene::KinsokuSpec kinsoku_lists_cached(std::uint64_t model_serial,
                                           const KinsokuSetDescription& d) {
    struct Entry {
        bool filled = false;
        std::uint64_t model_serial = 0;
        std::string key;
        svgscene::KinsokuSpec lists;
    };
    thread_local Entry cache;
    if (!cache.filled || cache.model_serial != model_serial || cache.key != d.key) {
        cache.lists.no_begin = shared_code_points(d.no_begin);
        cache.lists.no_end = shared_code_points(d.no_end);
        cache.lists.no_separate = shared_code_points(d.no_separate);
        cache.lists.hanging = shared_code_points(d.hanging);
        cache.model_serial = model_serial;
        cache.key = d.key;
        cache.filled = true;
    }
    return cache.lists;
}

std::uint32_t kenten_code_point(const std::string& text) {
    if (text.empty()) return 0;
    int base = 10;
    std::size_t start = 0;
    if (text.size() >= 3 && (text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0 ||
                             text.compare(0, 2, "U+") == 0 || text.compare(0, 2, "u+") == 0)) {
        base = 16;
        start = 2;
    }
    std::uint64_t value = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return 0;
        value = value * base + digit;
        if (value > 0x10FFFF) return 0;
    }
    return static_cast<std::uint32_t>(value);
}

AnnotAttrs resolve_annot_attrs(DocModel& model, const PartNodeRef& paragraph,
                               const PartNodeRef& character) {
    AnnotAttrs a;
    const std::vector<std::string>& names = annot_attribute_names();
    const std::vector<CascadeHit> v = resolve_attrs(model, paragraph, character, names);
    static const std::unordered_map<std::string, std::size_t> position = [] {
        std::unordered_map<std::string, std::size_t> m;
        const std::vector<std::string>& n = annot_attribute_names();
        for (std::size_t i = 0; i < n.size(); ++i) m.emplace(n[i], i);
        return m;
    }();
    const auto hit = [&](const char* name) -> const CascadeHit& { return v[position.at(name)]; };
    const auto text = [&](const char* name, std::string& member) {
        member = cascade_text_or(hit(name), member);
    };
    const auto flag = [&](const char* name, bool& member) {
        if (given(hit(name))) member = true_or_one(hit(name));
    };
    const auto number = [&](const char* name, double& member, double fallback) {
        if (hit(name).found) member = number_or(hit(name).value, fallback);
    };
    if (hit("RubyFlag").found) a.RubyFlag = number_or(hit("RubyFlag").value, 0) != 0;
    text("RubyString", a.RubyString);
    text("RubyType", a.RubyType);
    text("RubyAlignment", a.RubyAlignment);
    text("RubyPosition", a.RubyPosition);
    text("RubyParentSpacing", a.RubyParentSpacing);
    text("RubyParentOverhangAmount", a.RubyParentOverhangAmount);
    flag("RubyAutoAlign", a.RubyAutoAlign);
    flag("RubyOverhang", a.RubyOverhang);
    flag("RubyAutoScaling", a.RubyAutoScaling);
    flag("RubyOpenTypePro", a.RubyOpenTypePro);
    number("RubyFontSize", a.RubyFontSize, -1);
    number("RubyXScale", a.RubyXScale, 100);
    number("RubyYScale", a.RubyYScale, 100);
    number("RubyXOffset", a.RubyXOffset, 0);
    number("RubyYOffset", a.RubyYOffset, 0);
    number("RubyParentScalingPercent", a.RubyParentScalingPercent, 66);
    number("RubyTint", a.RubyTint, -1);
    number("RubyStrokeTint", a.RubyStrokeTint, -1);
    number("RubyWeight", a.RubyWeight, -1);
    text("RubyOverprintFill", a.RubyOverprintFill);
    text("RubyOverprintStroke", a.RubyOverprintStroke);
    unsigned_member(hit("RubyAutoTcyDigits"), a.RubyAutoTcyDigits, 0);
    flag("RubyAutoTcyIncludeRoman", a.RubyAutoTcyIncludeRoman);
    flag("RubyAutoTcyAutoScale", a.RubyAutoTcyAutoScale);
    text("RubyFont", a.RubyFont);
    text("RubyFontStyle", a.RubyFontStyle);
    text("RubyFill", a.RubyFill);
    text("RubyStroke", a.RubyStroke);
    text("KentenKind", a.KentenKind);
    text("KentenCustomCharacter", a.KentenCustomCharacter);
    text("KentenCharacterSet", a.KentenCharacterSet);
    text("KentenAlignment", a.KentenAlignment);
    text("KentenPosition", a.KentenPosition);
    number("KentenPlacement", a.KentenPlacement, 0);
    number("KentenFontSize", a.KentenFontSize, -1);
    number("KentenXScale", a.KentenXScale, 100);
    number("KentenYScale", a.KentenYScale, 100);
    number("KentenTint", a.KentenTint, -1);
    number("KentenStrokeTint", a.KentenStrokeTint, -1);
    number("KentenWeight", a.KentenWeight, -1);
    text("KentenOverprintFill", a.KentenOverprintFill);
    text("KentenOverprintStroke", a.KentenOverprintStroke);
    text("KentenFont", a.KentenFont);
    text("KentenFontStyle", a.KentenFontStyle);
    text("KentenFillColor", a.KentenFillColor);
    text("KentenStrokeColor", a.KentenStrokeColor);
    flag("Warichu", a.Warichu);
    unsigned_member(hit("WarichuLines"), a.WarichuLines, 1);
    number("WarichuSize", a.WarichuSize, 50);
    number("WarichuLineSpacing", a.WarichuLineSpacing, 0);
    text("WarichuAlignment", a.WarichuAlignment);
    unsigned_member(hit("WarichuCharsBeforeBreak"), a.WarichuCharsBeforeBreak, 0);
    unsigned_member(hit("WarichuCharsAfterBreak"), a.WarichuCharsAfterBreak, 0);
    unsigned_member(hit("AutoTcy"), a.AutoTcy, 0);
    flag("AutoTcyIncludeRoman", a.AutoTcyIncludeRoman);
    if (a.RubyString.empty()) a.RubyFlag = false;
    derive_area_annot(model, a);
    return a;
}

CjkParaAttrs resolve_cjk_para_attrs(DocModel& model, const PartNodeRef& paragraph,
                                    const PartNodeRef& character) {
    CjkParaAttrs p;
    static const std::vector<std::string> para_names = {
        "KinsokuSet", "Mojikumi",    "KinsokuType",  "KinsokuHangType",
        "BunriKinshi", "Rensuuji",   "TreatIdeographicSpaceAsSpace",
        "GridGyoudori", "ParagraphGyoudori"};
    static const std::vector<std::string> char_names = {
        "Tsume", "LeadingAki", "TrailingAki", "CjkGridTracking", "CharacterAlignment",
        "LeadingModel", "Jidori"};
    const PartNodeRef none;
    const std::vector<CascadeHit> a = resolve_attrs(model, paragraph, none, para_names);
    const std::vector<CascadeHit> c = resolve_attrs(model, paragraph, character, char_names);
    const auto flag = [](const CascadeHit& hit, bool& member) {
        if (given(hit)) member = true_or_one(hit);
    };
    const auto number = [](const CascadeHit& hit, double& member) {
        double v = 0;
        if (hit.found && parse_finite_number(hit.value, v)) member = v;
    };
    const auto whole = [](const CascadeHit& hit, std::int32_t& member) {
        if (hit.found) member = std::max(0, int32_or(hit.value, member));
    };
    p.KinsokuSet = cascade_text_or(a[0], p.KinsokuSet);
    p.Mojikumi = cascade_text_or(a[1], p.Mojikumi);
    p.KinsokuType = cascade_text_or(a[2], p.KinsokuType);
    p.KinsokuHangType = cascade_text_or(a[3], p.KinsokuHangType);
    flag(a[4], p.BunriKinshi);
    flag(a[5], p.Rensuuji);
    flag(a[6], p.TreatIdeographicSpaceAsSpace);
    whole(a[7], p.GridGyoudori);
    flag(a[8], p.ParagraphGyoudori);
    number(c[0], p.Tsume);
    number(c[1], p.LeadingAki);
    number(c[2], p.TrailingAki);
    flag(c[3], p.CjkGridTracking);
    p.CharacterAlignment = cascade_text_or(c[4], p.CharacterAlignment);
    p.LeadingModel = cascade_text_or(c[5], p.LeadingModel);
    whole(c[6], p.Jidori);
    for (std::string* name : {&p.KinsokuSet, &p.Mojikumi})
        if (*name == "$ID/" || *name == "Nothing") name->clear();

    svgscene::KinsokuSpec& spec = p.kinsoku_spec;
    spec.type = index_in(p.KinsokuType,
                         {"KinsokuPushInFirst", "KinsokuPushOutFirst", "KinsokuPushOutOnly",
                          "KinsokuPrioritizeAdjustmentAmount"},
                         0);
    spec.hang_type = index_in(p.KinsokuHangType, {"None", "KinsokuHangRegular", "KinsokuHangForce"}, 0);
    spec.bunri_kinshi = p.BunriKinshi;
    spec.rensuuji = p.Rensuuji;
    spec.ideographic_space_is_space = p.TreatIdeographicSpaceAsSpace;
    if (!p.KinsokuSet.empty()) fill_kinsoku_lists(model, p);
    if (!p.Mojikumi.empty()) {
        const MojikumiSetDescription m = resolve_mojikumi_set(model, p.Mojikumi);
        p.mojikumi_note = m.report;
        std::copy(std::begin(m.value), std::end(m.value), std::begin(p.mojikumi_value));
    }
    return p;
}

bool cjk_para_pairs(const std::string& text,
                    std::vector<std::pair<std::string, std::string>>& pairs,
                    std::string& failure) {
    pairs.clear();
    failure.clear();
    CjkParaAttrs parsed;
    if (!parse_cjk_para_text(text, parsed, failure)) return false;
    split_key_value_pairs(text, pairs);
    return true;
}

void split_key_value_pairs(const std::string& text,
                           std::vector<std::pair<std::string, std::string>>& pairs) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const std::size_t eq = piece.find('=');
            pairs.emplace_back(qv::trim_ascii_whitespace(piece.substr(0, eq)),
                               eq == std::string::npos
                                   ? std::string()
                                   : qv::trim_ascii_whitespace(piece.substr(eq + 1)));
        }
        start = end + 1;
    }
}

}  // namespace idml::proxy
