#pragma once
// Stamping the export resolution into encoded images: the JFIF density of a JPEG and a pHYs
// chunk right after the IHDR of a PNG. Used by the raster page exporter after encoding.

#include <string>

namespace svgexport {

// Sets units to dots per inch and both densities to `dpi` (rounded, 1..65535) in the first JFIF
// APP0 segment before the scan. True without change for a dpi not above 0; false when there is
// no such segment (the bytes are then unchanged).
[[nodiscard]] bool set_jfif_density(std::string& bytes, double dpi);

// Replaces every pHYs chunk between IHDR and the first IDAT by one after IHDR carrying `dpi` in
// pixels per metre. True without change for a dpi not above 0; false (bytes unchanged) when the
// data does not start with a PNG signature and a whole IHDR chunk.
[[nodiscard]] bool set_png_density(std::string& bytes, double dpi);

}  // namespace svgexport
