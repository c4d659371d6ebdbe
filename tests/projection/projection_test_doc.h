#pragma once
// A small XML-strings builder of IDML documents for the projection tests: layers, preferences,
// object styles, master spreads and spreads given as element text, packed into a package and
// opened with a document model over it.

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/idml/package/zip/zip_test_util.h"

namespace qv::test::projfx {

// Locale-free: the tests also run under a comma-decimal locale.
inline std::string num(double v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// A page of w x h placed at (x, y) in its spread; `children` go inside (guides, margins).
inline std::string page(const std::string& self, double x, double y, double w, double h,
                        const std::string& children = "", const std::string& attrs = "") {
    return "<Page Self=\"" + self + "\" Name=\"" + self + "\" GeometricBounds=\"0 0 " + num(h) +
           " " + num(w) + "\" ItemTransform=\"1 0 0 1 " + num(x) + " " + num(y) + "\"" + attrs +
           (children.empty() ? "/>" : ">" + children + "</Page>");
}

inline std::string guide(const std::string& self, const std::string& orientation, double location,
                         const std::string& attrs = "") {
    return "<Guide Self=\"" + self + "\" Orientation=\"" + orientation + "\" Location=\"" +
           num(location) + "\"" + attrs + "/>";
}

inline std::string rect(const std::string& self, const std::string& inner = "",
                        const std::string& attrs = "") {
    return "<Rectangle Self=\"" + self + "\" ItemTransform=\"1 0 0 1 0 0\"" + attrs + ">" + inner +
           "</Rectangle>";
}

inline std::string layer(const std::string& self, const std::string& name,
                         const std::string& attrs = "", const std::string& color = "") {
    return "<Layer Self=\"" + self + "\" Name=\"" + name + "\"" + attrs + ">" +
           (color.empty() ? "" : "<Properties><LayerColor type=\"enumeration\">" + color +
                                     "</LayerColor></Properties>") +
           "</Layer>";
}

struct SpreadSpec {
    std::string self;
    std::string transform = "1 0 0 1 0 0";
    std::string body;
    std::string attrs;
};

struct DocSpec {
    std::vector<std::string> layers;
    std::string preferences_inner =
        "<DocumentPreference FacingPages=\"false\"/>"
        "<PasteboardPreference PasteboardMargins=\"72 36\" MinimumSpaceAboveAndBelow=\"36\"/>";
    std::string styles_inner;
    std::vector<SpreadSpec> masters;
    std::vector<SpreadSpec> spreads;
    std::string designmap_extra;
    std::string graphic_inner;  // colours, tints and stroke styles; no graphic part when empty
    std::vector<std::pair<std::string, std::string>> extra_parts;  // (path, whole text)
};

inline const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline const char* kNs = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

inline std::string spread_part(const char* tag, const SpreadSpec& s) {
    return std::string(kDecl) + "<idPkg:" + tag + " " + kNs + " DOMVersion=\"19.0\"><" + tag +
           " Self=\"" + s.self + "\" ItemTransform=\"" + s.transform + "\"" + s.attrs + ">" +
           s.body + "</" + tag + "></idPkg:" + tag + ">\n";
}

inline std::string package_of(const DocSpec& spec) {
    std::vector<std::pair<std::string, std::string>> parts;
    std::string designmap = std::string(kDecl) + "<Document " + kNs +
                            " DOMVersion=\"19.0\" Self=\"d\">"
                            "<idPkg:Preferences src=\"Resources/Preferences.xml\"/>"
                            "<idPkg:Styles src=\"Resources/Styles.xml\"/>";
    if (!spec.graphic_inner.empty()) designmap += "<idPkg:Graphic src=\"Resources/Graphic.xml\"/>";
    for (const std::string& l : spec.layers) designmap += l;
    for (const SpreadSpec& m : spec.masters)
        designmap += "<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_" + m.self + ".xml\"/>";
    for (const SpreadSpec& s : spec.spreads)
        designmap += "<idPkg:Spread src=\"Spreads/Spread_" + s.self + ".xml\"/>";
    designmap += spec.designmap_extra + "</Document>\n";
    parts.emplace_back("META-INF/container.xml", zipfx::kContainerXml);
    parts.emplace_back("designmap.xml", designmap);
    parts.emplace_back("Resources/Preferences.xml", std::string(kDecl) + "<idPkg:Preferences " + kNs +
                                                        " DOMVersion=\"19.0\">" +
                                                        spec.preferences_inner +
                                                        "</idPkg:Preferences>\n");
    parts.emplace_back("Resources/Styles.xml",
                       std::string(kDecl) + "<idPkg:Styles " + kNs +
                           " DOMVersion=\"19.0\"><RootObjectStyleGroup Self=\"os\">" +
                           spec.styles_inner + "</RootObjectStyleGroup></idPkg:Styles>\n");
    if (!spec.graphic_inner.empty())
        parts.emplace_back("Resources/Graphic.xml", std::string(kDecl) + "<idPkg:Graphic " + kNs +
                                                        " DOMVersion=\"19.0\">" + spec.graphic_inner +
                                                        "</idPkg:Graphic>\n");
    for (const SpreadSpec& m : spec.masters)
        parts.emplace_back("MasterSpreads/MasterSpread_" + m.self + ".xml", spread_part("MasterSpread", m));
    for (const SpreadSpec& s : spec.spreads)
        parts.emplace_back("Spreads/Spread_" + s.self + ".xml", spread_part("Spread", s));
    for (const auto& part : spec.extra_parts) parts.push_back(part);
    return zipfx::package_bytes(parts);
}

struct Doc {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
    explicit Doc(const DocSpec& spec) {
        const auto loaded = package.load(package_of(spec));
        EXPECT_TRUE(loaded.ok);
        model = std::make_unique<idml::DocModel>(&package);
    }
    idml::PageItemModel item(const std::string& self) { return model->item_by_self(self); }
};

}  // namespace qv::test::projfx
