// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/system/freed_memory.h"

#include <malloc.h>

namespace quillot {

// The Windows heap already gives each block past its threshold (about half
// a megabyte) pages of its own, freed with it.
void Return_large_blocks_when_freed() {}

void Return_freed_memory()
{
    _heapmin();
}

}  // namespace quillot
