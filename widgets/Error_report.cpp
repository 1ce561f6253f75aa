/*
 * Formats an error message with a closing full stop where needed and shows it in a critical modal
 * box captioned with the application's name.
 */
#include "widgets/Error_report.h"

#include "widgets/Modal_box.h"

#include <QApplication>
#include <QFileInfo>

// For "/opt/RENAME.exe": "RENAME" before the first dot, first letter kept, the rest lowered:
// "Rename".
QString Application_title(const QString& executable_path)
{
    const QString name = QFileInfo(executable_path).fileName().section('.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

std::string Error_report_text(std::string_view message)
{
    std::string text(message);
    // A final byte above '.' in byte order gets a dot ("Not found" → "Not found."); one at or
    // below it, like '!' or ')', does not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text.push_back('.');
    return text;
}

void Show_error_report(std::string_view message)
{
    Show_modal_box(QMessageBox::Critical, QApplication::applicationName().toStdString(), Error_report_text(message));
}
