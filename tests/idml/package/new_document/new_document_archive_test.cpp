// A new document written as an IDML archive: it reads back entry for entry, two builds are
// byte-identical, and refused settings write nothing.

#include "idml/package/new_document/new_document_archive.h"

#include <gtest/gtest.h>

#include "idml/package/new_document/new_document_assembly.h"

namespace {

using idml::NewDocumentSettings;

TEST(NewDocumentArchive, ReadsBackEntryForEntry) {
    NewDocumentSettings s;
    s.primary_text_frame = true;
    s.page_count = 3;
    const ucf_zip::WriteResult written = idml::build_new_document_archive(s);
    ASSERT_TRUE(written.ok) << written.error;
    const ucf_zip::ReadResult read = ucf_zip::read_archive(written.bytes, true, nullptr);
    ASSERT_TRUE(read.ok) << read.error;
    const auto parts = idml::assemble_new_document_texts(s);
    ASSERT_EQ(read.entries.size(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(read.entries[i].path, parts[i].path);
        EXPECT_EQ(read.entries[i].data, parts[i].text) << parts[i].path;
    }
    EXPECT_EQ(read.entries[0].compression, ucf_zip::Compression::Stored);
    EXPECT_EQ(read.entries[1].compression, ucf_zip::Compression::Deflate);
}

TEST(NewDocumentArchive, TwoBuildsAreByteIdentical) {
    const auto a = idml::build_new_document_archive(NewDocumentSettings{});
    const auto b = idml::build_new_document_archive(NewDocumentSettings{});
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST(NewDocumentArchive, RefusedSettingsWriteNothing) {
    NewDocumentSettings s;
    s.page_count = 0;
    const auto result = idml::build_new_document_archive(s);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "idml: a document needs at least one page");
    EXPECT_TRUE(result.bytes.empty());
}

TEST(NewDocumentArchive, EntriesCarryTheirChecksums) {
    const auto entries = idml::assemble_new_document_parts(NewDocumentSettings{});
    ASSERT_EQ(entries.size(), 12u);
    for (const auto& e : entries) EXPECT_EQ(e.crc32, ucf_zip::entry_crc32(e.data)) << e.path;
}

}  // namespace
