// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the real program by the end-to-end tests (LD_PRELOAD) to make
// its storage slow: every directory entry and every rename first sleeps the
// number of microseconds that QUILLOT_TEST_READDIR_DELAY_US and
// QUILLOT_TEST_RENAME_DELAY_US give. The program itself has no such switch.
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

namespace {

void Sleep_as_asked(const char* variable)
{
    if (const char* delay = std::getenv(variable))
        usleep(static_cast<useconds_t>(std::atoi(delay)));
}

template <typename Function>
Function Next_definition(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

dirent* readdir(DIR* directory)
{
    static const auto next = Next_definition<dirent* (*)(DIR*)>("readdir");
    Sleep_as_asked("QUILLOT_TEST_READDIR_DELAY_US");
    return next(directory);
}

int renameat2(int old_folder, const char* old_name, int new_folder, const char* new_name, unsigned int flags)
{
    static const auto next = Next_definition<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    Sleep_as_asked("QUILLOT_TEST_RENAME_DELAY_US");
    return next(old_folder, old_name, new_folder, new_name, flags);
}
}
