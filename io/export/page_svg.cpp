#include "io/export/page_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "foundation/base64.h"
#include "foundation/c_locale_number.h"
#include "gfx/image_encoder.h"

namespace svgexport {
namespace {

using svgscene::Node;

// Sets an attribute by local name: an existing one is rewritten from its fields with double
// quotes; a new one is appended after one space.
void put_attr(Node& node, const std::string& name, const std::string& value) {
    const std::int32_t i = node.attr_index(name);
    svgscene::Attribute record;
    record.lead = " ";
    record.name = i >= 0 ? node.attrs[i].name : name;
    if (i >= 0) record.lead = node.attrs[i].lead;
    record.has_value = true;
    record.quote = '"';
    record.value = value;
    record.dirty = true;
    node.put_attr(name, record, -1);
}

void erase_attr(Node& node, const std::string& name) { node.put_attr(name, std::nullopt, -1); }

std::string item_self_of(const Node& node) {
    for (const char* name : {"data-idml-self", "data-idml-master-self", "data-idml-frame-self"}) {
        std::string value = node.attr(name);
        if (!value.empty()) return value;
    }
    return {};
}

bool contains_page(const Node& node, const std::string& page_self) {
    bool found = false;
    node.for_each_element([&](const Node& element) {
        if (!found && element.attr("data-idml-page") == page_self) found = true;
    });
    return found;
}

Node* find_svg_root(Node& document) {
    std::vector<Node*> stack;
    for (auto it = document.children.rbegin(); it != document.children.rend(); ++it) stack.push_back(&*it);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->is_element() && n->element_kind == svgscene::ElementKind::svg) return n;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
    return nullptr;
}

// Removes, below `root`, every element child for which `drop` holds, with its subtree; the
// other children are processed the same way. Iterative: hostile depth costs no stack.
template <typename Drop>
void remove_children_where(Node& root, Drop&& drop) {
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        auto& kids = n->children;
        kids.erase(std::remove_if(kids.begin(), kids.end(),
                                  [&](const Node& c) { return c.is_element() && drop(c); }),
                   kids.end());
        for (Node& c : kids) stack.push_back(&c);
    }
}

void cut_to_spread(Node& root, const std::string& page_self) {
    std::string spread;
    for (const Node& child : root.children) {
        if (!child.is_element()) continue;
        const std::string value = child.attr("data-idml-spread");
        if (!value.empty() && contains_page(child, page_self)) {
            spread = value;
            break;
        }
    }
    if (spread.empty()) return;
    auto& kids = root.children;
    kids.erase(std::remove_if(kids.begin(), kids.end(),
                              [&](const Node& c) {
                                  if (!c.is_element()) return false;
                                  const std::string value = c.attr("data-idml-spread");
                                  return !value.empty() && value != spread;
                              }),
               kids.end());
}

std::string link_key_of(const Node& node) {
    std::string key = node.attr("data-idml-link");
    const std::string page = node.attr("data-idml-pdf-page");
    const std::string crop = node.attr("data-idml-pdf-crop");
    const std::string box = node.attr("data-idml-pdf-box");
    if (!page.empty() || !crop.empty()) key += "#page=" + (page.empty() ? std::string("1") : page);
    if (!crop.empty()) {
        key += "&crop=" + crop;
        if (!box.empty()) key += "&box=" + box;
    }
    return key;
}

void inline_placed_graphics(Node& root, PlacedGraphics* graphics) {
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        const bool qualifies = n->is_element() && n->element_kind == svgscene::ElementKind::image &&
                               n->href().empty() && !n->attr("data-idml-link").empty();
        if (!qualifies) {
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
            continue;
        }
        std::shared_ptr<const gfx::Image> image;
        if (graphics && graphics->provider) image = graphics->provider->raster_for_link(link_key_of(*n), 1.0);
        std::string uri;
        if (image && image_data_uri(*image, uri)) {
            put_attr(*n, "href", uri);
            if (graphics) ++graphics->drawn;
        } else if (graphics) {
            ++graphics->missing;
        }
    }
}

}  // namespace

