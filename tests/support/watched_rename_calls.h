#pragma once

#include "rename_core/posix/posix_rename.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>
#include <string>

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
inline long long Watched_write_at(int d, const char* data, std::size_t size, long long offset)
{
    return before_each_call(), Real().write_at(d, data, size, offset);
}
inline long long Watched_read_file(int f, const char* a, char* data, std::size_t size)
{
    return before_each_call(), Real().read_file(f, Name_seen(a).c_str(), data, size);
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
inline const Rename_system_calls with_flag{Watched_rename_noreplace,  Watched_link,     Watched_unlink, Watched_create,
                                           Watched_descriptor_status, Watched_status,   Watched_rename, Watched_close,
                                           Watched_write_at,          Watched_read_file};
inline const Rename_system_calls by_link{
    Refuse_flag,    Watched_link,   Watched_unlink, Watched_create,   Watched_descriptor_status,
    Watched_status, Watched_rename, Watched_close,  Watched_write_at, Watched_read_file};
inline const Rename_system_calls by_reservation{
    Refuse_flag,    Refuse_link,    Watched_unlink, Watched_create,   Watched_descriptor_status,
    Watched_status, Watched_rename, Watched_close,  Watched_write_at, Watched_read_file};

}  // namespace quillot::testing
