#pragma once
// A small loaded package for the resource tests: a designmap with the given children, a
// Preferences part with the given children, and any further parts; with accessors for a part's
// text and the undo history.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "idml/package/package_scene.h"
#include "tests/idml/package/zip/zip_test_util.h"

namespace qv::test {

inline const std::string kPrefsHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:Preferences "
    "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"19.0\">";
inline const std::string kPrefsTail = "\n</idPkg:Preferences>\n";
inline const std::string kDesignmapHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
    "DOMVersion=\"19.0\" Self=\"d\">";

struct ResourceDoc {
    idml::PackageScene package;

    // `prefs` goes between the preferences start and end tags; `designmap` after the Document
    // start tag (the story reference is added after it); `extra` are further (path, text) parts.
    ResourceDoc(const std::string& prefs, const std::string& designmap = "",
                std::vector<std::pair<std::string, std::string>> extra = {}) {
        std::vector<std::pair<std::string, std::string>> parts{
            {"designmap.xml", kDesignmapHead + designmap +
                                  "\n\t<idPkg:Story src=\"Stories/Story_u1a.xml\"/>\n</Document>\n"},
            {"Stories/Story_u1a.xml", zipfx::story_xml("u1a", "x")},
            {"Resources/Preferences.xml", kPrefsHead + prefs + kPrefsTail}};
        for (auto& p : extra) parts.push_back(std::move(p));
        EXPECT_TRUE(package.load(zipfx::package_bytes(parts)).ok);
    }
    int part(const std::string& path) { return package.part_index(path); }
    std::string text(const std::string& path) {
        return package.part(part(path))->document.root.to_xml();
    }
    std::string prefs() { return text("Resources/Preferences.xml"); }
    std::size_t steps() { return package.history.steps.size(); }
};

}  // namespace qv::test
