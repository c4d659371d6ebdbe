// Package store speed on a generated 2,000-story package of about 100 MB, each figure beside a
// baseline measured in the same run: loading (inflate, XML round trip and validation) beside a
// plain zlib inflate and a libxml2 DOM parse of the same entries, with the peak heap per inflated
// byte of each; saving unedited beside a copy of the stored entries; saving after a one-attribute
// edit made through a package transaction beside that copy plus a deflate of the edited part.
// The same load and its baselines run over the real-document corpus when it is present. Every
// rate is per uncompressed byte.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/idml/package/idml_bench_heap.h"
#include "bench/idml/package/idml_bench_package.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"

namespace {

const std::string& package_bytes() {
    static const std::string bytes = qv::bench::generated_package(2000, 100);
    return bytes;
}

// The package's entries as read once, with their stored (compressed) bytes.
const std::vector<ucf_zip::Entry>& stored_entries() {
    static const std::vector<ucf_zip::Entry> entries =
        ucf_zip::read_archive(package_bytes(), true, nullptr).entries;
    return entries;
}

std::int64_t inflated_total() {
    std::int64_t total = 0;
    for (const auto& e : stored_entries()) total += static_cast<std::int64_t>(e.data.size());
    return total;
}

void report(benchmark::State& state, std::int64_t peak = -1) {
    state.SetBytesProcessed(state.iterations() * inflated_total());
    if (peak >= 0)
        state.counters["peak_B_per_B"] =
            static_cast<double>(peak) / static_cast<double>(inflated_total());
}

// zlib's raw inflate of one stored entry into a buffer of its known size.
std::string plain_inflate(const ucf_zip::Entry& e) {
    if (e.compression == ucf_zip::Compression::Stored) return e.original_compressed;
    std::string out(e.data.size(), '\0');
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.original_compressed.data()));
    z.avail_in = static_cast<uInt>(e.original_compressed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return out;
}

bool is_xml(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".xml") == 0;
}

void BM_BaselineInflate(benchmark::State& state) {
    stored_entries();
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t mark = qv::bench::heap_mark();
        std::vector<std::string> parts;
        for (const auto& e : stored_entries()) parts.push_back(plain_inflate(e));
        benchmark::DoNotOptimize(parts.data());
        peak = qv::bench::heap_peak_since(mark);
    }
    report(state, peak);
}
BENCHMARK(BM_BaselineInflate)->Unit(benchmark::kMillisecond)->Iterations(3);

// Inflate and a DOM parse of every XML entry, all trees held at once as the package holds them.
void BM_BaselineInflateAndLibxml2Parse(benchmark::State& state) {
    stored_entries();
    qv::bench::count_libxml2();
    xmlInitParser();
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t mark = qv::bench::heap_mark();
        std::vector<xmlDocPtr> docs;
        for (const auto& e : stored_entries()) {
            const std::string text = plain_inflate(e);
            if (!is_xml(e.path)) continue;
            docs.push_back(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr,
                                         nullptr, XML_PARSE_NONET | XML_PARSE_HUGE));
        }
        peak = qv::bench::heap_peak_since(mark);
        for (xmlDocPtr d : docs) xmlFreeDoc(d);
    }
    report(state, peak);
}
BENCHMARK(BM_BaselineInflateAndLibxml2Parse)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadPackage(benchmark::State& state) {
    const std::string& bytes = package_bytes();
    stored_entries();
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t mark = qv::bench::heap_mark();
        {
            idml::PackageScene package;
            auto r = package.load(bytes);
            if (!r.ok) state.SkipWithError(r.error.c_str());
            peak = qv::bench::heap_peak_since(mark);
        }
    }
    report(state, peak);
}
BENCHMARK(BM_LoadPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

// What an unedited save cannot beat: the stored entries copied into one buffer.
void BM_BaselineCopyStored(benchmark::State& state) {
    stored_entries();
    for (auto _ : state) {
        std::string out;
        out.reserve(package_bytes().size());
        for (const auto& e : stored_entries()) {
            out += e.path;
            out += e.original_compressed;
        }
        benchmark::DoNotOptimize(out.data());
    }
    report(state);
}
BENCHMARK(BM_BaselineCopyStored)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveUnedited(benchmark::State& state) {
    idml::PackageScene package;
    if (!package.load(package_bytes()).ok) state.SkipWithError("load failed");
    for (auto _ : state) {
        auto saved = package.serialize_checked(nullptr);
        if (!saved.ok) state.SkipWithError(saved.error.c_str());
        benchmark::DoNotOptimize(saved.bytes.data());
    }
    report(state);
}
BENCHMARK(BM_SaveUnedited)->Unit(benchmark::kMillisecond)->Iterations(3);

const char* const kEditedStory = "Stories/Story_s1000.xml";

// The copy of the stored entries plus a fresh deflate of the one edited part.
void BM_BaselineCopyAndDeflateOnePart(benchmark::State& state) {
    const ucf_zip::Entry* edited = nullptr;
    for (const auto& e : stored_entries())
        if (e.path == kEditedStory) edited = &e;
    for (auto _ : state) {
        std::string out;
        out.reserve(package_bytes().size());
        for (const auto& e : stored_entries()) {
            out += e.path;
            if (&e != edited) {
                out += e.original_compressed;
                continue;
            }
            uLongf size = compressBound(static_cast<uLong>(e.data.size()));
            std::string deflated(size, '\0');
            compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                      reinterpret_cast<const Bytef*>(e.data.data()),
                      static_cast<uLong>(e.data.size()), Z_DEFAULT_COMPRESSION);
            out.append(deflated.data(), size);
        }
        benchmark::DoNotOptimize(out.data());
    }
    report(state);
}
BENCHMARK(BM_BaselineCopyAndDeflateOnePart)->Unit(benchmark::kMillisecond)->Iterations(5);

