// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Cli_program.h"

#include "cli/Cli_request.h"
#include "cli/Terminal_output.h"
#include "cli/Terminal_window.h"
#include "rename_core/history/history_texts.h"
#include "rename_core/history/history_undo.h"
#include "rename_core/names/path_parts.h"
#include "rename_core/native_file_system.h"
#include "rename_core/preview/folder_listing.h"
#include "rename_core/preview/preview.h"
#include "rename_core/run/rename_run.h"
#include "rename_core/session/command_line.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/texts/ui_texts.h"

#include <algorithm>

#ifdef _WIN32
#include <io.h>
// On Windows the POSIX names are mapped to the C runtime's underscore versions, so Run_session can
// ask whether stderr is a terminal with the same words on both systems.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

namespace text = quillot::ui_text;

// The terminal's usage, after its help or a usage error.
std::string Cli_usage(std::string_view program_name)
{
    // The program's name is set between two fixed texts, so the same usage serves whatever name is
    // passed in.
    return std::string(text::usage_start) + std::string(program_name) + std::string(text::cli_usage_rest);
}
constexpr std::string_view program_name = "quillot-cli";

// Every line goes through Write_text with one newline added; the helpers below never end their own
// text with one.
void Print(std::FILE* to, std::string_view line)
{
    Write_text(to, std::string(line) + "\n");
}

// What a row says: its name, its new name, and what the run does with it.
struct Row_told {
    // Both names are views: the strings they point into must live until Print_row returns, which
    // holds as callers build the Row_told inside the call from the listing, preview, record or a
    // local.
    std::string_view name;
    std::string_view new_name;
    quillot::Row_verdict verdict;
    // Empty means there is no reason, and the JSON object then leaves the field out.
    std::string reason;  // where it stops
};

// Indexed by the Row_verdict cast to int, so this order must follow the enumerators' values.
constexpr std::string_view verdict_words[] = {"renamed", "unchanged", "failed", "not_reached"};

void Print_row(std::FILE* out, const Row_told& row, bool json, std::string_view stop_words)
{
    using quillot::Row_verdict;
    if (json) {
        // Each name goes out twice: a printable form to read, and the Base64 of its raw bytes,
        // from which a script can get back a name that is not valid text.
        std::string line = "{\"name\":" + Json_string(Printable(row.name)) + ",\"name_bytes\":\"" + Base64(row.name) +
                           "\",\"new_name\":" + Json_string(Printable(row.new_name)) + ",\"new_name_bytes\":\"" +
                           Base64(row.new_name) + "\",\"verdict\":\"" +
                           std::string(verdict_words[static_cast<int>(row.verdict)]) + "\"";
        if (!row.reason.empty())
            line += ",\"reason\":" + Json_string(Printable_message(row.reason));
        Print(out, line + "}");
        return;
    }
    std::string line = Printable(row.name);
    // An unchanged row gets its own words and no arrow, even if a new name was given.
    if (row.verdict == Row_verdict::unchanged) {
        Print(out, line + std::string(text::cli_unchanged));
        return;
    }
    // A row whose new name could not be worked out (Execute's failed row when the rule throws)
    // prints no arrow at all.
    if (!row.new_name.empty())
        line += " → " + Printable(row.new_name);
    // The stop words come before the reason on a failed row: Dry_run passes the "would stop here"
    // text, Execute the "stopped here" one; a renamed row ends after its new name.
    if (row.verdict == Row_verdict::failed)
        line += std::string(stop_words) + Printable(row.reason);
    else if (row.verdict == Row_verdict::not_reached)
        line += text::cli_not_reached;
    Print(out, line);
}

// The closing line of a command: in text only the message, in JSON the outcome word and count as
// well.
void Print_outcome(std::FILE* out, bool json, std::string_view outcome, std::size_t renamed, std::string_view said)
{
    if (json)
        Print(out, "{\"outcome\":\"" + std::string(outcome) + "\",\"renamed\":" + std::to_string(renamed) +
                       ",\"message\":" + Json_string(Printable_message(said)) + "}");
    else
        Print(out, Printable_message(said));
}

// What the program works with, beside what it was asked.
struct Context {
    std::FILE* out;
    std::FILE* err;
    // Held by reference, so a Context must not outlive the flag, opener and file system it was
    // built from; Run_cli keeps all of them alive across Follow.
    const std::atomic<bool>& stop;
    const quillot::Run_history::Folder_opener& open_state_folder;
    quillot::File_system& file_system;
};

// A command the program cannot follow: the message on stderr, and with
// --json an object a script can tell from an outcome, on stdout.
int Refuse(const Context& context, bool json, std::string_view kind, std::string_view message, int code)
{
    // The error object goes to stdout only with --json; stderr gets the message either way.
    if (json)
        Print(context.out, "{\"outcome\":\"error\",\"error\":\"" + std::string(kind) +
                               "\",\"message\":" + Json_string(Printable_message(message)) + "}");
    Print(context.err, Printable_message(message));
    return code;
}

