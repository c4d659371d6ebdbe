#include "projection/long_documents/last_page.h"

namespace idml::proxy {

std::string last_page_name(DocModel& model, const std::string& scope, const PageItemModel& page) {
    const std::vector<PageModel> pages = model.pages();
    if (pages.empty()) return {};
    std::string name;
    if (scope == "SectionScope" && page.resolves()) {
        const PageItemModel section = model.section_of_page(page);
        if (section.resolves()) {
            for (auto it = pages.rbegin(); it != pages.rend() && name.empty(); ++it)
                if (model.section_of_page(*it) == section) name = model.page_name(*it);
        }
    }
    if (name.empty()) name = model.page_name(pages.back());
    return name;
}

}  // namespace idml::proxy
