#include <algorithm>
#include <utility>

#include "svgscene/core/change_records.h"
#include "svgscene/core/frame_sync_cache.h"
#include "svgscene/core/scene.h"
#include "svgscene/core/scene_binding.h"
#include "svgscene/core/transaction.h"

namespace svgscene {

namespace {

bool same_value(const std::optional<Attribute>& a, const std::optional<Attribute>& b) {
    if (!a || !b) return !a && !b;
    return a->has_value == b->has_value && a->value == b->value;
}

// Whether a record made after an attribute record of `node` keeps that record from being
// merged with a later edit: merging rewrites the earlier record's final value and position,
// which is only sound when nothing applied after it depends on the attribute vector's layout
// or content. Attribute value edits of other attributes are harmless; a record that adds or
// removes an attribute, replaces the whole vector, or inserts or removes nodes (the node
// itself may have left and come back as another copy) is not.
bool blocks_merge(const Change& later, std::uint64_t node) {
    switch (later.kind()) {
        case Change::set_attribute: {
            const auto& r = static_cast<const SetAttrChange&>(later);
            return r.node == node && (r.old_value.has_value() != r.new_value.has_value());
        }
        case Change::set_ordered_attributes:
            return static_cast<const SetOrderedAttrsChange&>(later).node == node;
        case Change::insert_node:
        case Change::remove_node:
        case Change::change_set:
            return true;
        default:
            return false;  // a move keeps the node and its attributes as they are
    }
}

}  // namespace

void Transaction::set_attr(std::uint64_t node_id, std::string_view name,
                           std::optional<std::string> value) {
    Node* element = scene->find_node(node_id);
    if (!element || !element->is_element()) return;  // only elements write their attributes
    std::string ln(local_name(name));

    if (value && name.substr(0, 3) == "se:") {
        Node* svg = nullptr;
        for (Node& c : scene->document.root.children) {
            if (c.is_element() && c.element_kind == ElementKind::svg) {
                svg = &c;
                break;
            }
        }
        bool declared = false;
        if (svg) {
            for (const Attribute& a : svg->attrs) declared = declared || a.name == "xmlns:se";
        }
        if (svg && !declared) {
            set_attr(svg->nid, "xmlns:se", std::string(kSeNamespaceUri));
            element = scene->find_node(node_id);  // the id index answers the same address
            if (!element) return;
        }
    }

    if (is_frame_input_attribute(ln)) scene->frame_inputs_changed();
    std::int32_t i = element->attr_index(ln);
    std::optional<Attribute> old;
    if (i >= 0) old = element->attrs[i];
    std::int32_t pos = i >= 0 ? i : static_cast<std::int32_t>(element->attrs.size());
    std::optional<Attribute> fresh;
    if (value) {
        if (i >= 0) {
            fresh = element->attrs[i];
        } else {
            fresh.emplace();
            fresh->lead = " ";
            fresh->name.assign(name);
            fresh->has_value = true;
            fresh->quote = element->quote_char();
        }
        fresh->value = std::move(*value);
        fresh->has_value = true;  // a bare attribute given a value must write it
        fresh->dirty = true;
    }

    // The latest record of this attribute, merged into only when nothing after it stands in
    // the way (see blocks_merge).
    auto& changes = change_set.changes;
    std::ptrdiff_t earlier = -1;
    for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(changes.size()) - 1; k >= 0; --k) {
        if (changes[k]->kind() != Change::set_attribute) continue;
        const auto& r = static_cast<const SetAttrChange&>(*changes[k]);
        if (r.node == node_id && r.name == ln) {
            // After a removal, an attribute of the same local name that is still there is
            // another one (a repeated name): it gets its own record.
            if (!r.new_value && i >= 0) break;
            earlier = k;
            break;
        }
    }
    if (earlier >= 0) {
        for (std::size_t k = earlier + 1; k < changes.size(); ++k) {
            if (blocks_merge(*changes[k], node_id)) {
                earlier = -1;
                break;
            }
        }
    }

