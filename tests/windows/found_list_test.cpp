// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Found_list.h"
#include "rename_core/native_file_system.h"
#include "rename_core/preview/folder_listing.h"
#include "rename_core/preview/preview.h"
#include "support/temp_directory.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace {

using quillot::testing::Temp_directory;

// The list in a window of its own, never shown: its notifications are
// handed to it as the list view would send them to its parent.
class Found_list_test : public ::testing::Test {
protected:
    Found_list_test()
        : parent_(CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr)),
          list_(parent_, 1, RECT{0, 0, 400, 300}, rows_)
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
    }
    ~Found_list_test() override { DestroyWindow(parent_); }

    // What the list answers for row at the given drawing stage, and the
    // colour it asks the row's text in.
    std::pair<LRESULT, COLORREF> Draw(DWORD stage, std::size_t row)
    {
        NMLVCUSTOMDRAW draw{};
        draw.nmcd.hdr = {list_.hwnd(), 1, NM_CUSTOMDRAW};
        draw.nmcd.dwDrawStage = stage;
        draw.nmcd.dwItemSpec = row;
        draw.clrText = CLR_DEFAULT;
        LRESULT result = 0;
        EXPECT_TRUE(list_.On_notify(draw.nmcd.hdr, result));
        return {result, draw.clrText};
    }

    // What the list view is told of row: its text and its picture.
    std::pair<std::wstring, int> Row(std::size_t row)
    {
        NMLVDISPINFOW info{};
        info.hdr = {list_.hwnd(), 1, static_cast<UINT>(LVN_GETDISPINFOW)};
        info.item.iItem = static_cast<int>(row);
        info.item.mask = LVIF_TEXT | LVIF_IMAGE;
        info.item.iImage = -2;
        LRESULT result = 0;
        EXPECT_TRUE(list_.On_notify(info.hdr, result));
        return {info.item.pszText ? std::wstring(info.item.pszText) : std::wstring(), info.item.iImage};
    }
    // The tooltip of row.
    std::wstring Tip(std::size_t row)
    {
        wchar_t text[256] = L"";
        NMLVGETINFOTIPW tip{};
        tip.hdr = {list_.hwnd(), 1, static_cast<UINT>(LVN_GETINFOTIPW)};
        tip.iItem = static_cast<int>(row);
        tip.pszText = text;
        tip.cchTextMax = 256;
        LRESULT result = 0;
        EXPECT_TRUE(list_.On_notify(tip.hdr, result));
        return text;
    }

    quillot::Run_record record_;
    quillot::Found_list_rows rows_{record_};
    HWND parent_;
    Found_list list_;
};

// The run's rows: each path by its number, a tick and its new name on the
// rows the run has renamed, a cross and the new name it could not take on
// the failed row, nothing on the others (the failed row's selection is
// shown end to end).
TEST_F(Found_list_test, RunRowsCarryTheirPathsMarksAndTips)
{
    record_.rule = quillot::Rename_rule("2009", "2010");
    for (const char* name : {"a_2009", "b_2009", "c_2009", "d_2009"})
        rows_.Append(std::string("C:\\p\\") + name);
    list_.Show_rows(rows_.Publish(true).added.end);
    record_.rows_done = 2;
    rows_.Set_failed_row(2);

    EXPECT_EQ(Row(1).first, L"C:\\p\\b_2009");
    const int renamed = Row(0).second;
    const int failed = Row(2).second;
    EXPECT_GE(renamed, 0);
    EXPECT_EQ(Row(1).second, renamed);
    EXPECT_GE(failed, 0);
    EXPECT_NE(failed, renamed);
    EXPECT_EQ(Row(3).second, I_IMAGENONE);
    EXPECT_EQ(Tip(1), L"Renommé en : b_2010");
    EXPECT_EQ(Tip(2), L"Pas renommé en : c_2010");
    EXPECT_EQ(Tip(3), L"");

    record_.rows_done = 1;
    EXPECT_EQ(Row(1).second, I_IMAGENONE);
}

// Every new name is taken: the run would stop at its first row, and the
// rows after it, which it would not reach, are greyed, as the Qt list
// greys them.
TEST_F(Found_list_test, PreviewRowsPastTheStopAreGreyed)
{
    Temp_directory folder;
    for (const char* name : {"a_1", "a_2", "a_3", "a_4", "b_1", "b_2", "b_3", "b_4"})
        folder.Create_file(name);
    quillot::Native_file_system file_system;
    const std::atomic<bool> not_cancelled{false};
    auto shown = std::make_shared<quillot::Preview_shown>();
    shown->listing = std::make_shared<const quillot::Folder_listing>(
        *quillot::Folder_listing::Read(file_system, folder.path(), not_cancelled));
    shown->preview =
        *quillot::Make_preview(*shown->listing, quillot::Rename_rule("a_", "b_"), file_system, not_cancelled);
    ASSERT_EQ(shown->preview.failed_row, 0U);
    const std::size_t stop = 0;
    list_.Show_preview(shown);

    EXPECT_EQ(Draw(CDDS_PREPAINT, 0).first, CDRF_NOTIFYITEMDRAW);
    for (std::size_t row = 0; row < shown->preview.Count(); ++row) {
        const auto [result, colour] = Draw(CDDS_ITEMPREPAINT, row);
        const bool greyed = row > stop;
        EXPECT_EQ(result, greyed ? CDRF_NEWFONT : CDRF_DODEFAULT) << row;
        EXPECT_EQ(colour, greyed ? GetSysColor(COLOR_GRAYTEXT) : CLR_DEFAULT) << row;
    }

    // The run's own rows are drawn as the list draws them.
    list_.Show_run_rows();
    EXPECT_EQ(Draw(CDDS_PREPAINT, 0).first, CDRF_DODEFAULT);
}

}  // namespace
