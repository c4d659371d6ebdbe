// Cost of one attribute edit committed on trees of growing size: it must not grow with the tree.
#include <benchmark/benchmark.h>

#include <string>

#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"

namespace {

// An svg with `count` rect elements in groups of 100.
std::string scene_text(std::int64_t count) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    for (std::int64_t i = 0; i < count; ++i) {
        if (i % 100 == 0) s += i == 0 ? "<g>" : "</g><g>";
        s += "<rect x=\"" + std::to_string(i) + "\" y=\"2\" width=\"3\" height=\"4\"/>";
    }
    s += "</g></svg>";
    return s;
}

void BM_AttributeCommit(benchmark::State& state) {
    svgscene::Scene scene(svgscene::parse_document(scene_text(state.range(0))));
    const std::uint64_t target = 4;  // the first rect
    (void)scene.find_node(target);  // the index is built once, outside the timing
    int value = 0;
    for (auto _ : state) {
        svgscene::Transaction tx = scene.begin("Move");
        tx.set_attr(target, "x", std::to_string(++value & 1023));
        scene.commit(tx);
        scene.truncate_history();  // keeps memory flat; destroys one retired entry
    }
    state.counters["nodes"] = static_cast<double>(scene.next_id - 1);
}
BENCHMARK(BM_AttributeCommit)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
