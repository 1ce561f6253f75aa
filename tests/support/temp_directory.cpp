// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_directory.h"

#include "rename_core/names/path_parts.h"
#include "support/native_path.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

namespace quillot::testing {

Temp_directory::Temp_directory()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    // create_directory returns false when the name is taken, so up to 100 random names are tried
    // before giving up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("quillot-test-" + std::to_string(random() % 1'000'000'000));
        if (std::filesystem::create_directory(candidate)) {
            // The path is kept as bytes, and every member turns it back into a native path through
            // Native_path.
            path_ = Bytes_of_path(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

Temp_directory::~Temp_directory()
{
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing; anything left behind is ignored.
    std::filesystem::remove_all(Native_path(path_), ignored);
}

std::string Temp_directory::File_path(const std::string& name) const
{
    return Join_path(path_, name, native_path_style);
}

void Temp_directory::Create_file(const std::string& name) const
{
    Create_file(name, name);
}

void Temp_directory::Create_file(const std::string& name, const std::string& content) const
{
    Write_file(File_path(name), content);
}

void Temp_directory::Create_folder(const std::string& name) const
{
    // An existing folder of that name is not an error here; create_directory just returns false.
    std::filesystem::create_directory(Native_path(File_path(name)));
}

void Temp_directory::Create_symlink(const std::string& target, const std::string& name) const
{
    // The target is passed unjoined, so a relative target is resolved from the folder that holds
    // the link.
    std::filesystem::create_symlink(Native_path(target), Native_path(File_path(name)));
}

std::vector<std::string> Temp_directory::Names() const
{
    std::vector<std::string> names;
    // directory_iterator skips "." and "..", and its order is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(Native_path(path_)))
        names.push_back(Bytes_of_path(entry.path().filename()));
    // Sorting makes the result comparable across systems, unlike Listing_order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Temp_directory::Content(const std::string& name) const
{
    // Binary mode avoids newline translation on Windows; a missing file reads as an empty string.
    std::ifstream file(Native_path(File_path(name)), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Write_file(const std::string& path, const std::string& content)
{
    std::ofstream file(Native_path(path), std::ios::binary);
    file << content;
    // One check after writing covers both a file that could not be opened and a write that failed.
    if (!file)
        throw std::runtime_error("cannot create " + path);
}

#ifdef _WIN32
std::vector<std::string> Listing_order(const std::string& directory)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    // The "*" pattern also matches "." and "..". FindFirstFileW already fills data with the first
    // entry, hence the do-while loop.
    const std::wstring pattern = Native_path(directory + "\\*").native();
    HANDLE search = FindFirstFileW(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot list " + directory);
    do
        names.push_back(Bytes_of_path(data.cFileName));
    while (FindNextFileW(search, &data));
    FindClose(search);
    return names;
}
#else
std::vector<std::string> Listing_order(const std::string& directory)
{
    std::vector<std::string> names;
    DIR* listing = opendir(directory.c_str());
    if (!listing)
        throw std::runtime_error("cannot list " + directory);
    // readdir returns null at the end of the listing; each d_name is kept as raw bytes, in the
    // system's own order.
    while (const dirent* record = readdir(listing))
        names.emplace_back(record->d_name);
    closedir(listing);
    return names;
}
#endif

}  // namespace quillot::testing
