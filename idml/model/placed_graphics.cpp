// DocModel::collect_pages: the placed graphics of the spreads and master spreads.
#include <string_view>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "svgscene/core/node.h"

namespace idml {
namespace {

bool is_graphic_element(std::string_view local) {
    return local == "Image" || local == "EPS" || local == "PDF" || local == "ImportedPage" ||
           local == "WMF" || local == "PICT" || local == "SVG";
}

bool starts_with(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The graphic's data travels in the document: a Contents property or an embedded link.
bool has_contents(const svgscene::Node& graphic) {
    for (const auto& child : graphic.children) {
        if (!child.is_element() || svgscene::local_name(child.name) != "Properties") continue;
        for (const auto& property : child.children)
            if (property.is_element() && svgscene::local_name(property.name) == "Contents")
                return true;
    }
    return false;
}

}  // namespace

PlacedGraphicList DocModel::collect_pages() {
    PlacedGraphicList out;
    const std::size_t count = part_count();
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        const PackagePart* part = package_->part(index);
        if (part == nullptr || !usable_part(index)) continue;
        if (!starts_with(part->path, "Spreads/") && !starts_with(part->path, "MasterSpreads/"))
            continue;
        const svgscene::Node* top = root(index);
        if (top == nullptr) continue;
        top->for_each_element([&](const svgscene::Node& element) {
            if (!is_graphic_element(svgscene::local_name(element.name))) return;
            PlacedGraphicRecord record;
            record.embedded = has_contents(element);
            for (const auto& child : element.children) {
                if (!child.is_element() || svgscene::local_name(child.name) != "Link") continue;
                record.link_self = child.attr("Self");
                record.link_uri = child.attr("LinkResourceURI");
                if (child.attr("StoredState") == "Embedded") record.embedded = true;
                break;
            }
            out.push_back(std::move(record));
        });
    }
    return out;
}

}  // namespace idml
