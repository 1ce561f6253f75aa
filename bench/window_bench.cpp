// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real main window in this process on a folder: fills the fields,
// presses "Lancer", closes the count box as soon as it shows, then takes the
// run back with the undo, and prints what each cost, one "name=value" a line.
// Usage: quillot_window_bench [--rule all|icase|regex|numbers|taken|shift] [--rename-delay-us N | --bare-loop |
// --preview]
//        FOLDER SEARCH REPLACEMENT
// With --preview, nothing is renamed: the search text is typed a key at a
// time over the folder's preview, and what the last key cost is printed
// beside a bare reading of the folder.
// With --rule, that option of the rule is ticked before "Lancer". With a delay, every rename first sleeps that long, as
// on slow storage. With --bare-loop, the window comes up the same way, and then the floor's bare loop renames in its
// process instead of a run (window_floor_s): what the floor costs in a process that holds a window and its folder tree.
#include "bare_rename_loop.h"
#include "rename_core/system/freed_memory.h"
#include "rename_core/texts/ui_texts.h"
#include "support/box_answerer.h"
#include "support/hooked_file_system.h"
#include "unix/Unit_quillot.h"
#include "unix/widgets/Found_list_model.h"
#include "unix/widgets/Found_list_view.h"
#include "unix/widgets/Text_bytes.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QElapsedTimer clock_since_start;

double Now_ms()
{
    return static_cast<double>(clock_since_start.nsecsElapsed()) / 1e6;
}

// When the listing starts and when the first rename comes, which is where
// the listing pass has ended.
struct Run_times {
    double listing_start = -1;
    double first_rename = -1;
    double rename_start = -1;
    // The longest one rename took, the system call alone: a wait the window
    // cannot answer through, since the run renames between its turns.
    double longest_rename = -1;
    // What was resident when the run had listed its files, before its first
    // rename: the preview let go of by then.
    double resident_listed_mb = -1;
};

// A line of /proc/self/status, in MB: VmRSS what is resident now, VmHWM
// the most since the process began or since Restart_peak_rss.
double Status_mb(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    double kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            kb = std::atof(line + std::strlen(field));
    std::fclose(status);
    return kb / 1024.0;
}

// The kernel's high-water mark, brought down to what is resident now.
void Restart_peak_rss()
{
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// The run's own peak is measured from its first rename: its list grows
// only, a block at a time, so what is resident then is the listing pass's
// peak, and the preview, let go of at "Lancer", weighs in no more.
void Start_run_peak(Run_times& times)
{
    times.resident_listed_mb = Status_mb("VmRSS:");
    Restart_peak_rss();
}

// Every rename is timed only on slow storage, where its length explains
// the window's waits: two clock readings a file are a cost the floor, which
// the run is measured against, does not pay.
std::unique_ptr<quillot::testing::Hooked_file_system> Timing_file_system(Run_times& times, int rename_delay_us)
{
    auto file_system = std::make_unique<quillot::testing::Hooked_file_system>();
    file_system->on_entry = [&times](int entry) {
        if (entry == 1)
            times.listing_start = Now_ms();
    };
    if (rename_delay_us == 0) {
        file_system->before_rename = [&times](int rename, std::string_view, std::string_view) {
            if (rename == 1) {
                times.first_rename = Now_ms();
                Start_run_peak(times);
            }
        };
        return file_system;
    }
    file_system->before_rename = [&times, rename_delay_us](int, std::string_view, std::string_view) {
        times.rename_start = Now_ms();
        if (times.first_rename < 0) {
            times.first_rename = times.rename_start;
            Start_run_peak(times);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rename_delay_us));
    };
    file_system->after_rename = [&times] {
        times.longest_rename = std::max(times.longest_rename, Now_ms() - times.rename_start);
    };
    return file_system;
}

// The longest wait between two turns of the event loop, seen by a timer that
// asks for one every millisecond, before and after a moment (the first rename).
class Event_loop_gaps {
public:
    Event_loop_gaps()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(1);
    }
    void Split_at(const double* moment) { moment_ = moment; }
    double before = 0;
    double after = 0;
    // Every wait past a frame: when it began (the system's monotonic clock,
    // in seconds, as perf record -k CLOCK_MONOTONIC stamps its samples) and
    // how long it lasted, to find in a trace of the window's thread.
    std::string long_waits;

