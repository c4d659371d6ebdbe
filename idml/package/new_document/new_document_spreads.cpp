#include "idml/package/new_document/new_document_spreads.h"

#include "idml/package/new_document/new_document_services.h"
#include "idml/package/package_part.h"

namespace idml {
namespace {

// Spreads are stacked downwards with this much pasteboard between them.
constexpr double kSpreadGap = 180;

bool right_to_left(const NewDocumentSettings& s) {
    return is_right_to_left_binding(s.page_binding);
}

double page_x(const NewDocumentSettings& s, bool left_page) {
    return page_x_in_spread(left_page, s.page_w_pt, right_to_left(s));
}

std::string translation(double x, double y) {
    return "1 0 0 1 " + format_number_g(x) + " " + format_number_g(y);
}

std::string point_text(double x, double y) { return format_number_g(x) + " " + format_number_g(y); }

}  // namespace

std::string newdoc_columns_positions(const NewDocumentSettings& s) {
    const int n = s.columns;
    const double g = s.gutter_pt;
    const double c = (s.page_w_pt - s.margin_inside - s.margin_outside - (n - 1) * g) / n;
    std::string out;
    for (int i = 0; i < n; ++i) {
        const double left = i * (c + g);
        if (i > 0) out += ' ';
        out += format_number_g(left) + " " + format_number_g(left + c);
    }
    return out;
}

std::string newdoc_margin_preference(const NewDocumentSettings& s, const std::string& indentation) {
    return indentation + "<MarginPreference" + int_attr("ColumnCount", s.columns) +
           number_attr("ColumnGutter", s.gutter_pt) + number_attr("Top", s.margin_top) +
           number_attr("Bottom", s.margin_bottom) + number_attr("Left", s.margin_inside) +
           number_attr("Right", s.margin_outside) + " ColumnDirection=\"Horizontal\"" +
           xml_attr("ColumnsPositions", newdoc_columns_positions(s)) + " />";
}

std::string newdoc_page(const NewDocumentSettings& s, const std::string& page_self,
                        const std::string& applied_master, bool left_page, int page_number) {
    const bool master_page = page_number == 0;
    std::string out = "\t\t<Page" + xml_attr("Self", page_self) + " TabOrder=\"\"" +
                      xml_attr("AppliedMaster", applied_master) +
                      " OverrideList=\"\" MasterPageTransform=\"1 0 0 1 0 0\"" +
                      xml_attr("Name", master_page ? "A" : std::to_string(page_number)) +
                      " AppliedTrapPreset=\"TrapPreset/$ID/kDefaultTrapStyleName\"" +
                      " GeometricBounds=\"0 0 " + point_text(s.page_h_pt, s.page_w_pt) + "\"" +
                      " ItemTransform=\"" + translation(page_x(s, left_page), -s.page_h_pt / 2) +
                      "\"";
    if (master_page) out += " AppliedAlternateLayout=\"n\"";
    out +=
        " LayoutRule=\"Off\" SnapshotBlendingMode=\"IgnoreLayoutSnapshots\" "
        "OptionalPage=\"false\" GridStartingPoint=\"TopOutside\" UseMasterGrid=\"true\">\n";
    out += "\t\t\t<Properties>\n";
    out += "\t\t\t\t<PageColor type=\"enumeration\">UseMasterColor</PageColor>\n";
    if (!master_page) {
        out += "\t\t\t\t<Descriptor type=\"list\">\n";
        out += "\t\t\t\t\t<ListItem type=\"string\"></ListItem>\n";
        out += "\t\t\t\t\t<ListItem type=\"enumeration\">Arabic</ListItem>\n";
        out += "\t\t\t\t\t<ListItem type=\"boolean\">true</ListItem>\n";
        out += "\t\t\t\t\t<ListItem type=\"boolean\">false</ListItem>\n";
        out += "\t\t\t\t\t<ListItem type=\"long\">" + std::to_string(page_number) + "</ListItem>\n";
        out += "\t\t\t\t\t<ListItem type=\"string\"></ListItem>\n";
        out += "\t\t\t\t</Descriptor>\n";
    }
    out += "\t\t\t</Properties>\n";
    out += newdoc_margin_preference(s, "\t\t\t") + "\n";
    const std::string grid =
        "\t\t\t<GridDataInformation FontStyle=\"Regular\" PointSize=\"12\" CharacterAki=\"0\" "
        "LineAki=\"9\" HorizontalScale=\"100\" VerticalScale=\"100\" "
        "LineAlignment=\"LeftOrTopLineJustify\" GridAlignment=\"AlignEmCenter\" "
        "CharacterAlignment=\"AlignEmCenter\">\n"
        "\t\t\t\t<Properties>\n"
        "\t\t\t\t\t<AppliedFont type=\"string\">Minion Pro</AppliedFont>\n"
        "\t\t\t\t</Properties>\n"
        "\t\t\t</GridDataInformation>";
    out += apply_base_fonts(grid, s, {}) + "\n";
    out += "\t\t</Page>";
    return out;
}

std::string newdoc_primary_text_frame(const NewDocumentSettings& s, const std::string& frame_self,
                                      const std::string& story_self,
                                      const std::string& previous_frame_self,
                                      const std::string& next_frame_self, bool left_page,
                                      const std::string& layer_self) {
    const double x = page_x(s, left_page);
    // The frame starts at the page's outside margin on a left page, mirrored for right-to-left.
    const bool outside_first = left_page != right_to_left(s);
    const double left_margin = outside_first ? s.margin_outside : s.margin_inside;
    const double w = s.page_w_pt - s.margin_inside - s.margin_outside;
    const double h = s.page_h_pt - s.margin_top - s.margin_bottom;

    std::string out =
        "\t\t<TextFrame" + xml_attr("Self", frame_self) + xml_attr("ParentStory", story_self) +
        xml_attr("PreviousTextFrame", previous_frame_self.empty() ? "n" : previous_frame_self) +
        xml_attr("NextTextFrame", next_frame_self.empty() ? "n" : next_frame_self);
    out +=
        " ContentType=\"TextType\" OverriddenPageItemProps=\"\" Visible=\"true\" "
        "Name=\"$ID/\" "
        "HorizontalLayoutConstraints=\"FlexibleDimension FixedDimension FlexibleDimension\" "
        "VerticalLayoutConstraints=\"FlexibleDimension FixedDimension FlexibleDimension\" "
        "GradientFillStart=\"0 0\" GradientFillLength=\"0\" GradientFillAngle=\"0\" "
        "GradientStrokeStart=\"0 0\" GradientStrokeLength=\"0\" GradientStrokeAngle=\"0\"";
    out += xml_attr("ItemLayer", layer_self);
    out +=
        " Locked=\"false\" LocalDisplaySetting=\"Default\" GradientFillHiliteLength=\"0\" "
        "GradientFillHiliteAngle=\"0\" GradientStrokeHiliteLength=\"0\" "
        "GradientStrokeHiliteAngle=\"0\" "
        "AppliedObjectStyle=\"ObjectStyle/$ID/[Normal Text Frame]\"";
    out +=
        " ItemTransform=\"" + translation(x + left_margin, -s.page_h_pt / 2 + s.margin_top) + "\"";
    out +=
        " ParentInterfaceChangeCount=\"\" TargetInterfaceChangeCount=\"\" "
        "LastUpdatedInterfaceChangeCount=\"\">\n";
    out +=
        "\t\t\t<Properties>\n\t\t\t\t<PathGeometry>\n"
        "\t\t\t\t\t<GeometryPathType PathOpen=\"false\">\n\t\t\t\t\t\t<PathPointArray>\n";
    const double points[4][2] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
    for (const auto& p : points) {
        const std::string at = point_text(p[0], p[1]);
        out += "\t\t\t\t\t\t\t<PathPointType Anchor=\"" + at + "\" LeftDirection=\"" + at +
               "\" RightDirection=\"" + at + "\" />\n";
    }
    out +=
        "\t\t\t\t\t\t</PathPointArray>\n\t\t\t\t\t</GeometryPathType>\n"
        "\t\t\t\t</PathGeometry>\n\t\t\t</Properties>\n";
    out += "\t\t\t<TextFramePreference" + int_attr("TextColumnCount", s.columns) +
           number_attr("TextColumnGutter", s.gutter_pt) + number_attr("TextColumnFixedWidth", w) +
           " TextColumnMaxWidth=\"0\" />\n";
    out +=
        "\t\t\t<TextWrapPreference Inverse=\"false\" ApplyToMasterPageOnly=\"false\" "
        "TextWrapSide=\"BothSides\" TextWrapMode=\"None\">\n"
        "\t\t\t\t<Properties>\n"
        "\t\t\t\t\t<TextWrapOffset Top=\"0\" Left=\"0\" Bottom=\"0\" Right=\"0\" />\n"
        "\t\t\t\t</Properties>\n"
        "\t\t\t</TextWrapPreference>\n";
    out += "\t\t</TextFrame>";
    return out;
}

std::string newdoc_master_spread_part(const NewDocumentSettings& s,
                                      const std::string& master_spread_self,
                                      const std::vector<std::string>& page_selfs,
                                      const std::vector<std::string>& frame_selfs,
                                      const std::string& story_self,
                                      const std::string& layer_self) {
    std::string body = "\t<MasterSpread" + xml_attr("Self", master_spread_self) +
                       " Name=\"A-Parent\" NamePrefix=\"A\" BaseName=\"Parent\" "
                       "ShowMasterItems=\"true\"" +
                       int_attr("PageCount", static_cast<int>(page_selfs.size())) +
                       " OverriddenPageItemProps=\"\"" +
                       xml_attr("PrimaryTextFrame", frame_selfs.empty() ? "n" : frame_selfs[0]) +
                       " ItemTransform=\"1 0 0 1 0 0\">\n";
    body +=
        "\t\t<Properties>\n\t\t\t<PageColor type=\"enumeration\">UseMasterColor</PageColor>\n"
        "\t\t</Properties>\n";
    for (std::size_t i = 0; i < page_selfs.size(); ++i) {
        body += newdoc_page(s, page_selfs[i], "n", i == 0 && s.facing, 0) + "\n";
    }
    for (std::size_t i = 0; i < frame_selfs.size(); ++i) {
        const std::string previous = i > 0 ? frame_selfs[i - 1] : std::string();
        const std::string next = i + 1 < frame_selfs.size() ? frame_selfs[i + 1] : std::string();
        body += newdoc_primary_text_frame(s, frame_selfs[i], story_self, previous, next,
                                          i == 0 && s.facing, layer_self) +
                "\n";
    }
    body += "\t</MasterSpread>";
    return new_part_xml("MasterSpread", body, "19.0");
}

std::string newdoc_spread_part(const NewDocumentSettings& s, const SpreadPlanEntry& plan,
                               const std::string& spread_self,
                               const std::string& master_spread_self,
                               const std::vector<std::string>& page_selfs) {
    std::string body = "\t<Spread" + xml_attr("Self", spread_self) +
                       " PageTransitionType=\"None\" PageTransitionDirection=\"NotApplicable\" "
                       "PageTransitionDuration=\"Medium\" ShowMasterItems=\"true\"" +
                       int_attr("PageCount", plan.page_count) +
                       int_attr("BindingLocation", plan.binding_at_one ? 1 : 0) +
                       " SpreadHidden=\"false\" AllowPageShuffle=\"true\" ItemTransform=\"" +
                       translation(0, (s.page_h_pt + kSpreadGap) * plan.spread_index) +
                       "\" FlattenerOverride=\"Default\">\n";
    body +=
        "\t\t<FlattenerPreference LineArtAndTextResolution=\"300\" "
        "GradientAndMeshResolution=\"150\" ClipComplexRegions=\"false\" "
        "ConvertAllStrokesToOutlines=\"false\" ConvertAllTextToOutlines=\"false\">\n"
        "\t\t\t<Properties>\n"
        "\t\t\t\t<RasterVectorBalance type=\"double\">50</RasterVectorBalance>\n"
        "\t\t\t</Properties>\n"
        "\t\t</FlattenerPreference>\n";
    for (std::size_t i = 0; i < page_selfs.size(); ++i) {
        const int p = plan.first_page + static_cast<int>(i);
        body += newdoc_page(s, page_selfs[i], master_spread_self, s.facing && p % 2 == 0, p) + "\n";
    }
    body += "\t</Spread>";
    return new_part_xml("Spread", body, "19.0");
}

}  // namespace idml