int Dry_run(const Cli_request& request, const Context& context)
{
    std::FILE* const out = context.out;
    std::FILE* const err = context.err;
    quillot::File_system& file_system = context.file_system;
    const quillot::Rename_rule rule(request.search, request.replacement, request.options);
    const std::atomic<bool>& stop = context.stop;
    // A dry run renames nothing, so an interrupted one reports a count of 0.
    const auto interrupted = [&] {
        if (request.json)
            Print_outcome(out, true, "interrupted", 0, text::cli_dry_run_interrupted);
        Print(err, text::cli_dry_run_interrupted);
        return exit_code::interrupted;
    };
    const std::optional<quillot::Folder_listing> listing =
        quillot::Folder_listing::Read(file_system, request.folder, stop);
    // The stop flag is read before the listing is tested, so a read cut short is told as an
    // interruption, not as an unreadable folder.
    if (stop.load())
        return interrupted();
    if (!listing)
        return Refuse(context, request.json, "folder", std::string(text::cli_folder_unreadable) + request.folder,
                      exit_code::cannot_follow);
    std::optional<std::vector<quillot::Name_facts>> facts;
    // Facts are gathered only when the rule needs some; otherwise Make_preview gets a null
    // pointer.
    if (rule.Needs().Any())
        facts = quillot::Facts_of_listing(*listing, rule, file_system, stop);
    // A stop set while the facts were gathered skips the preview; that nullopt, like one from
    // Make_preview itself, ends in the interrupted path below.
    const std::optional<quillot::Preview> preview =
        stop.load() ? std::nullopt
                    : quillot::Make_preview(*listing, rule, file_system, stop, facts ? &*facts : nullptr);
    if (!preview)
        return interrupted();
    for (std::size_t row = 0; row < preview->Count(); ++row) {
        // Checked once a row, so a long listing stops printing soon after the flag is set.
        if (stop.load(std::memory_order_relaxed))
            return interrupted();
        Print_row(out,
                  {listing->Name(preview->entries[row]), preview->New_name(row), preview->verdicts[row],
                   quillot::Failure_reason(*listing, *preview, row)},
                  request.json, text::cli_would_stop_here);
    }
    // A failed row gives both the "would_stop" word and the stopped_at_a_file exit code; otherwise
    // "would_rename" and done.
    Print_outcome(out, request.json, preview->failed_row ? "would_stop" : "would_rename", preview->renamed,
                  quillot::Preview_line(*listing, *preview));
    return preview->failed_row ? exit_code::stopped_at_a_file : exit_code::done;
}

// What a run or an undo works with: the terminal as its window, with a
// progress line where stderr is a terminal, the history and the record.
struct Run_session {
    // The progress line is drawn only when stderr is a terminal; with stderr redirected the window
    // gets a null stream.
    Run_session(const Cli_request& request, const Context& context)
        : window(request, context.stop, isatty(fileno(context.err)) ? context.err : nullptr),
          history(context.open_state_folder)
    {}

    Terminal_window window;
    quillot::Run_history history;
    quillot::Run_record record;
};

