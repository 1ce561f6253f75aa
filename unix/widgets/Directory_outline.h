// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractFileIconProvider>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTreeView>

class QFileSystemModel;

// Every folder of the tree shows the same small folder picture.
class Folder_leaf_icons : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
};

// The folders' names alone: the size, type and date columns are not shown,
// and so are not offered to assistive technology either.
class Name_column_only : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsColumn(int column, const QModelIndex&) const override { return column == 0; }
};

// Rows of the classic outline's height, whatever the font and the leaf ask.
class Outline_row_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The folder tree: the folders of the whole file system from "/", starting
// on the process's current directory. Choosing another folder makes it the
// current directory of the tree and of the process, then signals Change.
// Names are shown and reported as the file system spells them.
class TDirectoryOutline : public QTreeView {
    Q_OBJECT

public:
    explicit TDirectoryOutline(QWidget* parent = nullptr);

    // A full path, without a trailing "/" except for "/" itself.
    QString Directory() const { return directory_; }
    // Selects the folder at path, as a click on it would.
    void Select_directory(const QString& path);
    // Whether the tree follows changes on disk. For each batch of changes in
    // a folder it has read, the tree reads that folder again whole, every
    // file of it, though it shows only folders: a run in a folder of a
    // million files opened in the tree would keep the window busy for
    // minutes. Folders read before following stopped are not followed again.
    void Follow_disk_changes(bool follow);
    // True when the tree has read the folder at path and follows it on disk.
    bool Follows_changes_in(const QString& path) const;

signals:
    void Change();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Keep_current_in_view(const QModelIndex& parent);
    void Center_current();
    void Show_directory(const QString& path);
    void On_current_changed(const QModelIndex& current);
    void Note_current_going(const QModelIndex& parent, int first, int last);
    void Let_current_go();
    QModelIndex Row_of(const QString& path) const;

    Folder_leaf_icons icons_;
    Outline_row_delegate rows_;
    QFileSystemModel* folders_;
    Name_column_only* names_;
    QString directory_;
    bool following_start_ = true;
    bool current_going_ = false;
};
