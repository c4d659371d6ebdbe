#pragma once
// The bytes of a generated IDML package for the story benchmarks: the mimetype, a container
// that names designmap.xml, and the given parts in order; and the common case of one spread
// "s" holding the given page items and one story "u1" with the given body.
#include <string>
#include <utility>
#include <vector>

#include "idml/package/zip/zip_container.h"

namespace qv::bench {

inline const char* kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline const char* kIdPkgNs = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

inline std::string generated_idml(const std::vector<std::pair<std::string, std::string>>& parts) {
    const std::string container =
        std::string(kXmlDecl) +
        "<container version=\"1.0\" "
        "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
        "<rootfile full-path=\"designmap.xml\" media-type=\"text/xml\"/></rootfiles>"
        "</container>";
    std::vector<ucf_zip::Entry> entries(1);
    entries[0].path = "mimetype";
    entries[0].data = ucf_zip::kIdmlMediaType;
    entries[0].compression = ucf_zip::Compression::Stored;
    ucf_zip::Entry c;
    c.path = "META-INF/container.xml";
    c.data = container;
    entries.push_back(std::move(c));
    for (const auto& [path, text] : parts) {
        ucf_zip::Entry e;
        e.path = path;
        e.data = text;
        entries.push_back(std::move(e));
    }
    return ucf_zip::write_idml_archive(entries).bytes;
}

inline std::string one_story_idml(const std::string& spread_items, const std::string& story_body) {
    const std::string spread = std::string(kXmlDecl) + "<idPkg:Spread " + kIdPkgNs +
                               "><Spread Self=\"s\" ItemTransform=\"1 0 0 1 0 0\">" +
                               spread_items + "</Spread></idPkg:Spread>";
    const std::string designmap = std::string(kXmlDecl) + "<Document " + kIdPkgNs +
                                  " DOMVersion=\"19.0\" Self=\"d\">"
                                  "<idPkg:Spread src=\"Spreads/Spread_s.xml\"/>"
                                  "<idPkg:Story src=\"Stories/Story_u1.xml\"/></Document>";
    const std::string story = std::string(kXmlDecl) + "<idPkg:Story " + kIdPkgNs +
                              "><Story Self=\"u1\">" + story_body + "</Story></idPkg:Story>";
    return generated_idml({{"designmap.xml", designmap},
                           {"Spreads/Spread_s.xml", spread},
                           {"Stories/Story_u1.xml", story}});
}

}  // namespace qv::bench
