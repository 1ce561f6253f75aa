// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/Unit_Form_about_help_me.h"

#include "rename_core/texts/ui_texts.h"
#include "unix/widgets/Error_report.h"
#include "unix/widgets/Form_style.h"
#include "unix/widgets/Text_bytes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

TForm_about_help_me* Form_about_help_me = nullptr;

namespace {

QMargins Frame_margins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace

TForm_about_help_me::TForm_about_help_me(QWidget* parent) : QDialog(parent, Qt::Tool | close_box_only)
{
    namespace layout = quillot::about_layout;
    setWindowTitle(Text_of(quillot::ui_text::about_window_caption));
    setFont(Ms_sans_serif_font(layout::font_height));
    setFixedSize(layout::client_size.width, layout::client_size.height);

    const QFont text_font = Ms_sans_serif_font(layout::line_font_height);
    Label1 = Make_label(this, Text_of(quillot::ui_text::about_line_1), Rect_of(layout::label1), text_font);
    Label2 = Make_label(this, Text_of(quillot::ui_text::about_line_2), Rect_of(layout::label2), text_font);
    Label3 = Make_label(this, Text_of(quillot::ui_text::about_line_3), Rect_of(layout::label3), text_font);
    Label11 = Make_label(this, Text_of(quillot::ui_text::about_credit_line), Rect_of(layout::label11),
                         Ms_sans_serif_font(layout::font_height));
    Set_readable_text_colour(Label11, navy_colour);

    Image1 = new QLabel(this);
    Image1->setGeometry(Rect_of(layout::image1));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QIcon(":/pictures/quillot_icon.xpm").pixmap(32, 32));
    Image1->installEventFilter(this);

    frame_watch_.setInterval(10);
    connect(&frame_watch_, &QTimer::timeout, this, &TForm_about_help_me::Center_again_if_frame_changed);
}

bool TForm_about_help_me::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Report_errors([this] { Image1Click(Image1); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_about_help_me::Image1Click(QObject*)
{
    // Closes once the request is dispatched, exactly as through the close box.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TForm_about_help_me::showEvent(QShowEvent* event)
{
    Center_on_screen();
    frame_checks_left_ = frame_checks;
    frame_watch_.start();
    QDialog::showEvent(event);
}

void TForm_about_help_me::Center_again_if_frame_changed()
{
    // The frame is known only once the window manager has put it around the
    // window, a moment after it shows, and Qt sends no event for it.
    if (--frame_checks_left_ <= 0 || !isVisible())
        frame_watch_.stop();
    if (isVisible() && Frame_margins(*this) != centred_with_frame_)
        Center_on_screen();
}

void TForm_about_help_me::Center_on_screen()
{
    const QScreen* screen = QApplication::primaryScreen();
    if (!screen)
        return;
    centred_with_frame_ = Frame_margins(*this);
    // Before its first showing the window has no frame yet; the main
    // window's, drawn by the same window manager, is the best guess.
    const QMargins frame_margins =
        centred_with_frame_.isNull() && parentWidget() ? Frame_margins(*parentWidget()) : centred_with_frame_;
    QRect frame = geometry().marginsAdded(frame_margins);
    frame.moveCenter(screen->availableGeometry().center());
    // The client's place, not the frame's: the window manager keeps it
    // exactly there whatever frame it draws.
    setGeometry(frame.marginsRemoved(frame_margins));
}

void TForm_about_help_me::keyPressEvent(QKeyEvent* event)
{
    // Only the close box and the icon close this window.
    if (event->key() == Qt::Key_Escape)
        return event->accept();
    QDialog::keyPressEvent(event);
}
