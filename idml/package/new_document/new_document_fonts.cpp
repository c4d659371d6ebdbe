#include "idml/package/new_document/new_document_fonts.h"

#include <utility>

#include "foundation/text_encoding.h"
#include "idml/package/new_document/new_document_part_text.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/xml_text.h"

namespace idml {
namespace {

struct StockFont {
    const char* name;
    const char* postscript_name;
    const char* style;
    const char* font_type;
    int writing_script;
    const char* full_name;
    const char* full_name_native;
    const char* version;
};

struct StockFamily {
    const char* self;
    const char* name;
    std::vector<StockFont> fonts;
};

constexpr const char* kMyriadVersion = "Version 2.106;PS 2.000;hotconv 1.0.70;makeotf.lib2.5.58329";

const std::vector<StockFamily>& stock_families() {
    static const std::vector<StockFamily> families = {
        {"di3f",
         "Minion Pro",
         {{"Minion Pro Regular", "MinionPro-Regular", "Regular", "OpenTypeCFF", 0, "Minion Pro",
           "Minion Pro", "Version 2.112;PS 2.000;hotconv 1.0.70;makeotf.lib2.5.5900"}}},
        {"di9d",
         "Myriad Pro",
         {{"Myriad Pro Light", "MyriadPro-Light", "Light", "OpenTypeCFF", 0, "Myriad Pro Light",
           "Myriad Pro Light", "Version 2.006;PS 002.000;Core 1.0.38;makeotf.lib1.6.6565"},
          {"Myriad Pro Regular", "MyriadPro-Regular", "Regular", "OpenTypeCFF", 0, "Myriad Pro",
           "Myriad Pro", kMyriadVersion},
          {"Myriad Pro Italic", "MyriadPro-It", "Italic", "OpenTypeCFF", 0, "Myriad Pro Italic",
           "Myriad Pro Italic", kMyriadVersion},
          {"Myriad Pro Bold", "MyriadPro-Bold", "Bold", "OpenTypeCFF", 0, "Myriad Pro Bold",
           "Myriad Pro Bold", kMyriadVersion},
          {"Myriad Pro Bold Italic", "MyriadPro-BoldIt", "Bold Italic", "OpenTypeCFF", 0,
           "Myriad Pro Bold Italic", "Myriad Pro Bold Italic", kMyriadVersion}}},
        {"diaa",
         "Kozuka Mincho Pr6N",
         {{"Kozuka Mincho Pr6N R", "KozMinPr6N-Regular", "R", "OpenTypeCID", 1,
           "KozMinPr6N-Regular", "\u5C0F\u585A\u660E\u671D Pr6N R",
           "Version 7.001;hotconv 1.0.107;makeotfexe 2.5.65593"}}},
    };
    return families;
}

using Ranges = std::vector<std::pair<char32_t, char32_t>>;

struct StockCompositeEntry {
    const char* self;
    const char* name;
    const char* font_style;
    const char* scale_option;
    const char* applied_font;
    bool has_custom_characters;
    Ranges characters;
};

const std::vector<StockCompositeEntry>& stock_composite_entries() {
    static const std::vector<StockCompositeEntry> entries = {
        {"ua9", "$ID/Kanji", "$ID/R", "true", "Kozuka Mincho Pr6N", false, {}},
        {"uab",
         "$ID/Kana",
         "$ID/R",
         "true",
         "Kozuka Mincho Pr6N",
         true,
         {{0x3041, 0x3096}, {0x309D, 0x309E}, {0x30A1, 0x30FA}, {0x30FC, 0x30FE}}},
        {"uac",
         "$ID/Punctuation",
         "$ID/R",
         "true",
         "Kozuka Mincho Pr6N",
         true,
         {{0x2014, 0x2016}, {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2025, 0x2026}, {0x2032, 0x2033},
          {0x2225, 0x2225}, {0x3001, 0x3002}, {0x3008, 0x3011}, {0x3014, 0x3015}, {0x301C, 0x301C},
          {0x30FB, 0x30FB}, {0xFF01, 0xFF01}, {0xFF08, 0xFF09}, {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0F},
          {0xFF1A, 0xFF1B}, {0xFF1F, 0xFF1F}, {0xFF3B, 0xFF3B}, {0xFF3D, 0xFF3D}, {0xFF5B, 0xFF5B},
          {0xFF5D, 0xFF5E}}},
        {"uad",
         "$ID/Symbols",
         "$ID/R",
         "true",
         "Kozuka Mincho Pr6N",
         true,
         {{0x00A2, 0x00A3}, {0x00A7, 0x00A8}, {0x00AC, 0x00AC}, {0x00B0, 0x00B1}, {0x00B4, 0x00B4},
          {0x00B6, 0x00B6}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x0391, 0x03A1}, {0x03A3, 0x03A9},
          {0x03B1, 0x03C1}, {0x03C3, 0x03C9}, {0x0401, 0x0401}, {0x0410, 0x044F}, {0x0451, 0x0451},
          {0x2010, 0x2010}, {0x2020, 0x2021}, {0x2030, 0x2030}, {0x203B, 0x203B}, {0x2103, 0x2103},
          {0x212B, 0x212B}, {0x2190, 0x2193}, {0x21D2, 0x21D2}, {0x21D4, 0x21D4}, {0x2200, 0x2200},
          {0x2202, 0x2203}, {0x2207, 0x2208}, {0x220B, 0x220B}, {0x2212, 0x2212}, {0x221A, 0x221A},
          {0x221D, 0x221E}, {0x2220, 0x2220}, {0x2227, 0x222C}, {0x2234, 0x2235}, {0x223D, 0x223D},
          {0x2252, 0x2252}, {0x2260, 0x2261}, {0x2266, 0x2267}, {0x226A, 0x226B}, {0x2282, 0x2283},
          {0x2286, 0x2287}, {0x22A5, 0x22A5}, {0x2312, 0x2312}, {0x25A0, 0x25A1}, {0x25B2, 0x25B3},
          {0x25BC, 0x25BD}, {0x25C6, 0x25C7}, {0x25CB, 0x25CB}, {0x25CE, 0x25CF}, {0x25EF, 0x25EF},
          {0x2605, 0x2606}, {0x2640, 0x2640}, {0x2642, 0x2642}, {0x266A, 0x266A}, {0x266D, 0x266D},
          {0x266F, 0x266F}, {0x3003, 0x3003}, {0x3006, 0x3007}, {0x3012, 0x3013}, {0x309B, 0x309C},
          {0xFF03, 0xFF06}, {0xFF0A, 0xFF0B}, {0xFF0D, 0xFF0D}, {0xFF10, 0xFF19}, {0xFF1C, 0xFF1E},
          {0xFF20, 0xFF3A}, {0xFF3C, 0xFF3C}, {0xFF3E, 0xFF5A}, {0xFF5C, 0xFF5C}, {0xFFE0, 0xFFE3},
          {0xFFE5, 0xFFE5}}},
        {"uae",
         "$ID/Alphabetic",
         "$ID/Regular",
         "false",
         "Minion Pro",
         true,
         {{0x0020, 0x002F}, {0x003A, 0x007F}, {0x00A0, 0x00A1}, {0x00A4, 0x00A6}, {0x00A9, 0x00AB},
          {0x00AD, 0x00AF}, {0x00B2, 0x00B3}, {0x00B5, 0x00B5}, {0x00B7, 0x00D6}, {0x00D8, 0x00F6},
          {0x00F8, 0x00FF}, {0x0131, 0x0131}, {0x0152, 0x0153}, {0x0160, 0x0161}, {0x0178, 0x0178},
          {0x017D, 0x017E}, {0x0192, 0x0192}, {0x02C6, 0x02C7}, {0x02D8, 0x02DD}, {0x2013, 0x2013},
          {0x201A, 0x201A}, {0x201E, 0x201E}, {0x2022, 0x2022}, {0x2039, 0x203A}, {0x2044, 0x2044},
          {0x20AC, 0x20AC}, {0x2122, 0x2122}, {0x2206, 0x2206}, {0x220F, 0x220F}, {0x2211, 0x2211},
          {0x2248, 0x2248}, {0x2264, 0x2265}, {0x25CA, 0x25CA}, {0xFB00, 0xFB06}}},
        {"uaf", "$ID/Numbers", "$ID/Regular", "false", "Minion Pro", true, {{0x0030, 0x0039}}},
    };
    return entries;
}

// The character list of a composite font entry; markup characters become the five entities,
// everything else (U+007F, U+00A0 and U+00AD included) is written as itself.
std::string custom_characters(const Ranges& ranges) {
    std::u16string chars;  // every listed character lies in the Basic Multilingual Plane
    for (const auto& [first, last] : ranges) {
        for (char32_t cp = first; cp <= last; ++cp) chars += static_cast<char16_t>(cp);
    }
    return xml_escape_attr(qv::to_narrow(chars));
}

std::string build_template() {
    std::string t =
        std::string(kNewDocumentXmlDeclaration) + "\n" + package_root_start_tag("Fonts") + "\n";
    for (const StockFamily& family : stock_families()) {
        t += "\t<FontFamily Self=\"" + std::string(family.self) + "\" Name=\"" + family.name +
             "\">\n";
        for (const StockFont& f : family.fonts) {
            t += "\t\t<Font Self=\"" + std::string(family.self) + "Fontn" + f.name + "\"";
            t += " FontFamily=\"" + std::string(family.name) + "\"";
            t += " Name=\"" + std::string(f.name) + "\"";
            t += " PostScriptName=\"" + std::string(f.postscript_name) + "\"";
            t += " Status=\"Installed\"";
            t += " FontStyleName=\"" + std::string(f.style) + "\"";
            t += " FontType=\"" + std::string(f.font_type) + "\"";
            t += " WritingScript=\"" + std::to_string(f.writing_script) + "\"";
            t += " FullName=\"" + std::string(f.full_name) + "\"";
            t += " FullNameNative=\"" + std::string(f.full_name_native) + "\"";
            t += " FontStyleNameNative=\"" + std::string(f.style) + "\"";
            t += " PlatformName=\"$ID/\"";
            t += " Version=\"" + std::string(f.version) + "\"";
            t += " TypekitID=\"$ID/\" />\n";
        }
        t += "\t</FontFamily>\n";
    }
    t += "\t<CompositeFont Self=\"CompositeFont/$ID/[No composite font]\" "
         "Name=\"$ID/[No composite font]\">\n";
    for (const StockCompositeEntry& e : stock_composite_entries()) {
        t += "\t\t<CompositeFontEntry Self=\"" + std::string(e.self) + "\" Name=\"" + e.name +
             "\" FontStyle=\"" + e.font_style +
             "\" RelativeSize=\"100\" HorizontalScale=\"100\" VerticalScale=\"100\"";
        if (e.has_custom_characters) {
            t += " CustomCharacters=\"" + custom_characters(e.characters) + "\"";
        }
        t += " Locked=\"true\" ScaleOption=\"" + std::string(e.scale_option) +
             "\" BaselineShift=\"0\">\n";
        t += "\t\t\t<Properties>\n";
        t += "\t\t\t\t<AppliedFont type=\"string\">" + std::string(e.applied_font) +
             "</AppliedFont>\n";
        t += "\t\t\t</Properties>\n";
        t += "\t\t</CompositeFontEntry>\n";
    }
    t += "\t</CompositeFont>\n";
    t += "</idPkg:Fonts>";
    return t;
}

const std::string& fonts_template() {
    static const std::string text = build_template();
    return text;
}

}  // namespace

