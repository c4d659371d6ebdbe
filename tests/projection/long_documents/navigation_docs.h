#pragma once
// Small documents for the long-document lookups: designmap.xml with the given navigation
// elements, a one-page spread and the given stories (Self -> inner XML), and the package and
// model over them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/idml/package/zip/zip_test_util.h"

namespace qv::test::navfx {

inline const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline const char* kNs = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

// A text frame whose path runs from (0, 0) to (w, h) in its own space, placed by `transform`;
// `attrs` go on the start tag, `inner` after its properties.
inline std::string text_frame(const std::string& self, double w, double h,
                              const std::string& transform, const std::string& attrs = "",
                              const std::string& inner = "") {
    auto pt = [](double x, double y) {
        const std::string xy = std::to_string(x) + " " + std::to_string(y);
        return "<PathPointType Anchor=\"" + xy + "\" LeftDirection=\"" + xy +
               "\" RightDirection=\"" + xy + "\"/>";
    };
    return "<TextFrame Self=\"" + self + "\" ItemTransform=\"" + transform + "\"" + attrs +
           "><Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>" +
           pt(0, 0) + pt(0, h) + pt(w, h) + pt(w, 0) +
           "</PathPointArray></GeometryPathType></PathGeometry></Properties>" + inner +
           "</TextFrame>";
}

struct StorySpec {
    std::string self;
    std::string inner;
};

inline std::string package_with(const std::string& designmap_inner,
                                const std::vector<StorySpec>& stories,
                                const std::string& extra_story_refs = "") {
    std::vector<std::pair<std::string, std::string>> parts;
    std::string designmap = std::string(kDecl) + "<Document " + kNs + " DOMVersion=\"19.0\" Self=\"d\">" +
                            "<idPkg:Spread src=\"Spreads/Spread_s.xml\"/>";
    for (const StorySpec& s : stories)
        designmap += "<idPkg:Story src=\"Stories/Story_" + s.self + ".xml\"/>";
    designmap += extra_story_refs + designmap_inner + "</Document>\n";
    parts.emplace_back("META-INF/container.xml", zipfx::kContainerXml);
    parts.emplace_back("designmap.xml", designmap);
    parts.emplace_back("Spreads/Spread_s.xml",
                       std::string(kDecl) + "<idPkg:Spread " + kNs +
                           " DOMVersion=\"19.0\"><Spread Self=\"s\" ItemTransform=\"1 0 0 1 0 0\">"
                           "<Page Self=\"p1\" Name=\"1\" GeometricBounds=\"0 0 800 600\" "
                           "ItemTransform=\"1 0 0 1 0 0\"/></Spread></idPkg:Spread>\n");
    for (const StorySpec& s : stories)
        parts.emplace_back("Stories/Story_" + s.self + ".xml",
                           std::string(kDecl) + "<idPkg:Story " + kNs +
                               " DOMVersion=\"19.0\"><Story Self=\"" + s.self + "\">" + s.inner +
                               "</Story></idPkg:Story>\n");
    return zipfx::package_bytes(parts);
}

struct Doc {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
    Doc(const std::string& designmap_inner, const std::vector<StorySpec>& stories = {},
        const std::string& extra_story_refs = "") {
        EXPECT_TRUE(package.load(package_with(designmap_inner, stories, extra_story_refs)).ok);
        model = std::make_unique<idml::DocModel>(&package);
    }
};

}  // namespace qv::test::navfx
