// Package validation: one sound package, then one fault per check with its exact finding, all
// faults together in check order, quarantine downgrades, and the report texts.
#include "idml/package/validation/package_validation.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "idml/package/package_scene.h"
#include "idml/package/validation/validation_checks.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/package/zip/zip_test_util.h"

using idml::FindingSeverity;
using idml::ValidationFinding;

namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string kPkg = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

std::string part(const std::string& element, const std::string& body) {
    return kDecl + "<idPkg:" + element + " " + kPkg + " DOMVersion=\"19.0\">\n" + body +
           "\n</idPkg:" + element + ">\n";
}

// A small package in which every kind of reference resolves.
std::map<std::string, std::string> sound_parts() {
    return {
        {"designmap.xml",
         kDecl + "<Document " + kPkg + " DOMVersion=\"19.0\" Self=\"d\" ActiveLayer=\"L1\">\n"
                 "<Language Self=\"Language/English%3a USA\" Name=\"English: USA\"/>\n"
                 "<idPkg:Graphic src=\"Resources/Graphic.xml\"/>\n"
                 "<idPkg:Fonts src=\"Resources/Fonts.xml\"/>\n"
                 "<idPkg:Styles src=\"Resources/Styles.xml\"/>\n"
                 "<idPkg:Tags src=\"XML/Tags.xml\"/>\n"
                 "<Layer Self=\"L1\" Name=\"Layer 1\"/>\n"
                 "<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_m.xml\"/>\n"
                 "<idPkg:Spread src=\"Spreads/Spread_s.xml\"/>\n"
                 "<Section Self=\"sec\" PageStart=\"p1\"/>\n"
                 "<idPkg:Story src=\"Stories/Story_st.xml\"/>\n"
                 "<CrossReferenceFormat Self=\"xf\"/>\n"
                 "<Index Self=\"ix\"><Topic Self=\"ixTopicnA\"/></Index>\n"
                 "<HyperlinkURLDestination Self=\"hd\"/>\n"
                 "<Hyperlink Self=\"hl\" Source=\"hs\"><Properties>"
                 "<Destination type=\"object\"> hd </Destination></Properties></Hyperlink>\n"
                 "<Bookmark Self=\"bm\" Destination=\"hd\"/>\n"
                 "</Document>\n"},
        {"Resources/Graphic.xml",
         part("Graphic", "<Color Self=\"Color/Black\"/><Swatch Self=\"Swatch/None\"/>"
                         "<Gradient Self=\"Gradient/G\"><GradientStop Self=\"gs1\" "
                         "StopColor=\"Color/Black\"/></Gradient>")},
        {"Resources/Fonts.xml",
         part("Fonts", "<FontFamily Self=\"ff\" Name=\"Minion Pro\"><Font Self=\"ff1\" "
                       "FontStyleName=\"Regular\" Name=\"Minion Pro Regular\"/></FontFamily>")},
        {"Resources/Styles.xml",
         part("Styles", "<RootParagraphStyleGroup Self=\"rp\"><ParagraphStyle "
                        "Self=\"ParagraphStyle/P\"/></RootParagraphStyleGroup>"
                        "<RootCharacterStyleGroup Self=\"rc\"><CharacterStyle "
                        "Self=\"CharacterStyle/C\"/></RootCharacterStyleGroup>")},
        {"XML/Tags.xml", part("Tags", "<XMLTag Self=\"XMLTag/Root\"/>")},
        {"MasterSpreads/MasterSpread_m.xml",
         part("MasterSpread", "<MasterSpread Self=\"m\"><Page Self=\"mp\"/></MasterSpread>")},
        {"Spreads/Spread_s.xml",
         part("Spread",
              "<Spread Self=\"s\" PageCount=\"1\"><Page Self=\"p1\" AppliedMaster=\"m\" "
              "OverrideList=\"\"/>"
              "<TextFrame Self=\"tf1\" ParentStory=\"st\" PreviousTextFrame=\"n\" "
              "NextTextFrame=\"tf2\" ItemLayer=\"L1\" FillColor=\"Color/Black\"/>"
              "<TextFrame Self=\"tf2\" ParentStory=\"st\" PreviousTextFrame=\"tf1\" "
              "NextTextFrame=\"n\" StrokeColor=\"Swatch/None\"/>"
              "<Rectangle Self=\"r1\" FillColor=\"n\"/></Spread>")},
        {"Stories/Story_st.xml",
         part("Story",
              "<Story Self=\"st\"><ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/P\">"
              "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/C\" "
              "AppliedLanguage=\"$ID/English: USA\" FontStyle=\"Regular\">"
              "<Properties><AppliedFont type=\"string\">Minion Pro</AppliedFont></Properties>"
              "<HyperlinkTextSource Self=\"hs\"/>"
              "<XMLElement Self=\"x1\" MarkupTag=\"XMLTag/Root\"/>"
              "<PageReference Self=\"pr\" ReferencedTopic=\"ixTopicnA\"/>"
              "<CrossReferenceSource Self=\"xs\" AppliedFormat=\"xf\"/>"
              "</CharacterStyleRange>"
              "<CharacterStyleRange AppliedLanguage=\"English: USA\"/>"
              "</ParagraphStyleRange></Story>")},
    };
}

