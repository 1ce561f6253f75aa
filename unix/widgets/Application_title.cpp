// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Application_title.h"

#include <QFileInfo>

QString Application_title(const QString& executable_path)
{
    const QString name = QFileInfo(executable_path).fileName().section('.', 0, 0);
    // The first letter keeps its case. For example, "/opt/RENAME.app.bin" gives "RENAME", then
    // "Rename".
    return name.left(1) + name.mid(1).toLower();
}
