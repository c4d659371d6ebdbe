#pragma once
// What the command-line render asks of the projector: the page chrome (name and rectangle of
// each page in reading order) and the whole document projected as proxy SVG with its statistics.
// Kept in one file so that the render mode meets the projector at a single place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/link_probe.h"

namespace qv::render_cli {

struct RenderPage {
    std::string pageName;
    std::string pageSelf;
    double x = 0, y = 0, w = 0, h = 0;
};

struct RenderProjection {
    bool ok = false;
    std::string error;
    std::string svg;
    std::string stats_text;
    std::int32_t images_projected = 0;
    std::int32_t images_from_preview = 0;
    std::int32_t images_without_link = 0;
    std::int32_t images_without_frame = 0;
};

// The page chrome with default projection options.
[[nodiscard]] std::vector<RenderPage> page_chrome(idml::DocModel& model);
// Installs, once per process, what composing text with real fonts needs beside the measure: the
// font metrics and prefetch over the shared text engine, the hyphenation patterns and the word
// breaks of scripts without spaces.
void install_text_services();
// The projection with default options and `probe` as its link probe; story text is measured
// with the shared text engine.
[[nodiscard]] RenderProjection project_for_render(idml::DocModel& model,
                                                  std::shared_ptr<idml::LinkProbe> probe);

}  // namespace qv::render_cli
