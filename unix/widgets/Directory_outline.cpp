// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Directory_outline.h"

#include "rename_core/session/window_layout.h"

#include "unix/widgets/Form_style.h"

#include <QDir>
#include <QFileSystemModel>
#include <QIcon>
#include <QScrollBar>

#include <utility>

namespace {

const QIcon& Folder_leaf()
{
    static const QIcon leaf(":/pictures/folder_leaf.xpm");
    return leaf;
}

}  // namespace

QIcon Folder_leaf_icons::icon(IconType) const
{
    return Folder_leaf();
}

QIcon Folder_leaf_icons::icon(const QFileInfo&) const
{
    return Folder_leaf();
}

QSize Outline_row_delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), quillot::main_layout::folder_tree_row_height};
}

TDirectoryOutline::TDirectoryOutline(QWidget* parent)
    : QTreeView(parent),
      folders_(new QFileSystemModel(this)),
      names_(new Name_column_only(this)),
      directory_(QDir::currentPath())
{
    folders_->setIconProvider(&icons_);
    folders_->setFilter(QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot);
    folders_->setRootPath("/");
    names_->setSourceModel(folders_);
    // Before the view's own handlers, which move the current row to a
    // neighbour of the one going away.
    connect(names_, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TDirectoryOutline::Note_current_going);
    connect(names_, &QAbstractItemModel::rowsRemoved, this, &TDirectoryOutline::Let_current_go);
    setModel(names_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIconSize({14, 14});
    setItemDelegate(&rows_);
    setFont(Ms_sans_serif_font(11));
    setSelectionMode(QAbstractItemView::SingleSelection);

    Show_directory(directory_);
    connect(folders_, &QFileSystemModel::rowsInserted, this, &TDirectoryOutline::Keep_current_in_view);
    // Sorting the folders that arrived reorders the rows without inserting any.
    connect(folders_, &QFileSystemModel::layoutChanged, this, &TDirectoryOutline::Center_current, Qt::QueuedConnection);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { following_start_ = false; });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TDirectoryOutline::On_current_changed);
}

void TDirectoryOutline::Select_directory(const QString& path)
{
    setCurrentIndex(Row_of(path));
}

void TDirectoryOutline::Follow_disk_changes(bool follow)
{
    folders_->setOption(QFileSystemModel::DontWatchForChanges, !follow);
}

bool TDirectoryOutline::Follows_changes_in(const QString& path) const
{
    const QModelIndex folder = folders_->index(path);
    return folder.isValid() && !folders_->canFetchMore(folder) &&
           !folders_->testOption(QFileSystemModel::DontWatchForChanges);
}

QModelIndex TDirectoryOutline::Row_of(const QString& path) const
{
    return names_->mapFromSource(folders_->index(path));
}

void TDirectoryOutline::Show_directory(const QString& path)
{
    const QModelIndex index = Row_of(path);
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    setCurrentIndex(index);
}

void TDirectoryOutline::Keep_current_in_view(const QModelIndex& parent)
{
    // The model reads folders in the background, so the start folder moves
    // down as the folders above it arrive; until the user scrolls or chooses.
    const QString loaded = folders_->filePath(parent);
    if (following_start_ && (loaded == "/" || directory_ == loaded || directory_.startsWith(loaded + '/')))
        QMetaObject::invokeMethod(this, &TDirectoryOutline::Center_current, Qt::QueuedConnection);
}

void TDirectoryOutline::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    Center_current();
}

void TDirectoryOutline::Center_current()
{
    if (following_start_)
        scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

// The folder chosen was removed (by another program): the neighbour the
// view moves to is not a choice of the user's, and the tree keeps the folder
// it was on, with no row chosen, until the user chooses another.
void TDirectoryOutline::Note_current_going(const QModelIndex& parent, int first, int last)
{
    for (QModelIndex row = currentIndex(); row.isValid(); row = row.parent())
        if (row.parent() == parent && row.row() >= first && row.row() <= last)
            current_going_ = true;
}

void TDirectoryOutline::Let_current_go()
{
    if (!std::exchange(current_going_, false))
        return;
    selectionModel()->clearCurrentIndex();
    clearSelection();
}

void TDirectoryOutline::On_current_changed(const QModelIndex& current)
{
    const QString path = folders_->filePath(names_->mapToSource(current));
    if (current_going_ || !current.isValid() || path == directory_)
        return;
    directory_ = path;
    following_start_ = false;
    // A folder the process may not enter is still the tree's choice; the run
    // reads the full path from the field, never the process's directory.
    QDir::setCurrent(path);
    emit Change();
}