FontDefaults make_latin_font_defaults() {
    FontDefaults d;
    d.families = {"Helvetica Neue", "Helvetica", "Arial", "Times New Roman", "Geneva"};
    d.face = "Regular";
    d.writing_script = 0;
    d.fallback = default_base_font_entry();
    return d;
}

FontDefaults make_cjk_font_defaults() {
    FontDefaults d;
    d.families = {"Hiragino Mincho ProN",
                  "Hiragino Mincho Pro",
                  "Hiragino Sans",
                  "Hiragino Kaku Gothic ProN",
                  "YuMincho",
                  "Yu Mincho"};
    d.face.clear();
    d.writing_script = 1;
    d.fallback = default_cjk_font_entry();
    return d;
}

const FontDefaults& latin_font_defaults() {
    static const FontDefaults rule = make_latin_font_defaults();
    return rule;
}

const FontDefaults& cjk_font_defaults() {
    static const FontDefaults rule = make_cjk_font_defaults();
    return rule;
}

FontEntry font_entry_from_match(const std::string& family, const SystemFontMatch& match,
                                std::int32_t writing_script) {
    FontEntry entry;
    entry.family = family;
    entry.face = match.style.empty() ? "Regular" : match.style;
    entry.postscript_name = match.postscript_name;
    entry.full_name = match.full_name;
    entry.font_type = match.format;
    entry.status = "Installed";
    entry.writing_script = writing_script;
    return entry;
}

