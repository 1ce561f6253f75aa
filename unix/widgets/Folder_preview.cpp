/*
 * Connects the engine's preview worker to the Qt event loop. The worker's callback queues each
 * result onto this object's thread, and there Ready is emitted only when that request is still the
 * latest. Each change the watcher reports restarts a single-shot timer, whose delay the change
 * gathering decides, and its timeout reads the folder again. Set_folder and Follow_disk_changes
 * both go through Watch, which removes every watched path before adding one, so at most one folder
 * is watched.
 */
#include "unix/widgets/Folder_preview.h"

#include "rename_core/posix/posix_file_system.h"

#include <QDir>

Folder_preview::Folder_preview(QObject* parent)
    : QObject(parent),
      worker_(std::make_unique<quillot::Posix_file_system>(),
              [this](std::shared_ptr<const quillot::Preview_shown> shown, unsigned request) {
                  QMetaObject::invokeMethod(
                      this,
                      [this, shown = std::move(shown), request] {
                          // A newer request is on its way: this one is stale.
                          if (worker_.Is_latest(request))
                              emit Ready(shown);
                      },
                      Qt::QueuedConnection);
              })
{
    changes_gathered_.setSingleShot(true);
    // Each change restarts the timer, so a burst of changes that arrive within the delay leads to
    // one read.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            [this] { changes_gathered_.start(gathering_.Change_came(quillot::Change_gathering::Clock::now())); });
    connect(&changes_gathered_, &QTimer::timeout, this, &Folder_preview::Read_again);
}

void Folder_preview::Set_folder(const std::string& directory)
{
    Watch(directory, false);
    worker_.Set_folder(directory);
}

void Folder_preview::Set_rule(const std::string& search, const std::string& replacement,
                              const quillot::Rule_options& options)
{
    worker_.Set_rule(search, replacement, options);
}

void Folder_preview::Read_again()
{
    gathering_.Read();
    worker_.Read_again();
}

void Folder_preview::Follow_disk_changes(bool follow)
{
    following_ = follow;
    // anew makes Watch drop the path and add it again even when the folder is the same, so the
    // watch matches the new following_.
    Watch(watched_, true);
    worker_.Rest(!follow);
}

void Folder_preview::Watch(const std::string& directory, bool anew)
{
    // For the same folder without anew, the watch and any pending timer are left as they are.
    if (directory == watched_ && !anew)
        return;
    watched_ = directory;
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    // A read still pending for the old folder is dropped, and the gathering starts fresh.
    changes_gathered_.stop();
    gathering_.Read();
    // The path's bytes are decoded as UTF-8 for Qt. The folder is added only while following_ is
    // set and only if it exists.
    const QString path = QString::fromUtf8(directory.data(), static_cast<qsizetype>(directory.size()));
    if (following_ && QDir(path).exists())
        watcher_.addPath(path);
}
