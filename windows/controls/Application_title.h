// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The program's title, from its executable's path: the file name, cut at
// its first ".", every letter after the first in lower case, so that
// "C:\Programmes\Quillot\Project_quillot.exe" gives "Project_quillot".
std::wstring Application_title(std::wstring_view executable_path);

// The title of the program that runs.
const std::wstring& Application_title();
