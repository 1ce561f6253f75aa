#pragma once

#include "rename_core/run/run_record.h"

#include <chrono>
#include <cstddef>

namespace quillot {

// Where a run (or an undo) stands, and what the window may do meanwhile:
// the rules both windows follow, whatever draws them.
class Run_control {
public:
    enum class Phase { idle, listing, renaming };

    Phase phase() const { return phase_; }
    bool Idle() const { return phase_ == Phase::idle; }

    // A run or an undo starts; false, and nothing starts, while one lasts:
    // a second press of "Lancer" runs nothing nested.
    bool Begin();
    void Renaming() { phase_ = Phase::renaming; }
    void End() { phase_ = Phase::idle; }

    // Escape, or a session ending: the run stops before its next file.
    void Request_stop() { stop_requested_ = true; }
    bool Stop_requested() const { return stop_requested_; }

    // The close box. While renaming, the run stops before the next file and
    // the window stays, so that the count says where the folder stands;
    // while listing, the run ends before any rename and the window closes.
    // A session that ends closes the window in every case. True when the
    // window may close now.
    bool Close_requested(bool session_ending);

    // While renaming no input reaches a control, so nothing the run reads
    // changes under it and no handler runs nested; Escape still stops it.
    bool Input_reaches_controls() const { return phase_ != Phase::renaming; }

    // Ctrl+Z takes a run back only where the focus is not in a text field
    // (which keeps it to undo typing), with no run going and a run to take
    // back.
    bool Undo_shortcut_applies(bool focus_in_text_field, bool run_to_take_back) const
    {
        return !focus_in_text_field && Idle() && run_to_take_back;
    }

private:
    Phase phase_ = Phase::idle;
    bool stop_requested_ = false;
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
// the list at most every 48 ms, three frames: drawing rows costs more than
// answering.
class Event_pacing {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration listing_interval = std::chrono::milliseconds(1);
    static constexpr Clock::duration renaming_interval = std::chrono::milliseconds(5);
    static constexpr Clock::duration list_update_interval = std::chrono::milliseconds(48);

    void Restart();
    // True, and the clock restarted, when events are due.
    bool Listing_events_due() { return Due(since_events_, listing_interval); }
    bool Renaming_events_due() { return Due(since_events_, renaming_interval); }
    bool List_update_due() { return Due(since_list_update_, list_update_interval); }

private:
    static bool Due(Clock::time_point& since, Clock::duration interval);

    Clock::time_point since_events_ = Clock::now();
    Clock::time_point since_list_update_ = Clock::now();
};

// When the found list shows the rows appended since its last batch: at most
// every 50 ms, and never taking more than a fifth of the run's time: a batch
// that took long to show (a list view that redraws its scroll bar for every
// change of its count, a busy machine) makes the next wait four times as
// long. What a batch costs is measured, not guessed from the number of rows,
// as it depends on the list, not on the rows it holds. The first rows show
// at once.
class Batch_pacing {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration min_interval = std::chrono::milliseconds(50);
    static constexpr int showing_share = 5;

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
    bool Due(std::size_t rows_shown, Clock::time_point now = Clock::now()) const;

private:
    Clock::time_point since_ = Clock::now();
    Clock::duration last_cost_{};
};

}  // namespace quillot
