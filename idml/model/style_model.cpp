// Style kinds, Based On chains, attributes through a chain, and the per-thread batch memo.

#include "idml/model/style_model.h"

#include <set>

#include "idml/model/item_geometry.h"
#include "idml/package/element_walk.h"
#include "idml/package/reference_text.h"
#include "idml/package/validation/validation_index.h"
#include "idml/package/xml_text.h"

namespace idml {

namespace {

const char* const kStyleNames[] = {"ParagraphStyle", "CharacterStyle", "ObjectStyle",
                                   "CellStyle",      "TableStyle",     "TOCStyle"};

thread_local StyleMemo* current_memo = nullptr;

// The memo that applies to this handle, or null.
StyleMemo* memo_for(const StyleModel& style) {
    StyleMemo* memo = current_memo;
    if (!memo || !style.model || memo->model != style.model || !style.resolves()) return nullptr;
    return memo;
}

}  // namespace

std::size_t PartNodeRefHash::operator()(const PartNodeRef& r) const noexcept {
    const std::uint64_t key = r.node ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.part)) << 40);
    std::uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < 8; ++i) {
        hash ^= (key >> (8 * i)) & 0xFF;
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

StyleKind style_kind_of(const std::string& element_name) {
    for (StyleKind k = 0; k < kUnknownStyle; ++k)
        if (element_name == kStyleNames[k]) return k;
    return kUnknownStyle;
}

std::string style_kind_name(StyleKind kind) {
    if (kind < 0 || kind >= kUnknownStyle) return "Unknown";
    return kStyleNames[kind];
}

std::string element_text(const svgscene::Node& element) {
    std::string raw;
    for (const svgscene::Node& child : element.children)
        if (child.kind == svgscene::NodeKind::text) raw += child.raw;
    return xml_unescape(raw);
}

StyleKind PageItemModel::style_kind() const { return style_kind_of(element_name()); }

std::string PageItemModel::display_name() const { return strip_id_prefix(attr("Name")); }

std::string StyleModel::based_on() const {
    const svgscene::Node* n = node();
    const svgscene::Node* based_on = find_child(find_child(n, "Properties"), "BasedOn");
    if (!based_on) return {};
    const std::string text = first_line_trimmed(element_text(*based_on));
    if (text.empty()) return {};
    if (based_on->attr_exact("type") == "object") return text;
    return style_path_join(std::string(svgscene::local_name(n->name)), text);
}

std::vector<StyleModel> StyleModel::compute_based_on_chain() const {
    std::vector<StyleModel> chain;
    if (!resolves()) return chain;
    std::set<std::string> seen;
    StyleModel current = *this;
    for (;;) {
        chain.push_back(current);
        const std::string self = current.attr("Self");
        if (!self.empty()) seen.insert(self);
        const PartNodeRef parent = model->find_self_checked(current.based_on());
        if (parent.part < 0) break;
        const StyleModel next(PageItemModel(model, parent.part, parent.node));
        // A cycle ends the chain before the style met again.
        if (seen.count(next.attr("Self"))) break;
        current = next;
    }
    return chain;
}

std::vector<StyleModel> StyleModel::based_on_chain() const {
    StyleMemo* memo = memo_for(*this);
    if (!memo) return compute_based_on_chain();
    const PartNodeRef key{part, node_id};
    auto found = memo->chains.find(key);
    if (found != memo->chains.end()) return found->second;
    std::vector<StyleModel> chain = compute_based_on_chain();
    memo->chains.emplace(key, chain);
    return chain;
}

std::optional<std::string> StyleModel::own_attr(const std::string& name) const {
    const svgscene::Node* n = node();
    if (!n) return std::nullopt;
    const svgscene::AttrValue v = n->attr_opt(name);
    if (v.present) return v.value;
    const svgscene::Node* child = find_child(find_child(n, "Properties"), name);
    if (!child) return std::nullopt;
    const std::string text = element_text(*child);
    if (child->attr_exact("type") == "object") return first_line_trimmed(text);
    return trim_xml_space(text);
}

StyleAttr StyleModel::effective_attr(const std::string& name) const {
    StyleMemo* memo = memo_for(*this);
    const PartNodeRef key{part, node_id};
    if (memo) {
        auto found = memo->attrs.find(key);
        if (found != memo->attrs.end()) {
            auto hit = found->second.find(name);
            if (hit != found->second.end()) return hit->second;
        }
    }
    StyleAttr answer;
    const std::vector<StyleModel> chain = based_on_chain();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (std::optional<std::string> own = chain[i].own_attr(name)) {
            answer = {true, std::move(*own), chain[i].attr("Self"), static_cast<std::int32_t>(i)};
            break;
        }
    }
    if (memo) memo->attrs[key][name] = answer;
    return answer;
}

std::optional<std::string> StyleModel::effective_attr_opt(const std::string& name) const {
    StyleAttr a = effective_attr(name);
    if (!a.found) return std::nullopt;
    return std::move(a.value);
}

std::optional<std::string> PageItemModel::applied_font() const {
    return StyleModel(*this).effective_attr_opt("AppliedFont");
}

std::optional<std::string> PageItemModel::font_style() const {
    return StyleModel(*this).effective_attr_opt("FontStyle");
}

std::optional<double> PageItemModel::point_size() const {
    const std::optional<std::string> text = StyleModel(*this).effective_attr_opt("PointSize");
    double value = 0;
    if (!text || !parse_number(*text, value)) return std::nullopt;
    return value;
}

std::int32_t styles_part_of(const PageItemModel& handle) {
    return handle.model ? handle.model->styles_part() : -1;
}

void collect_styles_of_kind(DocModel* model, std::int32_t part, const svgscene::Node& node,
                            StyleKind kind, std::vector<StyleModel>& out) {
    walk_elements<bool>(node, [&](const svgscene::Node& n, const bool* parent) {
        if (parent && style_kind_of(std::string(svgscene::local_name(n.name))) == kind)
            out.emplace_back(PageItemModel(model, part, n.nid));
        return true;
    });
}

std::vector<StyleModel> styles_of_kind(DocModel* model, StyleKind kind) {
    std::vector<StyleModel> out;
    if (!model) return out;
    const std::int32_t part = model->styles_part();
    const svgscene::Node* top = model->part_root_element(part);
    if (!top) return out;
    // The root element itself is a group, never a style; the walk starts below it.
    collect_styles_of_kind(model, part, *top, kind, out);
    return out;
}

StyleModel StyleModel::find_by_name(DocModel* model, StyleKind kind, const std::string& name) {
    for (const StyleModel& s : styles_of_kind(model, kind))
        if (s.display_name() == name) return s;
    return {};
}

StyleMemoScope::StyleMemoScope(const DocModel* model) {
    if (current_memo && current_memo->model == model) return;
    made_ = std::make_unique<StyleMemo>();
    made_->model = model;
    previous_ = current_memo;
    current_memo = made_.get();
}

StyleMemoScope::~StyleMemoScope() {
    if (made_) current_memo = previous_;
}

StyleMemo* StyleMemoScope::current() { return current_memo; }

}  // namespace idml
