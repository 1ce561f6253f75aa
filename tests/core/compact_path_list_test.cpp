/*
 * Tests that Compact_path_list returns each appended path byte for byte with the name after its
 * folder, refuses any path whose folder differs from the first one's, and lets clear() take a new
 * folder.
 */
#include "rename_core/compact_path_list.h"

#include <gtest/gtest.h>

namespace quillot {
namespace {

TEST(Compact_path_list, GivesBackExactBytesAndNamesInOrder)
{
    // Raw 0xff 0xfe bytes, an empty name after the separator, and an embedded NUL (kept by the
    // length argument, 16 and 8) must all come back unchanged.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"/photos/a.jpg", "a.jpg"}, {"/photos/\xff\xfe.jpg", "\xff\xfe.jpg"},
        {"/photos/", ""},           {std::string("/photos/nul\0byte", 16), std::string("nul\0byte", 8)},
        {"/photos/c.jpg", "c.jpg"},
    };
    Compact_path_list list;
    for (const auto& [path, name] : rows)
        list.append(path);

    ASSERT_EQ(list.size(), rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(list.at(index), rows[index].first) << index;
        EXPECT_EQ(list.name_at(index), rows[index].second) << index;
    }
    EXPECT_THROW(list.at(rows.size()), std::out_of_range);
}

TEST(Compact_path_list, RefusesPathOutsideItsFolder)
{
    Compact_path_list list;
    list.append("/photos/a.jpg");
    // Refused: a subfolder, a folder sharing only a text prefix ("/photo" against "/photos/"), and
    // a path with no folder.
    for (const char* outside : {"/other/b.jpg", "/photos/sub/b.jpg", "/photo/b.jpg", "b.jpg"})
        EXPECT_THROW(list.append(outside), std::invalid_argument) << outside;
    EXPECT_EQ(list.size(), 1U);
}

TEST(Compact_path_list, ClearStartsAfreshWithNewFolder)
{
    Compact_path_list list;
    list.append("/photos/a.jpg");
    list.clear();
    EXPECT_EQ(list.size(), 0U);
    // After clear() the first path sets the folder again, so "/photos/b.jpg" no longer matches.
    list.append("relative.jpg");
    list.append("other.jpg");
    EXPECT_EQ(list.at(0), "relative.jpg");
    EXPECT_EQ(list.at(1), "other.jpg");
    EXPECT_THROW(list.append("/photos/b.jpg"), std::invalid_argument);
}

}  // namespace
}  // namespace quillot
