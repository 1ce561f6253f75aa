// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/preview_worker.h"

#include "rename_core/system/freed_memory.h"
#include "rename_core/texts/ui_texts.h"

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
        *cancelled_ = true;
    }
    asked_.notify_one();
    worker_.join();
    Join_applications(true);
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

void Preview_worker::Rest(bool resting)
{
    Ask([resting](Request& request) { request.resting = resting; });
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
        *cancelled_ = true;
    }
    asked_.notify_one();
}

void Preview_worker::Work()
{
    for (;;) {
        Request request;
        std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
        {
            std::unique_lock lock(mutex_);
            asked_.wait(lock, [this] { return pending_ || stopping_; });
            if (stopping_)
                return;
            request = request_;
            request_.read_again = false;
            pending_ = false;
            cancelled_ = cancelled;
        }
        if (request.resting) {
            Let_go_of_listing();
            continue;
        }
        Join_applications(false);
        if (Read_if_asked(request, *cancelled))
            Apply(request, std::move(cancelled));
    }
}

// The previews being made hold it too: they were given up, and end within a
// name of their rule. The window has let go of the rows it showed by then.
// Every edit typed while a run renames comes here too: once is enough.
void Preview_worker::Let_go_of_listing()
{
    must_read_ = true;
    if (!listing_ && applications_.empty())
        return;
    Join_applications(true);
    listing_.reset();
    Return_freed_memory();
}

bool Preview_worker::Read_if_asked(const Request& request, const std::atomic<bool>& cancelled)
{
    must_read_ = must_read_ || request.read_again || request.directory != listed_directory_;
    if (!must_read_)
        return true;
    std::optional<Folder_listing> listing = Folder_listing::Read(*file_system_, request.directory, cancelled);
    if (cancelled)
        return false;
    listing_ = listing ? std::make_shared<const Folder_listing>(std::move(*listing)) : nullptr;
    listed_directory_ = request.directory;
    must_read_ = false;
    return true;
}

void Preview_worker::Apply(const Request& request, std::shared_ptr<std::atomic<bool>> cancelled)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, listing = listing_, request, cancelled, done] {
        if (std::shared_ptr<const Preview_shown> shown = Make_shown(listing, request, *cancelled))
            deliver_(std::move(shown), request.number);
        *done = true;
    });
    applications_.push_back({std::move(cancelled), std::move(done), std::move(thread)});
}

// Those given up end within a name of their rule.
void Preview_worker::Join_applications(bool all)
{
    std::erase_if(applications_, [all](Application& application) {
        if (!all && !*application.done)
            return false;
        *application.cancelled = true;
        application.thread.join();
        return true;
    });
}

namespace {

constexpr std::size_t rows_shown_first = 256;

}  // namespace

// The rows a window shows at once, and many more, are handed over before
// the rest is decided: a million rows take a readdir's time, the first ones
// a few microseconds. Not with names made from facts: the counter's order
// and the dates are the whole folder's before any row's.
void Preview_worker::Deliver_first_rows(const std::shared_ptr<const Folder_listing>& listing, const Rename_rule& rule,
                                        const Request& request, const std::atomic<bool>& cancelled) const
{
    if (listing->Count() <= rows_shown_first)
        return;
    std::optional<Preview> first = Make_preview(*listing, rule, *file_system_, cancelled, nullptr, rows_shown_first);
    if (!first || first->Count() < rows_shown_first)
        return;
    auto shown = std::make_shared<Preview_shown>();
    shown->listing = listing;
    shown->preview = std::move(*first);
    shown->whole = false;
    shown->line = ui_text::preview_being_counted;
    deliver_(std::move(shown), request.number);
}

// Names made from facts wait for the whole folder's: the line says at once
// that they are being counted, in place of the last rule's.
void Preview_worker::Deliver_counting(const std::shared_ptr<const Folder_listing>& listing,
                                      const Request& request) const
{
    auto shown = std::make_shared<Preview_shown>();
    shown->listing = listing;
    shown->whole = false;
    shown->line = ui_text::preview_being_counted;
    deliver_(std::move(shown), request.number);
}

// Null when a newer request came meanwhile.
std::shared_ptr<const Preview_shown> Preview_worker::Make_shown(const std::shared_ptr<const Folder_listing>& listing,
                                                                const Request& request,
                                                                const std::atomic<bool>& cancelled) const
{
    auto shown = std::make_shared<Preview_shown>();
    shown->listing = listing;
    if (!listing) {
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
    if (!rule->Needs().Any())
        Deliver_first_rows(listing, *rule, request, cancelled);
    else if (listing->Count() > rows_shown_first)
        Deliver_counting(listing, request);
    std::optional<std::vector<Name_facts>> facts;
    if (rule->Needs().Any()) {
        facts = Facts_of_listing(*listing, *rule, *file_system_, cancelled);
        if (!facts)
            return nullptr;
    }
    std::optional<Preview> preview = Make_preview(*listing, *rule, *file_system_, cancelled, facts ? &*facts : nullptr);
    if (!preview)
        return nullptr;
    shown->preview = std::move(*preview);
    shown->line = Preview_line(*listing, shown->preview);
    return shown;
}

std::optional<std::string> Name_of_row(const Preview_shown* shown, std::optional<std::size_t> row)
{
    if (!shown || !shown->listing || !row || *row >= shown->preview.Count())
        return std::nullopt;
    return std::string(shown->listing->Name(shown->preview.entries[*row]));
}

std::optional<std::size_t> Row_of_name(const Preview_shown* shown, const std::string& name)
{
    if (!shown || !shown->listing || name.empty())
        return std::nullopt;
    for (std::size_t row = 0; row < shown->preview.Count(); ++row)
        if (shown->listing->Name(shown->preview.entries[row]) == name)
            return row;
    return std::nullopt;
}

}  // namespace quillot
