#include "idml/package/package_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "svgscene/core/xml_reader.h"
#include "tests/idml/package/zip/zip_test_util.h"
#include "tests/support/temp_dir.h"

using namespace qv::test::zipfx;
using idml::PartState;

namespace {

// Compares two archives entry by entry: the same entries with the same stored bytes and
// metadata, flag bit 3 aside; `skip` names entries expected to differ. `after` must be a strict
// UCF package; `before` may have its "mimetype" entry elsewhere, where a save puts it first.
void expect_same_entries(const std::string& before, const std::string& after,
                         const std::set<std::string>& skip = {}) {
    auto a = ucf_zip::read_archive(before, false, nullptr);
    auto b = ucf_zip::read_archive(after, true, nullptr);
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_TRUE(b.ok) << b.error;
    auto mimetype = std::find_if(a.entries.begin(), a.entries.end(),
                                 [](const ucf_zip::Entry& e) { return e.path == "mimetype"; });
    ASSERT_NE(mimetype, a.entries.end());
    std::rotate(a.entries.begin(), mimetype, mimetype + 1);
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (std::size_t i = 1; i < a.entries.size(); ++i) {
        const ucf_zip::Entry& x = a.entries[i];
        const ucf_zip::Entry& y = b.entries[i];
        ASSERT_EQ(x.path, y.path);
        if (skip.count(x.path)) continue;
        SCOPED_TRACE(x.path);
        EXPECT_TRUE(x.original_compressed == y.original_compressed);
        EXPECT_TRUE(x.data == y.data);
        EXPECT_EQ(x.compression, y.compression);
        EXPECT_EQ(x.crc32, y.crc32);
        EXPECT_EQ(x.dos_date, y.dos_date);
        EXPECT_EQ(x.dos_time, y.dos_time);
        EXPECT_EQ(x.flags & ~0x0008, y.flags);
        EXPECT_EQ(x.local_extra, y.local_extra);
        EXPECT_EQ(x.central_extra, y.central_extra);
        EXPECT_EQ(x.version_made_by, y.version_made_by);
        EXPECT_EQ(x.version_needed, y.version_needed);
        EXPECT_EQ(x.internal_attributes, y.internal_attributes);
        EXPECT_EQ(x.external_attributes, y.external_attributes);
    }
}

bool unzip_accepts(const std::string& bytes) {
    qv::test::TempDir dir;
    const std::string path = dir.file("out.idml");
    if (!qv::test::write_file(path, bytes)) return false;
    return std::system(("unzip -tqq '" + path + "' >/dev/null 2>&1").c_str()) == 0;
}

// Puts new text into a Parsed part the way an applied edit leaves it: stored tree replaced,
// part marked changed.
void edit_part(idml::PackageScene& package, int index, const std::string& text) {
    package.part(index)->document = svgscene::parse_document(text);
    package.part(index)->changed = true;
}

}  // namespace

TEST(PackageSerialize, UneditedSaveKeepsEveryStoredEntry) {
    qv::test::TempDir dir;
    ASSERT_TRUE(make_fixtures(dir.path()));
    std::vector<std::string> inputs{minimal_package()};
    for (const char* name : {"stream.idml", "infozip.idml", "quirks.idml"}) {
        const std::string bytes = qv::test::read_file(dir.file(name));
        if (!bytes.empty()) inputs.push_back(bytes);
    }
    for (const std::string& input : inputs) {
        idml::PackageScene package;
        ASSERT_TRUE(package.load(input).ok);
        std::vector<idml::ValidationFinding> findings;
        auto saved = package.serialize_checked(&findings);
        ASSERT_TRUE(saved.ok) << saved.error;
        expect_same_entries(input, saved.bytes);
        EXPECT_TRUE(unzip_accepts(saved.bytes));
    }
}

TEST(PackageSerialize, EditChangesOnlyThatEntryAndRevertReusesStoredBytes) {
    const std::string input = minimal_package();
    idml::PackageScene package;
    ASSERT_TRUE(package.load(input).ok);
    const int story = package.part_index("Stories/Story_u1a.xml");
    const std::string original = package.part(story)->bytes;

    edit_part(package, story, story_xml("u1a", "Changed"));
    auto edited = package.serialize();
    ASSERT_TRUE(edited.ok) << edited.error;
    expect_same_entries(input, edited.bytes, {"Stories/Story_u1a.xml"});
    auto reread = ucf_zip::read_archive(edited.bytes, true, nullptr);
    const ucf_zip::Entry& e = reread.entries[static_cast<std::size_t>(story)];
    EXPECT_EQ(e.data, story_xml("u1a", "Changed"));
    EXPECT_EQ(e.flags, 0x0800);
    EXPECT_EQ(e.dos_date, package.part(story)->dos_date);  // dates are kept
    EXPECT_TRUE(unzip_accepts(edited.bytes));

    // Back to the text it was read with: the stored compressed bytes are reused.
    edit_part(package, story, original);
    auto reverted = package.serialize();
    ASSERT_TRUE(reverted.ok);
    expect_same_entries(input, reverted.bytes);
    EXPECT_EQ(reverted.bytes, package.serialize().bytes);
}

