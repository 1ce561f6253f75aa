#include "rename_core/run_history.h"

#include "rename_core/checksum.h"
#include "rename_core/io_error.h"
#include "rename_core/path_parts.h"
#include "rename_core/rename_run.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <functional>
#include <future>
#include <utility>

namespace quillot {

namespace {

// The record, version 1: a heading of one field a line, the listed names one
// a line, a check of all that, then one line for each state the run or an
// undo reached, each with a check of its own. Bytes that would end a line
// are escaped, every other byte of a name is itself: the record is about
// as large as the names.
constexpr std::string_view record_prefix = "run-";
constexpr std::string_view record_heading = "quillot run record 1\n";
constexpr std::size_t max_heading_bytes = std::size_t{1} << 20;
constexpr std::size_t heading_first_read_bytes = 4096;
constexpr std::size_t max_states_bytes = std::size_t{64} << 20;
constexpr std::size_t max_rows = 50'000'000;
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

// What the heading says, and where the names lie.
struct Heading {
    History_entry entry;
    Folder_identity identity;
    std::uint64_t names_offset = 0;
    std::uint64_t names_bytes = 0;
    std::string text;  // up to the names, for the check
};

std::optional<Heading> Heading_in(const std::string& start)
{
    std::string_view text = start;
    if (!text.starts_with(record_heading))
        return std::nullopt;
    text.remove_prefix(record_heading.size());
    Heading heading;
    const auto time = Field(text, "time");
    const auto folder = Field(text, "folder");
    const auto identity = Field(text, "identity");
    const auto search = Field(text, "search");
    const auto replacement = Field(text, "replacement");
    const auto rows = Field(text, "rows");
    // Its own check, so that the history can tell a damaged heading without
    // reading the names.
    const std::size_t checked = start.size() - text.size();
    const auto heading_check = Field(text, "heading");
    if (!time || !folder || !identity || !search || !replacement || !rows || !heading_check ||
        *heading_check != Checksum_of(std::string_view(start).substr(0, checked)))
        return std::nullopt;
    const std::vector<std::string_view> identity_words = Words_of(*identity);
    const std::vector<std::string_view> rows_words = Words_of(*rows);
    const auto time_value = Number_of<std::int64_t>(*time);
    const auto folder_path = Unescaped(*folder);
    const auto search_text = Unescaped(*search);
    const auto replacement_text = Unescaped(*replacement);
    if (identity_words.size() != 2 || rows_words.size() != 2 || !time_value || !folder_path || !search_text ||
        !replacement_text || search_text->empty() || folder_path->empty())
        return std::nullopt;
    const auto device = Number_of<std::uint64_t>(identity_words[0]);
    const auto inode = Number_of<std::uint64_t>(identity_words[1]);
    const auto row_count = Number_of<std::size_t>(rows_words[0]);
    const auto names_bytes = Number_of<std::uint64_t>(rows_words[1]);
    if (!device || !inode || !row_count || !names_bytes || *row_count > max_rows || *names_bytes < *row_count * 2)
        return std::nullopt;
    heading.entry.time = *time_value;
    heading.entry.folder_path = *folder_path;
    heading.entry.search = *search_text;
    heading.entry.replacement = *replacement_text;
    heading.entry.rows = *row_count;
    heading.identity = {*device, *inode};
    heading.names_offset = start.size() - text.size();
    heading.names_bytes = *names_bytes;
    heading.text = start.substr(0, heading.names_offset);
    return heading;
}

// The history is listed after every run, each record's heading read: read
// up to its bound, a hundred records of large runs meant a hundred MiB. All
// but a heading with a very long folder path fit the first read.
std::optional<Heading> Heading_of(State_file& file)
{
    const std::string start = file.Read(0, heading_first_read_bytes);
    std::optional<Heading> heading = Heading_in(start);
    if (!heading && start.size() == heading_first_read_bytes)
        heading = Heading_in(file.Read(0, max_heading_bytes));
    return heading;
}

// One state a run or an undo reached: 'p' progress of the run, 'e' its end,
// 'u' the end of an undo, with the rows the undo could not give back.
struct State_line {
    char kind = 0;
    std::size_t rows_done = 0;
    std::size_t renamed_files = 0;
    std::vector<Undo_failure> undo_failures;
};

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
    return text + ' ' + Checksum_of(text) + '\n';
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

std::optional<State_line> State_line_of(std::string_view line, std::size_t rows)
{
    const std::vector<std::string_view> words = Words_of(line);
    if (words.size() != 5 || words[0].size() != 1 ||
        std::string_view("peu").find(words[0][0]) == std::string_view::npos)
        return std::nullopt;
    if (Checksum_of(line.substr(0, line.size() - words[4].size() - 1)) != words[4])
        return std::nullopt;
    State_line state;
    state.kind = words[0][0];
    const auto rows_done = Number_of<std::size_t>(words[1]);
    const auto renamed = Number_of<std::size_t>(words[2]);
    auto failures = Undo_failures_of(words[3], rows);
    if (!rows_done || !renamed || !failures || *rows_done > rows || *renamed > rows)
        return std::nullopt;
    state.rows_done = *rows_done;
    state.renamed_files = *renamed;
    state.undo_failures = std::move(*failures);
    return state;
}

// The states after the names' check; the last whole one tells where the run
// stands. A line the end of the file cuts short was being written when a
// kill came: its state was not reached as far as the record goes.
struct Record_states {
    std::optional<State_line> last;
    std::size_t run_renamed = 0;  // as far as the run's own lines tell
    bool settled = false;         // the run ended, or an undo followed it
};

std::optional<Record_states> States_of(State_file& file, const Heading& heading, std::string* names_check)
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
    while (const auto line = Next_line(text)) {
        auto state = State_line_of(*line, heading.entry.rows);
        if (!state)
            return std::nullopt;
        states.settled = states.settled || state->kind != 'p';
        if (state->kind != 'u')
            states.run_renamed = state->renamed_files;
        states.last = std::move(state);
    }
    return states;
}

History_entry Entry_of(State_file& file, const std::string& id)
{
    History_entry entry;
    try {
        std::optional<Heading> heading = Heading_of(file);
        const std::optional<Record_states> states = heading ? States_of(file, *heading, nullptr) : std::nullopt;
        if (!states) {
            entry.id = id;
            return entry;
        }
        entry = std::move(heading->entry);
        entry.readable = true;
        entry.ended = states->settled;
        entry.renamed_files = states->run_renamed;
        if (states->last && states->last->kind == 'u')
            entry.taken_back =
                states->last->renamed_files == 0 ? History_entry::Taken_back::whole : History_entry::Taken_back::partly;
    } catch (const Io_error&) {
        entry = {};
    }
    entry.id = id;
    return entry;
}

std::string New_record_id(int attempt)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    std::string digits = std::to_string(micro);
    digits.insert(0, digits.size() < 17 ? 17 - digits.size() : 0, '0');
    return std::string(record_prefix) + digits + "-" + std::to_string(attempt);
}

