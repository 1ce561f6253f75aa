/*
 * Turns what the opening of a folder put right after a killed rename into French lines, and shows
 * them in a box. Crash_repair_line quotes each repair's two names. Crash_repairs_text puts each
 * line after a line break, adds the heading only when some repair exists, and adds the journal
 * warning whenever renames went without one. Tell_crash_repairs shows that text, if any.
 */
#include "rename_core/crash_repairs_report.h"

#include "rename_core/rename_run.h"

namespace quillot {

namespace {

std::string Quoted(std::string_view name)
{
    return "« " + std::string(name) + " »";
}

std::string Crash_repair_line(const Crash_repair& repair)
{
    switch (repair.kind) {
    case Crash_repair::Kind::given_back: return Quoted(repair.name) + " a repris le nom " + Quoted(repair.other);
    case Crash_repair::Kind::finished:
        return Quoted(repair.name) + " : renommage en " + Quoted(repair.other) + " achevé";
    case Crash_repair::Kind::reservation_removed:
        return "fichier vide " + Quoted(repair.name) + ", réservé pour " + Quoted(repair.other) + ", retiré";
    case Crash_repair::Kind::left_under_temporary_name:
        return Quoted(repair.name) + " reste sous ce nom : " + Quoted(repair.other) + " et son nouveau nom sont pris";
    }
    // Reached only for a kind the switch does not list: that repair gives an empty line.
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
    if (!text.empty())
        text = "\n" + std::string(crash_repairs_heading) + text;
    if (folder->Renamed_without_journal())
        text += "\n" + std::string(without_journal_text);
    return text;
}

void Tell_crash_repairs(Run_window& window, const Open_folder* folder)
{
    const std::string text = Crash_repairs_text(folder);
    // The text always starts with a line break, so substr(1) drops it before the box shows the
    // rest.
    if (!text.empty())
        window.Show_message(text.substr(1), count_message_caption);
}

}  // namespace quillot
