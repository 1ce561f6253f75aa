// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Cli_program.h"
#include "cli/Cli_request.h"
#include "cli/Terminal_output.h"
#include "rename_core/history/history_undo.h"
#include "rename_core/native_file_system.h"
#include "rename_core/run/rename_run.h"
#include "support/hooked_file_system.h"
#include "support/recording_run_window.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

namespace {

using quillot::testing::Recording_run_window;
using quillot::testing::Temp_directory;
using Names = std::vector<std::string>;

// One command line and the request Cli_request_of must make of it. An empty {} for options means
// default Rule_options.
struct Request_case {
    std::vector<std::string> arguments;
    Cli_request::Action action;
    std::string search;
    std::string replacement;
    std::string folder;
    quillot::Rule_options options;
};

// Without a folder, the folder is ".", and -x turns a dry run into execute. Short and long flags
// mix freely, and --reverse gives the descending order whether it comes before or after --sort.
// --lang en is accepted and changes no option, and empty texts are allowed.
const Request_case request_cases[] = {
    {{"2009", "2010"}, Cli_request::Action::dry_run, "2009", "2010", ".", {}},
    {{"-x", "a", "b", "/photos"}, Cli_request::Action::execute, "a", "b", "/photos", {}},
    {{"--all", "-i", "--regex", "-n", "a", "b"},
     Cli_request::Action::dry_run,
     "a",
     "b",
     ".",
     {.every_occurrence = true, .ignore_case = true, .regular_expression = true, .fields = true}},
    {{"--case", "words", "--part", "stem", "", ""},
     Cli_request::Action::dry_run,
     "",
     "",
     ".",
     {.name_case = quillot::Name_case::each_word, .part = quillot::Name_part::stem}},
    {{"-n", "--sort", "taken", "--reverse", "a", "b"},
     Cli_request::Action::dry_run,
     "a",
     "b",
     ".",
     {.fields = true, .counter_order = quillot::Counter_order::taken_descending}},
    {{"--reverse", "--sort", "name", "a", "b"},
     Cli_request::Action::dry_run,
     "a",
     "b",
     ".",
     {.counter_order = quillot::Counter_order::name_descending}},
    {{"--sort", "listing", "--lang", "en", "a", "b"},
     Cli_request::Action::dry_run,
     "a",
     "b",
     ".",
     {.counter_order = quillot::Counter_order::listing}},
    // After --, what starts with a dash is a text or the folder.
    {{"--", "-x", "-", "-dossier"}, Cli_request::Action::dry_run, "-x", "-", "-dossier", {}},
    {{"-", "+"}, Cli_request::Action::dry_run, "-", "+", ".", {}},
};

TEST(Cli_request_test, ArgumentsAsGiven)
{
    // Each expectation is labelled with the case's first argument, so a failure names its row.
    for (const Request_case& c : request_cases) {
        const Cli_request request = Cli_request_of(c.arguments);
        EXPECT_EQ(request.action, c.action) << c.arguments.front();
        EXPECT_EQ(request.search, c.search) << c.arguments.front();
        EXPECT_EQ(request.replacement, c.replacement) << c.arguments.front();
        EXPECT_EQ(request.folder, c.folder) << c.arguments.front();
        EXPECT_TRUE(request.options == c.options) << c.arguments.front();
    }
    // With no id, undo_id is empty. With an id, it is kept exactly as given.
    EXPECT_EQ(Cli_request_of({"--undo"}).undo_id, "");
    EXPECT_EQ(Cli_request_of({"--undo", "run-1-0"}).undo_id, "run-1-0");
}

TEST(Cli_request_test, WhatCannotBeFollowedIsRefused)
{
    // Each list throws Usage_error. The reasons are too few or too many words, an unknown flag, an
    // unknown value for --case, --part, --sort or --lang, and a flag missing its value. They also
    // include words after --history, an extra word after --undo's id, and an empty folder. Two
    // actions given together are refused as well.
    const std::vector<std::vector<std::string>> refused = {{},
                                                           {"a"},
                                                           {"a", "b", "c", "d"},
                                                           {"--bogus", "a", "b"},
                                                           {"--case"},
                                                           {"--case", "title", "a", "b"},
                                                           {"--part", "name", "a", "b"},
                                                           {"--sort", "date", "a", "b"},
                                                           {"--sort"},
                                                           // The folder's order has no other way round.
                                                           {"--sort", "listing", "--reverse", "a", "b"},
                                                           {"--lang", "de", "a", "b"},
                                                           {"--lang"},
                                                           {"--history", "x"},
                                                           {"--undo", "a", "b"},
                                                           // A script's unset variable is no folder.
                                                           {"-x", "_a", "_b", ""},
                                                           {"_a", "_b", ""},
                                                           // Two actions: which one would a script get?
                                                           {"--undo", "-x", "a", "b"},
                                                           {"-x", "--history"},
                                                           {"--version", "--help"}};
    // An empty argument list is labelled with an empty string.
    for (const auto& arguments : refused)
        EXPECT_THROW(Cli_request_of(arguments), Usage_error) << (arguments.empty() ? "" : arguments.front());
}

TEST(Terminal_output_test, NamesArePrintedSoAsToBeReadBackExactly)
{
    // Valid UTF-8 is kept as it is. Any other byte, and each control character, becomes \x with
    // two hex digits, and a backslash of the name's own is doubled. Reading back therefore tells
    // "a\xe9" typed in a name from the single byte E9.
    const std::pair<std::string, std::string> cases[] = {
        {"été 😀.jpg", "été 😀.jpg"},
        {"caf\xe9", "caf\\xe9"},
        {"a\\xe9", "a\\\\xe9"},  // a backslash of the name's own
        {"line\nbreak\t", "line\\x0abreak\\x09"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate coded in UTF-8 is no character
        {"\xc0\xaf", "\\xc0\\xaf"},                    // nor an overlong form
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // nor past U+10FFFF
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(Printable(name), shown);
    EXPECT_EQ(Json_string("a\"b\\c\nd"), R"("a\"b\\c\nd")");
}

// What the program printed on a stream, and its exit code.
struct Outcome {
    // The exit code Run_cli returned. The two strings are everything written to stdout and stderr.
    int code = 0;
    std::string out;
    std::string err;
};

std::string Content_of(std::FILE* file)
{
    // Rewinds first, because the program left the position at the end of what it wrote.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, read);
    // Closes the file, so each temporary file can be read only once.
    std::fclose(file);
    return text;
}

class Cli_test : public ::testing::Test {
protected:
    // Gives the program two temporary files as stdout and stderr, along with the fixture's stop
    // flag, its state opener and its hooked file system.
    Outcome Run(const std::vector<std::string>& arguments)
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        Outcome outcome;
        outcome.code = Run_cli(arguments, out, err, stop, opener, &file_system);
        outcome.out = Content_of(out);
        outcome.err = Content_of(err);
        return outcome;
    }

    // Run_cli reads this flag as the interrupt. Tests set it either before Run or from a rename
    // hook during the run.
    std::atomic<bool> stop{false};
    quillot::testing::Hooked_file_system file_system;
    Temp_directory folder;
    Temp_directory state;
    // Every Run in one test opens its history in that test's own state folder, so runs share a
    // history within a test but never across tests. A test may replace opener before calling Run.
    quillot::Run_history::Folder_opener opener = [this] { return quillot::Open_state_folder_at(state.path()); };
};

TEST_F(Cli_test, DryRunChangesNothingAndSaysWhereTheRunWouldStop)
{
    // In folder order, a_2009 would be renamed. b_2009 stops the run because b_2010 exists, which
    // leaves c_2009 not reached.
    for (const char* name : {"a_2009", "b_2009", "b_2010", "c_2009"})
        folder.Create_file(name);
    const Names before = folder.Names();
    const Outcome dry = Run({"2009", "2010", folder.path()});
    EXPECT_EQ(dry.code, exit_code::stopped_at_a_file);
    EXPECT_EQ(folder.Names(), before);
    EXPECT_NE(dry.out.find("b_2009 → b_2010  ✗ le renommage s'arrêterait ici : «\u00a0b_2010\u00a0» existe déjà"),
              std::string::npos)
        << dry.out;
    EXPECT_NE(dry.out.find("(1 fichier non atteint)"), std::string::npos) << dry.out;

    // Once b_2010 is gone, nothing clashes and the dry run ends done. An unbalanced pattern after
    // -e, a path that does not exist and an unknown flag each exit cannot_follow.
    std::filesystem::remove(folder.File_path("b_2010"));
    EXPECT_EQ(Run({"2009", "2010", folder.path()}).code, exit_code::done);
    EXPECT_EQ(Run({"-e", "(", "x", folder.path()}).code, exit_code::cannot_follow);
    EXPECT_EQ(Run({"a", "b", folder.File_path("nothing")}).code, exit_code::cannot_follow);
    EXPECT_EQ(Run({"--bogus"}).code, exit_code::cannot_follow);
}

// Over random folders, the dry run's rows are the run's: the same names,
// renamed or not, and the same stop.
TEST_F(Cli_test, DryRunIsWhatTheRunThenDoes)
{
    // A fixed seed means a failing round comes back with the same folders and rule.
    std::mt19937 random(20261215);
    // Covers a plain replacement, one with -a, a swap of two-letter names that can make chains and
    // clashes, a counter field and a change of case.
    const std::vector<std::vector<std::string>> rules = {
        {"a", "b"}, {"-a", "a", "ab"}, {"-e", "^(.)(.)$", "$2$1"}, {"-n", "", "{n}"}, {"--case", "upper", "", ""}};
    for (int round = 0; round < 60; ++round) {
        Temp_directory scratch;
        // Between 1 and 6 names of one or two letters from a, b, A and B. A name that exists()
        // already sees is skipped, which also covers "a" and "A" colliding on a case-insensitive
        // disk.
        for (int index = 1 + static_cast<int>(random() % 6); index > 0; --index) {
            std::string name;
            for (int length = 1 + static_cast<int>(random() % 2); length > 0; --length)
                name += "abAB"[random() % 4];
            if (!std::filesystem::exists(scratch.File_path(name)))
                scratch.Create_file(name);
        }
        std::vector<std::string> arguments = {"--json"};
        const auto& rule = rules[random() % rules.size()];
        arguments.insert(arguments.end(), rule.begin(), rule.end());
        arguments.push_back(scratch.path());
        const Outcome dry = Run(arguments);
        // The same arguments with -x in front, so the run does what the dry run only described.
        arguments.insert(arguments.begin(), "-x");
        const Outcome run = Run(arguments);
        // The rows the run went through, and its stop, are among the dry
        // run's, with the same verdicts; its count, the dry run's renamed
        // rows. The dry run lists in the folder's order, the run in its
        // renaming's (a chain puts a row after the one that frees its name).
        const auto lines_of = [](const std::string& out) {
            std::vector<std::string> lines;
            for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
                lines.push_back(out.substr(start, end - start));
            return lines;
        };
        // Keys a JSON row by its text before ,"new_name", which carries the old name. A line
        // without that key is used whole.
        const auto name_of = [](const std::string& said) { return said.substr(0, said.find(",\"new_name\"")); };
        std::map<std::string, std::string> dry_rows;
        for (const std::string& said : lines_of(dry.out))
            dry_rows[name_of(said)] = said;
        const std::vector<std::string> run_rows = lines_of(run.out);
        const std::string label = "round " + std::to_string(round) + ": " + dry.out + "\n---\n" + run.out;
        ASSERT_FALSE(run_rows.empty()) << label;
        EXPECT_EQ(dry.code, run.code) << label;
        // Leaves the run's last line out of the comparison. Each earlier row must appear among the
        // dry run's rows.
        for (std::size_t row = 0; row + 1 < run_rows.size(); ++row) {
            const std::string& said = run_rows[row];
            ASSERT_TRUE(dry_rows.contains(name_of(said))) << label;
            const std::string& dry_said = dry_rows[name_of(said)];
            // Whether a row failed must match exactly. For rows that did not fail, only whether
            // the name was renamed is compared.
            const bool failed = said.find("\"failed\"") != std::string::npos;
            EXPECT_EQ(dry_said.find("\"failed\"") != std::string::npos, failed) << label;
            if (!failed) {
                EXPECT_EQ(dry_said.find("\"renamed\"") != std::string::npos,
                          said.find("\"renamed\"") != std::string::npos)
                    << label;
            }
        }
    }
}

// One history for the window and the terminal: each takes back the other's run.
TEST_F(Cli_test, WindowAndTerminalTakeBackEachOthersRuns)
{
    folder.Create_file("a_2009");
    Recording_run_window window;
    window.directory = folder.path();
    window.search = "2009";
    window.replacement = "2010";
    quillot::Run_record record;
    {
        // Scoped so that this history is destroyed at the brace, before the command line opens the
        // same state folder through the same opener.
        quillot::Run_history history(opener);
        quillot::Run_rename(window, file_system, record, &history);
    }
    ASSERT_EQ(folder.Names(), Names{"a_2010"});
    EXPECT_NE(Run({"--history"}).out.find("«\u00a02009\u00a0» → «\u00a02010\u00a0»"), std::string::npos);
    // --undo without an id takes back the newest run, which here is the window's run.
    const Outcome undo = Run({"--undo"});
    EXPECT_EQ(undo.code, exit_code::done) << undo.err;
    EXPECT_EQ(folder.Names(), Names{"a_2009"});

    // An empty search with -n and a counter field renames the only file to photo_01.
    EXPECT_EQ(Run({"-x", "-n", "", "photo_{n:01}", folder.path()}).code, exit_code::done);
    ASSERT_EQ(folder.Names(), Names{"photo_01"});
    Recording_run_window restarted;
    quillot::Run_record fresh;
    quillot::Run_history history(opener);
    // The window's undo of the newest run reaches the terminal's run and gives back a_2009.
    quillot::Undo_newest_run(restarted, file_system, fresh, history);
    EXPECT_EQ(folder.Names(), Names{"a_2009"});
}

// Stopped as Ctrl+C stops it: the files renamed so far stay so, the run
// is recorded, and --undo gives every one back.
TEST_F(Cli_test, InterruptedRunIsRecordedAndTakenBack)
{
    for (int index = 0; index < 50; ++index)
        folder.Create_file("f" + std::to_string(index) + "_2009");
    // The hook assigns stop on every call, so it turns true only at the rename it counts as 20.
    // This stands in for a signal arriving mid-run, and the test expects 20 files renamed.
    file_system.before_rename = [this](int rename, std::string_view, std::string_view) { stop = rename == 20; };
    const Outcome run = Run({"-x", "2009", "2010", folder.path()});
    EXPECT_EQ(run.code, exit_code::interrupted) << run.out << run.err;
    std::size_t renamed = 0;
    for (const std::string& name : folder.Names())
        renamed += name.ends_with("_2010");
    EXPECT_EQ(renamed, 20U);
    EXPECT_NE(run.out.find("Number of file rename : 20"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("Interrompu"), std::string::npos) << run.err;
    // Both are reset so that the undo itself is neither stopped nor hooked.
    stop = false;
    file_system.before_rename = [](int, std::string_view, std::string_view) {};
    EXPECT_EQ(Run({"--undo"}).code, exit_code::done);
    for (const std::string& name : folder.Names())
        EXPECT_TRUE(name.ends_with("_2009")) << name;
    EXPECT_EQ(folder.Names().size(), 50U);
}

#ifndef _WIN32
// Names from the disk never reach the terminal raw: not in the rows, the
// reasons, the messages, stderr or the history; JSON stays valid UTF-8 and
// gives each name's bytes too.
TEST_F(Cli_test, NamesAreEscapedEverywhereTheyArePrinted)
{
    // These names hold an escape sequence that clears a terminal, an invalid byte and a control
    // byte. Because clearing's new name is taken, the runs stop on a reason that names both files.
    const std::string clearing = "a\x1b[2J\xff_2009";
    const std::string taken = "a\x1b[2J\xff_2010";
    folder.Create_file(clearing);
    folder.Create_file(taken);
    folder.Create_file("b\t\x01_2009");
    const auto raw_bytes_in = [](const std::string& text) {
        return text.find('\x1b') != std::string::npos || text.find('\xff') != std::string::npos ||
               text.find('\x01') != std::string::npos;
    };
    // Covers dry and real runs, in text and in JSON, and the history in both forms. Each is
    // checked on stdout and on stderr.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"2009", "2010", folder.path()},
                                                      {"--json", "2009", "2010", folder.path()},
                                                      {"-x", "2009", "2010", folder.path()},
                                                      {"--json", "-x", "2009", "2010", folder.path()},
                                                      {"--history"},
                                                      {"--json", "--history"}}) {
        const Outcome outcome = Run(arguments);
        EXPECT_FALSE(raw_bytes_in(outcome.out)) << arguments.front() << ": " << outcome.out;
        EXPECT_FALSE(raw_bytes_in(outcome.err)) << arguments.front() << ": " << outcome.err;
    }
    const Outcome json = Run({"--json", "2009", "2010", folder.path()});
    // name_bytes is the Base64 of the raw name, so JSON keeps the exact bytes that its escaped
    // text cannot hold.
    EXPECT_NE(json.out.find("\"name_bytes\":\"" + Base64(clearing) + "\""), std::string::npos) << json.out;
    // Standard alphabet with = padding: the two bytes of "a\xff" pad to four characters.
    EXPECT_EQ(Base64("a\xff"), "Yf8=");
    EXPECT_EQ(Base64("abc"), "YWJj");
}
#endif

// What the undo says is what it did: the files given back counted, each
// one it could not give back named with its reason, an unknown id said so.
TEST_F(Cli_test, UndoSaysWhatItGaveBackAndWhatNot)
{
    for (const char* name : {"a_2009", "b_2009", "c_2009"})
        folder.Create_file(name);
    ASSERT_EQ(Run({"-x", "2009", "2010", folder.path()}).code, exit_code::done);
    // A new b_2009 is in the way of giving back b_2010. Two of the three files come back, and the
    // undo exits stopped_at_a_file.
    folder.Create_file("b_2009", "in the way");
    const Outcome undo = Run({"--json", "--undo"});
    EXPECT_EQ(undo.code, exit_code::stopped_at_a_file) << undo.out << undo.err;
    EXPECT_NE(undo.out.find("\"outcome\":\"partly_taken_back\",\"renamed\":2,"), std::string::npos) << undo.out;
    // Yl8yMDA5 is the Base64 of b_2009, the name that was not given back.
    EXPECT_NE(undo.out.find("{\"name\":\"b_2009\",\"name_bytes\":\"Yl8yMDA5\",\"verdict\":\"not_given_back\""),
              std::string::npos)
        << undo.out;

    // After that partial undo, a second --undo reports nothing_to_undo.
    const Outcome nothing = Run({"--json", "--undo"});
    EXPECT_NE(nothing.out.find("\"outcome\":\"nothing_to_undo\""), std::string::npos) << nothing.out;

    // An id that is not in the history exits stopped_at_a_file, with the id quoted on stderr.
    const Outcome unknown = Run({"--undo", "run-1-2"});
    EXPECT_EQ(unknown.code, exit_code::stopped_at_a_file);
    EXPECT_NE(unknown.err.find("L'historique n'a pas de renommage «\u00a0run-1-2\u00a0»"), std::string::npos)
        << unknown.err;
}

// The run's count and the dry run's line agree where names are kept; a run
// stopped at a file still says its count.
TEST_F(Cli_test, CountsOfTheRunAndOfTheDryRunAgree)
{
    for (const char* name : {"a_2009", "b_2009"})
        folder.Create_file(name);
    // With 2009 replaced by 2009, the dry run says no file will be renamed. The run that follows
    // still counts the 2 files whose names were kept.
    const Outcome dry = Run({"2009", "2009", folder.path()});
    EXPECT_NE(dry.out.find("Aucun fichier ne sera renommé, 2 fichiers trouvés gardent leur nom"), std::string::npos)
        << dry.out;
    EXPECT_NE(Run({"-x", "2009", "2009", folder.path()}).out.find("Number of file rename : 2"), std::string::npos);
    // The new b_2010 blocks b_2009, so the run renames a_2009, stops, and still reports a count of
    // 1.
    folder.Create_file("b_2010");
    const Outcome stopped = Run({"-x", "2009", "2010", folder.path()});
    EXPECT_EQ(stopped.code, exit_code::stopped_at_a_file);
    EXPECT_NE(stopped.out.find("Number of file rename : 1"), std::string::npos) << stopped.out;
    const Outcome version = Run({"--version"});
    // --version prints exactly one line.
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;
}

// The run says it cannot follow a folder it cannot read, as the dry run
// does, where the window's count would say 0.
TEST_F(Cli_test, RunInAFolderThatCannotBeReadCannotBeFollowed)
{
    folder.Create_file("a_2009");
    // A path that does not exist and a regular file both fail as folders that cannot be read. In
    // both cases nothing reaches stdout and nothing is renamed.
    for (const std::string& where : {folder.File_path("nothing"), folder.File_path("a_2009")}) {
        const Outcome run = Run({"-x", "2009", "2010", where});
        EXPECT_EQ(run.code, exit_code::cannot_follow) << where;
        EXPECT_NE(run.err.find("Le répertoire ne peut pas être lu"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << where;
    }
    EXPECT_EQ(folder.Names(), Names{"a_2009"});
}

// A run that could not be taken back is not made: nothing renamed, exit 2.
TEST_F(Cli_test, RunThatCannotBeRecordedRenamesNothing)
{
    folder.Create_file("a_2009");
    // The opener gives no state folder, so there is no history to record in. The run refuses
    // before renaming anything.
    opener = [] { return std::unique_ptr<quillot::State_folder>(); };
    const Outcome run = Run({"-x", "2009", "2010", folder.path()});
    EXPECT_EQ(run.code, exit_code::cannot_follow);
    EXPECT_NE(run.err.find("Rien n'est renommé"), std::string::npos) << run.err;
    EXPECT_EQ(folder.Names(), Names{"a_2009"});
}

// Ctrl+C, SIGTERM or SIGHUP during a dry run: it stops at once, exit 130.
TEST_F(Cli_test, InterruptedDryRunStopsAtOnce)
{
    folder.Create_file("a_2009");
    // With stop raised before the run starts, nothing reaches stdout and only the interruption
    // appears on stderr.
    stop = true;
    const Outcome dry = Run({"2009", "2010", folder.path()});
    EXPECT_EQ(dry.code, exit_code::interrupted);
    EXPECT_EQ(dry.out, "");
    EXPECT_NE(dry.err.find("Interrompu"), std::string::npos) << dry.err;
}

#ifdef __linux__
// A full disk under the output: the silence is no success.
TEST_F(Cli_test, OutputThatCannotBeWrittenIsAnError)
{
    folder.Create_file("a_2009");
    // Every write to /dev/full fails because the device is full. The program must notice this,
    // exit output_failed and say so on stderr. This stream is closed here because Content_of never
    // reads it.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    const int code = Run_cli({"2009", "2010", folder.path()}, full, err, stop, opener, &file_system);
    std::fclose(full);
    EXPECT_EQ(code, exit_code::output_failed);
    EXPECT_NE(Content_of(err).find("La sortie ne peut pas être écrite"), std::string::npos);
}
#endif

}  // namespace