// A flush waits on the disk: tens of milliseconds for a large record, and
// after a million renames the file system's whole journal may go with it,
// a fifth of a second. It is made on a thread of its own while waiting calls
// on the window's side, so that the window answers meanwhile.
void Flush_while_waiting(State_file& file, const std::function<void()>& waiting)
{
    std::future<void> flushed = std::async(std::launch::async, [&file] { file.Flush(); });
    while (flushed.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
        waiting();
    flushed.get();
}

// The heading and the names, as they go to the disk.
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
    void Add_escaped_line(std::string_view bytes)
    {
        const std::size_t start = buffer_.size();
        Append_escaped(buffer_, bytes);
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

void Write_record(State_file& file, const Run_record& record, Run_window& window)
{
    const std::size_t rows = window.Found_count();
    // A million names take a moment to measure and to write: the window
    // answers the desktop meanwhile, as it does while renaming.
    const auto answer_now_and_then = [&](std::size_t row) {
        if (row % 4096 == 4095)
            window.Renaming_progress(record);
    };
    std::uint64_t names_bytes = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        names_bytes += Escaped_size(window.Found_name(row)) + 1;
        answer_now_and_then(row);
    }
    Record_writer writer(file);
    std::string heading(record_heading);
    heading += "time " + std::to_string(static_cast<std::int64_t>(std::time(nullptr))) + "\nfolder ";
    Append_escaped(heading, record.folder_path);
    heading += "\nidentity " + std::to_string(record.folder.device) + ' ' + std::to_string(record.folder.inode);
    heading += "\nsearch ";
    Append_escaped(heading, record.search);
    heading += "\nreplacement ";
    Append_escaped(heading, record.replacement);
    heading += "\nrows " + std::to_string(rows) + ' ' + std::to_string(names_bytes) + '\n';
    heading += "heading " + Checksum_of(heading) + '\n';
    writer.Add(heading);
    for (std::size_t row = 0; row < rows; ++row) {
        writer.Add_escaped_line(window.Found_name(row));
        answer_now_and_then(row);
    }
    writer.Finish([&] { window.Renaming_progress(record); });
}

// A folder's path as the user reads it: Windows' long-path form is how the
// system is told, not how the folder is shown; the root keeps its separator.
std::string Path_as_shown(std::string_view path)
{
    if (path.starts_with("\\\\?\\UNC\\"))
        return "\\\\" + std::string(path.substr(8));
    if (path.starts_with("\\\\?\\"))
        path.remove_prefix(4);
    if (path.empty() || path.back() == ':')
        return std::string(path) + native_path_style.separator;
    return std::string(path);
}

// The listed names, checked whole against the record's own check before any
// is handed to each_name, one at a time. They are read in pieces twice, for
// the check and then for the names, rather than held whole: a million names
// would add their bytes again to the window's peak. A million names take a
// moment: waiting is called every so often meanwhile.
void Read_names(State_file& file, const Heading& heading, const std::string& check,
                const std::function<void(std::string_view)>& each_name, const std::function<void()>& waiting)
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
            const std::optional<std::string> name = Unescaped(*line);
            if (!name || !Is_listable_name(*name) || ++count > heading.entry.rows)
                throw Unreadable_record_error();
            each_name(*name);
            if (count % names_between_waits == 0)
                waiting();
        }
        carried.erase(0, carried.size() - text.size());
    });
    if (count != heading.entry.rows || !carried.empty())
        throw Unreadable_record_error();
}

}  // namespace

