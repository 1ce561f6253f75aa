// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/history/record_format.h"

#include "rename_core/names/checksum.h"
#include "rename_core/names/hex_digits.h"
#include "rename_core/names/path_parts.h"
#include "rename_core/system/answered_wait.h"
#include "rename_core/texts/io_error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <ctime>
#include <future>
#include <utility>

namespace quillot {

namespace {

// The record: a heading of one field a line, the listed rows one a line, a
// check of all that, then one line for each state the run or an undo
// reached, each with a check of its own. Bytes that would end a line are
// escaped, every other byte of a name is itself: the record is about as
// large as the names. Version 2 adds the folder's birth time, each row's
// print of its file's identity (eight hexadecimal digits and a space
// before the name) and, to each state, the rows a run that never ended may
// have renamed that no undo has looked at yet. Version 3 adds the rule's
// options after the two texts. Version 4, written only for a rule whose
// options version 3 has no words for (fields, a case, a part), adds those
// words and, where its fields take anything from a file, what they took
// of each row's: its place in the counter's order and its two dates, which
// nothing could tell again once the files are renamed. Versions 1 to 3 are
// still read, and still written where they say all.
constexpr std::string_view record_heading_start = "quillot run record ";
constexpr int record_version = 4;
constexpr int version_without_made_names = 3;
constexpr std::size_t max_heading_bytes = std::size_t{1} << 20;
constexpr std::size_t heading_first_read_bytes = 4096;
constexpr std::size_t max_states_bytes = std::size_t{64} << 20;
constexpr std::size_t max_rows = 50'000'000;
constexpr std::size_t fingerprint_digits = 8;
// The names go to the disk and come back in pieces this large, never whole;
// a piece weighs on the window's peak whatever the number of rows, so it is
// kept small beside a hundred thousand names (a system call a piece).
constexpr std::size_t names_piece_bytes = std::size_t{64} << 10;

// What a byte is written as when it would end a line; nullptr when it is
// written as itself.
const char* Escape_of(char byte)
{
    switch (byte) {
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\0': return "\\0";
    default: return nullptr;
    }
}

// Runs of plain bytes go out whole: a million names are appended, not
// fifteen million bytes one at a time.
void Append_escaped(std::string& out, std::string_view bytes)
{
    std::size_t plain_from = 0;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (const char* escape = Escape_of(bytes[index])) {
            out.append(bytes.substr(plain_from, index - plain_from));
            out.append(escape);
            plain_from = index + 1;
        }
    }
    out.append(bytes.substr(plain_from));
}

std::optional<std::string> Unescaped(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '\\') {
            bytes += text[index];
            continue;
        }
        if (++index == text.size())
            return std::nullopt;
        switch (text[index]) {
        case '\\': bytes += '\\'; break;
        case 'n': bytes += '\n'; break;
        case '0': bytes += '\0'; break;
        default: return std::nullopt;
        }
    }
    return bytes;
}

