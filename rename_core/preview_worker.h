#pragma once

#include "rename_core/file_system.h"
#include "rename_core/folder_listing.h"
#include "rename_core/preview.h"
#include "rename_core/rename_rule.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quillot {

// A preview as a window shows it: the rows, the folder they were read from,
// and the line under the list.
struct Preview_shown {
    std::shared_ptr<const Folder_listing> listing;  // null where the folder could not be read
    Preview preview;
    std::string line;
};

// Works out the preview of what "Lancer" would do as the window's fields
// change, on a thread of its own, never the window's. The folder is read once
// per folder asked for, and again when asked (it changed on disk, the window
// is back); each rule is applied anew. A newer request gives up the older
// one's work. Each preview made is handed to deliver, on the worker's thread,
// with its request's number: the window shows it only if Is_latest still
// says so once it is on its own thread.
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
    bool Is_latest(unsigned request);

private:
    struct Request {
        std::string directory;
        std::string search;
        std::string replacement;
        Rule_options options;
        bool read_again = false;
        unsigned number = 0;
    };

    void Ask(const std::function<void(Request&)>& change);
    void Work();
    std::shared_ptr<const Preview_shown> Make_shown(const Request& request);

    std::unique_ptr<File_system> file_system_;
    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable asked_;
    Request request_;
    bool pending_ = false;
    bool stopping_ = false;
    std::atomic<bool> cancelled_{false};
    // The worker's own: the folder it read last.
    std::shared_ptr<const Folder_listing> listing_;
    std::string listed_directory_;
    bool listed_ = false;
    std::thread worker_;
};

}  // namespace quillot
