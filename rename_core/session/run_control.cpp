// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/run_control.h"

#include <algorithm>

namespace quillot {

bool Run_control::Begin()
{
    if (!Idle())
        return false;
    phase_ = Phase::listing;
    stop_requested_ = false;
    return true;
}

bool Run_control::Close_requested(bool session_ending)
{
    if (!Idle())
        Request_stop();
    return session_ending || !Renaming_now();
}

Run_control::Input Run_control::Input_during_run(bool escape)
{
    if (Idle())
        return Input::goes_on;
    if (escape) {
        Request_stop();
        return Input::stops_run;
    }
    return Renaming_now() ? Input::held : Input::goes_on;
}

void Event_pacing::Restart(Clock::time_point now)
{
    since_events_ = now;
    progress_.Restart(now);
}

bool Event_pacing::List_update_due(Clock::time_point now)
{
    if (!progress_.Waited_enough(now))
        return false;
    // Until it is drawn, as if drawing cost nothing: a caller that does not
    // say when it was drawn is paced every list_update_interval.
    progress_.Shown(now, now);
    progress_asked_ = now;
    return true;
}

bool Event_pacing::Due(Clock::time_point& since, Clock::duration interval, Clock::time_point now)
{
    if (now - since < interval)
        return false;
    since = now;
    return true;
}

bool Batch_pacing::Waited_enough(Clock::time_point now) const
{
    const Clock::duration interval = std::max(min_interval_, last_cost_ * (share_ - 1));
    return now - since_ >= interval;
}

}  // namespace quillot
