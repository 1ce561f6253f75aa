#include "windows/controls/Found_list.h"
#include "rename_core/folder_listing.h"
#include "rename_core/native_file_system.h"
#include "rename_core/preview.h"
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
          list_(parent_, 1, RECT{0, 0, 400, 300}, record_)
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

    quillot::Run_record record_;
    HWND parent_;
    Found_list list_;
};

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
    list_.Clear();
    EXPECT_EQ(Draw(CDDS_PREPAINT, 0).first, CDRF_DODEFAULT);
}

}  // namespace
