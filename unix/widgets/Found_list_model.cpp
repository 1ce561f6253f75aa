#include "unix/widgets/Found_list_model.h"

#include "unix/widgets/Text_bytes.h"

#include "rename_core/ui_texts.h"

#include <QIcon>

#include <algorithm>
#include <exception>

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
    case Qt::ToolTipRole: return New_name_tip(row);
    default: return {};
    }
}

bool Found_list_model::Is_renamed(std::size_t row) const
{
    if (row >= record_.rows_done)
        return false;
    return quillot::Changes_name(paths_.name_at(row), record_);
}

QVariant Found_list_model::Mark(std::size_t row) const
{
    if (failed_row_ == row)
        return Error_mark();
    if (Is_renamed(row))
        return Renamed_mark();
    return {};
}

QVariant Found_list_model::New_name_tip(std::size_t row) const
{
    const bool failed = failed_row_ == row;
    if (!failed && !Is_renamed(row))
        return {};
    const QString heading = Text_of(failed ? quillot::ui_text::not_renamed_to : quillot::ui_text::renamed_to);
    try {
        return heading + Text_of(quillot::New_name_of(paths_.name_at(row), record_).value_or(""));
    } catch (const std::exception& error) {
        return heading + Text_of(error.what());
    }
}

void Found_list_model::Clear()
{
    beginResetModel();
    paths_.clear();
    shown_ = 0;
    rows_done_shown_ = 0;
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
    beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(paths_.size() - 1));
    shown_ = paths_.size();
    endInsertRows();
    batches_.Restart();
}

void Found_list_model::Publish_if_due()
{
    if (batches_.Due(shown_))
        Publish();
}

void Found_list_model::Show_rows_done()
{
    const std::size_t rows_done = std::min(record_.rows_done, shown_);
    Repaint_rows(std::min(rows_done, rows_done_shown_), std::max(rows_done, rows_done_shown_));
    rows_done_shown_ = rows_done;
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
