// EPS text items: the binary record (built here byte by byte, then spoiled one way per row), the
// PostScript name cases, Latin-1 text, and the element the projector writes for an item.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "foundation/base64.h"
#include "projection/spreads/proxy_projector.h"
#include "projection/text/eps_text.h"
#include "tests/projection/expat_check.h"
#include "tests/projection/projection_test_doc.h"

using namespace qv::test::projfx;
namespace proxy = idml::proxy;

namespace {

struct EpsRecord {
    std::string header{"\x00\x01\x00\x02", 4};
    std::string font = "MinionPro-Bold";
    double numbers[9] = {12, 0, 0, 12, 10, 20, 50, 0, 0};
    std::string text = "Hello";
    // The string records' length bytes; -1 writes the real length.
    int font_length = -1, font_length_copy = -1;
    int text_length = -1;

    static std::string string_record(const std::string& s, int length, int copy) {
        const auto n = static_cast<char>(length < 0 ? static_cast<int>(s.size()) : length);
        const auto m = static_cast<char>(copy < 0 ? static_cast<unsigned char>(n) : copy);
        return std::string("\x02\x01\x00\x00", 4) + n + '\x40' + m + s;
    }

    [[nodiscard]] std::string bytes() const {
        std::string out = header + string_record(font, font_length, font_length_copy);
        for (const double v : numbers) {
            const auto bits = std::bit_cast<std::uint64_t>(v);
            for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((bits >> shift) & 0xFF);
        }
        return out + string_record(text, text_length, -1);
    }
    [[nodiscard]] std::string base64() const { return qvwin::base64_encode(bytes()); }
};

std::string eps_item(const std::string& self, const std::string& attrs, const std::string& data) {
    return "<EPSText Self=\"" + self + "\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 100 200\"" + attrs +
           "><Properties><EPSTextData>" + data + "</EPSTextData></Properties></EPSText>";
}

const char* kFonts =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<idPkg:Fonts xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"19.0\">"
    "<FontFamily Self=\"di1\" Name=\"Adobe Caslon Pro\">"
    "<Font Self=\"di1f1\" FontFamily=\"\" PostScriptName=\"ACaslonPro-Semibold\" FontStyleName=\"Semibold\"/>"
    "<Font Self=\"di1f2\" FontFamily=\"Caslon Own\" PostScriptName=\"ACaslonPro-Italic\" FontStyleName=\"\"/>"
    "</FontFamily></idPkg:Fonts>\n";

DocSpec eps_doc(const std::string& body) {
    DocSpec spec;
    spec.layers = {layer("l1", "Art")};
    spec.graphic_inner =
        "<Color Self=\"Color/Black\" Model=\"Process\" Space=\"RGB\" ColorValue=\"0 0 0\"/>"
        "<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\"/>"
        "<Swatch Self=\"Swatch/None\" Name=\"None\"/>";
    spec.spreads.push_back({"s1", "1 0 0 1 0 0", page("p1", 0, 0, 600, 800) + body, ""});
    spec.extra_parts.emplace_back("Resources/Fonts.xml", kFonts);
    return spec;
}

}  // namespace

