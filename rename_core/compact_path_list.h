#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// The paths of one folder's files: the folder, with its separator, is kept
// once and the names follow each other in one buffer, so that a million rows
// cost little more than their names. Paths come back with exactly the bytes
// that went in.
class Compact_path_list {
public:
    void clear();
    // Every path after the first must start with the first one's folder;
    // another raises std::invalid_argument.
    void append(std::string_view path);
    std::size_t size() const { return ends_.size(); }
    std::string at(std::size_t index) const;
    // The row's name, a view valid until the list changes.
    std::string_view name_at(std::size_t index) const;

private:
    std::string folder_;  // what the first path held up to its last "/", inclusive
    std::string names_;
    std::vector<std::size_t> ends_;  // end of each row's name in names_
};

}  // namespace quillot
