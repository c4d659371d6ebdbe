#include "idml/package/new_document/new_document_stories.h"

#include "idml/package/new_document/new_document_part_text.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/new_document/new_document_styles_template.h"
#include "idml/package/new_document/new_document_text_functions.h"

namespace idml {
namespace {

constexpr const char* kParagraphRange =
    "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">";
constexpr const char* kCharacterRange =
    "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">";

}  // namespace

std::string write_new_backing_story(const std::string& xml_story_self) {
    std::string body = "\t<XmlStory" + xml_attr("Self", xml_story_self) +
                       " UserText=\"true\" IsEndnoteStory=\"false\" AppliedTOCStyle=\"n\" "
                       "TrackChanges=\"false\" StoryTitle=\"$ID/\" AppliedNamedGrid=\"n\">\n";
    body += std::string("\t\t") + kParagraphRange + "\n";
    body += std::string("\t\t\t") + kCharacterRange + "\n";
    body += "\t\t\t\t<XMLElement Self=\"di2\" MarkupTag=\"XMLTag/Root\" />\n";
    // The root XML element is anchored by a zero-width no-break space in the story text.
    body += "\t\t\t\t<Content>\xEF\xBB\xBF</Content>\n";
    body += "\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n\t</XmlStory>\n";
    return package_part_text("BackingStory", body);
}

std::string write_new_story(const std::string& story_self) {
    std::string body = "\t<Story" + xml_attr("Self", story_self) +
                       " AppliedTOCStyle=\"n\" TrackChanges=\"false\" StoryTitle=\"$ID/\" "
                       "AppliedNamedGrid=\"n\">\n";
    body +=
        "\t\t<StoryPreference OpticalMarginAlignment=\"false\" OpticalMarginSize=\"12\" "
        "FrameType=\"TextFrameType\" StoryOrientation=\"Horizontal\" "
        "StoryDirection=\"LeftToRightDirection\" />\n";
    body += std::string("\t\t") + kParagraphRange + "\n";
    body += std::string("\t\t\t") + kCharacterRange + "\n";
    body += "\t\t\t\t<Content></Content>\n";
    body += "\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n\t</Story>\n";
    return package_part_text("Story", body);
}

std::string remove_sample_paragraph_styles(std::string text) {
    for (const char* self :
         {"ParagraphStyle/Chapter Title", "ParagraphStyle/Body Text", "ParagraphStyle/TOC Entry"}) {
        const std::string start_tag = std::string("<ParagraphStyle Self=\"") + self + "\"";
        const auto start = text.find(start_tag);
        if (start == std::string::npos) continue;
        const std::string end_tag = "</ParagraphStyle>";
        const auto end = text.find(end_tag, start);
        if (end == std::string::npos) continue;
        const auto line_break = start == 0 ? std::string::npos : text.rfind('\n', start - 1);
        const auto from = line_break == std::string::npos ? start : line_break;
        text.erase(from, end + end_tag.size() - from);
    }
    return text;
}

std::string write_new_styles(const NewDocumentSettings& settings) {
    std::string text = new_styles_template();
    if (!settings.keep_sample_styles) text = remove_sample_paragraph_styles(std::move(text));
    return apply_base_fonts(std::move(text), settings,
                            "<ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\"");
}

}  // namespace idml