using Parts = std::map<std::string, std::string>;

// Replaces the one occurrence of `from` in a part.
void edit(Parts& parts, const std::string& path, const std::string& from, const std::string& to) {
    std::string& text = parts.at(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << path << ": " << from;
    text.replace(at, from.size(), to);
}

std::vector<ValidationFinding> validate(const Parts& parts, idml::PackageScene& package) {
    std::vector<std::pair<std::string, std::string>> list{
        {"META-INF/container.xml", qv::test::zipfx::kContainerXml}};
    for (const auto& [path, text] : parts) list.emplace_back(path, text);
    const auto loaded = package.load(qv::test::zipfx::package_bytes(list));
    EXPECT_TRUE(loaded.ok) << loaded.error;
    return idml::validate_package(package);
}

std::vector<ValidationFinding> validate(const Parts& parts) {
    idml::PackageScene package;
    return validate(parts, package);
}

std::string describe(const std::vector<ValidationFinding>& findings) {
    std::string s;
    for (const auto& f : findings)
        s += "\n[" + f.check + " " + idml::severity_name(f.severity) + "] " + f.message;
    return s;
}

struct Fault {
    std::string check;
    std::string path, from, to;  // the edit that breaks the sound package
    FindingSeverity severity;
    std::string part, self, message;
};

const std::string kDash = " \xe2\x80\x94 ";

const std::vector<Fault>& faults() {
    static const std::vector<Fault> list{
        {"a", "designmap.xml", "<CrossReferenceFormat",
         "<idPkg:Story src=\"Stories/Story_gone.xml\"/><CrossReferenceFormat",
         FindingSeverity::Error, "designmap.xml", "d",
         "designmap.xml: <idPkg:Story src=\"Stories/Story_gone.xml\"> references a part that is "
         "not in the package"},
        {"b", "Spreads/Spread_s.xml", "AppliedMaster=\"m\"", "AppliedMaster=\"zz\"",
         FindingSeverity::Error, "Spreads/Spread_s.xml", "p1",
         "Spreads/Spread_s.xml: <Page Self=\"p1\"> AppliedMaster=\"zz\" does not resolve to a "
         "<MasterSpread> in MasterSpreads/"},
        {"c", "Spreads/Spread_s.xml", "ItemLayer=\"L1\"", "ItemLayer=\"L9\"",
         FindingSeverity::Error, "Spreads/Spread_s.xml", "tf1",
         "Spreads/Spread_s.xml: <TextFrame Self=\"tf1\"> ItemLayer=\"L9\" does not resolve to a "
         "<Layer> in the designmap"},
        {"d", "designmap.xml", "PageStart=\"p1\"", "PageStart=\"r1\"", FindingSeverity::Error,
         "designmap.xml", "sec",
         "designmap.xml: <Section Self=\"sec\"> PageStart=\"r1\" resolves to <Rectangle> in "
         "Spreads/Spread_s.xml, which is not a <Page>"},
        {"e", "Spreads/Spread_s.xml", "PreviousTextFrame=\"tf1\"", "PreviousTextFrame=\"n\"",
         FindingSeverity::Error, "Spreads/Spread_s.xml", "tf1",
         "Spreads/Spread_s.xml: <TextFrame Self=\"tf1\"> NextTextFrame=\"tf2\" but that frame's "
         "PreviousTextFrame is \"n\", not \"tf1\"" + kDash + "the thread is not symmetric"},
        {"f", "Spreads/Spread_s.xml", "FillColor=\"Color/Black\"", "FillColor=\"Color/Red\"",
         FindingSeverity::Error, "Spreads/Spread_s.xml", "tf1",
         "Spreads/Spread_s.xml: <TextFrame Self=\"tf1\"> FillColor=\"Color/Red\" does not "
         "resolve to a colour in Resources/Graphic.xml"},
        {"g", "Stories/Story_st.xml", "AppliedParagraphStyle=\"ParagraphStyle/P\"",
         "AppliedParagraphStyle=\"CharacterStyle/C\"", FindingSeverity::Error,
         "Stories/Story_st.xml", "st",
         "Stories/Story_st.xml: <ParagraphStyleRange Self=\"st\"> "
         "AppliedParagraphStyle=\"CharacterStyle/C\" resolves to <CharacterStyle>, which is not "
         "a <ParagraphStyle> in Resources/Styles.xml"},
        {"h", "Resources/Graphic.xml", "StopColor=\"Color/Black\"", "StopColor=\"Gradient/G\"",
         FindingSeverity::Error, "Resources/Graphic.xml", "gs1",
         "Resources/Graphic.xml: <GradientStop Self=\"gs1\"> StopColor=\"Gradient/G\" resolves "
         "to <Gradient> in Resources/Graphic.xml, which is not a colour in "
         "Resources/Graphic.xml"},
        {"i", "Stories/Story_st.xml", "MarkupTag=\"XMLTag/Root\"", "MarkupTag=\"XMLTag/Gone\"",
         FindingSeverity::Error, "Stories/Story_st.xml", "x1",
         "Stories/Story_st.xml: <XMLElement Self=\"x1\"> MarkupTag=\"XMLTag/Gone\" does not "
         "resolve to an <XMLTag> in XML/Tags.xml"},
        {"j", "Spreads/Spread_s.xml", "PageCount=\"1\"", "PageCount=\"2\"",
         FindingSeverity::Warning, "Spreads/Spread_s.xml", "s",
         "Spreads/Spread_s.xml: <Spread Self=\"s\"> declares PageCount=\"2\" but holds 1 <Page>" +
             kDash + "InDesign recomputes this, so the file still opens; the count is simply "
                     "stale"},
        {"k", "Stories/Story_st.xml", "<PageReference", "<HyperlinkTextSource Self=\"hs\"/><PageReference",
         FindingSeverity::Error, "Stories/Story_st.xml", "hs",
         "Stories/Story_st.xml: <HyperlinkTextSource> re-uses Self=\"hs\", which already belongs "
         "to <HyperlinkTextSource> in Stories/Story_st.xml" + kDash +
             "a Self must be unique across the whole package, or every reference to it is "
             "ambiguous"},
        {"l", "Stories/Story_st.xml", "AppliedLanguage=\"$ID/English: USA\"",
         "AppliedLanguage=\"Klingon\"", FindingSeverity::Info, "Stories/Story_st.xml", "st",
         "Stories/Story_st.xml: <CharacterStyleRange Self=\"st\"> AppliedLanguage=\"Klingon\" "
         "matches no <Language> in the designmap and is not a $ID/ built-in key; text using it "
         "will fall back to the document default language"},
        {"m", "Stories/Story_st.xml", "FontStyle=\"Regular\"", "FontStyle=\"$ID/Bold\"",
         FindingSeverity::Warning, "Stories/Story_st.xml", "st",
         "Stories/Story_st.xml: <CharacterStyleRange Self=\"st\"> asks for FontStyle=\"Bold\" of "
         "the family \"Minion Pro\", which Resources/Fonts.xml lists without that face"},
        {"n", "Spreads/Spread_s.xml", "OverrideList=\"\"", "OverrideList=\" r1\tzz \"",
         FindingSeverity::Error, "Spreads/Spread_s.xml", "p1",
         "Spreads/Spread_s.xml: <Page Self=\"p1\"> OverrideList=\"zz\" does not resolve to a "
         "page item in Spreads/ or MasterSpreads/"},
        {"o", "designmap.xml", "Source=\"hs\"", "Source=\"gone\"", FindingSeverity::Error,
         "designmap.xml", "hl",
         "designmap.xml: <Hyperlink Self=\"hl\"> Source=\"gone\" does not resolve to a "
         "<HyperlinkTextSource>, <HyperlinkPageItemSource> or <CrossReferenceSource>"},
    };
    return list;
}

void expect_finding(const ValidationFinding& got, const Fault& want) {
    EXPECT_EQ(got.check, want.check);
    EXPECT_EQ(got.severity, want.severity) << want.check;
    EXPECT_EQ(got.part, want.part) << want.check;
    EXPECT_EQ(got.self, want.self) << want.check;
    EXPECT_EQ(got.message, want.message) << want.check;
}

}  // namespace

