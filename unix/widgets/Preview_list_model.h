// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/preview/preview_worker.h"

#include <QAbstractListModel>

#include <memory>

// The found list as the preview fills it: each file "Lancer" would list,
// its full path, an arrow and its new name, so that the new name reads
// without hovering and a screen reader hears both in one row; the row the
// run would stop at carries the cross and its reason, and the rows after it
// are shown greyed, as not reached.
class Preview_list_model : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void Show(std::shared_ptr<const quillot::Preview_shown> shown);
    const quillot::Preview_shown* Shown() const { return shown_.get(); }

private:
    QString Text(std::size_t row) const;
    QVariant Tip(std::size_t row) const;

    std::shared_ptr<const quillot::Preview_shown> shown_;
};
