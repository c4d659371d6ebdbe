#include "io/export/render_cli.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "foundation/c_locale_number.h"
#include "gfx/system_font_probe.h"
#include "idml/package/package_file.h"
#include "io/export/colour_hooks.h"
#include "io/export/raster_page.h"
#include "io/export/render_link_probe.h"
#include "platform/file_probe.h"
#include "svgscene/core/xml_reader.h"
#include "text/composer/compose_helpers.h"

namespace qv::render_cli {
namespace {

std::atomic<svgscene::PlacedGraphicProvider*> g_provider{nullptr};

const std::shared_ptr<idml::LinkProbe>& shared_link_probe() {
    static const std::shared_ptr<idml::LinkProbe> probe = std::make_shared<QvRenderLinkProbe>();
    return probe;
}

struct Arguments {
    std::string mode;
    std::string document;
    int page = 1;
    int size = 1024;
    std::string out;
    bool highlight = false;
};

bool has_value(int argc, const char* const* argv, int i) { return i + 1 < argc && argv[i + 1] != nullptr; }

int print_info(const LoadedDocument& doc, const ImageStats& s) {
    std::string json = "{\"pageCount\":" + std::to_string(doc.pages.size()) + ",\"pages\":[";
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        const RenderPage& p = doc.pages[i];
        if (i) json += ',';
        json += "{\"index\":" + std::to_string(i + 1) + ",\"name\":\"" + json_escape(p.pageName) +
                "\",\"w\":" + number_text(p.w) + ",\"h\":" + number_text(p.h) + "}";
    }
    json += "],\"images\":{";
    const std::pair<const char*, int> counters[] = {
        {"placed", s.placed},       {"embedded", s.embedded},       {"linked", s.linked},
        {"readable", s.readable},   {"unreadable", s.unreadable},   {"unavailable", s.unavailable},
        {"missing", s.missing},     {"withPreview", s.withPreview}, {"fromPreview", s.fromPreview},
        {"blank", s.blank}};
    bool first = true;
    for (const auto& [name, value] : counters) {
        if (!first) json += ',';
        first = false;
        json += std::string("\"") + name + "\":" + std::to_string(value);
    }
    json += "}}\n";
    std::fputs(json.c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

int render(const Arguments& args, LoadedDocument& doc) {
    if (args.out.empty()) return log("--render needs --out <file.png>");
    const auto count = static_cast<long long>(doc.pages.size());
    if (args.page < 1 || args.page > count)
        return log("page " + std::to_string(args.page) + " is outside 1.." + std::to_string(count));
    if (args.size < 16 || args.size > 8192)
        return log("--size " + std::to_string(args.size) + " is outside 16..8192");
    const RenderPage& page = doc.pages[std::size_t(args.page - 1)];
    const std::string page_no = std::to_string(args.page);
    if (!(page.w > 0) || !(page.h > 0)) return log("page " + page_no + " has a non-positive size");

    install_colour_hooks();
    // Until the document-model host sets it up, the render takes its helper count from the
    // environment and the machine itself.
    svgscene::set_compose_helper_count_from_environment();
    const RenderProjection projection = project_for_render(*doc.model, shared_link_probe());
    if (!projection.ok) return log("page " + page_no + " did not render: " + projection.error);
    const svgscene::Document scene = svgscene::parse_document(projection.svg);
    if (std::getenv("OVRA_RENDER_STATS") != nullptr)
        std::fprintf(stderr, "qv-render: projection stats\n  %s\n", projection.stats_text.c_str());

    svgexport::PdfPageRect rect;
    rect.x = page.x;
    rect.y = page.y;
    rect.w = page.w;
    rect.h = page.h;
    svgexport::RasterOptions options;
    options.dpi = args.size * 72.0 / std::max(page.w, page.h);
    options.white_background = true;
    options.highlight_substituted_fonts = args.highlight;
    svgexport::PlacedGraphics graphics;
    graphics.provider = g_provider.load();
    std::string png, error;
    if (!svgexport::render_page_png(scene, rect, options, folder_of(args.document), png, nullptr,
                                    nullptr, &error, &graphics, nullptr))
        return log("page " + page_no + " did not render: " + error);
    if (png.empty()) return log("the renderer produced no PNG bytes");

    const ImageStats s = image_stats(*doc.model, *doc.package);
    if (graphics.missing >= 1 && s.embedded + s.readable + s.fromPreview >= 1 &&
        graphics.provider == nullptr)
        return log("page " + page_no + " has " + std::to_string(graphics.missing) +
                   " placed graphic(s) that need the placed-graphics resolver; refusing to "
                   "write a preview without them");
    if (!write_file(args.out, png)) return log("cannot write " + args.out);

    std::fprintf(stderr,
                 "qv-render: immagini \xE2\x80\x94 %d piazzate (%d incorporate, %d linkate: %d "
                 "leggibili, %d illeggibili, %d non disponibili, %d mancanti); anteprime del "
                 "package: %d, usate %d; proiettate %d <image> (%d dall'anteprima, %d senza link, "
                 "%d senza cornice); disegnate %d, non aperte %d\n",
                 s.placed, s.embedded, s.linked, s.readable, s.unreadable, s.unavailable,
                 s.missing, s.withPreview, s.fromPreview, projection.images_projected,
                 projection.images_from_preview, projection.images_without_link,
                 projection.images_without_frame, graphics.drawn, graphics.missing);
    if (args.highlight) {
        std::size_t used = 0, substituted = 0, missing = 0;
        for (const idml::UsedFont& font : idml::used_fonts(*doc.model)) {
            if (!font.used_by_text) continue;
            ++used;
            const idml::FontResolution r = doc.font_resolver->resolve(font.family, font.style);
            if (r.kind == idml::FontResolutionKind::substituted) ++substituted;
            if (r.kind == idml::FontResolutionKind::missing) ++missing;
        }
        std::fprintf(stderr,
                     "qv-render: font \xE2\x80\x94 %zu usati dal testo, %zu sostituiti "
                     "(evidenziati), %zu mancanti senza ripiego\n",
                     used, substituted, missing);
    }
    return 0;
}

}  // namespace

void set_placed_graphics(svgscene::PlacedGraphicProvider* provider) { g_provider.store(provider); }

int usage() {
    std::fputs("usage: quorvel --pages  <doc.idml>\n"
               "       quorvel --info   <doc.idml>\n"
               "       quorvel --render <doc.idml> --page N --size S --out <out.png>\n"
               "                      [--highlight-substituted-fonts]\n",
               stderr);
    return 2;
}

int log(const std::string& message) {
    std::fprintf(stderr, "qv-render: %s\n", message.c_str());
    return 1;
}

int read_int(const char* text) {
    if (text == nullptr) return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' ||
           *text == '\v')
        ++text;
    const bool negative = *text == '-';
    if (*text == '+') ++text;
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value, 10);
    if (ec == std::errc::result_out_of_range) return negative ? INT_MIN : INT_MAX;
    if (ec != std::errc()) return 0;
    (void)ptr;
    return value;
}

