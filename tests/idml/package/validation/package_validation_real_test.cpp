// Acceptance: IDML files written by other layout programs open without a validation Error, so
// they can be saved again. The few listed files really are broken (a generator left references
// to elements it never wrote) and must keep being caught, by exactly those checks.
#include "idml/package/validation/package_validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/xml_node_text.h"
#include "svgscene/core/xml_reader.h"
#include "tests/support/temp_dir.h"

namespace {

// The files written by other programs, in name order; empty when the folder is absent.
std::vector<std::filesystem::path> real_files() {
    std::vector<std::filesystem::path> files;
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) return files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".idml") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Files a generator left broken (see the first test), with the checks that catch them.
const std::map<std::string, std::set<std::string>>& broken_files() {
    // Section PageStart names a page the rewritten spread no longer has; frames fill with a
    // "Color/None" that Graphic.xml never defines; the styles part lacks the character style the
    // backing story applies.
    static const std::map<std::string, std::set<std::string>> broken{
        {"ElyaConrad__idml__feat-group-nested.idml", {"d", "f"}},
        {"ElyaConrad__idml__feat-image.idml", {"d", "f"}},
        {"ElyaConrad__idml__feat-text-multirun.idml", {"d", "f"}},
        {"ElyaConrad__idml__feat-transform-rotate.idml", {"d", "f"}},
        {"PhilippePerret__IDML-APGenerator__new-by-IDMLCreator.idml", {"g"}},
        // Re-zipped by a tool that also dropped the layer and swatches its references name.
        {"Starou__SimpleIDML__4-pages-insert-article-1-photo-complex.idml", {"c", "f", "g", "h"}},
    };
    return broken;
}

std::multiset<std::string> error_texts(const std::vector<idml::ValidationFinding>& findings) {
    std::multiset<std::string> out;
    for (const auto& f : findings)
        if (f.severity == idml::FindingSeverity::Error) out.insert("[" + f.check + "] " + f.message);
    return out;
}

// The element of a layout part: the one inside its packaging wrapper.
const svgscene::Node* layout_element(const idml::PackageScene& package, int part) {
    const svgscene::Node* root = package.root(part);
    const svgscene::Node* wrapper = root ? idml::first_element_child(*root) : nullptr;
    return wrapper ? idml::first_element_child(*wrapper) : nullptr;
}

svgscene::Node element_from(const std::string& xml) {
    svgscene::Document doc = svgscene::parse_document(xml);
    return *idml::first_element_child(doc.root);
}

}  // namespace

TEST(PackageValidationReal, OtherProgramsFilesHaveNoErrors) {
    const std::vector<std::filesystem::path> files = real_files();
    if (files.empty()) GTEST_SKIP() << "no real IDML files here";
    const auto& broken = broken_files();
    int validated = 0;
    for (const auto& file : files) {
        idml::PackageScene package;
        const auto loaded = package.load(qv::test::read_file(file.string()));
        // Loading's own refusals (a container out of order) are not the validation's to judge.
        if (!loaded.ok) continue;
        ++validated;
        const auto findings = idml::validate_package(package);
        std::set<std::string> checks;
        std::string errors;
        for (const auto& f : findings) {
            if (f.severity != idml::FindingSeverity::Error) continue;
            checks.insert(f.check);
            errors += "\n  [" + f.check + "] " + f.message;
        }
        const auto known = broken.find(file.filename().string());
        EXPECT_EQ(checks, known == broken.end() ? std::set<std::string>{} : known->second)
            << file.filename() << errors;
        EXPECT_EQ(package.table.report.errors,
                  idml::count_findings(findings, idml::FindingSeverity::Error));
    }
    EXPECT_GT(validated, 40);
}

