#pragma once
// The rows of the real fixtures' INDEX.tsv, each a map from column name to cell text.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qv::test {

inline std::vector<std::map<std::string, std::string>> read_fixture_index(const std::string& dir) {
    auto split = [](const std::string& text) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream s(text);
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        return cells;
    };
    std::vector<std::map<std::string, std::string>> rows;
    std::istringstream in(read_file(dir + "/INDEX.tsv"));
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace qv::test