// The rows the run went through, the row it stopped at, then its box.
int Execute(const Cli_request& request, const Context& context)
{
    std::FILE* const out = context.out;
    std::FILE* const err = context.err;
    const std::atomic<bool>& stop = context.stop;
    // The window's run renames nothing in a folder it cannot read and says
    // so in its count; a script is told by the exit code, as the dry run does.
    if (!context.file_system.Open_folder_to_read(request.folder + quillot::native_path_style.separator))
        return Refuse(context, request.json, "folder", std::string(text::cli_folder_unreadable) + request.folder,
                      exit_code::cannot_follow);
    Run_session session(request, context);
    Terminal_window& window = session.window;
    quillot::Run_record& record = session.record;
    std::string failure;
    int failure_code = 0;
    // A run that could not be recorded is refused with no rows printed; any other Io_error is kept
    // with its code, so the rows done so far are still listed before the failure.
    try {
        quillot::Run_rename(window, context.file_system, record, &session.history);
    } catch (const quillot::Io_error& error) {
        if (error.code() == quillot::io_code::run_not_recorded)
            return Refuse(context, request.json, "history", error.what(), exit_code::cannot_follow);
        failure = quillot::Error_report_text(error.what());
        failure_code = error.code();
    }
    std::size_t renamed = 0;
    // Each row done counts as renamed only if the record gives it a new name that differs from the
    // found one; a missing or equal name shows as unchanged.
    for (std::size_t row = 0; row < record.rows_done; ++row) {
        const std::string_view name = window.Found_name(row);
        const std::optional<std::string> new_name = quillot::Recorded_new_name(row, name, record);
        const bool changed = new_name && *new_name != name;
        renamed += changed;
        Print_row(out,
                  {name,
                   changed ? std::string_view(*new_name) : name,
                   changed ? quillot::Row_verdict::renamed : quillot::Row_verdict::unchanged,
                   {}},
                  request.json, {});
    }
    if (!failure.empty()) {
        // The row says why as the dry run's does; stderr says it all.
        if (const auto& row = window.Failed_row()) {
            const std::string_view name = window.Found_name(*row);
            std::optional<std::string> new_name;
            try {
                // The failed row's new name is worked out again from the record's rule and facts;
                // if that throws, the row shows without one.
                new_name = record.rule.New_name(name, quillot::Facts_at(record, *row));
            } catch (const quillot::Io_error&) {
            }
            const std::string plain =
                quillot::Plain_words_of_failure(failure_code, name, new_name ? *new_name : std::string());
            // The reason is the plain words when Plain_words_of_failure gives any, else the
            // general message for the error code.
            Print_row(out,
                      {name, new_name ? std::string_view(*new_name) : std::string_view(), quillot::Row_verdict::failed,
                       plain.empty() ? quillot::Io_error_message(failure_code) : plain},
                      request.json, text::cli_stopped_here);
        }
        // The count the window's run would say, had it not stopped.
        Print_outcome(
            out, request.json, "stopped", renamed,
            request.json ? failure : std::string(text::count_message_text) + std::to_string(record.rows_done));
        // Called before the failure is written to stderr, the stream the progress line is drawn on
        // when it is a terminal.
        window.End_progress_line();
        Print(err, Printable_message(failure));
        return exit_code::stopped_at_a_file;
    }
    // Each message the terminal window kept becomes an outcome line; the word is "interrupted"
    // whenever the stop flag is set, even if every row was done.
    for (const std::string& message : window.Messages())
        Print_outcome(out, request.json, stop.load() ? "interrupted" : "renamed", renamed, message);
    // The interrupted exit code needs both a stop and rows not reached: a stop after the last row
    // still ends as done.
    if (stop.load() && record.rows_done < window.Found_count()) {
        Print(err, text::cli_interrupted);
        return exit_code::interrupted;
    }
    return exit_code::done;
}

// With no id asked the newest run is undone, else the one with that id; any std::exception from
// either is refused as an undo error.
int Undo(const Cli_request& request, const Context& context)
{
    Run_session session(request, context);
    quillot::Run_record& record = session.record;
    try {
        if (request.undo_id.empty())
            quillot::Undo_newest_run(session.window, context.file_system, record, session.history);
        else
            quillot::Undo_recorded_run(session.window, context.file_system, record, session.history, request.undo_id);
    } catch (const std::exception& error) {
        return Refuse(context, request.json, "undo", quillot::Error_report_text(error.what()),
                      exit_code::stopped_at_a_file);
    }
    // The files it could not give back, each with its cross and why.
    for (const quillot::Undo_failure& failure : record.undo_failures) {
        const std::string_view name = session.window.Found_name(failure.row);
        // The reason comes from the error code alone, without the file's name in it.
        const std::string reason = quillot::Io_error_message(failure.code);
        if (request.json)
            Print(context.out,
                  "{\"name\":" + Json_string(Printable(name)) + ",\"name_bytes\":\"" + Base64(name) +
                      "\",\"verdict\":\"not_given_back\",\"reason\":" + Json_string(Printable_message(reason)) + "}");
        else
            Print(context.out, Printable(name) + std::string(text::cli_not_given_back) + Printable(reason));
    }
    for (const std::string& message : session.window.Messages()) {
        // The "nothing to take back" message is told apart by its text; otherwise whether any
        // failures were recorded picks whole or partial. The count given is record.given_back.
        const std::string_view outcome = message == text::nothing_to_take_back_text ? "nothing_to_undo"
                                         : record.undo_failures.empty()             ? "taken_back"
                                                                                    : "partly_taken_back";
        Print_outcome(context.out, request.json, outcome, record.given_back, message);
    }
    // A stop takes precedence: the interrupted code is returned even when some files were not
    // given back.
    if (context.stop.load())
        return exit_code::interrupted;
    return record.undo_failures.empty() ? exit_code::done : exit_code::stopped_at_a_file;
}

