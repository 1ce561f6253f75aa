// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/current_directory.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

namespace quillot {
namespace {

using Names = std::vector<std::string>;

// Input a user can type, each with the outcome it must have.
using Bad_input_test = testing::Run_fixture<>;

using testing::Current_directory;

TEST_F(Bad_input_test, EmptyPathListsRoot)
{
    // An empty directory still leads to a listing, the root's, as the processed events show.
    window.directory = "";
    // The search starts with a control byte that no root entry's name holds, so nothing is
    // renamed.
    window.search = "\x01quillot matches nothing";

    Run();

    EXPECT_GT(window.events_processed, 2) << "the root's entries were read";
    EXPECT_TRUE(window.found.empty());
    Expect_count_message(0);
}

TEST_F(Bad_input_test, RelativePathIsRelativeToCurrentDirectory)
{
    folder.Create_folder("sub");
    testing::Write_file(folder.File_path("sub/a_2009"), "a");
    // While inside lives, the folder is the current directory, so "sub" is resolved against it.
    const Current_directory inside(folder.path());
    window.directory = "sub";

    Run();

    // Found names keep the relative form typed in the window.
    EXPECT_EQ(window.found, Names{"sub/a_2009"});
    EXPECT_EQ(folder.Content("sub/a_2010"), "a");
    Expect_count_message(1);
}

TEST_F(Bad_input_test, PathThroughDotDotReachesThatFolder)
{
    folder.Create_folder("sub");
    folder.Create_file("a_2009");
    // The path is used as typed: found names keep "sub/..", not a normalized path.
    window.directory = folder.path() + "/sub/..";

    Run();

    EXPECT_EQ(window.found, Names{folder.path() + "/sub/../a_2009"});
    EXPECT_EQ(folder.Names(), (Names{"a_2010", "sub"}));
}

TEST_F(Bad_input_test, SearchHoldingSlashMatchesNoName)
{
    folder.Create_folder("a");
    folder.Create_file("a_2009");
    // A slash cannot occur in a file name, so neither the folder "a" nor the file matches.
    window.search = "a/";

    Run();

    EXPECT_TRUE(window.found.empty());
    Expect_count_message(0);
    EXPECT_EQ(folder.Names(), (Names{"a", "a_2009"}));
}

TEST_F(Bad_input_test, NewNameOverSystemLimitIsNameTooLong)
{
    // 251 + 4 = 255 bytes. Replacing "2009" with "20100" makes the new name 256 bytes, one over
    // the usual per-name limit.
    const std::string name = std::string(251, 'n') + "2009";
    ASSERT_EQ(name.size(), 255U);
    folder.Create_file(name);
    window.replacement = "20100";

    EXPECT_EQ(Run_expecting_error(), io_code::name_too_long);
    // The failed rename leaves the file under its old name.
    EXPECT_EQ(folder.Names(), Names{name});
}

struct Odd_name {
    std::string name;
    std::string search;
    std::string replacement;
    std::string new_name;
};

class Odd_name_test : public Bad_input_test, public ::testing::WithParamInterface<Odd_name> {};

// Only the first match is replaced: "..." with "." becomes "x..", and "...." with an empty
// replacement becomes "...".
TEST_P(Odd_name_test, IsRenamedByteForByte)
{
    const Odd_name& c = GetParam();
    folder.Create_file(c.name);
    window.search = c.search;
    window.replacement = c.replacement;

    Run();

    EXPECT_EQ(folder.Names(), Names{c.new_name});
    // Each file holds its old name, so finding that content under the new name shows the file
    // itself was moved byte for byte.
    EXPECT_EQ(folder.Content(c.new_name), c.name);
    Expect_count_message(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Odd_name_test,
                         ::testing::Values(Odd_name{"line\nbreak_2009", "2009", "2010", "line\nbreak_2010"},
                                           Odd_name{"tab\t2009", "2009", "2010", "tab\t2010"},
                                           Odd_name{"-rf 2009", "2009", "2010", "-rf 2010"},
                                           Odd_name{" 2009", "2009", "2010", " 2010"}, Odd_name{"...", ".", "x", "x.."},
                                           Odd_name{"....", ".", "", "..."},
                                           Odd_name{"\xff\xfe\xe9_2009", "2009", "\xe9t\xe9", "\xff\xfe\xe9_\xe9t\xe9"},
                                           Odd_name{"2009", "2009", "-", "-"}));

}  // namespace
}  // namespace quillot
