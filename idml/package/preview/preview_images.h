#pragma once
// Reading and changing the preview images a package keeps for its links. Changes go through an
// open package transaction, so they are undone and redone with the action that made them;
// reading works on the stored parts. Used by the model host, placing and relinking, duplicating,
// the item clipboard, the links list and the renderers.

#include <map>
#include <set>
#include <string>

#include "idml/package/preview/preview_entry.h"

namespace idml {

class PackageScene;
class PackageTransaction;

// The entries of the index part when it exists, is not removed and is Parsed; else empty. A copy.
[[nodiscard]] PreviewList read_previews(const PackageScene& scene);
// The bytes of the entry's image part; empty for an invalid entry, a missing or removed part.
[[nodiscard]] std::string preview_image_bytes(const PackageScene& scene, const PreviewEntry& entry);
// "data:<mime or image/jpeg>;base64,..."; empty when there are no bytes.
[[nodiscard]] std::string preview_data_uri(const PackageScene& scene, const PreviewEntry& entry);
// The clipboard fragment for the listed links that have image bytes; empty when none.
[[nodiscard]] std::string clip_previews_xml(const PackageScene& scene,
                                            const std::set<std::string>& selfs);

// Stores a preview and its image bytes; false when the entry is invalid, the bytes are empty,
// the transaction is closed, the entry's file belongs to another link's preview, or a part
// cannot be had. Storing what is already there changes nothing and answers true.
[[nodiscard]] bool store_preview(PackageScene& scene, PackageTransaction& txn,
                                 const PreviewEntry& entry, const std::string& bytes);
// Removes the link's preview (and its image, unless another preview shows the same file).
// False for an empty self or a closed transaction; true otherwise.
bool remove_link_preview(PackageScene& scene, PackageTransaction& txn, const std::string& self);
// Stores the pasted <Previews> fragment's previews under the new link Selfs; the number stored.
[[nodiscard]] int import_clip_previews(PackageScene& scene, PackageTransaction& txn,
                                       const svgscene::Node* previews,
                                       const std::map<std::string, std::string>& self_map);

}  // namespace idml