// A run of the history for a script: numbers as numbers, states as words
// to compare, the folder's bytes beside its printable form.
std::string History_json(const quillot::History_entry& entry)
{
    using Taken_back = quillot::History_entry::Taken_back;
    std::string line = "{\"id\":" + Json_string(Printable(entry.id));
    // The order of the tests decides: an entry both busy and unreadable reads "busy", and one that
    // is none of these and not ended reads "interrupted".
    const std::string_view state = entry.busy              ? "busy"
                                   : !entry.readable       ? "unreadable"
                                   : entry.of_other_system ? "other_system"
                                   : entry.in_progress     ? "in_progress"
                                   : entry.ended           ? "ended"
                                                           : "interrupted";
    line += ",\"state\":\"" + std::string(state) + "\"";
    // Details only for a readable entry that is not busy; the row texts are read at index 0 for
    // the date and 2 for the rule.
    if (entry.readable && !entry.busy) {
        const std::vector<std::string> texts = quillot::History_row_texts(entry);
        const std::string_view taken_back = entry.taken_back == Taken_back::whole    ? "whole"
                                            : entry.taken_back == Taken_back::partly ? "partly"
                                                                                     : "no";
        line += ",\"time\":" + std::to_string(entry.time) + ",\"date\":" + Json_string(texts[0]) +
                ",\"folder\":" + Json_string(Printable(entry.folder_path)) + ",\"folder_bytes\":\"" +
                Base64(entry.folder_path) + "\",\"search\":" + Json_string(Printable(entry.search)) +
                ",\"replacement\":" + Json_string(Printable(entry.replacement)) +
                ",\"rule\":" + Json_string(Printable(texts[2])) + ",\"files\":" + std::to_string(entry.renamed_files) +
                ",\"taken_back\":\"" + std::string(taken_back) +
                "\",\"can_take_back\":" + (entry.Can_take_back() ? "true" : "false");
    }
    return line + "}";
}

int List_history(const Cli_request& request, const Context& context)
{
    std::FILE* const out = context.out;
    quillot::Run_history history(context.open_state_folder);
    const std::vector<quillot::History_entry> entries = history.Entries();
    // With --json an empty history prints nothing, so a script sees zero lines; in text a sentence
    // says so.
    if (entries.empty() && !request.json)
        Print(out, text::cli_no_history);
    for (const quillot::History_entry& entry : entries) {
        if (request.json) {
            Print(out, History_json(entry));
            continue;
        }
        // In text the id leads, unaltered, then each row text after a tab in printable form.
        std::string line = entry.id;
        for (const std::string& text : quillot::History_row_texts(entry))
            line += "\t" + Printable(text);
        Print(out, line);
    }
    return exit_code::done;
}

int Follow(const std::vector<std::string>& arguments, const Context& context)
{
    using Action = Cli_request::Action;
    std::FILE* const out = context.out;
    std::FILE* const err = context.err;
    // Known before the arguments are understood, so that a usage error
    // answers a script in the form it asked for.
    const bool json = std::find(arguments.begin(), arguments.end(), "--json") != arguments.end();
    // Applied before the arguments are parsed, ahead of any text that follows.
    if (const auto language = Language_asked(arguments))
        quillot::Speak(*language);
    try {
        const Cli_request request = Cli_request_of(arguments);
        switch (request.action) {
        case Action::help: Print(out, Cli_usage(program_name)); return exit_code::done;
        case Action::version: Write_text(out, quillot::Version_text()); return exit_code::done;
        case Action::history: return List_history(request, context);
        case Action::undo: return Undo(request, context);
        case Action::execute: return Execute(request, context);
        case Action::dry_run: return Dry_run(request, context);
        }
    } catch (const Usage_error& error) {
        // A usage error falls through to the cannot_follow code below; stderr gets the message and
        // then the usage.
        if (json)
            Print(out, "{\"outcome\":\"error\",\"error\":\"usage\",\"message\":" +
                           Json_string(Printable_message(error.what())) + "}");
        Print(err, Printable_message(error.what()) + "\n" + Cli_usage(program_name));
    } catch (const quillot::Rule_error& error) {
        return Refuse(context, json, "rule", error.what(), exit_code::cannot_follow);
    }
    // Reached after a usage error, or if the action matched no case.
    return exit_code::cannot_follow;
}

}  // namespace

int Run_cli(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err, const std::atomic<bool>& stop,
            const quillot::Run_history::Folder_opener& open_state_folder, quillot::File_system* file_system)
{
    quillot::Native_file_system native;
    // With no file system given the native one on this frame is used; it lives until Follow has
    // returned.
    const Context context{out, err, stop, open_state_folder, file_system ? *file_system : native};
    const int code = Follow(arguments, context);
    // A full disk or a closed pipe under the output: what was said is lost,
    // and a script must not take the silence for success.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        // An output failure replaces whatever code Follow returned, even done.
        Print(err, text::cli_output_failed);
        return exit_code::output_failed;
    }
    // A failing stderr is only told by the exit code, since stderr is where it would be said.
    if (std::fflush(err) != 0 || std::ferror(err))
        return exit_code::output_failed;
    return code;
}
