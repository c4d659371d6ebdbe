// Fuzz target for the geometry readers and walkers: path data, transform lists, path rewriting,
// SVG source preparation, and bounds, clips and baking over a parsed scene. Whatever the bytes,
// nothing may crash or run away; a rewritten path must parse again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "svgscene/geometry/bake_paint.h"
#include "svgscene/geometry/bake_shape.h"
#include "svgscene/geometry/clip_geometry.h"
#include "svgscene/geometry/path_commands.h"
#include "svgscene/geometry/path_data.h"
#include "svgscene/core/scene.h"
#include "svgscene/geometry/svg_source_prepare.h"
#include "svgscene/geometry/world_bounds.h"
#include "svgscene/core/xml_reader.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void fuzz_path(const std::string& text) {
    svgscene::Path p = svgscene::parse_path_data(text);
    (void)p.bounds();
    (void)p.flatten(0.5);
    (void)p.contains({1, 1}, true, 0.5);
    const std::string written = p.to_path_data();
    require(svgscene::parse_path_data(written).segments.size() <= p.segments.size());
    p.transform(svgscene::Mat3{2, 0.5, -0.25, 1, 3, 4}, 0.01);
    (void)p.bounds();
    for (const std::string& out :
         {svgscene::translate_path_data(text, 1.5, -2), svgscene::map_path_data(text, {-2, 0, 0, 3, 1, 1})}) {
        std::vector<svgscene::PathCommand> again;
        if (!out.empty()) require(svgscene::parse_path_commands(out, again));
    }
    (void)svgscene::parse_transform(text);
    (void)svgscene::parse_points(text);
}

void fuzz_scene(const std::string& text) {
    const svgscene::PreparedSvgSource prepared = svgscene::prepare_svg_source(text);
    require(prepared.text.size() <= text.size() + svgscene::kMaxEntityExpandedBytes + (64u << 10) ||
            prepared.attributes_set > 0);
    svgscene::Scene scene(svgscene::parse_document(prepared.text));
    const svgscene::Node& root = scene.document.root;
    std::vector<std::uint64_t> ids;
    root.for_each_element([&](const svgscene::Node& n) {
        if (ids.size() < 64) ids.push_back(n.nid);
    });
    (void)svgscene::item_world_bounds(root, ids, true);
    svgscene::ElementIndex index;
    index.build(root);
    for (std::uint64_t id : ids) {
        const svgscene::Node* n = root.find_descendant(id);
        if (!n) continue;
        svgscene::Rect box;
        std::vector<svgscene::Path> paths;
        std::vector<bool> rules;
        (void)svgscene::resolve_clip(root, *n, svgscene::Mat3{}, &box, &paths, &index, &rules);
    }
    svgscene::Transaction tx = scene.begin("Fuzz");
    std::vector<std::uint64_t> baked;
    for (std::uint64_t id : ids) {
        const auto moved = svgscene::bake_translation(root, tx, id, {3, -1});
        baked.insert(baked.end(), moved.baked.begin(), moved.baked.end());
        (void)svgscene::bake_shape_transform(root, tx, id, -2, 0.5, 1, 1);
    }
    svgscene::bake_paint_transform(root, tx, baked, {3, -1});
    svgscene::scale_stroke_widths(root, tx, baked, 1.5);
    scene.rollback(tx);
    require(scene.document.root.to_xml() == prepared.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) fuzz_path(text);
    else fuzz_scene(text);
    return 0;
}
