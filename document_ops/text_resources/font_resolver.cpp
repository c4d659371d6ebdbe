#include "document_ops/text_resources/font_resolver.h"

#include "document_ops/text_resources/composite_font_plan.h"
#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"

namespace idml {

FontResolver::FontResolver(const SystemFontProbe* probe) : probe_(probe) {}

FontResolution FontResolver::resolve(const std::string& family, const std::string& style) const {
    const auto key = std::make_pair(family, style);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
    }
    FontResolution result;
    if (probe_ != nullptr && !family.empty()) {
        SystemFontMatch exact = probe_->probe(family, style);
        if (exact.found) {
            result.kind = FontResolutionKind::exact;
            result.face = std::move(exact);
        } else if (SystemFontMatch other = probe_->probe(family, ""); other.found) {
            result.kind = FontResolutionKind::substituted;
            result.face = std::move(other);
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.emplace(key, result);
    return result;
}

namespace {

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<UsedFont> used_fonts(DocModel& model) {
    std::vector<UsedFont> fonts;
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    auto note = [&](const std::string& family, const std::string& style, bool by_text) {
        if (family.empty()) return;
        auto [it, added] = index.emplace(std::make_pair(family, style), fonts.size());
        if (added) fonts.push_back({family, style, by_text});
        else if (by_text) fonts[it->second].used_by_text = true;
    };
    PackageScene* package = model.package_scene();
    const std::size_t count = model.part_count();
    for (std::size_t i = 0; i < count; ++i) {
        const auto index_i = static_cast<std::int32_t>(i);
        const PackagePart* part = package ? package->part(index_i) : nullptr;
        if (part == nullptr || !model.usable_part(index_i)) continue;
        const bool fonts_part = part->path == "Resources/Fonts.xml";
        const bool text_part = starts_with(part->path, "Stories/") || part->path == "Resources/Styles.xml";
        if (!fonts_part && !text_part) continue;
        const svgscene::Node* top = model.root(index_i);
        if (top == nullptr) continue;
        top->for_each_element([&](const svgscene::Node& element) {
            const std::string_view local = svgscene::local_name(element.name);
            if (fonts_part && local == "Font") {
                note(element.attr("FontFamily"), element.attr("FontStyleName"), false);
            } else if (text_part && (local == "CharacterStyleRange" || local == "ParagraphStyleRange" ||
                                     local == "ParagraphStyle" || local == "CharacterStyle")) {
                note(element_property(element, "AppliedFont"), element.attr("FontStyle"), true);
            }
        });
    }
    return fonts;
}

}  // namespace idml
