// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/run/run_record.h"

#include <atomic>
#include <chrono>
#include <cstddef>

namespace quillot {

// Where a run (or an undo) stands, and what the window may do meanwhile:
// the rules both windows follow, whatever draws them.
class Run_control {
public:
    bool Idle() const { return phase_ == Phase::idle; }
    bool Renaming_now() const { return phase_ == Phase::renaming; }

    // A run or an undo starts; false, and nothing starts, while one lasts:
    // a second press of "Lancer" runs nothing nested.
    bool Begin();
    void Renaming() { phase_ = Phase::renaming; }
    void End() { phase_ = Phase::idle; }

    // Escape, or a session ending: the run stops before its next file.
    // Asked on the window's thread, read on the run's.
    void Request_stop() { stop_requested_ = true; }
    bool Stop_requested() const { return stop_requested_; }

    // The close box. While renaming, the run stops before the next file and
    // the window stays, so that the count says where the folder stands;
    // while listing, the run ends before any rename and the window closes.
    // A session that ends closes the window in every case. True when the
    // window may close now.
    bool Close_requested(bool session_ending);

    // What a key or a click does while a run lasts: Escape stops it; while
    // renaming no input reaches a control, so nothing the run reads changes
    // under it; otherwise it goes on as always.
    enum class Input { goes_on, stops_run, held };
    Input Input_during_run(bool escape);

    // Ctrl+Z takes a run back only where the focus is not in a text field
    // (which keeps it to undo typing), with no run going and a run to take
    // back.
    bool Undo_shortcut_applies(bool focus_in_text_field, bool run_to_take_back) const
    {
        return !focus_in_text_field && Idle() && run_to_take_back;
    }

private:
    enum class Phase { idle, listing, renaming };
    // Set on the run's thread as it goes from listing to renaming, read on
    // the window's.
    std::atomic<Phase> phase_ = Phase::idle;
    std::atomic<bool> stop_requested_ = false;
};

// When a list shows what changed since it last did (the rows appended to
// the found list, the marks of a run's progress): at most every
// min_interval, and never taking more than one share of the time. A showing
// that took long (a list view that redraws its scroll bar for every change
// of its count, a busy machine) makes the next wait (share - 1) times as
// long. What showing costs is measured, not guessed from the number of
// rows, as it depends on the list, not on the rows it holds.
class Batch_pacing {
public:
    using Clock = std::chrono::steady_clock;
    // The found list's rows: every 50 ms, a fifth of the time at most. The
    // first rows show at once.
    static constexpr Clock::duration rows_interval = std::chrono::milliseconds(50);
    static constexpr int rows_share = 5;

    explicit Batch_pacing(Clock::duration min_interval = rows_interval, int share = rows_share)
        : min_interval_(min_interval),
          share_(share)
    {}

    // The list was emptied: nothing shown yet, nothing to wait for.
    void Restart(Clock::time_point now = Clock::now())
    {
        since_ = now;
        last_cost_ = {};
    }
    // A batch was shown, from started until now.
    void Shown(Clock::time_point started, Clock::time_point now = Clock::now())
    {
        since_ = now;
        last_cost_ = now - started;
    }
    bool Due(std::size_t rows_shown, Clock::time_point now = Clock::now()) const
    {
        return rows_shown == 0 || Waited_enough(now);
    }
    bool Waited_enough(Clock::time_point now = Clock::now()) const;

private:
    Clock::duration min_interval_;
    int share_;
    Clock::time_point since_ = Clock::now();
    Clock::duration last_cost_{};
};

// How often a run lets the window breathe. While listing, events are
// dispatched at most every millisecond: nothing waits noticeably, and a large
// folder lists at the speed of the disk. While renaming, the window answers
// the desktop and repaints every 5 ms. The interval runs from one turn to the
// check before a rename, so the desktop waits the interval, then the rename
// under way, then the turn's own drawing: on slow storage a rename now and
// then takes 6 ms and a list repaint 2, and 5 + 6 + 2 stays within a frame
// of a 60 Hz screen (16 ms). A turn with nothing to draw costs microseconds,
// so renames lose nothing measurable to it. It shows the run's progress in
// the list at most every 48 ms, three frames, and never for more than a
// fortieth of the run's time: drawing rows costs more than answering, and a
// list slow to draw (a list view that scrolls a row into view in 8 ms)
// would otherwise take the renames' time.
class Event_pacing {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration listing_interval = std::chrono::milliseconds(1);
    static constexpr Clock::duration renaming_interval = std::chrono::milliseconds(5);
    static constexpr Clock::duration list_update_interval = std::chrono::milliseconds(48);
    static constexpr int progress_share = 40;

    void Restart(Clock::time_point now = Clock::now());
    // True, and the clock restarted, when events are due.
    bool Listing_events_due(Clock::time_point now = Clock::now()) { return Due(since_events_, listing_interval, now); }
    bool Renaming_events_due(Clock::time_point now = Clock::now())
    {
        return Due(since_events_, renaming_interval, now);
    }
    bool List_update_due(Clock::time_point now = Clock::now());
    // The progress asked for by the last List_update_due that was true has
    // been drawn, now: what that took sets the wait before the next.
    void Progress_shown(Clock::time_point now = Clock::now()) { progress_.Shown(progress_asked_, now); }

private:
    static bool Due(Clock::time_point& since, Clock::duration interval, Clock::time_point now);

    Clock::time_point since_events_ = Clock::now();
    Batch_pacing progress_{list_update_interval, progress_share};
    Clock::time_point progress_asked_ = Clock::now();
};

}  // namespace quillot