template <typename Number>
std::optional<Number> Number_of(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Cuts the next line off text; nothing when no whole line is left.
std::optional<std::string_view> Next_line(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

std::optional<std::string_view> Field(std::string_view& text, std::string_view key)
{
    const std::optional<std::string_view> line = Next_line(text);
    if (!line || !line->starts_with(key) || line->size() <= key.size() || (*line)[key.size()] != ' ')
        return std::nullopt;
    return line->substr(key.size() + 1);
}

std::vector<std::string_view> Words_of(std::string_view line)
{
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t end = std::min(line.find(' '), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(std::min(end + 1, line.size()));
    }
    return words;
}

// A name the run could have listed: one entry of one folder.
bool Is_listable_name(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && !Has_split_character(name, native_path_style) &&
           name.find('\0') == std::string_view::npos;
}

bool Has_words_of_version_3(const Rule_options& options)
{
    return !options.fields && options.name_case == Name_case::unchanged && options.part == Name_part::whole;
}

int Version_for(const Rule_options& options)
{
    return Has_words_of_version_3(options) ? version_without_made_names : record_version;
}

std::string Text_of(const Rule_options& options)
{
    const std::string text = Words_of(options, option_words, " ");
    return text.empty() ? "-" : text;
}

// Each word once, in the order written; those of version 3 alone before 4.
std::optional<Rule_options> Rule_options_in(std::string_view text, int version)
{
    if (text == "-")
        return Rule_options{};
    const std::optional<Rule_options> options = Options_of(Words_of(text), option_words);
    if (!options || !options->Any() || (version < record_version && !Has_words_of_version_3(*options)))
        return std::nullopt;
    return options;
}

// A row's facts: its place, then each date as seconds or "!" and the code
// of why it could not be told.
std::string Text_of(const Name_facts& facts)
{
    const auto date = [](std::int64_t time, int fault) {
        return fault != 0 ? "!" + std::to_string(fault) : std::to_string(time);
    };
    return std::to_string(facts.place) + ',' + date(facts.modified, facts.modified_fault) + ',' +
           date(facts.taken, facts.taken_fault);
}

std::optional<Name_facts> Name_facts_in(std::string_view text)
{
    const std::vector<std::string_view> words = [&] {
        std::vector<std::string_view> parts;
        for (std::size_t comma; (comma = text.find(',')) != std::string_view::npos; text.remove_prefix(comma + 1))
            parts.push_back(text.substr(0, comma));
        parts.push_back(text);
        return parts;
    }();
    if (words.size() != 3)
        return std::nullopt;
    Name_facts facts;
    const auto date = [](std::string_view word, std::int64_t& time, int& fault) {
        const auto value = word.starts_with('!') ? Number_of<int>(word.substr(1)) : std::nullopt;
        if (value && *value > 0)
            fault = *value;
        else if (const auto seconds = Number_of<std::int64_t>(word))
            time = *seconds;
        else
            return false;
        return true;
    };
    const auto place = Number_of<std::uint32_t>(words[0]);
    if (!place || !date(words[1], facts.modified, facts.modified_fault) ||
        !date(words[2], facts.taken, facts.taken_fault))
        return std::nullopt;
    facts.place = *place;
    return facts;
}

std::optional<std::uint32_t> Fingerprint_in(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() != fingerprint_digits || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The bytes each row takes beyond its escaped name and its line's end.
std::uint64_t Row_prefix_bytes(int version)
{
    return version >= 2 ? fingerprint_digits + 1 : 0;
}

std::optional<Record_heading> Heading_in(const std::string& start)
{
    std::string_view text = start;
    if (!text.starts_with(record_heading_start))
        return std::nullopt;
    text.remove_prefix(record_heading_start.size());
    const auto version_line = Next_line(text);
    const auto version = version_line ? Number_of<int>(*version_line) : std::nullopt;
    if (!version || *version < 1 || *version > record_version)
        return std::nullopt;
    Record_heading heading;
    heading.version = *version;
    const auto time = Field(text, "time");
    const auto folder = Field(text, "folder");
    const auto identity = Field(text, "identity");
    const auto search = Field(text, "search");
    const auto replacement = Field(text, "replacement");
    const auto options = heading.version >= 3 ? Field(text, "options") : std::optional<std::string_view>("-");
    const auto rows = Field(text, "rows");
    // Its own check, so that the history can tell a damaged heading without
    // reading the names.
    const std::size_t checked = start.size() - text.size();
    const auto heading_check = Field(text, "heading");
    if (!time || !folder || !identity || !search || !replacement || !options || !rows || !heading_check ||
        *heading_check != Checksum_of(std::string_view(start).substr(0, checked)))
        return std::nullopt;
    const std::vector<std::string_view> identity_words = Words_of(*identity);
    const std::vector<std::string_view> rows_words = Words_of(*rows);
    const auto time_value = Number_of<std::int64_t>(*time);
    const auto folder_path = Unescaped(*folder);
    const auto search_text = Unescaped(*search);
    const auto replacement_text = Unescaped(*replacement);
    const auto rule_options = Rule_options_in(*options, heading.version);
    const std::size_t identity_size = heading.version >= 2 ? 3 : 2;
    if (identity_words.size() != identity_size || rows_words.size() != 2 || !time_value || !folder_path ||
        !search_text || !replacement_text || !rule_options || folder_path->empty() ||
        (search_text->empty() && !rule_options->Makes_names()))
        return std::nullopt;
    const auto device = Number_of<std::uint64_t>(identity_words[0]);
    const auto inode = Number_of<std::uint64_t>(identity_words[1]);
    const auto born = identity_size == 3 ? Number_of<std::uint64_t>(identity_words[2]) : std::uint64_t{0};
    const auto row_count = Number_of<std::size_t>(rows_words[0]);
    const auto names_bytes = Number_of<std::uint64_t>(rows_words[1]);
    if (!device || !inode || !born || !row_count || !names_bytes || *row_count > max_rows ||
        *names_bytes < *row_count * (2 + Row_prefix_bytes(heading.version)))
        return std::nullopt;
    // Version 2 tells the listing's end to the nanosecond, as birth times are.
    heading.entry.time = heading.version >= 2 ? *time_value / 1'000'000'000 : *time_value;
    heading.listed_at = heading.version >= 2 ? *time_value : 0;
    heading.entry.folder_path = *folder_path;
    heading.entry.search = *search_text;
    heading.entry.replacement = *replacement_text;
    heading.entry.options = *rule_options;
    heading.entry.rows = *row_count;
    heading.identity = {*device, *inode};
    heading.folder_born = *born;
    heading.names_offset = start.size() - text.size();
    heading.names_bytes = *names_bytes;
    heading.text = start.substr(0, heading.names_offset);
    try {
        heading.rows_have_facts = heading.version >= record_version &&
                                  Rename_rule(*search_text, *replacement_text, *rule_options).Needs().Any();
    } catch (const Rule_error&) {
        // Left to the history, which tells such a record from a damaged one.
    }
    return heading;
}

std::optional<std::vector<Undo_failure>> Undo_failures_of(std::string_view text, std::size_t rows)
{
    std::vector<Undo_failure> failures;
    if (text == "-")
        return failures;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find(','), rest.size());
        const std::string_view item = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::size_t colon = item.find(':');
        const auto row = Number_of<std::size_t>(item.substr(0, colon));
        const auto code = colon == std::string_view::npos ? std::nullopt : Number_of<int>(item.substr(colon + 1));
        // Last row first, as undo meets them.
        if (!row || !code || *row >= rows || (!failures.empty() && failures.back().row <= *row))
            return std::nullopt;
        failures.push_back({*row, *code});
    }
    return failures;
}

std::optional<State_line> State_line_of(std::string_view line, const Record_heading& heading)
{
    const std::size_t rows = heading.entry.rows;
    const std::vector<std::string_view> words = Words_of(line);
    // A version 1 record taken back by a later build holds that build's
    // lines after its own: an undo's state has no words of version 1.
    const std::size_t word_count = heading.version == 1 && words.size() == 5 ? 5 : 6;
    const std::string_view kinds = word_count == 5 ? "peu" : "peus";
    if (words.size() != word_count || words[0].size() != 1 || kinds.find(words[0][0]) == std::string_view::npos)
        return std::nullopt;
    const std::string_view check = words.back();
    if (Checksum_of(line.substr(0, line.size() - check.size() - 1)) != check)
        return std::nullopt;
    State_line state;
    state.kind = words[0][0];
    const auto rows_done = Number_of<std::size_t>(words[1]);
    const auto renamed = Number_of<std::size_t>(words[2]);
    auto failures = Undo_failures_of(words[3], rows);
    const auto maybe_done = word_count == 6 ? Number_of<std::size_t>(words[4]) : std::size_t{0};
    if (!rows_done || !renamed || !failures || !maybe_done || *rows_done > rows || *renamed > rows ||
        *maybe_done > rows)
        return std::nullopt;
    state.rows_done = *rows_done;
    state.renamed_files = *renamed;
    state.undo_failures = std::move(*failures);
    state.rows_maybe_done = *maybe_done;
    return state;
}

// A flush waits on the disk: tens of milliseconds for a large record, and
// after a million renames the file system's whole journal may go with it,
// a fifth of a second.
class Record_writer {
public:
    explicit Record_writer(State_file& file) : file_(file) {}

    void Add(std::string_view bytes)
    {
        buffer_ += bytes;
        checksum_.Add(bytes);
        if (buffer_.size() >= names_piece_bytes)
            Write_out();
    }
    // Escaped straight into the buffer: a million names, no string apiece.
    void Add_row(std::uint32_t fingerprint, const Name_facts* facts, std::string_view name)
    {
        const std::size_t start = buffer_.size();
        buffer_ += Hex_digits(fingerprint, fingerprint_digits);
        buffer_ += ' ';
        if (facts)
            buffer_ += Text_of(*facts) + ' ';
        Append_escaped(buffer_, name);
        buffer_ += '\n';
        checksum_.Add(std::string_view(buffer_).substr(start));
        if (buffer_.size() >= names_piece_bytes)
            Write_out();
    }
    void Finish(const std::function<void()>& waiting)
    {
        buffer_ += "check " + checksum_.Hex() + "\n";
        Write_out();
        Flush_while_waiting(file_, waiting);
    }

private:
    void Write_out()
    {
        file_.Append(buffer_);
        buffer_.clear();
    }

    State_file& file_;
    Checksum checksum_;
    std::string buffer_;
};

std::uint64_t Escaped_size(std::string_view bytes)
{
    return bytes.size() + static_cast<std::uint64_t>(std::count_if(
                              bytes.begin(), bytes.end(), [](char byte) { return Escape_of(byte) != nullptr; }));
}

// A row as written: its file's print, its facts where the heading says the
// rows have them, then its name; version 1 has the name alone.
struct Row {
    std::uint32_t fingerprint = 0;
    Name_facts facts;
    std::string name;
};

std::optional<Row> Row_of(std::string_view line, const Record_heading& heading)
{
    std::uint32_t fingerprint = 0;
    Name_facts facts;
    if (heading.version >= 2) {
        const auto print = line.size() > fingerprint_digits && line[fingerprint_digits] == ' '
                               ? Fingerprint_in(line.substr(0, fingerprint_digits))
                               : std::nullopt;
        if (!print)
            return std::nullopt;
        fingerprint = *print;
        line.remove_prefix(fingerprint_digits + 1);
    }
    if (heading.rows_have_facts) {
        const std::size_t space = line.find(' ');
        const auto read = space == std::string_view::npos ? std::nullopt : Name_facts_in(line.substr(0, space));
        if (!read)
            return std::nullopt;
        facts = *read;
        line.remove_prefix(space + 1);
    }
    std::optional<std::string> name = Unescaped(line);
    if (!name || !Is_listable_name(*name))
        return std::nullopt;
    return Row{fingerprint, facts, std::move(*name)};
}

}  // namespace

