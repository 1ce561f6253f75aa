// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Found_list.h"

#include "rename_core/names/path_parts.h"
#include "rename_core/names/wide_text.h"
#include "rename_core/texts/ui_texts.h"
#include "windows/controls/Layout.h"
#include "windows/resource.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr int mark_size = 12;
constexpr int renamed_image = 0;
constexpr int failed_image = 1;

HIMAGELIST Make_marks(UINT dpi)
{
    const int size = Scaled(mark_size, dpi);
    HIMAGELIST marks = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 2, 0);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const int id : {IDI_RENAMED_MARK, IDI_ERROR_MARK}) {
        const auto icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
        ImageList_AddIcon(marks, icon);
        DestroyIcon(icon);
    }
    return marks;
}

}  // namespace

Found_list::Found_list(HWND parent, int id, const RECT& bounds, const quillot::Found_list_rows& rows)
    : list_(CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER |
                                LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                            bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr)),
      rows_(rows)
{
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    RECT client;
    GetClientRect(list_, &client);
    column.cx = client.right - client.left;
    ListView_InsertColumn(list_, 0, &column);
    Set_dpi(Dpi_of(list_));
}

Found_list::~Found_list()
{
    if (marks_)
        ImageList_Destroy(marks_);
}

void Found_list::Set_dpi(UINT dpi)
{
    HIMAGELIST old = marks_;
    marks_ = Make_marks(dpi);
    ListView_SetImageList(list_, marks_, LVSIL_SMALL);
    if (old)
        ImageList_Destroy(old);
}

void Found_list::Show_preview(std::shared_ptr<const quillot::Preview_shown> shown)
{
    // Where the user is in a whole preview; first rows that come alone
    // leave the place to the whole preview that follows them.
    const bool showed_preview = preview_ != nullptr;
    if (showed_preview && preview_->whole)
        place_wanted_ = Place_in_view();
    preview_ = std::move(shown);
    // A keystroke mostly keeps the count: the rows are then only drawn
    // again (under wine, setting the count costs some 15 ms each time,
    // the scroll bar drawn again with it).
    const int count = static_cast<int>(preview_->preview.Count());
    if (ListView_GetItemCount(list_) != count)
        ListView_SetItemCountEx(list_, count, LVSICF_NOSCROLL);
    if (showed_preview)
        Put_back(place_wanted_);
    InvalidateRect(list_, nullptr, TRUE);
}

quillot::Place_in_preview Found_list::Place_in_view() const
{
    const auto row_of = [](int row) { return row >= 0 ? std::optional<std::size_t>(row) : std::nullopt; };
    const int selected = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    const int top = ListView_GetItemCount(list_) > 0 ? ListView_GetTopIndex(list_) : -1;
    return {quillot::Name_of_row(preview_.get(), row_of(selected)).value_or(""),
            quillot::Name_of_row(preview_.get(), row_of(top)).value_or("")};
}

