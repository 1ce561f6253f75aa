// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/system/state_folder.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillot {
namespace {

using testing::Temp_directory;

mode_t Rights_of(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

// The history holds every name a user renamed: a state folder made open to
// others (by hand, by an older version) is made private before it is used.
TEST(Posix_state_folder, AFolderOpenToOthersIsMadePrivate)
{
    Temp_directory parent;
    const std::string path = parent.File_path("quillot");
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);

    const std::unique_ptr<State_folder> folder = Open_state_folder_at(path);

    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(Rights_of(path), 0700U);
    const std::unique_ptr<State_file> file = folder->Create("run-1");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Rights_of(path + "/run-1"), 0600U);
}

// Another user's folder at that path is never written to: its owner could
// read or forge what Quillot would take back.
TEST(Posix_state_folder, AFolderOfAnotherUserIsNotUsed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user takes root";
    Temp_directory parent;
    const std::string path = parent.File_path("quillot");
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);

    EXPECT_EQ(Open_state_folder_at(path), nullptr);
}

TEST(Posix_state_folder, ALinkInPlaceOfTheFolderIsNotFollowed)
{
    Temp_directory parent;
    parent.Create_folder("elsewhere");
    parent.Create_symlink(parent.File_path("elsewhere"), "quillot");

    EXPECT_EQ(Open_state_folder_at(parent.File_path("quillot")), nullptr);
}

}  // namespace
}  // namespace quillot
