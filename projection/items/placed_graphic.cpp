#include "projection/items/placed_graphic.h"

#include <climits>
#include <cmath>
#include <string_view>

#include "idml/resources/gradient_svg.h"

namespace idml::proxy {

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool number_attr(const svgscene::Node& node, const char* name, double& out) {
    const svgscene::AttrValue value = node.attr_opt(name);
    return value.present && parse_number(value.value, out);
}

// Text content of an element: its text and CDATA children joined, the CDATA wrappers left out.
std::string element_text(const svgscene::Node& node) {
    std::string out;
    for (const svgscene::Node& child : node.children) {
        if (child.kind == svgscene::NodeKind::text) out += child.raw;
        if (child.kind != svgscene::NodeKind::cdata) continue;
        std::string_view raw = child.raw;
        if (raw.rfind("<![CDATA[", 0) == 0) raw.remove_prefix(9);
        if (raw.size() >= 3 && raw.substr(raw.size() - 3) == "]]>") raw.remove_suffix(3);
        out += raw;
    }
    return out;
}

}  // namespace

bool is_graphic_tag(std::string_view name) {
    return name == "Image" || name == "PDF" || name == "EPS" || name == "ImportedPage" || name == "PICT" ||
           name == "WMF" || name == "SVG";
}

const svgscene::Node* child_by_tag(const svgscene::Node* node, std::string_view name) {
    if (!node) return nullptr;
    for (const svgscene::Node& child : node->children)
        if (child.is_element() && svgscene::local_name(child.name) == name) return &child;
    return nullptr;
}

std::optional<std::int32_t> read_page_number(const std::string& text) {
    double value = 0;
    // A page number beyond the int range, or not finite, cannot be converted: it counts as absent.
    if (!parse_number(text, value) || !std::isfinite(value) || value < 1 || value >= 2147483648.0)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

FrameGraphicInfo read_frame_graphic(const PageItemModel& frame, std::int32_t* count) {
    if (count) *count = 0;
    const svgscene::Node* node = frame.node();
    if (!node) return {};
    const svgscene::Node* graphic = nullptr;
    for (const svgscene::Node& child : node->children) {
        if (!child.is_element() || !is_graphic_tag(svgscene::local_name(child.name))) continue;
        if (count) ++*count;
        if (!graphic) graphic = &child;
    }
    return graphic ? read_graphic_element(*graphic) : FrameGraphicInfo{};
}

FrameGraphicInfo read_graphic_element(const svgscene::Node& element) {
    FrameGraphicInfo info;
    const svgscene::Node* graphic = &element;
    if (!is_graphic_tag(svgscene::local_name(graphic->name))) return info;
    info.has_graphic = true;
    info.content_kind = std::string(svgscene::local_name(graphic->name));
    info.content_self = graphic->attr("Self");
    if (const svgscene::Node* pdf = child_by_tag(graphic, "PDFAttribute")) {
        if (const auto page = read_page_number(pdf->attr("PageNumber"))) info.pdf_page = *page;
        info.pdf_crop = pdf->attr("PDFCrop");
    }
    if (info.content_kind == "ImportedPage") {
        if (const auto page = read_page_number(graphic->attr("PageNumber"))) info.pdf_page = *page;
        const std::string crop = graphic->attr("ImportedPageCrop");
        if (!crop.empty()) info.pdf_crop = crop;
    }
    if (const svgscene::Node* clipping = child_by_tag(graphic, "ClippingPathSettings")) {
        info.clipping_type = clipping->attr("ClippingType");
        info.applied_path_name = clipping->attr("AppliedPathName");
    }
    const MatrixAttr matrix = read_matrix_attr(*graphic, "ItemTransform");
    info.item_transform = matrix.valid ? matrix.matrix : Mat2x3{};
    if (const svgscene::Node* props = child_by_tag(graphic, "Properties")) {
        if (const svgscene::Node* bounds = child_by_tag(props, "GraphicBounds")) {
            double l = 0, t = 0, r = 0, b = 0;
            if (number_attr(*bounds, "Left", l) && number_attr(*bounds, "Top", t) && number_attr(*bounds, "Right", r) &&
                number_attr(*bounds, "Bottom", b)) {
                info.left = l;
                info.top = t;
                info.right = r;
                info.bottom = b;
                info.has_bounds = r > l && b > t;
            }
        }
        if (const svgscene::Node* clip = child_by_tag(props, "ClippingPathGeometry"))
            info.has_clipping_path = parse_path_geometry(*clip, info.clipping_path);
        if (const svgscene::Node* contents = child_by_tag(props, "Contents"))
            info.embedded_contents = element_text(*contents);
    }
    if (const svgscene::Node* link = child_by_tag(graphic, "Link")) {
        info.link_self = link->attr("Self");
        info.link_uri = link->attr("LinkResourceURI");
        info.link_format = link->attr("LinkResourceFormat");
        info.stored_state = link->attr("StoredState");
    }
    return info;
}

std::optional<std::string> sniff_media_type(const std::string& base64) {
    unsigned char bytes[18] = {};
    std::size_t n = 0;
    unsigned bits = 0;
    int held = 0;
    for (char c : base64) {
        if (n >= sizeof bytes || c == '=') break;
        const int v = base64_value(c);
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<unsigned>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes[n++] = static_cast<unsigned char>((bits >> held) & 0xFF);
        }
    }
    const auto starts = [&](std::string_view magic, std::size_t at = 0) {
        if (n < at + magic.size()) return false;
        for (std::size_t i = 0; i < magic.size(); ++i)
            if (bytes[at + i] != static_cast<unsigned char>(magic[i])) return false;
        return true;
    };
    if (starts("\x89PNG\r\n\x1a\n")) return "image/png";
    if (starts("\xFF\xD8")) return "image/jpeg";
    if (n < 4) return std::nullopt;
    if (starts("GIF8")) return "image/gif";
    if (starts("RIFF") && starts("WEBP", 8)) return "image/webp";
    if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4))) return "image/tiff";
    if (starts("%PDF")) return "application/pdf";
    if (starts("8BPS")) return "image/vnd.adobe.photoshop";
    return std::nullopt;
}

