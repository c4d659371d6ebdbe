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
#include "tests/support/temp_dir.h"

TEST(PackageValidationReal, OtherProgramsFilesHaveNoErrors) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    // Section PageStart names a page the rewritten spread no longer has; frames fill with a
    // "Color/None" that Graphic.xml never defines; the styles part lacks the character style the
    // backing story applies.
    const std::map<std::string, std::set<std::string>> broken{
        {"ElyaConrad__idml__feat-group-nested.idml", {"d", "f"}},
        {"ElyaConrad__idml__feat-image.idml", {"d", "f"}},
        {"ElyaConrad__idml__feat-text-multirun.idml", {"d", "f"}},
        {"ElyaConrad__idml__feat-transform-rotate.idml", {"d", "f"}},
        {"PhilippePerret__IDML-APGenerator__new-by-IDMLCreator.idml", {"g"}},
        // Re-zipped by a tool that also dropped the layer and swatches its references name.
        {"Starou__SimpleIDML__4-pages-insert-article-1-photo-complex.idml", {"c", "f", "g", "h"}},
    };
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".idml") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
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
