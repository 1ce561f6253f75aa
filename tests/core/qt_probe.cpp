// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled with the engine's include path only: it must not find Qt.
#include <QString>
