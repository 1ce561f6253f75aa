#pragma once

#include "rename_core/file_system.h"
#include "rename_core/folder_listing.h"
#include "rename_core/preview.h"
#include "rename_core/rename_rule.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A preview as the window shows it: the rows, the folder they were read
// from, and the line under the list.
struct Preview_shown {
    std::shared_ptr<const quillot::Folder_listing> listing;  // null where the folder could not be read
    quillot::Preview preview;
    std::string line;
};

// Keeps the preview of what "Lancer" would do as the fields change. The
// folder is read once per folder asked for, again when it changes on disk
// (its changes gathered for a quarter of a second) or when asked; each rule
// is applied anew. Both on a thread of its own, never the window's: a newer
// request gives up the older one's work, and only the newest is handed on.
class Folder_preview : public QObject {
    Q_OBJECT

public:
    explicit Folder_preview(QObject* parent = nullptr);
    ~Folder_preview() override;

    void Set_folder(const std::string& directory);
    void Set_rule(const std::string& search, const std::string& replacement, const quillot::Rule_options& options);
    // The folder may have changed while nobody watched (the window was left).
    void Read_again();
    // Not while a run renames: each rename would be an event to gather. Once
    // following again, the folder is read again.
    void Follow_disk_changes(bool follow);

signals:
    void Ready(std::shared_ptr<const Preview_shown> shown);

private:
    struct Request {
        std::string directory;
        std::string search;
        std::string replacement;
        quillot::Rule_options options;
        bool read_again = false;
        unsigned generation = 0;
    };

    void Ask(const std::function<void(Request&)>& change);
    void Work();
    std::shared_ptr<const Preview_shown> Make_shown(const Request& request);
    void Watch(const std::string& directory, bool anew);

    std::unique_ptr<quillot::File_system> file_system_;
    std::mutex mutex_;
    std::condition_variable asked_;
    Request request_;
    bool pending_ = false;
    bool stopping_ = false;
    std::atomic<bool> cancelled_{false};
    unsigned shown_generation_ = 0;
    // The worker's own: the folder it read last.
    std::shared_ptr<const quillot::Folder_listing> listing_;
    std::string listed_directory_;
    bool listed_ = false;
    QFileSystemWatcher watcher_;
    std::string watched_;
    bool following_ = true;
    QTimer changes_gathered_;
    std::thread worker_;
};