TEST(PackageValidation, SoundPackageHasNoFindings) {
    const auto findings = validate(sound_parts());
    EXPECT_TRUE(findings.empty()) << describe(findings);
    EXPECT_EQ(idml::validation_summary(findings),
              "validation: clean \xe2\x80\x94 no cross-reference findings");
    EXPECT_TRUE(idml::validate_package(idml::PartTable{}).empty());
}

TEST(PackageValidation, EachFaultGivesExactlyItsFinding) {
    for (const Fault& fault : faults()) {
        Parts parts = sound_parts();
        edit(parts, fault.path, fault.from, fault.to);
        const auto findings = validate(parts);
        ASSERT_EQ(findings.size(), 1u) << fault.check << describe(findings);
        expect_finding(findings[0], fault);
    }
}

TEST(PackageValidation, AllFaultsTogetherComeInCheckOrder) {
    Parts parts = sound_parts();
    for (const Fault& fault : faults()) edit(parts, fault.path, fault.from, fault.to);
    idml::PackageScene package;
    const auto findings = validate(parts, package);
    ASSERT_EQ(findings.size(), faults().size()) << describe(findings);
    for (std::size_t i = 0; i < findings.size(); ++i) expect_finding(findings[i], faults()[i]);
    EXPECT_EQ(idml::validation_summary(findings),
              "validation: 12 errors, 2 warnings, 1 info finding");
    // Loading turned the same findings into counts and notes.
    EXPECT_EQ(package.table.report.errors, 12u);
    EXPECT_EQ(package.table.report.warnings, 2u);
    EXPECT_EQ(package.table.report.infos, 1u);
}

