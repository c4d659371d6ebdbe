// Document-font and installed-font services: their answers on top of the font manager.
#include "foundation/font_file_services.h"

#include <gtest/gtest.h>

#include "gfx/font_files.h"
#include "tests/gfx/font_test_config.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

TEST(FontFileServices, RegisterFillsFamiliesAndUnregisterTakesItBack) {
    test::use_test_fontconfig();
    test::TempDir dir;
    const std::string path = dir.file("Doc Serif.ttf");
    ASSERT_TRUE(test::write_file(
        path, test::read_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf")));
    std::vector<std::string> families = {"stale"};
    std::string error;
    EXPECT_TRUE(register_document_font(path, &families, &error)) << error;
    EXPECT_EQ(families, std::vector<std::string>{"DejaVu Serif"});
    EXPECT_EQ(ovrafonts::process_font_mgr()->registered_files(), std::vector<std::string>{path});
    unregister_document_font(path);
    EXPECT_TRUE(ovrafonts::process_font_mgr()->registered_files().empty());

    families = {"stale"};
    EXPECT_FALSE(register_document_font("", &families, &error));
    EXPECT_EQ(error, "the path is not valid UTF-8");
    EXPECT_EQ(families, std::vector<std::string>{"stale"});
    EXPECT_FALSE(register_document_font("", nullptr, nullptr));
    EXPECT_FALSE(register_document_font(dir.file("none.otf"), nullptr, &error));
    EXPECT_EQ(error, "the font file could not be opened");
}

TEST(FontFileServices, EmbeddingValueOfInstalledFonts) {
    test::use_test_fontconfig();
    struct Case {
        const char* name;
        bool found;
        bool unreadable;
    } cases[] = {
        {"DejaVuSerif", true, false},
        {"QvNoOs2Fnt", true, true},  // no OS/2 table
        {"NoSuchFont-Regular", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        int fs_type = -7;
        EXPECT_EQ(system_font_file(c.name, &path, &fs_type), c.found);
        if (!c.found) {
            EXPECT_EQ(fs_type, -7);
        } else if (c.unreadable) {
            EXPECT_EQ(fs_type, kEmbeddingUnreadable);
        } else {
            EXPECT_LT(fs_type, kEmbeddingUnreadable);
        }
        EXPECT_EQ(system_font_file(c.name, &path, nullptr), c.found);
    }
}

}  // namespace
}  // namespace qv
