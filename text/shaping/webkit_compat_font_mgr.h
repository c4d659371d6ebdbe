#pragma once
// The font manager that turns a CSS font-family list ("Foo, 'Bar Baz', sans-serif") into one
// typeface the way browsers do, mapping the generic families to fixed family names; every other
// request goes unchanged to its base manager (the process font manager). Built by the text
// engine and the canvas view; immutable, so as thread-safe as its base.

#include <memory>
#include <string>
#include <vector>

#include "gfx/font_mgr.h"

namespace ovrafont {

class WebKitCompatFontMgr final : public gfx::FontMgr {
public:
    explicit WebKitCompatFontMgr(std::shared_ptr<const gfx::FontMgr> base);

    [[nodiscard]] int count_families() const override;
    [[nodiscard]] std::string family_name(int index) const override;
    [[nodiscard]] std::vector<std::shared_ptr<gfx::Typeface>> match_family(
        const std::string& family) const override;
    [[nodiscard]] std::shared_ptr<gfx::Typeface> match_family_style(
        const std::string& family, gfx::FontStyle style) const override;
    [[nodiscard]] std::shared_ptr<gfx::Typeface> match_family_style_character(
        const std::string& family, gfx::FontStyle style, const std::vector<std::string>& bcp47,
        std::uint32_t character) const override;
    [[nodiscard]] std::shared_ptr<gfx::Typeface> make_from_data(std::string bytes,
                                                                int index) const override;
    [[nodiscard]] std::shared_ptr<gfx::Typeface> make_from_file(const std::string& path,
                                                                int index) const override;
    // The first family of the list the base has; a generic family ends the search with its
    // mapped family; "Times" when nothing in the list serves.
    [[nodiscard]] std::shared_ptr<gfx::Typeface> legacy_make_typeface(
        const std::string& family_list, gfx::FontStyle style) const override;

    // The typeface for one family: the base's exact match, else the base's legacy stand-in.
    [[nodiscard]] std::shared_ptr<gfx::Typeface> typeface_for(const std::string& family,
                                                              gfx::FontStyle style) const;

private:
    std::shared_ptr<const gfx::FontMgr> base_;
};

}  // namespace ovrafont
