// Frame option codes and the report of effective character attributes.
#include "text/story/frame_option_codes.h"

#include "text/story/attr_cascade.h"
#include "text/story/story_numbers.h"

namespace idml::proxy {

std::string vertical_align_word(const std::string& v) {
    if (v == "CenterAlign") return "center";
    if (v == "BottomAlign") return "bottom";
    if (v == "JustifyAlign") return "justify";
    return "top";
}

std::int32_t first_baseline_code(const std::string& v) {
    if (v.empty() || v == "AscentOffset") return 1;
    if (v == "CapHeight") return 2;
    if (v == "LeadingOffset") return 3;
    if (v == "XHeight") return 4;
    if (v == "EmboxHeight") return 5;
    if (v == "FixedHeight") return 6;
    return 0;
}

std::vector<CharacterAttrReport> resolved_character_attributes(DocModel& model,
                                                               const PartNodeRef& character,
                                                               const PartNodeRef& paragraph) {
    static const std::vector<std::pair<std::string, std::string>> kReported = {
        {"font", "AppliedFont"},       {"fontStyle", "FontStyle"},
        {"size", "PointSize"},         {"leading", "Leading"},
        {"kerning", "KerningMethod"},  {"tracking", "Tracking"},
        {"case", "Capitalization"},    {"position", "Position"},
        {"underline", "Underline"},    {"strikeThrough", "StrikeThru"},
        {"ligatures", "Ligatures"},    {"noBreak", "NoBreak"},
        {"hScale", "HorizontalScale"}, {"vScale", "VerticalScale"},
        {"baselineShift", "BaselineShift"}, {"skew", "Skew"},
        {"language", "AppliedLanguage"}, {"fillRef", "FillColor"},
        {"fillTint", "FillTint"},      {"strokeRef", "StrokeColor"},
        {"strokeTint", "StrokeTint"},  {"strokeWeight", "StrokeWeight"}};
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [key, attribute] : kReported) n.push_back(attribute);
        return n;
    }();
    std::vector<CharacterAttrReport> out;
    const auto absent = [](const PartNodeRef& r) { return r.part < 0 || r.node == 0; };
    if (absent(character) && absent(paragraph)) return out;
    const std::vector<CascadeHit> hits = resolve_attrs(model, paragraph, character, names);
    for (std::size_t i = 0; i < kReported.size(); ++i) {
        const CascadeHit& h = hits[i];
        if (!h.found || h.value.empty()) continue;
        const std::string& key = kReported[i].first;
        double tint = 0;
        if ((key == "fillTint" || key == "strokeTint") && parse_finite_number(h.value, tint) &&
            tint < 0)
            continue;
        out.push_back({key, kReported[i].second, h.value, h.source});
    }
    return out;
}

}  // namespace idml::proxy
