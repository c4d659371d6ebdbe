#pragma once
// What the projection benchmarks share: generated packages (parts, the zip with its mimetype and
// container), a document model over one, and the bodies of the project and parse benchmarks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/zip/zip_container.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/xml_reader.h"

namespace qv::bench {

inline constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline constexpr const char* kNs = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

inline std::string part(const char* tag, const std::string& self, const std::string& transform,
                        const std::string& body, const std::string& attrs = "") {
    return std::string(kDecl) + "<idPkg:" + tag + " " + kNs + " DOMVersion=\"19.0\"><" + tag + " Self=\"" + self +
           "\" ItemTransform=\"" + transform + "\"" + attrs + ">" + body + "</" + tag + "></idPkg:" + tag + ">\n";
}

// The zip of an IDML package: the mimetype and container first, then the parts added.
struct PackageBuilder {
    std::vector<ucf_zip::Entry> entries;
    PackageBuilder() {
        ucf_zip::Entry mime;
        mime.path = "mimetype";
        mime.data = ucf_zip::kIdmlMediaType;
        mime.compression = ucf_zip::Compression::Stored;
        entries.push_back(mime);
        add("META-INF/container.xml",
            std::string(kDecl) + "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
                                 "<rootfiles><rootfile full-path=\"designmap.xml\" media-type=\"text/xml\"/></rootfiles></container>");
    }
    void add(const std::string& path, const std::string& data) {
        ucf_zip::Entry e;
        e.path = path;
        e.data = data;
        entries.push_back(std::move(e));
    }
    [[nodiscard]] std::string bytes() const { return ucf_zip::write_idml_archive(entries).bytes; }
};

struct ModelFixture {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
    explicit ModelFixture(const std::string& bytes) {
        if (!package.load(bytes).ok) std::abort();
        model = std::make_unique<idml::DocModel>(&package);
    }
};

// Projects the model per iteration; bytes per second of the text written.
inline void project_loop(benchmark::State& state, idml::DocModel& model, idml::proxy::ProxyProjector& projector) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = projector.project(model);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// Parses one projection of the model per iteration.
inline void parse_loop(benchmark::State& state, idml::DocModel& model) {
    idml::proxy::ProxyProjector projector({});
    const std::string text = projector.project(model);
    for (auto _ : state) {
        svgscene::Document doc = svgscene::parse_document(text);
        benchmark::DoNotOptimize(doc.elements);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

}  // namespace qv::bench