// The history is listed after every run, each record's heading read: read
// up to its bound, a hundred records of large runs meant a hundred MiB. All
// but a heading with a very long folder path fit the first read.
std::optional<Record_heading> Heading_of(State_file& file)
{
    const std::string start = file.Read(0, heading_first_read_bytes);
    std::optional<Record_heading> heading = Heading_in(start);
    if (!heading && start.size() == heading_first_read_bytes)
        heading = Heading_in(file.Read(0, max_heading_bytes));
    return heading;
}

std::string Text_of(const State_line& state)
{
    std::string text(1, state.kind);
    text += ' ' + std::to_string(state.rows_done) + ' ' + std::to_string(state.renamed_files) + ' ';
    if (state.undo_failures.empty())
        text += '-';
    for (std::size_t index = 0; index < state.undo_failures.size(); ++index) {
        const Undo_failure& failure = state.undo_failures[index];
        text += (index ? "," : "") + std::to_string(failure.row) + ':' + std::to_string(failure.code);
    }
    text += ' ' + std::to_string(state.rows_maybe_done);
    return text + ' ' + Checksum_of(text) + '\n';
}

// A line the end of the file cuts short was being written when a kill came:
// its state was not reached as far as the record goes. A damaged line that a
// whole one follows is such a cut line that a later write began after (a
// power cut keeps what the system had written); the last whole line must
// be sound.
std::optional<Record_states> States_of(State_file& file, const Record_heading& heading, std::string* names_check)
{
    const std::uint64_t start = heading.names_offset + heading.names_bytes;
    const std::uint64_t size = file.Size();
    if (size < start || size - start > max_states_bytes)
        return std::nullopt;
    const std::string tail = file.Read(start, static_cast<std::size_t>(size - start));
    std::string_view text = tail;
    const auto check = Field(text, "check");
    if (!check)
        return std::nullopt;
    if (names_check)
        *names_check = std::string(*check);
    Record_states states;
    states.ends_a_line = text.empty() || text.back() == '\n';
    bool last_line_sound = true;
    while (const auto line = Next_line(text)) {
        auto state = State_line_of(*line, heading);
        last_line_sound = state.has_value();
        if (!state)
            continue;
        states.settled = states.settled || state->kind != 'p';
        states.run_ended = states.run_ended || state->kind == 'e';
        if (state->kind == 'p' || state->kind == 'e')
            states.run_renamed = state->renamed_files;
        states.last = std::move(state);
    }
    if (!last_line_sound)
        return std::nullopt;
    return states;
}

