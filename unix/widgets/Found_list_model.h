// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/session/found_list_rows.h"

#include <QAbstractListModel>

#include <cstddef>

// The found list as Qt shows it: the session's rows, each path decoded only
// for showing, with its mark and, on hover, its new name. The rows are the
// session's; the model tells the view when more show, or none.
class Found_list_model : public QAbstractListModel {
    Q_OBJECT

public:
    explicit Found_list_model(const quillot::Found_list_rows& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

    // The session shows its first count rows: more than before, or none.
    void Show_rows(std::size_t count);
    // The marks and tips of rows [first, end) changed.
    void Repaint_rows(std::size_t first, std::size_t end);
    bool Is_renamed(std::size_t row) const { return rows_.Mark(row) == quillot::Row_mark::renamed; }

signals:
    // The marks and tips of rows first to last (inclusive) changed. Not
    // dataChanged: a list view lays out all its rows again on that, which on
    // a million rows, many times a second, would stall the run.
    void Marks_changed(int first_row, int last_row);

private:
    QVariant Mark(std::size_t row) const;
    QVariant New_name_tip(std::size_t row) const;

    const quillot::Found_list_rows& rows_;
    // The rows the view was told of.
    std::size_t count_ = 0;
};
