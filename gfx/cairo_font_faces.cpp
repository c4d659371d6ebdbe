#include "gfx/cairo_font_faces.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "gfx/typeface.h"

namespace gfx {

cairo_font_face_t* cairo_face_for(const Typeface& typeface) {
    static std::mutex lock;
    static auto* faces = new std::unordered_map<std::uint32_t, cairo_font_face_t*>();
    std::lock_guard<std::mutex> guard(lock);
    auto it = faces->find(typeface.unique_id());
    if (it != faces->end()) return it->second;
    cairo_font_face_t* face = nullptr;
    if (!typeface.file().empty()) {
        FcPattern* exact = FcPatternCreate();
        FcPatternAddString(exact, FC_FILE, reinterpret_cast<const FcChar8*>(typeface.file().c_str()));
        FcPatternAddInteger(exact, FC_INDEX, typeface.index());
        face = cairo_ft_font_face_create_for_pattern(exact);
        FcPatternDestroy(exact);
        if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            face = nullptr;
        }
    }
    faces->emplace(typeface.unique_id(), face);
    return face;
}

std::string cairo_variations_text(const Typeface& typeface) {
    std::string out;
    for (const VariationCoordinate& c : typeface.variations()) {
        char part[48];
        std::snprintf(part, sizeof part, "%c%c%c%c=%g", char(c.axis >> 24), char(c.axis >> 16),
                      char(c.axis >> 8), char(c.axis), double(c.value));
        if (!out.empty()) out += ',';
        out += part;
    }
    return out;
}

}  // namespace gfx
