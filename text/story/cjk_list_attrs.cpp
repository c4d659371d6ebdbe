#include "text/story/cjk_list_attrs.h"

#include <cmath>
#include <functional>
#include <tuple>

#include "document_ops/text_resources/kinsoku_sets.h"
#include "foundation/ascii_trim.h"
#include "idml/package/new_document/new_document_services.h"
#include "text/story/story_numbers.h"

namespace idml::proxy {

namespace {

auto annot_tie(const AnnotAttrs& a) {
    return std::tie(
        a.RubyFlag, a.RubyString, a.RubyType, a.RubyAlignment, a.RubyPosition, a.RubyParentSpacing,
        a.RubyParentOverhangAmount, a.RubyAutoAlign, a.RubyOverhang, a.RubyAutoScaling,
        a.RubyOpenTypePro, a.RubyFontSize, a.RubyXScale, a.RubyYScale, a.RubyXOffset, a.RubyYOffset,
        a.RubyParentScalingPercent, a.RubyTint, a.RubyStrokeTint, a.RubyWeight, a.RubyOverprintFill,
        a.RubyOverprintStroke, a.RubyAutoTcyDigits, a.RubyAutoTcyIncludeRoman,
        a.RubyAutoTcyAutoScale, a.RubyFont, a.RubyFontStyle, a.RubyFill, a.RubyStroke, a.KentenKind,
        a.KentenCustomCharacter, a.KentenCharacterSet, a.KentenAlignment, a.KentenPosition,
        a.KentenPlacement, a.KentenFontSize, a.KentenXScale, a.KentenYScale, a.KentenTint,
        a.KentenStrokeTint, a.KentenWeight, a.KentenOverprintFill, a.KentenOverprintStroke,
        a.KentenFont, a.KentenFontStyle, a.KentenFillColor, a.KentenStrokeColor, a.Warichu,
        a.WarichuLines, a.WarichuSize, a.WarichuLineSpacing, a.WarichuAlignment,
        a.WarichuCharsBeforeBreak, a.WarichuCharsAfterBreak, a.AutoTcy, a.AutoTcyIncludeRoman);
}

auto cjk_tie(const CjkParaAttrs& a) {
    return std::tie(a.KinsokuSet, a.Mojikumi, a.KinsokuType, a.KinsokuHangType, a.BunriKinshi,
                    a.Rensuuji, a.TreatIdeographicSpaceAsSpace, a.Tsume, a.LeadingAki,
                    a.TrailingAki, a.CharacterAlignment, a.LeadingModel, a.CjkGridTracking,
                    a.GridGyoudori, a.ParagraphGyoudori, a.Jidori);
}

// One key of a text form: how its member is written and read. `read` answers false when the
// value is outside the key's allowed set.
template <typename R>
struct Key {
    const char* name;
    std::function<std::string(const R&)> write;
    std::function<bool(R&, const std::string&)> read;
};

std::string bool_text(bool b) { return b ? "true" : "false"; }
bool bool_value(const std::string& v) { return v == "true" || v == "1"; }

bool one_of(const std::string& v, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (v == a) return true;
    return false;
}

// A whole number from 0 to 32767.
bool small_count(const std::string& v, std::int32_t& out) {
    double d = 0;
    if (!parse_finite_number(v, d) || d != std::floor(d) || d < 0 || d > 32767) return false;
    out = static_cast<std::int32_t>(d);
    return true;
}

#define QV_TEXT_KEY(R, M)                                             \
    Key<R> {                                                          \
#M, [](const R& r) { return r.M; },                                 \
            [](R& r, const std::string& v) {                                \
                r.M = v;                                                    \
                return true;                                                \
            } \
    }
#define QV_BOOL_KEY(R, M)                                             \
    Key<R> {                                                          \
#M, [](const R& r) { return bool_text(r.M); },                      \
            [](R& r, const std::string& v) {                                \
                r.M = bool_value(v);                                        \
                return true;                                                \
            } \
    }
#define QV_CHOICE_KEY(R, M, ...)                                      \
    Key<R> {                                                          \
#M, [](const R& r) { return r.M; },                                 \
            [](R& r, const std::string& v) {                                \
                if (!one_of(v, {__VA_ARGS__})) return false;                \
                r.M = v;                                                    \
                return true;                                                \
            } \
    }
#define QV_NUMBER_KEY(R, M, FALLBACK)                                 \
    Key<R> {                                                          \
#M, [](const R& r) { return idml::format_number_g(r.M); },          \
            [](R& r, const std::string& v) {                                \
                r.M = number_or(v, FALLBACK);                               \
                return true;                                                \
            } \
    }
#define QV_COUNT_KEY(R, M)                                                                         \
    Key<R> {                                                                                       \
#M, [](const R& r) { return std::to_string(r.M); },                                        \
                                                         [](R & r,                                 \
                                                            const std::string&                     \
                                                                v) { return small_count(v, r.M); } \
    }
#define QV_INT_KEY(R, M)                                              \
    Key<R> {                                                          \
#M, [](const R& r) { return std::to_string(r.M); },                 \
            [](R& r, const std::string& v) {                                \
                r.M = leading_int32(v);                                     \
                return true;                                                \
            } \
    }

const std::vector<Key<CjkParaAttrs>>& cjk_keys() {
    using R = CjkParaAttrs;
    static const std::vector<Key<R>> keys = {
        QV_TEXT_KEY(R, KinsokuSet),
        QV_TEXT_KEY(R, Mojikumi),
        QV_CHOICE_KEY(R, KinsokuType, "KinsokuPushInFirst", "KinsokuPushOutFirst",
                      "KinsokuPushOutOnly", "KinsokuPrioritizeAdjustmentAmount"),
        QV_CHOICE_KEY(R, KinsokuHangType, "None", "KinsokuHangRegular", "KinsokuHangForce"),
        QV_BOOL_KEY(R, BunriKinshi),
        QV_BOOL_KEY(R, Rensuuji),
        QV_BOOL_KEY(R, TreatIdeographicSpaceAsSpace),
        QV_NUMBER_KEY(R, Tsume, 0),
        QV_NUMBER_KEY(R, LeadingAki, -1),
        QV_NUMBER_KEY(R, TrailingAki, -1),
        QV_TEXT_KEY(R, CharacterAlignment),
        QV_TEXT_KEY(R, LeadingModel),
        QV_BOOL_KEY(R, CjkGridTracking),
        QV_COUNT_KEY(R, GridGyoudori),
        QV_BOOL_KEY(R, ParagraphGyoudori),
        QV_COUNT_KEY(R, Jidori),
    };
    return keys;
}

const std::vector<Key<ListAttrs>>& list_keys() {
    using R = ListAttrs;
    static const std::vector<Key<R>> keys = {
        QV_CHOICE_KEY(R, BulletsAndNumberingListType, "NoList", "BulletList", "NumberedList"),
        QV_TEXT_KEY(R, NumberingExpression),
        QV_TEXT_KEY(R, BulletsTextAfter),
        Key<R>{"NumberingLevel", [](const R& r) { return std::to_string(r.NumberingLevel); },
               [](R& r, const std::string& v) {
                   const std::int32_t level = leading_int32(v);
                   r.NumberingLevel = level <= 0 ? 1 : (level >= 10 ? 9 : level);
                   return true;
               }},
        QV_BOOL_KEY(R, NumberingContinue),
        QV_INT_KEY(R, NumberingStartAt),
        QV_BOOL_KEY(R, NumberingApplyRestartPolicy),
        QV_CHOICE_KEY(R, BulletsAlignment, "LeftAlign", "CenterAlign", "RightAlign"),
        QV_CHOICE_KEY(R, NumberingAlignment, "LeftAlign", "CenterAlign", "RightAlign"),
        QV_TEXT_KEY(R, NumberingFormat),
        QV_TEXT_KEY(R, BulletsFont),
        QV_TEXT_KEY(R, BulletsFontStyle),
        QV_TEXT_KEY(R, BulletsCharacterStyle),
        QV_TEXT_KEY(R, NumberingCharacterStyle),
        QV_TEXT_KEY(R, AppliedNumberingList),
        QV_CHOICE_KEY(R, BulletCharacterType, "UnicodeOnly", "UnicodeWithFont", "GlyphWithFont"),
        QV_INT_KEY(R, BulletCharacterValue),
        QV_CHOICE_KEY(R, RestartPolicy, "AnyPreviousLevel", "AfterSpecificLevel", "RangeOfLevels"),
        QV_INT_KEY(R, LowerLevel),
        QV_INT_KEY(R, UpperLevel),
    };
    return keys;
}

template <typename R>
std::string write_text(const std::vector<Key<R>>& keys, const R& r) {
    std::string out;
    for (const Key<R>& k : keys) {
        if (!out.empty()) out += ';';
        out += k.name;
        out += '=';
        out += k.write(r);
    }
    return out;
}

template <typename R>
bool parse_text(const std::vector<Key<R>>& keys, const std::string& text, R& r,
                std::string& failure) {
    failure.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const std::size_t eq = piece.find('=');
        if (eq == std::string::npos) {
            failure = piece;
            return false;
        }
        const std::string key = qv::trim_ascii_whitespace(std::string_view(piece).substr(0, eq));
        const std::string value = qv::trim_ascii_whitespace(std::string_view(piece).substr(eq + 1));
        const Key<R>* found = nullptr;
        for (const Key<R>& k : keys)
            if (key == k.name) found = &k;
        if (!found || !found->read(r, value)) {
            failure = key;
            return false;
        }
    }
    return true;
}

}  // namespace

