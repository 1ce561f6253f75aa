// Runs the real main window in this process on a folder: fills the fields,
// presses "Lancer", closes the count box as soon as it shows, then takes the
// run back with the undo, and prints what each cost, one "name=value" a line.
// Usage: quillot_window_bench [--rule all|icase|regex] [--rename-delay-us N | --bare-loop]
//        FOLDER SEARCH REPLACEMENT
// With --rule, that option of the rule is ticked before "Lancer". With a delay, every rename first sleeps that long, as on slow storage.
// With --bare-loop, the window comes up the same way, and then the floor's
// bare loop renames in its process instead of a run (window_floor_s): what
// the floor costs in a process that holds a window and its folder tree.
#include "bare_rename_loop.h"
#include "support/box_answerer.h"
#include "support/hooked_file_system.h"
#include "unix/Unit_quillot.h"
#include "unix/widgets/Found_list_view.h"
#include "unix/widgets/Text_bytes.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <thread>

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
};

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
            if (rename == 1)
                times.first_rename = Now_ms();
        };
        return file_system;
    }
    file_system->before_rename = [&times, rename_delay_us](int, std::string_view, std::string_view) {
        times.rename_start = Now_ms();
        if (times.first_rename < 0)
            times.first_rename = times.rename_start;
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

private:
    void Tick()
    {
        const double now = Now_ms();
        if (last_ >= 0) {
            double& longest = (*moment_ >= 0 && last_ >= *moment_) ? after : before;
            longest = std::max(longest, now - last_);
        }
        last_ = now;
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

double Peak_rss_mb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Time_ms(const std::function<void()>& action)
{
    const double start = Now_ms();
    action();
    QCoreApplication::processEvents();
    return Now_ms() - start;
}

}  // namespace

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
    return nullptr;
}

int main(int argc, char* argv[])
{
    int rename_delay_us = 0;
    bool bare_loop = false;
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
    }
    if (argc != 4) {
        std::fputs("usage: quillot_window_bench [--rule all|icase|regex] [--rename-delay-us N | --bare-loop] FOLDER "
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
    QTest::qWait(500);
    if (bare_loop)
        return Time_bare_loop(argv);
    form.Edit_find_path->setText(Text_of(argv[1]));
    form.Edit_file_search->setText(Text_of(argv[2]));
    form.Edit_file_replace->setText(Text_of(argv[3]));
    if (rule) {
        QCheckBox* box = Rule_option_box(form, rule);
        if (!box) {
            std::fprintf(stderr, "no option of the rule is named %s\n", rule);
            return 2;
        }
        box->setChecked(true);
    }

    Paint_counter paint_counter;
    form.ListBox_file_found->viewport()->installEventFilter(&paint_counter);
    double first_row = -1;
    QObject::connect(form.ListBox_file_found->model(), &QAbstractItemModel::rowsInserted, [&first_row] {
        if (first_row < 0)
            first_row = Now_ms();
    });

    Event_loop_gaps gaps;
    gaps.Split_at(&times.first_rename);
    double pressed = 0;
    double box_shown = 0;
    QString count_message;
    {
        Box_answerer box;
        pressed = Now_ms();
        form.Button_run->click();
        box_shown = pressed + box.shown_at_ms;
        count_message = box.text;
    }
    const Run_times run = times;
    const double max_gap_pass1 = gaps.before;
    const double max_gap_pass2 = gaps.after;
    const int repaints = paint_counter.paints;
    const int rows = form.ListBox_file_found->model()->rowCount();

    const double scroll_ms = Time_ms([&] { form.ListBox_file_found->scrollToBottom(); });
    const double resize_ms = Time_ms([&] { form.resize(form.width() + 100, form.height() + 100); });

    double undo_s = -1;
    QString undo_message;
    {
        Box_answerer box;
        form.Action_undo_run->trigger();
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
    std::printf("peak_rss_mb=%.1f\n", Peak_rss_mb());
    std::printf("scroll_to_end_ms=%.3f\n", scroll_ms);
    std::printf("resize_ms=%.3f\n", resize_ms);
    return 0;
}
