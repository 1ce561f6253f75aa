// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/window_session.h"

#include "rename_core/history/history_undo.h"
#include "rename_core/run/rename_run.h"

#include <chrono>

namespace quillot {

namespace {

// The record as a window shows the run's progress: all but the prints of
// the files, which only the run reads and which weigh 4 bytes a row.
Run_record Copy_for_showing(Run_record& record)
{
    std::deque<std::uint32_t> prints = std::move(record.fingerprints);
    Run_record copy = record;
    record.fingerprints = std::move(prints);
    return copy;
}

}  // namespace

// The window as the run sees it, on the run's thread: the fields as they
// were handed over, the rows kept by the session, and the window's turns
// asked for at their rhythm, never waited for.
class Window_session::Run_thread_window : public Run_window {
public:
    explicit Run_thread_window(Window_session& session) : session_(session) {}

    std::string Directory_text() override { return Fields().directory; }
    std::string Search_text() override { return Fields().search; }
    std::string Replacement_text() override { return Fields().replacement; }
    Rule_options Rule_options_chosen() override { return Fields().options; }

    void Found_clear() override
    {
        session_.rows_.Clear();
        session_.Ask_for_turn();
    }
    void Found_append(std::string_view path) override { session_.rows_.Append(path); }
    std::size_t Found_count() override { return session_.rows_.Count(); }
    std::string_view Found_name(std::size_t index) override { return session_.rows_.Name(index); }
    void Found_reorder(const std::vector<std::uint32_t>& order) override
    {
        session_.rows_.Reorder(order);
        session_.Ask_for_turn();
    }
    void Found_listing_done() override
    {
        session_.listing_done_ = true;
        session_.Ask_for_turn();
    }
    void Found_failed(std::size_t index) override
    {
        session_.listing_done_ = true;
        session_.failed_row_ = index;
        session_.Ask_for_turn();
    }

    // An edit made while the list is being made applies to the entries
    // examined after it, as the run reads the fields again.
    bool Process_pending_events() override
    {
        if (pacing_.Listing_events_due())
            session_.Ask_for_turn();
        return session_.fields_edited_.load(std::memory_order_relaxed) && session_.fields_edited_.exchange(false);
    }

    bool Renaming_progress(const Run_record& record) override;
    bool Stop_requested() override { return session_.control_.Stop_requested(); }

    // Shown once the run has ended, in the order said.
    void Show_message(std::string_view text, std::string_view caption) override
    {
        const std::lock_guard lock(session_.handover_mutex_);
        session_.boxes_.emplace_back(text, caption);
    }

private:
    Window_session::Fields Fields()
    {
        const std::lock_guard lock(session_.handover_mutex_);
        return session_.fields_;
    }

