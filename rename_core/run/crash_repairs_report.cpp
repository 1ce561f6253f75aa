// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/run/crash_repairs_report.h"

#include "rename_core/run/rename_run.h"
#include "rename_core/texts/ui_texts.h"

namespace quillot {

namespace {

// The line reads the repair's name, then its other name, joined by the texts for its kind. A kind
// outside the switch gives an empty line.
std::string Crash_repair_line(const Crash_repair& repair)
{
    namespace text = ui_text;
    const std::string name = text::Quoted(repair.name);
    const std::string other = text::Quoted(repair.other);
    switch (repair.kind) {
    case Crash_repair::Kind::given_back: return name + std::string(text::took_back_the_name) + other;
    case Crash_repair::Kind::finished:
        return name + std::string(text::renaming_to) + other + std::string(text::finished);
    case Crash_repair::Kind::reservation_removed:
        return std::string(text::empty_file) + name + std::string(text::reserved_for) + other +
               std::string(text::removed);
    case Crash_repair::Kind::left_under_temporary_name:
        return name + std::string(text::stays_under_this_name) + other + std::string(text::and_its_new_name_are_taken);
    }
    return {};
}

}  // namespace

std::string Crash_repairs_text(const Open_folder* folder)
{
    if (!folder)
        return {};
    std::string text;
    for (const Crash_repair& repair : folder->Crash_repairs())
        text += "\n" + Crash_repair_line(repair);
    // The heading goes in only when at least one repair line was written. The note for a rename
    // without a journal can still come alone.
    if (!text.empty())
        text = "\n" + std::string(ui_text::crash_repairs_heading) + text;
    if (folder->Renamed_without_journal())
        text += "\n" + std::string(ui_text::without_journal_text);
    return text;
}

void Tell_crash_repairs(Run_window& window, const Open_folder* folder)
{
    const std::string text = Crash_repairs_text(folder);
    // The text always opens with a line break, meant for appending to another box. Here the box
    // holds nothing else, so substr(1) drops that break, and an empty text shows no box.
    if (!text.empty())
        window.Show_message(text.substr(1), ui_text::count_message_caption);
}

}  // namespace quillot