private:
    void Tick()
    {
        const double now = Now_ms();
        if (last_ >= 0) {
            double& longest = (*moment_ >= 0 && last_ >= *moment_) ? after : before;
            longest = std::max(longest, now - last_);
            if (now - last_ > 16)
                Note_long_wait(now - last_);
        }
        last_ = now;
    }
    void Note_long_wait(double wait_ms)
    {
        timespec monotonic{};
        clock_gettime(CLOCK_MONOTONIC, &monotonic);
        const double began_s =
            static_cast<double>(monotonic.tv_sec) + static_cast<double>(monotonic.tv_nsec) / 1e9 - wait_ms / 1e3;
        char text[64];
        std::snprintf(text, sizeof text, "%s%.6f:%.1f", long_waits.empty() ? "" : ",", began_s, wait_ms);
        long_waits += text;
    }
    QTimer timer_;
    double last_ = -1;
    const double* moment_ = nullptr;
};

class Paint_counter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double Time_ms(const std::function<void()>& action)
{
    const double start = Now_ms();
    action();
    QCoreApplication::processEvents();
    return Now_ms() - start;
}

// A bare reading of the folder, readdir alone: what the preview's every
// keystroke is weighed against.
double Bare_listing_ms(const char* folder)
{
    const double start = Now_ms();
    DIR* directory = opendir(folder);
    if (!directory)
        return -1;
    std::size_t entries = 0;
    while (readdir(directory))
        ++entries;
    closedir(directory);
    return entries > 0 ? Now_ms() - start : -1;
}

// What reading each file's first 64 KiB costs, the least a date taken asks
// for: every file opened, read and closed, in the listing's order.
double Bare_read_ms(const char* folder)
{
    const double start = Now_ms();
    DIR* directory = opendir(folder);
    if (!directory)
        return -1;
    std::vector<char> buffer(64 << 10);
    std::size_t files = 0;
    while (const dirent* entry = readdir(directory)) {
        const int file = openat(dirfd(directory), entry->d_name, O_RDONLY);
        if (file < 0)
            continue;
        files += read(file, buffer.data(), buffer.size()) >= 0;
        close(file);
    }
    closedir(directory);
    return files > 0 ? Now_ms() - start : -1;
}

// Lets the event loop run until until() holds, looked at every
// millisecond; false after timeout_ms. Not QTest::qWaitFor, which sleeps
// 10 ms between its turns: a preview handed over would wait for the sleep,
// and every wait measured would be the sleep's.
bool Run_events_until(const std::function<bool()>& until, int timeout_ms = 600'000)
{
    if (until())
        return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (until())
            loop.quit();
    });
    look.start(1);
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    loop.exec();
    return until();
}

void Run_events_for(int ms)
{
    const double end = Now_ms() + ms;
    Run_events_until([&] { return Now_ms() >= end; });
}

// Waits for the preview to show the line given; false after ten minutes.
bool Wait_for_preview_line(TForm1& form, const QString& line)
{
    return Run_events_until([&] { return form.Label_preview->text() == line; });
}

}  // namespace

