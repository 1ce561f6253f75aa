#include "rename_core/session/window_runs.h"
#include "rename_core/names/path_parts.h"
#include "rename_core/native_file_system.h"
#include "support/temp_directory.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace quillot {
namespace {

using testing::Temp_directory;

// Controls made of plain fields, which note in order what the runs ask of
// them.
class Noting_controls : public Run_controls {
public:
    std::string directory;
    std::vector<std::string> found;
    std::vector<std::string> noted;
    std::function<void()> on_renaming_in;

    std::string Directory_text() override { return directory; }
    std::string Search_text() override { return "2009"; }
    std::string Replacement_text() override { return "2010"; }
    Rule_options Rule_options_chosen() override { return {}; }
    void Found_clear() override { found.clear(); }
    void Found_append(std::string_view path) override { found.emplace_back(path); }
    void Found_publish() override {}
    void Found_publish_if_due() override {}
    std::size_t Found_count() override { return found.size(); }
    std::string_view Found_name(std::size_t index) override { return Name_part(found.at(index), native_path_style); }
    void Found_point_at_failed(std::size_t index) override { noted.push_back("failed " + std::to_string(index)); }
    void Found_show_progress(std::size_t) override {}
    void Handle_pending_events() override {}
    void Run_starts() override { noted.emplace_back("starts"); }
    void Run_ends() override { noted.emplace_back("ends"); }
    void Renaming_in(const std::string&) override
    {
        noted.emplace_back("renaming in");
        if (on_renaming_in)
            on_renaming_in();
    }
    void Show_box(std::string_view text, std::string_view) override { noted.emplace_back(text); }
};

class Window_runs_test : public ::testing::Test {
protected:
    Window_runs_test()
        : runs(controls, std::make_unique<Native_file_system>(), [this] { return Open_state_folder_at(state.path()); })
    {
        controls.directory = folder.path();
    }

    Temp_directory folder;
    Temp_directory state;
    Noting_controls controls;
    Window_runs runs;
};

// A run and its undo, each framed by the controls' start and end, the box
// said while the run still lasts; a press that comes while one lasts starts
// nothing.
TEST_F(Window_runs_test, EachRunIsFramedOnceAndNoneNests)
{
    folder.Create_file("a_2009");
    folder.Create_file("b_2009");
    controls.on_renaming_in = [&] {
        runs.Run();
        runs.Undo_newest();
    };

    runs.Run();
    EXPECT_EQ(controls.noted, (std::vector<std::string>{"starts", "renaming in", "Number of file rename : 2", "ends"}));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a_2010", "b_2010"}));
    EXPECT_TRUE(runs.Control().Idle());
    EXPECT_TRUE(runs.Has_run_to_take_back());

    controls.noted.clear();
    controls.on_renaming_in = nullptr;
    runs.Undo_newest();
    ASSERT_EQ(controls.noted.size(), 4U);
    EXPECT_EQ(controls.noted.front(), "starts");
    EXPECT_EQ(controls.noted.back(), "ends");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a_2009", "b_2009"}));
}

// A run that fails ends all the same: the controls come back, and the
// error goes on to the window's report.
TEST_F(Window_runs_test, FailedRunEndsAndTheErrorGoesOn)
{
    folder.Create_file("a_2009");
    folder.Create_file("a_2010", "in the way");

    EXPECT_ANY_THROW(runs.Run());

    EXPECT_EQ(controls.noted, (std::vector<std::string>{"starts", "renaming in", "failed 0", "ends"}));
    EXPECT_TRUE(runs.Control().Idle());
}

}  // namespace
}  // namespace quillot
