#pragma once
// A small document for the resource tests: the model tests' package with a Resources/Graphic.xml
// of the given elements and colour settings on the designmap's Document element, plus a guard
// that restores the process-wide colour switches a test changed.

#include <string>

#include "idml/resources/colour_conversion.h"
#include "tests/idml/model/model_test_package.h"

namespace qv::test::resfx {

inline std::string graphic(const std::string& inner) {
    return std::string(modelfx::kDecl) + "<idPkg:Graphic " + modelfx::kNs +
           " DOMVersion=\"19.0\">\n" + inner + "</idPkg:Graphic>\n";
}

// The model tests' designmap with extra attributes on its Document element.
inline std::string designmap_with(const std::string& document_attrs) {
    std::string text = modelfx::designmap();
    const std::string self = "Self=\"d\"";
    text.replace(text.find(self), self.size(), self + " " + document_attrs);
    return text;
}

inline std::map<std::string, std::string> parts_with_graphic(const std::string& inner,
                                                             const std::string& doc_attrs = "") {
    auto parts = modelfx::with("Resources/Graphic.xml", graphic(inner));
    if (!doc_attrs.empty()) parts["designmap.xml"] = designmap_with(doc_attrs);
    return parts;
}

// Plain-formula CMYK for the test's life (so hand-computed values hold), restored afterwards.
struct UnmanagedCmyk {
    UnmanagedCmyk() { idml::set_cmyk_unmanaged(/*managed=*/false); }
    ~UnmanagedCmyk() {
        idml::set_cmyk_unmanaged(/*managed=*/true);
        idml::install_color_conversion_hook({});
    }
};

}  // namespace qv::test::resfx
