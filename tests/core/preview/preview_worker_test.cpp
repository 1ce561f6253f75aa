// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/preview_worker.h"
#include "rename_core/native_file_system.h"
#include "rename_core/texts/ui_texts.h"
#include "support/temp_directory.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace quillot {
namespace {

using testing::Temp_directory;
using namespace std::chrono_literals;

// Where a thread waits, once armed, until the test lets it go; the test
// learns that it has come.
class Gate {
public:
    void Arm()
    {
        const std::lock_guard lock(mutex_);
        armed_ = true;
        arrived_ = false;
    }
    // Called by the worker's threads.
    void Pass()
    {
        std::unique_lock lock(mutex_);
        if (!armed_)
            return;
        arrived_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !armed_; });
    }
    bool Wait_for_arrival()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 60s, [this] { return arrived_; });
    }
    void Open()
    {
        const std::lock_guard lock(mutex_);
        armed_ = false;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool arrived_ = false;
};

// The system's layer, which stops at a gate before each reading of a folder
// and at another before a new name starting with "slow" is decided.
class Gated_file_system : public Native_file_system {
public:
    Gated_file_system(Gate& reading, Gate& deciding) : reading_(reading), deciding_(deciding) {}

    std::unique_ptr<Open_folder> Open_folder_to_read(const std::string& folder_path) override
    {
        reading_.Pass();
        return Native_file_system::Open_folder_to_read(folder_path);
    }
    std::optional<int> Refusal_of_new_name(std::string_view new_name) const override
    {
        if (new_name.starts_with("slow"))
            deciding_.Pass();
        return Native_file_system::Refusal_of_new_name(new_name);
    }

private:
    Gate& reading_;
    Gate& deciding_;
};

// A worker over the test's folder, and what it handed over last.
class Preview_worker_test : public ::testing::Test {
protected:
    Preview_worker_test()
        : worker(std::make_unique<Gated_file_system>(reading, deciding),
                 [this](std::shared_ptr<const Preview_shown> shown, unsigned request) {
                     const std::lock_guard lock(mutex);
                     delivered[request] = std::move(shown);
                     came.notify_all();
                 })
    {}

    ~Preview_worker_test() override
    {
        reading.Open();
        deciding.Open();
    }

    // The preview of the latest request, once it came; null if it never did.
    std::shared_ptr<const Preview_shown> Latest()
    {
        std::unique_lock lock(mutex);
        std::shared_ptr<const Preview_shown> latest;
        came.wait_for(lock, 60s, [&] {
            for (const auto& [request, shown] : delivered)
                if (worker.Is_latest(request))
                    latest = shown;
            return latest != nullptr;
        });
        return latest;
    }

    std::vector<std::string> New_names(const Preview_shown& shown) const
    {
        std::vector<std::string> names;
        for (std::size_t row = 0; row < shown.preview.Count(); ++row)
            names.emplace_back(shown.preview.New_name(row));
        std::sort(names.begin(), names.end());
        return names;
    }

    Temp_directory folder;
    Gate reading;
    Gate deciding;
    std::mutex mutex;
    std::condition_variable came;
    std::map<unsigned, std::shared_ptr<const Preview_shown>> delivered;
    Preview_worker worker;
};

// A keystroke that comes while the folder is read again, after a change on
// disk, cuts the reading short: the reading is made all the same, and the
// preview shows the file made.
TEST_F(Preview_worker_test, ReadingCutShortByAKeystrokeIsMadeAllTheSame)
{
    folder.Create_file("a_2009");
    worker.Set_folder(folder.path());
    worker.Set_rule("2009", "2010", {});
    ASSERT_EQ(New_names(*Latest()), (std::vector<std::string>{"a_2010"}));

    folder.Create_file("b_2009");
    reading.Arm();
    worker.Read_again();
    ASSERT_TRUE(reading.Wait_for_arrival());
    worker.Set_rule("2009", "2011", {});
    reading.Open();

    const auto latest = Latest();
    ASSERT_TRUE(latest);
    EXPECT_EQ(New_names(*latest), (std::vector<std::string>{"a_2011", "b_2011"}));
}

