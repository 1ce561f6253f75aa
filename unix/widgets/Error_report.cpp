#include "unix/widgets/Error_report.h"

#include "unix/widgets/Modal_box.h"
#include "unix/widgets/Text_bytes.h"

#include <QApplication>

std::string Error_report_text(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text.push_back('.');
    return text;
}

void Show_error_report(std::string_view message)
{
    Show_modal_box(QMessageBox::Critical, Bytes_of(QApplication::applicationName()), Error_report_text(message));
}
