// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Directory_outline.h"

#include "windows/controls/Layout.h"
#include "windows/resource.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

// Side of the folder glyph in pixels at 96 dpi, scaled by Set_dpi to the window's dpi.
constexpr int leaf_size = 14;

// Compares ordinally with case ignored, so "windows" and "Windows" name the same folder, as on the
// file system.
bool Same_name(std::wstring_view one, std::wstring_view other)
{
    return CompareStringOrdinal(one.data(), static_cast<int>(one.size()), other.data(), static_cast<int>(other.size()),
                                TRUE) == CSTR_EQUAL;
}

std::wstring Text_of(HWND tree, HTREEITEM item)
{
    wchar_t text[MAX_PATH + 1];
    TVITEMW data{};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = MAX_PATH + 1;
    TreeView_GetItem(tree, &data);
    return text;
}

// The names of the folders inside folder (a path ending in "\"), in name order.
std::vector<std::wstring> Folders_in(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    // The "\\?\" prefix lets the search reach paths longer than MAX_PATH.
    const std::wstring pattern = L"\\\\?\\" + folder + L"*";
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchLimitToDirectories, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring_view name = data.cFileName;
        // Limiting the search to directories is only a hint to the system, so plain files can
        // still come back and are dropped here, along with "." and "..".
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
            names.emplace_back(name);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    // Sorts with the same case-blind ordinal comparison Same_name uses.
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
               CSTR_LESS_THAN;
    });
    return names;
}

}  // namespace

TDirectoryOutline::TDirectoryOutline(HWND parent, int id, const RECT& bounds, std::function<void()> on_change)
    : tree_(CreateWindowExW(
          WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
          WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
          bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr)),
      on_change_(std::move(on_change))
{
    Set_dpi(Dpi_of(tree_));
    Add_drives();
    wchar_t current[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, current);
    // A length above MAX_PATH means the buffer was too small; the tree then starts with nothing
    // selected.
    if (length > 0 && length <= MAX_PATH) {
        // The tree starts where the process is, and that is no change.
        directory_ = current;
        if (const HTREEITEM item = Item_of(directory_))
            Show_selected(item);
    }
}

void TDirectoryOutline::Show_selected(HTREEITEM item)
{
    TreeView_SelectItem(tree_, item);
    TreeView_EnsureVisible(tree_, item);
    // Bringing a deep folder into view scrolls sideways too: the tree's
    // branches stay in sight from their left end.
    SendMessageW(tree_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
}

TDirectoryOutline::~TDirectoryOutline()
{
    if (leaf_)
        ImageList_Destroy(leaf_);
}

// The new image list is set on the tree before the old one is destroyed, because the tree still
// draws with the old one until then.
void TDirectoryOutline::Set_dpi(UINT dpi)
{
    HIMAGELIST old = leaf_;
    const int size = Scaled(leaf_size, dpi);
    leaf_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 0);
    const auto icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_FOLDER_LEAF), IMAGE_ICON, size, size, 0));
    ImageList_AddIcon(leaf_, icon);
    DestroyIcon(icon);
    TreeView_SetImageList(tree_, leaf_, TVSIL_NORMAL);
    TreeView_SetItemHeight(tree_, Scaled(main_layout::folder_tree_row_height, dpi));
    if (old)
        ImageList_Destroy(old);
}

void TDirectoryOutline::Add_drives()
{
    wchar_t drives[512];
    const DWORD length = GetLogicalDriveStringsW(512, drives);
    // If the buffer is too small, the call returns the size it needs, which is above 512; the tree
    // then shows no drives.
    if (length == 0 || length > 512)
        return;
    // The drive strings form a list of zero-ended strings closed by an empty one, for example
    // "C:\", "D:\", then "".
    for (const wchar_t* drive = drives; *drive; drive += wcslen(drive) + 1)
        Add_item(TVI_ROOT, drive);
}

HTREEITEM TDirectoryOutline::Add_item(HTREEITEM parent, const std::wstring& text)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    // Offered as a branch until it is opened and found empty.
    insert.item.cChildren = 1;
    return TreeView_InsertItem(tree_, &insert);
}

