// The process font manager: document fonts enter and leave fontconfig's application set,
// installed fonts are found by PostScript name through the font list, families by name.
#include "gfx/font_files.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/gfx/font_test_config.h"
#include "tests/support/temp_dir.h"

namespace ovrafonts {
namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kLiberation = "/usr/share/fonts/truetype/liberation2/";

class FontFiles : public ::testing::Test {
protected:
    void SetUp() override { qv::test::use_test_fontconfig(); }

    // Copies a Debian font into the temporary folder, as a document's fonts folder would hold it.
    std::string copy(const std::string& from, const std::string& name) {
        const std::string to = dir_.file(name);
        EXPECT_TRUE(qv::test::write_file(to, qv::test::read_file(from)));
        return to;
    }

    // The application-set files fontconfig lists from the temporary folder.
    std::vector<std::string> listed() const {
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* set = FcFontList(nullptr, pattern, objects);
        std::vector<std::string> out;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
                std::string(reinterpret_cast<char*>(file)).rfind(dir_.path(), 0) == 0)
                out.emplace_back(reinterpret_cast<char*>(file));
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        std::sort(out.begin(), out.end());
        return out;
    }

    qv::test::TempDir dir_;
};

TEST_F(FontFiles, RegisterTwiceListsOnceAndUnregisterRebuildsWithoutIt) {
    const std::string sans = copy(kDejaVu + "DejaVuSans.ttf", "doc-sans.ttf");
    const std::string mono = copy(kLiberation + "LiberationMono-Regular.ttf", "doc-mono.ttf");
    auto mgr = process_font_mgr();
    const std::uint64_t before = mgr->generation();
    std::vector<std::string> families = {"stale"};
    std::string error;
    ASSERT_TRUE(register_font_file(sans, &families, &error)) << error;
    EXPECT_EQ(families, std::vector<std::string>{"DejaVu Sans"});
    ASSERT_TRUE(register_font_file(sans, &families, nullptr));
    ASSERT_TRUE(register_font_file(mono, nullptr, nullptr));
    EXPECT_EQ(mgr->generation(), before + 2);
    EXPECT_EQ(mgr->registered_files(), (std::vector<std::string>{sans, mono}));
    EXPECT_EQ(listed(), (std::vector<std::string>{mono, sans}));

    unregister_font_file(sans);
    EXPECT_EQ(listed(), std::vector<std::string>{mono});
    EXPECT_EQ(mgr->registered_files(), std::vector<std::string>{mono});
    unregister_font_file(sans);  // no longer registered: nothing changes
    unregister_font_file("");
    EXPECT_EQ(mgr->generation(), before + 3);
    unregister_font_file(mono);
    EXPECT_TRUE(listed().empty());
}

TEST_F(FontFiles, RefusedFilesSayWhy) {
    const std::string text = dir_.file("notes.ttf");
    ASSERT_TRUE(qv::test::write_file(text, "not a font at all"));
    const std::string font = qv::test::read_file(kDejaVu + "DejaVuSans.ttf");
    const std::string cut = dir_.file("cut.ttf");
    ASSERT_TRUE(qv::test::write_file(cut, font.substr(0, 64)));
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {"", "the path is not valid UTF-8"},
        {dir_.file("bad\xff.ttf"), "the path is not valid UTF-8"},
        {dir_.file("missing.ttf"), "the font file could not be opened"},
        {text, "Linux does not recognise it as a font"},
        {cut, "Linux does not recognise it as a font"},
        {dir_.path(), "Linux does not recognise it as a font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> families = {"stale"};
        std::string error;
        EXPECT_FALSE(register_font_file(c.path, &families, &error));
        EXPECT_EQ(error, c.reason);
        EXPECT_TRUE(families.empty());
        EXPECT_FALSE(register_font_file(c.path, nullptr, nullptr));
    }
    EXPECT_TRUE(listed().empty());
}

TEST_F(FontFiles, InstalledFontsByPostScriptName) {
    struct Case {
        const char* name;
        bool found;
        std::string file;
        bool os2;
    } cases[] = {
        {"DejaVuSans-Bold", true, kDejaVu + "DejaVuSans-Bold.ttf", true},
        {"LiberationSerif-Italic", true, kLiberation + "LiberationSerif-Italic.ttf", true},
        {"QvNoOs2Fnt", true, qv::test::installed_font_dir() + "/QvNoOs2Fnt.ttf", false},
        {"Helvetica", false, "", false},  // an alias, not a font
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = "unchanged";
        int value = -1;
        bool read = true;
        EXPECT_EQ(find_system_font_file(c.name, &path, &value, &read), c.found);
        EXPECT_EQ(read, c.os2);
        if (c.found) {
            EXPECT_EQ(path, c.file);
        }
        if (c.os2) {
            EXPECT_GE(value, 0);
            EXPECT_LE(value, 0xffff);
        }
    }
}

TEST_F(FontFiles, RegisteredFontsAreNotInstalledFonts) {
    qv::test::TempDir other;
    const std::string renamed = other.file("QvNoOs2Copy.ttf");
    ASSERT_TRUE(qv::test::write_file(
        renamed, qv::test::read_file(qv::test::installed_font_dir() + "/QvNoOs2Fnt.ttf")));
    ASSERT_TRUE(register_font_file(renamed, nullptr, nullptr));
    std::string path;
    ASSERT_TRUE(find_system_font_file("QvNoOs2Fnt", &path, nullptr, nullptr));
    EXPECT_EQ(path, qv::test::installed_font_dir() + "/QvNoOs2Fnt.ttf");
    unregister_font_file(renamed);
}

TEST_F(FontFiles, FamilyAndStyleMatch) {
    auto mgr = process_font_mgr();
    struct Case {
        const char* family;
        gfx::FontStyle style;
        const char* file;  // empty when no typeface is expected
    } cases[] = {
        {"DejaVu Serif", {700, 5, gfx::FontStyle::kItalic}, "DejaVuSerif-BoldItalic.ttf"},
        {"dejavu serif", {400, 5, gfx::FontStyle::kUpright}, "DejaVuSerif.ttf"},
        {"DejaVu Sans", {400, 3, gfx::FontStyle::kUpright}, "DejaVuSansCondensed.ttf"},
        {"Liberation Sans", {700, 5, gfx::FontStyle::kUpright}, "LiberationSans-Bold.ttf"},
        {"Times New Roman", {}, ""},  // only an alias here
        {"Times", {}, ""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        std::shared_ptr<gfx::Typeface> t = mgr->match_family_style(c.family, c.style);
        if (*c.file == '\0') {
            EXPECT_FALSE(t);
            continue;
        }
        ASSERT_TRUE(t);
        EXPECT_EQ(t->file().substr(t->file().rfind('/') + 1), c.file);
    }
    std::shared_ptr<gfx::Typeface> fallback = mgr->default_typeface({});
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->family(), "DejaVu Sans");
    // The legacy request stands fontconfig's alias in for a family the system lacks.
    std::shared_ptr<gfx::Typeface> times = mgr->legacy_make_typeface("Times", {});
    ASSERT_TRUE(times);
    EXPECT_EQ(times->family(), "Liberation Serif");
}

}  // namespace
}  // namespace ovrafonts
