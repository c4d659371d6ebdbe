#pragma once
// A small loaded package for the resource tests: a designmap with the given children, a
// Preferences part with the given children, and any further parts; with accessors for a part's
// text and the undo history.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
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
    std::unique_ptr<idml::DocModel> model_;  // made on first use, after loading

    // `prefs` goes between the preferences start and end tags; `designmap` after the Document
    // start tag (the story reference is added after it); `extra` are further (path, text) parts;
    // `story` is the whole text of Stories/Story_u1a.xml (default: story u1a holding "x").
    ResourceDoc(const std::string& prefs, const std::string& designmap = "",
                std::vector<std::pair<std::string, std::string>> extra = {},
                const std::string& story = "") {
        std::vector<std::pair<std::string, std::string>> parts{
            {"designmap.xml", kDesignmapHead + designmap +
                                  "\n\t<idPkg:Story src=\"Stories/Story_u1a.xml\"/>\n</Document>\n"},
            {"Stories/Story_u1a.xml", story.empty() ? zipfx::story_xml("u1a", "x") : story},
            {"Resources/Preferences.xml", kPrefsHead + prefs + kPrefsTail}};
        for (auto& p : extra) parts.push_back(std::move(p));
        EXPECT_TRUE(package.load(zipfx::package_bytes(parts)).ok);
    }
    // The document model over the package, as the readers take it.
    idml::DocModel& model() {
        if (!model_) model_ = std::make_unique<idml::DocModel>(&package);
        return *model_;
    }
    int part(const std::string& path) { return package.part_index(path); }
    std::string text(const std::string& path) {
        return package.part(part(path))->document.root.to_xml();
    }
    std::string prefs() { return text("Resources/Preferences.xml"); }
    std::size_t steps() { return package.history.steps.size(); }
};

inline const std::string kSpreadHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:Spread "
    "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"19.0\">"
    "\n\t<Spread Self=\"sp1\">";
inline const std::string kSpreadTail = "\n\t</Spread>\n</idPkg:Spread>\n";

// A document whose spread holds one text frame written as given.
struct FrameDoc : ResourceDoc {
    explicit FrameDoc(const std::string& frame)
        : ResourceDoc("", "", {{"Spreads/Spread_sp1.xml", kSpreadHead + frame + kSpreadTail}}) {}
    int spread() { return part("Spreads/Spread_sp1.xml"); }
    std::uint64_t frame_id() {
        std::uint64_t id = 0;
        package.root(spread())->for_each_element([&](const svgscene::Node& n) {
            if (n.name == "TextFrame" && id == 0) id = n.nid;
        });
        return id;
    }
    std::string spread_text() { return text("Spreads/Spread_sp1.xml"); }
    // Runs `write` in a transaction of its own: committed when it answers true, else rolled back.
    template <class Write>
    bool edit(Write write) {
        idml::PackageTransaction t = package.begin("Text Frame Options");
        const bool ok = write(t);
        if (ok) {
            (void)package.commit(t);
        } else {
            t.rollback();
        }
        return ok;
    }
};

}  // namespace qv::test
