// The fill and stroke settings in effect for a page item, read through the object-style cascade.

#include "idml/model/doc_model.h"
#include "idml/model/object_style_cascade.h"

namespace idml {

namespace {

std::string cascaded(const PageItemModel& item, const char* name) {
    if (!item.model) return {};
    return resolve_item_attr(*item.model, item, name).value;
}

}  // namespace

std::string PageItemModel::fill_color() const { return cascaded(*this, "FillColor"); }
std::string PageItemModel::stroke_color() const { return cascaded(*this, "StrokeColor"); }
std::string PageItemModel::stroke_type() const { return cascaded(*this, "StrokeType"); }
std::string PageItemModel::stroke_alignment() const { return cascaded(*this, "StrokeAlignment"); }

std::optional<double> PageItemModel::stroke_weight() const {
    double value = 0;
    if (!parse_number(cascaded(*this, "StrokeWeight"), value)) return std::nullopt;
    return value;
}

}  // namespace idml
