// SPDX-License-Identifier: GPL-3.0-or-later
// The floor: the bare loop alone, in a process of its own.
// Usage: quillot_floor FOLDER SEARCH REPLACEMENT
#include "bare_rename_loop.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fputs("usage: quillot_floor FOLDER SEARCH REPLACEMENT\n", stderr);
        return 2;
    }
    const Bare_loop_result result = Rename_bare(argv[1], argv[2], argv[3]);
    if (!result.opened) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("renamed=%zu failed=%d\n", result.renamed, result.failed);
    return result.failed == 0 ? 0 : 1;
}
