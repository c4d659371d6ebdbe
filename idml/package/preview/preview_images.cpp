// The preview images of links inside the package: reading, storing, removing, copying and the
// clipboard, all changes through the caller's package transaction.
#include "idml/package/preview/preview_images.h"

#include <algorithm>

#include "foundation/base64.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "idml/package/xml_node_text.h"

namespace idml {

namespace {

const svgscene::Node* first_element(const svgscene::Node* node) {
    return node ? first_element_child(*node) : nullptr;
}

bool same_entry(const PreviewEntry& a, const PreviewEntry& b) {
    return a.File == b.File && a.Mime == b.Mime && a.PixelWidth == b.PixelWidth &&
           a.PixelHeight == b.PixelHeight && a.Ppi == b.Ppi && a.SourceURI == b.SourceURI &&
           a.SourceBytes == b.SourceBytes && a.SourceStamp == b.SourceStamp;
}

// Another link's preview shows this file: its image must not be removed or overwritten.
bool file_shared(const PreviewList& list, const std::string& self, const std::string& file) {
    return std::any_of(list.begin(), list.end(), [&](const PreviewEntry& e) {
        return e.LinkSelf != self && e.File == file;
    });
}

// The index part's live entries, read through the transaction's view of the part.
PreviewList current_entries(PackageScene& scene, int index) {
    return parse_preview_entries(first_element(scene.root(index)));
}

// Removes the image part of `entry` when it is one of ours and no other preview shows it.
void remove_image(PackageScene& scene, PackageTransaction& txn, const PreviewList& list,
                  const PreviewEntry& entry) {
    if (file_shared(list, entry.LinkSelf, entry.File)) return;
    const int image = scene.part_index(entry.image_path());
    const PackagePart* part = scene.part(image);
    if (part && !part->removed && part->state == PartState::Binary) txn.remove_part(image);
}

}  // namespace

PreviewList read_previews(const PackageScene& scene) {
    for (std::size_t i = 0; i < scene.table.parts.size(); ++i) {
        const PackagePart& p = scene.table.parts[i];
        if (p.path != kPreviewsIndexPath) continue;
        if (p.removed || p.state != PartState::Parsed) return {};
        return parse_preview_entries(first_element(&p.document.root));
    }
    return {};
}

std::string preview_image_bytes(const PackageScene& scene, const PreviewEntry& entry) {
    if (!entry.valid()) return {};
    const std::string path = entry.image_path();
    for (const PackagePart& p : scene.table.parts)
        if (p.path == path) return p.removed ? std::string() : p.bytes;
    return {};
}

std::string preview_data_uri(const PackageScene& scene, const PreviewEntry& entry) {
    const std::string bytes = preview_image_bytes(scene, entry);
    if (bytes.empty()) return {};
    return "data:" + (entry.Mime.empty() ? std::string("image/jpeg") : entry.Mime) + ";base64," +
           qvwin::base64_encode(bytes);
}

std::string clip_previews_xml(const PackageScene& scene, const std::set<std::string>& selfs) {
    if (selfs.empty()) return {};
    std::string lines;
    for (const PreviewEntry& e : read_previews(scene)) {
        if (!selfs.count(e.LinkSelf)) continue;
        const std::string bytes = preview_image_bytes(scene, e);
        if (!bytes.empty()) lines += "\t\t" + preview_entry_xml(e, bytes) + "\n";
    }
    if (lines.empty()) return {};
    return "\t<Previews>\n" + lines + "\t</Previews>\n";
}

int PackageScene::ensure_previews_part(PackageTransaction& txn) {
    const int index = part_index(kPreviewsIndexPath);
    if (index >= 0) {
        const PackagePart* p = part(index);
        return !p->removed && p->state == PartState::Parsed ? index : -1;
    }
    return txn.add_xml_part(kPreviewsIndexPath, previews_index_xml({}),
                            ucf_zip::Compression::Deflate);
}

void PackageScene::write_previews_index(PackageTransaction& txn, int part,
                                        const PreviewList& list) {
    if (!txn.part_txn(part)) return;
    const svgscene::Node* root = first_element(this->root(part));
    if (!root) return;
    const std::uint64_t root_id = root->nid;
    std::vector<std::uint64_t> old;
    for (const svgscene::Node& c : root->children) old.push_back(c.nid);
    for (std::uint64_t id : old) txn.remove_node(part, id);
    std::size_t position = 0;
    for (const PreviewEntry& e : list) {
        svgscene::Node element = parse_detached_element(preview_entry_xml(e));
        if (element.name.empty() && element.children.empty()) continue;
        (void)txn.insert_node(part, root_id, position++, make_text_node("\n\t"));
        (void)txn.insert_node(part, root_id, position++, std::move(element));
    }
    (void)txn.insert_node(part, root_id, position, make_text_node("\n"));
}

bool store_preview(PackageScene& scene, PackageTransaction& txn, const PreviewEntry& entry,
                   const std::string& bytes) {
    if (!txn.open || !entry.valid() || bytes.empty()) return false;
    const int index = scene.ensure_previews_part(txn);
    if (index < 0) return false;
    PreviewList list = current_entries(scene, index);
    // Two links never share one image file: the second store would overwrite the first's.
    if (file_shared(list, entry.LinkSelf, entry.File)) return false;
    const PreviewEntry* old = find_preview(list, entry.LinkSelf);
    if (old && same_entry(*old, entry) && preview_image_bytes(scene, *old) == bytes) return true;
    if (old && old->File != entry.File) remove_image(scene, txn, list, *old);

    const int image = scene.part_index(entry.image_path());
    if (image >= 0) {
        const PackagePart* p = scene.part(image);
        if (p->removed && !txn.restore_part(image)) return false;
        (void)txn.replace_binary_part(image, bytes);  // equal bytes are refused, and that is fine
    } else if (txn.add_binary_part(entry.image_path(), bytes, ucf_zip::Compression::Deflate) < 0) {
        return false;
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const PreviewEntry& e) { return e.LinkSelf == entry.LinkSelf; }),
               list.end());
    list.push_back(entry);
    std::stable_sort(list.begin(), list.end(), [](const PreviewEntry& a, const PreviewEntry& b) {
        return a.LinkSelf < b.LinkSelf;
    });
    scene.write_previews_index(txn, index, list);
    return true;
}

