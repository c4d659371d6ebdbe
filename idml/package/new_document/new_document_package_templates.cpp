#include "idml/package/new_document/new_document_package_templates.h"

#include <array>
#include <string_view>

#include "idml/package/new_document/new_document_element_text.h"
#include "idml/package/new_document/new_document_part_text.h"

namespace idml {
namespace {

struct StockColor {
    std::string_view self;
    std::string_view model;
    std::string_view value;
    std::string_view override_kind;
    std::string_view name;
    std::string_view editable;
    std::string_view removable;
    std::string_view visible;
    std::string_view group_reference;
};

constexpr std::array<StockColor, 14> kColors = {{
    {"Color/Black", "Process", "0 0 0 100", "Specialblack", "Black", "false", "false", "true",
     "u18ColorGroupSwatch3"},
    {"Color/C=0 M=0 Y=100 K=0", "Process", "0 0 100 0", "Normal", "C=0 M=0 Y=100 K=0", "true",
     "true", "true", "u18ColorGroupSwatch6"},
    {"Color/C=0 M=100 Y=0 K=0", "Process", "0 100 0 0", "Normal", "C=0 M=100 Y=0 K=0", "true",
     "true", "true", "u18ColorGroupSwatch5"},
    {"Color/C=100 M=0 Y=0 K=0", "Process", "100 0 0 0", "Normal", "C=100 M=0 Y=0 K=0", "true",
     "true", "true", "u18ColorGroupSwatch4"},
    {"Color/C=100 M=90 Y=10 K=0", "Process", "100 90 10 0", "Normal", "C=100 M=90 Y=10 K=0", "true",
     "true", "true", "u18ColorGroupSwatch9"},
    {"Color/C=15 M=100 Y=100 K=0", "Process", "15 100 100 0", "Normal", "C=15 M=100 Y=100 K=0",
     "true", "true", "true", "u18ColorGroupSwatch7"},
    {"Color/C=75 M=5 Y=100 K=0", "Process", "75 5 100 0", "Normal", "C=75 M=5 Y=100 K=0", "true",
     "true", "true", "u18ColorGroupSwatch8"},
    {"Color/Cyan", "Process", "100 0 0 0", "Hiddenreserved", "Cyan", "false", "false", "false",
     "n"},
    {"Color/Magenta", "Process", "0 100 0 0", "Hiddenreserved", "Magenta", "false", "false",
     "false", "n"},
    {"Color/Paper", "Process", "0 0 0 0", "Specialpaper", "Paper", "true", "false", "true",
     "u18ColorGroupSwatch2"},
    {"Color/Registration", "Registration", "100 100 100 100", "Specialregistration", "Registration",
     "false", "false", "true", "u18ColorGroupSwatch1"},
    {"Color/Yellow", "Process", "0 0 100 0", "Hiddenreserved", "Yellow", "false", "false", "false",
     "n"},
    {"Color/u93", "Process", "0 0 0 100", "Normal", "$ID/", "true", "true", "false", "n"},
    {"Color/u95", "Process", "0 0 0 0", "Normal", "$ID/", "true", "true", "false", "n"},
}};

struct StockInk {
    std::string_view colour;
    std::string_view angle;
    std::string_view neutral_density;
    std::string_view trap_order;
};

constexpr std::array<StockInk, 4> kInks = {{{"Cyan", "75", "0.61", "1"},
                                            {"Magenta", "15", "0.76", "2"},
                                            {"Yellow", "0", "0.16", "3"},
                                            {"Black", "45", "1.7", "4"}}};

constexpr std::array<std::string_view, 18> kStrokeStyles = {
    "Triple_Stroke",     "ThickThinThick", "ThinThickThin", "ThickThick",    "ThickThin",
    "ThinThick",         "ThinThin",       "Japanese Dots", "White Diamond", "Left Slant Hash",
    "Right Slant Hash",  "Straight Hash",  "Wavy",          "Canned Dotted", "Canned Dashed 3x2",
    "Canned Dashed 4x4", "Dashed",         "Solid"};

std::string build_graphic() {
    std::string body;
    for (const StockColor& c : kColors) {
        body += template_element(1, "Color",
                                 {{"Self", c.self},
                                  {"Model", c.model},
                                  {"Space", "CMYK"},
                                  {"ColorValue", c.value},
                                  {"ColorOverride", c.override_kind},
                                  {"ConvertToHsb", "false"},
                                  {"AlternateSpace", "NoAlternateColor"},
                                  {"AlternateColorValue", ""},
                                  {"Name", c.name},
                                  {"ColorEditable", c.editable},
                                  {"ColorRemovable", c.removable},
                                  {"Visible", c.visible},
                                  {"SwatchCreatorID", "7937"},
                                  {"SwatchColorGroupReference", c.group_reference}}) +
                "\n";
    }
    for (const StockInk& ink : kInks) {
        const std::string self = "Ink/$ID/Process " + std::string(ink.colour);
        const std::string name = "$ID/Process " + std::string(ink.colour);
        body += template_element(1, "Ink",
                                 {{"Self", self},
                                  {"Name", name},
                                  {"Angle", ink.angle},
                                  {"ConvertToProcess", "false"},
                                  {"Frequency", "70"},
                                  {"NeutralDensity", ink.neutral_density},
                                  {"PrintInk", "true"},
                                  {"TrapOrder", ink.trap_order},
                                  {"InkType", "Normal"}}) +
                "\n";
    }
    body += template_element(1, "PastedSmoothShade",
                             {{"Self", "PastedSmoothShade/u96"},
                              {"ContentsVersion", "0"},
                              {"ContentsType", "ConstantShade"},
                              {"SpotColorList", ""},
                              {"ContentsEncoding", "Ascii64Encoding"},
                              {"ContentsMatrix", "1 0 0 1 0 0"},
                              {"Name", "$ID/"},
                              {"ColorEditable", "true"},
                              {"ColorRemovable", "true"},
                              {"Visible", "false"},
                              {"SwatchCreatorID", "7937"},
                              {"SwatchColorGroupReference", "n"}},
                             {"<Contents><![CDATA[AAAAAUBv4AAAAAAAAAAAAAAAAAAAAAAAAAAAAA==]]>"
                              "</Contents>"}) +
            "\n";
    body += template_element(1, "Swatch",
                             {{"Self", "Swatch/None"},
                              {"Name", "None"},
                              {"ColorEditable", "false"},
                              {"ColorRemovable", "false"},
                              {"Visible", "true"},
                              {"SwatchCreatorID", "7937"},
                              {"SwatchColorGroupReference", "u18ColorGroupSwatch0"}}) +
            "\n";
    body +=
        "\t<Gradient Self=\"Gradient/u94\" Type=\"Linear\" Name=\"$ID/\" "
        "ColorEditable=\"true\" ColorRemovable=\"true\" Visible=\"false\" "
        "SwatchCreatorID=\"7937\" SwatchColorGroupReference=\"n\">\n"
        "\t\t<GradientStop Self=\"u94GradientStop0\" StopColor=\"Color/u95\" "
        "Location=\"0\" />\n"
        "\t\t<GradientStop Self=\"u94GradientStop1\" StopColor=\"Color/Black\" "
        "Location=\"100\" Midpoint=\"50\" />\n"
        "\t</Gradient>\n";
    for (std::string_view name : kStrokeStyles) {
        body += "\t<StrokeStyle Self=\"StrokeStyle/$ID/" + std::string(name) + "\" Name=\"$ID/" +
                std::string(name) + "\" />\n";
    }
    return package_part_text("Graphic", body);
}

std::string build_tags() {
    return package_part_text(
        "Tags", template_element(1, "XMLTag", {{"Self", "XMLTag/Root"}, {"Name", "Root"}},
                                 {property_text("TagColor", "enumeration", "LightBlue")}) +
                    "\n");
}

}  // namespace

const std::string& new_container_xml() {
    static const std::string text =
        std::string(kNewDocumentXmlDeclaration) +
        "\n<container version=\"1.0\" "
        "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
        "\t<rootfiles>\n"
        "\t\t<rootfile full-path=\"designmap.xml\" media-type=\"text/xml\">\n"
        "\t\t</rootfile>\n"
        "\t</rootfiles>\n"
        "</container>\n";
    return text;
}

const std::string& new_graphic_xml() {
    static const std::string text = build_graphic();
    return text;
}

const std::string& new_tags_xml() {
    static const std::string text = build_tags();
    return text;
}

}  // namespace idml
