// Bullets-and-numbering settings of paragraphs.
#include "text/story/list_attrs.h"

#include <algorithm>

#include "foundation/ascii_trim.h"
#include "text/story/attr_cascade.h"
#include "text/story/cjk_attrs.h"
#include "text/story/story_numbers.h"
#include "text/story/story_xml.h"

namespace idml::proxy {

namespace {

bool one_of(const std::string& value, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (value == w) return true;
    return false;
}

std::string word_or(const CascadeHit& hit, std::initializer_list<const char*> words,
                    const char* fallback) {
    const std::string v = cascade_text_or(hit, fallback);
    return one_of(v, words) ? v : fallback;
}

// The trimmed, non-empty attribute as leading decimal digits.
void int_attr(const svgscene::Node& element, const char* name, std::int32_t& member) {
    const std::string t = qv::trim_ascii_whitespace(element.attr(name));
    if (!t.empty()) member = leading_int32(t);
}

}  // namespace

std::string bullet_font_reference(const std::string& text) {
    std::string t = qv::trim_ascii_whitespace(text);
    if (t == "Nothing" || t == "Auto" || t == "$ID/") return {};
    if (t.rfind("$ID/", 0) == 0) t.erase(0, 4);
    return t;
}

ListAttrs resolve_list_attrs(DocModel& model, const PartNodeRef& paragraph) {
    static const std::vector<std::string> names = {
        "BulletsAndNumberingListType", "NumberingExpression",   "BulletsTextAfter",
        "NumberingLevel",              "NumberingContinue",     "NumberingStartAt",
        "NumberingApplyRestartPolicy", "BulletsAlignment",      "NumberingAlignment",
        "NumberingFormat",             "BulletsFont",           "BulletsFontStyle",
        "BulletsCharacterStyle",       "NumberingCharacterStyle", "AppliedNumberingList"};
    ListAttrs l;
    const std::vector<CascadeHit> v = resolve_attrs(model, paragraph, PartNodeRef{}, names);
    const auto on_unless_other = [](const CascadeHit& hit) {
        if (!hit.found || hit.value.empty()) return true;
        const std::string t = qv::trim_ascii_whitespace(hit.value);
        return t == "true" || t == "1";
    };
    l.BulletsAndNumberingListType =
        word_or(v[0], {"NoList", "BulletList", "NumberedList"}, "NoList");
    if (v[1].found) l.NumberingExpression = v[1].value;
    if (v[2].found) l.BulletsTextAfter = v[2].value;
    l.NumberingLevel = v[3].found ? std::clamp(int32_or(v[3].value, 1), 1, 9) : 1;
    l.NumberingContinue = on_unless_other(v[4]);
    l.NumberingStartAt = v[5].found ? int32_or(v[5].value, 1) : 1;
    l.NumberingApplyRestartPolicy = on_unless_other(v[6]);
    l.BulletsAlignment = word_or(v[7], {"LeftAlign", "CenterAlign", "RightAlign"}, "LeftAlign");
    l.NumberingAlignment = word_or(v[8], {"LeftAlign", "CenterAlign", "RightAlign"}, "LeftAlign");
    l.NumberingFormat = cascade_text_or(v[9], l.NumberingFormat);
    l.BulletsFont = v[10].found ? bullet_font_reference(v[10].value) : "";
    l.BulletsFontStyle = v[11].found ? bullet_font_reference(v[11].value) : "";
    l.BulletsCharacterStyle = v[12].found ? v[12].value : "";
    l.NumberingCharacterStyle = v[13].found ? v[13].value : "";
    if (v[14].found && !v[14].value.empty()) l.AppliedNumberingList = v[14].value;

    if (const svgscene::Node* bullet = paragraph_property(model, paragraph, "BulletChar")) {
        const std::string type = qv::trim_ascii_whitespace(bullet->attr("BulletCharacterType"));
        if (one_of(type, {"UnicodeOnly", "UnicodeWithFont", "GlyphWithFont"}))
            l.BulletCharacterType = type;
        int_attr(*bullet, "BulletCharacterValue", l.BulletCharacterValue);
    }
    if (const svgscene::Node* restart =
            paragraph_property(model, paragraph, "NumberingRestartPolicies")) {
        const std::string policy = qv::trim_ascii_whitespace(restart->attr("RestartPolicy"));
        if (one_of(policy, {"AnyPreviousLevel", "AfterSpecificLevel", "RangeOfLevels"}))
            l.RestartPolicy = policy;
        int_attr(*restart, "LowerLevel", l.LowerLevel);
        int_attr(*restart, "UpperLevel", l.UpperLevel);
    }
    return l;
}

bool list_attrs_pairs(const std::string& text,
                      std::vector<std::pair<std::string, std::string>>& pairs,
                      std::string& failure) {
    pairs.clear();
    failure.clear();
    ListAttrs parsed;
    if (!parse_list_attrs_text(text, parsed, failure)) return false;
    split_key_value_pairs(text, pairs);
    return true;
}

}  // namespace idml::proxy
