#pragma once
// Points fontconfig at the Debian test fonts only (DejaVu and Liberation), with a cache folder
// of its own, so drawn text does not depend on the machine. Call before the first text lookup.

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace qv::test {

inline void use_test_fonts() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = std::string(tmp && *tmp ? tmp : "/tmp");
    const std::string conf = folder + "/qv-test-fonts.conf";
    write_file(conf,
               "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig>\n"
               "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
               "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
               "  <cachedir>" + folder + "/fontconfig-cache</cachedir>\n"
               "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
               "</fontconfig>\n");
    ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}

}  // namespace qv::test
