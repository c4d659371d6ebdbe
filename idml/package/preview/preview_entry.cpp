// Preview entries, their index text and the pure helpers around them.
#include "idml/package/preview/preview_entry.h"

#include <algorithm>

#include "foundation/base64.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/package_scene.h"
#include "idml/package/xml_text.h"
#include "idml/package/zip/zip_container.h"
#include "svgscene/core/number_text.h"

namespace idml {

namespace {

void add_attr(std::string& out, const char* name, const std::string& value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += qv::xml_escape(value);
    out += '"';
}

}  // namespace

std::string PreviewEntry::image_path() const { return kPreviewsFolder + File; }

bool PreviewEntry::valid() const {
    if (LinkSelf.empty() || File.empty() || PixelWidth <= 0 || PixelHeight <= 0) return false;
    // The name comes from the index as written: it must stay a single segment inside the
    // previews folder and never name the index, or storing and removing would touch other parts.
    if (File.find('/') != std::string::npos || File == "index.xml") return false;
    return ucf_zip::entry_name_creation_problem(image_path()).empty();
}

std::string preview_file_extension(const std::string& mime) {
    if (mime == "image/png") return ".png";
    if (mime == "image/tiff") return ".tif";
    if (mime == "image/gif") return ".gif";
    if (mime == "image/vnd.adobe.photoshop") return ".psd";
    return ".jpg";
}

std::string preview_file_name(const std::string& link_self, const std::string& mime) {
    static const char hex[] = "0123456789ABCDEF";
    std::string name;
    name.reserve(link_self.size() + 5);
    for (char ch : link_self) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c == '%' || c < 0x20 || c == 0x7F) {
            name += '%';
            name += hex[c >> 4];
            name += hex[c & 15];
        } else {
            name += ch;
        }
    }
    return name + preview_file_extension(mime);
}

std::string preview_entry_xml(const PreviewEntry& e) {
    std::string out = "<Preview";
    add_attr(out, "LinkSelf", e.LinkSelf);
    add_attr(out, "File", e.File);
    if (!e.Mime.empty()) add_attr(out, "Mime", e.Mime);
    out += " PixelWidth=\"" + std::to_string(e.PixelWidth) + "\"";
    out += " PixelHeight=\"" + std::to_string(e.PixelHeight) + "\"";
    out += " Ppi=\"" + format_number_g(e.Ppi) + "\"";
    if (!e.SourceURI.empty()) add_attr(out, "SourceURI", e.SourceURI);
    if (!e.SourceBytes.empty()) add_attr(out, "SourceBytes", e.SourceBytes);
    if (!e.SourceStamp.empty()) add_attr(out, "SourceStamp", e.SourceStamp);
    return out + "/>";
}

std::string preview_entry_xml(const PreviewEntry& e, const std::string& data) {
    std::string out = preview_entry_xml(e);
    out.resize(out.size() - 2);
    out += " Data=\"" + qvwin::base64_encode(data) + "\"/>";
    return out;
}

std::string previews_index_xml(PreviewList entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PreviewEntry& a, const PreviewEntry& b) { return a.LinkSelf < b.LinkSelf; });
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    out += std::string("<qvPreviews:Previews xmlns:qvPreviews=\"") + kPreviewsNamespace +
           "\" Version=\"1\">";
    for (const PreviewEntry& e : entries) out += "\n\t" + preview_entry_xml(e);
    return out + "\n</qvPreviews:Previews>\n";
}

PreviewList parse_preview_entries(const svgscene::Node* root) {
    PreviewList list;
    if (!root) return list;
    for (const svgscene::Node& c : root->children) {
        if (!c.is_element() || svgscene::local_name(c.name) != "Preview") continue;
        PreviewEntry e;
        e.LinkSelf = c.attr("LinkSelf");
        e.File = c.attr("File");
        e.Mime = c.attr("Mime");
        e.PixelWidth = leading_number(c.attr("PixelWidth"));
        e.PixelHeight = leading_number(c.attr("PixelHeight"));
        double ppi = 0;
        if (svgscene::read_leading_number(c.attr("Ppi"), ppi) > 0) e.Ppi = ppi;
        e.SourceURI = c.attr("SourceURI");
        e.SourceBytes = c.attr("SourceBytes");
        e.SourceStamp = c.attr("SourceStamp");
        if (e.valid()) list.push_back(std::move(e));
    }
    return list;
}

const PreviewEntry* find_preview(const PreviewList& list, const std::string& self) {
    if (self.empty()) return nullptr;
    for (const PreviewEntry& e : list)
        if (e.LinkSelf == self) return &e;
    return nullptr;
}

PreviewEntry preview_entry_from_image(const PreviewImage& image, const std::string& self,
                                      const std::string& source_uri) {
    PreviewEntry e;
    e.LinkSelf = self;
    e.File = preview_file_name(self, image.mime);
    e.Mime = image.mime.empty() ? "image/jpeg" : image.mime;
    e.PixelWidth = image.pixel_width;
    e.PixelHeight = image.pixel_height;
    e.Ppi = image.ppi;
    e.SourceURI = source_uri;
    e.SourceBytes = image.source_bytes;
    e.SourceStamp = image.source_stamp;
    return e;
}

PreviewRasterPlan preview_raster_plan(std::int32_t pixel_width, std::int32_t pixel_height,
                                      double placed_width, double placed_height) {
    PreviewRasterPlan plan;
    if (pixel_width <= 0 || pixel_height <= 0 || !(placed_width > 0) || !(placed_height > 0))
        return plan;
    plan.width = pixel_width;
    plan.height = pixel_height;
    while (std::max(plan.width, plan.height) > 512 && plan.factor < 8) {
        plan.factor *= 2;
        plan.width = std::max(1, pixel_width / plan.factor);
        plan.height = std::max(1, pixel_height / plan.factor);
    }
    plan.ok = true;
    plan.ppi = plan.width * 72.0 / placed_width;
    return plan;
}

std::string base64_decode(const std::string& text) {
    std::string out;
    std::uint32_t bits = 0;
    int pending = 0;
    for (char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else if (ch == '=') break;
        else if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;
        else return {};
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            out += static_cast<char>((bits >> pending) & 0xFF);
        }
    }
    return out;
}

}  // namespace idml