Unreadable_record_error::Unreadable_record_error()
    : std::runtime_error("L'enregistrement de ce renommage est illisible : il ne peut pas être annulé")
{}

Run_held_elsewhere_error::Run_held_elsewhere_error()
    : std::runtime_error("Ce renommage est en cours dans une autre fenêtre de Quillot")
{}

Recorded_run::Recorded_run(std::unique_ptr<State_file> file, std::string id)
    : file_(std::move(file)),
      id_(std::move(id))
{}

void Recorded_run::Progress(const Run_record& record)
{
    Write_state('p', record, nullptr);
}

void Recorded_run::Run_ended(const Run_record& record, Run_window& window)
{
    Write_state('e', record, [&] { window.Renaming_progress(record); });
}

void Recorded_run::Undo_ended(const Run_record& record, Run_window& window)
{
    Write_state('u', record, [&] { window.Renaming_progress(record); });
}

void Recorded_run::Forget()
{
    try {
        file_->Remove();
    } catch (const Io_error&) {
    }
}

// Progress is not flushed; an end is, while the window waits.
void Recorded_run::Write_state(char kind, const Run_record& record, const std::function<void()>& waiting)
{
    // A state that cannot be written leaves the one before it: undo decides
    // from the disk, file by file, so a record behind the run is still safe.
    try {
        file_->Append(Text_of(State_line{kind, record.rows_done, record.renamed_files, record.undo_failures}));
        if (waiting)
            Flush_while_waiting(*file_, waiting);
    } catch (const Io_error&) {
    }
}

