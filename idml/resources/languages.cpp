// The built-in language table and the pure lookups and mappings over it.
#include "idml/resources/languages.h"

#include "idml/package/xml_text.h"

#include <cctype>
#include <iterator>

namespace idml {
namespace {

constexpr const char* kId = "$ID/";

// One built-in row as the table lists it: names without their "$ID/" prefix (an empty name is
// the bare prefix), vendors as written.
struct Row {
    const char* name;
    const char* single_quotes;
    const char* double_quotes;
    const char* primary;
    const char* sub;
    const char* id;
    const char* hyphenation;
    const char* spelling;
};

// Quotation marks: ‘ ’ ‚ “ ” „ ‹ › « ».
#define QV_LQ "\u2018"
#define QV_RQ "\u2019"
#define QV_LOW "\u201A"
#define QV_LDQ "\u201C"
#define QV_RDQ "\u201D"
#define QV_LOWD "\u201E"
#define QV_LSG "\u2039"
#define QV_RSG "\u203A"
#define QV_LG "\u00AB"
#define QV_RG "\u00BB"

constexpr Row kRows[] = {
    {"[No Language]", "''", "\"\"", "[No Language]", "[No Language]", "0", "$ID/", "$ID/"},
    {"German: Reformed", QV_LOW QV_LQ, QV_LOWD QV_LDQ, "German", "Reformed", "275", "Duden", "Duden"},
    {"de_DE_2006", QV_LOW QV_LQ, QV_LOWD QV_LDQ, "de_DE_2006", "", "275", "Duden", "Duden"},
    {"German: Swiss", QV_LSG QV_RSG, QV_LG QV_RG, "German", "Swiss", "531", "Duden", "Duden"},
    {"de_CH_2006", QV_LSG QV_RSG, QV_LG QV_RG, "de_CH_2006", "", "531", "Duden", "Duden"},
    {"German: Austrian", QV_LOW QV_LQ, QV_LOWD QV_LDQ, "German", "Austrian", "787", "Duden", "Duden"},
    {"bn_IN", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"gu_IN", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"hi_IN", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"kn_IN", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"ml_IN", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"mr_IN", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"or_IN", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"pa_IN", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"ta_IN", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"te_IN", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"Bulgarian", QV_LOW QV_LQ, QV_LOWD QV_LDQ, "Bulgarian", "", "261", "Hunspell", "Hunspell"},
    {"Catalan", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Catalan", "", "263", "Hunspell", "Hunspell"},
    {"Czech", QV_LOW QV_LQ, QV_LOWD QV_LDQ, "Czech", "", "266", "Hunspell", "Hunspell"},
    {"Danish", QV_RQ QV_RQ, QV_RDQ QV_RDQ, "Danish", "", "267", "Hunspell", "Hunspell"},
    {"Greek", QV_LQ QV_RQ, QV_LG QV_RG, "Greek", "", "276", "Hunspell", "Hunspell"},
    {"English: Canadian", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "English", "Canadian", "1037", "Hunspell", "Hunspell"},
    {"English: UK", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "English", "UK", "525", "Hunspell", "Hunspell"},
    {"English: USA", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "English", "USA", "269", "Hunspell", "Hunspell"},
    {"English: USA Medical", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "English", "USA Medical", "269", "Hunspell", "Hunspell"},
    {"Spanish: Castilian", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Spanish", "Castilian", "294", "Hunspell", "Hunspell"},
    {"Estonian", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Estonian", "", "270", "Hunspell", "Hunspell"},
    {"Finnish", QV_RQ QV_RQ, QV_RDQ QV_RDQ, "Finnish", "", "273", "Hunspell", "Proximity"},
    {"French: Canadian", QV_LQ QV_RQ, QV_LG QV_RG, "French", "Canadian", "786", "Hunspell", "Hunspell"},
    {"French", QV_LQ QV_RQ, QV_LG QV_RG, "French", "", "274", "Hunspell", "Hunspell"},
    {"Croatian", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Croatian", "", "265", "Hunspell", "Hunspell"},
    {"Hungarian", QV_LOW QV_RQ, QV_LOWD QV_RDQ, "Hungarian", "", "278", "Hunspell", "Hunspell"},
    {"Italian", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Italian", "", "281", "Hunspell", "Hunspell"},
    {"Lithuanian", QV_LOW QV_LQ, QV_LOWD QV_LDQ, "Lithuanian", "", "285", "Hunspell", "Hunspell"},
    {"Latvian", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Latvian", "", "284", "Hunspell", "Hunspell"},
    {"Norwegian: Bokmal", QV_RQ QV_RQ, QV_RDQ QV_RDQ, "Norwegian", "Bokmal", "286", "Hunspell", "Hunspell"},
    {"Dutch", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Dutch", "", "268", "Hunspell", "Hunspell"},
    {"nl_NL_2005", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "nl_NL_2005", "", "268", "Hunspell", "Hunspell"},
    {"Norwegian: Nynorsk", QV_RQ QV_RQ, QV_RDQ QV_RDQ, "Norwegian", "Nynorsk", "542", "Hunspell", "Hunspell"},
    {"Polish", QV_LOW QV_RQ, QV_LOWD QV_RDQ, "Polish", "", "287", "Hunspell", "Hunspell"},
    {"Portuguese: Brazilian", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Portuguese", "Brazilian", "544", "Hunspell", "Hunspell"},
    {"Portuguese: Orthographic Agreement", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Portuguese", "Orthographic Agreement", "544", "Hunspell", "Hunspell"},
    {"Portuguese", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Portuguese", "", "288", "Hunspell", "Hunspell"},
    {"Romanian", QV_LOW QV_RQ, QV_LOWD QV_RDQ, "Romanian", "", "289", "Hunspell", "Hunspell"},
    {"Russian", QV_LQ QV_RQ, QV_LG QV_RG, "Russian", "", "290", "Hunspell", "Hunspell"},
    {"Slovak", QV_LOW QV_LQ, QV_LOWD QV_LDQ, "Slovak", "", "291", "Hunspell", "Hunspell"},
    {"Slovenian", "''", QV_RG QV_LG, "Slovenian", "", "292", "Hunspell", "Hunspell"},
    {"Swedish", QV_RQ QV_RQ, QV_RDQ QV_RDQ, "Swedish", "", "295", "Hunspell", "Hunspell"},
    {"Turkish", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "Turkish", "", "297", "Hunspell", "Hunspell"},
    {"Ukrainian", QV_LQ QV_RQ, QV_LG QV_RG, "Ukrainian", "", "298", "Hunspell", "Hunspell"},
    {"id_ID", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"km_KH", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"lo_LA", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"my_MM", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"si_LK", "''", "\"\"", "", "", "348", "Hunspell", "Hunspell"},
    {"Thai", "''", "\"\"", "Thai", "", "296", "Hunspell", "Hunspell"},
    {"English: USA Legal", QV_LQ QV_RQ, QV_LDQ QV_RDQ, "English", "USA Legal", "269", "Proximity", "Proximity"},
    {"German: Traditional", QV_LOW QV_LQ, QV_LOWD QV_LDQ, "German", "Traditional", "275", "Proximity", "Proximity"},
    {"Hebrew", "''", "\"\"", "Hebrew", "", "277", "WinSoft", "Hunspell"},
    {"Arabic", QV_LSG QV_RSG, QV_LG QV_RG, "Arabic", "", "257", "$ID/", "Hunspell"},
    {"Vietnamese", "''", "\"\"", "Vietnamese", "", "299", "$ID/", "Hunspell"},
};
static_assert(std::size(kRows) == 61);

struct Code {
    const char* name;
    const char* code;
};

constexpr Code kPrimaryCodes[] = {
    {"Arabic", "ar"},     {"Basque", "eu"},     {"Belarusian", "be"}, {"Bengali", "bn"},
    {"Bulgarian", "bg"},  {"Catalan", "ca"},    {"Chinese", "zh"},    {"Croatian", "hr"},
    {"Czech", "cs"},      {"Danish", "da"},     {"Dutch", "nl"},      {"English", "en"},
    {"Estonian", "et"},   {"Finnish", "fi"},    {"French", "fr"},     {"Galician", "gl"},
    {"German", "de"},     {"Greek", "el"},      {"Hebrew", "he"},     {"Hindi", "hi"},
    {"Hungarian", "hu"},  {"Icelandic", "is"},  {"Indonesian", "id"}, {"Irish", "ga"},
    {"Italian", "it"},    {"Japanese", "ja"},   {"Korean", "ko"},     {"Latvian", "lv"},
    {"Lithuanian", "lt"}, {"Norwegian", "nb"},  {"Polish", "pl"},     {"Portuguese", "pt"},
    {"Romanian", "ro"},   {"Russian", "ru"},    {"Serbian", "sr"},    {"Slovak", "sk"},
    {"Slovenian", "sl"},  {"Spanish", "es"},    {"Swedish", "sv"},    {"Thai", "th"},
    {"Turkish", "tr"},    {"Ukrainian", "uk"},  {"Vietnamese", "vi"},
};
static_assert(std::size(kPrimaryCodes) == 43);

constexpr Code kRegionCodes[] = {
    {"Australian", "AU"}, {"Austrian", "AT"}, {"Belgian", "BE"}, {"Brazilian", "BR"},
    {"Canadian", "CA"},   {"Castilian", "ES"}, {"Mexican", "MX"}, {"Reformed", "DE"},
    {"Swiss", "CH"},      {"UK", "GB"},       {"USA", "US"},
};
static_assert(std::size(kRegionCodes) == 11);

template <std::size_t N>
const char* code_for(const Code (&table)[N], const std::string& name) {
    for (const Code& c : table) {
        if (name == c.name) return c.code;
    }
    return nullptr;
}

bool starts_with(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Drops a leading "$ID/" (only when the text is at least that long and begins with it).
std::string without_id_prefix(const std::string& text) {
    return starts_with(text, kId) ? text.substr(4) : text;
}

std::string self_of(const std::string& name) {
    std::string self = "Language/";
    for (const char c : name) {
        if (c == ':') {
            self += "%3a";
        } else {
            self += c;
        }
    }
    return self;
}

}  // namespace

const std::vector<LanguageInfo>& builtin_languages() {
    static const std::vector<LanguageInfo> table = [] {
        std::vector<LanguageInfo> rows;
        rows.reserve(std::size(kRows));
        for (const Row& r : kRows) {
            LanguageInfo info;
            info.Name = std::string(kId) + r.name;
            info.Self = self_of(info.Name);
            info.SingleQuotes = r.single_quotes;
            info.DoubleQuotes = r.double_quotes;
            info.PrimaryLanguageName = std::string(kId) + r.primary;
            info.SublanguageName = std::string(kId) + r.sub;
            info.Id = r.id;
            info.HyphenationVendor = r.hyphenation;
            info.SpellingVendor = r.spelling;
            rows.push_back(std::move(info));
        }
        return rows;
    }();
    return table;
}

std::string language_key(const std::string& reference) {
    std::string key = percent_decode(reference);
    if (key.size() >= 9 && starts_with(key, "Language/")) key.erase(0, 9);
    if (key.size() >= 4 && starts_with(key, kId)) key.erase(0, 4);
    return key;
}

const LanguageInfo* find_builtin_language(const std::string& reference) {
    if (reference.empty()) return nullptr;
    const std::string key = language_key(reference);
    for (const LanguageInfo& row : builtin_languages()) {
        if (language_key(row.Name) == key || language_key(row.Self) == key) return &row;
    }
    return nullptr;
}

std::string xml_escape_entities(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    append_xml_escaped(out, text, XmlEscapeSet::Entities);
    return out;
}

std::string language_row_xml(const std::string& reference) {
    const LanguageInfo* row = find_builtin_language(reference);
    if (!row) return {};
    const std::pair<const char*, const std::string*> attrs[] = {
        {"Self", &row->Self},
        {"Name", &row->Name},
        {"SingleQuotes", &row->SingleQuotes},
        {"DoubleQuotes", &row->DoubleQuotes},
        {"PrimaryLanguageName", &row->PrimaryLanguageName},
        {"SublanguageName", &row->SublanguageName},
        {"Id", &row->Id},
        {"HyphenationVendor", &row->HyphenationVendor},
        {"SpellingVendor", &row->SpellingVendor},
    };
    std::string xml = "<Language";
    for (const auto& [name, value] : attrs) {
        xml += ' ';
        xml += name;
        xml += "=\"";
        xml += xml_escape_entities(*value);
        xml += '"';
    }
    xml += " />";
    return xml;
}

void split_language_name(const std::string& name, std::string& primary, std::string& sublanguage) {
    const std::string rest = without_id_prefix(name);
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) {
        primary = rest;
        sublanguage.clear();
        return;
    }
    primary = rest.substr(0, colon);
    while (!primary.empty() && primary.back() == ' ') primary.pop_back();
    const std::size_t start = rest.find_first_not_of(' ', colon + 1);
    sublanguage = start == std::string::npos ? std::string() : rest.substr(start);
}

void LanguageInfo::primary_and_sub(std::string& primary, std::string& sublanguage) const {
    if (!PrimaryLanguageName.empty()) {
        std::string p, unused;
        split_language_name(PrimaryLanguageName, p, unused);
        if (!p.empty()) primary = p;
    }
    if (!SublanguageName.empty()) {
        const std::string s = without_id_prefix(SublanguageName);
        if (!s.empty()) sublanguage = s;
    }
}

std::string LanguageInfo::display_name() const {
    return language_key(Name.empty() ? Self : Name);
}

bool leading_locale_code(const std::string& text, std::string& code) {
    const std::size_t first = text.find('_');
    if (first != 2 && first != 3) return false;
    std::size_t end = text.find('_', first + 1);
    if (end == std::string::npos) end = text.size();
    if (end - first != 3 && end - first != 4) return false;
    for (std::size_t i = 0; i < end; ++i) {
        if (i != first && !std::isalnum(static_cast<unsigned char>(text[i]))) return false;
    }
    code = text.substr(0, end);
    return true;
}

std::string locale_from_language(const std::string& primary, const std::string& sublanguage) {
    std::string code;
    if (leading_locale_code(primary, code)) return code;
    const char* language = code_for(kPrimaryCodes, primary);
    if (!language) return {};
    code = language;
    if (code == "de" && sublanguage == "Traditional") return "de_DE_1901";
    if (code == "de" && sublanguage == "Swiss") return "de_CH_1901";
    if (code == "nb" && sublanguage == "Nynorsk") return "nn";
    if (const char* region = code_for(kRegionCodes, sublanguage)) return code + "_" + region;
    return code;
}

std::string language_locale(const std::string& reference) {
    if (reference.empty()) return {};
    const std::string key = language_key(reference);
    std::string primary, sublanguage;
    split_language_name(key, primary, sublanguage);
    if (const LanguageInfo* row = find_builtin_language(reference)) {
        row->primary_and_sub(primary, sublanguage);
    }
    return locale_from_language(primary, sublanguage);
}

std::string locale_tag(const std::string& locale_code) {
    std::string tag = locale_code;
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    return tag;
}

}  // namespace idml