TEST(EpsText, RecordsThatParseAndRecordsThatDoNot) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::function<void(EpsRecord&)> spoil;
        bool ok;
    } cases[] = {
        {"valid", {}, true},
        {"negative a and d", [](EpsRecord& r) { r.numbers[0] = -2; r.numbers[3] = -3; }, true},
        {"wrong header", [](EpsRecord& r) { r.header[3] = '\x03'; }, false},
        {"length byte and copy differ", [](EpsRecord& r) { r.font_length_copy = 3; }, false},
        {"font name of length 0", [](EpsRecord& r) { r.font.clear(); }, false},
        {"text of length 0", [](EpsRecord& r) { r.text.clear(); }, false},
        {"text longer than its bytes", [](EpsRecord& r) { r.text_length = 9; }, false},
        {"NaN matrix", [=](EpsRecord& r) { r.numbers[1] = nan; }, false},
        {"infinite translation", [=](EpsRecord& r) { r.numbers[5] = -inf; }, false},
        {"NaN in an unused number", [=](EpsRecord& r) { r.numbers[8] = nan; }, false},
        {"a = 0", [](EpsRecord& r) { r.numbers[0] = 0; }, false},
        {"d = -0", [](EpsRecord& r) { r.numbers[3] = -0.0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EpsRecord record;
        if (c.spoil) c.spoil(record);
        proxy::EpsTextData data;
        EXPECT_EQ(proxy::parse_eps_text_data(record.base64(), data), c.ok);
    }

    const EpsRecord valid;
    const std::string bytes = valid.bytes();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {  // every shortfall of bytes
        proxy::EpsTextData data;
        ASSERT_FALSE(proxy::parse_eps_text_data(qvwin::base64_encode(bytes.substr(0, cut)), data)) << cut;
    }
    // Blanks and line breaks are skipped; the first "=" ends the data.
    std::string spaced = valid.base64();
    spaced.insert(8, "\n  ");
    spaced.insert(40, "\r\n");
    proxy::EpsTextData data;
    ASSERT_TRUE(proxy::parse_eps_text_data(spaced + "====AAAA", data));
    EXPECT_EQ(data.font_name, "MinionPro-Bold");
    EXPECT_EQ(data.text, "Hello");
    EXPECT_EQ(data.a, 12);
    EXPECT_EQ(data.translation_x, 10);
    EXPECT_EQ(data.translation_y, 20);
    EXPECT_EQ(data.tracking, 50);
}

TEST(EpsText, StringRecordMovesPastWhatItRead) {
    const std::string bytes = std::string("\x02\x01\x00\x00\x03\x40\x03" "abcX", 11);
    std::size_t position = 0;
    std::string out;
    ASSERT_TRUE(proxy::read_eps_text_string(bytes, position, out));
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(position, 10u);
    EXPECT_FALSE(proxy::read_eps_text_string(bytes, position, out));  // one byte left
    position = 20;
    EXPECT_FALSE(proxy::read_eps_text_string(bytes, position, out));  // past the end
}

TEST(EpsText, FontFromPostScriptName) {
    Doc doc(eps_doc(""));
    const struct {
        const char* name;
        const char* family;
        const char* style;
    } cases[] = {
        {"MinionPro-Bold", "Minion Pro", "Bold"},
        {"TimesNewRomanPSMT", "Times New Roman PSMT", "Regular"},
        {"ABCDef", "ABC Def", "Regular"},
        {"Foo-", "Foo", "Regular"},
        {"Arial-BoldItalicMT", "Arial", "BoldItalicMT"},
        {"-Bold", "", "Bold"},
        {"ACaslonPro-Semibold", "Adobe Caslon Pro", "Semibold"},  // the document's font, family by name
        {"ACaslonPro-Italic", "Caslon Own", "Regular"},           // its own family, no style name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string family = "x", style = "y";
        proxy::eps_font_from_postscript_name(*doc.model, c.name, family, style);
        EXPECT_EQ(family, c.family);
        EXPECT_EQ(style, c.style);
    }
}

TEST(EpsText, Latin1BecomesUtf8) {
    EXPECT_EQ(proxy::latin1_to_utf8("caf\xE9 \xFF\x7F"), "caf\xC3\xA9 \xC3\xBF\x7F");
    EXPECT_EQ(proxy::latin1_to_utf8(""), "");
}

TEST(EpsText, ProjectedElements) {
    EpsRecord plain;
    plain.text = "R&D <caf\xE9>";
    plain.numbers[0] = 8;
    plain.numbers[3] = 18;  // size sqrt(8 x 18) = 12
    EpsRecord untracked;
    untracked.font = "ACaslonPro-Semibold";
    untracked.numbers[6] = 0;
    const std::string second = "<Properties><EPSTextData>" + untracked.base64() + "</EPSTextData></Properties>";
    std::string two = eps_item("e3", " Visible=\"false\"", plain.base64());
    two.insert(two.find("</EPSText>"), second);  // the last record wins
    Doc doc(eps_doc(eps_item("e1", " FillColor=\"Color/Red\"", plain.base64()) + two +
                    eps_item("e4", "", "AAAA") + eps_item("e5", "", "")));

    proxy::ProxyProjector projector(proxy::ProjectOptions{});
    std::string out;
    ASSERT_TRUE(projector.project_eps_text(*doc.model, doc.item("e1"), "    ", out));
    EXPECT_EQ(out,
              "    <text class=\"ovra-idml-epstext\" data-idml-epstext=\"e1\" data-ovra-locked=\"true\""
              " transform=\"matrix(1 0 0 1 110 220)\" x=\"0\" y=\"0\" font-family=\"Minion Pro\""
              " font-weight=\"bold\" font-size=\"12\" fill=\"#ff0000\" data-idml-fill=\"Color/Red\""
              " letter-spacing=\"50\" xml:space=\"preserve\">R&amp;D &lt;caf\xC3\xA9&gt;</text>\n");
    out.clear();
    ASSERT_TRUE(projector.project_eps_text(*doc.model, doc.item("e3"), "", out));
    EXPECT_NE(out.find(" font-family=\"Adobe Caslon Pro\" font-weight=\"600\" font-size=\"12\""), std::string::npos)
        << out;
    EXPECT_EQ(out.find("letter-spacing"), std::string::npos);
    EXPECT_NE(out.find(" display=\"none\" xml:space"), std::string::npos);
    out.clear();
    EXPECT_FALSE(projector.project_eps_text(*doc.model, doc.item("e4"), "", out));
    EXPECT_FALSE(projector.project_eps_text(*doc.model, doc.item("e5"), "", out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(projector.stats().eps_texts, 2);

    // Through the page-item writer: the good records are written, the others counted as skipped.
    proxy::ProxyProjector fresh(proxy::ProjectOptions{});
    const std::string svg = fresh.project(*doc.model);
    EXPECT_EQ(fresh.stats().eps_texts, 2);
    EXPECT_EQ(fresh.stats().kinds.at("EPSText"), 2);
    EXPECT_EQ(fresh.stats().skipped.at("EPSText"), 2);
    EXPECT_NE(svg.find("data-idml-epstext=\"e3\""), std::string::npos);
    EXPECT_EQ(svg.find("data-idml-epstext=\"e4\""), std::string::npos);
    EXPECT_EQ(expat_error(svg), "");
}
