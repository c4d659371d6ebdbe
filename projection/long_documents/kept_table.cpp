#include "projection/long_documents/kept_table.h"

#include "idml/package/package_scene.h"

namespace idml::proxy {

DocumentStateKey document_state_key(const DocModel& model) {
    DocumentStateKey key;
    key.model_serial = model.serial();
    if (const PackageScene* package = model.package_scene()) {
        key.revision = package->revision;
        key.structure_generation = package->structure_generation;
    }
    return key;
}

}  // namespace idml::proxy
