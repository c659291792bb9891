// Tab-separated source tables: '#' lines are comments, the first other line names the columns.
// Fields are kept exactly (spaces included); only the line end is removed.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace data {

struct Tsv {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// Reads `path`; on failure (unreadable, or a row with the wrong number of fields) returns nothing
// and a one-line reason in `error`.
std::optional<Tsv> readTsv(const std::string& path, std::string& error);

}  // namespace data