TEST(PackageValidation, QuarantinedTargetPartTurnsErrorsIntoWarningsAndTheSaveGoesOn) {
    Parts parts = sound_parts();
    edit(parts, "Spreads/Spread_s.xml", "FillColor=\"Color/Black\"", "FillColor=\"Color/Red\"");
    // Nested past the loader's depth limit, the colours part is kept verbatim.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<g>";
    for (int i = 0; i < 300; ++i) deep += "</g>";
    parts["Resources/Graphic.xml"] = part("Graphic", "<Color Self=\"Color/Black\"/>" + deep);
    edit(parts, "Spreads/Spread_s.xml", " StrokeColor=\"Swatch/None\"", "");
    idml::PackageScene package;
    const auto findings = validate(parts, package);
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].severity, FindingSeverity::Warning);
    EXPECT_EQ(findings[0].message,
              "Spreads/Spread_s.xml: <TextFrame Self=\"tf1\"> FillColor=\"Color/Red\" does not "
              "resolve to a colour in Resources/Graphic.xml" + kDash +
                  "but Resources/Graphic.xml is quarantined, so the target part cannot be checked "
                  "(the reference is left exactly as the file wrote it)");
    package.part(package.part_index("Spreads/Spread_s.xml"))->changed = true;
    std::vector<ValidationFinding> seen;
    const auto saved = package.serialize_checked(&seen);
    EXPECT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(seen.size(), 1u);
}