bool remove_link_preview(PackageScene& scene, PackageTransaction& txn, const std::string& self) {
    if (!txn.open || self.empty()) return false;
    const int index = scene.part_index(kPreviewsIndexPath);
    const PackagePart* part = scene.part(index);
    if (!part || part->removed || part->state != PartState::Parsed) return true;
    PreviewList list = current_entries(scene, index);
    if (const PreviewEntry* e = find_preview(list, self)) remove_image(scene, txn, list, *e);
    const std::size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const PreviewEntry& e) { return e.LinkSelf == self; }),
               list.end());
    if (list.size() < before) scene.write_previews_index(txn, index, list);
    return true;
}

int PackageScene::copy_previews(PackageTransaction& txn,
                                const std::map<std::string, std::string>& self_map) {
    if (!txn.open || self_map.empty() || part_index(kPreviewsIndexPath) < 0) return 0;
    int stored = 0;
    for (const PreviewEntry& e : read_previews(*this)) {
        auto it = self_map.find(e.LinkSelf);
        if (it == self_map.end() || it->second.empty() || it->second == it->first) continue;
        const std::string bytes = preview_image_bytes(*this, e);
        if (bytes.empty()) continue;
        PreviewEntry copy = e;
        copy.LinkSelf = it->second;
        copy.File = preview_file_name(it->second, e.Mime);
        stored += store_preview(*this, txn, copy, bytes) ? 1 : 0;
    }
    return stored;
}

int import_clip_previews(PackageScene& scene, PackageTransaction& txn,
                         const svgscene::Node* previews,
                         const std::map<std::string, std::string>& self_map) {
    if (!txn.open || !previews || self_map.empty()) return 0;
    int stored = 0;
    for (const svgscene::Node& c : previews->children) {
        if (!c.is_element() || svgscene::local_name(c.name) != "Preview") continue;
        auto it = self_map.find(c.attr("LinkSelf"));
        if (it == self_map.end() || it->second.empty()) continue;
        svgscene::Node alone;
        alone.children.push_back(c);
        PreviewList one = parse_preview_entries(&alone);
        const std::string bytes = base64_decode(c.attr("Data"));
        if (one.empty() || bytes.empty()) continue;
        PreviewEntry entry = one.front();
        entry.LinkSelf = it->second;
        entry.File = preview_file_name(it->second, entry.Mime);
        stored += store_preview(scene, txn, entry, bytes) ? 1 : 0;
    }
    return stored;
}

}  // namespace idml
