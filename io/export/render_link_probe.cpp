#include "io/export/render_link_probe.h"

#include <map>

#include "idml/package/preview/preview_images.h"
#include "io/effects/utf_conversion.h"
#include "io/place/link_paths.h"
#include "platform/file_probe.h"

namespace qv::render_cli {
namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_separator(char c) { return c == '/' || c == '\\'; }
bool starts_with_drive(const std::string& p) { return p.size() >= 2 && is_letter(p[0]) && p[1] == ':'; }

}  // namespace

std::string link_path(const std::string& uri) {
    std::string path;
    if (file_uri_to_path(uri, path)) {
        if (path.size() >= 3 && is_separator(path[0]) && is_letter(path[1]) && path[2] == ':')
            path.erase(0, 1);
        if (starts_with_drive(path))
            return path.size() >= 4 && is_separator(path[2]) ? path : std::string();
    }
    return link_uri_to_path(uri);
}

LinkStatus link_status(const std::string& uri) {
    const std::string path = link_path(uri);
    if (path.empty() || utf8_to_wstring(path).empty()) return LinkStatus::missing;
    switch (platform::probe_file_access(path)) {
        case platform::FileAccess::readable: return LinkStatus::readable;
        case platform::FileAccess::unreadable: return LinkStatus::unreadable;
        case platform::FileAccess::missing: break;
    }
    return LinkStatus::missing;
}

ImageStats image_stats(idml::DocModel& model, const idml::PackageScene& package) {
    return image_stats(model, package, link_status);
}

ImageStats image_stats(idml::DocModel& model, const idml::PackageScene& package,
                       const std::function<LinkStatus(const std::string&)>& status) {
    ImageStats stats;
    const idml::PreviewList previews = idml::read_previews(package);
    std::map<std::string, LinkStatus> seen;
    for (const idml::PlacedGraphicRecord& graphic : model.collect_pages()) {
        ++stats.placed;
        if (graphic.embedded) {
            ++stats.embedded;
            continue;
        }
        if (graphic.link_uri.empty()) {
            ++stats.blank;
            continue;
        }
        ++stats.linked;
        auto it = seen.find(graphic.link_uri);
        if (it == seen.end()) it = seen.emplace(graphic.link_uri, status(graphic.link_uri)).first;
        const bool has_preview = idml::find_preview(previews, graphic.link_self) != nullptr;
        if (has_preview) ++stats.withPreview;
        switch (it->second) {
            case LinkStatus::readable: ++stats.readable; continue;
            case LinkStatus::unreadable: ++stats.unreadable; break;
            case LinkStatus::unavailable: ++stats.unavailable; break;
            case LinkStatus::missing: ++stats.missing; break;
        }
        if (has_preview)
            ++stats.fromPreview;
        else
            ++stats.blank;
    }
    return stats;
}

idml::LinkProbeResult QvRenderLinkProbe::probe(const std::string& uri) const {
    idml::LinkProbeResult result;
    result.probed = true;
    result.present = link_status(uri) == LinkStatus::readable;
    result.byte_size = -1;
    return result;
}

}  // namespace qv::render_cli
