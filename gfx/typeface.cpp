// Typefaces over HarfBuzz's OpenType functions: the blob is read once per file face and shared.
#include "gfx/typeface.h"

#include <hb-ot.h>
#include <hb.h>

#include <atomic>

namespace gfx {
namespace {

std::uint32_t next_typeface_id() {
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Typeface::~Typeface() {
    if (font_) hb_font_destroy(font_);
    if (face_) hb_face_destroy(face_);
}

std::shared_ptr<Typeface> Typeface::over_face(hb_face_t* face, std::string file, int index,
                                              TypefaceNames names,
                                              std::vector<VariationCoordinate> coords) {
    if (hb_face_get_glyph_count(face) == 0) {
        hb_face_destroy(face);
        return nullptr;
    }
    hb_face_make_immutable(face);
    std::shared_ptr<Typeface> t(new Typeface());
    t->id_ = next_typeface_id();
    t->file_ = std::move(file);
    t->index_ = index;
    t->names_ = std::move(names);
    t->face_ = face;
    t->upem_ = int(hb_face_get_upem(face));
    t->glyphs_ = int(hb_face_get_glyph_count(face));
    t->font_ = hb_font_create(face);
    hb_font_set_scale(t->font_, t->upem_, t->upem_);
    hb_ot_font_set_funcs(t->font_);
    if (!coords.empty()) {
        std::vector<hb_variation_t> vars;
        for (const VariationCoordinate& c : coords) vars.push_back({c.axis, c.value});
        hb_font_set_variations(t->font_, vars.data(), unsigned(vars.size()));
    }
    t->coords_ = std::move(coords);
    hb_font_make_immutable(t->font_);
    if (t->names_.family.empty()) {
        unsigned len = 256;
        char buf[256];
        if (hb_ot_name_get_utf8(face, HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY, HB_LANGUAGE_INVALID, &len,
                                buf) == 0) {
            len = 256;
            hb_ot_name_get_utf8(face, HB_OT_NAME_ID_FONT_FAMILY, HB_LANGUAGE_INVALID, &len, buf);
        }
        t->names_.family.assign(buf, len);
    }
    return t;
}

std::shared_ptr<Typeface> Typeface::make_from_file(const std::string& file, int index,
                                                   TypefaceNames names) {
    if (file.empty() || index < 0) return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) return nullptr;
    if (unsigned(index) >= hb_face_count(blob)) {
        hb_blob_destroy(blob);
        return nullptr;
    }
    hb_face_t* face = hb_face_create(blob, unsigned(index));
    hb_blob_destroy(blob);
    return over_face(face, file, index, std::move(names), {});
}

std::shared_ptr<Typeface> Typeface::make_from_data(std::string bytes, int index) {
    if (bytes.empty() || index < 0) return nullptr;
    auto* owned = new std::string(std::move(bytes));
    hb_blob_t* blob =
        hb_blob_create(owned->data(), unsigned(owned->size()), HB_MEMORY_MODE_READONLY, owned,
                       [](void* p) { delete static_cast<std::string*>(p); });
    if (unsigned(index) >= hb_face_count(blob)) {
        hb_blob_destroy(blob);
        return nullptr;
    }
    hb_face_t* face = hb_face_create(blob, unsigned(index));
    hb_blob_destroy(blob);
    return over_face(face, {}, index, {}, {});
}

std::string Typeface::table(std::uint32_t tag) const {
    hb_blob_t* blob = hb_face_reference_table(face_, tag);
    unsigned len = 0;
    const char* data = hb_blob_get_data(blob, &len);
    std::string out(data ? data : "", data ? len : 0);
    hb_blob_destroy(blob);
    return out;
}

std::vector<VariationAxis> Typeface::variation_axes() const {
    std::vector<VariationAxis> out;
    unsigned count = hb_ot_var_get_axis_count(face_);
    if (count == 0) return out;
    std::vector<hb_ot_var_axis_info_t> infos(count);
    hb_ot_var_get_axis_infos(face_, 0, &count, infos.data());
    for (unsigned i = 0; i < count; ++i) {
        out.push_back({infos[i].tag, infos[i].min_value, infos[i].default_value,
                       infos[i].max_value, (infos[i].flags & HB_OT_VAR_AXIS_FLAG_HIDDEN) != 0});
    }
    return out;
}

std::shared_ptr<Typeface> Typeface::with_variations(
    const std::vector<VariationCoordinate>& coords) const {
    if (hb_ot_var_get_axis_count(face_) == 0) return nullptr;
    return over_face(hb_face_reference(face_), file_, index_, names_, coords);
}

}  // namespace gfx
