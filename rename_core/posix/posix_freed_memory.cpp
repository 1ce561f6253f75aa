// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/system/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc's
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillot {

// glibc maps a block of 128 KiB or more on its own, but raises that bound
// to the size of each such block freed, up to 32 MiB: a preview's buffers,
// once freed, would have the run's lists taken from the heap, in the holes
// the preview left. Setting the bound keeps it where it starts.
void Return_large_blocks_when_freed()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// glibc keeps freed pages inside each thread's arena, and trims no arena but
// the top of the main one by itself; another C library keeps its own ways.
void Return_freed_memory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace quillot
