#include "text/composer/paragraph_prep_link.h"

namespace svgscene {

void finish_paragraph(ParaPrepIO& io) {
    if (io.preparer && io.result) io.preparer->publish_prepared(*io.result);
}

}  // namespace svgscene