std::string format_dimension(double value) {
    qv::CLocaleScope c_locale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5g", value);
    return buffer;
}

bool image_data_uri(const gfx::Image& image, std::string& out) {
    if (image.width == 0 || image.height == 0) return false;
    const std::size_t n = std::size_t(image.width) * image.height;
    if (image.pixels.size() < n) return false;
    std::vector<std::uint8_t> rgba(n * 4);
    bool opaque = true;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t p = image.pixels[i];
        const std::uint32_t a = p >> 24;
        auto un = [a](std::uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
        rgba[i * 4] = static_cast<std::uint8_t>(un((p >> 16) & 0xFF));
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(un((p >> 8) & 0xFF));
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(un(p & 0xFF));
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(a);
        if (a != 255) opaque = false;
    }
    std::vector<std::uint8_t> bytes;
    if (opaque && gfx::encode_jpeg(rgba.data(), image.width, image.height, 90, &bytes) &&
        !bytes.empty()) {
        out = "data:image/jpeg;base64," + qvwin::base64_encode({bytes.begin(), bytes.end()});
        return true;
    }
    bytes.clear();
    if (!gfx::encode_png(rgba.data(), image.width, image.height, &bytes) || bytes.empty()) return false;
    out = "data:image/png;base64," + qvwin::base64_encode({bytes.begin(), bytes.end()});
    return true;
}

std::unordered_set<std::uint64_t> nodes_outside_items(const svgscene::Document& doc,
                                                      const std::vector<std::string>& item_selfs) {
    std::unordered_set<std::uint64_t> result;
    if (item_selfs.empty()) return result;
    const std::unordered_set<std::string> wanted(item_selfs.begin(), item_selfs.end());
    // Post-order without recursion: a node stays when it is wanted or any child stays.
    struct Frame {
        const Node* node;
        std::size_t next = 0;
        bool any_kept = false;
    };
    std::vector<Frame> stack{{&doc.root}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == 0 && f.node->is_element() && wanted.count(item_self_of(*f.node))) {
            stack.pop_back();
            if (!stack.empty()) stack.back().any_kept = true;
            continue;
        }
        if (f.next < f.node->children.size()) {
            const Node* child = &f.node->children[f.next++];
            stack.push_back({child});
            continue;
        }
        const bool kept = f.any_kept;
        if (!kept && f.node->is_element() && !item_self_of(*f.node).empty()) result.insert(f.node->nid);
        stack.pop_back();
        if (!stack.empty() && kept) stack.back().any_kept = true;
    }
    return result;
}

bool build_page_svg(const svgscene::Document& doc, const PdfPageRect& page,
                    const std::string& page_self, std::string& out, std::string* error,
                    PlacedGraphics* graphics, const std::vector<std::string>& item_selfs) {
    if (!(page.w > 0) || !(page.h > 0)) {
        if (error) *error = "the page has a non-positive size";
        return false;
    }
    svgscene::Document copy = doc;
    Node* root = find_svg_root(copy.root);
    if (root == nullptr) {
        if (error) *error = "no <svg> root";
        return false;
    }
    put_attr(*root, "width", format_dimension(page.w));
    put_attr(*root, "height", format_dimension(page.h));
    put_attr(*root, "viewBox", format_dimension(page.x) + " " + format_dimension(page.y) + " " +
                                   format_dimension(page.w) + " " + format_dimension(page.h));
    erase_attr(*root, "preserveAspectRatio");
    if (!page_self.empty()) cut_to_spread(*root, page_self);
    remove_children_where(*root, [](const Node& c) { return c.find_attr("data-ovra-screen-only") != nullptr; });
    const auto outside = nodes_outside_items(copy, item_selfs);
    if (!outside.empty())
        remove_children_where(*root, [&](const Node& c) { return outside.count(c.nid) != 0; });
    inline_placed_graphics(*root, graphics);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    root->write_xml(text);
    out = std::move(text);
    return true;
}

}  // namespace svgexport