    if (earlier < 0) {
        if (same_value(old, fresh)) return;
        ++scene->revision;
        ++change_set.applied_count;
        element->put_attr(ln, fresh, pos);
        auto change = std::make_unique<SetAttrChange>();
        change->node = node_id;
        change->name = std::move(ln);
        change->old_value = std::move(old);
        change->new_value = std::move(fresh);
        change->position = pos;
        changes.push_back(std::move(change));
        return;
    }

    auto& record = static_cast<SetAttrChange&>(*changes[earlier]);
    ++scene->revision;
    ++change_set.applied_count;
    if (same_value(record.old_value, fresh)) {
        // Back where the transaction found it: the original record, clean, with its source bytes.
        element->put_attr(ln, record.old_value, record.position);
        changes.erase(changes.begin() + earlier);
        ++change_set.cancelled_count;
        return;
    }
    element->put_attr(ln, fresh, record.position);
    record.new_value = std::move(fresh);
}

void Transaction::set_ordered_attrs(std::uint64_t node_id, std::vector<Attribute> attrs) {
    Node* element = scene->find_node(node_id);
    if (!element || !element->is_element()) return;
    auto change = std::make_unique<SetOrderedAttrsChange>();
    change->node = node_id;
    change->old_attrs = element->attrs;
    change->new_attrs = attrs;
    change->compute_changed_names();
    scene->frame_inputs_changed();
    ++scene->revision;
    ++change_set.applied_count;
    element->attrs = std::move(attrs);
    change_set.changes.push_back(std::move(change));
}

namespace {

// Puts `to` in place of `from`. An attribute that comes back after being absent is inserted at
// its recorded place rather than matched by name: an element may carry two attributes of one
// local name, and the second must not be overwritten by the first coming back.
void put_recorded(Node& n, const SetAttrChange& r, const std::optional<Attribute>& to,
                  const std::optional<Attribute>& from) {
    if (to && !from) {
        std::size_t at = std::min<std::size_t>(std::max(r.position, 0), n.attrs.size());
        n.attrs.insert(n.attrs.begin() + static_cast<std::ptrdiff_t>(at), *to);
        return;
    }
    n.put_attr(r.name, to, r.position);
}

}  // namespace

void SetAttrChange::apply(Node& root) {
    if (Node* n = resolve_node(root, node)) put_recorded(*n, *this, new_value, old_value);
}

void SetAttrChange::revert(Node& root) {
    if (Node* n = resolve_node(root, node)) put_recorded(*n, *this, old_value, new_value);
}

bool SetAttrChange::delta(ChangeDelta& out) const {
    out = ChangeDelta{};
    out.kind = set_attribute;
    out.node = node;
    out.name = name;
    return true;
}

void SetOrderedAttrsChange::apply(Node& root) {
    if (Node* n = resolve_node(root, node)) n->attrs = new_attrs;
}

void SetOrderedAttrsChange::revert(Node& root) {
    if (Node* n = resolve_node(root, node)) n->attrs = old_attrs;
}

bool SetOrderedAttrsChange::delta(ChangeDelta& out) const {
    out = ChangeDelta{};
    out.kind = set_ordered_attributes;
    out.node = node;
    out.names = changed_names;
    return true;
}

void SetOrderedAttrsChange::compute_changed_names() {
    changed_names.clear();
    auto first_named = [](const std::vector<Attribute>& v, const std::string& n) {
        return std::find_if(v.begin(), v.end(), [&](const Attribute& a) { return a.name == n; });
    };
    auto list = [this](const std::string& n) {
        if (std::find(changed_names.begin(), changed_names.end(), n) == changed_names.end()) {
            changed_names.push_back(n);
        }
    };
    for (const Attribute& a : new_attrs) {
        auto now = first_named(new_attrs, a.name);
        auto was = first_named(old_attrs, a.name);
        bool unchanged = was != old_attrs.end() && was->has_value == now->has_value &&
                         was->value == now->value;
        if (!unchanged) list(a.name);
    }
    for (const Attribute& a : old_attrs) {
        if (first_named(new_attrs, a.name) == new_attrs.end()) list(a.name);
    }
}

}  // namespace svgscene