    Window_session& session_;
    Event_pacing pacing_;
    bool renaming_in_told_ = false;
};

// The record's progress is handed over at the list's rhythm: a copy of a
// few fields (and of the rows an undo could not give back), while the
// renames go on.
bool Window_session::Run_thread_window::Renaming_progress(const Run_record& record)
{
    session_.control_.Renaming();
    // An undo still reading its record does not know its folder yet.
    // The window lets go of what follows the folder on disk before the
    // first rename, which would otherwise be a change to follow.
    if (!renaming_in_told_ && !record.folder_path.empty()) {
        renaming_in_told_ = true;
        session_.Wait_for_window([this, folder = record.folder_path] { session_.view_.Renaming_in(folder); });
    }
    if (!pacing_.Renaming_events_due())
        return false;
    if (pacing_.List_update_due()) {
        auto copy = std::make_unique<Run_record>(Copy_for_showing(session_.record_));
        {
            const std::lock_guard lock(session_.handover_mutex_);
            session_.progress_handed_ = std::move(copy);
        }
        pacing_.Progress_shown();
    }
    session_.Ask_for_turn();
    return true;
}

Window_session::Window_session(Session_view& view, std::unique_ptr<File_system> run_files,
                               std::unique_ptr<File_system> preview_files, Run_history::Folder_opener open_state_folder)
    : view_(view),
      run_files_(std::move(run_files)),
      open_state_folder_(std::move(open_state_folder)),
      history_(open_state_folder_),
      rows_(record_),
      preview_worker_(std::make_unique<Preview_worker>(
          std::move(preview_files), [this](std::shared_ptr<const Preview_shown> shown, unsigned request) {
              view_.Post([this, shown = std::move(shown), request] {
                  // A newer request is on its way: this one is stale.
                  if (preview_worker_->Is_latest(request))
                      Show_preview(shown);
              });
          }))
{}

Window_session::~Window_session()
{
    End();
}

void Window_session::Start()
{
    started_ = true;
    Fields_changed();
    view_.Undo_available(history_.Has_runs());
}

void Window_session::End()
{
    {
        const std::lock_guard lock(handover_mutex_);
        control_.Request_stop();
    }
    window_answered_.notify_all();
    if (run_thread_.joinable())
        run_thread_.join();
}

// The one wait of the run for the window, before its first rename; a
// session that ends, which waits for the run, ends it too.
void Window_session::Wait_for_window(std::function<void()> task)
{
    {
        const std::lock_guard lock(handover_mutex_);
        window_has_answered_ = false;
    }
    view_.Post([this, task = std::move(task)] {
        struct Answered {
            Window_session& session;
            ~Answered()
            {
                {
                    const std::lock_guard lock(session.handover_mutex_);
                    session.window_has_answered_ = true;
                }
                session.window_answered_.notify_all();
            }
        } answered{*this};
        task();
    });
    std::unique_lock lock(handover_mutex_);
    window_answered_.wait(lock, [this] { return window_has_answered_ || control_.Stop_requested(); });
}

template <typename Action>
void Window_session::Start_run(bool renaming, Action action)
{
    if (!control_.Begin())
        return;
    {
        const std::lock_guard lock(handover_mutex_);
        fields_ = Fields_now();
        fields_edited_ = false;
        run_window_ = std::make_unique<Run_thread_window>(*this);
        boxes_.clear();
        failure_ = nullptr;
    }
    // The window shows the record as it was until the run hands it over.
    progress_record_ = Copy_for_showing(record_);
    shown_record_ = &progress_record_;
    rows_.Read_marks_from(progress_record_);
    listing_done_ = false;
    failed_row_ = no_row;
    preview_in_list_ = false;
    view_.Show_run_rows();
    Follow_disk_changes(false);
    if (const Row_span was_failed = rows_.Set_failed_row(std::nullopt).first; !was_failed.Empty())
        view_.Marks_changed(was_failed.first, was_failed.end);
    view_.Busy(true);
    if (renaming)
        control_.Renaming();
    run_thread_ = std::thread([this, action = std::move(action)] {
        try {
            action();
        } catch (...) {
            const std::lock_guard lock(handover_mutex_);
            failure_ = std::current_exception();
        }
        view_.Post([this] { Finish_run(); });
    });
}

void Window_session::Run()
{
    Start_run(false, [this] { Run_rename(*run_window_, *run_files_, record_, &history_); });
}

// An undo reads its record before it renames: it renames from the start,
// and no input reaches the controls meanwhile.
void Window_session::Undo_newest()
{
    Start_run(true, [this] { Undo_newest_run(*run_window_, *run_files_, record_, history_); });
}

void Window_session::Undo_recorded(const std::string& id)
{
    Start_run(true, [this, id] { Undo_recorded_run(*run_window_, *run_files_, record_, history_, id); });
}

// On the window's thread, once the run's thread is over: the rows and marks
// as the run left them, the boxes it said, the controls back, then the
// error that ended it, if one did, for the window to report.
void Window_session::Finish_run()
{
    if (!run_thread_.joinable())
        return;
    run_thread_.join();
    shown_record_ = &record_;
    rows_.Read_marks_from(record_);
    progress_handed_.reset();
    Show_rows(true);
    Show_marks();
    control_.End();
    for (const auto& [text, caption] : boxes_)
        view_.Show_box(text, caption);
    boxes_.clear();
    Follow_disk_changes(true);
    view_.Busy(false);
    Tell_undo_available();
    if (std::exception_ptr failure = std::exchange(failure_, nullptr))
        std::rethrow_exception(failure);
}

void Window_session::Ask_for_turn()
{
    if (!turn_asked_.exchange(true))
        view_.Post([this] { Turn(); });
}

// The window's turn while a run lasts: the rows listed since the last, the
// progress handed over, the row the run has reached or stopped at.
void Window_session::Turn()
{
    turn_asked_ = false;
    if (!run_thread_.joinable())
        return;
    {
        const std::lock_guard lock(handover_mutex_);
        if (progress_handed_) {
            progress_record_ = std::move(*progress_handed_);
            progress_handed_.reset();
        }
    }
    Show_rows(listing_done_);
    Show_marks();
}

void Window_session::Show_rows(bool all)
{
    const Found_list_rows::Shown_change change = rows_.Publish(all);
    if (change.emptied)
        view_.Rows_shown(0);
    if (!change.added.Empty()) {
        const auto started = Batch_pacing::Clock::now();
        view_.Rows_shown(change.added.end);
        rows_.Shown_at_cost(started);
    }
}

void Window_session::Show_marks()
{
    if (const std::size_t failed = failed_row_.exchange(no_row); failed != no_row) {
        const auto [before, now] = rows_.Set_failed_row(failed);
        for (const Row_span& span : {before, now})
            if (!span.Empty())
                view_.Marks_changed(span.first, span.end);
        view_.Point_at_row(failed, true);
    }
    const Row_span changed = rows_.Marks_changed();
    if (!changed.Empty())
        view_.Marks_changed(changed.first, changed.end);
    if (control_.Renaming_now() && shown_record_->rows_done < rows_.Shown())
        view_.Point_at_row(shown_record_->rows_done, false);
}

Window_session::Fields Window_session::Fields_now()
{
    return {view_.Directory_text(), view_.Search_text(), view_.Replacement_text(), view_.Rule_options_chosen()};
}

void Window_session::Fields_changed()
{
    // A field filled while the controls are being made: the preview starts
    // on what they hold once they are all there.
    if (!started_)
        return;
    Fields fields = Fields_now();
    Watch(fields.directory, false);
    preview_worker_->Set_folder(fields.directory);
    preview_worker_->Set_rule(fields.search, fields.replacement, fields.options);
    if (control_.Idle()) {
        preview_in_list_ = true;
        return;
    }
    {
        const std::lock_guard lock(handover_mutex_);
        fields_ = std::move(fields);
    }
    fields_edited_ = true;
}

bool Window_session::Has_run_to_take_back()
{
    return quillot::Has_run_to_take_back(record_, history_);
}

bool Window_session::Undo_shortcut_applies(bool focus_in_text_field)
{
    return control_.Idle() && control_.Undo_shortcut_applies(focus_in_text_field, Has_run_to_take_back());
}

void Window_session::Tell_undo_available()
{
    if (control_.Idle())
        view_.Undo_available(Has_run_to_take_back());
}

void Window_session::History_changed()
{
    Tell_undo_available();
}

void Window_session::Window_back()
{
    gathering_.Read();
    preview_worker_->Read_again();
    Tell_undo_available();
}

void Window_session::Folder_changed()
{
    view_.Call_after(gathering_.Change_came(Change_gathering::Clock::now()));
}

void Window_session::Changes_gathered()
{
    gathering_.Read();
    preview_worker_->Read_again();
}

void Window_session::Show_preview(std::shared_ptr<const Preview_shown> shown)
{
    view_.Show_preview(std::move(shown), preview_in_list_ && control_.Idle());
}

// Not while a run renames: each rename would be a change to gather, and the
// preview rests meanwhile. Once following again, the folder is read again.
void Window_session::Follow_disk_changes(bool follow)
{
    following_ = follow;
    Watch(watched_, true);
    preview_worker_->Rest(!follow);
}

void Window_session::Watch(const std::string& directory, bool anew)
{
    if (directory == watched_ && !anew)
        return;
    watched_ = directory;
    gathering_.Read();
    view_.Watch_folder(following_ ? directory : std::string());
}

}  // namespace quillot
