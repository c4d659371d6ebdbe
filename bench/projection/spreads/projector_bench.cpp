// project() of a generated 1,000-spread document (two-page spreads on three layers, a master with
// a based-on master, guides on every page) beside svgscene::parse_document of its output.
#include "bench/projection/bench_package.h"

namespace {

using qv::bench::kDecl;
using qv::bench::kNs;
using qv::bench::part;

std::string page(const std::string& self, int x, const std::string& master, const std::string& guides) {
    return "<Page Self=\"" + self + "\" Name=\"" + self + "\" AppliedMaster=\"" + master +
           "\" GeometricBounds=\"0 0 800 600\" ItemTransform=\"1 0 0 1 " + std::to_string(x) +
           " -400\">" + guides + "</Page>";
}

std::string guides(const std::string& prefix) {
    return "<Guide Self=\"" + prefix + "v\" Orientation=\"Vertical\" Location=\"36.5\" ItemLayer=\"l1\"/>"
           "<Guide Self=\"" + prefix + "h\" Orientation=\"Horizontal\" Location=\"100.25\" ItemLayer=\"l2\" FitToPage=\"true\"/>";
}

std::string generated_package(int spreads) {
    qv::bench::PackageBuilder package;
    const auto add = [&](const std::string& path, const std::string& data) { package.add(path, data); };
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
    return package.bytes();
}

qv::bench::ModelFixture& fixture() {
    static qv::bench::ModelFixture f(generated_package(1000));
    return f;
}

void BM_Project1000Spreads(benchmark::State& state) {
    qv::bench::ModelFixture& f = fixture();
    idml::proxy::ProxyProjector projector({});
    qv::bench::project_loop(state, *f.model, projector);
    state.counters["spreads"] = projector.stats().spreads;
    state.counters["guides"] = projector.stats().guides_own + projector.stats().guides_master;
}
BENCHMARK(BM_Project1000Spreads)->Unit(benchmark::kMillisecond);

void BM_ParseProjection1000Spreads(benchmark::State& state) {
    qv::bench::ModelFixture& f = fixture();
    qv::bench::parse_loop(state, *f.model);
}
BENCHMARK(BM_ParseProjection1000Spreads)->Unit(benchmark::kMillisecond);

}  // namespace