bool load_document(const std::string& path, LoadedDocument& out, std::string& error) {
    std::string bytes;
    if (!read_file(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    if (bytes.empty()) {
        error = path + " is empty";
        return false;
    }
    out.package = std::make_unique<idml::PackageScene>();
    const idml::LoadResult loaded = out.package->load(bytes);
    if (!loaded.ok) {
        error = path + " is not a readable IDML package: " + loaded.error;
        return false;
    }
    out.model = std::make_unique<idml::DocModel>(out.package.get());
    out.font_resolver = std::make_unique<idml::FontResolver>(idml::system_font_probe());
    out.model->font_resolver = out.font_resolver.get();
    out.pages = page_chrome(*out.model);
    if (out.pages.empty()) {
        error = path + " projects no page";
        return false;
    }
    return true;
}

std::string json_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

std::string number_text(double value) {
    qv::CLocaleScope c_locale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

std::string folder_of(const std::string& path) {
    const std::size_t sep = path.find_last_of("/\\");
    if (path.empty() || sep == std::string::npos) return ".";
    if (sep == 0) return path.substr(0, 1);
    if (sep == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, sep);
}

bool read_file(const std::string& path, std::string& bytes) {
    if (path.empty()) return false;
    return idml::read_package_file(path, bytes).ok;
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    const bool ok = static_cast<bool>(file);
    file.close();
    if (!ok || file.fail()) {
        // Only a partial file goes: a device or FIFO named as the output is never unlinked.
        if (platform::is_regular_file(path)) std::remove(path.c_str());
        return false;
    }
    return true;
}

int run(int argc, const char* const* argv) {
    Arguments args;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string a = argv[i];
        if (a == "--pages" || a == "--info" || a == "--render") {
            if (!args.mode.empty()) return log("only one of --pages / --info / --render");
            if (!has_value(argc, argv, i)) return log(a + " needs the path of an .idml document");
            args.mode = a.substr(2);
            args.document = argv[++i];
        } else if (a == "--page") {
            if (!has_value(argc, argv, i)) return log("--page needs a 1-based page number");
            args.page = read_int(argv[++i]);
        } else if (a == "--size") {
            if (!has_value(argc, argv, i)) return log("--size needs a pixel size");
            args.size = read_int(argv[++i]);
        } else if (a == "--out") {
            if (!has_value(argc, argv, i)) return log("--out needs a destination path");
            args.out = argv[++i];
        } else if (a == "--highlight-substituted-fonts") {
            args.highlight = true;
        } else if (a == "-h" || a == "--help") {
            return usage();
        } else {
            return log("unknown argument: " + a);
        }
    }
    if (args.mode.empty() || args.document.empty()) return usage();

    LoadedDocument doc;
    std::string error;
    if (!load_document(args.document, doc, error)) return log(error);
    if (args.mode == "pages") {
        std::printf("%zu\n", doc.pages.size());
        std::fflush(stdout);
        return 0;
    }
    if (args.mode == "info") return print_info(doc, image_stats(*doc.model, *doc.package));
    return render(args, doc);
}

}  // namespace qv::render_cli
