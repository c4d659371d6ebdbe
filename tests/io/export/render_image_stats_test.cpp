#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "io/export/render_link_probe.h"
#include "tests/idml/model/model_test_package.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fx = qv::test::modelfx;

std::string graphic(const std::string& tag, const std::string& self, const std::string& link_uri,
                    bool contents = false) {
    std::string inner = "<" + tag + " Self=\"" + self + "\">";
    if (contents) inner += "<Properties><Contents>AAAA</Contents></Properties>";
    if (!link_uri.empty())
        inner += "<Link Self=\"" + self + "L\" LinkResourceURI=\"" + link_uri + "\" StoredState=\"Normal\"/>";
    return fx::item("Rectangle", self + "F", 0, 0, 10, 10, "1 0 0 1 0 0", inner + "</" + tag + ">");
}

// Every graphic counts once; links share one probe per URI; master spreads count too.
TEST(RenderImageStats, CountsEachGraphicOnce) {
    qv::test::TempDir dir;
    const std::string readable = dir.file("pic.png");
    std::ofstream(readable) << "x";
    const std::string body = graphic("Image", "i1", "file:" + readable) +
                             graphic("Image", "i2", "file:" + readable) +
                             graphic("EPS", "i3", "file:" + dir.file("gone.eps")) +
                             graphic("PDF", "i4", "file:" + dir.path()) +
                             graphic("Image", "i5", "", true) + graphic("Image", "i6", "") +
                             graphic("SVG", "i7", "file:" + readable, true);
    fx::Doc doc(fx::with("Spreads/Spread_sb.xml", fx::spread_part("sb", fx::page("pb1", 0) + body)));

    const idml::PlacedGraphicList list = doc.model->collect_pages();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].link_self, "i1L");
    EXPECT_EQ(list[0].link_uri, "file:" + readable);
    EXPECT_FALSE(list[0].embedded);
    EXPECT_TRUE(list[4].embedded);
    EXPECT_TRUE(list[5].link_uri.empty());

    const qv::render_cli::ImageStats s = qv::render_cli::image_stats(*doc.model, doc.package);
    EXPECT_EQ(s.placed, 7);
    EXPECT_EQ(s.embedded, 2);
    EXPECT_EQ(s.linked, 4);
    EXPECT_EQ(s.readable, 2);
    EXPECT_EQ(s.unreadable, 1);  // the folder
    EXPECT_EQ(s.unavailable, 0);
    EXPECT_EQ(s.missing, 1);
    EXPECT_EQ(s.withPreview, 0);
    EXPECT_EQ(s.fromPreview, 0);
    EXPECT_EQ(s.blank, 3);  // no link, and the two unreadable links without a preview

    // i1 and i2 share one URI (i7 names it too but is embedded): three probes, the same counts.
    std::map<std::string, int> probes;
    const qv::render_cli::ImageStats counted = qv::render_cli::image_stats(
        *doc.model, doc.package, [&](const std::string& uri) {
            ++probes[uri];
            return qv::render_cli::link_status(uri);
        });
    EXPECT_EQ(probes, (std::map<std::string, int>{{"file:" + readable, 1},
                                                  {"file:" + dir.file("gone.eps"), 1},
                                                  {"file:" + dir.path(), 1}}));
    EXPECT_EQ(counted.readable, s.readable);
    EXPECT_EQ(counted.blank, s.blank);
}

}  // namespace
