#pragma once
// The layout parts of a new document: its master spread "A-Parent", one part per spread, the
// pages inside them with their margins and grids, and the threaded primary text frames.

#include <string>
#include <vector>

#include "idml/package/new_document/new_document_settings.h"
#include "idml/package/new_document/new_document_text_functions.h"

namespace idml {

[[nodiscard]] std::string newdoc_master_spread_part(const NewDocumentSettings& settings,
                                                    const std::string& master_spread_self,
                                                    const std::vector<std::string>& page_selfs,
                                                    const std::vector<std::string>& frame_selfs,
                                                    const std::string& story_self,
                                                    const std::string& layer_self);

[[nodiscard]] std::string newdoc_spread_part(const NewDocumentSettings& settings,
                                             const SpreadPlanEntry& plan,
                                             const std::string& spread_self,
                                             const std::string& master_spread_self,
                                             const std::vector<std::string>& page_selfs);

// One <Page> element without a final line feed; page number 0 marks a master spread page.
[[nodiscard]] std::string newdoc_page(const NewDocumentSettings& settings,
                                      const std::string& page_self,
                                      const std::string& applied_master, bool left_page,
                                      int page_number);

[[nodiscard]] std::string newdoc_margin_preference(const NewDocumentSettings& settings,
                                                   const std::string& indentation);

// The column edges measured from the left margin: "left right" for each column.
[[nodiscard]] std::string newdoc_columns_positions(const NewDocumentSettings& settings);

// One threaded <TextFrame> element without a final line feed.
[[nodiscard]] std::string newdoc_primary_text_frame(const NewDocumentSettings& settings,
                                                    const std::string& frame_self,
                                                    const std::string& story_self,
                                                    const std::string& previous_frame_self,
                                                    const std::string& next_frame_self,
                                                    bool left_page, const std::string& layer_self);

}  // namespace idml
