#pragma once

#include "rename_core/run/run_record.h"
#include "rename_core/session/compact_path_list.h"
#include "rename_core/session/row_marks.h"
#include "rename_core/session/run_control.h"

#include <QAbstractListModel>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The found list: the exact bytes of each path, decoded only for showing.
// Appended rows are stored at once but shown in batches, at most every 50 ms,
// as a view that repaints per row would make a large folder take minutes to
// list. It is also the run's progress display: the rows the record says are
// renamed carry a mark and tell their new name, without their text changing.
class Found_list_model : public QAbstractListModel {
    Q_OBJECT

public:
    Found_list_model(const quillot::Run_record& record, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

    void Clear();
    void Append(std::string_view path);
    std::size_t Count() const { return paths_.size(); }
    std::string Item(std::size_t index) const { return paths_.at(index); }
    std::string_view Name(std::size_t index) const { return paths_.name_at(index); }

    // Shows every appended row.
    void Publish();
    // Shows the appended rows when the last batch is old enough, and the
    // first row at once so that the user sees the run has started.
    void Publish_if_due();

    // Repaints the marks of the rows the record has reached or left since
    // the last call.
    void Show_rows_done();
    void Set_failed_row(std::optional<std::size_t> row);
    bool Is_renamed(std::size_t row) const;

signals:
    // The marks and tips of rows first to last (inclusive) changed. Not
    // dataChanged: a list view lays out all its rows again on that, which on
    // a million rows, many times a second, would stall the run.
    void Marks_changed(int first_row, int last_row);

private:
    struct Row_span {
        std::size_t first = 0;
        std::size_t end = 0;
        std::size_t count = 0;
        friend bool operator==(const Row_span&, const Row_span&) = default;
    };
    static Row_span Span_of(const std::vector<quillot::Undo_failure>& failures);
    quillot::Row_mark Mark_of(std::size_t row) const;
    QVariant Mark(std::size_t row) const;
    QVariant New_name_tip(std::size_t row) const;
    void Repaint_rows(std::size_t first, std::size_t end);
    std::optional<std::size_t> First_row_starting_with(std::string_view typed, std::size_t from, bool wrap,
                                                       bool case_sensitive) const;

    const quillot::Run_record& record_;
    quillot::Compact_path_list paths_;
    std::size_t shown_ = 0;
    quillot::Batch_pacing batches_;
    std::size_t rows_done_shown_ = 0;
    Row_span skipped_shown_;
    std::optional<std::size_t> failed_row_;
};
