// The per-thread cache of the last kinsoku set asked for. It is keyed by the model's serial
// number, not its address: a document opened where a closed one lay must not get the closed
// document's answer.

#include <string>

#include "document_ops/text_resources/kinsoku_sets.h"
#include "idml/model/doc_model.h"

namespace idml {

namespace {

struct KinsokuCacheEntry {
    bool filled = false;
    std::uint64_t model_serial = 0;
    std::string name;
    KinsokuSetDescription description;
};

}  // namespace

KinsokuSetDescription DocModel::kinsoku_set_cached(const std::string& name) {
    thread_local KinsokuCacheEntry cache;
    if (cache.filled && cache.model_serial == serial() && cache.name == name)
        return cache.description;
    cache.description = resolve_kinsoku_set(*this, name);
    cache.name = name;
    cache.model_serial = serial();
    cache.filled = true;
    return cache.description;
}

}  // namespace idml
