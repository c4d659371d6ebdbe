#pragma once
// Keeping a part's stored tree equal to its live scene after an applied edit: only the nodes the
// change set touched are copied, with a whole copy whenever the change cannot be placed. The
// OVRA_PART_SYNC_ORACLE switch checks every incremental copy against the live tree.

#include "svgscene/core/change.h"
#include "svgscene/core/node.h"
#include "svgscene/core/scene.h"

namespace idml {

// Copies what `changes` touched from `live` into `container_root`. False when it gave up, in
// which case the container is unchanged and the caller copies the whole tree.
[[nodiscard]] bool sync_containers(svgscene::Node& container_root, svgscene::Scene& live,
                                   const svgscene::ChangeSet& changes);
// Deep equality of two trees: kinds, ids, texts, names, attribute records and children.
[[nodiscard]] bool same_tree(const svgscene::Node& a, const svgscene::Node& b);
// The oracle switch, read once per process.
[[nodiscard]] bool part_sync_oracle_on();

}  // namespace idml
