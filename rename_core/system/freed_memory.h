// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillot {

// A program that holds a million names calls this first: from then on a
// large block goes back to the system as soon as it is freed, instead of
// staying in the heap between smaller ones where no later block fits.
void Return_large_blocks_when_freed();

// Gives the system back the pages of the heap that hold nothing now. A
// freed block stays with the process otherwise, and a preview of a million
// rows let go at a run's start would still weigh beside the run's list.
void Return_freed_memory();

}  // namespace quillot
