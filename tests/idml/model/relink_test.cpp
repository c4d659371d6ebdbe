// Document folders, link texts, relinking by the ranking rules and the document's font files,
// on folder trees made in a temporary folder and on a real packaged document.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/document_folders.h"
#include "idml/model/document_fonts.h"
#include "idml/model/links.h"
#include "idml/model/relink.h"
#include "idml/model/relink_link_text.h"
#include "idml/package/package_scene.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(qv::test::write_file(path, "x"));
}

TEST(LinkText, LocalPathsAndFileNames) {
    struct Case {
        const char* text;
        const char* uri_path;
        bool local_ok;
        const char* local;
        const char* name;
    } cases[] = {
        {" /srv/a b.jpg\n", "/srv/a b.jpg", true, "/srv/a b.jpg", "a b.jpg"},
        {"C:\\Old\\x.tif", "C:/Old/x.tif", true, "C:\\Old\\x.tif", "x.tif"},
        {"file:///D:/Old/Links/photo%20one.jpg", "D:/Old/Links/photo one.jpg", true,
         "/D:/Old/Links/photo one.jpg", "photo one.jpg"},
        {"FILE:/Users/michel/p.png", "/Users/michel/p.png", true, "/Users/michel/p.png", "p.png"},
        {"file://host/share/p.png", "/share/p.png", true, "/share/p.png", "p.png"},
        {"file://host", "", false, "", ""},
        {"file:Links/photo.jpg", "", true, "Links/photo.jpg", "photo.jpg"},
        {"http://example.com/a.jpg", "", false, "", ""},
        {"", "", false, "", ""},
        {"C:", "", true, "C:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qv::link_uri_to_path(c.text), c.uri_path);
        std::string local = "untouched";
        EXPECT_EQ(qv::link_local_path(c.text, local), c.local_ok);
        if (c.local_ok) {
            EXPECT_EQ(local, c.local);
        }
        EXPECT_EQ(qv::link_file_name(c.text), c.name);
    }
    EXPECT_EQ(idml::relative_file_uri_path(" file:Links/a%20b.jpg "), "Links/a b.jpg");
    EXPECT_EQ(idml::relative_file_uri_path("file:/abs"), "");
    EXPECT_EQ(idml::relative_file_uri_path("file:C:x"), "");
    EXPECT_EQ(idml::link_folder_hint("file:///D:/Old/Links/photo.jpg"), "Links");
    EXPECT_EQ(idml::link_folder_hint("C:/photo.jpg"), "");
    EXPECT_EQ(idml::link_folder_hint("photo.jpg"), "");
}

TEST(DocumentFolders, PathsAndFolderChoice) {
    EXPECT_EQ(idml::path_folder("/a"), "/");
    EXPECT_EQ(idml::path_folder("a"), "");
    EXPECT_EQ(idml::path_file_name("a/"), "");
    EXPECT_EQ(idml::join_path("a/", "b"), "a/b");
    EXPECT_EQ(idml::join_path("", "b"), "b");
    EXPECT_EQ(idml::join_path_normalized("/srv/doc", "a/../Links/x.jpg"), "/srv/doc/Links/x.jpg");
    EXPECT_EQ(idml::join_path_normalized("C:/Users/ann/Book", "./Links/x.jpg"),
              "C:/Users/ann/Book/Links/x.jpg");
    EXPECT_EQ(idml::join_path_normalized("/", ".."), "/");

    qv::test::TempDir dir;
    fs::create_directories(dir.file("links"));
    fs::create_directories(dir.file("LINKS"));
    touch(dir.file("Document fonts"));  // a file, not a folder
    auto folders = idml::document_folders(dir.file("book.idml"));
    EXPECT_EQ(folders.folder, dir.path());
    EXPECT_EQ(folders.links_folder, dir.file("LINKS"));
    EXPECT_EQ(folders.fonts_folder, "");
    fs::create_directories(dir.file("Links"));
    EXPECT_EQ(idml::document_folders(dir.file("book.idml")).links_folder, dir.file("Links"));
    EXPECT_EQ(idml::document_folders(dir.file("nowhere/book.idml")).folder, "");
}

TEST(Relink, RankingAndSources) {
    qv::test::TempDir dir;
    const std::string doc = dir.path();
    touch(doc + "/Links/photo.jpg");
    touch(doc + "/A/pic.jpg");
    touch(doc + "/Old/pic.jpg");
    touch(doc + "/PHOTO2.JPG");
    touch(doc + "/B/photo2.jpg");
    touch(doc + "/Images/rel.jpg");
    touch(doc + "/.hidden/secret.jpg");
    touch(doc + "/.dotfile.jpg");
    const std::vector<idml::LinkSearchRoot> roots = {
        {doc + "/Links", "package", 0}, {doc, "documentFolder", 1}, {doc, "relinkFolder", 4}};
    const std::string present = doc + "/A/pic.jpg";
    const auto rows = idml::resolve_links(
        roots, {"file:///D:/Old/Links/photo.jpg", "file:///Z:/Old/pic.jpg", "file:///Z:/pic.jpg",
                "file:///Z:/photo2.jpg", "file:Images/rel.jpg", "file:Links/photo.jpg", present,
                "http://x/y.jpg", "file:///Z:/secret.jpg", "file:///Z:/.dotfile.jpg"});
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].resolved_path, doc + "/Links/photo.jpg");
    EXPECT_EQ(rows[0].source, "package");
    EXPECT_TRUE(rows[0].in_package);
    EXPECT_FALSE(rows[0].exists);
    EXPECT_EQ(rows[0].local_path, "D:/Old/Links/photo.jpg");
    EXPECT_EQ(rows[1].resolved_path, doc + "/Old/pic.jpg");  // the stored folder's name wins
    EXPECT_EQ(rows[1].source, "documentFolder");
    EXPECT_EQ(rows[2].resolved_path, doc + "/A/pic.jpg");  // no hint: path order
    EXPECT_EQ(rows[3].resolved_path, doc + "/PHOTO2.JPG");  // depth before letter case
    EXPECT_EQ(rows[4].resolved_path, doc + "/Images/rel.jpg");
    EXPECT_EQ(rows[4].source, "documentFolder");
    EXPECT_EQ(rows[5].resolved_path, doc + "/Links/photo.jpg");
    EXPECT_EQ(rows[5].source, "package");
    EXPECT_TRUE(rows[6].exists);
    EXPECT_EQ(rows[6].source, "");
    EXPECT_EQ(rows[7].resolved_path, "");
    EXPECT_EQ(rows[7].local_path, "");
    EXPECT_EQ(rows[8].resolved_path, "");  // folders beginning with '.' are not searched
    EXPECT_EQ(rows[9].resolved_path, doc + "/.dotfile.jpg");

    // The relink folder equal to the document folder is searched again with its own depth.
    touch(doc + "/C/D/deep.jpg");
    const auto deep = idml::resolve_links(roots, {"file:///Z:/deep.jpg"});
    EXPECT_EQ(deep[0].resolved_path, doc + "/C/D/deep.jpg");
    EXPECT_EQ(deep[0].source, "relinkFolder");
    EXPECT_EQ(idml::resolve_links_in_folder({doc, "relinkFolder", 4}, {"x/deep.jpg", "none.jpg"}),
              (std::vector<std::string>{doc + "/C/D/deep.jpg", ""}));
    EXPECT_EQ(idml::resolve_links_in_folder({doc + "/missing", "relinkFolder", 4}, {"a", "b"}),
              (std::vector<std::string>{"", ""}));
}

