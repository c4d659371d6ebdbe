#include "text/story/opentype_features.h"

#include "foundation/number_conversion.h"
#include "text/story/resolved_text_attrs.h"
#include "text/story/story_numbers.h"
#include "text/story/story_xml.h"

namespace idml::proxy {

namespace {

struct Pair {
    const char* word;
    const char* tag;
};

std::string trim_blanks(const std::string& t) {
    std::size_t b = 0;
    std::size_t e = t.size();
    while (b < e && (t[b] == ' ' || t[b] == '\t')) ++b;
    while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t')) --e;
    return t.substr(b, e - b);
}

void free_word(std::vector<FeatureSetting>& out, const std::string& word) {
    const std::size_t eq = word.find('=');
    std::int32_t value = 1;
    if (eq != std::string::npos) {
        double v = 0;
        // A value beyond 32 bits saturates; one that is no finite number counts as absent.
        if (parse_finite_number(word.substr(eq + 1), v)) value = qv::truncate_to_int32(v, 1);
    }
    std::string tag = trim_blanks(word.substr(0, eq));
    if (tag.size() == 4) out.push_back({std::move(tag), value});
}

}  // namespace

std::vector<FeatureSetting> feature_settings_of(const OpenTypeAttrs& a) {
    std::vector<FeatureSetting> out;
    if (!a.otf_ligatures) append_feature_off(out, "liga");
    const std::pair<bool, const char*> first[] = {{a.otf_discretionary_ligature, "dlig"},
                                                  {a.otf_fraction, "frac"},
                                                  {a.otf_ordinal, "ordn"},
                                                  {a.otf_slashed_zero, "zero"},
                                                  {a.otf_titling, "titl"},
                                                  {a.otf_swash, "swsh"},
                                                  {a.otf_historical, "hist"}};
    for (const auto& [on, tag] : first)
        if (on) append_feature_on(out, tag);
    if (!a.otf_contextual_alternate) append_feature_off(out, "calt");
    if (a.otf_stylistic_alternate) append_feature_on(out, "salt");
    if (a.otf_justification_alternate) append_feature_on(out, "jalt");
    if (!a.otf_mark) append_feature_off(out, "mark");
    if (!a.otf_locale) append_feature_off(out, "locl");
    if (a.otf_proportional_metrics) append_feature_on(out, "palt");
    if (a.otf_roman_italics) append_feature_on(out, "ital");
    if (a.otf_hv_kana) append_feature_on(out, "hkna");
    static const Pair kFigures[] = {
        {"TabularLining", "lnum"},        {"TabularLining", "tnum"},
        {"ProportionalOldstyle", "onum"}, {"ProportionalOldstyle", "pnum"},
        {"ProportionalLining", "lnum"},   {"ProportionalLining", "pnum"},
        {"TabularOldstyle", "onum"},      {"TabularOldstyle", "tnum"}};
    for (const Pair& p : kFigures)
        if (a.otf_figure_style == p.word) append_feature_on(out, p.tag);
    for (int i = 1; i <= 20; ++i) {
        if ((static_cast<std::uint32_t>(a.otf_stylistic_sets) >> (i - 1)) & 1u) {
            const char tag[5] = {'s', 's', static_cast<char>('0' + i / 10),
                                 static_cast<char>('0' + i % 10), 0};
            append_feature_on(out, tag);
        }
    }
    static const Pair kPositional[] = {
        {"Initial", "init"}, {"Medial", "medi"}, {"Final", "fina"}, {"Isolated", "isol"}};
    for (const Pair& p : kPositional)
        if (a.positional_form == p.word) append_feature_on(out, p.tag);
    static const Pair kForms[] = {{"ExpertForm", "expt"},
                                  {"TraditionalForm", "trad"},
                                  {"SimplifiedForm", "smpl"},
                                  {"JIS78Form", "jp78"},
                                  {"JIS83Form", "jp83"},
                                  {"JIS90Form", "jp90"},
                                  {"JIS04Form", "jp04"},
                                  {"NLCForm", "nlck"},
                                  {"MonospacedHalfWidthForm", "hwid"},
                                  {"ThirdWidthForm", "twid"},
                                  {"QuarterWidthForm", "qwid"},
                                  {"ProportionalWidthForm", "pwid"},
                                  {"FullWidthForm", "fwid"}};
    for (const Pair& p : kForms)
        if (a.glyph_form == p.word) append_feature_on(out, p.tag);
    for (const std::string& word : a.open_type_features) free_word(out, word);
    return out;
}

std::string feature_settings_text(const std::vector<FeatureSetting>& list) {
    std::string out;
    for (const FeatureSetting& f : list) {
        if (!out.empty()) out += ',';
        out += '"';
        out += f.tag;
        out += "\" ";
        out += std::to_string(f.value);
    }
    return out;
}

}  // namespace idml::proxy
