#include "idml/package/package_scene.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <random>

#include "tests/idml/package/zip/zip_test_util.h"
#include "tests/support/temp_dir.h"

using namespace qv::test::zipfx;
using idml::PartState;

namespace {

std::string nested(std::size_t depth) {
    std::string s = "<?xml version=\"1.0\"?>\n";
    for (std::size_t i = 0; i < depth; ++i) s += "<a>";
    for (std::size_t i = 0; i < depth; ++i) s += "</a>";
    return s + "\n";
}

bool has_note(const idml::PackageScene& p, const std::string& note) {
    const auto& notes = p.table.report.notes;
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

}  // namespace

TEST(PackageLoad, EveryEntryBecomesAPartInArchiveOrder) {
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    const std::string bytes = package_bytes(
        {{"META-INF/container.xml", kContainerXml},
         {"designmap.xml", designmap_xml()},
         {"Stories/Story_u1a.xml", story_xml("u1a", "Hello")},
         {"Stories/Story_u2.XML", "<Story/>"},
         {"Resources/Previews/p.png", png},
         {"Spreads/Spread_u9.xml", "<?xml version=\"1.0\"?>\n<Spread Self=\"u9\"><Page>\n"},
         {"XML/Deep.xml", nested(100000)}});
    idml::PackageScene package;
    auto r = package.load(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    const std::vector<std::pair<std::string, PartState>> expected{
        {"mimetype", PartState::Binary},
        {"META-INF/container.xml", PartState::Parsed},
        {"designmap.xml", PartState::Parsed},
        {"Stories/Story_u1a.xml", PartState::Parsed},
        {"Stories/Story_u2.XML", PartState::Binary},
        {"Resources/Previews/p.png", PartState::Binary},
        {"Spreads/Spread_u9.xml", PartState::Parsed},  // unclosed, yet it round-trips
        {"XML/Deep.xml", PartState::Quarantined},
    };
    ASSERT_EQ(package.table.parts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(package.part(static_cast<int>(i))->path, expected[i].first);
        EXPECT_EQ(package.part(static_cast<int>(i))->state, expected[i].second)
            << expected[i].first;
        EXPECT_EQ(package.table.order[i], static_cast<int>(i));
    }
    const auto& report = package.table.report;
    EXPECT_EQ(report.part_count, 8u);
    EXPECT_EQ(report.parsed_count, 4u);
    EXPECT_EQ(report.binary_count, 3u);
    EXPECT_EQ(report.quarantined_count, 1u);
    EXPECT_EQ(report.quarantined, std::vector<std::string>{"XML/Deep.xml"});
    EXPECT_EQ(report.damaged, std::vector<std::string>{"Spreads/Spread_u9.xml"});
    EXPECT_TRUE(has_note(package,
                         "quarantined \"XML/Deep.xml\": the XML nests deeper than 256 levels, so "
                         "the part is kept verbatim and cannot be edited"));
    EXPECT_TRUE(has_note(package,
                         "damaged \"Spreads/Spread_u9.xml\": the XML is not well-formed (2 "
                         "element(s) never closed, 0 stray end tag(s)); what it is missing is not "
                         "in the document"));
    EXPECT_TRUE(package.part(7)->document.root.children.empty());
    EXPECT_TRUE(report.has_container);
    EXPECT_FALSE(report.has_manifest);
    EXPECT_EQ(report.designmap_path, "designmap.xml");
    EXPECT_EQ(package.table.designmap, 2);
    EXPECT_EQ(report.dom_version, "19.0");
    EXPECT_EQ(report.dom_version_number, 19);
    EXPECT_TRUE(package.selfs.contains("u9"));
    EXPECT_EQ(package.selfs.counter(), 0x1au);

    // The damaged spread stays editable, the quarantined part does not get a scene.
    EXPECT_NE(package.live_scene(6), nullptr);
    EXPECT_EQ(package.live_scene(7), nullptr);
}

TEST(PackageLoad, RefusesWhatIsNotAnIdmlPackage) {
    const std::string bare = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    std::vector<ucf_zip::Entry> lf{mimetype_entry(std::string(ucf_zip::kIdmlMediaType) + "\n")};
    std::vector<ucf_zip::Entry> epub{mimetype_entry(ucf_zip::kEpubMediaType)};
    struct Case {
        std::string bytes;
        std::string message;
    };
    const std::vector<Case> cases{
        {ucf_zip::write_archive(lf, lf[0].data).bytes,
         "idml: not an IDML package: the \"mimetype\" entry holds "
         "\"application/vnd.adobe.indesign-idml-package\n\", expected "
         "\"application/vnd.adobe.indesign-idml-package\""},
        {ucf_zip::write_epub_archive(epub).bytes,
         "idml: not an IDML package: the \"mimetype\" entry holds \"application/epub+zip\", "
         "expected \"application/vnd.adobe.indesign-idml-package\""},
        {bare,
         "idml: not an IDML package: the archive has no entries, so there is no \"mimetype\" "
         "entry"},
        {"not a zip at all, just some text",
         "idml: ucf_zip: not a ZIP archive: no end-of-central-directory signature found"},
        {package_bytes({{"META-INF/container.xml", kContainerXml}}),
         "idml: damaged package: the designmap \"designmap.xml\" is not in the archive"},
        {package_bytes({{"designmap.xml", nested(300)}}),
         "idml: damaged package: the designmap \"designmap.xml\" cannot be modeled: the XML "
         "nests deeper than 256 levels"},

    };
    for (const Case& c : cases) {
        idml::PackageScene package;
        ASSERT_TRUE(package.load(minimal_package()).ok);
        package.revision = 7;
        auto r = package.load(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.message);
        EXPECT_EQ(package.part(0), nullptr);  // what it held before is gone
        EXPECT_EQ(package.revision, 7u);
        // Probing does not parse the designmap.
        const bool probe_refuses_too = c.message.find("cannot be modeled") == std::string::npos;
        if (probe_refuses_too) {
            EXPECT_EQ(idml::probe_package(c.bytes).error, c.message);
        }
    }
}

TEST(PackageLoad, SettlesTheDesignmapThroughTheContainer) {
    const std::string elsewhere =
        "<?xml version=\"1.0\"?>\n<container><rootfiles><rootfile full-path=\"Doc/main.xml\"/>"
        "</rootfiles></container>\n";
    const std::string nowhere =
        "<?xml version=\"1.0\"?>\n<container><rootfile full-path=\"gone.xml\"/></container>\n";
    const std::string bare = "<?xml version=\"1.0\"?>\n<container/>\n";
    struct Case {
        std::vector<std::pair<std::string, std::string>> parts;
        std::string designmap;
        std::string note;
    };
    const std::vector<Case> cases{
        {{{"designmap.xml", designmap_xml()}},
         "designmap.xml",
         "missing \"META-INF/container.xml\"; assuming the designmap is \"designmap.xml\""},
        {{{"META-INF/container.xml", elsewhere}, {"Doc/main.xml", designmap_xml()}},
         "Doc/main.xml",
         ""},
        {{{"META-INF/container.xml", nowhere}, {"designmap.xml", designmap_xml()}},
         "designmap.xml",
         "\"META-INF/container.xml\" points at \"gone.xml\", which is not in the package; "
         "assuming \"designmap.xml\""},
        {{{"META-INF/container.xml", bare}, {"designmap.xml", designmap_xml()}},
         "designmap.xml",
         "\"META-INF/container.xml\" declares no <rootfile full-path=\xe2\x80\xa6>; assuming "
         "\"designmap.xml\""},
        {{{"META-INF/container.xml", nested(1000)}, {"designmap.xml", designmap_xml()}},
         "designmap.xml",
         "\"META-INF/container.xml\" could not be modeled; assuming the designmap is "
         "\"designmap.xml\""},
    };
    for (const Case& c : cases) {
        const std::string bytes = package_bytes(c.parts);
        idml::PackageScene package;
        auto r = package.load(bytes);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(package.table.report.designmap_path, c.designmap);
        if (!c.note.empty()) {
            EXPECT_TRUE(has_note(package, c.note)) << c.note;
        }
        EXPECT_TRUE(idml::probe_package(bytes).ok) << c.designmap;
    }
}

TEST(PackageLoad, NotesTheDomVersion) {
    const std::string older =
        "this document was created by an InDesign older than CC 2020 (DOMVersion 14.0): editing "
        "is not guaranteed";
    const std::string newer_prefix = "this document was saved by a newer InDesign (DOMVersion ";
    struct Case {
        std::string dom;
        int number;
        std::string note;
    };
    const std::vector<Case> cases{
        {"14.0", 14, older},
        {"15.0", 15, ""},
        {"19.0", 19, ""},
        {"20.0", 20, newer_prefix + "20.0); fidelity is preserved, editing at your own risk"},
        {"", 0, ""},
        {"99999999999999999999.5", INT_MAX,
         newer_prefix + "99999999999999999999.5); fidelity is preserved, editing at your own risk"},
    };
    for (const Case& c : cases) {
        idml::PackageScene package;
        ASSERT_TRUE(package.load(minimal_package(c.dom)).ok);
        EXPECT_EQ(package.table.report.dom_version_number, c.number) << c.dom;
        EXPECT_EQ(package.table.report.notes.size(), c.note.empty() ? 0u : 1u) << c.dom;
        if (!c.note.empty()) {
            EXPECT_TRUE(has_note(package, c.note)) << c.dom;
        }
    }
    EXPECT_EQ(idml::leading_number("2147483647"), INT_MAX);
    EXPECT_EQ(idml::leading_number("2147483648"), INT_MAX);
    EXPECT_EQ(idml::leading_number("v19"), 0);
}

TEST(PackageLoad, OtherProducersQuirksLoadParsed) {
    qv::test::TempDir dir;
    ASSERT_TRUE(make_fixtures(dir.path()));
    for (const char* name : {"stream.idml", "infozip.idml", "quirks.idml"}) {
        const std::string bytes = qv::test::read_file(dir.file(name));
        if (bytes.empty()) continue;
        idml::PackageScene package;
        auto r = package.load(bytes);
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        EXPECT_EQ(package.table.report.quarantined_count, 0u) << name;
        EXPECT_TRUE(idml::probe_package(bytes).ok) << name;
    }
}

// 40 parts of just under 1 MiB of tiny elements take a few hundred kilobytes stored, yet their
// trees would take gigabytes. All "<c/>" compresses past the archive's ratio guard; one element in
// sixteen named by a random letter stays within it, and only the tree budget refuses that.
TEST(PackageLoad, RefusesAPackageWhoseTreesWouldExhaustMemory) {
    std::mt19937 random(15);
    std::string plain, mixed;
    for (int i = 0; mixed.size() + 4 < (std::size_t{1} << 20); ++i) {
        plain += "<c/>";
        mixed += i % 16 ? std::string("<c/>")
                        : "<" + std::string(1, static_cast<char>('a' + random() % 26)) + "/>";
    }
    for (const std::string* tiny : {&plain, &mixed}) {
        std::vector<std::pair<std::string, std::string>> parts{
            {"META-INF/container.xml", kContainerXml}, {"designmap.xml", designmap_xml()}};
        for (int i = 0; i < 40; ++i)
            parts.emplace_back("XML/Part" + std::to_string(i) + ".xml", *tiny);
        const std::string bytes = package_bytes(parts);
        ASSERT_LT(bytes.size(), std::size_t{2} << 20);

        idml::PackageScene package;
        const auto r = package.load(bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(package.table.parts.empty());
        if (tiny == &mixed) {
            EXPECT_NE(r.error.find("too large to open"), std::string::npos) << r.error;
            // The same parts, few enough to fit, open.
            parts.resize(2 + 3);
            idml::PackageScene fits;
            const auto ok = fits.load(package_bytes(parts));
            EXPECT_TRUE(ok.ok) << ok.error;
        }
    }
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Without the budget the trees alone pass 2 GiB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 1L << 20) << "peak resident KiB";
#endif
}
