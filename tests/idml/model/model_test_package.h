#pragma once
// A small IDML document for the document-model tests: a designmap that lists spread B before
// spread A (the archive holds A first), a two-page master spread, layers and sections, nested
// preferences, object styles, a story, a Quarantined spread and a Binary part. Parts can be
// swapped out or added per test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <memory>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "tests/idml/package/zip/zip_test_util.h"

namespace qv::test::modelfx {

inline const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline const char* kNs = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

// A page of width w at x, 792 high, centred vertically on the spread's origin.
inline std::string page(const std::string& self, double x, double w = 612,
                        const std::string& extra = "") {
    return "\t\t<Page Self=\"" + self + "\" AppliedMaster=\"m1\" GeometricBounds=\"0 0 792 " +
           std::to_string(w) + "\" ItemTransform=\"1 0 0 1 " + std::to_string(x) +
           " -396\"" + extra + "/>\n";
}

// A rectangle-shaped item whose path runs from (x0, y0) to (x1, y1) in its own space.
inline std::string item(const std::string& tag, const std::string& self, double x0, double y0,
                        double x1, double y1, const std::string& transform = "1 0 0 1 0 0",
                        const std::string& inner = "", const std::string& attrs = "") {
    auto pt = [](double x, double y) {
        const std::string xy = std::to_string(x) + " " + std::to_string(y);
        return "<PathPointType Anchor=\"" + xy + "\" LeftDirection=\"" + xy +
               "\" RightDirection=\"" + xy + "\"/>";
    };
    return "<" + tag + " Self=\"" + self + "\" ItemTransform=\"" + transform + "\"" + attrs +
           "><Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>" +
           pt(x0, y0) + pt(x0, y1) + pt(x1, y1) + pt(x1, y0) +
           "</PathPointArray></GeometryPathType></PathGeometry></Properties>" + inner + "</" +
           tag + ">";
}

inline std::string spread_part(const std::string& self, const std::string& body,
                               const std::string& attrs = "") {
    return std::string(kDecl) + "<idPkg:Spread " + kNs + " DOMVersion=\"19.0\">\n\t<Spread Self=\"" +
           self + "\" ItemTransform=\"1 0 0 1 0 0\"" + attrs + ">\n" + body +
           "\t</Spread>\n</idPkg:Spread>\n";
}

inline std::string master_part() {
    return std::string(kDecl) + "<idPkg:MasterSpread " + kNs +
           " DOMVersion=\"19.0\">\n\t<MasterSpread Self=\"m1\" Name=\"A-Master\" NamePrefix=\"A\" "
           "ItemTransform=\"1 0 0 1 0 0\">\n" +
           page("mp1", -612) + page("mp2", 0) + "\t\t" + item("Rectangle", "mr1", 0, 0, 10, 10) +
           "\n\t</MasterSpread>\n</idPkg:MasterSpread>\n";
}

inline std::string designmap(const std::string& extra = "") {
    return std::string(kDecl) + "<Document " + kNs + " DOMVersion=\"19.0\" Self=\"d\">\n" +
           "\t<idPkg:Preferences src=\"Resources/Preferences.xml\"/>\n"
           "\t<idPkg:Styles src=\"Resources/Styles.xml\"/>\n"
           "\t<Layer Self=\"l1\" Name=\"Layer 1\"/>\n\t<Layer Self=\"l2\" Name=\"Layer 2\"/>\n"
           "\t<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_m1.xml\"/>\n"
           "\t<idPkg:Spread src=\"Spreads/Spread_sb.xml\"/>\n"
           "\t<idPkg:Spread src=\"Spreads/Spread_sq.xml\"/>\n"
           "\t<idPkg:Spread src=\"Spreads/Spread_sa.xml\"/>\n"
           "\t<idPkg:Spread/>\n"
           "\t<idPkg:Spread src=\"Spreads/Missing.xml\"/>\n"
           "\t<idPkg:Story src=\"Stories/Story_u1.xml\"/>\n" +
           extra + "</Document>\n";
}

inline std::string preferences(const std::string& inner = "") {
    return std::string(kDecl) + "<idPkg:Preferences " + kNs + " DOMVersion=\"19.0\">\n"
           "\t<Wrapper><DocumentPreference FacingPages=\"true\" PageBinding=\"LeftToRight\"/></Wrapper>\n"
           "\t<PasteboardPreference PasteboardMargins=\"72 36\" MinimumSpaceAboveAndBelow=\"18\"/>\n"
           "\t<PageItemDefault FillColor=\"Color/Paper\"/>\n" +
           inner + "</idPkg:Preferences>\n";
}

inline std::string styles(const std::string& inner = "") {
    return std::string(kDecl) + "<idPkg:Styles " + kNs + " DOMVersion=\"19.0\">\n"
           "\t<RootObjectStyleGroup Self=\"os\">\n" +
           inner + "\t</RootObjectStyleGroup>\n</idPkg:Styles>\n";
}

inline std::string story(const std::string& self = "u1") {
    return std::string(kDecl) + "<idPkg:Story " + kNs + " DOMVersion=\"19.0\">\n\t<Story Self=\"" +
           self + "\">\n\t\t<StoryPreference Self=\"sp1\"/>\n\t\t<ParagraphStyleRange Self=\"psr1\">\n\t\t\t<CharacterStyleRange "
           "Self=\"csr1\" PointSize=\"12\">\n\t\t\t\t<Content>Hello</Content>\n\t\t\t"
           "</CharacterStyleRange>\n\t\t\t<CharacterStyleRange Self=\"csr2\"><Content>World"
           "</Content></CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n\t</Story>\n"
           "</idPkg:Story>\n";
}

// A spread part nested deeper than the package store keeps editable: it is Quarantined.
inline std::string quarantined_spread() {
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<G>";
    for (int i = 0; i < 300; ++i) deep += "</G>";
    return spread_part("sq", page("pq", 0) + deep + "\n");
}

// Spread A: two pages (x -612 and 0), a group in a group holding a text frame, a rectangle on
// the pasteboard. Spread B: one page and one oval.
inline std::map<std::string, std::string> default_parts() {
    const std::string inner_group =
        "<Group Self=\"g2\" ItemTransform=\"1 0 0 1 5 0\">" +
        item("TextFrame", "tf1", 0, 0, 100, 50, "1 0 0 1 -300 -100", "",
             " ItemLayer=\"l2\" ParentStory=\"u1\"") +
        "</Group>";
    const std::string outer_group =
        "<Group Self=\"g1\" ItemTransform=\"2 0 0 2 10 20\">" + inner_group + "</Group>";
    return {
        {"META-INF/container.xml", zipfx::kContainerXml},
        {"designmap.xml", designmap()},
        {"Resources/Preferences.xml", preferences()},
        {"Resources/Styles.xml", styles()},
        {"MasterSpreads/MasterSpread_m1.xml", master_part()},
        {"Spreads/Spread_sa.xml",
         spread_part("sa", page("pa1", -612) + page("pa2", 0) + "\t\t" + outer_group + "\n\t\t" +
                               item("Rectangle", "paste", 0, 0, 10, 10, "1 0 0 1 2000 0") + "\n")},
        {"Spreads/Spread_sb.xml",
         spread_part("sb", page("pb1", 0) + "\t\t" + item("Oval", "ov1", 10, 10, 20, 20) + "\n")},
        {"Spreads/Spread_sq.xml", quarantined_spread()},
        {"Stories/Story_u1.xml", story()},
        {"Links/pic.bin", "\x89PNG not xml"},
    };
}

// The archive in a fixed order: A's spread part before B's.
inline std::string package_bytes(const std::map<std::string, std::string>& parts) {
    static const std::vector<std::string> order = {
        "META-INF/container.xml", "designmap.xml", "Resources/Preferences.xml",
        "Resources/Styles.xml", "MasterSpreads/MasterSpread_m1.xml", "Spreads/Spread_sa.xml",
        "Spreads/Spread_sb.xml", "Spreads/Spread_sq.xml", "Stories/Story_u1.xml", "Links/pic.bin"};
    std::vector<std::pair<std::string, std::string>> list;
    for (const std::string& path : order) {
        auto found = parts.find(path);
        if (found != parts.end()) list.emplace_back(path, found->second);
    }
    for (const auto& [path, text] : parts) {
        bool listed = false;
        for (const std::string& p : order) listed = listed || p == path;
        if (!listed) list.emplace_back(path, text);
    }
    return zipfx::package_bytes(list);
}

inline bool load(idml::PackageScene& package,
                 const std::map<std::string, std::string>& parts = default_parts()) {
    return package.load(package_bytes(parts)).ok;
}

// The default parts with one part replaced (or added).
inline std::map<std::string, std::string> with(std::map<std::string, std::string> parts,
                                               const std::string& path, const std::string& text) {
    parts[path] = text;
    return parts;
}
inline std::map<std::string, std::string> with(const std::string& path, const std::string& text) {
    return with(default_parts(), path, text);
}

// A loaded package and a model over it.
struct Doc {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
    explicit Doc(const std::map<std::string, std::string>& parts = default_parts()) {
        EXPECT_TRUE(load(package, parts));
        model = std::make_unique<idml::DocModel>(&package);
    }
    int part(const std::string& path) { return package.part_index(path); }
    idml::PageItemModel item(const std::string& self) { return model->item_by_self(self); }
    std::string name_of(const std::string& self) { return item(self).attr("Name"); }
    std::uint64_t id_of(const std::string& self) { return model->find_self(self).node; }
    // Commits what `edit` does inside one fresh transaction.
    template <typename Edit>
    bool commit(Edit&& edit, const std::string& label = "edit") {
        idml::PackageTransaction txn = package.begin(label);
        edit(txn);
        return package.commit(txn);
    }
};

}  // namespace qv::test::modelfx
