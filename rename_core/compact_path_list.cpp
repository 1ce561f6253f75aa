#include "rename_core/compact_path_list.h"

#include "rename_core/path_parts.h"

#include <stdexcept>

namespace quillot {

void Compact_path_list::clear()
{
    folder_.clear();
    std::string().swap(names_);
    std::vector<std::size_t>().swap(ends_);
}

void Compact_path_list::append(std::string_view path)
{
    const std::string_view name = Name_part(path, native_path_style);
    const std::string_view folder = path.substr(0, path.size() - name.size());
    if (ends_.empty())
        folder_.assign(folder);
    else if (folder != folder_)
        throw std::invalid_argument("Compact_path_list::append: a path outside the list's folder");
    names_.append(name);
    ends_.push_back(names_.size());
}

std::string_view Compact_path_list::name_at(std::size_t index) const
{
    if (index >= ends_.size())
        throw std::out_of_range("Compact_path_list::name_at");
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(names_).substr(begin, ends_[index] - begin);
}

std::string Compact_path_list::at(std::size_t index) const
{
    const std::string_view name = name_at(index);
    std::string path;
    path.reserve(folder_.size() + name.size());
    path.append(folder_);
    path.append(name);
    return path;
}

}  // namespace quillot
