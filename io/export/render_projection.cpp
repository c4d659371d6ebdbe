#include "io/export/render_projection.h"

#include <mutex>

#include "projection/spreads/page_chrome.h"
#include "projection/spreads/proxy_projector.h"
#include "text/composer/composer_slots.h"
#include "text/composer/first_baseline.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/hyphenator.h"
#include "text/shaping/line_breaks.h"
#include "text/shaping/text_engine.h"

namespace qv::render_cli {

std::vector<RenderPage> page_chrome(idml::DocModel& model) {
    std::vector<RenderPage> pages;
    for (const idml::proxy::PageChromeInfo& info :
         idml::proxy::page_chrome_of(model, idml::proxy::ProjectOptions{})) {
        RenderPage page;
        page.pageName = info.pageName;
        page.pageSelf = info.pageSelf;
        page.x = info.page.x;
        page.y = info.page.y;
        page.w = info.page.width;
        page.h = info.page.height;
        pages.push_back(std::move(page));
    }
    return pages;
}

void install_text_services() {
    static std::once_flag once;
    std::call_once(once, [] {
        const svgscene::TextEngine* engine = &svgscene::shared_text_engine();
        svgscene::set_area_font_metrics(svgscene::area_font_metrics_with(engine));
        svgscene::set_area_measure_prefetch(svgscene::area_measure_prefetch_with(engine));
        // Without patterns or ICU's break iterator words simply do not break: not a failure.
        (void)svgscene::install_pattern_hyphenation();
        (void)svgscene::install_word_break_provider();
    });
}

RenderProjection project_for_render(idml::DocModel& model, std::shared_ptr<idml::LinkProbe> probe) {
    install_text_services();
    idml::proxy::ProjectOptions options;
    options.link_probe = std::move(probe);
    idml::proxy::ProxyProjector projector(options);
    projector.set_area_measure(svgscene::area_measure_with(&svgscene::shared_text_engine()));
    RenderProjection result;
    result.svg = projector.project(model);
    const idml::proxy::ProjectionStats& stats = projector.stats();
    result.stats_text = stats.summary();
    result.images_projected = stats.placed_images;
    result.images_from_preview = stats.from_preview;
    result.images_without_link = stats.unlinked;
    result.images_without_frame = stats.no_bounds;
    result.ok = !result.svg.empty();
    if (!result.ok) result.error = "the projection is empty";
    return result;
}

}  // namespace qv::render_cli