FontEntry resolve_font_defaults(const SystemFontProbe* probe, const FontDefaults& defaults) {
    if (probe == nullptr) return defaults.fallback;
    for (const std::string& family : defaults.families) {
        SystemFontMatch match = probe->probe(family, defaults.face);
        if (!match.found && !defaults.face.empty()) match = probe->probe(family, {});
        if (match.found) return font_entry_from_match(family, match, defaults.writing_script);
    }
    const SystemFontMatch fallback =
        probe->probe_platform(defaults.fallback.family, defaults.fallback.face);
    if (fallback.found && !fallback.family.empty() && fallback.family.front() != '.') {
        return font_entry_from_match(fallback.family, fallback, defaults.writing_script);
    }
    return defaults.fallback;
}

bool fonts_are_defaults(const NewDocumentSettings& s) {
    return s.base_font.family == "Minion Pro" && s.base_font.face == "Regular" &&
           s.cjk_font.family == "Kozuka Mincho Pr6N" && s.cjk_font.face == "R";
}

std::string xml_escape_content(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    append_xml_escaped(out, text, XmlEscapeSet::Markup);
    return out;
}

std::string applied_font_token(const std::string& family) {
    return ">" + xml_escape_content(family) + "</AppliedFont>";
}

std::string set_attr_in_tag(const std::string& text, const std::string& tag_start,
                            const std::string& name, const std::string& value) {
    const auto start = text.find(tag_start);
    if (start == std::string::npos) return text;
    const auto end = text.find('>', start);
    if (end == std::string::npos) return text;
    const std::string needle = " " + name + "=\"";
    const auto at = text.substr(start, end - start).find(needle);
    if (at == std::string::npos) return text;
    const auto value_start = start + at + needle.size();
    const auto value_end = text.find('"', value_start);
    if (value_end == std::string::npos) return text;
    return text.substr(0, value_start) + xml_escape_attr(value) + text.substr(value_end);
}

