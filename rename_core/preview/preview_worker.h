// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/preview/folder_listing.h"
#include "rename_core/preview/preview.h"
#include "rename_core/rule/rename_rule.h"
#include "rename_core/system/file_system.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillot {

// A preview as a window shows it: the rows, the folder they were read from,
// and the line under the list. Its first rows may come alone first, the
// line saying that the rest is being decided.
struct Preview_shown {
    std::shared_ptr<const Folder_listing> listing;  // null where the folder could not be read
    Preview preview;
    std::string line;
    // False for the first rows that come alone.
    bool whole = true;
};

// Where the user was in a shown preview, by names: the selected row's and
// the first row in view's, so that a preview made again (the folder read
// again, the window back) puts both back where they still are.
struct Place_in_preview {
    std::string selected;
    std::string first_in_view;
};

// The listed name of a row, and the row of a listed name; nothing where
// there is none.
std::optional<std::string> Name_of_row(const Preview_shown* shown, std::optional<std::size_t> row);
std::optional<std::size_t> Row_of_name(const Preview_shown* shown, const std::string& name);

// Works out the preview of what "Lancer" would do as the window's fields
// change, never on the window's thread. The folder is read once per folder
// asked for, and again when asked (it changed on disk, the window is back),
// on the worker's thread; a reading asked for is made even when a newer
// request cut it short. Each rule is applied anew on a thread of its own:
// a newer request gives up the older one's work and starts at once, whatever
// a name costs the older rule. Each preview made is handed to deliver, on
// the thread that made it, with its request's number: the window shows it
// only if Is_latest still says so once it is on its own thread.
class Preview_worker {
public:
    using Deliver = std::function<void(std::shared_ptr<const Preview_shown> shown, unsigned request)>;

    Preview_worker(std::unique_ptr<File_system> file_system, Deliver deliver);
    ~Preview_worker();
    Preview_worker(const Preview_worker&) = delete;
    Preview_worker& operator=(const Preview_worker&) = delete;

    void Set_folder(const std::string& directory);
    void Set_rule(const std::string& search, const std::string& replacement, const Rule_options& options);
    void Read_again();
    // While a run renames in the folder, the worker rests: it gives up its
    // work, lets go of its listing, which the renames make stale and which
    // would weigh beside the run's own list, and makes no preview. Ending
    // the rest reads the folder again.
    void Rest(bool resting);
    bool Is_latest(unsigned request);

private:
    struct Request {
        std::string directory;
        std::string search;
        std::string replacement;
        Rule_options options;
        bool read_again = false;
        bool resting = false;
        unsigned number = 0;
    };
    // A rule being applied: given up by setting cancelled, over when done.
    struct Application {
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::shared_ptr<std::atomic<bool>> done;
        std::thread thread;
    };

    void Ask(const std::function<void(Request&)>& change);
    void Work();
    void Let_go_of_listing();
    // False when a newer request cut the reading short.
    bool Read_if_asked(const Request& request, const std::atomic<bool>& cancelled);
    void Apply(const Request& request, std::shared_ptr<std::atomic<bool>> cancelled);
    void Deliver_first_rows(const std::shared_ptr<const Folder_listing>& listing, const Rename_rule& rule,
                            const Request& request, const std::atomic<bool>& cancelled) const;
    void Deliver_counting(const std::shared_ptr<const Folder_listing>& listing, const Request& request) const;
    std::shared_ptr<const Preview_shown> Make_shown(const std::shared_ptr<const Folder_listing>& listing,
                                                    const Request& request, const std::atomic<bool>& cancelled) const;
    void Join_applications(bool all);

    std::unique_ptr<File_system> file_system_;
    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable asked_;
    Request request_;
    bool pending_ = false;
    bool stopping_ = false;
    // The latest request's, set by the next.
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    // The worker's own: the folder it read last, and whether it must read
    // it again before the next preview.
    std::shared_ptr<const Folder_listing> listing_;
    std::string listed_directory_;
    bool must_read_ = true;
    std::vector<Application> applications_;
    std::thread worker_;
};

}  // namespace quillot
