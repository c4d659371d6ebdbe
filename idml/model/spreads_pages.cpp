// Spreads, master spreads and layers as designmap.xml lists them, the pages of spreads and of
// the document, and the page table with each page's position, name and section number.
#include "idml/model/doc_model.h"
#include "idml/model/page_numbering.h"
#include "idml/package/package_scene.h"

namespace idml {

const svgscene::Node* first_child_or_self_named(const svgscene::Node* node, const std::string& tag) {
    if (!node) return nullptr;
    for (const svgscene::Node& child : node->children) {
        if (child.is_element() && child.name == tag) return &child;
    }
    if (node->is_element() && node->name == tag) return node;  // an unprefixed bare root
    return nullptr;
}

std::vector<PageItemModel> DocModel::designmap_spreads(const char* tag) {
    std::vector<PageItemModel> out;
    const std::int32_t designmap = package_->table.designmap;
    if (!usable_part(designmap)) return out;
    const svgscene::Node* document = part_root_element(designmap);
    if (!document) return out;
    for (const svgscene::Node& ref : document->children) {
        if (!ref.is_element() || svgscene::local_name(ref.name) != tag) continue;
        const svgscene::Attribute* src = ref.find_attr("src");
        if (!src) continue;
        const std::int32_t part = package_->part_index(src->value);
        if (!usable_part(part)) continue;
        const svgscene::Node* found = first_child_or_self_named(part_root_element(part), tag);
        if (!found) continue;
        out.emplace_back(this, part, found->nid);
    }
    return out;
}

std::vector<SpreadModel> DocModel::spreads() {
    std::vector<SpreadModel> out;
    for (const PageItemModel& h : designmap_spreads("Spread")) out.emplace_back(h);
    return out;
}

std::vector<MasterSpreadModel> DocModel::master_spreads() {
    std::vector<MasterSpreadModel> out;
    for (const PageItemModel& h : designmap_spreads("MasterSpread")) out.emplace_back(h);
    return out;
}

std::vector<PageItemModel> DocModel::layers() {
    std::vector<PageItemModel> out;
    const std::int32_t designmap = package_->table.designmap;
    if (!usable_part(designmap)) return out;
    const svgscene::Node* document = part_root_element(designmap);
    if (!document) return out;
    for (const svgscene::Node& child : document->children) {
        if (child.is_element() && svgscene::local_name(child.name) == "Layer")
            out.emplace_back(this, designmap, child.nid);
    }
    return out;
}

std::vector<PageModel> SpreadModel::pages() const {
    std::vector<PageModel> out;
    const svgscene::Node* spread = node();
    if (!spread) return out;
    for (const svgscene::Node& child : spread->children) {
        if (child.is_element() && svgscene::local_name(child.name) == "Page")
            out.emplace_back(model, part, child.nid);
    }
    return out;
}

std::vector<PageModel> DocModel::pages() {
    std::vector<PageModel> out;
    for (const SpreadModel& spread : spreads()) {
        for (PageModel& page : spread.pages()) out.push_back(page);
    }
    return out;
}

namespace {

std::uint64_t page_key(std::int32_t part, std::uint64_t node) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(part)) << 32) |
           (node & 0xffffffffu);
}

}  // namespace

void DocModel::build_page_table() {
    sync();
    if (page_table.built) return;
    page_table.pages.clear();
    for (const PageModel& page : pages()) page_table.pages.push_back(page);
    page_table.position.clear();
    page_table.names.clear();
    page_table.numbers.clear();
    for (std::size_t i = 0; i < page_table.pages.size(); ++i) {
        const PageItemModel& page = page_table.pages[i];
        page_table.position.emplace(page_key(page.part, page.node_id),
                                    static_cast<std::int32_t>(i));
    }
    for (const PageFolio& folio : page_numbers_for(*this, page_table.pages)) {
        page_table.names.push_back(folio.folio);
        page_table.numbers.push_back(folio.number);
    }
    page_table.built = true;
}

std::int32_t DocModel::page_index(const PageItemModel& page) {
    build_page_table();
    if (page.part < 0 || page.node_id == 0) return -1;
    auto found = page_table.position.find(page_key(page.part, page.node_id));
    return found == page_table.position.end() ? -1 : found->second;
}

std::string DocModel::page_name(const PageItemModel& page) {
    const std::int32_t i = page_index(page);
    if (i < 0 || static_cast<std::size_t>(i) >= page_table.names.size()) return {};
    return page_table.names[static_cast<std::size_t>(i)];
}

}  // namespace idml
