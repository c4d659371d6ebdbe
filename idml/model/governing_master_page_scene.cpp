// Page sides within a spread and the master page that governs a page.
#include "idml/model/governing_master_page_scene.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace idml {
namespace {

enum class Side { none, left, right };

std::vector<const svgscene::Node*> pages_of(const svgscene::Node& spread) {
    std::vector<const svgscene::Node*> pages;
    for (const svgscene::Node& c : spread.children)
        if (c.is_element() && svgscene::local_name(c.name) == "Page") pages.push_back(&c);
    return pages;
}

// The x of a page's left edge in spread coordinates; false when the page says nothing of it.
bool page_left(const svgscene::Node& page, double* x) {
    const std::string transform = page.attr("ItemTransform");
    const std::string bounds = page.attr("GeometricBounds");
    if (transform.empty() && bounds.empty()) return false;
    double m[6] = {1, 0, 0, 1, 0, 0};
    std::istringstream t(transform);
    for (double& v : m)
        if (!(t >> v)) break;
    double b[4] = {0, 0, 0, 0};
    std::istringstream g(bounds);
    for (double& v : b)
        if (!(g >> v)) break;
    *x = m[0] * b[1] + m[2] * b[0] + m[4];
    return true;
}

Side side_of(const svgscene::Node& spread, const std::vector<const svgscene::Node*>& pages,
             std::size_t index, bool rtl) {
    if (index >= pages.size()) return Side::none;
    Side side = Side::none;
    const std::string binding = spread.attr("BindingLocation");
    char* end = nullptr;
    const long at = binding.empty() ? 0 : std::strtol(binding.c_str(), &end, 10);
    if (!binding.empty() && end && *end == '\0') {
        // Pages before the binding lie on the left, or on the right when pages run from right
        // to left.
        side = (long(index) < at) != rtl ? Side::left : Side::right;
    } else {
        // Positions are where the pages lie, whichever way they run.
        double x = 0;
        if (!page_left(*pages[index], &x)) return Side::none;
        side = x < 0 ? Side::left : Side::right;
    }
    return side;
}

const svgscene::Node* corresponding(const svgscene::Node& master,
                                    const svgscene::Node& spread, int page_index, bool by_side,
                                    bool rtl) {
    const std::vector<const svgscene::Node*> masters = pages_of(master);
    if (masters.empty()) return nullptr;
    if (by_side && masters.size() > 1 && page_index >= 0) {
        const Side side = side_of(spread, pages_of(spread), std::size_t(page_index), rtl);
        if (side != Side::none) {
            for (std::size_t i = 0; i < masters.size(); ++i)
                if (side_of(master, masters, i, rtl) == side) return masters[i];
        }
    }
    const std::size_t i = page_index < 0 ? 0 : std::size_t(page_index);
    return masters[i < masters.size() ? i : masters.size() - 1];
}

}  // namespace

const svgscene::Node* governing_master_page(const svgscene::Node& master_spread,
                                            const svgscene::Node& spread, int page_index,
                                            bool by_side, bool right_to_left_binding) {
    return corresponding(master_spread, spread, page_index, by_side, right_to_left_binding);
}

const svgscene::Node* parent_master_page(const svgscene::Node& parent_master,
                                         const svgscene::Node& master_spread, int page_index,
                                         bool by_side, bool right_to_left_binding) {
    return corresponding(parent_master, master_spread, page_index, by_side,
                         right_to_left_binding);
}

}  // namespace idml