TEST(PackageValidation, SaveIsRefusedOnErrorsListingAtMostFour) {
    Parts parts = sound_parts();
    // Five unknown layers: four are listed, one is counted.
    std::string frames;
    for (int i = 1; i <= 5; ++i)
        frames += "<Oval Self=\"o" + std::to_string(i) + "\" ItemLayer=\"gone\"/>";
    edit(parts, "Spreads/Spread_s.xml", "</Spread>", frames + "</Spread>");
    idml::PackageScene package;
    ASSERT_EQ(validate(parts, package).size(), 5u);
    package.part(package.part_index("Spreads/Spread_s.xml"))->changed = true;
    const auto saved = package.serialize_checked(nullptr);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.bytes.empty());
    std::string expected =
        "idml: refusing to save \xe2\x80\x94 5 cross-reference errors would produce a package "
        "InDesign cannot open:";
    for (int i = 1; i <= 4; ++i)
        expected += "\n  - Spreads/Spread_s.xml: <Oval Self=\"o" + std::to_string(i) +
                    "\"> ItemLayer=\"gone\" does not resolve to a <Layer> in the designmap";
    expected += "\n  \xe2\x80\xa6 and 1 more.";
    EXPECT_EQ(saved.error, expected);
}

TEST(PackageValidation, ReportTexts) {
    auto finding = [](FindingSeverity s, const std::string& m) {
        return ValidationFinding{s, "p", m, "", "a"};
    };
    const std::vector<ValidationFinding> one{finding(FindingSeverity::Error, "x"),
                                             finding(FindingSeverity::Info, "i")};
    EXPECT_EQ(idml::save_refusal_text(one, 4),
              "idml: refusing to save \xe2\x80\x94 1 cross-reference error would produce a "
              "package InDesign cannot open:\n  - x");
    const std::vector<ValidationFinding> quiet{finding(FindingSeverity::Warning, "w"),
                                               finding(FindingSeverity::Info, "i")};
    EXPECT_EQ(idml::save_refusal_text(quiet, 4), "");
    EXPECT_FALSE(idml::has_errors(quiet));
    EXPECT_EQ(idml::validation_summary(quiet), "validation: 1 warning, 1 info finding");
    EXPECT_STREQ(idml::severity_name(static_cast<FindingSeverity>(7)), "?");
}

TEST(PackageValidation, PageCountIsReadAsA32BitLong) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"2", 2},  {"+7", 7},   {"-3", -3},  {"\v2", 2}, {"2 ", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"0x2", std::nullopt}, {"2.0", std::nullopt},
        {"2147483647", 2147483647}, {"2147483648", 2147483647},
        {"-2147483649", -2147483647 - 1},
        // Cut to 32 bits this would read as 2; it saturates instead.
        {"4294967298", 2147483647}, {"99999999999999999999999", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(idml::parse_long32(c.text), c.value) << c.text;

    const struct {
        const char* declared;
        std::size_t findings;
    } claims[] = {{" 1\n", 0}, {"abc", 0}, {"", 0}, {"4294967297", 1}, {"3", 1}};
    for (const auto& c : claims) {
        Parts parts = sound_parts();
        edit(parts, "Spreads/Spread_s.xml", "PageCount=\"1\"",
             std::string("PageCount=\"") + c.declared + "\"");
        EXPECT_EQ(validate(parts).size(), c.findings) << c.declared;
    }
}

