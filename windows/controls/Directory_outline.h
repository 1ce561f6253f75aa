// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>

// The folder tree: every drive, with its folders below, read when a branch
// opens rather than all at once. It starts on the process's current
// directory. Choosing another folder makes it the current directory of the
// tree and of the process, then calls on_change. Names show as the file
// system spells them.
class TDirectoryOutline {
public:
    TDirectoryOutline(HWND parent, int id, const RECT& bounds, std::function<void()> on_change);
    TDirectoryOutline(const TDirectoryOutline&) = delete;
    TDirectoryOutline& operator=(const TDirectoryOutline&) = delete;
    ~TDirectoryOutline();

    HWND hwnd() const { return tree_; }

    // A full path, without a trailing "\" except for a drive's root ("C:\").
    const std::wstring& Directory() const { return directory_; }
    // Selects the folder at path, as a click on it would.
    void Select_directory(std::wstring_view path);

    // The tree's notifications to its parent; true when handled.
    bool On_notify(const NMHDR& header, LRESULT& result);
    void Set_dpi(UINT dpi);

private:
    void Add_drives();
    // The folders inside item's folder, read when it first opens.
    void Fill(HTREEITEM item);
    HTREEITEM Add_item(HTREEITEM parent, const std::wstring& text);
    std::wstring Path_of(HTREEITEM item) const;
    // The item for path, its branches opened on the way; null when the tree
    // cannot reach it.
    HTREEITEM Item_of(std::wstring_view path);
    void Show_selected(HTREEITEM item);
    void On_selection_changed(HTREEITEM item);

    HWND tree_;
    HIMAGELIST leaf_ = nullptr;
    std::function<void()> on_change_;
    std::wstring directory_;
};
