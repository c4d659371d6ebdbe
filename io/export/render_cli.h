#pragma once
// The command-line render mode: "--pages" prints a document's page count, "--info" describes
// its pages and placed images as one line of JSON, "--render" writes one page as a PNG whose
// long side has a given number of pixels. Runs alone in its process, before any window exists.

#include <memory>
#include <string>
#include <vector>

#include "document_ops/text_resources/font_resolver.h"
#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "io/export/render_projection.h"
#include "render/placed_graphic_provider.h"

namespace qv::render_cli {

// Runs the mode over UTF-8 arguments (argv[argc] is null). 0 on success, 1 after a
// "qv-render: " message, 2 after the usage text.
[[nodiscard]] int run(int argc, const char* const* argv);
// The provider of this process's renders (may stay null); it must outlive every run.
void set_placed_graphics(svgscene::PlacedGraphicProvider* provider);
// Writes the usage text to standard error; 2.
int usage();
// Writes "qv-render: <message>" to standard error; 1.
int log(const std::string& message);

// What load_document builds, destroyed in the reverse order.
struct LoadedDocument {
    std::unique_ptr<idml::PackageScene> package;
    std::unique_ptr<idml::DocModel> model;
    std::unique_ptr<idml::FontResolver> font_resolver;
    std::vector<RenderPage> pages;
};

[[nodiscard]] bool load_document(const std::string& path, LoadedDocument& out, std::string& error);

[[nodiscard]] std::string json_escape(const std::string& text);
// "%.6g" in the C locale.
[[nodiscard]] std::string number_text(double value);
[[nodiscard]] std::string folder_of(const std::string& path);
// A regular file read whole (never a FIFO or device), within the package size limit.
[[nodiscard]] bool read_file(const std::string& path, std::string& bytes);
// Writes and flushes; a failed write removes the partial file.
[[nodiscard]] bool write_file(const std::string& path, const std::string& bytes);
// A base-10 integer as the mode reads "--page" and "--size": not a number gives 0, values past
// the int range saturate.
[[nodiscard]] int read_int(const char* text);

}  // namespace qv::render_cli
