// Making a new document end to end: every generated package reads back with each part intact
// and validates without findings; it opens, saves and reopens to the same payload; refusals
// leave the caller's package as it was.

#include "idml/package/new_document/new_document_driver.h"

#include <gtest/gtest.h>

#include <functional>

#include "idml/package/zip/zip_container.h"

namespace {

using idml::NewDocumentSettings;

std::vector<std::pair<std::string, std::string>> payload(const std::string& archive) {
    std::vector<std::pair<std::string, std::string>> out;
    const auto read = ucf_zip::read_archive(archive, true, nullptr);
    EXPECT_TRUE(read.ok) << read.error;
    for (const auto& e : read.entries) out.emplace_back(e.path, e.data);
    return out;
}

TEST(NewDocumentDriver, GeneratedPackagesPassTheirSelfChecks) {
    struct Case {
        const char* what;
        std::function<void(NewDocumentSettings&)> change;
    };
    const std::vector<Case> cases = {
        {"defaults", [](auto&) {}},
        {"primary text frame over five pages",
         [](auto& s) {
             s.primary_text_frame = true;
             s.page_count = 5;
             s.columns = 3;
         }},
        {"other fonts, escaped name",
         [](auto& s) {
             s.base_font = {"Arial & Co", "Bold", "Arial-Bold", "Arial Bold", "TrueType",
                            "Installed",  0};
             s.cjk_font = {"IPAexGothic", "Regular", "", "", "", "Installed", 1};
             s.name = "<Q&A \"1\">";
         }},
        {"single pages right to left, no samples",
         [](auto& s) {
             s.facing = false;
             s.page_count = 3;
             s.page_binding = "RightToLeft";
             s.keep_sample_styles = false;
             s.start_page_number = 9;
         }},
    };
    for (const Case& c : cases) {
        NewDocumentSettings s;
        c.change(s);
        const idml::NewDocumentCheck check = idml::check_new_document(s);
        EXPECT_TRUE(check.ok) << c.what << ": " << check.message;
        EXPECT_TRUE(check.findings.empty()) << c.what;
        EXPECT_FALSE(check.bytes.empty()) << c.what;
        for (const auto& part : check.package.parts) {
            if (part.path == "mimetype") continue;
            EXPECT_EQ(part.state, idml::PartState::Parsed) << c.what << ": " << part.path;
        }
    }
}

TEST(NewDocumentDriver, OpensSavesAndReopensToTheSamePayload) {
    idml::PackageScene package;
    const idml::LoadResult opened = idml::new_document(NewDocumentSettings{}, package);
    ASSERT_TRUE(opened.ok) << opened.error;
    EXPECT_EQ(package.table.parts.size(), 12u);
    EXPECT_GE(package.part_index("designmap.xml"), 0);

    const idml::SerializeResult saved = package.serialize();
    ASSERT_TRUE(saved.ok) << saved.error;
    idml::PackageScene reopened;
    ASSERT_TRUE(reopened.load(saved.bytes).ok);
    const idml::SerializeResult resaved = reopened.serialize();
    ASSERT_TRUE(resaved.ok) << resaved.error;
    EXPECT_EQ(payload(saved.bytes), payload(resaved.bytes));
    EXPECT_EQ(payload(saved.bytes), payload(idml::check_new_document(NewDocumentSettings{}).bytes));
}

TEST(NewDocumentDriver, RefusalLeavesThePackageAsItWas) {
    idml::PackageScene package;
    NewDocumentSettings three;
    three.page_count = 3;
    ASSERT_TRUE(idml::new_document(three, package).ok);
    const std::size_t parts = package.table.parts.size();

    NewDocumentSettings bad;
    bad.columns = 217;
    const idml::LoadResult refused = idml::new_document(bad, package);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "idml: a page cannot have more than 216 columns");
    EXPECT_EQ(package.table.parts.size(), parts);

    const idml::NewDocumentCheck check = idml::check_new_document(bad);
    EXPECT_FALSE(check.ok);
    EXPECT_TRUE(check.bytes.empty());
}

TEST(NewDocumentDriver, ValidationMessageListsFourFindings) {
    idml::ValidationFinding info;
    info.severity = idml::FindingSeverity::Info;
    info.check = "c";
    info.message = "a note";
    EXPECT_EQ(idml::new_document_validation_message({info}),
              "idml: the generated document did not validate cleanly \xE2\x80\x94 validation: "
              "1 info finding; [c] a note");

    std::vector<idml::ValidationFinding> six(6, info);
    for (std::size_t i = 0; i < six.size(); ++i) {
        six[i].severity = i < 2 ? idml::FindingSeverity::Error : idml::FindingSeverity::Warning;
        six[i].message = "m" + std::to_string(i);
    }
    EXPECT_EQ(idml::new_document_validation_message(six),
              "idml: the generated document did not validate cleanly \xE2\x80\x94 validation: "
              "2 errors, 4 warnings; [c] m0; [c] m1; [c] m2; [c] m3; \xE2\x80\xA6 and more");
}

}  // namespace
