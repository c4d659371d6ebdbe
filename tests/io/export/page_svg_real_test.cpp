// A page of a real document cut out as SVG is well-formed XML and draws with another SVG
// renderer (xmllint and rsvg-convert, skipped when either is not installed).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "io/export/page_svg.h"
#include "io/export/render_cli.h"
#include "io/export/render_link_probe.h"
#include "svgscene/core/xml_reader.h"
#include "tests/support/temp_dir.h"

namespace {

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PageSvgReal, FixturePageIsWellFormedAndDraws) {
    const std::string real = qv::test::real_idml_dir();
    if (real.empty()) GTEST_SKIP() << "no real fixtures";
    if (shell("command -v xmllint >/dev/null && command -v rsvg-convert >/dev/null") != 0)
        GTEST_SKIP() << "xmllint or rsvg-convert missing";
    qv::render_cli::LoadedDocument doc;
    std::string error;
    ASSERT_TRUE(qv::render_cli::load_document(
        real + "/ElyaConrad__idml__Anuga_2025_Speaker_Template_1080x1350.idml", doc, error))
        << error;
    const auto projection = qv::render_cli::project_for_render(
        *doc.model, std::make_shared<qv::render_cli::QvRenderLinkProbe>());
    ASSERT_TRUE(projection.ok) << projection.error;
    const svgscene::Document scene = svgscene::parse_document(projection.svg);
    const qv::render_cli::RenderPage& page = doc.pages[1];
    svgexport::PdfPageRect rect;
    rect.x = page.x, rect.y = page.y, rect.w = page.w, rect.h = page.h;
    std::string svg;
    ASSERT_TRUE(svgexport::build_page_svg(scene, rect, page.pageSelf, svg, &error, nullptr, {})) << error;

    qv::test::TempDir dir;
    const std::string path = dir.file("page.svg");
    std::ofstream(path, std::ios::binary) << svg;
    EXPECT_EQ(shell("xmllint --noout '" + path + "'"), 0);
    EXPECT_EQ(shell("rsvg-convert -o '" + dir.file("page.png") + "' '" + path + "'"), 0);
}

}  // namespace