void Found_list::Put_back(const quillot::Place_in_preview& place)
{
    if (const std::optional<std::size_t> row = quillot::Row_of_name(preview_.get(), place.selected)) {
        const int selected = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
        if (selected != static_cast<int>(*row)) {
            ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
            ListView_SetItemState(list_, static_cast<int>(*row), LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
        }
    }
    if (const std::optional<std::size_t> row = quillot::Row_of_name(preview_.get(), place.first_in_view)) {
        const int top = ListView_GetTopIndex(list_);
        RECT item{};
        if (top != static_cast<int>(*row) && ListView_GetItemRect(list_, 0, &item, LVIR_BOUNDS))
            ListView_Scroll(list_, 0, (static_cast<int>(*row) - top) * (item.bottom - item.top));
    }
}

void Found_list::Show_run_rows()
{
    if (!preview_)
        return;
    preview_.reset();
    ListView_SetItemCountEx(list_, static_cast<int>(count_), 0);
    InvalidateRect(list_, nullptr, TRUE);
}

void Found_list::Show_rows(std::size_t count)
{
    preview_.reset();
    const bool emptied = count < count_;
    count_ = count;
    ListView_SetItemCountEx(list_, static_cast<int>(count_), emptied ? 0 : LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void Found_list::Point_at(std::size_t row)
{
    // One row selected and focused takes both from any other: the list
    // selects one row at a time, and only one row ever has the focus. Asking
    // every row to drop them would visit all of them on some list views.
    const int item = static_cast<int>(row);
    ListView_SetItemState(list_, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, item, FALSE);
    Show_rows_done();
}

// Bringing a row into view is the list view's dearest message at a million
// rows (wine's took up to a tenth of a second): asked only when the row is
// out of view, and the run asks at most once a list update.
void Found_list::Scroll_to(std::size_t row)
{
    if (row >= count_)
        return;
    const int item = static_cast<int>(row);
    const int top = ListView_GetTopIndex(list_);
    if (item >= top && item < top + ListView_GetCountPerPage(list_))
        return;
    ListView_EnsureVisible(list_, item, FALSE);
}

void Found_list::Show_rows_done()
{
    // The rows in view are asked for anew, their places cleared first: a
    // row whose mark went must not keep the old one's pixels.
    if (count_ == 0)
        return;
    const int top = ListView_GetTopIndex(list_);
    const int last = std::min(top + ListView_GetCountPerPage(list_), static_cast<int>(count_) - 1);
    ListView_RedrawItems(list_, top, last);
}

void Found_list::Fill_preview_row(NMLVDISPINFOW& info)
{
    LVITEMW& item = info.item;
    const auto row = static_cast<std::size_t>(item.iItem);
    const quillot::Preview& preview = preview_->preview;
    if (row >= preview.Count())
        return;
    if (item.mask & LVIF_TEXT) {
        std::string text = quillot::Join_path(
            preview_->listing->Directory(), preview_->listing->Name(preview.entries[row]), quillot::native_path_style);
        text += " → ";
        text += preview.New_name(row);
        row_text_ = quillot::Wide_string_of(text);
        item.pszText = row_text_.data();
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = preview.verdicts[row] == quillot::Row_verdict::failed ? failed_image : I_IMAGENONE;
}

std::string Found_list::Preview_tip_of(std::size_t row) const
{
    return quillot::Preview_tip(*preview_->listing, preview_->preview, row);
}

void Found_list::Fill_row(NMLVDISPINFOW& info)
{
    if (preview_) {
        Fill_preview_row(info);
        return;
    }
    LVITEMW& item = info.item;
    const auto row = static_cast<std::size_t>(item.iItem);
    if (row >= count_)
        return;
    if (item.mask & LVIF_TEXT) {
        row_text_ = quillot::Wide_string_of(rows_.Path(row));
        item.pszText = row_text_.data();
    }
    if (item.mask & LVIF_IMAGE) {
        switch (rows_.Mark(row)) {
        case quillot::Row_mark::none: item.iImage = I_IMAGENONE; break;
        case quillot::Row_mark::renamed: item.iImage = renamed_image; break;
        case quillot::Row_mark::failed:
        case quillot::Row_mark::not_given_back: item.iImage = failed_image; break;
        }
    }
}

// The preview's rows past the one the run would stop at are greyed, as the
// run would not reach them; the others are drawn as the list draws them.
LRESULT Found_list::On_custom_draw(NMLVCUSTOMDRAW& draw) const
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return preview_ ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT:
        if (Is_not_reached(static_cast<std::size_t>(draw.nmcd.dwItemSpec))) {
            draw.clrText = GetSysColor(COLOR_GRAYTEXT);
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
    }
}

bool Found_list::Is_not_reached(std::size_t row) const
{
    return preview_ && row < preview_->preview.Count() &&
           preview_->preview.verdicts[row] == quillot::Row_verdict::not_reached;
}

bool Found_list::On_notify(const NMHDR& header, LRESULT& result)
{
    if (header.hwndFrom != list_)
        return false;
    switch (header.code) {
    case NM_CUSTOMDRAW:
        result = On_custom_draw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
        return true;
    case LVN_GETDISPINFOW:
        Fill_row(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
        result = 0;
        return true;
    case LVN_GETINFOTIPW: {
        auto& tip = *reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(&header));
        const auto row = static_cast<std::size_t>(tip.iItem);
        const std::wstring text = quillot::Wide_string_of(preview_ ? Preview_tip_of(row) : rows_.Tip(row));
        if (tip.cchTextMax > 0) {
            const std::size_t length = std::min<std::size_t>(text.size(), tip.cchTextMax - 1);
            std::copy_n(text.begin(), length, tip.pszText);
            tip.pszText[length] = L'\0';
        }
        result = 0;
        return true;
    }
    default: return false;
    }
}