// A rule that takes long over a name holds no newer keystroke: its
// preview comes while the older rule is still on its name.
TEST_F(Preview_worker_test, NewerRuleIsPreviewedWhileAnOlderIsStillOnAName)
{
    folder.Create_file("a_2009");
    folder.Create_file("b_2009");
    worker.Set_folder(folder.path());
    deciding.Arm();
    worker.Set_rule("a_", "slow_", {});
    ASSERT_TRUE(deciding.Wait_for_arrival());

    worker.Set_rule("2009", "2010", {});
    const auto latest = Latest();
    deciding.Open();
    ASSERT_TRUE(latest) << "the newer rule waited for the older one's name";
    EXPECT_EQ(New_names(*latest), (std::vector<std::string>{"a_2010", "b_2010"}));
}

// While a run renames, the worker keeps no listing, so that a million names
// do not weigh beside the run's; once it rests no more, the folder is read
// again, with the rule typed meanwhile.
TEST_F(Preview_worker_test, RestingLetsGoOfTheListingAndWakingReadsAgain)
{
    folder.Create_file("a_2009");
    worker.Set_folder(folder.path());
    worker.Set_rule("2009", "2010", {});
    std::weak_ptr<const Folder_listing> listing = Latest()->listing;
    {
        const std::lock_guard lock(mutex);
        delivered.clear();
    }
    ASSERT_FALSE(listing.expired());

    worker.Rest(true);
    for (int wait = 0; wait < 60'000 && !listing.expired(); ++wait)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(listing.expired()) << "the resting worker still holds the folder's listing";

    folder.Create_file("b_2009");
    worker.Set_rule("2009", "2011", {});
    worker.Rest(false);
    const auto latest = Latest();
    ASSERT_TRUE(latest);
    EXPECT_EQ(New_names(*latest), (std::vector<std::string>{"a_2011", "b_2011"}));
}

// The system's layer, which stops at a gate before it decides the new name
// of a given row, counted from the first it is asked of.
class Gated_at_row_file_system : public Native_file_system {
public:
    Gated_at_row_file_system(Gate& gate, int gated_row) : gate_(gate), gated_row_(gated_row) {}

    std::optional<int> Refusal_of_new_name(std::string_view new_name) const override
    {
        if (asked_++ == gated_row_)
            gate_.Pass();
        return Native_file_system::Refusal_of_new_name(new_name);
    }

private:
    Gate& gate_;
    const int gated_row_;
    mutable std::atomic<int> asked_{0};
};

// The previews a worker delivers for the rule of a folder of files files:
// the counting line's and the whole one's. The folder's own preview, of the
// empty rule, may come first on a busy machine: it is not kept.
struct Rule_previews {
    explicit Rule_previews(std::size_t files) : files_(files) {}

    Preview_worker::Deliver Deliver()
    {
        return [this](std::shared_ptr<const Preview_shown> shown, unsigned) {
            if (shown->line != ui_text::preview_being_counted && shown->preview.Count() != files_)
                return;
            const std::lock_guard lock(mutex);
            delivered.push_back(std::move(shown));
            came.notify_all();
        };
    }

    std::mutex mutex;
    std::condition_variable came;
    std::vector<std::shared_ptr<const Preview_shown>> delivered;

private:
    std::size_t files_;
};

// Over a large folder, the rows a window shows come before the rest is
// decided, with their new names and verdicts and a line that says the
// count is still being made; the whole preview follows.
TEST(Preview_worker_first_rows_test, FirstRowsComeBeforeTheRestIsDecided)
{
    Temp_directory folder;
    constexpr int files = 300;
    for (int file = 0; file < files; ++file)
        folder.Create_file("a" + std::to_string(file) + "_2009");
    Gate gate;
    gate.Arm();
    Rule_previews previews(files);
    std::mutex& mutex = previews.mutex;
    std::condition_variable& came = previews.came;
    auto& delivered = previews.delivered;
    // The first rows' own decisions, 256 of them, come first; the gate is
    // on the whole preview's first.
    Preview_worker worker(std::make_unique<Gated_at_row_file_system>(gate, 256), previews.Deliver());
    // A failed check lets the held thread go, so that the worker can end.
    struct Open_on_exit {
        Gate& gate;
        ~Open_on_exit() { gate.Open(); }
    } open_on_exit{gate};
    worker.Set_folder(folder.path());
    worker.Set_rule("2009", "2010", {});
    ASSERT_TRUE(gate.Wait_for_arrival());
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(came.wait_for(lock, 60s, [&] { return !delivered.empty(); }))
            << "nothing shown before the whole folder was decided";
        const Preview_shown& first = *delivered.front();
        EXPECT_EQ(first.line, ui_text::preview_being_counted);
        ASSERT_EQ(first.preview.Count(), 256u);
        for (std::size_t row = 0; row < first.preview.Count(); ++row) {
            const std::string_view name = first.listing->Name(first.preview.entries[row]);
            EXPECT_EQ(first.preview.New_name(row), std::string(name.substr(0, name.size() - 4)) + "2010");
            EXPECT_EQ(first.preview.verdicts[row], Row_verdict::renamed);
        }
    }
    gate.Open();
    std::unique_lock lock(mutex);
    ASSERT_TRUE(came.wait_for(lock, 60s, [&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered.back()->preview.Count(), static_cast<std::size_t>(files));
    EXPECT_EQ(delivered.back()->line, std::to_string(files) + std::string(ui_text::files_will_be_renamed));
}

// Ticking names made from facts over a large folder: the line says at once
// that the files are being counted, in place of the last rule's; the rows
// follow with the facts. The counter's order, sorted once with the
// listing, numbers the files of another search as a sort of its own would.
TEST(Preview_worker_first_rows_test, CounterSaysItCountsAtOnceAndSortsTheListingOnce)
{
    Temp_directory folder;
    constexpr int files = 300;
    for (int file = 0; file < files; ++file)
        folder.Create_file((file % 2 ? "b" : "a") + std::to_string(file) + "_2009");
    Rule_previews previews(files);
    std::mutex& mutex = previews.mutex;
    std::condition_variable& came = previews.came;
    auto& delivered = previews.delivered;
    Preview_worker worker(std::make_unique<Native_file_system>(), previews.Deliver());
    worker.Set_folder(folder.path());
    worker.Set_rule("_2009", "_{n}", {.fields = true});
    std::unique_lock lock(mutex);
    ASSERT_TRUE(came.wait_for(lock, 60s, [&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered.front()->line, ui_text::preview_being_counted);
    EXPECT_EQ(delivered.front()->preview.Count(), 0u);
    EXPECT_FALSE(delivered.front()->whole);
    EXPECT_EQ(delivered.back()->preview.Count(), static_cast<std::size_t>(files));

    const Folder_listing& listing = *delivered.back()->listing;
    ASSERT_TRUE(listing.Order().entries.has_value()) << "the order is kept with the listing";
    const Rename_rule rule("b", "c{n}", {.fields = true});
    Native_file_system file_system;
    const std::atomic<bool> not_cancelled{false};
    const std::optional<std::vector<Name_facts>> kept = Facts_of_listing(listing, rule, file_system, not_cancelled);
    const std::optional<std::vector<Name_facts>> sorted = Facts_of_files(
        rule, listing.Count(), [&](std::size_t entry) { return std::optional(listing.Name(entry)); },
        [](std::size_t, const Facts_needed&, Name_facts&) {}, [] { return false; });
    ASSERT_TRUE(kept && sorted);
    for (std::size_t entry = 0; entry < listing.Count(); ++entry)
        EXPECT_EQ((*kept)[entry].place, (*sorted)[entry].place) << listing.Name(entry);
}

}  // namespace
}  // namespace quillot
