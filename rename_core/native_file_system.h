// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file-system layer of the system the program is built for.
#ifdef _WIN32
#include "rename_core/windows/windows_file_system.h"
namespace quillot {
using Native_file_system = Windows_file_system;
}
#else
#include "rename_core/posix/posix_file_system.h"
namespace quillot {
using Native_file_system = Posix_file_system;
}
#endif
