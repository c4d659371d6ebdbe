#pragma once
// The process font manager over fontconfig and FreeType: fonts that documents carry are added to
// the application font set while they are registered; installed fonts are found by family and
// style or by PostScript name. Used by the document-font services and by chrome text drawing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ovrafonts {

// One face chosen by the font manager: the file it lives in and its index there.
struct Typeface {
    std::string file;
    int index = 0;
    std::string family;
    int weight = 400;  // CSS-style weight, 100..1000
    bool italic = false;
};

struct FontStyle {
    int weight = 400;
    bool italic = false;
};

// The process-wide font manager. Any thread; it guards its list of registered files itself.
class FontManager {
public:
    // The face of the installed or registered family named `family` (compared as fontconfig
    // compares family names: ignoring case) closest to `style`; null when no such family exists.
    [[nodiscard]] std::shared_ptr<Typeface> match_family_style(const std::string& family,
                                                               FontStyle style) const;
    // The face fontconfig falls back to for the style (its default sans-serif); null only when
    // fontconfig has no fonts at all.
    [[nodiscard]] std::shared_ptr<Typeface> default_typeface(FontStyle style) const;
    // Raised by every change of the registered files.
    [[nodiscard]] std::uint64_t generation() const;
    // The registered files, in the order they were registered.
    [[nodiscard]] std::vector<std::string> registered_files() const;
};

// A shared reference to the process font manager, made on first use.
[[nodiscard]] std::shared_ptr<FontManager> process_font_mgr();

// Registers a font file for this process after FreeType has opened every face in it. `families`
// (emptied first) receives each face's family name once, in the order met. False with the
// reason in `error`: "the path is not valid UTF-8", "the font file could not be opened" or
// "Linux does not recognise it as a font". Registering a registered file again succeeds and
// changes nothing.
bool register_font_file(const std::string& path_utf8, std::vector<std::string>* families,
                        std::string* error);

// Takes a registered file back: the application font set is rebuilt from the files still
// registered. A path that is not registered changes nothing.
void unregister_font_file(const std::string& path_utf8);

// An installed (not registered) font by PostScript name, found through fontconfig's font list:
// its file and, when its OS/2 table has at least 10 bytes, the fsType embedding value.
bool find_system_font_file(const std::string& postscript_name, std::string* path_utf8,
                           int* embedding_value, bool* embedding_value_read);

}  // namespace ovrafonts
