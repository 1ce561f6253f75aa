#pragma once

#include "rename_core/preview/change_gathering.h"
#include "rename_core/preview/preview_worker.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>

// The window's side of the preview: the engine's worker, and the folder
// watched on disk (inotify), its changes gathered as the engine says, the
// folder then read again. Each preview comes back on the window's thread,
// and only the newest asked for.
class Folder_preview : public QObject {
    Q_OBJECT

public:
    explicit Folder_preview(QObject* parent = nullptr);

    void Set_folder(const std::string& directory);
    void Set_rule(const std::string& search, const std::string& replacement, const quillot::Rule_options& options);
    // The folder may have changed while nobody watched (the window was left).
    void Read_again();
    // Not while a run renames: each rename would be an event to gather, and
    // the preview rests meanwhile. Once following again, the folder is read
    // again.
    void Follow_disk_changes(bool follow);

signals:
    void Ready(std::shared_ptr<const quillot::Preview_shown> shown);

private:
    void Watch(const std::string& directory, bool anew);

    QFileSystemWatcher watcher_;
    QTimer changes_gathered_;
    quillot::Change_gathering gathering_;
    std::string watched_;
    bool following_ = true;
    // Last: it ends, and hands nothing more, before the rest goes.
    quillot::Preview_worker worker_;
};