// The path a user takes: one attribute changed through a package transaction, then a save.
void BM_SaveAfterOneAttributeEdit(benchmark::State& state) {
    idml::PackageScene package;
    if (!package.load(package_bytes()).ok) state.SkipWithError("load failed");
    const int part = package.part_index(kEditedStory);
    std::uint64_t story = 0;
    package.live_scene(part)->document.root.for_each_element([&](const svgscene::Node& n) {
        if (story == 0 && n.name == "Story") story = n.nid;
    });
    int round = 0;
    for (auto _ : state) {
        idml::PackageTransaction t = package.begin("Table of Contents Style");
        t.set_attr(part, story, "AppliedTOCStyle",
                   ++round % 2 ? "TOCStyle/$ID/DefaultTOCStyleName" : "n");
        if (!package.commit(t)) state.SkipWithError("commit failed");
        auto saved = package.serialize_checked(nullptr);
        if (!saved.ok) state.SkipWithError(saved.error.c_str());
        benchmark::DoNotOptimize(saved.bytes.data());
    }
    report(state);
}
BENCHMARK(BM_SaveAfterOneAttributeEdit)->Unit(benchmark::kMillisecond)->Iterations(3);

// The real documents: each file's bytes and its entries as read once.
struct CorpusFile {
    std::string bytes;
    std::vector<ucf_zip::Entry> entries;
};

const std::vector<CorpusFile>& corpus() {
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> out;
        const char* env = std::getenv("QV_IDML_CORPUS");
        const std::filesystem::path dir = env ? env : QV_FIXTURE_DIR "/idml";
        std::error_code ec;
        for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
            if (item.path().extension() != ".idml") continue;
            std::ifstream in(item.path(), std::ios::binary);
            std::stringstream buffer;
            buffer << in.rdbuf();
            CorpusFile f;
            f.bytes = buffer.str();
            f.entries = ucf_zip::read_archive(f.bytes, false, nullptr).entries;
            out.push_back(std::move(f));
        }
        return out;
    }();
    return files;
}

std::int64_t corpus_inflated() {
    std::int64_t total = 0;
    for (const auto& f : corpus())
        for (const auto& e : f.entries) total += static_cast<std::int64_t>(e.data.size());
    return total;
}

// Peak heap per inflated byte: over the corpus (each file's peak added up) and the worst file.
struct CorpusPeaks {
    std::int64_t sum = 0;
    double worst = 0;
    void add(std::int64_t peak, std::int64_t inflated) {
        sum += peak;
        if (inflated > 0)
            worst = std::max(worst, static_cast<double>(peak) / static_cast<double>(inflated));
    }
    void report(benchmark::State& state) const {
        state.SetBytesProcessed(state.iterations() * corpus_inflated());
        state.counters["peak_B_per_B"] =
            static_cast<double>(sum) / static_cast<double>(std::max<std::int64_t>(1, corpus_inflated()));
        state.counters["worst_B_per_B"] = worst;
    }
};

std::int64_t inflated_of(const CorpusFile& f) {
    std::int64_t total = 0;
    for (const auto& e : f.entries) total += static_cast<std::int64_t>(e.data.size());
    return total;
}

void BM_CorpusBaselineInflateAndLibxml2Parse(benchmark::State& state) {
    if (corpus().empty()) state.SkipWithError("no real-document corpus");
    qv::bench::count_libxml2();
    CorpusPeaks peaks;
    for (auto _ : state) {
        peaks = {};
        for (const auto& f : corpus()) {
            const std::int64_t mark = qv::bench::heap_mark();
            std::vector<std::string> texts;
            std::vector<xmlDocPtr> docs;
            for (const auto& e : f.entries) {
                texts.push_back(plain_inflate(e));
                if (!is_xml(e.path)) continue;
                docs.push_back(xmlReadMemory(texts.back().data(),
                                             static_cast<int>(texts.back().size()), nullptr,
                                             nullptr, XML_PARSE_NONET | XML_PARSE_HUGE));
            }
            peaks.add(qv::bench::heap_peak_since(mark), inflated_of(f));
            for (xmlDocPtr d : docs) xmlFreeDoc(d);
        }
    }
    peaks.report(state);
}
BENCHMARK(BM_CorpusBaselineInflateAndLibxml2Parse)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CorpusLoad(benchmark::State& state) {
    if (corpus().empty()) state.SkipWithError("no real-document corpus");
    CorpusPeaks peaks;
    for (auto _ : state) {
        peaks = {};
        for (const auto& f : corpus()) {
            const std::int64_t mark = qv::bench::heap_mark();
            idml::PackageScene package;
            benchmark::DoNotOptimize(package.load(f.bytes).ok);
            peaks.add(qv::bench::heap_peak_since(mark), inflated_of(f));
        }
    }
    peaks.report(state);
}
BENCHMARK(BM_CorpusLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