Run_history::Run_history(Folder_opener open_folder) : open_folder_(std::move(open_folder)) {}

State_folder* Run_history::Folder()
{
    if (!folder_)
        folder_ = open_folder_();
    return folder_.get();
}

std::vector<History_entry> Run_history::Entries()
{
    std::vector<History_entry> entries;
    State_folder* folder = Folder();
    if (!folder)
        return entries;
    std::vector<std::string> ids = folder->Names(record_prefix);
    std::sort(ids.rbegin(), ids.rend());
    for (const std::string& id : ids) {
        bool in_progress = false;
        std::unique_ptr<State_file> file = folder->Open(id, State_folder::Locking::now);
        if (!file) {
            file = folder->Open(id, State_folder::Locking::none);
            in_progress = true;
        }
        if (!file)
            continue;
        entries.push_back(Entry_of(*file, id));
        entries.back().in_progress = in_progress;
    }
    return entries;
}

bool Run_history::Has_runs()
{
    State_folder* folder = Folder();
    return folder && !folder->Names(record_prefix).empty();
}

void Run_history::Forget_all()
{
    State_folder* folder = Folder();
    if (!folder)
        return;
    for (const std::string& id : folder->Names(record_prefix))
        if (std::unique_ptr<State_file> file = folder->Open(id, State_folder::Locking::now))
            Recorded_run(std::move(file), id).Forget();
}

std::unique_ptr<Recorded_run> Run_history::Record_run(const Run_record& record, Run_window& window)
{
    State_folder* folder = Folder();
    if (!folder)
        return nullptr;
    std::unique_ptr<Recorded_run> recorded;
    try {
        for (int attempt = 0; attempt < 100 && !recorded; ++attempt) {
            const std::string id = New_record_id(attempt);
            if (std::unique_ptr<State_file> file = folder->Create(id))
                recorded = std::make_unique<Recorded_run>(std::move(file), id);
        }
        if (!recorded)
            return nullptr;
        Write_record(*recorded->file_, record, window);
    } catch (const Io_error&) {
        // A full disk, say: what was written of it goes, and the run goes
        // on with nothing but the window to take it back.
        if (recorded)
            recorded->Forget();
        return nullptr;
    }
    Drop_oldest_runs([&] { window.Renaming_progress(record); });
    return recorded;
}

// Each record is opened to learn whether a window still uses it, and a
// hundred of them, some large, take a moment to open and remove: the window
// answers after each.
void Run_history::Drop_oldest_runs(const std::function<void()>& waiting)
{
    State_folder* folder = Folder();
    std::vector<std::string> ids = folder->Names(record_prefix);
    std::sort(ids.rbegin(), ids.rend());
    std::uint64_t bytes = 0;
    std::size_t kept = 0;
    for (const std::string& id : ids) {
        std::unique_ptr<State_file> file = folder->Open(id, State_folder::Locking::now);
        if (!file) {
            ++kept;  // going on now, in this window or another
            continue;
        }
        try {
            bytes += file->Size();
            if (++kept > max_runs || (kept > 1 && bytes > max_bytes))
                file->Remove();
        } catch (const Io_error&) {
        }
        waiting();
    }
}