// Collects the texts from item up to its root, then joins them from the root down; "C:\", "Users",
// "Ann" gives "C:\Users\Ann", with no second "\" after the root's own.
std::wstring TDirectoryOutline::Path_of(HTREEITEM item) const
{
    std::vector<std::wstring> parts;
    for (; item; item = TreeView_GetParent(tree_, item))
        parts.push_back(Text_of(tree_, item));
    std::wstring path = parts.back();  // the drive's root, "C:\"
    for (auto part = parts.rbegin() + 1; part != parts.rend(); ++part) {
        if (!path.ends_with(L'\\'))
            path += L'\\';
        path += *part;
    }
    return path;
}

// Lists a folder only once: an item that already has children is kept as it is, so folders created
// later do not show up under it.
void TDirectoryOutline::Fill(HTREEITEM item)
{
    if (TreeView_GetChild(tree_, item))
        return;
    std::wstring folder = Path_of(item);
    if (!folder.ends_with(L'\\'))
        folder += L'\\';
    const std::vector<std::wstring> names = Folders_in(folder);
    for (const std::wstring& name : names)
        Add_item(item, name);
    // An empty folder loses its expand button.
    if (names.empty()) {
        TVITEMW data{};
        data.mask = TVIF_CHILDREN;
        data.hItem = item;
        data.cChildren = 0;
        TreeView_SetItem(tree_, &data);
    }
}

// Splits the path on "\" and "/", skipping empty parts, so "C:\Users\\Ann\" gives "C:", "Users",
// "Ann"; the root is matched on its first two letters, and the result is null as soon as any part
// has no matching child.
HTREEITEM TDirectoryOutline::Item_of(std::wstring_view path)
{
    std::vector<std::wstring_view> parts;
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find_first_of(L"\\/", start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty())
        return nullptr;
    HTREEITEM item = nullptr;
    for (HTREEITEM root = TreeView_GetRoot(tree_); root; root = TreeView_GetNextSibling(tree_, root))
        if (Same_name(Text_of(tree_, root).substr(0, 2), parts.front()))
            item = root;
    for (auto part = parts.begin() + 1; item && part != parts.end(); ++part) {
        // Filled here directly so its children exist for the search below; Fill's own check keeps
        // the expand notification from adding them again.
        Fill(item);
        TreeView_Expand(tree_, item, TVE_EXPAND);
        HTREEITEM child = TreeView_GetChild(tree_, item);
        while (child && !Same_name(Text_of(tree_, child), *part))
            child = TreeView_GetNextSibling(tree_, child);
        item = child;
    }
    return item;
}

void TDirectoryOutline::Select_directory(std::wstring_view path)
{
    if (const HTREEITEM item = Item_of(path))
        Show_selected(item);
}

// A new folder also becomes the process's current directory before on_change_ runs; choosing the
// folder already held does nothing.
void TDirectoryOutline::On_selection_changed(HTREEITEM item)
{
    const std::wstring path = Path_of(item);
    if (path == directory_)
        return;
    directory_ = path;
    SetCurrentDirectoryW(path.c_str());
    on_change_();
}

// Answers only for this tree's notifications and returns false otherwise, so the caller can pass
// the message on; FALSE for TVN_ITEMEXPANDING lets every expand and collapse go ahead, and
// collapsing keeps the children already listed.
bool TDirectoryOutline::On_notify(const NMHDR& header, LRESULT& result)
{
    if (header.hwndFrom != tree_)
        return false;
    const auto& view = reinterpret_cast<const NMTREEVIEWW&>(header);
    switch (header.code) {
    case TVN_ITEMEXPANDINGW:
        if (view.action == TVE_EXPAND)
            Fill(view.itemNew.hItem);
        result = FALSE;
        return true;
    case TVN_SELCHANGEDW:
        if (view.itemNew.hItem)
            On_selection_changed(view.itemNew.hItem);
        result = 0;
        return true;
    default: return false;
    }
}
