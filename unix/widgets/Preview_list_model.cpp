// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Preview_list_model.h"

#include "rename_core/names/path_parts.h"
#include "rename_core/texts/ui_texts.h"
#include "unix/widgets/Text_bytes.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>

namespace {

// The icon is loaded on the first failed row asked for and then shared by every later one.
const QIcon& Error_mark()
{
    static const QIcon mark(":/pictures/error_mark.xpm");
    return mark;
}

}  // namespace

// A list has no children, so a valid parent gets no rows; with nothing shown yet, or after Show
// with a null pointer, the list is empty.
int Preview_list_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !shown_ ? 0 : static_cast<int>(shown_->preview.Count());
}

QVariant Preview_list_model::data(const QModelIndex& index, int role) const
{
    // An index past the preview's count, or any index while nothing is shown, gets an empty value
    // rather than reading past the verdicts.
    if (!index.isValid() || !shown_ || static_cast<std::size_t>(index.row()) >= shown_->preview.Count())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const quillot::Row_verdict verdict = shown_->preview.verdicts[row];
    switch (role) {
    case Qt::DisplayRole: return Text(row);
    case Qt::DecorationRole: return verdict == quillot::Row_verdict::failed ? QVariant(Error_mark()) : QVariant();
    // Rows not reached take the application's disabled text brush; every other row returns
    // nothing, so the view keeps its own text colour.
    case Qt::ForegroundRole:
        return verdict == quillot::Row_verdict::not_reached
                   ? QVariant(QApplication::palette().brush(QPalette::Disabled, QPalette::Text))
                   : QVariant();
    // The tooltip and the accessible description are one text, so a screen reader hears the reason
    // a mouse user reads.
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: return Tip(row);
    default: return {};
    }
}

void Preview_list_model::Show(std::shared_ptr<const quillot::Preview_shown> shown)
{
    // The reset brackets the swap so that views drop their old indexes and ask for the new count;
    // the shared pointer keeps the preview alive while shown.
    beginResetModel();
    shown_ = std::move(shown);
    endResetModel();
}

QString Preview_list_model::Text(std::size_t row) const
{
    // The listing's directory joined to the entry's name in the native path style, then the arrow,
    // then the new name.
    const std::string_view name = shown_->listing->Name(shown_->preview.entries[row]);
    std::string text = quillot::Join_path(shown_->listing->Directory(), name, quillot::native_path_style);
    text += " → ";
    text += shown_->preview.New_name(row);
    return Text_of(text);
}

QVariant Preview_list_model::Tip(std::size_t row) const
{
    const std::string tip = quillot::Preview_tip(*shown_->listing, shown_->preview, row);
    // A row with no tip gets an empty value, so no tooltip shows for it.
    return tip.empty() ? QVariant() : QVariant(Text_of(tip));
}
