#include "io/export/render_projection.h"

#include "projection/spreads/page_chrome.h"
#include "projection/spreads/proxy_projector.h"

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

RenderProjection project_for_render(idml::DocModel& model, std::shared_ptr<idml::LinkProbe> probe) {
    idml::proxy::ProjectOptions options;
    options.link_probe = std::move(probe);
    idml::proxy::ProxyProjector projector(options);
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
