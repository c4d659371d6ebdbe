// Whole-part changes inside a package transaction: adding XML and binary parts, creating spread,
// master spread and story parts with their designmap references, removing, restoring and
// replacing parts.
#include "idml/package/package_transaction.h"

#include <utility>

#include "idml/package/package_scene.h"
#include "idml/package/xml_node_text.h"
#include "svgscene/core/xml_reader.h"

namespace idml {

namespace {

PartEdit whole_part_edit(PartEditKind kind, int part, const std::string& path) {
    PartEdit edit;
    edit.kind = kind;
    edit.part = part;
    edit.path = path;
    return edit;
}

// The designmap's live root element, or null.
svgscene::Node* designmap_root_element(PackageScene& package) {
    svgscene::Scene* live = package.live_scene(package.table.designmap);
    return live ? first_element_child(live->document.root) : nullptr;
}

}  // namespace

svgscene::Node make_designmap_reference(const std::string& name, const std::string& path) {
    svgscene::Node node;
    node.kind = svgscene::NodeKind::element;
    node.name = name;
    node.element_kind = svgscene::element_kind_of(name);
    svgscene::Attribute src;
    src.lead = " ";
    src.name = "src";
    src.has_value = true;
    src.quote = '"';
    src.value = path;
    src.dirty = true;
    node.attrs.push_back(std::move(src));
    node.tail = " />";
    node.self_closing = true;
    node.raw_start_tag = node.to_xml();
    return node;
}

int PackageTransaction::add_part(const std::string& path, const std::string& data, bool xml,
                                 ucf_zip::Compression compression) {
    if (!usable() || path.empty() || path == "mimetype" || scene->part_index(path) != -1)
        return -1;
    PackagePart part;
    part.path = path;
    part.bytes = data;
    part.crc32 = ucf_zip::entry_crc32(data);
    part.compression = compression;
    if (xml) {
        part.document = svgscene::parse_document(data);
        // Only text the tree writes back byte for byte can be edited and saved safely; parts
        // nested as deep as loading would quarantine are refused for the same reason.
        if (part.document.root.to_xml() != data ||
            nests_deeper_than(part.document.root, kMaxPartDepth))
            return -1;
        part.state = PartState::Parsed;
        scene->selfs.index_tree(part.document.root);
    } else {
        part.state = PartState::Binary;
    }
    const int index = scene->append_part(std::move(part));
    if (scene->live_scenes.size() < scene->table.parts.size())
        scene->live_scenes.resize(scene->table.parts.size());
    scene->mark_touched(index, true);
    record_part_edit(whole_part_edit(PartEditKind::PartAdded, index, path));
    return index;
}

int PackageTransaction::add_xml_part(const std::string& path, const std::string& xml,
                                     ucf_zip::Compression compression) {
    return add_part(path, xml, true, compression);
}

int PackageTransaction::add_binary_part(const std::string& path, const std::string& bytes,
                                        ucf_zip::Compression compression) {
    return add_part(path, bytes, false, compression);
}

int PackageTransaction::add_idpkg_part(const std::string& path, const std::string& xml,
                                       ucf_zip::Compression compression) {
    if (!usable()) return -1;
    const DesignmapReference ref = designmap_reference_for_path(path);
    if (!ref.found) return add_xml_part(path, xml, compression);
    // The part's root element is the packaging wrapper named after the part's folder, and it
    // wraps the element of that name: <idPkg:Spread><Spread/> under "Spreads/". A story, or a
    // story wrapper, in a spread part is refused.
    const svgscene::Document parsed = svgscene::parse_document(xml);
    const svgscene::Node* wrapper = first_element_child(parsed.root);
    if (!wrapper) return -1;
    const std::string prefix = idpkg_prefix(*wrapper);
    if (wrapper->name != (prefix.empty() ? ref.element : prefix + ":" + ref.element)) return -1;
    const svgscene::Node* top = first_element_child(*wrapper);
    if (!top || svgscene::local_name(top->name) != ref.element) return -1;
    const svgscene::Node* root = designmap_root_element(*scene);
    if (!root || find_designmap_reference(*root, ref.element, path) != -1) return -1;
    const int index = add_xml_part(path, xml, compression);
    if (index == -1) return -1;
    (void)add_designmap_reference(path, ref);
    return index;
}

int PackageTransaction::create_part(int kind, const std::string& self, const std::string& body,
                                    ucf_zip::Compression compression) {
    const std::string path = part_path_for(kind, self);
    if (!usable() || path.empty()) return -1;
    const DesignmapReference ref = designmap_reference_for_path(path);
    if (!ref.found) return -1;
    return add_idpkg_part(path, new_part_xml(ref.element, body, scene->dom_version()),
                          compression);
}

bool PackageTransaction::add_designmap_reference(const std::string& path,
                                                 const DesignmapReference& ref) {
    if (!ref.found) return true;
    if (!usable()) return false;
    const svgscene::Node* root = designmap_root_element(*scene);
    if (!root) return false;
    const std::string prefix = idpkg_prefix(*root);
    const std::string separator = children_separator(*root);
    const std::size_t at = designmap_insert_index(*root, ref.kind);
    const std::string name = prefix.empty() ? ref.element : prefix + ":" + ref.element;
    const std::size_t root_id = root->nid;
    const int designmap = scene->table.designmap;
    (void)insert_node(designmap, root_id, at, make_text_node(separator));
    (void)insert_node(designmap, root_id, at + 1, make_designmap_reference(name, path));
    return true;
}

bool PackageTransaction::remove_designmap_reference(const std::string& path) {
    const DesignmapReference ref = designmap_reference_for_path(path);
    if (!ref.found) return true;
    if (!usable()) return false;
    const svgscene::Node* root = designmap_root_element(*scene);
    if (!root) return false;
    const int at = find_designmap_reference(*root, ref.element, path);
    if (at < 0) return true;
    const std::size_t reference_id = root->children[static_cast<std::size_t>(at)].nid;
    std::size_t separator_id = 0;
    if (at > 0 && is_whitespace_text(root->children[static_cast<std::size_t>(at) - 1]))
        separator_id = root->children[static_cast<std::size_t>(at) - 1].nid;
    const int designmap = scene->table.designmap;
    remove_node(designmap, reference_id);
    if (separator_id != 0) remove_node(designmap, separator_id);
    return true;
}

bool PackageTransaction::remove_part(int part) {
    if (!usable()) return false;
    PackagePart* p = scene->part(part);
    if (!p || p->removed || p->path == "mimetype" || part == scene->table.designmap) return false;
    const std::string path = p->path;
    (void)remove_designmap_reference(path);
    scene->set_removed(part, true);
    scene->mark_touched(part, true);
    record_part_edit(whole_part_edit(PartEditKind::PartRemoved, part, path));
    return true;
}

bool PackageTransaction::restore_part(int part) {
    if (!usable()) return false;
    PackagePart* p = scene->part(part);
    if (!p || !p->removed || designmap_reference_for_path(p->path).found) return false;
    scene->set_removed(part, false);
    scene->mark_touched(part, true);
    record_part_edit(whole_part_edit(PartEditKind::PartAdded, part, p->path));
    return true;
}

bool PackageTransaction::replace_binary_part(int part, const std::string& bytes) {
    if (!usable()) return false;
    PackagePart* p = scene->part(part);
    if (!p || p->state != PartState::Binary || p->removed || p->bytes == bytes) return false;
    PartEdit edit = whole_part_edit(PartEditKind::PartReplaced, part, p->path);
    edit.before = p->bytes;
    edit.after = bytes;
    p->set_bytes(bytes);
    scene->mark_touched(part, true);
    record_part_edit(std::move(edit));
    return true;
}

}  // namespace idml
