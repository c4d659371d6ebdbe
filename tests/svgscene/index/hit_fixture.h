#pragma once
// A small proxy-SVG document for the canvas index tests: layers (one locked), a group, an effect
// node after its page item, a clip path, use of a symbol and of a plain element, a text frame,
// area text, an image and a guides layer.

#include <cstdint>
#include <string>

#include "svgscene/core/node.h"

namespace svgscene::test {

// The node id of the first element whose `id` attribute is `id`; 0 when none (or id empty).
inline std::uint64_t id_of(const Node& root, const std::string& id) {
    std::uint64_t found = 0;
    if (id.empty()) return 0;
    root.for_each_element([&](const Node& n) {
        if (!found && n.attr("id") == id) found = n.nid;
    });
    return found;
}

inline constexpr const char* kProxySvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="600" height="400">
<defs>
<clipPath id="cp1"><circle cx="150" cy="100" r="40"/></clipPath>
<symbol id="star" viewBox="0 0 10 10"><rect x="0" y="0" width="10" height="10"/><circle cx="5" cy="5" r="2" fill="blue"/></symbol>
<rect id="proto" x="0" y="0" width="20" height="10" fill="red"/>
</defs>
<g id="L1" class="ovra-idml-layer" data-idml-spread="sp1" data-ovra-layer-name="Layer 1" data-ovra-color="#4080ff">
<g id="grp" data-idml-self="u10" transform="translate(10,10)">
<rect id="r1" x="0" y="0" width="100" height="50" data-idml-self="u11"/>
<rect id="r2" x="50" y="20" width="100" height="50" fill="none" stroke="black" stroke-width="2"/>
</g>
<rect id="item" x="200" y="20" width="60" height="60" data-idml-self="u20"/>
<rect id="shadow" x="205" y="25" width="60" height="60" data-ovra-effect-of="u20"/>
<circle id="clipped" cx="150" cy="100" r="60" clip-path="url(#cp1)"/>
<use id="use1" xlink:href="#star" x="300" y="50" width="40" height="40"/>
<use id="use2" href="#proto" x="300" y="150"/>
<path id="tf" d="M 400 20 L 480 20 L 480 100 L 400 100 Z" fill="none" data-idml-self="u30" data-idml-kind="TextFrame" data-idml-graphic-frame="empty"/>
<text id="t1" x="400" y="40" data-ovra-area-shape="#tf" data-ovra-area="80,80" data-ovra-nid="n1">Hello<tspan id="ts1" data-ovra-nid="n2">x</tspan></text>
</g>
<g id="L2" class="ovra-idml-layer" data-ovra-locked="true"><rect id="lockedrect" x="0" y="0" width="600" height="400"/></g>
<g id="L3" class="ovra-idml-layer" data-ovra-color="#0f0"><ellipse id="e1" cx="100" cy="300" rx="50" ry="30"/><image id="img" x="200" y="250" width="80" height="60" transform="rotate(10 240 280)"/><polygon id="poly" points="350,250 450,250 450,350 350,350" fill="none" stroke="green" stroke-width="4"/></g>
<g id="ovra_guides_layer" data-ovra-guides-layer="1" data-ovra-locked="true" style="pointer-events:none">
<line id="guide1" data-ovra-guide="v" x1="120" y1="0" x2="120" y2="400"/>
<line id="guide2" data-ovra-guide="h" x1="0" y1="200" x2="600" y2="200"/>
</g>
</svg>)svg";

}  // namespace svgscene::test
