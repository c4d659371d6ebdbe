#pragma once
// A generated IDML package for the package-store benchmarks: `stories` story parts of varied
// text adding up to about `megabytes` MB uncompressed, with container, designmap and the styles
// part; every reference resolves.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/package/zip/zip_container.h"

namespace qv::bench {

inline std::string generated_package(int stories, std::size_t megabytes) {
    static const char* words[] = {"layout", "frame", "story", "paragraph", "baseline", "kerning",
                                  "spread",  "master", "swatch", "gutter", "column", "leading",
                                  "tracking", "glyph", "anchor", "bleed", "margin", "folio"};
    std::uint64_t seed = 88172645463325252ull;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    const std::size_t per_story = megabytes * 1000000 / static_cast<std::size_t>(stories);
    std::vector<ucf_zip::Entry> entries;
    auto add = [&](const std::string& path, std::string data, bool stored = false) {
        ucf_zip::Entry e;
        e.path = path;
        e.data = std::move(data);
        if (stored) e.compression = ucf_zip::Compression::Stored;
        entries.push_back(std::move(e));
    };
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string ns = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";
    add("mimetype", ucf_zip::kIdmlMediaType, true);
    add("META-INF/container.xml",
        decl + "<container version=\"1.0\" "
               "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n\t<rootfiles>\n\t\t"
               "<rootfile full-path=\"designmap.xml\" media-type=\"text/xml\"/>\n\t</rootfiles>\n"
               "</container>\n");
    std::string designmap = decl + "<Document " + ns + " DOMVersion=\"19.0\" Self=\"d\">\n"
                                   "\t<idPkg:Styles src=\"Resources/Styles.xml\"/>\n";
    for (int s = 0; s < stories; ++s)
        designmap += "\t<idPkg:Story src=\"Stories/Story_s" + std::to_string(s) + ".xml\"/>\n";
    add("designmap.xml", designmap + "</Document>\n");
    // The styles the stories apply (or an edit may apply), so that a validation finds nothing.
    add("Resources/Styles.xml",
        decl + "<idPkg:Styles " + ns + " DOMVersion=\"19.0\">\n\t<RootParagraphStyleGroup "
               "Self=\"rp\">\n\t\t<ParagraphStyle Self=\"ParagraphStyle/Body\" Name=\"Body\"/>\n"
               "\t</RootParagraphStyleGroup>\n\t<TOCStyle Self=\"TOCStyle/$ID/DefaultTOCStyleName\" "
               "Name=\"$ID/DefaultTOCStyleName\"/>\n</idPkg:Styles>\n");
    for (int s = 0; s < stories; ++s) {
        const std::string self = "s" + std::to_string(s);
        std::string text = decl + "<idPkg:Story " + ns + " DOMVersion=\"19.0\">\n\t<Story Self=\"" +
                           self + "\" AppliedTOCStyle=\"n\">\n";
        int paragraph = 0;
        while (text.size() < per_story) {
            text += "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n"
                    "\t\t\t<CharacterStyleRange PointSize=\"" +
                    std::to_string(8 + next() % 10) + "\">\n\t\t\t\t<Content>";
            for (int w = 0; w < 60; ++w) {
                text += words[next() % (sizeof words / sizeof *words)];
                text += w % 13 == 12 ? ". " : " ";
            }
            text += std::to_string(paragraph++) +
                    "</Content>\n\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n";
        }
        add("Stories/Story_" + self + ".xml", text + "\t</Story>\n</idPkg:Story>\n");
    }
    return ucf_zip::write_idml_archive(entries).bytes;
}

// The total of the entries' uncompressed sizes.
inline std::int64_t uncompressed_size(const std::string& bytes) {
    auto read = ucf_zip::read_archive(bytes, true, nullptr);
    std::int64_t total = 0;
    for (const auto& e : read.entries) total += static_cast<std::int64_t>(e.data.size());
    return total;
}

}  // namespace qv::bench
