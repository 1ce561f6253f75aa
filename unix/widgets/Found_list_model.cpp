#include "unix/widgets/Found_list_model.h"

#include "unix/widgets/Text_bytes.h"

#include "rename_core/row_marks.h"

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
