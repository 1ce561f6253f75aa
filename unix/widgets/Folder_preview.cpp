#include "unix/widgets/Folder_preview.h"

#include "rename_core/posix/posix_file_system.h"
#include "rename_core/ui_texts.h"

#include <QDir>

#include <chrono>

Folder_preview::Folder_preview(QObject* parent)
    : QObject(parent),
      file_system_(std::make_unique<quillot::Posix_file_system>())
{
    // A run's renames come as thousands of changes: one reading for them all.
    changes_gathered_.setSingleShot(true);
    changes_gathered_.setInterval(std::chrono::milliseconds(250));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &changes_gathered_, qOverload<>(&QTimer::start));
    connect(&changes_gathered_, &QTimer::timeout, this, &Folder_preview::Read_again);
    worker_ = std::thread([this] { Work(); });
}

Folder_preview::~Folder_preview()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        cancelled_ = true;
    }
    asked_.notify_one();
    worker_.join();
}

void Folder_preview::Set_folder(const std::string& directory)
{
    Watch(directory, false);
    Ask([&](Request& request) { request.directory = directory; });
}

void Folder_preview::Set_rule(const std::string& search, const std::string& replacement,
                              const quillot::Rule_options& options)
{
    Ask([&](Request& request) {
        request.search = search;
        request.replacement = replacement;
        request.options = options;
    });
}

void Folder_preview::Read_again()
{
    Ask([](Request& request) { request.read_again = true; });
}

void Folder_preview::Ask(const std::function<void(Request&)>& change)
{
    {
        const std::lock_guard lock(mutex_);
        change(request_);
        ++request_.generation;
        pending_ = true;
        cancelled_ = true;
    }
    asked_.notify_one();
}

void Folder_preview::Follow_disk_changes(bool follow)
{
    following_ = follow;
    Watch(watched_, true);
    if (follow)
        Read_again();
}

void Folder_preview::Watch(const std::string& directory, bool anew)
{
    if (directory == watched_ && !anew)
        return;
    watched_ = directory;
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    changes_gathered_.stop();
    const QString path = QString::fromUtf8(directory.data(), static_cast<qsizetype>(directory.size()));
    if (following_ && QDir(path).exists())
        watcher_.addPath(path);
}

void Folder_preview::Work()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            asked_.wait(lock, [this] { return pending_ || stopping_; });
            if (stopping_)
                return;
            request = request_;
            request_.read_again = false;
            pending_ = false;
            cancelled_ = false;
        }
        std::shared_ptr<const Preview_shown> shown = Make_shown(request);
        if (!shown)
            continue;
        QMetaObject::invokeMethod(
            this,
            [this, shown, generation = request.generation] {
                // A newer request is on its way: this one is already stale.
                const std::lock_guard lock(mutex_);
                if (generation == request_.generation)
                    emit Ready(shown);
            },
            Qt::QueuedConnection);
    }
}

// Null when a newer request came meanwhile.
std::shared_ptr<const Preview_shown> Folder_preview::Make_shown(const Request& request)
{
    if (!listed_ || request.directory != listed_directory_ || request.read_again) {
        std::optional<quillot::Folder_listing> listing =
            quillot::Folder_listing::Read(*file_system_, request.directory, cancelled_);
        if (cancelled_)
            return nullptr;
        listing_ = listing ? std::make_shared<const quillot::Folder_listing>(std::move(*listing)) : nullptr;
        listed_directory_ = request.directory;
        listed_ = true;
    }
    auto shown = std::make_shared<Preview_shown>();
    shown->listing = listing_;
    if (!listing_) {
        shown->line = quillot::ui_text::folder_unreadable;
        return shown;
    }
    std::optional<quillot::Rename_rule> rule;
    try {
        rule.emplace(request.search, request.replacement, request.options);
    } catch (const quillot::Rule_error& error) {
        shown->line = error.what();
        return shown;
    }
    std::optional<quillot::Preview> preview = quillot::Make_preview(*listing_, *rule, *file_system_, cancelled_);
    if (!preview)
        return nullptr;
    shown->preview = std::move(*preview);
    shown->line = quillot::Preview_line(shown->preview);
    return shown;
}
