// The fonts of a new document: resolving the default-font rules through a fake probe, the
// stock fonts part byte for byte, and the rewritten part for other fonts.

#include "idml/package/new_document/new_document_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "idml/package/new_document/new_document_text_functions.h"
#include "tests/idml/package/new_document/new_document_text_probe.h"

namespace {

using namespace qv::test;
using idml::SystemFontMatch;
using idml::FontEntry;
using idml::NewDocumentSettings;

// Knows a fixed set of (family, face) pairs; the first face listed for a family is its first
// face. Records every question in order.
class FakeProbe : public idml::SystemFontProbe {
public:
    std::vector<std::pair<std::string, std::string>> faces;
    std::string interface_family;
    mutable std::vector<std::string> asked;

    SystemFontMatch probe(const std::string& family, const std::string& face) const override {
        asked.push_back(family + "/" + face);
        for (const auto& [f, style] : faces) {
            if (f == family && (face.empty() || style == face)) return match(f, style);
        }
        return {};
    }
    SystemFontMatch probe_postscript(const std::string&) const override { return {}; }
    SystemFontMatch probe_traits(const std::string&, const idml::FontTraits&) const override {
        return {};
    }
    SystemFontMatch probe_platform(const std::string& family,
                                   const std::string& face) const override {
        asked.push_back("fallback:" + family + "/" + face);
        if (interface_family.empty()) return {};
        return match(interface_family, face.empty() ? "Book" : face);
    }

private:
    static SystemFontMatch match(const std::string& family, const std::string& face) {
        SystemFontMatch m;
        m.found = true;
        m.family = family;
        m.style = face;
        m.postscript_name = family + "-" + face;
        m.full_name = family + " " + face;
        m.format = "TrueType";
        return m;
    }
};

TEST(NewDocumentFontRules, ResolveThroughTheProbe) {
    const FontEntry latin_fallback =
        idml::resolve_font_defaults(nullptr, idml::latin_font_defaults());
    EXPECT_EQ(latin_fallback.family, "Minion Pro");
    EXPECT_EQ(latin_fallback.status, "Unknown");
    EXPECT_EQ(latin_fallback.writing_script, -1);

    FakeProbe probe;
    probe.faces = {{"Arial", "Bold"}, {"Arial", "Regular"}, {"Times New Roman", "Regular"}};
    const FontEntry latin = idml::resolve_font_defaults(&probe, idml::latin_font_defaults());
    EXPECT_EQ(latin.family, "Arial");
    EXPECT_EQ(latin.face, "Regular");
    EXPECT_EQ(latin.postscript_name, "Arial-Regular");
    EXPECT_EQ(latin.status, "Installed");
    EXPECT_EQ(latin.writing_script, 0);
    // Each Latin family is asked for "Regular" and then for its first face.
    const std::vector<std::string> expected = {"Helvetica Neue/Regular", "Helvetica Neue/",
                                               "Helvetica/Regular", "Helvetica/", "Arial/Regular"};
    EXPECT_EQ(probe.asked, expected);

    probe.asked.clear();
    probe.faces = {{"Yu Mincho", "Demibold"}};
    const FontEntry cjk = idml::resolve_font_defaults(&probe, idml::cjk_font_defaults());
    EXPECT_EQ(cjk.family, "Yu Mincho");
    EXPECT_EQ(cjk.face, "Demibold");
    EXPECT_EQ(cjk.writing_script, 1);
    EXPECT_EQ(probe.asked.size(), 6u);  // every CJK family once, for its first face
}

TEST(NewDocumentFontRules, FallBackToTheInterfaceFontOrTheStockEntry) {
    FakeProbe probe;
    probe.interface_family = "DejaVu Sans";
    FontEntry e = idml::resolve_font_defaults(&probe, idml::latin_font_defaults());
    EXPECT_EQ(e.family, "DejaVu Sans");
    EXPECT_EQ(e.status, "Installed");
    EXPECT_EQ(probe.asked.back(), "fallback:Minion Pro/Regular");

    probe.interface_family = ".SF NS";  // hidden system families are not offered
    e = idml::resolve_font_defaults(&probe, idml::cjk_font_defaults());
    EXPECT_EQ(e.family, "Kozuka Mincho Pr6N");
    EXPECT_EQ(e.face, "R");
    EXPECT_EQ(e.status, "Unknown");
}

TEST(NewDocumentFontsPart, StockFontsGiveTheTemplate) {
    const std::string text = idml::newdoc_fonts_part(NewDocumentSettings{});
    EXPECT_EQ(text.size(), 7017u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 47);
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.find("\t<FontFamily Self=\"di9d\" Name=\"Myriad Pro\">\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t<Font Self=\"diaaFontnKozuka Mincho Pr6N R\" FontFamily=\"Kozuka "
                        "Mincho Pr6N\" Name=\"Kozuka Mincho Pr6N R\" PostScriptName=\"KozMinPr6N-"
                        "Regular\" Status=\"Installed\" FontStyleName=\"R\" FontType=\"OpenTypeCID"
                        "\" WritingScript=\"1\" FullName=\"KozMinPr6N-Regular\" FullNameNative=\""
                        "\u5C0F\u585A\u660E\u671D Pr6N R\" FontStyleNameNative=\"R\" PlatformName="
                        "\"$ID/\" Version=\"Version 7.001;hotconv 1.0.107;makeotfexe 2.5.65593\" "
                        "TypekitID=\"$ID/\" />\n"),
              std::string::npos);
    EXPECT_NE(text.find("\t\t<CompositeFontEntry Self=\"uaf\" Name=\"$ID/Numbers\" FontStyle=\"$ID/"
                        "Regular\" RelativeSize=\"100\" HorizontalScale=\"100\" VerticalScale="
                        "\"100\" CustomCharacters=\"0123456789\" Locked=\"true\" ScaleOption="
                        "\"false\" BaselineShift=\"0\">\n"),
              std::string::npos);
    // Markup characters of the Latin list are entities; U+007F, U+00A0 and U+00AD stay bytes.
    EXPECT_NE(text.find("CustomCharacters=\" !&quot;#$%&amp;&apos;()*+,-./:;&lt;=&gt;?@"),
              std::string::npos);
    EXPECT_NE(text.find("|}~\x7F\xC2\xA0\xC2\xA1"), std::string::npos);
}

