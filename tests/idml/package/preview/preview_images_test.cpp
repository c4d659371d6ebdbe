// Preview images in a package: storing, replacing, removing, copying and pasting through
// transactions, undo and redo restoring the bytes, and index files that name other parts.
#include "idml/package/preview/preview_images.h"

#include <gtest/gtest.h>

#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/package/zip/zip_test_util.h"

namespace {

using qv::test::zipfx::kContainerXml;
using qv::test::zipfx::package_bytes;

idml::PreviewEntry entry(const std::string& self, const std::string& mime = "image/png") {
    idml::PreviewImage image{"", mime, 40, 30, 72, "", ""};
    return idml::preview_entry_from_image(image, self, "");
}

// A package without previews; `extra` parts are added as they are.
struct Pkg {
    idml::PackageScene package;
    explicit Pkg(std::vector<std::pair<std::string, std::string>> extra = {}) {
        std::vector<std::pair<std::string, std::string>> parts{
            {"META-INF/container.xml", kContainerXml},
            {"designmap.xml", qv::test::zipfx::designmap_xml()},
            {"Stories/Story_u1a.xml", qv::test::zipfx::story_xml("u1a", "Hello")}};
        parts.insert(parts.end(), extra.begin(), extra.end());
        const auto r = package.load(package_bytes(parts));
        EXPECT_TRUE(r.ok) << r.error;
    }
    // Runs `change` in one transaction and commits it.
    template <typename F>
    bool run(F change) {
        idml::PackageTransaction txn = package.begin("Store Previews");
        const bool result = change(txn);
        (void)package.commit(txn);
        return result;
    }
    std::string bytes_of(const std::string& self) {
        const auto list = idml::read_previews(package);
        const auto* e = idml::find_preview(list, self);
        return e ? idml::preview_image_bytes(package, *e) : std::string();
    }
    std::string saved() {
        const auto r = package.serialize_checked(nullptr);
        EXPECT_TRUE(r.ok) << r.error;
        return r.bytes;
    }
    std::string index_text() {
        const int i = package.part_index(idml::kPreviewsIndexPath);
        return i < 0 ? std::string() : package.part(i)->document.root.to_xml();
    }
};

}  // namespace

TEST(PreviewImages, StoreCreatesTheIndexAndUndoRemovesEverything) {
    Pkg p;
    const std::string before = p.saved();
    ASSERT_TRUE(p.run([&](auto& txn) { return idml::store_preview(p.package, txn, entry("u9"), "PNG9"); }));
    EXPECT_EQ(p.index_text(), idml::previews_index_xml({entry("u9")}));
    EXPECT_EQ(p.bytes_of("u9"), "PNG9");
    // Storing the same entry and bytes again changes nothing.
    const std::uint64_t revision = p.package.revision;
    EXPECT_TRUE(p.run([&](auto& txn) { return idml::store_preview(p.package, txn, entry("u9"), "PNG9"); }));
    EXPECT_EQ(p.package.revision, revision);
    const std::string after = p.saved();
    ASSERT_TRUE(p.package.undo());
    EXPECT_TRUE(idml::read_previews(p.package).empty());
    EXPECT_EQ(p.saved(), before);
    ASSERT_TRUE(p.package.redo());
    EXPECT_EQ(p.bytes_of("u9"), "PNG9");
    EXPECT_EQ(p.saved(), after);
}

TEST(PreviewImages, ReplacingRemovingAndCopying) {
    Pkg p;
    ASSERT_TRUE(p.run([&](auto& txn) {
        return idml::store_preview(p.package, txn, entry("u9"), "PNG9") &&
               idml::store_preview(p.package, txn, entry("u3", ""), "JPG3");
    }));
    // A new media type gives a new file: the old image part goes.
    ASSERT_TRUE(p.run([&](auto& txn) { return idml::store_preview(p.package, txn, entry("u9", "image/gif"), "GIF9"); }));
    const int png = p.package.part_index("Resources/Previews/u9.png");
    ASSERT_GE(png, 0);
    EXPECT_TRUE(p.package.part(png)->removed);
    EXPECT_EQ(p.bytes_of("u9"), "GIF9");
    // Copying to new Selfs: an unchanged Self copies nothing.
    const int copied = [&] {
        idml::PackageTransaction txn = p.package.begin("Duplicate");
        const int n = p.package.copy_previews(txn, {{"u9", "u10"}, {"u3", "u3"}, {"ux", "u11"}});
        (void)p.package.commit(txn);
        return n;
    }();
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(p.bytes_of("u10"), "GIF9");
    EXPECT_GE(p.package.part_index("Resources/Previews/u10.gif"), 0);
    EXPECT_TRUE(p.run([&](auto& txn) { return idml::remove_link_preview(p.package, txn, "u9"); }));
    EXPECT_EQ(p.bytes_of("u9"), "");
    EXPECT_EQ(p.bytes_of("u10"), "GIF9");
    // Undoing the removal brings the image back.
    ASSERT_TRUE(p.package.undo());
    EXPECT_EQ(p.bytes_of("u9"), "GIF9");
    // Storing the old file again restores its removed part.
    ASSERT_TRUE(p.run([&](auto& txn) { return idml::store_preview(p.package, txn, entry("u9"), "PNG9b"); }));
    EXPECT_FALSE(p.package.part(png)->removed);
    EXPECT_EQ(p.bytes_of("u9"), "PNG9b");
    const auto list = idml::read_previews(p.package);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].LinkSelf, "u10");
    EXPECT_EQ(list[2].LinkSelf, "u9");
    EXPECT_EQ(idml::preview_data_uri(p.package, list[1]), "data:image/jpeg;base64,SlBHMw==");
}

