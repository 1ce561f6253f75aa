// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Found_list_model.h"

#include "unix/widgets/Text_bytes.h"

#include <QIcon>

#include <algorithm>

namespace {

const QIcon& Renamed_mark()
{
    static const QIcon mark(":/pictures/renamed_mark.xpm");
    return mark;
}

const QIcon& Error_mark()
{
    static const QIcon mark(":/pictures/error_mark.xpm");
    return mark;
}

}  // namespace

Found_list_model::Found_list_model(const quillot::Found_list_rows& rows, QObject* parent)
    : QAbstractListModel(parent),
      rows_(rows)
{}

int Found_list_model::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invisible root has rows, and only the count_ rows the view was
    // told of.
    return parent.isValid() ? 0 : static_cast<int>(count_);
}

QVariant Found_list_model::data(const QModelIndex& index, int role) const
{
    // Rows the session holds beyond count_ have not been announced to the view, so they answer
    // nothing.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= count_)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    // Paths stay bytes in the session, and Text_of decodes one only when it is shown.
    case Qt::DisplayRole: return Text_of(rows_.Path(row));
    case Qt::DecorationRole: return Mark(row);
    case Qt::ToolTipRole:
    // The tooltip and the accessible description both give the new-name tip.
    case Qt::AccessibleDescriptionRole: return New_name_tip(row);
    default: return {};
    }
}

QVariant Found_list_model::Mark(std::size_t row) const
{
    switch (rows_.Mark(row)) {
    case quillot::Row_mark::none: return {};
    case quillot::Row_mark::renamed: return Renamed_mark();
    case quillot::Row_mark::failed:
    // Both failed and not_given_back show the error mark.
    case quillot::Row_mark::not_given_back: return Error_mark();
    }
    // Reached only for a mark value outside the listed cases.
    return {};
}

QVariant Found_list_model::New_name_tip(std::size_t row) const
{
    const std::string tip = rows_.Tip(row);
    // An empty tip gives no tooltip at all, rather than an empty one.
    if (tip.empty())
        return {};
    return Text_of(tip);
}

// Typing in the list finds the next row whose path starts with what was
// typed. Asked the general way, that decodes every path, and a key pressed
// in a million rows held the window a quarter of a second: ASCII is looked
// for in the rows' bytes. Other text goes the general way.
QModelIndexList Found_list_model::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                        Qt::MatchFlags flags) const
{
    const QString typed = value.userType() == QMetaType::QString ? value.toString() : QString();
    const bool ascii = std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 0x80; });
    // The byte search is used only for a single starts-with match on display text that is nonempty
    // ASCII, starting from an index of this model. Any other query goes to the base class's
    // search.
    if (role != Qt::DisplayRole || hits != 1 || (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith || typed.isEmpty() ||
        !ascii || start.model() != this)
        return QAbstractListModel::match(start, role, value, hits, flags);
    // The search starts at the start row, and it wraps and matches case as the flags ask.
    const std::optional<std::size_t> row =
        rows_.First_row_starting_with(typed.toStdString(), static_cast<std::size_t>(start.row()),
                                      flags.testFlag(Qt::MatchWrap), flags.testFlag(Qt::MatchCaseSensitive));
    // A hit past the rows announced to the view cannot be given as an index, so it counts as no
    // match.
    if (!row || *row >= count_)
        return {};
    return {index(static_cast<int>(*row))};
}

void Found_list_model::Show_rows(std::size_t count)
{
    // Zero resets the whole model, because this model only takes rows away through a reset.
    if (count == 0) {
        beginResetModel();
        count_ = 0;
        endResetModel();
        return;
    }
    // A count at or below the current one is ignored, so the count only grows until a reset. For
    // example, count_ 10 and count 25 inserts rows 10 to 24.
    if (count <= count_)
        return;
    beginInsertRows({}, static_cast<int>(count_), static_cast<int>(count - 1));
    count_ = count;
    endInsertRows();
}

void Found_list_model::Repaint_rows(std::size_t first, std::size_t end)
{
    // Rows past those announced are clipped, and an empty range emits nothing. For example, [5,
    // 12) with count_ 8 emits rows 5 to 7.
    end = std::min(end, count_);
    if (first >= end)
        return;
    emit Marks_changed(static_cast<int>(first), static_cast<int>(end - 1));
}
