#pragma once
// How the projection asks about a link's file (the host answers from its link cache, the
// command-line render straight from the disk), and the placed graphics of a document with their
// links, as the render mode counts them.

#include <cstdint>
#include <string>
#include <vector>

namespace idml {

// What a probe found out about one link URI.
struct LinkProbeResult {
    bool probed = false;
    bool present = false;
    std::int64_t byte_size = -1;  // -1 when absent or not asked
    std::string resolved_path;
    std::string format;
    std::string modified;
};

// Answers the projection's questions about linked files. Implementations are shared between
// threads when they keep no state.
class LinkProbe {
public:
    virtual ~LinkProbe() = default;
    [[nodiscard]] virtual LinkProbeResult probe(const std::string& uri) const = 0;
};

// One placed graphic (Image, EPS, PDF, ImportedPage, WMF, PICT, SVG) of a page or master spread.
struct PlacedGraphicRecord {
    std::string link_self;  // Self of its Link element; empty without one
    std::string link_uri;   // LinkResourceURI; empty when it has no link
    bool embedded = false;  // its data travels inside the document
};

using PlacedGraphicList = std::vector<PlacedGraphicRecord>;

}  // namespace idml
