// project() of a generated 200-spread document holding 20,000 shapes (dashed and dotted strokes,
// rounded corners, gradient swatches, arrowheads) and a two-page master of 200 items shown on
// every page, beside svgscene::parse_document of its output; and mark_screen_only over
// nonprinting groups of 1, 2.5 and 5 MB, whose time must grow linearly with the size.
#include "bench/projection/bench_package.h"
#include "projection/items/screen_only.h"

namespace {

using qv::bench::kDecl;
using qv::bench::kNs;
using qv::bench::part;

std::string page(const std::string& self, int x, const std::string& master) {
    return "<Page Self=\"" + self + "\" Name=\"" + self + "\" AppliedMaster=\"" + master +
           "\" GeometricBounds=\"0 0 800 600\" ItemTransform=\"1 0 0 1 " + std::to_string(x) + " -400\"/>";
}

std::string geometry(int x, int y, int w, int h, bool open) {
    auto point = [](int px, int py) {
        const std::string a = std::to_string(px) + " " + std::to_string(py);
        return "<PathPointType Anchor=\"" + a + "\" LeftDirection=\"" + a + "\" RightDirection=\"" + a + "\"/>";
    };
    std::string out = "<Properties><PathGeometry><GeometryPathType PathOpen=\"" + std::string(open ? "true" : "false") +
                      "\"><PathPointArray>";
    out += open ? point(x, y) + point(x + w, y + h)
                : point(x, y) + point(x, y + h) + point(x + w, y + h) + point(x + w, y);
    return out + "</PathPointArray></GeometryPathType></PathGeometry></Properties>";
}

// One of four shape styles by index: a dashed rounded rectangle, a gradient oval, a dotted line
// with arrowheads, a half-opaque polygon.
std::string shape(const std::string& self, int i) {
    const int x = -580 + (i * 37) % 1100, y = -380 + (i * 53) % 700;
    switch (i % 4) {
    case 0:
        return "<Rectangle Self=\"" + self + "\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\" FillColor=\"Color/C\""
               " StrokeColor=\"Color/K\" StrokeWeight=\"2\" StrokeType=\"StrokeStyle/$ID/Dashed\""
               " CornerOption=\"RoundedCorner\" CornerRadius=\"6\">" + geometry(x, y, 60, 40, false) + "</Rectangle>";
    case 1:
        return "<Oval Self=\"" + self + "\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\" FillColor=\"Gradient/G\">" +
               geometry(x, y, 30, 30, false) + "</Oval>";
    case 2:
        return "<GraphicLine Self=\"" + self + "\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\" StrokeColor=\"Color/K\""
               " StrokeWeight=\"1\" StrokeType=\"StrokeStyle/$ID/Canned Dotted\" LeftLineEnd=\"CircleArrowHead\""
               " RightLineEnd=\"TriangleArrowHead\">" + geometry(x, y, 80, 20, true) + "</GraphicLine>";
    default:
        return "<Polygon Self=\"" + self + "\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\" FillColor=\"Color/K\">"
               "<TransparencySetting><BlendingSetting Opacity=\"50\" BlendMode=\"Multiply\"/></TransparencySetting>" +
               geometry(x, y, 20, 50, false) + "</Polygon>";
    }
}

std::string generated_package(int spreads, int shapes_per_spread, int master_items) {
    qv::bench::PackageBuilder package;
    const auto add = [&](const std::string& path, const std::string& data) { package.add(path, data); };
    std::string designmap = std::string(kDecl) + "<Document " + kNs + " DOMVersion=\"19.0\" Self=\"d\">"
                            "<idPkg:Graphic src=\"Resources/Graphic.xml\"/>"
                            "<idPkg:Preferences src=\"Resources/Preferences.xml\"/>"
                            "<Layer Self=\"l1\" Name=\"One\"/>"
                            "<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_ma.xml\"/>";
    add("Resources/Graphic.xml",
        std::string(kDecl) + "<idPkg:Graphic " + kNs + " DOMVersion=\"19.0\">"
                             "<Color Self=\"Color/C\" Space=\"CMYK\" ColorValue=\"100 0 0 0\"/>"
                             "<Color Self=\"Color/K\" Space=\"CMYK\" ColorValue=\"0 0 0 100\"/>"
                             "<Gradient Self=\"Gradient/G\" Type=\"Linear\"><GradientStop StopColor=\"Color/C\" Location=\"0\"/>"
                             "<GradientStop StopColor=\"Color/K\" Location=\"100\"/></Gradient></idPkg:Graphic>\n");
    add("Resources/Preferences.xml",
        std::string(kDecl) + "<idPkg:Preferences " + kNs + " DOMVersion=\"19.0\"><DocumentPreference FacingPages=\"true\"/>"
                             "<PasteboardPreference PasteboardMargins=\"72 36\"/></idPkg:Preferences>\n");
    std::string master_body = page("mal", -600, "") + page("mar", 0, "");
    for (int i = 0; i < master_items; ++i) master_body += shape("m" + std::to_string(i), i);
    add("MasterSpreads/MasterSpread_ma.xml", part("MasterSpread", "ma", "1 0 0 1 0 0", master_body, " Name=\"A-Master\""));
    for (int i = 0; i < spreads; ++i) {
        const std::string s = "s" + std::to_string(i);
        designmap += "<idPkg:Spread src=\"Spreads/Spread_" + s + ".xml\"/>";
        std::string body = page(s + "a", -600, "ma") + page(s + "b", 0, "ma");
        for (int k = 0; k < shapes_per_spread; ++k) body += shape(s + "_" + std::to_string(k), k + i);
        add("Spreads/Spread_" + s + ".xml", part("Spread", s, "1 0 0 1 0 " + std::to_string(i * 900), body));
    }
    designmap += "</Document>\n";
    add("designmap.xml", designmap);
    return package.bytes();
}

qv::bench::ModelFixture& fixture() {
    static qv::bench::ModelFixture f(generated_package(200, 100, 200));
    return f;
}

void BM_Project20000Shapes(benchmark::State& state) {
    qv::bench::ModelFixture& f = fixture();
    idml::proxy::ProxyProjector projector({});
    qv::bench::project_loop(state, *f.model, projector);
    state.counters["items"] = projector.stats().items;
    state.counters["master_items"] = projector.stats().master_items;
}
BENCHMARK(BM_Project20000Shapes)->Unit(benchmark::kMillisecond);

void BM_ParseProjection20000Shapes(benchmark::State& state) {
    qv::bench::ModelFixture& f = fixture();
    qv::bench::parse_loop(state, *f.model);
}
BENCHMARK(BM_ParseProjection20000Shapes)->Unit(benchmark::kMillisecond);

// A nonprinting group of `bytes` of one start tag per short line, as a long story's lines and runs.
void BM_MarkScreenOnly(benchmark::State& state) {
    std::string group = "<g data-idml-self=\"np\">\n";
    while (group.size() < static_cast<std::size_t>(state.range(0)))
        group += "  <tspan x=\"12.5\" y=\"40\">run of text</tspan>\n";
    group += "</g>\n";
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = group;
        state.ResumeTiming();
        idml::proxy::mark_screen_only(text, 0);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(group.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MarkScreenOnly)->Arg(1 << 20)->Arg(5 << 19)->Arg(5 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
