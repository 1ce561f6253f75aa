// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Modal_box.h"

#include "unix/widgets/Form_style.h"
#include "unix/widgets/Text_bytes.h"

#include <QApplication>
#include <QPointer>

namespace {

// The window the box belongs to: the active one, or else the first window
// shown, so that the box is always transient for a window of the program.
QWidget* Owner_window()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->parentWidget())
            return window;
    return nullptr;
}

}  // namespace

void Show_modal_box(QMessageBox::Icon icon, std::string_view caption, std::string_view text)
{
    const QPointer<QWidget> active = Owner_window();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(icon, Text_of(caption), Text_of(text), QMessageBox::Ok, active);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlags(Qt::Dialog | close_box_only);
    box.exec();
    if (active && active->isVisible())
        active->activateWindow();
    if (focus && focus->isVisible())
        focus->setFocus();
}