std::unique_ptr<Recorded_run> Run_history::Take_up(const std::string& id, Run_window& window, Run_record& record)
{
    State_folder* folder = Folder();
    std::unique_ptr<State_file> file = folder ? folder->Open(id, State_folder::Locking::now) : nullptr;
    if (!file)
        throw Run_held_elsewhere_error();
    std::string check;
    std::optional<Heading> heading;
    std::optional<Record_states> states;
    try {
        heading = Heading_of(*file);
        states = heading ? States_of(*file, *heading, &check) : std::nullopt;
    } catch (const Io_error&) {
    }
    if (!states)
        throw Unreadable_record_error();
    const std::string& folder_path = heading->entry.folder_path;
    if (!folder_path.ends_with(native_path_style.separator))
        throw Unreadable_record_error();
    // The window shows this run's rows already (its own last run, say): they
    // are checked, not listed again.
    const bool shown = record.record_id == id && window.Found_count() == heading->entry.rows;
    const auto waiting = [&] { window.Renaming_progress(record); };
    if (shown) {
        Read_names(
            *file, *heading, check, [](std::string_view) {}, waiting);
    } else {
        // The rows as the run listed them, in its folder; the window's list
        // is left as it is until the names are known to read back whole.
        const std::string directory = Path_as_shown(folder_path.substr(0, folder_path.size() - 1));
        bool cleared = false;
        try {
            Read_names(
                *file, *heading, check,
                [&](std::string_view name) {
                    if (!std::exchange(cleared, true))
                        window.Found_clear();
                    window.Found_append(Join_path(directory, name, native_path_style));
                },
                waiting);
        } catch (const Unreadable_record_error&) {
            if (cleared) {
                window.Found_clear();
                window.Found_listing_done();
            }
            throw;
        }
        if (!cleared)
            window.Found_clear();
        window.Found_listing_done();
    }

    record = Run_record{};
    record.folder_path = folder_path;
    record.folder = heading->identity;
    record.search = heading->entry.search;
    record.replacement = heading->entry.replacement;
    record.record_id = id;
    if (states->last) {
        record.rows_done = states->last->rows_done;
        record.renamed_files = states->last->renamed_files;
        record.undo_failures = states->last->undo_failures;
    }
    if (!states->settled)
        record.rows_maybe_done = heading->entry.rows;
    return std::make_unique<Recorded_run>(std::move(file), id);
}

void Undo_recorded_run(Run_window& window, File_system& file_system, Run_record& record, Run_history& history,
                       const std::string& id)
{
    const std::unique_ptr<Recorded_run> recorded = history.Take_up(id, window, record);
    Undo_run(window, file_system, record);
    recorded->Undo_ended(record, window);
}

void Undo_newest_run(Run_window& window, File_system& file_system, Run_record& record, Run_history& history)
{
    // Newest first; a run whose record proves damaged when it is read whole
    // is passed over, so that it keeps no run before it from being taken back.
    for (const History_entry& entry : history.Entries()) {
        if (!entry.Can_take_back())
            continue;
        try {
            Undo_recorded_run(window, file_system, record, history, entry.id);
            return;
        } catch (const Unreadable_record_error&) {
        }
    }
    if (record.record_id.empty() && record.Can_undo())
        Undo_run(window, file_system, record);
    else
        window.Show_message(nothing_to_take_back_text, count_message_caption);
}

bool Has_run_to_take_back(const Run_record& record, Run_history& history)
{
    if (record.record_id.empty() && record.Can_undo())
        return true;
    const std::vector<History_entry> entries = history.Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [](const History_entry& entry) { return entry.Can_take_back(); });
}

std::vector<std::string> History_row_texts(const History_entry& entry)
{
    if (!entry.readable)
        return {entry.id, "illisible", "", "", "ne peut pas être annulé"};
    char date[32] = "";
    const std::time_t time = static_cast<std::time_t>(entry.time);
    if (const std::tm* local = std::localtime(&time))
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", local);
    std::string files = std::to_string(entry.renamed_files);
    if (entry.in_progress)
        files += " (en cours)";
    else if (!entry.ended)
        files += " ou plus (interrompu)";
    static constexpr std::string_view taken_back[] = {"non", "en partie", "oui"};
    const std::string_view folder = entry.folder_path;
    return {date, Path_as_shown(folder.substr(0, folder.size() - 1)),
            "« " + entry.search + " » → « " + entry.replacement + " »", files,
            std::string(taken_back[static_cast<int>(entry.taken_back)])};
}

}  // namespace quillot
