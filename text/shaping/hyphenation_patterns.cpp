// hyph-utf8 pattern files: tokenising, the language table and the locale-to-tag mapping.
#include "text/shaping/hyphenation_patterns.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "gfx/unicode_case.h"

namespace svgscene {
namespace {

constexpr HyphLanguage kLanguages[] = {
    {"en-us", 2, 3},      {"en-gb", 2, 3},      {"pt", 2, 3},         {"et", 2, 3},
    {"sk", 2, 3},         {"cy", 2, 3},         {"ga", 2, 3},         {"el-monoton", 1, 1},
    {"el-polyton", 1, 1}, {"hi", 1, 1},         {"bn", 1, 1},         {"gu", 1, 1},
    {"kn", 1, 1},         {"ml", 1, 1},         {"mr", 1, 1},         {"or", 1, 1},
    {"pa", 1, 1},         {"ta", 1, 1},         {"te", 1, 1},         {"de-1996", 2, 2},
    {"de-1901", 2, 2},    {"de-ch-1901", 2, 2}, {"fr", 2, 2},         {"it", 2, 2},
    {"es", 2, 2},         {"ca", 2, 2},         {"nl", 2, 2},         {"da", 2, 2},
    {"sv", 2, 2},         {"nb", 2, 2},         {"nn", 2, 2},         {"fi", 2, 2},
    {"is", 2, 2},         {"lv", 2, 2},         {"lt", 2, 2},         {"pl", 2, 2},
    {"sl", 2, 2},         {"hr", 2, 2},         {"sh-latn", 2, 2},    {"sh-cyrl", 2, 2},
    {"bg", 2, 2},         {"ru", 2, 2},         {"uk", 2, 2},         {"hu", 2, 2},
    {"tr", 2, 2},         {"eu", 2, 2},         {"gl", 2, 2},         {"la", 2, 2},
    {"be", 2, 2},
};
static_assert(std::size(kLanguages) == 49);

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(buffer).str();
    return true;
}

bool is_separator(char32_t c) {
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == 0xFEFF;
}

// Calls `token` for every token of a hyph-utf8 file: '%' comments run to the end of the line.
template <class F>
void for_each_token(std::string_view text, F token) {
    std::u32string current;
    std::size_t pos = 0;
    bool in_comment = false;
    while (pos < text.size()) {
        const char32_t c = decode_utf8_step(text, pos);
        if (in_comment) {
            if (c == U'\n' || c == U'\r') in_comment = false;
            continue;
        }
        if (c == U'%' || is_separator(c)) {
            if (!current.empty()) token(current);
            current.clear();
            in_comment = c == U'%';
            continue;
        }
        current.push_back(c);
    }
    if (!current.empty()) token(current);
}

}  // namespace

const HyphLanguage* find_hyph_language(std::string_view tag) {
    for (const HyphLanguage& row : kLanguages) {
        if (tag == row.tag) return &row;
    }
    return nullptr;
}

char32_t decode_utf8_step(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::shared_ptr<const HyphPatternSet> parse_hyph_patterns(std::string_view patterns_text,
                                                          std::string_view exceptions_text,
                                                          int left_min, int right_min) {
    auto set = std::make_shared<HyphPatternSet>();
    set->left_min = left_min;
    set->right_min = right_min;
    for_each_token(patterns_text, [&](const std::u32string& token) {
        std::u32string letters;
        std::vector<std::uint8_t> levels{0};
        for (const char32_t c : token) {
            if (c >= U'0' && c <= U'9') {
                levels.back() = static_cast<std::uint8_t>(c - U'0');
                continue;
            }
            letters.push_back(c);
            levels.push_back(0);
            if (c != U'.') set->alphabet.insert(c);
        }
        if (letters.empty()) return;
        set->longest = std::max(set->longest, letters.size());
        set->patterns.insert_or_assign(std::move(letters), std::move(levels));
    });
    if (set->patterns.empty()) return nullptr;
    for_each_token(exceptions_text, [&](const std::u32string& token) {
        std::u32string letters;
        std::vector<int> breaks;
        for (const char32_t c : token) {
            if (c == U'-') {
                breaks.push_back(static_cast<int>(letters.size()));
            } else {
                letters.push_back(gfx::lower_code_point(c));
            }
        }
        if (!letters.empty()) set->exceptions.insert_or_assign(std::move(letters), std::move(breaks));
    });
    return set;
}

std::shared_ptr<const HyphPatternSet> load_hyph_patterns(const std::string& folder,
                                                         const std::string& tag) {
    const HyphLanguage* row = find_hyph_language(tag);
    if (!row || folder.empty()) return nullptr;
    const std::string base = folder + "/" + tag + "/hyph-" + tag;
    std::string patterns;
    if (!read_file(base + ".pat.txt", patterns)) return nullptr;
    std::string exceptions;
    if (!read_file(base + ".hyp.txt", exceptions)) exceptions.clear();
    return parse_hyph_patterns(patterns, exceptions, row->left_min, row->right_min);
}

std::string default_locale_name() {
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            value = v;
            break;
        }
    }
    if (!value) return {};
    std::string name(value);
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return {};
    for (char& c : name) {
        c = static_cast<char>(c & 0x7F);
        if (c == '-') c = '_';
    }
    return name;
}

std::string hyph_tag_for_language(const std::string& language) {
    std::string lang = language.empty() ? default_locale_name() : language;
    for (char& c : lang) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const auto split = [](const std::string& text, std::string& head, std::string& rest) {
        const std::size_t at = text.find_first_of("_-");
        head = text.substr(0, at);
        rest = at == std::string::npos ? std::string() : text.substr(at + 1);
    };
    std::string primary, rest, second, third;
    split(lang, primary, rest);
    split(rest, second, third);

    if (primary == "en") {
        for (const char* region : {"gb", "au", "nz", "ie", "za", "in"}) {
            if (second == region) return "en-gb";
        }
        return "en-us";
    }
    if (primary == "de") {
        if (second == "1901") return "de-1901";
        if (third == "1901") return second == "ch" ? "de-ch-1901" : "de-1901";
        return "de-1996";
    }
    if (primary == "no" || primary == "nb") return "nb";
    if (primary == "sr") return (second == "latn" || third == "latn") ? "sh-latn" : "sh-cyrl";
    if (primary == "el") return "el-monoton";
    if (find_hyph_language(primary)) return primary;
    return {};
}

}  // namespace svgscene