// The search text typed a key at a time, as a person types, over a folder
// already read: the last key's whole preview against a bare reading of the
// folder, the window's longest wait while typing, and the memory the
// preview holds a row.
int Time_preview(TForm1& form, char* argv[], QCheckBox* option)
{
    const auto heap = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
    const std::size_t heap_before = heap();
    form.Edit_find_path->setText(Text_of(argv[1]));
    if (!Wait_for_preview_line(form, "Aucun fichier ne sera renommé"))
        return 1;
    // An option's rule makes its names from the replacement (the default
    // rule's preview is timed with none, as it always was); with names
    // made, the empty search finds every file until the first key.
    if (option) {
        // With {taken}, this first full preview reads every file's date:
        // timed against a bare read of the same files.
        const double bare_read_ms = Bare_read_ms(argv[1]);
        const double asked = Now_ms();
        form.Edit_file_replace->setText(Text_of(argv[3]));
        option->setChecked(true);
        if (!Run_events_until([&] { return !form.Label_preview->text().startsWith("Aucun"); }))
            return 1;
        std::printf("first_preview_ms=%.3f\n", Now_ms() - asked);
        std::printf("bare_read_ms=%.3f\n", bare_read_ms);
    }
    double listing_ms = Bare_listing_ms(argv[1]);
    for (int again = 0; again < 2; ++again)
        listing_ms = std::min(listing_ms, Bare_listing_ms(argv[1]));
    double pressed = -1;
    double first_rows = -1;
    double shown = -1;
    // The first preview handed to the list after the last key is that key's:
    // those of the keys before it are dropped once it is asked for. Its
    // first rows may come alone, the line saying the rest is being counted.
    const QString counting = Text_of(quillot::ui_text::preview_being_counted);
    QObject::connect(form.ListBox_file_found->model(), &QAbstractItemModel::modelReset, [&] {
        if (pressed < 0)
            return;
        if (first_rows < 0)
            first_rows = Now_ms();
        if (shown < 0 && form.Label_preview->text() != counting)
            shown = Now_ms();
    });
    Event_loop_gaps gaps;
    gaps.Split_at(&pressed);
    const QString search = Text_of(argv[2]);
    form.Edit_file_search->setFocus();
    for (int key = 0; key < search.size(); ++key) {
        if (key == search.size() - 1)
            pressed = Now_ms();
        QTest::keyClicks(form.Edit_file_search, search.mid(key, 1));
        if (key < search.size() - 1)
            Run_events_for(80);
    }
    if (!Run_events_until([&] { return shown >= 0; }))
        return 1;
    const std::size_t heap_after = heap();
    const int files = form.ListBox_file_found->model()->rowCount();
    std::printf("preview_rows=%d\n", files);
    std::printf("preview_ms=%.3f\n", shown - pressed);
    std::printf("first_rows_ms=%.3f\n", first_rows - pressed);
    std::printf("bare_listing_ms=%.3f\n", listing_ms);
    std::printf("preview_vs_listing=%.3f\n", (shown - pressed) / listing_ms);
    std::printf("max_gap_preview_ms=%.3f\n", std::max(gaps.before, gaps.after));
    std::printf("preview_heap_bytes=%zu\n", heap_after - heap_before);
    return 0;
}

// The floor's bare loop, timed, in the process of a window brought up as
// for a run.
int Time_bare_loop(char* argv[])
{
    const double start = Now_ms();
    const Bare_loop_result result = Rename_bare(argv[1], argv[2], argv[3]);
    const double end = Now_ms();
    if (!result.opened || result.failed != 0) {
        std::fprintf(stderr, "the bare loop renamed %zu and failed %d\n", result.renamed, result.failed);
        return 1;
    }
    std::printf("window_floor_s=%.6f\n", (end - start) / 1e3);
    return 0;
}

// The box of the rule's option named, or null for a name of none.
QCheckBox* Rule_option_box(TForm1& form, std::string_view name)
{
    if (name == "all")
        return form.CheckBox_every_occurrence;
    if (name == "icase")
        return form.CheckBox_ignore_case;
    if (name == "regex")
        return form.CheckBox_regular_expression;
    if (name == "numbers" || name == "taken" || name == "shift")
        return form.CheckBox_fields;
    return nullptr;
}

// The rule's options ticked as its name asks: one box, and for the shift
// (every number up by one) the pattern's too. False for a name of none.
bool Tick_rule_options(TForm1& form, std::string_view name)
{
    QCheckBox* box = Rule_option_box(form, name);
    if (!box)
        return false;
    box->setChecked(true);
    if (name == "shift")
        form.CheckBox_regular_expression->setChecked(true);
    return true;
}

