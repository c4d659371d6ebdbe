#pragma once
// The generated fixture fonts (tests/gfx/fonts/make_fixture_fonts.py, run once per test process
// with Debian's fontTools); the tests register them as a document's fonts would be.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/gfx/font_test_config.h"

namespace qv::test {

// The folder holding the generated fonts; empty when they could not be made.
inline std::string fixture_font_dir() {
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string out = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-fixture-fonts";
        const std::string cmd = "/usr/bin/python3 " QV_SOURCE_DIR
                                "/tests/gfx/fonts/make_fixture_fonts.py '" + out +
                                "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return std::string();
        return std::filesystem::exists(out + "/QvTypo-SemiBold.ttf") ? out : std::string();
    }();
    return dir;
}

}  // namespace qv::test
