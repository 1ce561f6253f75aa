/*
 * Runs one worker thread, started by the constructor, that makes previews for the window.
 * Set_folder, Set_rule and Read_again change the pending request under the mutex, bump its number
 * and raise cancelled_, which cuts short any reading or preview still going. Work takes a copy of
 * the request and clears both flags. Make_shown then reads the folder if needed, builds the rule
 * and makes the preview, and the result goes to deliver with the request's number. The receiver
 * drops a result when Is_latest has since turned false.
 */
#include "rename_core/preview_worker.h"

#include "rename_core/ui_texts.h"

namespace quillot {

Preview_worker::Preview_worker(std::unique_ptr<File_system> file_system, Deliver deliver)
    : file_system_(std::move(file_system)),
      deliver_(std::move(deliver)),
      worker_([this] { Work(); })
{}

Preview_worker::~Preview_worker()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // This is raised under the lock so that a reading or preview in progress gives up early,
        // and the join below waits for it to end.
        cancelled_ = true;
    }
    asked_.notify_one();
    worker_.join();
}

void Preview_worker::Set_folder(const std::string& directory)
{
    Ask([&](Request& request) { request.directory = directory; });
}

void Preview_worker::Set_rule(const std::string& search, const std::string& replacement, const Rule_options& options)
{
    Ask([&](Request& request) {
        request.search = search;
        request.replacement = replacement;
        request.options = options;
    });
}

void Preview_worker::Read_again()
{
    Ask([](Request& request) { request.read_again = true; });
}

bool Preview_worker::Is_latest(unsigned request)
{
    const std::lock_guard lock(mutex_);
    return request == request_.number;
}

void Preview_worker::Ask(const std::function<void(Request&)>& change)
{
    {
        const std::lock_guard lock(mutex_);
        change(request_);
        ++request_.number;
        pending_ = true;
        cancelled_ = true;
    }
    asked_.notify_one();
}

void Preview_worker::Work()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            asked_.wait(lock, [this] { return pending_ || stopping_; });
            if (stopping_)
                return;
            request = request_;
            // Only the shared request loses read_again: the copy keeps it for this pass, and later
            // rule edits do not read the folder again.
            request_.read_again = false;
            pending_ = false;
            // This is cleared in the same locked step that takes the request. A request arriving
            // after this point sets it again, so a newer request is never missed.
            cancelled_ = false;
        }
        if (std::shared_ptr<const Preview_shown> shown = Make_shown(request))
            deliver_(std::move(shown), request.number);
    }
}

// Null when a newer request came meanwhile.
std::shared_ptr<const Preview_shown> Preview_worker::Make_shown(const Request& request)
{
    // listed_ tells "never read" apart from "read but unreadable" (listing_ null). Without it, an
    // unreadable folder would be read again on every rule edit.
    if (!listed_ || request.directory != listed_directory_ || request.read_again) {
        std::optional<Folder_listing> listing = Folder_listing::Read(*file_system_, request.directory, cancelled_);
        // An interrupted reading is dropped without changing listed_directory_ or listed_, so the
        // next request reads the folder again.
        if (cancelled_)
            return nullptr;
        listing_ = listing ? std::make_shared<const Folder_listing>(std::move(*listing)) : nullptr;
        listed_directory_ = request.directory;
        listed_ = true;
    }
    auto shown = std::make_shared<Preview_shown>();
    shown->listing = listing_;
    if (!listing_) {
        shown->line = ui_text::folder_unreadable;
        return shown;
    }
    std::optional<Rename_rule> rule;
    try {
        rule.emplace(request.search, request.replacement, request.options);
    } catch (const Rule_error& error) {
        shown->line = error.what();
        return shown;
    }
    std::optional<Preview> preview = Make_preview(*listing_, *rule, *file_system_, cancelled_);
    if (!preview)
        return nullptr;
    shown->preview = std::move(*preview);
    shown->line = Preview_line(shown->preview);
    return shown;
}

}  // namespace quillot
