#include "idml/package/new_document/new_document_assembly.h"

#include <array>
#include <charconv>

#include "idml/package/new_document/new_document_element_text.h"
#include "idml/package/new_document/new_document_fonts.h"
#include "idml/package/new_document/new_document_package_templates.h"
#include "idml/package/new_document/new_document_part_text.h"
#include "idml/package/new_document/new_document_preferences.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/new_document/new_document_spreads.h"
#include "idml/package/new_document/new_document_stories.h"
#include "idml/package/new_document/new_document_text_functions.h"

namespace idml {

std::string mint_self(std::uint32_t& counter) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, counter, 16).ptr;
    ++counter;
    return "u" + std::string(buf, end);
}

std::string document_uuid_from_text(const std::string& text) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t h1 = 0xcbf29ce484222325ULL;
    std::uint64_t h2 = 0x9dcb1e4a7f2d6b03ULL;
    for (unsigned char c : text) {
        h1 = (h1 ^ c) * kPrime;
        h2 = (h2 ^ c) * kPrime;
    }
    h2 = (h2 ^ 0x1FU) * kPrime;
    std::array<unsigned char, 16> bytes{};
    for (int i = 0; i < 8; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(h1 >> (56 - 8 * i));
        bytes[static_cast<std::size_t>(8 + i)] = static_cast<unsigned char>(h2 >> (56 - 8 * i));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

std::string write_new_metadata(const NewDocumentSettings& settings) {
    const std::string uuid = document_uuid_from_text(settings.doc_id_seed);
    std::string out = std::string(kNewDocumentXmlDeclaration) + "\n";
    out += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
    out += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n";
    out += "   <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
    out += "      <rdf:Description rdf:about=\"\"\n";
    out += "            xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n";
    out += "            xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n";
    out += "            xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\">\n";
    out += "         <dc:format>application/x-indesign</dc:format>\n";
    out += "         <xmp:CreatorTool>Quorvel</xmp:CreatorTool>\n";
    out += "         <xmpMM:InstanceID>xmp.iid:" + uuid + "</xmpMM:InstanceID>\n";
    out += "         <xmpMM:DocumentID>xmp.did:" + uuid + "</xmpMM:DocumentID>\n";
    out += "         <xmpMM:OriginalDocumentID>xmp.did:" + uuid + "</xmpMM:OriginalDocumentID>\n";
    out += "         <xmpMM:RenditionClass>default</xmpMM:RenditionClass>\n";
    out += "      </rdf:Description>\n";
    out += "   </rdf:RDF>\n";
    out += "</x:xmpmeta>\n";
    out += "<?xpacket end=\"r\"?>";
    return out;
}

std::string write_new_designmap(const NewDocumentSettings& s, const NewDocumentIds& ids) {
    std::string out = std::string(kNewDocumentXmlDeclaration) + "\n";
    out +=
        "<?aid style=\"50\" type=\"document\" readerVersion=\"6.0\" featureSet=\"257\" "
        "product=\"19.0(151)\" ?>\n";
    const std::string story_list = ids.story_self.empty()
                                       ? ids.backing_story_self
                                       : ids.backing_story_self + " " + ids.story_self;
    out += std::string("<Document xmlns:idPkg=\"") + kIdmlPackagingNamespace +
           "\" DOMVersion=\"19.0\" Self=\"d\"" + xml_attr("StoryList", story_list) +
           xml_attr("Name", s.name) + " ZeroPoint=\"0 0\"" +
           xml_attr("ActiveLayer", ids.layer_self) +
           " SolidColorIntent=\"UseColorSettings\" AfterBlendingIntent=\"UseColorSettings\" "
           "DefaultImageIntent=\"UseColorSettings\" RGBPolicy=\"ConvertToWorkingSpace\" "
           "CMYKPolicy=\"ConvertToWorkingSpace\" AccurateLABSpots=\"false\">\n";
    out += "\t" + language_element_text("$ID/English: UK") + "\n";
    out += "\t<idPkg:Graphic src=\"Resources/Graphic.xml\" />\n";
    out += "\t<idPkg:Fonts src=\"Resources/Fonts.xml\" />\n";
    out += "\t<idPkg:Styles src=\"Resources/Styles.xml\" />\n";
    out +=
        "\t<NumberingList Self=\"NumberingList/$ID/[Default]\" Name=\"$ID/[Default]\" "
        "ContinueNumbersAcrossStories=\"false\" ContinueNumbersAcrossDocuments=\"false\" />\n";
    const std::string named_grid =
        "\t<NamedGrid Self=\"NamedGrid/$ID/[Page Grid]\" Name=\"$ID/[Page Grid]\">\n"
        "\t\t<GridDataInformation FontStyle=\"Regular\" PointSize=\"12\" CharacterAki=\"0\" "
        "LineAki=\"9\" HorizontalScale=\"100\" VerticalScale=\"100\" "
        "LineAlignment=\"LeftOrTopLineJustify\" GridAlignment=\"AlignEmCenter\" "
        "CharacterAlignment=\"AlignEmCenter\">\n"
        "\t\t\t<Properties>\n"
        "\t\t\t\t<AppliedFont type=\"string\">Minion Pro</AppliedFont>\n"
        "\t\t\t</Properties>\n"
        "\t\t</GridDataInformation>\n"
        "\t</NamedGrid>";
    out += apply_base_fonts(named_grid, s, {}) + "\n";
    out += "\t<idPkg:Preferences src=\"Resources/Preferences.xml\" />\n";
    out += "\t<idPkg:Tags src=\"XML/Tags.xml\" />\n";
    out += "\t<Layer" + xml_attr("Self", ids.layer_self) +
           " Name=\"Layer 1\" Visible=\"true\" Locked=\"false\" IgnoreWrap=\"false\" "
           "ShowGuides=\"true\" LockGuides=\"false\" UI=\"true\" Expendable=\"true\" "
           "Printable=\"true\">\n"
           "\t\t<Properties>\n"
           "\t\t\t<LayerColor type=\"enumeration\">LightBlue</LayerColor>\n"
           "\t\t</Properties>\n"
           "\t</Layer>\n";
    out += "\t<idPkg:MasterSpread" + xml_attr("src", ids.master_spread_path) + " />\n";
    for (const std::string& path : ids.spread_paths) {
        out += "\t<idPkg:Spread" + xml_attr("src", path) + " />\n";
    }
    out += "\t<Section" + xml_attr("Self", ids.section_self) + int_attr("Length", s.page_count) +
           " Name=\"\"";
    if (s.start_page_number == 1) {
        out += " ContinueNumbering=\"true\"";
    } else {
        out += " ContinueNumbering=\"false\"" + int_attr("PageNumberStart", s.start_page_number);
    }
    out += " IncludeSectionPrefix=\"false\" Marker=\"\"" +
           xml_attr("PageStart", ids.first_page_self) + " SectionPrefix=\"\">\n" +
           "\t\t<Properties>\n"
           "\t\t\t<PageNumberStyle type=\"enumeration\">Arabic</PageNumberStyle>\n"
           "\t\t</Properties>\n"
           "\t</Section>\n";
    out +=
        "\t<DocumentUser Self=\"dDocumentUser0\" UserName=\"$ID/Unknown User Name\">\n"
        "\t\t<Properties>\n"
        "\t\t\t<UserColor type=\"enumeration\">Gold</UserColor>\n"
        "\t\t</Properties>\n"
        "\t</DocumentUser>\n";
    out += "\t<idPkg:BackingStory src=\"XML/BackingStory.xml\" />\n";
    if (!ids.story_path.empty())
        out += "\t<idPkg:Story" + xml_attr("src", ids.story_path) + " />\n";
    out +=
        "\t<ColorGroup Self=\"ColorGroup/[Root Color Group]\" Name=\"[Root Color Group]\" "
        "IsRootColorGroup=\"true\">\n";
    static constexpr std::array<const char*, 10> kSwatches = {"Swatch/None",
                                                              "Color/Registration",
                                                              "Color/Paper",
                                                              "Color/Black",
                                                              "Color/C=100 M=0 Y=0 K=0",
                                                              "Color/C=0 M=100 Y=0 K=0",
                                                              "Color/C=0 M=0 Y=100 K=0",
                                                              "Color/C=15 M=100 Y=100 K=0",
                                                              "Color/C=75 M=5 Y=100 K=0",
                                                              "Color/C=100 M=90 Y=10 K=0"};
    for (std::size_t i = 0; i < kSwatches.size(); ++i) {
        out += "\t\t<ColorGroupSwatch Self=\"u18ColorGroupSwatch" + std::to_string(i) +
               "\" SwatchItemRef=\"" + kSwatches[i] + "\" />\n";
    }
    out += "\t</ColorGroup>\n";
    out += "</Document>\n";
    return out;
}

std::vector<NewDocumentPart> assemble_new_document_texts(const NewDocumentSettings& s) {
    std::uint32_t counter = kFirstMintedSelf;
    NewDocumentIds ids;
    ids.layer_self = mint_self(counter);
    ids.backing_story_self = mint_self(counter);
    ids.section_self = mint_self(counter);
    const std::string master_spread_self = mint_self(counter);
    std::vector<std::string> master_page_selfs;
    for (int i = 0; i < (s.facing ? 2 : 1); ++i) master_page_selfs.push_back(mint_self(counter));
    std::vector<std::string> frame_selfs;
    if (s.primary_text_frame) {
        for (std::size_t i = 0; i < master_page_selfs.size(); ++i) {
            frame_selfs.push_back(mint_self(counter));
        }
        ids.story_self = mint_self(counter);
        ids.story_path = "Stories/Story_" + ids.story_self + ".xml";
    }

    const std::vector<SpreadPlanEntry> plan = plan_spreads(s.page_count, s.facing);
    std::vector<std::string> spread_selfs;
    std::vector<std::vector<std::string>> page_selfs;
    spread_selfs.reserve(plan.size());
    page_selfs.reserve(plan.size());
    for (const SpreadPlanEntry& entry : plan) {
        spread_selfs.push_back(mint_self(counter));
        std::vector<std::string> pages;
        for (int i = 0; i < entry.page_count; ++i) pages.push_back(mint_self(counter));
        page_selfs.push_back(std::move(pages));
        ids.spread_paths.push_back("Spreads/Spread_" + spread_selfs.back() + ".xml");
    }
    ids.master_spread_path = "MasterSpreads/MasterSpread_" + master_spread_self + ".xml";
    ids.first_page_self = page_selfs.empty() ? std::string() : page_selfs.front().front();

    std::vector<NewDocumentPart> parts;
    parts.reserve(12 + plan.size());
    parts.push_back({"mimetype", "application/vnd.adobe.indesign-idml-package"});
    parts.push_back({"designmap.xml", write_new_designmap(s, ids)});
    parts.push_back({"META-INF/container.xml", new_container_xml()});
    parts.push_back({"META-INF/metadata.xml", write_new_metadata(s)});
    parts.push_back({"Resources/Graphic.xml", new_graphic_xml()});
    parts.push_back({"Resources/Fonts.xml", newdoc_fonts_part(s)});
    parts.push_back({"Resources/Styles.xml", write_new_styles(s)});
    parts.push_back({"Resources/Preferences.xml", write_new_preferences(s)});
    parts.push_back({"XML/Tags.xml", new_tags_xml()});
    parts.push_back({ids.master_spread_path,
                     newdoc_master_spread_part(s, master_spread_self, master_page_selfs,
                                               frame_selfs, ids.story_self, ids.layer_self)});
    for (std::size_t i = 0; i < plan.size(); ++i) {
        parts.push_back(
            {ids.spread_paths[i],
             newdoc_spread_part(s, plan[i], spread_selfs[i], master_spread_self, page_selfs[i])});
    }
    parts.push_back({"XML/BackingStory.xml", write_new_backing_story(ids.backing_story_self)});
    if (!ids.story_path.empty()) parts.push_back({ids.story_path, write_new_story(ids.story_self)});
    return parts;
}

}  // namespace idml