NewDocumentSettings with_base(const std::string& family, const std::string& face) {
    NewDocumentSettings s;
    s.base_font.family = family;
    s.base_font.face = face;
    s.base_font.status = "Installed";
    s.base_font.writing_script = 0;
    return s;
}

TEST(NewDocumentFontsPart, AnotherBaseFontReplacesTheFamilies) {
    const std::string text = idml::newdoc_fonts_part(with_base("Arial", "Bold"));
    EXPECT_EQ(text.find("Myriad"), std::string::npos);
    EXPECT_NE(
        text.find("\t<FontFamily Self=\"di3f\" Name=\"Arial\">\n\t\t<Font Self=\"di3fFontn"
                  "Arial Bold\" FontFamily=\"Arial\" Name=\"Arial Bold\" Status=\"Installed\" "
                  "FontStyleName=\"Bold\" FontType=\"Unknown\" WritingScript=\"0\" />\n"
                  "\t</FontFamily>\n"),
        std::string::npos);
    // The default CJK entry carries no PostScript name, writing script or full name.
    EXPECT_NE(text.find("\t\t<Font Self=\"diaaFontnKozuka Mincho Pr6N R\" FontFamily=\"Kozuka "
                        "Mincho Pr6N\" Name=\"Kozuka Mincho Pr6N R\" Status=\"Unknown\" "
                        "FontStyleName=\"R\" FontType=\"Unknown\" />\n"),
              std::string::npos);
    EXPECT_NE(text.find("Name=\"$ID/Alphabetic\" FontStyle=\"$ID/Bold\""), std::string::npos);
    EXPECT_NE(text.find("Name=\"$ID/Numbers\" FontStyle=\"$ID/Bold\""), std::string::npos);
    EXPECT_NE(text.find("Name=\"$ID/Kana\" FontStyle=\"$ID/R\""), std::string::npos);
    EXPECT_EQ(occurrences(text, ">Arial</AppliedFont>"), 2u);
    EXPECT_EQ(occurrences(text, ">Kozuka Mincho Pr6N</AppliedFont>"), 4u);
    EXPECT_EQ(occurrences(text, ">Minion Pro</AppliedFont>"), 0u);
}

TEST(NewDocumentFontsPart, OneFamilyForBothFonts) {
    NewDocumentSettings same = with_base("Noto Serif CJK JP", "Regular");
    same.cjk_font = same.base_font;
    std::string text = idml::newdoc_fonts_part(same);
    EXPECT_EQ(occurrences(text, "<FontFamily "), 1u);
    EXPECT_EQ(occurrences(text, "<Font "), 1u);

    NewDocumentSettings two_faces = same;
    two_faces.cjk_font.face = "Bold";
    text = idml::newdoc_fonts_part(two_faces);
    const auto regular = text.find(
        "Fontn"
        "Noto Serif CJK JP Regular");
    const auto bold = text.find(
        "Fontn"
        "Noto Serif CJK JP Bold");
    ASSERT_NE(regular, std::string::npos);
    ASSERT_NE(bold, std::string::npos);
    EXPECT_LT(regular, bold);
}

TEST(NewDocumentFontsPart, MarkupInFamilyNamesIsEscapedWhereItMust) {
    const std::string text = idml::newdoc_fonts_part(with_base("A&B <\"C\">", "Regular"));
    EXPECT_NE(text.find("Name=\"A&amp;B &lt;&quot;C&quot;&gt;\""), std::string::npos);
    EXPECT_NE(text.find(">A&amp;B &lt;\"C\"&gt;</AppliedFont>"), std::string::npos);
}

TEST(NewDocumentTextFunctions, SetAttrInTagTouchesOnlyTheNamedTag) {
    const std::string text = "<a FontStyle=\"x\"/><b FontStyle=\"y\" KentenFontStyle=\"z\"/>";
    EXPECT_EQ(idml::set_attr_in_tag(text, "<b ", "FontStyle", "<&>"),
              "<a FontStyle=\"x\"/><b FontStyle=\"&lt;&amp;&gt;\" KentenFontStyle=\"z\"/>");
    EXPECT_EQ(idml::set_attr_in_tag(text, "<c ", "FontStyle", "q"), text);
    EXPECT_EQ(idml::set_attr_in_tag(text, "<a ", "Missing", "q"), text);
    EXPECT_EQ(idml::set_attr_in_tag("<a B=\"open", "<a", "B", "q"), "<a B=\"open");
}

}  // namespace
