// JSON parse and dump throughput on a generated document of about 10 MB: an array of records
// mixing the value kinds that settings, presets and command replies hold.
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/json_value.h"

namespace {

const std::string& document() {
    static const std::string text = [] {
        std::string t = "[";
        for (int i = 0; t.size() < 10'000'000; ++i) {
            if (i) t += ',';
            t += "{\"id\":" + std::to_string(i) + ",\"name\":\"frame \\\"" + std::to_string(i) +
                 "\\\" caf\xC3\xA9\",\"x\":" + std::to_string(i * 0.125) +
                 ",\"visible\":true,\"tags\":[\"a\",\"b\",null],\"bounds\":[0.5,1e-7,12," +
                 std::to_string(i % 997) + "]}";
        }
        return t + "]";
    }();
    return text;
}

void BM_JsonParse(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        qvwin::JsonValue v;
        bool ok = qvwin::JsonValue::parse(text, &v, nullptr);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_JsonDump(benchmark::State& state) {
    qvwin::JsonValue v;
    if (!qvwin::JsonValue::parse(document(), &v, nullptr)) {
        state.SkipWithError("document does not parse");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = v.dump(state.range(0) != 0);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonDump)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