bool Is_cut_before_its_rows(State_file& file)
{
    const std::uint64_t size = file.Size();
    if (size == 0)
        return true;
    const std::optional<Record_heading> heading = Heading_of(file);
    const std::uint64_t check_line_bytes = std::string_view("check \n").size() + Checksum().Hex().size();
    return heading && size < heading->names_offset + heading->names_bytes + check_line_bytes;
}

void Flush_while_waiting(State_file& file, const std::function<void()>& waiting)
{
    Done_while_answering([&file] { file.Flush(); }, waiting);
}

void Write_record(State_file& file, const Run_record& record, Run_window& window)
{
    const std::size_t rows = window.Found_count();
    // A million names take a moment to measure and to write: the window
    // answers the desktop meanwhile, as it does while renaming.
    const auto answer_now_and_then = [&](std::size_t row) {
        if (row % 4096 == 4095)
            window.Renaming_progress(record);
    };
    const int version = Version_for(record.rule.Options());
    const bool with_facts = record.rule.Needs().Any();
    const auto facts_at = [&](std::size_t row) { return with_facts ? &record.facts->at(row) : nullptr; };
    std::uint64_t names_bytes = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        names_bytes += Row_prefix_bytes(version) + Escaped_size(window.Found_name(row)) + 1;
        if (with_facts)
            names_bytes += Text_of(*facts_at(row)).size() + 1;
        answer_now_and_then(row);
    }
    Record_writer writer(file);
    std::string heading(record_heading_start);
    heading += std::to_string(version) + "\ntime " + std::to_string(record.time) + "\nfolder ";
    Append_escaped(heading, record.folder_path);
    heading += "\nidentity " + std::to_string(record.folder.device) + ' ' + std::to_string(record.folder.inode) + ' ' +
               std::to_string(record.folder_born);
    heading += "\nsearch ";
    Append_escaped(heading, record.rule.Search());
    heading += "\nreplacement ";
    Append_escaped(heading, record.rule.Replacement_text());
    heading += "\noptions " + Text_of(record.rule.Options());
    heading += "\nrows " + std::to_string(rows) + ' ' + std::to_string(names_bytes) + '\n';
    heading += "heading " + Checksum_of(heading) + '\n';
    writer.Add(heading);
    for (std::size_t row = 0; row < rows; ++row) {
        writer.Add_row(Fingerprint_at(record, row), facts_at(row), window.Found_name(row));
        answer_now_and_then(row);
    }
    writer.Finish([&] { window.Renaming_progress(record); });
}

