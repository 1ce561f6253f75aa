// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/window_session.h"

#include "rename_core/names/path_parts.h"
#include "rename_core/preview/preview_worker.h"
#include "support/hooked_file_system.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace quillot {
namespace {

using testing::Hooked_file_system;
using testing::Temp_directory;

// A view made of plain fields, which notes in order what the session asks
// of it. What is posted to it waits for the test's thread, which stands
// for the window's.
class Noting_view : public Session_view {
public:
    std::string directory;
    std::string search = "2009";
    std::vector<std::string> noted;
    std::size_t rows_shown = 0;
    std::shared_ptr<const Preview_shown> preview;
    std::function<void()> on_renaming_in;

    std::string Directory_text() override { return directory; }
    std::string Search_text() override { return search; }
    std::string Replacement_text() override { return "2010"; }
    Rule_options Rule_options_chosen() override { return {}; }
    void Rows_shown(std::size_t count) override { rows_shown = count; }
    void Marks_changed(std::size_t, std::size_t) override {}
    void Point_at_row(std::size_t row, bool select) override
    {
        if (select)
            noted.push_back("failed " + std::to_string(row));
    }
    void Show_preview(std::shared_ptr<const Preview_shown> shown, bool) override { preview = std::move(shown); }
    void Show_run_rows() override {}
    void Busy(bool busy) override { noted.emplace_back(busy ? "starts" : "ends"); }
    void Undo_available(bool) override {}
    void Renaming_in(const std::string&) override
    {
        noted.emplace_back("renaming in");
        if (on_renaming_in)
            on_renaming_in();
    }
    void Show_box(std::string_view text, std::string_view) override { noted.emplace_back(text); }
    void Watch_folder(const std::string&) override {}
    void Call_after(std::chrono::milliseconds) override {}
    void Post(std::function<void()> task) override
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        posted_.notify_one();
    }

    // Runs what was posted, as the window's loop does, until done says so
    // (looked at again every few milliseconds, 30 s at most); an error a
    // task raises is noted.
    bool Run_posted_until(const std::function<bool()>& done)
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up)
                return false;
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                if (!posted_.wait_for(lock, std::chrono::milliseconds(5), [this] { return !tasks_.empty(); }))
                    continue;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            try {
                task();
            } catch (const std::exception& error) {
                noted.push_back(std::string("error: ") + error.what());
            }
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

class Window_session_test : public ::testing::Test {
protected:
    Window_session_test()
    {
        view.directory = folder.path();
        auto hooked = std::make_unique<Hooked_file_system>();
        files = hooked.get();
        session = std::make_unique<Window_session>(view, std::move(hooked), std::make_unique<Native_file_system>(),
                                                   [this] { return Open_state_folder_at(state.path()); });
        session->Start();
    }

    bool Run_until_idle()
    {
        return view.Run_posted_until([this] { return session->Control().Idle(); });
    }

