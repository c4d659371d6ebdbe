// The story chain digest and story layout key of every story of the largest real document
// (time per story), beside serialising the XML of the same stories' frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/story_frames.h"
#include "idml/package/package_scene.h"
#include "text/story/story_chain_digest.h"

namespace {

struct LargestDoc {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
    std::vector<idml::StoryModel> stories;
    std::vector<idml::StoryFrames> chains;

    LargestDoc() {
        const std::filesystem::path dir = std::filesystem::path(QV_FIXTURE_DIR) / "idml";
        std::error_code ec;
        std::filesystem::path largest;
        std::uintmax_t size = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.path().extension() != ".idml") continue;
            if (entry.file_size() > size) {
                size = entry.file_size();
                largest = entry.path();
            }
        }
        if (largest.empty()) return;
        std::ifstream in(largest, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (!package.load(bytes.str()).ok) return;
        model = std::make_unique<idml::DocModel>(&package);
        stories = model->stories();
        for (const idml::StoryModel& story : stories)
            chains.push_back(idml::StoryFrames::of_story(story));
    }
};

LargestDoc& doc() {
    static LargestDoc d;
    return d;
}

void BM_ChainDigestAndLayoutKey(benchmark::State& state) {
    LargestDoc& d = doc();
    if (!d.model || d.stories.empty()) {
        state.SkipWithError("no real document with stories here");
        return;
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < d.stories.size(); ++i) {
            const std::uint64_t digest = d.model->story_chain_digest(d.chains[i]);
            benchmark::DoNotOptimize(
                idml::proxy::story_layout_key(*d.model, d.stories[i], &d.chains[i], digest));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(d.stories.size()));
}
BENCHMARK(BM_ChainDigestAndLayoutKey)->Unit(benchmark::kMicrosecond);

void BM_SerialiseTheSameFrames(benchmark::State& state) {
    LargestDoc& d = doc();
    if (!d.model || d.stories.empty()) {
        state.SkipWithError("no real document with stories here");
        return;
    }
    for (auto _ : state) {
        for (const idml::StoryFrames& chain : d.chains)
            for (const idml::TextFrameModel& frame : chain.frames)
                if (const svgscene::Node* node = frame.node())
                    benchmark::DoNotOptimize(node->to_xml());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(d.stories.size()));
}
BENCHMARK(BM_SerialiseTheSameFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
