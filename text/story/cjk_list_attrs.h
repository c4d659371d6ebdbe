#pragma once
// The Japanese-composition and list settings of story text: the ruby, kenten, warichu and
// tate-chu-yoko attributes of a run, the kinsoku, mojikumi and grid settings of a paragraph,
// the bullets-and-numbering settings of a paragraph, and the key=value text of the two
// paragraph records with their parsers. Plain values; parsers report failure, never throw.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/composer/area_types.h"

namespace idml::proxy {

struct AnnotAttrs {
    bool RubyFlag = false;
    std::string RubyString;
    std::string RubyType = "PerCharacterRuby";
    std::string RubyAlignment = "RubyJIS";
    std::string RubyPosition = "AboveRight";
    std::string RubyParentSpacing = "RubyParent121Aki";
    std::string RubyParentOverhangAmount = "RubyOverhangOneRuby";
    bool RubyAutoAlign = true;
    bool RubyOverhang = false;
    bool RubyAutoScaling = false;
    bool RubyOpenTypePro = true;
    double RubyFontSize = -1;
    double RubyXScale = 100;
    double RubyYScale = 100;
    double RubyXOffset = 0;
    double RubyYOffset = 0;
    double RubyParentScalingPercent = 66;
    double RubyTint = -1;
    double RubyStrokeTint = -1;
    double RubyWeight = -1;
    std::string RubyOverprintFill = "Auto";
    std::string RubyOverprintStroke = "Auto";
    std::uint32_t RubyAutoTcyDigits = 0;
    bool RubyAutoTcyIncludeRoman = false;
    bool RubyAutoTcyAutoScale = true;
    std::string RubyFont = "$ID/";
    std::string RubyFontStyle = "Nothing";
    std::string RubyFill = "Text Color";
    std::string RubyStroke = "Text Color";
    std::string KentenKind = "None";
    std::string KentenCustomCharacter;
    std::string KentenCharacterSet = "CharacterInput";
    std::string KentenAlignment = "AlignKentenCenter";
    std::string KentenPosition = "AboveRight";
    double KentenPlacement = 0;
    double KentenFontSize = -1;
    double KentenXScale = 100;
    double KentenYScale = 100;
    double KentenTint = -1;
    double KentenStrokeTint = -1;
    double KentenWeight = -1;
    std::string KentenOverprintFill = "Auto";
    std::string KentenOverprintStroke = "Auto";
    std::string KentenFont = "$ID/";
    std::string KentenFontStyle = "Nothing";
    std::string KentenFillColor = "Text Color";
    std::string KentenStrokeColor = "Text Color";
    bool Warichu = false;
    std::uint32_t WarichuLines = 2;
    double WarichuSize = 50;
    double WarichuLineSpacing = 0;
    std::string WarichuAlignment = "Auto";
    std::uint32_t WarichuCharsBeforeBreak = 2;
    std::uint32_t WarichuCharsAfterBreak = 2;
    std::uint32_t AutoTcy = 0;
    bool AutoTcyIncludeRoman = false;
    std::string note;
    svgscene::AreaAnnot area_annot;

    // The 56 attribute members; `note` and `area_annot` take no part.
    friend bool operator==(const AnnotAttrs& a, const AnnotAttrs& b);
};

struct CjkParaAttrs {
    std::string KinsokuSet;
    std::string Mojikumi;
    std::string KinsokuType = "KinsokuPushInFirst";
    std::string KinsokuHangType = "None";
    bool BunriKinshi = true;
    bool Rensuuji = true;
    bool TreatIdeographicSpaceAsSpace = false;
    double Tsume = 0;
    double LeadingAki = -1;
    double TrailingAki = -1;
    std::string CharacterAlignment = "AlignEmCenter";
    std::string LeadingModel = "LeadingModelAkiBelow";
    bool CjkGridTracking = false;
    std::int32_t GridGyoudori = 0;
    bool ParagraphGyoudori = false;
    std::int32_t Jidori = 0;
    std::string kinsoku_note;
    std::string mojikumi_note;
    std::uint8_t mojikumi_value[8] = {};
    svgscene::KinsokuSpec kinsoku_spec;

    // The sixteen attribute members; the composition part takes no part.
    friend bool operator==(const CjkParaAttrs& a, const CjkParaAttrs& b);
};

struct ListAttrs {
    std::string BulletsAndNumberingListType = "NoList";
    std::string NumberingExpression = "^#.^t";
    std::string BulletsTextAfter = "^t";
    std::int32_t NumberingLevel = 1;
    bool NumberingContinue = true;
    std::int32_t NumberingStartAt = 1;
    bool NumberingApplyRestartPolicy = true;
    std::string BulletsAlignment = "LeftAlign";
    std::string NumberingAlignment = "LeftAlign";
    std::string NumberingFormat = "1, 2, 3, 4...";
    std::string BulletsFont;
    std::string BulletsFontStyle;
    std::string BulletsCharacterStyle;
    std::string NumberingCharacterStyle;
    std::string AppliedNumberingList = "NumberingList/$ID/[Default]";
    std::string BulletCharacterType = "UnicodeOnly";
    std::int32_t BulletCharacterValue = 8226;
    std::string RestartPolicy = "AnyPreviousLevel";
    std::int32_t LowerLevel = 0;
    std::int32_t UpperLevel = 0;

    friend bool operator==(const ListAttrs&, const ListAttrs&) = default;
};

// The 56 annotation attribute names in member order; built once per process.
[[nodiscard]] const std::vector<std::string>& annot_attribute_names();

[[nodiscard]] std::string cjk_para_text(const CjkParaAttrs& attrs);
[[nodiscard]] bool parse_cjk_para_text(const std::string& text, CjkParaAttrs& attrs,
                                       std::string& failure);
[[nodiscard]] std::string list_attrs_text(const ListAttrs& attrs);
[[nodiscard]] bool parse_list_attrs_text(const std::string& text, ListAttrs& attrs,
                                         std::string& failure);

// The code points of a kinsoku character string in one shared allocation; null when none.
[[nodiscard]] std::shared_ptr<const svgscene::CodePointSet> shared_code_points(
    const std::string& characters);

}  // namespace idml::proxy
