/*
 * Shows an OK message box modal to the whole application, then gives activation and focus back to
 * the window and control that had them.
 */
#include "widgets/Modal_box.h"

#include "widgets/Form_style.h"
#include "widgets/Text_bytes.h"

#include <QApplication>
#include <QPointer>

void Show_modal_box(QMessageBox::Icon icon, std::string_view caption, std::string_view text)
{
    // QPointer goes null if the widget is destroyed while the box runs.
    const QPointer<QWidget> active = QApplication::activeWindow();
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
