// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The application's title: the executable's file name without its folder,
// cut at its first ".", every letter after the first in lower case.
QString Application_title(const QString& executable_path);
