// CSS family lists resolved like a browser: first installed entry, quotes removed once, generic
// families mapped and ending the search, "Times" when nothing serves.
#include "text/shaping/webkit_compat_font_mgr.h"

#include <gtest/gtest.h>

#include "gfx/font_files.h"
#include "tests/gfx/font_test_config.h"

namespace ovrafont {
namespace {

// The process font manager, recording the families it is asked to match exactly.
class Recording final : public gfx::FontMgr {
public:
    std::shared_ptr<ovrafonts::ProcessFontMgr> real = ovrafonts::process_font_mgr();
    mutable std::vector<std::string> asked;
    int count_families() const override { return real->count_families(); }
    std::string family_name(int i) const override { return real->family_name(i); }
    std::vector<std::shared_ptr<gfx::Typeface>> match_family(const std::string& f) const override {
        return real->match_family(f);
    }
    std::shared_ptr<gfx::Typeface> match_family_style(const std::string& f,
                                                      gfx::FontStyle s) const override {
        asked.push_back(f);
        return real->match_family_style(f, s);
    }
    std::shared_ptr<gfx::Typeface> match_family_style_character(
        const std::string& f, gfx::FontStyle s, const std::vector<std::string>& l,
        std::uint32_t c) const override {
        return real->match_family_style_character(f, s, l, c);
    }
    std::shared_ptr<gfx::Typeface> make_from_data(std::string b, int i) const override {
        return real->make_from_data(std::move(b), i);
    }
    std::shared_ptr<gfx::Typeface> make_from_file(const std::string& p, int i) const override {
        return real->make_from_file(p, i);
    }
    std::shared_ptr<gfx::Typeface> legacy_make_typeface(const std::string& f,
                                                        gfx::FontStyle s) const override {
        return real->legacy_make_typeface(f, s);
    }
};

TEST(WebKitCompatFontMgr, ResolvesFamilyListsLikeABrowser) {
    qv::test::use_test_fontconfig();
    auto base = std::make_shared<Recording>();
    const WebKitCompatFontMgr mgr(base);
    struct Case {
        const char* list;
        const char* family;                 // of the typeface answered
        std::vector<std::string> asked;     // exact matches asked of the base, in order
    } cases[] = {
        {"NoSuch, DejaVu Sans", "DejaVu Sans", {"NoSuch", "DejaVu Sans"}},
        {"DejaVu Serif, DejaVu Sans", "DejaVu Serif", {"DejaVu Serif"}},
        {"NoSuch, monospace, DejaVu Serif", "Liberation Mono", {"NoSuch", "Courier"}},
        {"SANS-SERIF", "Liberation Sans", {"Helvetica"}},
        {"Sans-Serif, DejaVu Serif", "Liberation Sans", {"Helvetica"}},
        {"  'DejaVu Serif'  ", "DejaVu Serif", {"DejaVu Serif"}},
        {"\"DejaVu Sans Mono\"", "DejaVu Sans Mono", {"DejaVu Sans Mono"}},
        {"'DejaVu Serif\"", "Liberation Serif", {"'DejaVu Serif\"", "Times"}},
        {"\"DejaVu, Sans\"", "Liberation Serif", {"\"DejaVu", "Sans\"", "Times"}},
        {"", "Liberation Serif", {"Times"}},
        {" , \t,", "Liberation Serif", {"Times"}},
        {"NoSuch,", "Liberation Serif", {"NoSuch", "Times"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        base->asked.clear();
        const auto t = mgr.legacy_make_typeface(c.list, {});
        ASSERT_TRUE(t);
        EXPECT_EQ(t->family(), c.family);
        EXPECT_EQ(base->asked, c.asked);
    }
    // Exact matching is the base's own: generic names are not mapped there.
    EXPECT_FALSE(mgr.match_family_style("serif", {}));
    EXPECT_TRUE(mgr.match_family("serif").empty());
    EXPECT_EQ(mgr.count_families(), base->count_families());
    // One family: exact, else the base's stand-in.
    EXPECT_EQ(mgr.typeface_for("Courier", {})->family(), "Liberation Mono");
    EXPECT_EQ(mgr.typeface_for("DejaVu Serif", {})->family(), "DejaVu Serif");
}

}  // namespace
}  // namespace ovrafont
