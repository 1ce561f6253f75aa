#include "rename_core/preview/preview_worker.h"
#include "rename_core/native_file_system.h"
#include "support/temp_directory.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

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

}  // namespace
}  // namespace quillot
