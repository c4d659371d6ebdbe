// Reading the document's colour settings from designmap.xml.
#include "idml/resources/colour_settings.h"

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"

namespace idml {

ColorSettings read_color_settings(DocModel& model) {
    ColorSettings s;
    const PackageScene* package = model.package_scene();
    if (!package) return s;
    // part_root_element skips a leading processing instruction and refuses unusable parts.
    const svgscene::Node* document = model.part_root_element(package->table.designmap);
    if (!document) return s;
    s.cmyk_profile = document->attr("CMYKProfile");
    s.rgb_profile = document->attr("RGBProfile");
    s.solid_color_intent = document->attr("SolidColorIntent");
    s.after_blending_intent = document->attr("AfterBlendingIntent");
    s.default_image_intent = document->attr("DefaultImageIntent");
    s.rgb_policy = document->attr("RGBPolicy");
    s.cmyk_policy = document->attr("CMYKPolicy");
    return s;
}

}  // namespace idml