// InDesign 20 and 21 list a page's overridden master guides in its OverrideList, and write an
// index topic with two readings once per reading. Given both, a real file validates as before
// and still saves.
TEST(PackageValidationReal, GuideOverridesAndTopicReadingsKeepFilesAsTheyWere) {
    const std::vector<std::filesystem::path> files = real_files();
    if (files.empty()) GTEST_SKIP() << "no real IDML files here";
    int edited = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        idml::PackageScene package;
        if (!package.load(qv::test::read_file(file.string())).ok) continue;
        const auto before = error_texts(idml::validate_package(package));
        // A spread page and the master spread it applies.
        int spread = -1, master = -1;
        const svgscene::Node* page = nullptr;
        for (std::size_t i = 0; i < package.table.parts.size() && !page; ++i) {
            const idml::PackagePart& p = package.table.parts[i];
            if (p.removed || p.state != idml::PartState::Parsed || p.path.rfind("Spreads/", 0) != 0)
                continue;
            const svgscene::Node* element = layout_element(package, static_cast<int>(i));
            if (!element) continue;
            for (const svgscene::Node& c : element->children) {
                if (!c.is_element() || svgscene::local_name(c.name) != "Page") continue;
                const std::string applied = c.attr("AppliedMaster");
                for (std::size_t m = 0; m < package.table.parts.size(); ++m) {
                    const svgscene::Node* ms = package.table.parts[m].path.rfind("MasterSpreads/", 0) == 0
                                                   ? layout_element(package, static_cast<int>(m))
                                                   : nullptr;
                    if (ms && ms->attr("Self") == applied) master = static_cast<int>(m);
                }
                if (master < 0) continue;
                spread = static_cast<int>(i);
                page = &c;
                break;
            }
        }
        if (!page) continue;
        const int designmap = package.table.designmap;
        idml::PackageTransaction t = package.begin("Guides and topics");
        const std::string master_guide = t.new_self(), page_guide = t.new_self();
        const std::string index = t.new_self();
        const std::string guide = "\" OverriddenPageItemProps=\"\" Orientation=\"Horizontal\" "
                                  "Location=\"36\" FitToPage=\"true\" ItemLayer=\"n\" />";
        ASSERT_NE(t.insert_node(master, layout_element(package, master)->nid, 0,
                                element_from("<Guide Self=\"" + master_guide + guide)),
                  0u);
        ASSERT_NE(t.insert_node(spread, layout_element(package, spread)->nid, 0,
                                element_from("<Guide Self=\"" + page_guide + guide)),
                  0u);
        const std::string list = page->attr("OverrideList");
        t.set_attr(spread, page->nid, "OverrideList",
                   list.empty() ? master_guide : list + " " + master_guide);
        const std::string topic = index + "Topicn\xcf\x80";
        ASSERT_NE(t.insert_node(designmap, idml::first_element_child(*package.root(designmap))->nid,
                                0,
                                element_from("<Index Self=\"" + index + "\"><Topic Self=\"" + topic +
                                             "\" Name=\"\xcf\x80\" SortOrder=\"\xcf\x80\" />"
                                             "<Topic Self=\"" + topic +
                                             "\" Name=\"\xcf\x80\" SortOrder=\"p\" /></Index>")),
                  0u);
        ASSERT_TRUE(package.commit(t));
        ++edited;
        EXPECT_EQ(error_texts(idml::validate_package(package)), before);
        if (before.empty()) {
            const auto saved = package.serialize_checked(nullptr);
            EXPECT_TRUE(saved.ok) << saved.error;
        }
    }
    EXPECT_GT(edited, 30);
}

// A file that held Errors when it was opened saves after an edit elsewhere; the old Errors come
// back as Warnings, and the saved file holds exactly them again.
TEST(PackageValidationReal, BrokenFilesSaveAfterAnEditElsewhere) {
    const std::vector<std::filesystem::path> files = real_files();
    if (files.empty()) GTEST_SKIP() << "no real IDML files here";
    int saved_files = 0;
    for (const auto& file : files) {
        if (!broken_files().count(file.filename().string())) continue;
        SCOPED_TRACE(file.filename().string());
        idml::PackageScene package;
        if (!package.load(qv::test::read_file(file.string())).ok) continue;
        const auto at_open = error_texts(package.table.report.findings);
        ASSERT_FALSE(at_open.empty());
        std::set<std::string> damaged;
        for (const auto& f : package.table.report.findings) damaged.insert(f.part);
        int story = -1;
        for (std::size_t i = 0; i < package.table.parts.size() && story < 0; ++i) {
            const idml::PackagePart& p = package.table.parts[i];
            if (p.state == idml::PartState::Parsed && p.path.rfind("Stories/", 0) == 0 &&
                !damaged.count(p.path))
                story = static_cast<int>(i);
        }
        ASSERT_GE(story, 0);
        idml::PackageTransaction t = package.begin("Edit");
        t.set_attr(story, layout_element(package, story)->nid, "UserText", "edited");
        ASSERT_TRUE(package.commit(t));
        std::vector<idml::ValidationFinding> findings;
        const auto saved = package.serialize_checked(&findings);
        ASSERT_TRUE(saved.ok) << saved.error;
        EXPECT_TRUE(error_texts(findings).empty());
        EXPECT_GE(idml::count_findings(findings, idml::FindingSeverity::Warning), at_open.size());
        idml::PackageScene reopened;
        ASSERT_TRUE(reopened.load(saved.bytes).ok);
        EXPECT_EQ(error_texts(reopened.table.report.findings), at_open);
        ++saved_files;
    }
    EXPECT_EQ(saved_files, static_cast<int>(broken_files().size()));
}
