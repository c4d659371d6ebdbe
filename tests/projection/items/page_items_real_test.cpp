// Page items of real documents: every file projects into well-formed text whose item elements
// are exactly the shapes and groups of its spreads (found by a walk of their own), each once,
// kind tallies that add up, master copies tagged for their pages, and references that resolve.
#include <expat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/node.h"
#include "tests/projection/real_documents.h"
#include "tests/support/temp_dir.h"

namespace {

// Attributes of every element of a text, read by expat.
struct Collected {
    std::vector<std::map<std::string, std::string>> elements;
    std::string error;
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attrs) {
    auto* c = static_cast<Collected*>(data);
    std::map<std::string, std::string> element{{"", name}};
    for (int i = 0; attrs[i]; i += 2) element[attrs[i]] = attrs[i + 1];
    c->elements.push_back(std::move(element));
}

Collected collect(const std::string& text) {
    Collected c;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &c);
    XML_SetStartElementHandler(parser, on_start);
    if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_OK)
        c.error = XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return c;
}

bool is_shape_or_group(std::string_view name) {
    return name == "Rectangle" || name == "Oval" || name == "Polygon" || name == "GraphicLine" ||
           name == "TextFrame" || name == "Group";
}

// The Selfs of shapes and groups on a spread, through groups and the contents of frames.
void walk(const svgscene::Node& node, std::multiset<std::string>& out) {
    for (const svgscene::Node& child : node.children) {
        if (!child.is_element()) continue;
        if (!is_shape_or_group(svgscene::local_name(child.name))) continue;
        out.insert(child.attr("Self"));
        walk(child, out);
    }
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Every "url(#id)" in the text.
std::set<std::string> url_references(const std::string& text) {
    std::set<std::string> out;
    for (std::size_t at = text.find("url(#"); at != std::string::npos; at = text.find("url(#", at + 1)) {
        const std::size_t end = text.find(')', at);
        if (end != std::string::npos) out.insert(text.substr(at + 5, end - at - 5));
    }
    return out;
}

}  // namespace

TEST(PageItemsReal, ItemElementsAreTheSpreadsShapesAndGroups) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t with_items = 0, with_masters = 0;
    const std::size_t checked = qv::test::for_each_real_document(dir, [&](const std::string&, idml::PackageScene&,
                                                                          idml::DocModel& model) {
        idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
        const std::string text = projector.project(model);
        const Collected c = collect(text);
        ASSERT_EQ(c.error, "");

        std::multiset<std::string> expected;
        for (const idml::SpreadModel& spread : model.spreads())
            if (const svgscene::Node* node = spread.node()) walk(*node, expected);
        std::multiset<std::string> written;
        std::set<std::string> ids;
        std::size_t master_copies = 0;
        for (const auto& e : c.elements) {
            const auto id = e.find("id");
            if (id != e.end()) {
                EXPECT_TRUE(ids.insert(id->second).second) << "id twice: " << id->second;
            }
            if (!e.count("data-idml-kind")) continue;
            // A frame's story text is written beside the frame, under the frame's Self.
            if (e.count("data-idml-story")) continue;
            auto self = e.find("data-idml-self");
            if (self == e.end()) self = e.find("data-idml-nested-self");
            if (self != e.end()) {
                written.insert(self->second);
                EXPECT_EQ(e.at("data-ovra-nid"), "idml:" + self->second);
                continue;
            }
            const auto master_self = e.find("data-idml-master-self");
            ASSERT_NE(master_self, e.end());
            ++master_copies;
            const std::string nid = e.at("data-ovra-nid");
            EXPECT_EQ(nid.rfind("idmlaux:master:" + master_self->second + "@", 0), 0u) << nid;
        }
        for (const std::string& self : written) EXPECT_EQ(written.count(self), 1u) << self;
        for (const std::string& self : written) EXPECT_EQ(expected.count(self), 1u) << self;
        const idml::proxy::ProjectionStats& s = projector.stats();
        EXPECT_EQ(written.size() + static_cast<std::size_t>(s.empty_geometry), expected.size());
        std::int32_t kinds = 0, skipped = 0;
        for (const auto& [kind, n] : s.kinds) kinds += n;
        for (const auto& [element, n] : s.skipped) skipped += n;
        EXPECT_EQ(kinds + skipped + s.empty_geometry, s.items);
        for (const std::string& ref : url_references(text)) EXPECT_TRUE(ids.count(ref)) << "no element " << ref;
        with_items += !written.empty();
        with_masters += master_copies > 0;
    });
    EXPECT_GE(checked, 50u);
    EXPECT_GE(with_items, 40u);
    EXPECT_GE(with_masters, 1u);
}

TEST(PageItemsReal, FeatureFiles) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    const auto project = [&](const std::string& file) {
        idml::PackageScene package;
        EXPECT_TRUE(package.load(qv::test::read_file(dir + "/" + file)).ok) << file;
        idml::DocModel model(&package);
        idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
        return projector.project(model);
    };
    EXPECT_NE(project("ElyaConrad__idml__featid-stroke-dashed.idml").find("stroke-dasharray=\""), std::string::npos);
    EXPECT_NE(project("ElyaConrad__idml__featid-opacity.idml").find(" opacity=\"0."), std::string::npos);
    EXPECT_NE(project("ElyaConrad__idml__featid-blend-multiply.idml").find("mix-blend-mode=\"multiply\""),
              std::string::npos);
    EXPECT_NE(project("ElyaConrad__idml__Anuga_2025_Speaker_Template_1080x1350.idml").find("data-ovra-paint-d=\""),
              std::string::npos);
    for (const char* file : {"ElyaConrad__idml__featid-gradient-linear.idml", "ElyaConrad__idml__featid-gradient-radial.idml"}) {
        const std::string text = project(file);
        const std::size_t fill = text.find(" fill=\"url(#");
        ASSERT_NE(fill, std::string::npos) << file;
        const std::string id = text.substr(fill + 12, text.find(')', fill) - fill - 12);
        const std::size_t defs_end = text.find("</defs>");
        EXPECT_LT(text.find("id=\"" + id + "\""), defs_end) << id;
    }
    const std::string image = project("ElyaConrad__idml__feat-image.idml");
    EXPECT_EQ(count_of(image, "class=\"ovra-idml-graphic\""), 1u);
    EXPECT_NE(image.find("data-idml-link=\"data:image/png;base64,"), std::string::npos);
    EXPECT_NE(image.find("preserveAspectRatio=\"none\""), std::string::npos);
    // (Line_Sheet_Template's embedded pictures are anchored in its stories, written with the text.)
    for (const char* file : {"PhilippePerret__IDML-APGenerator__placeholders.idml"}) {
        const std::string text = project(file);
        EXPECT_GE(count_of(text, "data-idml-embedded=\"true\""), 1u) << file;
        EXPECT_EQ(count_of(text, "data-idml-link=\"data:application/octet-stream"), 0u) << file;
        EXPECT_GE(count_of(text, "data-idml-link=\"data:image/"), 1u) << file;
    }
    // Nested groups stay nested: a group start tag follows another before its end.
    const std::string nested = project("ElyaConrad__idml__feat-group-nested.idml");
    const std::size_t outer = nested.find("data-idml-kind=\"Group\"");
    ASSERT_NE(outer, std::string::npos);
    const std::size_t inner = nested.find("data-idml-kind=\"Group\"", outer + 1);
    ASSERT_NE(inner, std::string::npos);
    EXPECT_LT(inner, nested.find("</g>", outer));
}
