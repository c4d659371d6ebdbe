#pragma once
// The process font manager over fontconfig: the installed fonts plus the font files registered
// while the program runs (the fonts beside an open document, the program's own collection).
// Each change of the registered files makes a new snapshot of the font set (font_snapshot.h);
// readers keep the snapshot they fetched. Used by the text engine, the document-font services,
// the system font probe and chrome text drawing. Every function may be called from any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/font_mgr.h"

namespace ovrafonts {

class Snapshot;

// The font set current now, built for the current generation.
[[nodiscard]] std::shared_ptr<const Snapshot> current_snapshot();

// The font manager over the current snapshot. Every call fetches the snapshot current at that
// moment, so family indexes are meaningful only within one snapshot.
class ProcessFontMgr final : public gfx::FontMgr {
public:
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
    [[nodiscard]] std::shared_ptr<gfx::Typeface> legacy_make_typeface(
        const std::string& family, gfx::FontStyle style) const override;

    // The face fontconfig falls back to for the style (its default sans-serif); null only when
    // there are no fonts at all.
    [[nodiscard]] std::shared_ptr<gfx::Typeface> default_typeface(gfx::FontStyle style) const;
    [[nodiscard]] std::uint64_t generation() const;
    // The registered files, in the order they were registered.
    [[nodiscard]] std::vector<std::string> registered_files() const;
};

// A shared reference to the process font manager, made on first use.
[[nodiscard]] std::shared_ptr<ProcessFontMgr> process_font_mgr();

// Registers a font file after FreeType has opened every face in it. `families` (emptied first)
// receives each face's family and typographic family once, in the order met. False with the
// reason in `error`: "the path is not valid UTF-8", "the font file could not be opened" or
// "Linux does not recognise it as a font". Registering a registered file again succeeds and
// changes nothing.
bool register_font_file(const std::string& path_utf8, std::vector<std::string>* families,
                        std::string* error);

// Takes a registered file back. A path that is not registered changes nothing.
void unregister_font_file(const std::string& path_utf8);

// Grows by one each time a path is added to or removed from the registered files.
[[nodiscard]] std::uint64_t font_set_generation();

// A face of the font set by PostScript name (the installed fonts come before the registered
// ones): its file and, when its OS/2 table has at least 10 bytes, the fsType embedding value.
bool font_file_for_postscript_name(const std::string& postscript_name, std::string* path_utf8,
                                   int* fs_type, bool* has_fs_type);
// The name the document-font services have always called it by.
inline bool find_system_font_file(const std::string& postscript_name, std::string* path_utf8,
                                  int* fs_type, bool* has_fs_type) {
    return font_file_for_postscript_name(postscript_name, path_utf8, fs_type, has_fs_type);
}

}  // namespace ovrafonts