TEST(PackageValidation, ThreadChecks) {
    const std::string spread = "Spreads/Spread_s.xml";
    const std::string u = "Spreads/Spread_s.xml: <TextFrame Self=\"tf1\"> ";
    const struct {
        const char* from;
        const char* to;
        std::string message;  // empty: sound
    } cases[] = {
        // A frame may thread into a type-on-a-path text that threads back.
        {"<TextFrame Self=\"tf2\"", "<TextPath Self=\"tf2\"", ""},
        {"NextTextFrame=\"tf2\"", "NextTextFrame=\"r1\"",
         u + "NextTextFrame=\"r1\" does not resolve to a <TextFrame>"},
        {"<TextFrame Self=\"tf2\" ParentStory=\"st\"", "<TextFrame Self=\"tf2\" ParentStory=\"n\"",
         u + "NextTextFrame=\"tf2\" but the two frames carry different stories (\"st\" and "
             "\"n\")" + kDash + "a thread is one story"},
        {"ParentStory=\"st\" PreviousTextFrame=\"n\"", "ParentStory=\"r1\" PreviousTextFrame=\"n\"",
         u + "ParentStory=\"r1\" resolves to <Rectangle> in Spreads/Spread_s.xml, which is not a "
             "story"},
    };
    for (const auto& c : cases) {
        Parts parts = sound_parts();
        edit(parts, spread, c.from, c.to);
        const auto findings = validate(parts);
        if (c.message.empty()) {
            EXPECT_TRUE(findings.empty()) << c.to << describe(findings);
            continue;
        }
        ASSERT_FALSE(findings.empty()) << c.to;
        EXPECT_EQ(findings[0].message, c.message);
    }
    // The frame without a Self is named without one and compared with an empty Self.
    Parts parts = sound_parts();
    edit(parts, spread, "<TextFrame Self=\"tf2\"", "<TextFrame Self=\"\"");
    const auto findings = validate(parts);
    ASSERT_EQ(findings.size(), 2u) << describe(findings);
    EXPECT_EQ(findings[0].message, u + "NextTextFrame=\"tf2\" does not resolve to a <TextFrame>");
    EXPECT_EQ(findings[1].message,
              "Spreads/Spread_s.xml: <TextFrame> PreviousTextFrame=\"tf1\" but that frame's "
              "NextTextFrame is \"tf2\", not \"\"" + kDash + "the thread is not symmetric");
    EXPECT_EQ(findings[1].self, "");
}

TEST(PackageValidation, StoryXmlElementRepeatedInItsStoryIsNoDuplicate) {
    // The structure names the story as the element's content, and the story opens with the same
    // element and its attributes, as InDesign writes them.
    Parts parts = sound_parts();
    edit(parts, "designmap.xml", "</Document>",
         "<XMLElement Self=\"di2\" MarkupTag=\"XMLTag/Root\" XMLContent=\"st\">"
         "<XMLAttribute Self=\"di2XMLAttributenid\" Name=\"id\" Value=\"1\"/></XMLElement>"
         "</Document>");
    edit(parts, "Stories/Story_st.xml", "</Story>",
         "<XMLElement Self=\"di2\" MarkupTag=\"XMLTag/Root\" XMLContent=\"st\">"
         "<XMLAttribute Self=\"di2XMLAttributenid\" Name=\"id\" Value=\"1\"/></XMLElement>"
         "<XMLElement Self=\"x1\" MarkupTag=\"XMLTag/Root\" XMLContent=\"other\"/></Story>");
    const auto findings = validate(parts);
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].check, "k");
    EXPECT_EQ(findings[0].self, "x1");
}

TEST(PackageValidation, GuideOverridesAndTopicReadingsAsInDesignWritesThem) {
    // A page overriding its master's guide lists the guide; an index topic with two readings is
    // written once per reading, with one Self and Name.
    Parts parts = sound_parts();
    edit(parts, "MasterSpreads/MasterSpread_m.xml", "<Page Self=\"mp\"/>",
         "<Page Self=\"mp\"/><Guide Self=\"mg\" OverriddenPageItemProps=\"\"/>");
    edit(parts, "Spreads/Spread_s.xml", "OverrideList=\"\"/>",
         "OverrideList=\"mg r1\"/><Guide Self=\"sg\" OverriddenPageItemProps=\"\"/>");
    edit(parts, "designmap.xml", "<Topic Self=\"ixTopicnA\"/>",
         "<Topic Self=\"ixTopicnA\"/>"
         "<Topic Self=\"ixTopicn\xcf\x80\" Name=\"\xcf\x80\" SortOrder=\"\xcf\x80\"/>"
         "<Topic Self=\"ixTopicn\xcf\x80\" Name=\"\xcf\x80\" SortOrder=\"p\"/>"
         "<Topic Self=\"ixTopicnB\" Name=\"B\" SortOrder=\"b\"/>"
         "<Topic Self=\"ixTopicnB\" Name=\"Bee\" SortOrder=\"c\"/>"
         "<Topic Self=\"ixTopicnC\" Name=\"C\" SortOrder=\"c\"/>"
         "<Topic Self=\"ixTopicnC\" Name=\"C\" SortOrder=\"c\"/>");
    const auto findings = validate(parts);
    // Topics of another name, or repeated with the same reading, still share a Self.
    ASSERT_EQ(findings.size(), 2u) << describe(findings);
    for (const auto& f : findings) EXPECT_EQ(f.check, "k") << f.message;
    EXPECT_EQ(findings[0].self, "ixTopicnB");
    EXPECT_EQ(findings[1].self, "ixTopicnC");

    // A guide is a valid override target only where page items are: not in a story.
    Parts misplaced = sound_parts();
    edit(misplaced, "Stories/Story_st.xml", "<HyperlinkTextSource",
         "<Guide Self=\"tg\"/><HyperlinkTextSource");
    edit(misplaced, "Spreads/Spread_s.xml", "OverrideList=\"\"", "OverrideList=\"tg\"");
    const auto wrong = validate(misplaced);
    ASSERT_EQ(wrong.size(), 1u) << describe(wrong);
    EXPECT_EQ(wrong[0].check, "n");
    EXPECT_NE(wrong[0].message.find("resolves to <Guide> in Stories/Story_st.xml"),
              std::string::npos);
}