TEST(Relink, EntryLimitEndsTheSearch) {
    qv::test::TempDir dir;
    // 20,001 entries in one folder sorted before the wanted file: it is beyond the limit.
    const std::string crowd = dir.file("a");
    fs::create_directories(crowd);
    for (int i = 0; i < idml::kLinkIndexMaxEntries; ++i) {
        std::FILE* f = std::fopen((crowd + "/f" + std::to_string(i)).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    touch(dir.file("b/wanted.jpg"));
    const auto rows = idml::resolve_links({{dir.path(), "relinkFolder", 4}}, {"/x/wanted.jpg"});
    EXPECT_EQ(rows[0].resolved_path, "");
}

TEST(DocumentFonts, ListsFontFilesWithinTheLimits) {
    qv::test::TempDir dir;
    touch(dir.file("A.TTF"));
    touch(dir.file("b.otc"));
    touch(dir.file("c.woff"));
    touch(dir.file("1/2/3/4/5/d.otf"));
    touch(dir.file("1/2/3/4/e.ttc"));
    touch(dir.file(".hidden/f.otf"));
    EXPECT_EQ(idml::list_font_files(dir.path()),
              (std::vector<std::string>{dir.file("1/2/3/4/e.ttc"), dir.file("A.TTF"),
                                        dir.file("b.otc")}));
    EXPECT_TRUE(idml::list_font_files(dir.file("missing")).empty());
    EXPECT_FALSE(idml::is_font_file_name("font."));
    EXPECT_FALSE(idml::is_font_file_name("otf"));
    EXPECT_TRUE(idml::is_font_file_name("x.OtF"));
}

TEST(Relink, RealPackageFindsItsLinksBesideAMovedCopy) {
    const std::string real = qv::test::real_idml_dir();
    const std::string name = "yanntrividic__idml2docbook__Package_test";
    const std::string source_links = real + "/links/" + name + "/Links";
    if (real.empty() || !fs::is_directory(source_links)) GTEST_SKIP() << "fixture absent";
    qv::test::TempDir dir;
    const std::string copy = dir.file(name + ".idml");
    ASSERT_TRUE(qv::test::write_file(copy, qv::test::read_file(real + "/" + name + ".idml")));
    fs::copy(source_links, dir.file("Links"), fs::copy_options::recursive);
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::read_file(copy)).ok);
    // Its four linked files, placed on spreads and inline in stories.
    std::set<std::string> uris;
    for (std::size_t i = 0; i < package.table.parts.size(); ++i) {
        const svgscene::Node* root = package.root(int(i));
        if (root == nullptr) continue;
        root->for_each_element([&](const svgscene::Node& e) {
            if (svgscene::local_name(e.name) == "Link") uris.insert(e.attr("LinkResourceURI"));
        });
    }
    const std::vector<std::string> links(uris.begin(), uris.end());
    ASSERT_EQ(links.size(), 4u);
    {
        idml::DocModel model(&package);
        for (const auto& link : idml::collect_links(model)) {
            EXPECT_EQ(uris.count(link.uri), 1u) << link.uri;
        }
    }
    const idml::DocumentFolders folders = idml::document_folders(copy);
    ASSERT_EQ(folders.links_folder, dir.file("Links"));
    const auto rows = idml::resolve_links({{folders.links_folder, "package", 0},
                                           {folders.folder, "documentFolder", 1}},
                                          links);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.link);
        EXPECT_EQ(row.link.rfind("file:/Users/michel/", 0), 0u);
        EXPECT_FALSE(row.exists);
        EXPECT_EQ(idml::path_folder(row.resolved_path), dir.file("Links"));
        EXPECT_EQ(row.source, "package");
        EXPECT_TRUE(row.in_package);
    }
}

}  // namespace
