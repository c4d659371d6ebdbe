#pragma once
// Points fontconfig at a configuration that lists only the Debian test font folders (DejaVu,
// Liberation, IPAex Gothic), the fixture font folder and an "installed" folder made here, with
// its own cache and the classic metric aliases, so font tests and drawn text do not depend on
// the machine. Call before anything in the process touches fontconfig.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace qv::test {

// The folder of fonts that count as installed for this process, besides the Debian ones. It
// holds one font made here: DejaVu Sans renamed "QvNoOs2Fnt" with its OS/2 table hidden.
inline std::string installed_font_dir() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-installed-fonts";
}

inline void replace_all(std::string& bytes, const std::string& from, const std::string& to) {
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
        bytes.replace(at, from.size(), to);
}

inline std::string utf16be(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += '\0', out += c;
    return out;
}

inline void use_test_fontconfig() {
    static const bool done = [] {
        const std::string dir = installed_font_dir();
        const std::string tmp = dir.substr(0, dir.rfind('/'));
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return false;
        std::string font = read_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        // Same-length renames keep every offset of the file valid.
        replace_all(font, "DejaVuSans", "QvNoOs2Fnt");
        replace_all(font, utf16be("DejaVuSans"), utf16be("QvNoOs2Fnt"));
        const std::size_t os2 = font.find("OS/2");
        if (os2 != std::string::npos && os2 < 12 + 16 * 64) font[os2] = 'X';
        write_file(dir + "/QvNoOs2Fnt.ttf", font);
        const char* cache = std::getenv("XDG_CACHE_HOME");
        const std::string conf =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
            "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
            "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
            "  <dir>/usr/share/fonts/opentype/ipaexfont-gothic</dir>\n"
            "  <dir>" QV_FIXTURE_DIR "/fonts</dir>\n"
            "  <dir>" + dir + "</dir>\n"
            "  <cachedir>" + std::string(cache && *cache ? cache : tmp.c_str()) +
            "/fontconfig</cachedir>\n"
            "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer>"
            "</alias>\n"
            "  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer>"
            "</alias>\n"
            "  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family>"
            "</prefer></alias>\n"
            // The metric aliases a desktop's fontconfig has for the classic names.
            "  <alias><family>Times</family><prefer><family>Liberation Serif</family></prefer>"
            "</alias>\n"
            "  <alias><family>Helvetica</family><prefer><family>Liberation Sans</family>"
            "</prefer></alias>\n"
            "  <alias><family>Courier</family><prefer><family>Liberation Mono</family></prefer>"
            "</alias>\n</fontconfig>\n";
        write_file(tmp + "/qv-fonts.conf", conf);
        ::setenv("FONTCONFIG_FILE", (tmp + "/qv-fonts.conf").c_str(), 1);
        return true;
    }();
    (void)done;
}

}  // namespace qv::test
