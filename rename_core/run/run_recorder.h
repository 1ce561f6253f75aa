// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/run/run_record.h"
#include "rename_core/run/run_window.h"

#include <memory>
#include <string>

namespace quillot {

// A run's record as the run keeps it up, once written whole: how far the
// run got, then its end. The store it is in holds it meanwhile.
class Written_record {
public:
    virtual ~Written_record() = default;

    virtual const std::string& Id() const = 0;
    // How far the run has got, never flushed; the run notes it at the
    // window's rhythm, never for every file.
    virtual void Progress(const Run_record& record) = 0;
    // The end of the run, on the disk for good; the window answers while the
    // disk is waited for.
    virtual void Run_ended(const Run_record& record, Run_window& window) = 0;
    // A run that renamed nothing leaves nothing to take back.
    virtual void Forget() = 0;
};

// Where runs are recorded before their first rename, so that each can be
// taken back after its window has gone. The run knows it only by this.
class Run_recorder {
public:
    virtual ~Run_recorder() = default;

    // The record of a run whose listing is over, written on the disk for
    // good; nothing when the store refuses it. record holds the folder and
    // the texts; the window the rows, and it is shown the run's progress now
    // and then while they are written.
    virtual std::unique_ptr<Written_record> Record_run(const Run_record& record, Run_window& window) = 0;
    // Where the records are, to tell the user; empty where there is no store.
    virtual std::string Shown_path() const = 0;
};

}  // namespace quillot
