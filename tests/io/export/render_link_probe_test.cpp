#include "io/export/render_link_probe.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "io/place/link_paths.h"
#include "tests/support/temp_dir.h"

namespace {

using qv::render_cli::LinkStatus;

TEST(RenderLinkPaths, UriRules) {
    struct Case {
        const char* uri;
        const char* path;
    };
    const Case cases[] = {
        {"file:/Users/a%20b/pic.png", "/Users/a b/pic.png"},
        {"  FILE:///srv/x.tif\r\n", "/srv/x.tif"},
        {"file://host/share/y.jpg", "/share/y.jpg"},
        {"file:///C:/Links/z.psd", "C:/Links/z.psd"},
        {"file:/c:\\Links\\z.psd", "c:\\Links\\z.psd"},
        {"file:///C:z.psd", ""},  // a drive without a separator names no file
        {"file://host", ""},
        {"/abs/path.png", "/abs/path.png"},
        {"relative/path.png", ""},
        {"http://example.com/a.png", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::render_cli::link_path(c.uri), c.path) << c.uri;
    std::string path;
    EXPECT_FALSE(qv::file_uri_to_path("mailto:x", path));
    
}

TEST(RenderLinkPaths, StatusOfWhatALinkNames) {
    qv::test::TempDir dir;
    const std::string file = dir.file("pic.png");
    std::ofstream(file) << "x";
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string uri;
        LinkStatus status;
    };
    const Case cases[] = {
        {"file:" + file, LinkStatus::readable},
        {dir.path(), LinkStatus::unreadable},
        {"file:" + fifo, LinkStatus::unreadable},  // never opened for reading: it would block
        {"/dev/zero", LinkStatus::unreadable},
        {dir.file("absent.png"), LinkStatus::missing},
        {file + "/below", LinkStatus::missing},
        {"file:///C:/Links/pic.png", LinkStatus::missing},
        {std::string("/bad\xFFutf8"), LinkStatus::missing},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::render_cli::link_status(c.uri), c.status) << c.uri;

    if (::geteuid() != 0) {  // root reads everything
        const std::string locked = dir.file("locked.png");
        std::ofstream(locked) << "x";
        ::chmod(locked.c_str(), 0);
        EXPECT_EQ(qv::render_cli::link_status(locked), LinkStatus::unreadable);
    }
    qv::render_cli::QvRenderLinkProbe probe;
    const idml::LinkProbeResult r = probe.probe("file:" + file);
    EXPECT_TRUE(r.probed);
    EXPECT_TRUE(r.present);
    EXPECT_EQ(r.byte_size, -1);
    EXPECT_FALSE(probe.probe(dir.file("absent.png")).present);
}

}  // namespace