bool operator==(const AnnotAttrs& a, const AnnotAttrs& b) { return annot_tie(a) == annot_tie(b); }

bool operator==(const CjkParaAttrs& a, const CjkParaAttrs& b) { return cjk_tie(a) == cjk_tie(b); }

const std::vector<std::string>& annot_attribute_names() {
    static const std::vector<std::string> names = {"RubyFlag",
                                                   "RubyString",
                                                   "RubyType",
                                                   "RubyAlignment",
                                                   "RubyPosition",
                                                   "RubyParentSpacing",
                                                   "RubyParentOverhangAmount",
                                                   "RubyAutoAlign",
                                                   "RubyOverhang",
                                                   "RubyAutoScaling",
                                                   "RubyOpenTypePro",
                                                   "RubyFontSize",
                                                   "RubyXScale",
                                                   "RubyYScale",
                                                   "RubyXOffset",
                                                   "RubyYOffset",
                                                   "RubyParentScalingPercent",
                                                   "RubyTint",
                                                   "RubyStrokeTint",
                                                   "RubyWeight",
                                                   "RubyOverprintFill",
                                                   "RubyOverprintStroke",
                                                   "RubyAutoTcyDigits",
                                                   "RubyAutoTcyIncludeRoman",
                                                   "RubyAutoTcyAutoScale",
                                                   "RubyFont",
                                                   "RubyFontStyle",
                                                   "RubyFill",
                                                   "RubyStroke",
                                                   "KentenKind",
                                                   "KentenCustomCharacter",
                                                   "KentenCharacterSet",
                                                   "KentenAlignment",
                                                   "KentenPosition",
                                                   "KentenPlacement",
                                                   "KentenFontSize",
                                                   "KentenXScale",
                                                   "KentenYScale",
                                                   "KentenTint",
                                                   "KentenStrokeTint",
                                                   "KentenWeight",
                                                   "KentenOverprintFill",
                                                   "KentenOverprintStroke",
                                                   "KentenFont",
                                                   "KentenFontStyle",
                                                   "KentenFillColor",
                                                   "KentenStrokeColor",
                                                   "Warichu",
                                                   "WarichuLines",
                                                   "WarichuSize",
                                                   "WarichuLineSpacing",
                                                   "WarichuAlignment",
                                                   "WarichuCharsBeforeBreak",
                                                   "WarichuCharsAfterBreak",
                                                   "AutoTcy",
                                                   "AutoTcyIncludeRoman"};
    return names;
}

std::string cjk_para_text(const CjkParaAttrs& a) { return write_text(cjk_keys(), a); }

bool parse_cjk_para_text(const std::string& text, CjkParaAttrs& a, std::string& failure) {
    return parse_text(cjk_keys(), text, a, failure);
}

std::string list_attrs_text(const ListAttrs& a) { return write_text(list_keys(), a); }

bool parse_list_attrs_text(const std::string& text, ListAttrs& a, std::string& failure) {
    return parse_text(list_keys(), text, a, failure);
}

std::shared_ptr<const svgscene::CodePointSet> shared_code_points(const std::string& characters) {
    std::vector<std::uint32_t> points = idml::kinsoku_code_points(characters);
    if (points.empty()) return nullptr;
    return std::make_shared<const svgscene::CodePointSet>(std::move(points));
}

}  // namespace idml::proxy
