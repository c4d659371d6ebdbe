#pragma once
// Read-only questions about the styles of Resources/Styles.xml: kinds, Based On chains (safe
// against cycles), attributes resolved through a chain, styles of a kind and by name; and the
// per-thread memo that a layout batch opens so that each question is answered once per batch.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "idml/model/doc_model.h"

namespace idml {

enum : StyleKind {
    kParagraphStyle = 0,
    kCharacterStyle = 1,
    kObjectStyle = 2,
    kCellStyle = 3,
    kTableStyle = 4,
    kTocStyle = 5,
    kUnknownStyle = 6,
};

struct StyleAttr {
    bool found = false;
    std::string value;
    std::string source;  // Self of the style that supplied the value
    std::int32_t depth = 0;
};

[[nodiscard]] StyleKind style_kind_of(const std::string& element_name);
[[nodiscard]] std::string style_kind_name(StyleKind kind);
// The decoded text of the element's direct text children.
[[nodiscard]] std::string element_text(const svgscene::Node& element);
[[nodiscard]] std::int32_t styles_part_of(const PageItemModel& handle);
void collect_styles_of_kind(DocModel* model, std::int32_t part, const svgscene::Node& node,
                            StyleKind kind, std::vector<StyleModel>& out);
[[nodiscard]] std::vector<StyleModel> styles_of_kind(DocModel* model, StyleKind kind);

struct PartNodeRefHash {
    std::size_t operator()(const PartNodeRef& r) const noexcept;
};

// Chains and answers of one batch, for one model; never invalidated while it lives.
struct StyleMemo {
    const DocModel* model = nullptr;
    std::unordered_map<PartNodeRef, std::vector<StyleModel>, PartNodeRefHash> chains;
    std::unordered_map<PartNodeRef, std::unordered_map<std::string, StyleAttr>, PartNodeRefHash>
        attrs;
};

// Makes a memo current on this thread for its life, unless one for the same model already is.
// Open only around batches that do not change the document.
class StyleMemoScope {
public:
    explicit StyleMemoScope(const DocModel* model);
    ~StyleMemoScope();
    StyleMemoScope(const StyleMemoScope&) = delete;
    StyleMemoScope& operator=(const StyleMemoScope&) = delete;

    // The memo current on this thread; null outside every scope.
    [[nodiscard]] static StyleMemo* current();

private:
    std::unique_ptr<StyleMemo> made_;
    StyleMemo* previous_ = nullptr;
};

}  // namespace idml