TEST(PackageSerialize, QuarantinedRemovedAndNewParts) {
    std::string deep = "<?xml version=\"1.0\"?>\n";
    for (int i = 0; i < 2000; ++i) deep += "<a>";
    const std::string input = package_bytes({{"META-INF/container.xml", kContainerXml},
                                             {"designmap.xml", designmap_xml()},
                                             {"XML/Deep.xml", deep},
                                             {"Stories/Story_u1a.xml", story_xml("u1a", "x")}});
    idml::PackageScene package;
    ASSERT_TRUE(package.load(input).ok);
    ASSERT_EQ(package.part(3)->state, PartState::Quarantined);
    package.set_removed(4, true);
    idml::PackagePart fresh;
    fresh.path = "Stories/Story_u2.xml";
    fresh.state = PartState::Parsed;
    fresh.document = svgscene::parse_document(story_xml("u2", "new"));
    fresh.bytes = story_xml("u2", "new");
    const int added = package.append_part(std::move(fresh));
    EXPECT_EQ(package.table.order.back(), added);  // after the removed story, the last of its kind

    auto saved = package.serialize();
    ASSERT_TRUE(saved.ok) << saved.error;
    auto r = ucf_zip::read_archive(saved.bytes, true, nullptr);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.entries.size(), 5u);
    EXPECT_EQ(r.entries[3].data, deep);
    EXPECT_EQ(r.entries[4].path, "Stories/Story_u2.xml");
    EXPECT_EQ(r.entries[4].dos_date, 0x5821u);
    EXPECT_EQ(r.entries[4].dos_time, 0x0021u);

    for (int i = 0; i < static_cast<int>(package.table.parts.size()); ++i)
        package.set_removed(i, true);
    EXPECT_EQ(package.serialize().error, "idml: cannot write a package with no parts");

    // A refusal of the zip writer comes back unchanged.
    idml::PackageScene bad;
    ASSERT_TRUE(bad.load(input).ok);
    bad.part(4)->path = "Stories\\Story_u1a.xml";
    EXPECT_EQ(bad.serialize().error,
              "ucf_zip: entry path 'Stories\\Story_u1a.xml' uses '\\'; ZIP paths must use '/'");
}

TEST(PackageSerialize, SnapshotsOwePartsCrcUntilWritten) {
    idml::PackageScene package;
    ASSERT_TRUE(package.load(minimal_package()).ok);
    const int story = package.part_index("Stories/Story_u1a.xml");
    svgscene::Scene* live = package.live_scene(story);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(package.live_scene(story), live);
    EXPECT_EQ(package.part_generations[story], 1u);  // made once, touched once

    auto entries = package.capture_entries_live({story, story, -1, 99, 0});
    ASSERT_EQ(entries.size(), 4u);
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].crc_pending, static_cast<int>(i) == story) << i;
    EXPECT_EQ(entries[story].entry.crc32, 0u);

    idml::PackageSnapshot snapshot{std::move(entries)};
    edit_part(package, story, story_xml("u1a", "later edit"));  // the snapshot is unaffected
    auto written = idml::write_snapshot(snapshot);
    ASSERT_TRUE(written.ok) << written.error;
    expect_same_entries(minimal_package(), written.bytes);
}

TEST(PackageSerialize, RealDocumentsOpenAndSavePayloadIdentical) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML fixtures on this machine";
    // Files that INDEX.tsv marks as re-zipped with the mimetype entry compressed or not first.
    std::set<std::string> rezipped;
    {
        std::ifstream index(dir + "/INDEX.tsv");
        std::string line;
        while (std::getline(index, line))
            if (line.find("mimetype-not-first/compressed") != std::string::npos)
                rezipped.insert(line.substr(0, line.find('\t')));
    }
    int opened = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        if (item.path().extension() != ".idml") continue;
        const std::string name = item.path().filename().string();
        SCOPED_TRACE(name);
        const std::string bytes = qv::test::read_file(item.path().string());
        idml::PackageScene package;
        auto r = package.load(bytes);
        ASSERT_TRUE(r.ok) << r.error;
        ++opened;
        // Re-zipped files open with a note, and their save is a strict package.
        const auto& notes = package.table.report.notes;
        const bool noted = std::any_of(notes.begin(), notes.end(), [](const std::string& n) {
            return n.rfind("not a strict UCF package: ", 0) == 0;
        });
        EXPECT_EQ(noted, rezipped.count(name) == 1);
        EXPECT_TRUE(idml::probe_package(bytes).ok);
        EXPECT_EQ(package.table.report.quarantined_count, 0u);
        auto saved = package.serialize_checked(nullptr);
        ASSERT_TRUE(saved.ok) << saved.error;
        expect_same_entries(bytes, saved.bytes);
    }
    EXPECT_GT(opened, 0);
}
