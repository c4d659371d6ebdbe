// Invisibles over the real IDML files: with the option on, every projection parses and holds
// one screen-only glyph per counted invisible, in screen-only groups; with it off, none.
#include <gtest/gtest.h>

#include <string>

#include "projection/spreads/proxy_projector.h"
#include "tests/projection/expat_check.h"
#include "tests/projection/real_documents.h"

namespace {

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(InvisiblesReal, OnlyWhenAskedForAndAlwaysScreenOnly) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t with_glyphs = 0;
    qv::test::for_each_real_document(dir, [&](const std::string&, idml::PackageScene&, idml::DocModel& model) {
        for (const int show : {0, 1}) {
            idml::proxy::ProjectOptions options;
            options.show_invisibles = show;
            idml::proxy::ProxyProjector projector(options);
            const std::string projected = projector.project(model);
            ASSERT_EQ(qv::test::projfx::expat_error(projected), "");
            const std::size_t glyphs = count(projected, "<text class=\"ovra-idml-invisible\"");
            EXPECT_EQ(static_cast<std::int32_t>(glyphs), projector.stats().invisibles);
            EXPECT_EQ(count(projected, "text-anchor=\"middle\" data-ovra-screen-only=\"1\" data-ovra-locked=\"true\">"),
                      glyphs);
            if (show == 0) {
                EXPECT_EQ(glyphs, 0u);
                EXPECT_EQ(projected.find("ovra-idml-invisibles"), std::string::npos);
            } else if (glyphs > 0) {
                ++with_glyphs;
                EXPECT_EQ(count(projected, "<g class=\"ovra-idml-invisibles\""),
                          count(projected, "class=\"ovra-idml-invisibles\" data-idml-story="));
            }
        }
    });
    EXPECT_GT(with_glyphs, 0u);
}