std::string newdoc_font_family(const std::string& self, const std::string& family,
                               const std::vector<FontEntry>& entries) {
    std::string out = "\t<FontFamily" + xml_attr("Self", self) + xml_attr("Name", family) + ">\n";
    for (const FontEntry& e : entries) {
        const std::string name = e.family + " " + e.face;
        out += "\t\t<Font";
        out += xml_attr("Self", self + "Fontn" + name);
        out += xml_attr("FontFamily", family);
        out += xml_attr("Name", name);
        if (!e.postscript_name.empty()) out += xml_attr("PostScriptName", e.postscript_name);
        out += xml_attr("Status", e.status.empty() ? "Unknown" : e.status);
        out += xml_attr("FontStyleName", e.face);
        out += xml_attr("FontType", e.font_type.empty() ? "Unknown" : e.font_type);
        if (e.writing_script >= 0) {
            out += xml_attr("WritingScript", std::to_string(e.writing_script));
        }
        if (!e.full_name.empty()) out += xml_attr("FullName", e.full_name);
        out += " />\n";
    }
    out += "\t</FontFamily>\n";
    return out;
}

std::string newdoc_fonts_part(const NewDocumentSettings& settings) {
    const std::string& t = fonts_template();
    if (fonts_are_defaults(settings)) return t;
    const auto e = t.find("\t<FontFamily ");
    const auto c = t.find("\t<CompositeFont ");
    const auto g = t.find("</idPkg:Fonts>");
    if (e == std::string::npos || c == std::string::npos || g == std::string::npos) return t;

    const FontEntry& base = settings.base_font;
    const FontEntry& cjk = settings.cjk_font;
    std::string out = t.substr(0, e);
    if (base.family == cjk.family) {
        std::vector<FontEntry> entries = {base};
        if (cjk.face != base.face) entries.push_back(cjk);
        out += newdoc_font_family("di3f", base.family, entries);
    } else {
        out += newdoc_font_family("di3f", base.family, {base});
        out += newdoc_font_family("diaa", cjk.family, {cjk});
    }

    std::string s = t.substr(c, g - c);
    const std::string latin = applied_font_token("Minion Pro");
    const std::string kanji = applied_font_token("Kozuka Mincho Pr6N");
    const std::string open = "<CompositeFontEntry ";
    const std::string close = "</CompositeFontEntry>";
    std::string::size_type u = 0;
    for (;;) {
        const auto begin = s.find(open, u);
        const auto finish = s.find(close, u);
        if (begin == std::string::npos || finish == std::string::npos) break;
        const auto length = finish + close.size() - begin;
        std::string entry = s.substr(begin, length);
        if (entry.find(latin) != std::string::npos) {
            entry = set_attr_in_tag(entry, open, "FontStyle", "$ID/" + base.face);
            entry = replace_all(entry, latin, applied_font_token(base.family));
        } else if (entry.find(kanji) != std::string::npos) {
            entry = set_attr_in_tag(entry, open, "FontStyle", "$ID/" + cjk.face);
            entry = replace_all(entry, kanji, applied_font_token(cjk.family));
        }
        s.replace(begin, length, entry);
        u = begin + entry.size();
    }
    out += s;
    out += t.substr(g);
    return out;
}

}  // namespace idml
