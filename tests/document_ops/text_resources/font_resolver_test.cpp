#include "document_ops/text_resources/font_resolver.h"

#include <gtest/gtest.h>

#include "tests/document_ops/text_resources/fake_font_probe.h"
#include "tests/idml/model/model_test_package.h"

namespace {

namespace fx = qv::test::modelfx;

using FakeProbe = qv::test::FakeFontProbe;

TEST(FontResolver, ExactSubstitutedMissing) {
    FakeProbe probe;
    idml::FontResolver resolver(&probe);
    EXPECT_EQ(resolver.resolve("Serif", "Bold").kind, idml::FontResolutionKind::exact);
    const idml::FontResolution sub = resolver.resolve("Serif", "Black");
    EXPECT_EQ(sub.kind, idml::FontResolutionKind::substituted);
    EXPECT_EQ(sub.face.style, "Regular");
    EXPECT_EQ(resolver.resolve("Nope", "Regular").kind, idml::FontResolutionKind::missing);
    EXPECT_EQ(resolver.resolve("", "").kind, idml::FontResolutionKind::missing);
    const int asked = probe.asked;
    EXPECT_EQ(resolver.resolve("Serif", "Black").kind, idml::FontResolutionKind::substituted);
    EXPECT_EQ(probe.asked, asked);  // memoised
}

TEST(FontResolver, UsedFontsOfADocument) {
    const std::string fonts = std::string(fx::kDecl) + "<idPkg:Fonts " + fx::kNs +
                              " DOMVersion=\"19.0\"><FontFamily Self=\"f\" Name=\"Serif\">"
                              "<Font Self=\"f1\" FontFamily=\"Serif\" FontStyleName=\"Regular\"/>"
                              "<Font Self=\"f2\" FontFamily=\"Unused\" FontStyleName=\"Italic\"/>"
                              "</FontFamily></idPkg:Fonts>\n";
    const std::string story = std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                              " DOMVersion=\"19.0\"><Story Self=\"u1\"><ParagraphStyleRange>"
                              "<CharacterStyleRange FontStyle=\"Regular\"><Properties><AppliedFont "
                              "type=\"string\">Serif</AppliedFont></Properties><Content>a</Content>"
                              "</CharacterStyleRange><CharacterStyleRange AppliedFont=\"Gone\" "
                              "FontStyle=\"Bold\"><Content>b</Content></CharacterStyleRange>"
                              "</ParagraphStyleRange></Story></idPkg:Story>\n";
    auto parts = fx::with("Stories/Story_u1.xml", story);
    parts["Resources/Fonts.xml"] = fonts;
    fx::Doc doc(parts);
    const std::vector<idml::UsedFont> used = idml::used_fonts(*doc.model);
    ASSERT_EQ(used.size(), 3u);
    auto find = [&](const std::string& family) {
        for (const auto& f : used)
            if (f.family == family) return f;
        ADD_FAILURE() << family;
        return idml::UsedFont{};
    };
    EXPECT_TRUE(find("Serif").used_by_text);  // listed in the fonts part and applied by text
    EXPECT_FALSE(find("Unused").used_by_text);
    EXPECT_EQ(find("Gone").style, "Bold");
    EXPECT_TRUE(find("Gone").used_by_text);
}

}  // namespace