int main(int argc, char* argv[])
{
    // As the program's own main does.
    quillot::Return_large_blocks_when_freed();
    int rename_delay_us = 0;
    bool bare_loop = false;
    bool preview = false;
    const char* rule = nullptr;
    if (argc >= 3 && std::strcmp(argv[1], "--rule") == 0) {
        rule = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc == 6 && std::strcmp(argv[1], "--rename-delay-us") == 0) {
        rename_delay_us = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    } else if (argc == 5 && std::strcmp(argv[1], "--bare-loop") == 0) {
        bare_loop = true;
        ++argv;
        --argc;
    } else if (argc == 5 && std::strcmp(argv[1], "--preview") == 0) {
        preview = true;
        ++argv;
        --argc;
    }
    if (argc != 4) {
        std::fputs(
            "usage: quillot_window_bench [--rule all|icase|regex|numbers|taken|shift] [--rename-delay-us N | "
            "--bare-loop | "
            "--preview] "
            "FOLDER "
            "SEARCH REPLACEMENT\n",
            stderr);
        return 2;
    }
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    clock_since_start.start();

    Run_times times;
    TForm1 form(Timing_file_system(times, rename_delay_us));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    // A user presses "Lancer" well after the window came up, when the folder
    // tree has read the folders it shows and handed them to the window.
    // Pressed at once, the run's listing would take that handover in its
    // turns (up to 10 ms, a tenth of the listing of 100,000 files), which is
    // the window's start and not the run.
    Run_events_for(500);
    if (bare_loop)
        return Time_bare_loop(argv);
    if (preview)
        return Time_preview(form, argv, rule ? Rule_option_box(form, rule) : nullptr);
    form.Edit_find_path->setText(Text_of(argv[1]));
    form.Edit_file_search->setText(Text_of(argv[2]));
    form.Edit_file_replace->setText(Text_of(argv[3]));
    if (rule && !Tick_rule_options(form, rule)) {
        std::fprintf(stderr, "no option of the rule is named %s\n", rule);
        return 2;
    }
    // As a user does, "Lancer" is pressed once the preview has said what it
    // would do: pressed at once, the run would share the machine with the
    // preview's reading of the folder.
    form.Label_preview->clear();
    if (!Run_events_until([&] { return !form.Label_preview->text().isEmpty(); }))
        return 1;

    Paint_counter paint_counter;
    form.ListBox_file_found->viewport()->installEventFilter(&paint_counter);
    double first_row = -1;
    QObject::connect(form.findChild<Found_list_model*>(), &QAbstractItemModel::rowsInserted, [&first_row] {
        if (first_row < 0)
            first_row = Now_ms();
    });

    const double preview_peak_rss = Status_mb("VmHWM:");
    Event_loop_gaps gaps;
    gaps.Split_at(&times.first_rename);
    double pressed = 0;
    double box_shown = 0;
    QString count_message;
    {
        Box_answerer box;
        pressed = Now_ms();
        form.Button_run->click();
        // The run renames on its own thread; the window answers meanwhile.
        if (!Run_events_until([&] { return box.shown && form.Session().Control().Idle(); }))
            return 1;
        box_shown = pressed + box.shown_at_ms;
        count_message = box.text;
    }
    const Run_times run = times;
    const double run_peak_rss = std::max(run.resident_listed_mb, Status_mb("VmHWM:"));
    const double max_gap_pass1 = gaps.before;
    const double max_gap_pass2 = gaps.after;
    const int repaints = paint_counter.paints;
    const std::string long_waits = gaps.long_waits;
    const int rows = form.ListBox_file_found->model()->rowCount();

    const double scroll_ms = Time_ms([&] { form.ListBox_file_found->scrollToBottom(); });
    const double resize_ms = Time_ms([&] { form.resize(form.width() + 100, form.height() + 100); });

    double undo_s = -1;
    QString undo_message;
    {
        Box_answerer box;
        form.Action_undo_run->trigger();
        if (!Run_events_until([&] { return box.shown && form.Session().Control().Idle(); }))
            return 1;
        undo_s = box.shown ? box.shown_at_ms / 1e3 : -1;
        undo_message = box.text;
    }

    if (run.first_rename < 0 || box_shown < pressed) {
        std::fputs("the run renamed nothing or showed no count\n", stderr);
        return 1;
    }
    std::printf("count_message=%s\n", Bytes_of(count_message).c_str());
    std::printf("undo_message=%s\n", Bytes_of(undo_message).c_str());
    std::printf("rows=%d\n", rows);
    std::printf("listing_s=%.6f\n", (run.first_rename - run.listing_start) / 1e3);
    std::printf("renaming_s=%.6f\n", (box_shown - run.first_rename) / 1e3);
    std::printf("total_s=%.6f\n", (box_shown - pressed) / 1e3);
    std::printf("undo_s=%.6f\n", undo_s);
    std::printf("first_row_ms=%.3f\n", first_row - pressed);
    std::printf("max_gap_pass1_ms=%.3f\n", max_gap_pass1);
    std::printf("max_gap_pass2_ms=%.3f\n", max_gap_pass2);
    if (run.longest_rename >= 0)
        std::printf("longest_rename_ms=%.3f\n", run.longest_rename);
    std::printf("list_repaints=%d\n", repaints);
    std::printf("long_waits=%s\n", long_waits.c_str());
    std::printf("peak_rss_mb=%.1f\n", std::max({preview_peak_rss, run.resident_listed_mb, Status_mb("VmHWM:")}));
    std::printf("preview_peak_rss_mb=%.1f\n", preview_peak_rss);
    std::printf("run_peak_rss_mb=%.1f\n", run_peak_rss);
    std::printf("scroll_to_end_ms=%.3f\n", scroll_ms);
    std::printf("resize_ms=%.3f\n", resize_ms);
    return 0;
}
