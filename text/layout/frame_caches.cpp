#include "text/layout/frame_caches.h"

#include "idml/package/package_scene.h"
#include "text/story/style_memo.h"

namespace idml::proxy {

namespace {

// The installed memo when it belongs to this document, with the stamp to use; null otherwise.
StyleMemo* memo_for(const DocModel& model, std::uint64_t& stamp) {
    StyleMemo* memo = installed_style_memo();
    if (!memo || memo->model != &model || memo->model_serial != model.serial()) return nullptr;
    const std::optional<std::uint64_t> now = frame_cache_stamp(model);
    if (!now) return nullptr;
    stamp = *now;
    return memo;
}

template <class Value, class Read>
Value cached(GenerationMap<HandleKey, Value> StyleMemo::*map, DocModel& model,
             const PartNodeRef& frame, Read read) {
    std::uint64_t stamp = 0;
    StyleMemo* memo = memo_for(model, stamp);
    if (!memo) return read();
    GenerationMap<HandleKey, Value>& cache = memo->*map;
    if (const Value* hit = cache.find(stamp, {frame})) return *hit;
    Value value = read();
    cache.store(stamp, {frame}, value);
    return value;
}

}  // namespace

std::optional<std::uint64_t> frame_cache_stamp(const DocModel& model) {
    const PackageScene* package = model.package_scene();
    if (!package || package->in_transaction || package->has_open_transactions())
        return std::nullopt;
    // The map starts empty under generation 0, so revision 0 needs no stamp of its own.
    return package->revision;
}

TextFrameOptions cached_frame_options(DocModel& model, const PartNodeRef& frame) {
    return cached(&StyleMemo::frame_options, model, frame,
                  [&] { return TextFrameModel(&model, frame.part, frame.node).frame_options(); });
}

Rect cached_path_bounds(DocModel& model, const PartNodeRef& frame) {
    return cached(&StyleMemo::frame_bounds, model, frame,
                  [&] { return PageItemModel(&model, frame.part, frame.node).path_bounds(); });
}

}  // namespace idml::proxy
