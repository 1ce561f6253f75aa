// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/posix/posix_rename.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace quillot::testing {

// Run before each system call of a rename: another program acting between
// two calls, or a kill.
inline std::function<void()> before_each_call = [] {};
// Plays a file system that folds case on a real folder: every name the
// calls see is folded to lower case.
inline bool folding_case = false;

inline std::string Name_seen(const char* name)
{
    std::string seen(name);
    if (folding_case)
        std::transform(seen.begin(), seen.end(), seen.begin(), [](unsigned char c) { return std::tolower(c); });
    return seen;
}

inline int Refused(int error)
{
    errno = error;
    return -1;
}

inline const Rename_system_calls& Real()
{
    return Real_rename_system_calls();
}

inline int Watched_rename_noreplace(int f, const char* a, const char* b)
{
    return before_each_call(), Real().rename_noreplace(f, Name_seen(a).c_str(), Name_seen(b).c_str());
}
inline int Watched_link(int f, const char* a, const char* b)
{
    return before_each_call(), Real().link(f, Name_seen(a).c_str(), Name_seen(b).c_str());
}
inline int Watched_unlink(int f, const char* a)
{
    return before_each_call(), Real().unlink(f, Name_seen(a).c_str());
}
inline int Watched_create(int f, const char* a)
{
    return before_each_call(), Real().create_exclusive(f, Name_seen(a).c_str());
}
inline int Watched_descriptor_status(int d, File_status& s)
{
    return before_each_call(), Real().descriptor_status(d, s);
}
inline int Watched_status(int f, const char* a, File_status& s)
{
    return before_each_call(), Real().status(f, Name_seen(a).c_str(), s);
}
inline int Watched_rename(int f, const char* a, const char* b)
{
    return before_each_call(), Real().rename(f, Name_seen(a).c_str(), Name_seen(b).c_str());
}
inline int Watched_close(int d)
{
    return before_each_call(), Real().close(d);
}
inline int Watched_stamp(int d, std::int64_t seconds)
{
    return before_each_call(), Real().stamp(d, seconds);
}
inline int Watched_fresh_status(int f, const char* a, File_status& s)
{
    return before_each_call(), Real().fresh_status(f, Name_seen(a).c_str(), s);
}

// A file at path as a killed run leaves a reservation: empty, both its times
// at stamp; then whatever content is given.
inline void Create_stamped_file(const std::string& path, std::int64_t stamp, const std::string& content = {})
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (!content.empty() && write(descriptor, content.data(), content.size()) < 0)
        std::abort();
    Real().stamp(descriptor, stamp);
    close(descriptor);
}

// A file system without the no-replace flag, and one without hard links.
inline int Refuse_flag(int, const char*, const char*)
{
    return before_each_call(), Refused(EINVAL);
}
inline int Refuse_link(int, const char*, const char*)
{
    return before_each_call(), Refused(EPERM);
}

// The three routes a rename can take.
inline const Rename_system_calls with_flag{
    Watched_rename_noreplace, Watched_link,   Watched_unlink, Watched_create, Watched_descriptor_status,
    Watched_status,           Watched_rename, Watched_close,  Watched_stamp,  Watched_fresh_status};
inline const Rename_system_calls by_link{
    Refuse_flag,    Watched_link,   Watched_unlink, Watched_create, Watched_descriptor_status,
    Watched_status, Watched_rename, Watched_close,  Watched_stamp,  Watched_fresh_status};
inline const Rename_system_calls by_reservation{
    Refuse_flag,    Refuse_link,    Watched_unlink, Watched_create, Watched_descriptor_status,
    Watched_status, Watched_rename, Watched_close,  Watched_stamp,  Watched_fresh_status};

}  // namespace quillot::testing