// They are read in pieces twice, for the check and then for the names,
// rather than held whole: a million names would add their bytes again to
// the window's peak.
void Read_rows(
    State_file& file, const Record_heading& heading, const std::string& check,
    const std::function<void(std::string_view name, std::uint32_t fingerprint, const Name_facts& facts)>& each_row,
    const std::function<void()>& waiting)
{
    constexpr std::size_t names_between_waits = 4096;
    const auto each_piece = [&](const std::function<void(std::string_view)>& take) {
        for (std::uint64_t done = 0; done < heading.names_bytes;) {
            const std::string bytes = file.Read(
                heading.names_offset + done,
                static_cast<std::size_t>(std::min<std::uint64_t>(names_piece_bytes, heading.names_bytes - done)));
            if (bytes.empty())
                throw Unreadable_record_error();
            take(bytes);
            done += bytes.size();
        }
    };
    Checksum checksum;
    checksum.Add(heading.text);
    each_piece([&](std::string_view bytes) {
        checksum.Add(bytes);
        waiting();
    });
    if (checksum.Hex() != check)
        throw Unreadable_record_error();
    std::size_t count = 0;
    std::string carried;  // a line a piece cut, until its end comes
    each_piece([&](std::string_view bytes) {
        carried += bytes;
        std::string_view text = carried;
        while (const auto line = Next_line(text)) {
            const auto row = Row_of(*line, heading);
            if (!row || ++count > heading.entry.rows)
                throw Unreadable_record_error();
            each_row(row->name, row->fingerprint, row->facts);
            if (count % names_between_waits == 0)
                waiting();
        }
        carried.erase(0, carried.size() - text.size());
    });
    if (count != heading.entry.rows || !carried.empty())
        throw Unreadable_record_error();
}

}  // namespace quillot
