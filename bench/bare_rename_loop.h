// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The least a program can do for a run: list the folder, keep the names that
// contain the search text, then rename each with renameat2(RENAME_NOREPLACE)
// relative to the open folder, and nothing else.
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <vector>

struct Bare_loop_result {
    bool opened = false;
    std::size_t renamed = 0;
    int failed = 0;
};

inline Bare_loop_result Rename_bare(const char* folder_path, const std::string& search, const std::string& replacement)
{
    Bare_loop_result result;
    DIR* folder = opendir(folder_path);
    if (!folder)
        return result;
    result.opened = true;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder))
        if (entry->d_type != DT_DIR && std::strstr(entry->d_name, search.c_str()))
            names.emplace_back(entry->d_name);
    for (std::string& name : names) {
        const std::string old_name = name;
        name.replace(name.find(search), search.size(), replacement);
        if (renameat2(dirfd(folder), old_name.c_str(), dirfd(folder), name.c_str(), RENAME_NOREPLACE) != 0)
            ++result.failed;
    }
    closedir(folder);
    result.renamed = names.size() - static_cast<std::size_t>(result.failed);
    return result;
}