TEST(PreviewImages, ClipboardRoundTrip) {
    Pkg p;
    ASSERT_TRUE(p.run([&](auto& txn) { return idml::store_preview(p.package, txn, entry("u9"), "PNG9"); }));
    const std::string clip = idml::clip_previews_xml(p.package, {"u9", "u404"});
    EXPECT_EQ(clip, "\t<Previews>\n\t\t" + idml::preview_entry_xml(entry("u9"), "PNG9") +
                        "\n\t</Previews>\n");
    EXPECT_EQ(idml::clip_previews_xml(p.package, {}), "");
    const auto doc = svgscene::parse_document(
        "<Previews>" + idml::preview_entry_xml(entry("u9"), "PNG9") +
        "<Preview LinkSelf=\"u8\" File=\"u8.png\" PixelWidth=\"1\" PixelHeight=\"1\" "
        "Data=\"#!\"/></Previews>");
    const svgscene::Node* previews = &doc.root.children[0];
    int pasted = 0;
    ASSERT_TRUE(p.run([&](auto& txn) {
        pasted = idml::import_clip_previews(p.package, txn, previews,
                                            {{"u9", "u20"}, {"u8", "u21"}});
        return true;
    }));
    EXPECT_EQ(pasted, 1);
    EXPECT_EQ(p.bytes_of("u20"), "PNG9");
    EXPECT_EQ(p.bytes_of("u21"), "");
}

TEST(PreviewImages, ClosedTransactionChangesNothing) {
    Pkg p;
    idml::PackageTransaction txn = p.package.begin("x");
    txn.rollback();
    EXPECT_FALSE(idml::store_preview(p.package, txn, entry("u9"), "PNG9"));
    EXPECT_FALSE(idml::remove_link_preview(p.package, txn, "u9"));
    EXPECT_EQ(p.package.copy_previews(txn, {{"u9", "u10"}}), 0);
    EXPECT_EQ(p.package.part_index(idml::kPreviewsIndexPath), -1);
}

TEST(PreviewImages, IndexNamesNeverRemoveTheIndexOrAnotherLinksImage) {
    // An index written elsewhere: one entry names the index itself, two share one image.
    const std::string index =
        "<?xml version=\"1.0\"?>\n<qvPreviews:Previews xmlns:qvPreviews=\"x\" Version=\"1\">"
        "<Preview LinkSelf=\"ua\" File=\"index.xml\" PixelWidth=\"1\" PixelHeight=\"1\"/>"
        "<Preview LinkSelf=\"ub\" File=\"shared.png\" PixelWidth=\"1\" PixelHeight=\"1\"/>"
        "<Preview LinkSelf=\"uc\" File=\"shared.png\" PixelWidth=\"1\" PixelHeight=\"1\"/>"
        "</qvPreviews:Previews>\n";
    Pkg p({{idml::kPreviewsIndexPath, index}, {"Resources/Previews/shared.png", "SHARED"}});
    EXPECT_TRUE(p.run([&](auto& txn) {
        return idml::remove_link_preview(p.package, txn, "ua") &&
               idml::remove_link_preview(p.package, txn, "ub");
    }));
    const int i = p.package.part_index(idml::kPreviewsIndexPath);
    EXPECT_FALSE(p.package.part(i)->removed);
    EXPECT_EQ(p.bytes_of("uc"), "SHARED");
    // Storing over another link's file is refused rather than overwriting its image.
    idml::PreviewEntry theft = entry("ud");
    theft.File = "shared.png";
    EXPECT_FALSE(p.run([&](auto& txn) { return idml::store_preview(p.package, txn, theft, "X"); }));
    EXPECT_EQ(p.bytes_of("uc"), "SHARED");
    // Selfs with path characters make names the writer accepts, so the package still saves.
    EXPECT_TRUE(p.run([&](auto& txn) {
        return idml::store_preview(p.package, txn, entry("../a\\b/c"), "P");
    }));
    EXPECT_EQ(p.bytes_of("../a\\b/c"), "P");
    EXPECT_FALSE(p.saved().empty());
}
