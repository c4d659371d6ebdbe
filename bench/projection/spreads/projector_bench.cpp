// project() of a generated 1,000-spread document (two-page spreads on three layers, a master with
// a based-on master, guides on every page) beside svgscene::parse_document of its output.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/zip/zip_container.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/xml_reader.h"

namespace {

constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kNs = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

std::string page(const std::string& self, int x, const std::string& master, const std::string& guides) {
    return "<Page Self=\"" + self + "\" Name=\"" + self + "\" AppliedMaster=\"" + master +
           "\" GeometricBounds=\"0 0 800 600\" ItemTransform=\"1 0 0 1 " + std::to_string(x) +
           " -400\">" + guides + "</Page>";
}

std::string guides(const std::string& prefix) {
    return "<Guide Self=\"" + prefix + "v\" Orientation=\"Vertical\" Location=\"36.5\" ItemLayer=\"l1\"/>"
           "<Guide Self=\"" + prefix + "h\" Orientation=\"Horizontal\" Location=\"100.25\" ItemLayer=\"l2\" FitToPage=\"true\"/>";
}

std::string part(const char* tag, const std::string& self, const std::string& transform,
                 const std::string& body, const std::string& attrs = "") {
    return std::string(kDecl) + "<idPkg:" + tag + " " + kNs + " DOMVersion=\"19.0\"><" + tag +
           " Self=\"" + self + "\" ItemTransform=\"" + transform + "\"" + attrs + ">" + body + "</" +
           tag + "></idPkg:" + tag + ">\n";
}

std::string generated_package(int spreads) {
    std::vector<ucf_zip::Entry> entries;
    auto add = [&](const std::string& path, const std::string& data) {
        ucf_zip::Entry e;
        e.path = path;
        e.data = data;
        entries.push_back(std::move(e));
    };
    ucf_zip::Entry mime;
    mime.path = "mimetype";
    mime.data = ucf_zip::kIdmlMediaType;
    mime.compression = ucf_zip::Compression::Stored;
    entries.push_back(mime);
    add("META-INF/container.xml",
        std::string(kDecl) + "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
                             "<rootfiles><rootfile full-path=\"designmap.xml\" media-type=\"text/xml\"/></rootfiles></container>");
    std::string designmap = std::string(kDecl) + "<Document " + kNs + " DOMVersion=\"19.0\" Self=\"d\">"
                            "<idPkg:Preferences src=\"Resources/Preferences.xml\"/>"
                            "<Layer Self=\"l1\" Name=\"One\"/><Layer Self=\"l2\" Name=\"Two\" Visible=\"false\"/>"
                            "<Layer Self=\"l3\" Name=\"Three\" LockGuides=\"true\"/>"
                            "<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_mb.xml\"/>"
                            "<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_ma.xml\"/>";
    add("Resources/Preferences.xml",
        std::string(kDecl) + "<idPkg:Preferences " + kNs + " DOMVersion=\"19.0\"><DocumentPreference FacingPages=\"true\"/>"
                             "<PasteboardPreference PasteboardMargins=\"72 36\"/></idPkg:Preferences>\n");
    add("MasterSpreads/MasterSpread_mb.xml",
        part("MasterSpread", "mb", "1 0 0 1 0 0", page("mbl", -600, "", guides("mbl")) + page("mbr", 0, "", ""),
             " Name=\"B-Base\""));
    add("MasterSpreads/MasterSpread_ma.xml",
        part("MasterSpread", "ma", "1 0 0 1 0 0", page("mal", -600, "mb", guides("mal")) + page("mar", 0, "mb", guides("mar")),
             " Name=\"A-Master\""));
    for (int i = 0; i < spreads; ++i) {
        const std::string s = "s" + std::to_string(i);
        designmap += "<idPkg:Spread src=\"Spreads/Spread_" + s + ".xml\"/>";
        add("Spreads/Spread_" + s + ".xml",
            part("Spread", s, "1 0 0 1 0 " + std::to_string(i * 900),
                 page(s + "a", -600, "ma", guides(s + "a")) + page(s + "b", 0, "ma", guides(s + "b"))));
    }
    designmap += "</Document>\n";
    add("designmap.xml", designmap);
    return ucf_zip::write_idml_archive(entries).bytes;
}

struct Fixture {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
    Fixture() {
        if (!package.load(generated_package(1000)).ok) std::abort();
        model = std::make_unique<idml::DocModel>(&package);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_Project1000Spreads(benchmark::State& state) {
    Fixture& f = fixture();
    idml::proxy::ProxyProjector projector({});
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = projector.project(*f.model);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["spreads"] = projector.stats().spreads;
    state.counters["guides"] = projector.stats().guides_own + projector.stats().guides_master;
}
BENCHMARK(BM_Project1000Spreads)->Unit(benchmark::kMillisecond);

void BM_ParseProjection1000Spreads(benchmark::State& state) {
    Fixture& f = fixture();
    idml::proxy::ProxyProjector projector({});
    const std::string text = projector.project(*f.model);
    for (auto _ : state) {
        svgscene::Document doc = svgscene::parse_document(text);
        benchmark::DoNotOptimize(doc.elements);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseProjection1000Spreads)->Unit(benchmark::kMillisecond);

}  // namespace
