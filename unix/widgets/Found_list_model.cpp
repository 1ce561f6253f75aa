#include "unix/widgets/Found_list_model.h"

#include "unix/widgets/Text_bytes.h"

#include "rename_core/session/row_marks.h"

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

bool Is_ascii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool Starts_with(std::string_view bytes, std::string_view prefix, bool case_sensitive)
{
    const auto same = [case_sensitive](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return case_sensitive ? a == b : lower(a) == lower(b);
    };
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin(), same);
}

}  // namespace

Found_list_model::Found_list_model(const quillot::Run_record& record, QObject* parent)
    : QAbstractListModel(parent),
      record_(record)
{}

int Found_list_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_);
}

QVariant Found_list_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shown_)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole: return Text_of(paths_.at(row));
    case Qt::DecorationRole: return Mark(row);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: return New_name_tip(row);
    default: return {};
    }
}

bool Found_list_model::Is_renamed(std::size_t row) const
{
    return Mark_of(row) == quillot::Row_mark::renamed;
}

quillot::Row_mark Found_list_model::Mark_of(std::size_t row) const
{
    return quillot::Mark_of_row(record_, row, paths_.name_at(row), failed_row_ == row);
}

QVariant Found_list_model::Mark(std::size_t row) const
{
    switch (Mark_of(row)) {
    case quillot::Row_mark::none: return {};
    case quillot::Row_mark::renamed: return Renamed_mark();
    case quillot::Row_mark::failed:
    case quillot::Row_mark::not_given_back: return Error_mark();
    }
    return {};
}

QVariant Found_list_model::New_name_tip(std::size_t row) const
{
    const std::string tip = quillot::Tip_of_row(record_, row, paths_.name_at(row), failed_row_ == row);
    if (tip.empty())
        return {};
    return Text_of(tip);
}

// Typing in the list finds the next row whose path starts with what was
// typed. Asked the general way, that decodes every path, and a key pressed
// in a million rows held the window a quarter of a second. Every row starts
// with the folder: typed ASCII is compared with it once, then with the
// names' bytes, which ASCII text matches as their decoded text does (but
// for the Kelvin sign and the long s, which Unicode folds to k and s).
// Other text goes the general way.
QModelIndexList Found_list_model::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                        Qt::MatchFlags flags) const
{
    if (role != Qt::DisplayRole || hits != 1 || (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith ||
        value.userType() != QMetaType::QString || !Is_ascii(value.toString()) || start.model() != this)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const std::string typed = value.toString().toStdString();
    const std::optional<std::size_t> row =
        First_row_starting_with(typed, static_cast<std::size_t>(start.row()), flags.testFlag(Qt::MatchWrap),
                                flags.testFlag(Qt::MatchCaseSensitive));
    if (!row)
        return {};
    return {index(static_cast<int>(*row))};
}

std::optional<std::size_t> Found_list_model::First_row_starting_with(std::string_view typed, std::size_t from,
                                                                     bool wrap, bool case_sensitive) const
{
    const std::string_view folder = paths_.folder();
    const std::string_view in_folder = typed.substr(0, std::min(typed.size(), folder.size()));
    if (!Starts_with(folder, in_folder, case_sensitive))
        return std::nullopt;
    const std::string_view in_name = typed.substr(in_folder.size());
    const std::size_t end = wrap ? from + shown_ : shown_;
    for (std::size_t step = from; step < end; ++step) {
        const std::size_t row = step % shown_;
        if (Starts_with(paths_.name_at(row), in_name, case_sensitive))
            return row;
    }
    return std::nullopt;
}

void Found_list_model::Clear()
{
    beginResetModel();
    paths_.clear();
    shown_ = 0;
    rows_done_shown_ = 0;
    skipped_shown_ = {};
    failed_row_.reset();
    endResetModel();
    batches_.Restart();
}

void Found_list_model::Append(std::string_view path)
{
    paths_.append(path);
}

void Found_list_model::Publish()
{
    if (shown_ == paths_.size())
        return;
    const auto started = quillot::Batch_pacing::Clock::now();
    beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(paths_.size() - 1));
    shown_ = paths_.size();
    endInsertRows();
    batches_.Shown(started);
}

void Found_list_model::Publish_if_due()
{
    if (batches_.Due(shown_))
        Publish();
}

void Found_list_model::Show_rows_done()
{
    const std::size_t rows_done = std::min(record_.rows_done, shown_);
    std::size_t first = std::min(rows_done, rows_done_shown_);
    std::size_t end = std::max(rows_done, rows_done_shown_);
    // Rows an undo skipped, and those a retry gave back, lie past rows_done;
    // the list is kept last row first, so its ends bound them.
    const Row_span skipped = Span_of(record_.undo_failures);
    if (skipped != skipped_shown_)
        for (const Row_span& span : {skipped, skipped_shown_})
            if (span.count > 0) {
                first = first == end ? span.first : std::min(first, span.first);
                end = std::max(end, span.end);
            }
    Repaint_rows(first, end);
    rows_done_shown_ = rows_done;
    skipped_shown_ = skipped;
}

Found_list_model::Row_span Found_list_model::Span_of(const std::vector<quillot::Undo_failure>& failures)
{
    if (failures.empty())
        return {};
    return {failures.back().row, failures.front().row + 1, failures.size()};
}

void Found_list_model::Set_failed_row(std::optional<std::size_t> row)
{
    const std::optional<std::size_t> previous = failed_row_;
    failed_row_ = row;
    for (const std::optional<std::size_t>& changed : {previous, row})
        if (changed)
            Repaint_rows(*changed, *changed + 1);
}

void Found_list_model::Repaint_rows(std::size_t first, std::size_t end)
{
    end = std::min(end, shown_);
    if (first >= end)
        return;
    emit Marks_changed(static_cast<int>(first), static_cast<int>(end - 1));
}