std::string embedded_data_uri(const FrameGraphicInfo& info) {
    if (info.embedded_contents.empty()) return {};
    const std::string prefix = "data:";
    if (const auto sniffed = sniff_media_type(info.embedded_contents))
        return prefix + *sniffed + ";base64," + info.embedded_contents;
    const std::string hint = lower(info.link_format.empty() ? info.content_kind : info.link_format);
    const auto has = [&](const char* word) { return hint.find(word) != std::string::npos; };
    std::string type = "application/octet-stream";
    if (info.content_kind == "PDF" || has("pdf")) type = "application/pdf";
    else if (info.content_kind == "EPS") type = "application/postscript";
    else if (info.content_kind == "SVG" || has("svg")) type = "image/svg+xml";
    else if (has("tif")) type = "image/tiff";
    else if (has("png")) type = "image/png";
    else if (has("jpeg") || has("jpg")) type = "image/jpeg";
    else if (has("gif")) type = "image/gif";
    else if (has("photoshop") || has("psd")) type = "image/vnd.adobe.photoshop";
    else if (has("bitmap") || has("bmp")) type = "image/bmp";
    else if (has("heic") || has("heif")) type = "image/heic";
    return prefix + type + ";base64," + info.embedded_contents;
}

std::string graphic_clip_id(const std::string& frame_self) { return "idmlgfxclip_" + sanitize_id(frame_self); }

void mark_nested_self(std::string& text, std::size_t from) {
    static constexpr std::string_view kFrom = " data-idml-self=\"";
    static constexpr std::string_view kTo = " data-idml-nested-self=\"";
    if (from >= text.size()) return;
    std::size_t at = text.find(kFrom, from);
    if (at == std::string::npos) return;
    std::string tail;
    tail.reserve(text.size() - from + (text.size() - from) / 16);
    std::size_t copied = from;
    for (; at != std::string::npos; at = text.find(kFrom, at + kFrom.size())) {
        tail.append(text, copied, at - copied);
        tail.append(kTo);
        copied = at + kFrom.size();
    }
    tail.append(text, copied, std::string::npos);
    text.resize(from);
    text += tail;
}

}  // namespace idml::proxy
