#pragma once
// The fixed parts of every new document: META-INF/container.xml, Resources/Graphic.xml (the
// stock colours, inks, swatch, gradient and stroke styles) and XML/Tags.xml.

#include <string>

namespace idml {

[[nodiscard]] const std::string& new_container_xml();
[[nodiscard]] const std::string& new_graphic_xml();
[[nodiscard]] const std::string& new_tags_xml();

}  // namespace idml