TEST(PackageValidation, FontsAreReportedOncePerFamilyAndStyle) {
    Parts parts = sound_parts();
    std::string ranges;
    for (int i = 0; i < 50; ++i)
        ranges += "<CharacterStyleRange FontStyle=\"Italic\"><Properties><AppliedFont "
                  "type=\"string\">Gone Sans</AppliedFont></Properties></CharacterStyleRange>";
    // Another letter case and a face's Name instead of its style name are found.
    ranges += "<CharacterStyleRange FontStyle=\"minion pro regular\"><Properties><AppliedFont "
              "type=\"string\">MINION PRO</AppliedFont></Properties></CharacterStyleRange>";
    edit(parts, "Stories/Story_st.xml", "</ParagraphStyleRange>", ranges + "</ParagraphStyleRange>");
    const auto findings = validate(parts);
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].message,
              "Stories/Story_st.xml: <CharacterStyleRange Self=\"st\"> asks for the font family "
              "\"Gone Sans\", which Resources/Fonts.xml does not list" + kDash +
                  "InDesign will report it as a missing font");
}

TEST(PackageValidation, HostileDepthIsWalkedWithoutRecursion) {
    std::string deep = "<Story Self=\"z\">";
    for (int i = 0; i < 100000; ++i) deep += "<CharacterStyleRange FillColor=\"Color/None\">";
    for (int i = 0; i < 100000; ++i) deep += "</CharacterStyleRange>";
    deep += "</Story>";
    idml::PartTable table;
    idml::PackagePart p;
    p.path = "Stories/Story_z.xml";
    p.state = idml::PartState::Parsed;
    p.document = svgscene::parse_document(deep);
    table.parts.push_back(std::move(p));
    EXPECT_EQ(idml::validate_package(table).size(), 100000u);
}

TEST(PackageValidation, ElementTextReferencesQuoteTheChildElement) {
    Parts parts = sound_parts();
    edit(parts, "Resources/Styles.xml", "<ParagraphStyle Self=\"ParagraphStyle/P\"/>",
         "<ParagraphStyle Self=\"ParagraphStyle/P\"><Properties><BasedOn type=\"object\">"
         "CharacterStyle/C</BasedOn></Properties></ParagraphStyle>");
    edit(parts, "designmap.xml", "<Destination type=\"object\"> hd </Destination>",
         "<Destination type=\"object\">a&amp;b</Destination>");
    const auto findings = validate(parts);
    ASSERT_EQ(findings.size(), 2u) << describe(findings);
    EXPECT_EQ(findings[0].message,
              "Resources/Styles.xml: <BasedOn type=\"object\">CharacterStyle/C</BasedOn> resolves "
              "to <CharacterStyle>, which is not a <ParagraphStyle> in Resources/Styles.xml");
    EXPECT_EQ(findings[0].self, "ParagraphStyle/P");
    EXPECT_EQ(findings[1].message,
              "designmap.xml: <Hyperlink Self=\"hl\"> <Destination type=\"object\">a&b"
              "</Destination> does not resolve to a hyperlink destination");
}
