// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/compact_path_list.h"

#include <gtest/gtest.h>

namespace quillot {
namespace {

TEST(Compact_path_list, GivesBackExactBytesAndNamesInOrder)
{
    // Each row pairs a path with the name expected back. The empty name and the embedded nul byte
    // show that names are raw bytes: their lengths, 16 and 8, are given so the literal is not cut
    // at the nul.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"/photos/a.jpg", "a.jpg"}, {"/photos/\xff\xfe.jpg", "\xff\xfe.jpg"},
        {"/photos/", ""},           {std::string("/photos/nul\0byte", 16), std::string("nul\0byte", 8)},
        {"/photos/c.jpg", "c.jpg"},
    };
    Compact_path_list list;
    // The first path appended fixes the folder, "/photos/", that every later path must share.
    for (const auto& [path, name] : rows)
        list.append(path);

    ASSERT_EQ(list.size(), rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(list.at(index), rows[index].first) << index;
        EXPECT_EQ(list.name_at(index), rows[index].second) << index;
    }
    // One past the last row is out of range, so at throws instead of reading past the end.
    EXPECT_THROW(list.at(rows.size()), std::out_of_range);
}

// Names fill blocks one after another: each comes back whole on either
// side of a block's end, and a name longer than a block has one of its own.
TEST(Compact_path_list, NamesAcrossBlocksComeBackWhole)
{
    Compact_path_list list;
    std::vector<std::string> names;
    // Index 3 gives "name_3xxx": the count of trailing x runs from 0 to 16, so name lengths vary
    // and names end at varied offsets near block ends.
    for (int index = 0; names.size() < 3 * Compact_path_list::block_size / 20; ++index)
        names.push_back("name_" + std::to_string(index) + std::string(static_cast<std::size_t>(index % 17), 'x'));
    // Inserting at 1000 and 1001 needs the loop above to make over 1001 names. This name is
    // block_size plus 3 bytes, longer than a block.
    names.insert(names.begin() + 1000, std::string(Compact_path_list::block_size + 3, 'L'));
    names.insert(names.begin() + 1001, "");
    for (const std::string& name : names)
        list.append("/photos/" + name);

    ASSERT_EQ(list.size(), names.size());
    for (std::size_t index = 0; index < names.size(); ++index)
        ASSERT_EQ(list.name_at(index), names[index]) << index;
    EXPECT_EQ(list.at(names.size() - 1), "/photos/" + names.back());
}

TEST(Compact_path_list, RefusesPathOutsideItsFolder)
{
    Compact_path_list list;
    list.append("/photos/a.jpg");
    // A subfolder, a folder named by a prefix of "photos", and a bare name all miss the fixed
    // folder.
    for (const char* outside : {"/other/b.jpg", "/photos/sub/b.jpg", "/photo/b.jpg", "b.jpg"})
        EXPECT_THROW(list.append(outside), std::invalid_argument) << outside;
    // A refused append leaves the list unchanged.
    EXPECT_EQ(list.size(), 1U);
}

TEST(Compact_path_list, ClearStartsAfreshWithNewFolder)
{
    Compact_path_list list;
    list.append("/photos/a.jpg");
    list.clear();
    EXPECT_EQ(list.size(), 0U);
    // After clear, the first path sets the folder again. This one has no folder part, so the
    // absolute path below no longer fits.
    list.append("relative.jpg");
    list.append("other.jpg");
    EXPECT_EQ(list.at(0), "relative.jpg");
    EXPECT_EQ(list.at(1), "other.jpg");
    EXPECT_THROW(list.append("/photos/b.jpg"), std::invalid_argument);
}

}  // namespace
}  // namespace quillot
