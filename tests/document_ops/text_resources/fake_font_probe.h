#pragma once
// A system font probe for tests that knows one family, "Serif", in Regular and Bold only, and
// counts the questions it is asked.

#include <string>

#include "gfx/system_font_probe.h"

namespace qv::test {

class FakeFontProbe : public idml::SystemFontProbe {
public:
    mutable int asked = 0;
    idml::SystemFontMatch probe(const std::string& family, const std::string& style) const override {
        ++asked;
        idml::SystemFontMatch m;
        if (family == "Serif" && (style.empty() || style == "Regular" || style == "Bold")) {
            m.found = true;
            m.family = family;
            m.style = style.empty() ? "Regular" : style;
        }
        return m;
    }
    idml::SystemFontMatch probe_postscript(const std::string&) const override { return {}; }
    idml::SystemFontMatch probe_traits(const std::string&, const idml::FontTraits&) const override {
        return {};
    }
    idml::SystemFontMatch probe_platform(const std::string&, const std::string&) const override {
        return {};
    }
};

}  // namespace qv::test
