// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/run_control.h"

#include <gtest/gtest.h>

namespace quillot {
namespace {

enum class Phase { idle, listing, renaming };

// A control is neither copied nor moved (its state is shared with the
// run's thread): each case puts its own in the phase.
void Put_in(Run_control& control, Phase phase)
{
    if (phase != Phase::idle)
        control.Begin();
    if (phase == Phase::renaming)
        control.Renaming();
}

TEST(Run_control, SecondRunDoesNotStartWhileOneLasts)
{
    Run_control control;
    ASSERT_TRUE(control.Begin());
    EXPECT_FALSE(control.Begin());
    control.Request_stop();
    control.End();
    EXPECT_TRUE(control.Begin());
    EXPECT_FALSE(control.Stop_requested()) << "a new run starts with no stop asked";
}

TEST(Run_control, CloseBoxStopsTheRunAndKeepsTheWindowOnlyWhileRenaming)
{
    struct Case {
        Phase phase;
        bool session_ending;
        bool may_close;
        bool stop_asked;
    };
    const Case cases[] = {
        {Phase::idle, false, true, false},   {Phase::listing, false, true, true}, {Phase::renaming, false, false, true},
        {Phase::renaming, true, true, true}, {Phase::idle, true, true, false},
    };
    for (const Case& c : cases) {
        Run_control control;
        Put_in(control, c.phase);
        EXPECT_EQ(control.Close_requested(c.session_ending), c.may_close) << static_cast<int>(c.phase);
        EXPECT_EQ(control.Stop_requested(), c.stop_asked) << static_cast<int>(c.phase);
    }
}

// Escape stops a run and nothing else; no other input reaches a control
// while renaming.
TEST(Run_control, InputGoesOnExceptWhileRenamingAndEscapeStopsTheRun)
{
    using Input = Run_control::Input;
    struct Case {
        Phase phase;
        bool escape;
        Input input;
    };
    const Case cases[] = {
        {Phase::idle, false, Input::goes_on},    {Phase::idle, true, Input::goes_on},
        {Phase::listing, false, Input::goes_on}, {Phase::listing, true, Input::stops_run},
        {Phase::renaming, false, Input::held},   {Phase::renaming, true, Input::stops_run},
    };
    for (const Case& c : cases) {
        Run_control control;
        Put_in(control, c.phase);
        EXPECT_EQ(control.Input_during_run(c.escape), c.input) << static_cast<int>(c.phase) << " " << c.escape;
        EXPECT_EQ(control.Stop_requested(), c.input == Input::stops_run) << static_cast<int>(c.phase);
    }
}

TEST(Run_control, CtrlZUndoesTheRunOnlyOutsideTextFieldsWithARunToTakeBack)
{
    Run_record done;
    done.renamed_files = 1;
    const Run_record nothing;
    struct Case {
        Phase phase;
        bool in_text_field;
        const Run_record* record;
        bool applies;
    };
    const Case cases[] = {
        {Phase::idle, false, &done, true},      {Phase::idle, true, &done, false},
        {Phase::idle, false, &nothing, false},  {Phase::listing, false, &done, false},
        {Phase::renaming, false, &done, false},
    };
    for (const Case& c : cases) {
        Run_control control;
        Put_in(control, c.phase);
        EXPECT_EQ(control.Undo_shortcut_applies(c.in_text_field, c.record->Can_undo()), c.applies)
            << static_cast<int>(c.phase) << " " << c.in_text_field;
    }
}

TEST(Batch_pacing, FirstRowsShowAtOnceLaterOnesWaitForTheBatch)
{
    Batch_pacing batches;
    const Batch_pacing::Clock::time_point start{};
    batches.Restart(start);
    EXPECT_TRUE(batches.Due(0, start));
    EXPECT_FALSE(batches.Due(1, start)) << "a batch was shown a moment ago";
    EXPECT_TRUE(batches.Due(1, start + Batch_pacing::rows_interval));
}

// Showing a batch takes at most a fifth of the time, however long it takes.
TEST(Batch_pacing, BatchThatTookLongMakesTheNextWaitFourTimesAsLong)
{
    using std::chrono::milliseconds;
    struct Case {
        milliseconds cost;
        milliseconds waited;
        bool due;
    };
    const Case cases[] = {
        {milliseconds(1), milliseconds(49), false},    {milliseconds(1), milliseconds(50), true},
        {milliseconds(30), milliseconds(119), false},  {milliseconds(30), milliseconds(120), true},
        {milliseconds(100), milliseconds(399), false}, {milliseconds(100), milliseconds(400), true},
    };
    for (const Case& c : cases) {
        Batch_pacing batches;
        const Batch_pacing::Clock::time_point started{};
        batches.Shown(started, started + c.cost);
        EXPECT_EQ(batches.Due(1000, started + c.cost + c.waited), c.due) << c.cost.count() << " " << c.waited.count();
    }
}

// Emptying the list forgets what the last batch cost.
TEST(Batch_pacing, RestartForgetsTheLastBatchsCost)
{
    Batch_pacing batches;
    const Batch_pacing::Clock::time_point started{};
    batches.Shown(started, started + std::chrono::milliseconds(100));
    batches.Restart(started + std::chrono::milliseconds(200));
    EXPECT_TRUE(batches.Due(1, started + std::chrono::milliseconds(250)));
}

// A run's progress is drawn every 48 ms, unless drawing it took more than a
// fortieth of that: then it waits 39 times what the last drawing took.
TEST(Event_pacing, ProgressSlowToDrawIsShownLessOften)
{
    using std::chrono::milliseconds;
    struct Case {
        milliseconds drawing;  // from the update asked to the turn's end
        milliseconds waited;   // from the turn's end
        bool due;
    };
    const Case cases[] = {
        {milliseconds(0), milliseconds(47), false},   {milliseconds(0), milliseconds(48), true},
        {milliseconds(1), milliseconds(47), false},   {milliseconds(1), milliseconds(48), true},
        {milliseconds(2), milliseconds(77), false},   {milliseconds(2), milliseconds(78), true},
        {milliseconds(20), milliseconds(779), false}, {milliseconds(20), milliseconds(780), true},
    };
    for (const Case& c : cases) {
        Event_pacing pacing;
        const Event_pacing::Clock::time_point start{};
        pacing.Restart(start);
        const auto asked = start + Event_pacing::list_update_interval;
        ASSERT_TRUE(pacing.List_update_due(asked));
        pacing.Progress_shown(asked + c.drawing);
        EXPECT_EQ(pacing.List_update_due(asked + c.drawing + c.waited), c.due)
            << c.drawing.count() << " " << c.waited.count();
    }
}

// A caller that does not say when the progress was drawn (the terminal's
// program) is paced every 48 ms from each update asked.
TEST(Event_pacing, ProgressNotReportedDrawnIsPacedFromItsAsking)
{
    Event_pacing pacing;
    const Event_pacing::Clock::time_point start{};
    pacing.Restart(start);
    EXPECT_FALSE(pacing.List_update_due(start + Event_pacing::list_update_interval / 2));
    const auto asked = start + Event_pacing::list_update_interval;
    EXPECT_TRUE(pacing.List_update_due(asked));
    EXPECT_FALSE(pacing.List_update_due(asked + Event_pacing::list_update_interval / 2)) << "the clock restarts";
    EXPECT_TRUE(pacing.List_update_due(asked + Event_pacing::list_update_interval));
}

}  // namespace
}  // namespace quillot