    // Three files to rename; the rename numbered held waits in the system
    // call until release() is called.
    void Hold_rename(int held)
    {
        for (const char* name : {"a_2009", "b_2009", "c_2009"})
            folder.Create_file(name);
        files->before_rename = [this, held](int rename, std::string_view, std::string_view) {
            if (rename == held) {
                in_rename = true;
                release_.wait();
            }
        };
    }
    void Release()
    {
        if (!release_.valid() || release_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            released_.set_value();
    }
    // A test that failed while a rename was held lets it go: the session's
    // end waits for the rename.
    ~Window_session_test() override { Release(); }

    std::atomic<bool> in_rename = false;

    Temp_directory folder;
    Temp_directory state;
    Noting_view view;
    Hooked_file_system* files = nullptr;
    std::promise<void> released_;
    std::shared_future<void> release_ = released_.get_future().share();
    std::unique_ptr<Window_session> session;
};

// A run and its undo, each framed by the view's start and end, the box said
// once the run is over; a press that comes while one lasts starts nothing.
TEST_F(Window_session_test, EachRunIsFramedOnceAndNoneNests)
{
    folder.Create_file("a_2009");
    folder.Create_file("b_2009");
    view.on_renaming_in = [&] {
        session->Run();
        session->Undo_newest();
    };

    session->Run();
    ASSERT_TRUE(Run_until_idle());
    EXPECT_EQ(view.noted, (std::vector<std::string>{"starts", "renaming in", "Number of file rename : 2", "ends"}));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a_2010", "b_2010"}));
    EXPECT_EQ(view.rows_shown, 2U);
    EXPECT_TRUE(session->Has_run_to_take_back());

    view.noted.clear();
    view.on_renaming_in = nullptr;
    session->Undo_newest();
    ASSERT_TRUE(Run_until_idle());
    ASSERT_EQ(view.noted.size(), 4U);
    EXPECT_EQ(view.noted.front(), "starts");
    EXPECT_EQ(view.noted.back(), "ends");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a_2009", "b_2009"}));
}

// A run that fails ends all the same: the view comes back, and the error
// goes on to the window's report, after the failed row is pointed at.
TEST_F(Window_session_test, FailedRunEndsAndTheErrorGoesOn)
{
    folder.Create_file("a_2009");
    folder.Create_file("a_2010", "in the way");

    session->Run();
    ASSERT_TRUE(Run_until_idle());

    ASSERT_EQ(view.noted.size(), 5U);
    EXPECT_EQ((std::vector<std::string>(view.noted.begin(), view.noted.begin() + 4)),
              (std::vector<std::string>{"starts", "renaming in", "failed 0", "ends"}));
    EXPECT_TRUE(view.noted.back().starts_with("error: ")) << view.noted.back();
}

// While a rename lasts, the window's thread is free: it takes the rows, the
// fields change and the preview is made; Escape stops the run once that
// rename is over, and the count says what was renamed.
TEST_F(Window_session_test, WindowAnswersWhileARenameLastsAndEscapeStopsTheRunAfterIt)
{
    Hold_rename(1);

    session->Run();
    ASSERT_TRUE(view.Run_posted_until([&] { return in_rename.load(); }));
    EXPECT_TRUE(session->Control().Renaming_now());
    ASSERT_TRUE(view.Run_posted_until([&] { return view.rows_shown == 3; }));
    view.search = "b_";
    session->Fields_changed();
    EXPECT_EQ(session->Control().Input_during_run(true), Run_control::Input::stops_run);
    Release();
    ASSERT_TRUE(Run_until_idle());

    EXPECT_EQ(view.noted, (std::vector<std::string>{"starts", "renaming in", "Number of file rename : 1", "ends"}));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a_2010", "b_2009", "c_2009"}));
    EXPECT_EQ(session->Last_run().rows_done, 1U);
}

// The session ends while a rename lasts: it waits for that rename, and no
// other comes; the record says where the run stopped.
TEST_F(Window_session_test, EndingSessionWaitsForTheRenameUnderWayAndStopsThere)
{
    Hold_rename(2);

    session->Run();
    ASSERT_TRUE(view.Run_posted_until([&] { return in_rename.load(); }));
    std::thread releaser([&] {
        // Released only once the stop is asked, whatever the machine's pace.
        while (!session->Control().Stop_requested())
            std::this_thread::yield();
        Release();
    });
    session->End();
    releaser.join();

    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a_2010", "b_2010", "c_2009"}));
    EXPECT_EQ(session->History().Entries().front().renamed_files, 2U);
}

// The fields edited while the run lists apply to the entries listed after.
TEST_F(Window_session_test, FieldsEditedWhileListingApplyToTheEntriesAfter)
{
    for (const char* name : {"a_2009", "b_2009"})
        folder.Create_file(name);
    std::promise<void> listing;
    std::promise<void> edited;
    std::shared_future<void> go_on = edited.get_future().share();
    files->on_entry = [&](int entry) {
        if (entry == 1) {
            listing.set_value();
            go_on.wait();
        }
    };

    session->Run();
    listing.get_future().wait();
    view.search = "nothing";
    session->Fields_changed();
    edited.set_value();
    ASSERT_TRUE(Run_until_idle());

    EXPECT_EQ(view.rows_shown, 0U);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a_2009", "b_2009"}));
}

// The preview is shown once the worker hands it over, on the window's
// thread; a newer request makes an older one's stale.
TEST_F(Window_session_test, PreviewComesBackOnTheWindowsThread)
{
    folder.Create_file("a_2009");
    session->Fields_changed();
    ASSERT_TRUE(view.Run_posted_until([&] { return view.preview && view.preview->whole; }));
    EXPECT_EQ(view.preview->preview.Count(), 1U);
}

}  // namespace
}  // namespace quillot
