// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/checksum.h"
#include "rename_core/posix/posix_file_system.h"
#include "rename_core/posix/posix_rename.h"
#include "rename_core/preview/preview.h"
#include "support/hooked_file_system.h"
#include "support/run_fixture.h"
#include "support/watched_rename_calls.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace quillot {
namespace {

using Names = std::vector<std::string>;

struct File_system_kind {
    const char* label;
    const char* make;   // makes the file system on the image given as $0
    const char* mount;  // mounts device $0 on folder $1
};

// A file system of the given kind in an image on a loop device, mounted by
// its FUSE driver on a folder, as a USB stick is.
class Mounted_image {
public:
    // Mounted on mount_at, or by default on a folder of its own in work.
    Mounted_image(const File_system_kind& kind, const std::string& work, const std::string& mount_at = {})
        : kind_(kind),
          work_(work)
    {
        if (geteuid() != 0) {
            skip_reason = "needs root for loop devices and mounts";
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            skip_reason = "no /dev/fuse";
            return;
        }
        std::filesystem::create_directories(work);
        image_ = work + "/image";
        mount_point = mount_at.empty() ? work + "/mounted" : mount_at;
        if (!Shell("truncate -s 16M '" + image_ + "' && " + kind.make + " '" + image_ + "' >/dev/null 2>&1")) {
            skip_reason = std::string("cannot make the file system (") + kind.make + ")";
            return;
        }
        device_ = Output_of("losetup -f --show '" + image_ + "' 2>/dev/null");
        if (device_.empty()) {
            skip_reason = "no free loop device";
            return;
        }
        std::filesystem::create_directory(mount_point);
        if (!Mount()) {
            skip_reason = std::string("cannot mount (") + kind.mount + ")";
            return;
        }
    }
    ~Mounted_image()
    {
        Unmount();
        if (!device_.empty())
            Shell("losetup -d " + device_);
    }
    Mounted_image(const Mounted_image&) = delete;
    Mounted_image& operator=(const Mounted_image&) = delete;

    // The kernel keeps a FUSE file's size for a second under each spelling
    // it was asked by; on a file system that folds case, one file known
    // under two spellings can read as its older self for that long. What the
    // stick holds is read after this.
    void Remount()
    {
        Unmount();
        EXPECT_TRUE(Mount());
    }

    // Another stick in the same slot: the same loop device given another
    // image, fresh, of the same kind, mounted at the same path; the first
    // comes back in it the same way.
    void Swap_in(const std::string& other_image)
    {
        Unmount();
        if (!std::filesystem::exists(other_image))
            EXPECT_TRUE(Shell("truncate -s 16M '" + other_image + "' && " + kind_.make + " '" + other_image +
                              "' >/dev/null 2>&1"));
        EXPECT_TRUE(Shell("losetup -d " + device_ + " && losetup " + device_ + " '" + other_image + "'"));
        EXPECT_TRUE(Mount());
    }
    const std::string& Image() const { return image_; }

    // What the file system holds, as read after mounting it again.
    Names Names_after_remount()
    {
        Remount();
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(mount_point))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string skip_reason;
    std::string mount_point;

private:
    static bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }
    static std::string Output_of(const std::string& command)
    {
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            pclose(pipe);
        }
        while (!output.empty() && output.back() == '\n')
            output.pop_back();
        return output;
    }
    bool Mount()
    {
        mounted_ = Shell(std::string("sh -c '") + kind_.mount + " \"$0\" \"$1\" >/dev/null 2>&1' " + device_ + " '" +
                         mount_point + "'");
        return mounted_;
    }
    void Unmount()
    {
        if (mounted_)
            Shell("umount '" + mount_point + "'");
        mounted_ = false;
    }

    File_system_kind kind_;
    std::string work_;
    std::string image_;
    std::string device_;
    bool mounted_ = false;
};

class Real_file_system : public testing::Run_fixture<>, public ::testing::WithParamInterface<File_system_kind> {
protected:
    void SetUp() override
    {
        if (!image.skip_reason.empty()) {
            std::printf("%s skipped: %s\n", GetParam().label, image.skip_reason.c_str());
            GTEST_SKIP() << image.skip_reason;
        }
        window.directory = image.mount_point;
    }
    std::string Path(const std::string& name) const { return image.mount_point + "/" + name; }
    // The driver is fusefat, which renames short names only.
    bool Loses_long_names() const { return std::string(GetParam().label) == "fuse_fat"; }
    std::string Content(const std::string& name) const
    {
        std::ifstream file(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    Mounted_image image{GetParam(), folder.path()};
};

TEST_P(Real_file_system, CaseOnlyRenameWorks)
{
    testing::Write_file(Path("photo.jpg"), "photo");
    testing::Write_file(Path("other.jpg"), "other");
    window.search = "photo";
    window.replacement = "Photo";

    Run();

    Expect_count_message(1);
    EXPECT_EQ(Content("Photo.jpg"), "photo");
    EXPECT_EQ(image.Names_after_remount(), (Names{"Photo.jpg", "other.jpg"}));
}

// The preview finds out from the disk that the stick folds case: a name
// that differs by case alone from a file in the way is in the way, a case-
// only rename of the file itself is not; and the run then does what it said.
TEST_P(Real_file_system, PreviewKnowsTheStickFoldsCase)
{
    setenv("XDG_STATE_HOME", (folder.path() + "/state").c_str(), 1);
    testing::Write_file(Path("x1_a"), "x1");
    testing::Write_file(Path("X2_a"), "x2");
    testing::Write_file(Path("y_a"), "y");
    const std::atomic<bool> not_cancelled{false};
    const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, image.mount_point, not_cancelled);
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->Folds_case());
    // "X2_a" becomes "x1_a", which folds as "x1_a" does: taken; "y_a" to
    // "Y_a" is its own name in another case: free.
    for (const auto& [search, replacement, taken] :
         {std::tuple<std::string, std::string, bool>{"X2", "x1", true}, {"y_", "Y_", false}}) {
        const std::optional<Preview> preview =
            Make_preview(*listing, Rename_rule(search, replacement), file_system, not_cancelled);
        ASSERT_TRUE(preview);
        ASSERT_EQ(preview->Count(), 1U);
        EXPECT_EQ(preview->verdicts[0], taken ? Row_verdict::failed : Row_verdict::renamed) << search;
        window.search = search;
        window.replacement = replacement;
        window.messages.clear();
        if (taken)
            EXPECT_EQ(Run_expecting_error(), io_code::already_exists);
        else
            Run();
    }
    EXPECT_EQ(image.Names_after_remount(), (Names{"X2_a", "Y_a", "x1_a"}));
}

// Case pairs past Latin-1 and the characters a stick refuses: the preview
// says what the run then does, and no file is touched.
TEST_P(Real_file_system, PreviewKnowsWhatTheStickFoldsAndRefuses)
{
    setenv("XDG_STATE_HOME", (folder.path() + "/state").c_str(), 1);
    struct Case {
        std::string in_the_way;  // a file of the folder, or none
        std::string name;
        std::string new_name;
        int code;
    };
    std::vector<Case> cases = {{"", "colon_a", "colon:a", io_code::invalid_file_name},
                               {"", "ask_a", "ask?a", io_code::invalid_file_name},
                               {"", "star_a", "star*a", io_code::invalid_file_name}};
    // fusefat refuses, and loses, a file given a name past ASCII.
    if (std::string(GetParam().label) != "fuse_fat") {
        cases.push_back(
            {"\xd0\x96\xd0\xa3\xd0\x9a", "beetle", "\xd0\xb6\xd1\x83\xd0\xba", io_code::already_exists});  // ЖУК, жук
        cases.push_back({"\xce\xa3\xce\x9f\xce\xa6\xce\x8a\xce\x91", "wisdom",
                         "\xcf\x83\xce\xbf\xcf\x86\xce\xaf\xce\xb1", io_code::already_exists});  // ΣΟΦΊΑ
        cases.push_back({"\xc5\xb8", "y_umlaut", "\xc3\xbf", io_code::already_exists});          // Ÿ, ÿ
    }
    const std::atomic<bool> not_cancelled{false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.new_name);
        const std::string where = Path(c.name + "_folder");
        std::filesystem::create_directory(where);
        testing::Write_file(where + "/" + c.name, c.name);
        if (!c.in_the_way.empty())
            testing::Write_file(where + "/" + c.in_the_way, "in the way");
        const std::optional<Folder_listing> listing = Folder_listing::Read(file_system, where, not_cancelled);
        ASSERT_TRUE(listing);
        const std::optional<Preview> preview =
            Make_preview(*listing, Rename_rule(c.name, c.new_name), file_system, not_cancelled);
        ASSERT_TRUE(preview);
        ASSERT_EQ(preview->Count(), 1U);
        const int code = Loses_long_names() ? io_code::long_name_on_unsafe_driver : c.code;
        EXPECT_EQ(preview->verdicts[0], Row_verdict::failed);
        EXPECT_EQ(preview->failure_code, code);
        window.directory = where;
        window.search = c.name;
        window.replacement = c.new_name;
        EXPECT_EQ(Run_expecting_error(), code);
        EXPECT_EQ(Content(c.name + "_folder/" + c.name), c.name);
    }
}

// Thirty case-only renames, "abc" to "ABC", and thirty plain ones to a long
// name: fusefat renamed a file over an empty entry of a long name (the
// reservation of a temporary name) and then lost both names, and the next
// files' entries with them. Every file keeps its content, after mounting
// the stick again too.
TEST_P(Real_file_system, ManyCaseOnlyAndPlainRenamesLoseNoFile)
{
    setenv("XDG_STATE_HOME", (folder.path() + "/state").c_str(), 1);
    for (const auto& [where, replacement] :
         {std::pair<std::string, std::string>{"case", "ABC"}, {"plain", "xyz_a_name_longer_than_eight_dot_three"}}) {
        SCOPED_TRACE(replacement);
        const std::string photos = Path(where);
        std::filesystem::create_directory(photos);
        for (int index = 0; index < 30; ++index)
            testing::Write_file(photos + "/f" + std::to_string(10 + index) + "_abc", "C" + std::to_string(index));
        window.directory = photos;
        window.search = "abc";
        window.replacement = replacement;
        // fusefat is refused the long names, before their first rename.
        const bool refused = Loses_long_names() && replacement.size() > 3;

        if (refused)
            EXPECT_EQ(Run_expecting_error(), io_code::long_name_on_unsafe_driver);
        else
            Run();

        if (!refused)
            Expect_message(ui_text::count_message_text, 30);
        image.Remount();
        for (int index = 0; index < 30; ++index)
            EXPECT_EQ(Content(where + "/f" + std::to_string(10 + index) + "_" + (refused ? "abc" : replacement)),
                      "C" + std::to_string(index));
        window.messages.clear();
    }
    unsetenv("XDG_STATE_HOME");
}

// Short names to short names, taken back after the stick was mounted again:
// fusefat writes the time of each rename as the file's own, which the
// undo's proof of each file leaves aside there.
TEST_P(Real_file_system, ShortNamesAreRenamedAndTakenBackAfterARemount)
{
    setenv("XDG_STATE_HOME", (folder.path() + "/state").c_str(), 1);
    std::filesystem::create_directory(Path("photos"));
    window.directory = Path("photos");
    // Files of long ago, as a camera's are: a time written at the rename
    // is another.
    const timespec long_ago[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    for (int index = 0; index < 20; ++index) {
        const std::string path = Path("photos/f" + std::to_string(10 + index) + "_abc.jpg");
        testing::Write_file(path, "C" + std::to_string(index));
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), long_ago, 0), 0);
    }
    image.Remount();
    window.search = "abc";
    window.replacement = "x";

    Run();
    image.Remount();
    Undo();

    Expect_message(ui_text::undo_message_text, 20);
    image.Remount();
    for (int index = 0; index < 20; ++index)
        EXPECT_EQ(Content("photos/f" + std::to_string(10 + index) + "_abc.jpg"), "C" + std::to_string(index));
    unsetenv("XDG_STATE_HOME");
}

// Each refusal says what is wrong with the name, whatever code the file
// system's driver answers it with.
TEST_P(Real_file_system, RefusedOrTooLongNameFailsAndKeepsTheFile)
{
    const std::pair<std::string, int> cases[] = {
        {"a:b", io_code::invalid_file_name},  {"a?b", io_code::invalid_file_name},
        {"a*b", io_code::invalid_file_name},  {"a<b", io_code::invalid_file_name},
        {"a\"b", io_code::invalid_file_name}, {std::string(300, 'n'), io_code::name_too_long},
    };
    for (const auto& [replacement, code] : cases) {
        SCOPED_TRACE(replacement.substr(0, 8));
        testing::Write_file(Path("photo.jpg"), "photo");
        window.search = "photo";
        window.replacement = replacement;
        window.messages.clear();

        EXPECT_EQ(Run_expecting_error(), Loses_long_names() ? io_code::long_name_on_unsafe_driver : code);

        EXPECT_EQ(image.Names_after_remount(), Names{"photo.jpg"});
        EXPECT_EQ(Content("photo.jpg"), "photo");
    }
}

// Another program creates the new names while the run renames: none of its
// files is replaced, and every file of the run keeps exactly one name.
TEST_P(Real_file_system, NeighbourCreatingTargetsIsNeverReplaced)
{
    constexpr int file_count = 200;
    // In a folder of its own: the root folder of FAT16 holds a few hundred
    // entries only.
    std::filesystem::create_directory(Path("photos"));
    window.directory = Path("photos");
    for (int index = 0; index < file_count; ++index)
        testing::Write_file(Path("photos/f" + std::to_string(index) + "_2009"), std::to_string(index));
    const pid_t neighbour = fork();
    ASSERT_GE(neighbour, 0);
    if (neighbour == 0) {
        for (int index = file_count - 1; index >= 0; --index) {
            const std::string target = Path("photos/f" + std::to_string(index) + "_2010");
            const int file = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (file >= 0 && (write(file, "neighbour", 9) != 9 || close(file) != 0))
                _exit(1);
        }
        _exit(0);
    }

    // The run stops at a name the neighbour took first or, on fusefat,
    // at its first long name ("f100_2009"), which it never risks there:
    // which comes first is the two processes' race.
    try {
        Run();
    } catch (const Io_error& error) {
        EXPECT_TRUE(error.code() == io_code::already_exists || error.code() == io_code::long_name_on_unsafe_driver)
            << error.what();
    }
    int status = 0;
    waitpid(neighbour, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the neighbour could not write its files";

    ASSERT_EQ(image.Names_after_remount(), Names{"photos"});
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(Path("photos")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    int neighbour_files = 0;
    for (int index = 0; index < file_count; ++index) {
        const std::string old_name = "photos/f" + std::to_string(index) + "_2009";
        const std::string new_name = "photos/f" + std::to_string(index) + "_2010";
        const bool old_exists = std::binary_search(names.begin(), names.end(), old_name.substr(7));
        const bool new_exists = std::binary_search(names.begin(), names.end(), new_name.substr(7));
        const std::string new_content = new_exists ? Content(new_name) : "";
        if (new_content == "neighbour") {
            ++neighbour_files;
            ASSERT_TRUE(old_exists) << index;
            EXPECT_EQ(Content(old_name), std::to_string(index));
        } else {
            ASSERT_NE(old_exists, new_exists) << index << ": old holds [" << (old_exists ? Content(old_name) : "")
                                              << "], new holds [" << new_content << "]";
            EXPECT_EQ(Content(new_exists ? new_name : old_name), std::to_string(index));
        }
    }
    std::printf("%s: the neighbour made %d of the new names first\n", GetParam().label, neighbour_files);
}

// The kernel may drop its cached inodes at any moment (memory pressure does):
// FUSE drivers then number a name anew. A reservation checked just after such
// a drop is still known for ours: the file is renamed over it, and no empty
// file is left behind.
void Drop_the_kernels_cached_inodes()
{
    sync();
    std::ofstream("/proc/sys/vm/drop_caches") << "2\n";
}
bool reservation_made = false;

TEST_P(Real_file_system, ReservationIsKnownForOursWhenTheKernelDropsItsInodes)
{
    testing::Write_file(Path("old"), "old");
    Rename_system_calls calls = Real_rename_system_calls();
    calls.rename_noreplace = [](int, const char*, const char*) { return errno = EINVAL, -1; };
    calls.link = [](int, const char*, const char*) { return errno = EPERM, -1; };
    calls.create_exclusive = [](int folder, const char* name) {
        reservation_made = true;
        return Real_rename_system_calls().create_exclusive(folder, name);
    };
    calls.status = [](int folder, const char* name, File_status& status) {
        if (std::exchange(reservation_made, false))
            Drop_the_kernels_cached_inodes();
        return Real_rename_system_calls().status(folder, name, status);
    };
    const int folder_descriptor = open(image.mount_point.c_str(), O_RDONLY | O_DIRECTORY);

    EXPECT_NO_THROW(Rename_in_folder(folder_descriptor, "old", "new", calls));

    close(folder_descriptor);
    EXPECT_EQ(image.Names_after_remount(), Names{"new"});
    EXPECT_EQ(Content("new"), "old");
}

// Once the kernel drops its cached inodes, FUSE drivers number a folder
// anew: undo still knows the folder by the files it renamed there.
TEST_P(Real_file_system, UndoKnowsTheFolderAfterTheKernelDroppedItsInodes)
{
    const std::string photos = Path("photos");
    std::filesystem::create_directory(photos);
    for (int index = 0; index < 20; ++index)
        testing::Write_file(photos + "/f" + std::to_string(index) + "_2009", std::to_string(index));
    window.directory = photos;
    Run();
    struct stat before;
    ASSERT_EQ(stat(photos.c_str(), &before), 0);
    Drop_the_kernels_cached_inodes();
    struct stat after;
    ASSERT_EQ(stat(photos.c_str(), &after), 0);
    std::printf("%s: folder numbered %llu, then %llu\n", GetParam().label,
                static_cast<unsigned long long>(before.st_ino), static_cast<unsigned long long>(after.st_ino));

    Undo();

    for (int index = 0; index < 20; ++index)
        EXPECT_EQ(Content("photos/f" + std::to_string(index) + "_2009"), std::to_string(index));
}

// Runs killed at random moments, case-only renames (through a name of our
// own) and plain ones (over a reservation where the driver has no
// no-replace rename), then a run to the end: every file ends under its new
// name with its own content, and nothing else is left in the folder.
TEST_P(Real_file_system, KilledRunsThenANewRunLeaveEveryFileUnderItsNewName)
{
    // The journals of the killed runs, in a folder of the test's own.
    const std::string state = folder.path() + "/state";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    const int file_count = std::string(GetParam().label) == "fuse_fat" ? 40 : 300;
    std::srand(static_cast<unsigned>(getpid()));
    for (const auto& [replacement, kills] : {std::pair<std::string, int>{"ABC", 8}, {"xyz", 8}}) {
        SCOPED_TRACE(replacement);
        const std::string photos = Path("photos_" + replacement);
        std::filesystem::create_directory(photos);
        window.directory = photos;
        window.search = "abc";
        window.replacement = replacement;
        for (int index = 0; index < file_count; ++index)
            testing::Write_file(photos + "/f" + std::to_string(index) + "_abc", std::to_string(index));

        for (int kill_round = 0; kill_round < kills; ++kill_round) {
            int pipe_ends[2];
            ASSERT_EQ(pipe(pipe_ends), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                testing::Hooked_file_system renaming;
                renaming.before_rename = [&](int rename, std::string_view, std::string_view) {
                    if (rename == 2 && write(pipe_ends[1], "r", 1) != 1)
                        _exit(3);
                };
                Run_record killed_record;
                try {
                    Run_rename(window, renaming, killed_record);
                } catch (const Io_error&) {
                }
                _exit(0);
            }
            close(pipe_ends[1]);
            char byte = 0;
            if (read(pipe_ends[0], &byte, 1) == 1)
                usleep(static_cast<useconds_t>(std::rand() % 20000));
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            close(pipe_ends[0]);
        }
        window.messages.clear();
        Run();

        Names expected;
        for (int index = 0; index < file_count; ++index)
            expected.push_back("f" + std::to_string(index) + "_" + replacement);
        std::sort(expected.begin(), expected.end());
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(photos))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
        for (int index = 0; index < file_count; ++index) {
            const std::string name = "f" + std::to_string(index) + "_" + replacement;
            if (std::filesystem::exists(photos + "/" + name))
                EXPECT_EQ(Content("photos_" + replacement + "/" + name), std::to_string(index)) << name;
        }
    }
    unsetenv("XDG_STATE_HOME");
}

// One rename on the stick, killed before each call it makes of the file
// system; then the recovery of the next opening, killed before each of its
// own; then a recovery to the end. A neighbour may take the old name in
// between. Whatever the two kills cut, the file is under its old or its new
// name with its content and nothing of ours is left; or, when the neighbour
// took both names, it is under a name of ours whose record is kept. The
// neighbour's file is never touched.
struct Kill_case {
    const char* label;
    const char* old_name;
    const char* new_name;
    bool neighbour_takes_old_name;
};

// Dies before the nth call from now that asks the file system anything; 0: never.
void Die_before_call(int nth)
{
    testing::before_each_call = [left = nth]() mutable {
        if (--left == 0)
            raise(SIGKILL);
    };
}

// Runs what in a child process; true if the child was killed.
template <typename Action>
bool Killed_in_child(Action what)
{
    const pid_t child = fork();
    if (child == 0) {
        what();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// ".quillot-" and 32 hexadecimal digits; where the driver is not trusted
// with long names (fusefat), eight characters and ".QLT".
bool Is_temporary_name_of_ours(const std::string& name)
{
    return name.starts_with(".quillot-") || (name.size() == 12 && name.ends_with(".QLT"));
}

class Killed_on_stick : public Real_file_system {
protected:
    std::string Stick_folder() const { return Path("kill"); }
    std::string State() const { return folder.path() + "/state"; }
    // The entries of the folder and what each holds.
    std::map<std::string, std::string> Entries() const
    {
        std::map<std::string, std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(Stick_folder()))
            entries[entry.path().filename().string()] = Content("kill/" + entry.path().filename().string());
        return entries;
    }
    std::size_t Journals() const
    {
        std::size_t count = 0;
        std::error_code none_yet;
        for (const auto& entry : std::filesystem::directory_iterator(State() + "/quillot", none_yet))
            count += entry.path().filename().string().starts_with("journal");
        return count;
    }
    // Each journal's heading names the folder by the identity given.
    void Journals_name_the_folder_as(dev_t device, ino_t inode) const
    {
        std::error_code none_yet;
        for (const auto& entry : std::filesystem::directory_iterator(State() + "/quillot", none_yet)) {
            if (!entry.path().filename().string().starts_with("journal-"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const std::size_t start = text.find("\nidentity ") + 1;
            const std::size_t end = text.find('\n', start);
            text.replace(start, end - start, "identity " + std::to_string(device) + ' ' + std::to_string(inode));
            testing::Write_file(entry.path().string(), text);
        }
    }
    void Start_afresh(const Kill_case& c) const
    {
        std::filesystem::remove_all(Stick_folder());
        std::filesystem::remove_all(State() + "/quillot");
        std::filesystem::create_directory(Stick_folder());
        testing::Write_file(Stick_folder() + "/" + c.old_name, "photo");
    }
    // Renames c.old_name in a child that dies before its nth call (0: it
    // does not); true if it died.
    bool Rename_killed_at(const Kill_case& c, int nth, rlim_t journal_bytes = RLIM_INFINITY) const
    {
        return Killed_in_child([&] {
            Die_before_call(nth);
            // The journal's disk fills where told: no file may grow past it.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{journal_bytes, journal_bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
            const int descriptor = open(Stick_folder().c_str(), O_RDONLY | O_DIRECTORY);
            try {
                Folder_renamer(descriptor, testing::with_flag).Rename(c.old_name, c.new_name);
            } catch (const Io_error&) {
            }
        });
    }
    bool Recover_killed_at(int nth) const
    {
        return Killed_in_child([&] {
            Die_before_call(nth);
            const int descriptor = open(Stick_folder().c_str(), O_RDONLY | O_DIRECTORY);
            Folder_renamer(descriptor, testing::with_flag).Put_right_killed_renames();
        });
    }
    // The bytes of a journal's heading in this folder, as a rename killed
    // after its first record leaves it.
    std::size_t Journal_heading_size(const Kill_case& c) const
    {
        for (int kill = 1; Start_afresh(c), Rename_killed_at(c, kill); ++kill) {
            std::error_code none_yet;
            for (const auto& entry : std::filesystem::directory_iterator(State() + "/quillot", none_yet))
                if (entry.path().filename().string().starts_with("journal-")) {
                    std::ifstream journal(entry.path());
                    std::string line;
                    std::size_t size = 0;
                    for (int lines = 0; lines < 3 && std::getline(journal, line); ++lines)
                        size += line.size() + 1;
                    return size;
                }
        }
        ADD_FAILURE() << "no journal was written";
        return 0;
    }
    void Expect_file_kept_beside_names_of_ours(const Kill_case& c, const std::string& where) const
    {
        int photos = 0;
        for (const auto& [name, content] : Entries()) {
            if (content == "photo")
                photos += name == c.old_name || name == c.new_name || Is_temporary_name_of_ours(name);
            else
                EXPECT_EQ(content, "") << where << ": " << name;
        }
        EXPECT_EQ(photos, 1) << where << ": " << ::testing::PrintToString(Entries());
    }
    void Expect_nothing_lost(const Kill_case& c, const std::string& where)
    {
        const int descriptor = open(Stick_folder().c_str(), O_RDONLY | O_DIRECTORY);
        Folder_renamer(descriptor).Put_right_killed_renames();
        close(descriptor);
        std::map<std::string, std::string> entries = Entries();
        const bool neighbour = entries.contains(c.old_name) && entries[c.old_name] == "neighbour";
        if (neighbour)
            entries.erase(c.old_name);
        ASSERT_EQ(entries.size(), 1U) << where << ": left " << ::testing::PrintToString(Entries());
        const auto& [name, content] = *entries.begin();
        EXPECT_EQ(content, "photo") << where << ": under " << name;
        // A journal that found nothing to put right stays, whatever the
        // folder's number (on these file systems it proves nothing), so the
        // outcome is the same on an idle and on a busy machine; what stays
        // names nothing left in the folder: opening it again changes nothing.
        if (name == c.old_name || name == c.new_name) {
            const int again = open(Stick_folder().c_str(), O_RDONLY | O_DIRECTORY);
            EXPECT_TRUE(Folder_renamer(again).Put_right_killed_renames().empty()) << where;
            close(again);
            EXPECT_EQ(Entries().size(), neighbour ? 2U : 1U) << where;
        } else
            EXPECT_TRUE(neighbour && Is_temporary_name_of_ours(name) && Journals() == 1)
                << where << ": under " << name << " with " << Journals() << " journals";
    }
};

TEST_P(Killed_on_stick, KillAtEveryCallOfARunAndOfItsRecoveryLosesNothing)
{
    setenv("XDG_STATE_HOME", State().c_str(), 1);
    const Kill_case cases[] = {
        {"case only", "f_abc", "f_ABC", false},
        {"accented", "No\u00ebl.txt", "No\u00e8l.txt", false},
        {"plain", "f_abc", "f_xyz", false},
        {"case only, old name taken", "f_abc", "f_ABC", true},
        {"plain, old name taken", "f_abc", "f_xyz", true},
    };
    int rounds = 0;
    for (const Kill_case& c : cases) {
        // fusefat makes no name beyond ASCII.
        if (const int file = open((Path(c.new_name)).c_str(), O_WRONLY | O_CREAT, 0600); file < 0) {
            std::printf("%s: no file named %s can be made, case left out\n", GetParam().label, c.new_name);
            continue;
        } else {
            close(file);
            std::filesystem::remove(Path(c.new_name));
        }
        bool run_killed = true;
        for (int run_kill = 1; run_killed; ++run_kill) {
            bool recovery_killed = true;
            for (int recovery_kill = 1; recovery_killed; ++recovery_kill) {
                Start_afresh(c);
                run_killed = Rename_killed_at(c, run_kill);
                if (c.neighbour_takes_old_name && !std::filesystem::exists(Stick_folder() + "/" + c.old_name))
                    testing::Write_file(Stick_folder() + "/" + c.old_name, "neighbour");
                recovery_killed = Recover_killed_at(recovery_kill);
                Expect_nothing_lost(c, std::string(c.label) + ", run killed at call " + std::to_string(run_kill) +
                                           ", recovery at call " + std::to_string(recovery_kill));
                ++rounds;
                if (HasFailure())
                    return;
            }
        }
    }
    std::printf("%s: %d kill pairs\n", GetParam().label, rounds);
    testing::before_each_call = [] {};
    unsetenv("XDG_STATE_HOME");
}

// A case-only rename on a stick killed at each of its calls; the stick
// pulled out, another stick holding the same folder and names put in the
// same slot (the same device node, mounted at the same path), a run
// opening that folder; then the first stick back: what the kill left on it
// is still put right. The second stick proves nothing of the first's journal.
TEST_P(Killed_on_stick, AnotherStickAtThePathLeavesTheJournalToItsOwn)
{
    setenv("XDG_STATE_HOME", State().c_str(), 1);
    const Kill_case c{"case only", "f_abc", "f_ABC", false};
    int kills = 0;
    for (int kill = 1;; ++kill) {
        Start_afresh(c);
        if (!Rename_killed_at(c, kill))
            break;
        ++kills;
        const std::string second_image = folder.path() + "/second-" + std::to_string(kill);
        image.Swap_in(second_image);
        {
            std::filesystem::create_directory(Stick_folder());
            testing::Write_file(Stick_folder() + "/" + c.old_name, "other");
            const int descriptor = open(Stick_folder().c_str(), O_RDONLY | O_DIRECTORY);
            // The driver may number the second stick's folder as it numbered
            // the first's (the same device node, the same lookups): the
            // journals are made to say so, whatever the numbers were here.
            struct stat status;
            ASSERT_EQ(fstat(descriptor, &status), 0);
            Journals_name_the_folder_as(status.st_dev, status.st_ino);
            Folder_renamer renamer(descriptor);
            renamer.Put_right_killed_renames();
            renamer.Rename(c.old_name, c.new_name);
            close(descriptor);
            EXPECT_EQ(Content(std::string("kill/") + c.new_name), "other") << "killed at call " << kill;
        }
        image.Swap_in(image.Image());
        std::filesystem::remove(second_image);
        Expect_nothing_lost(c, "killed at call " + std::to_string(kill) + ", another stick put in meanwhile");
        if (HasFailure())
            return;
    }
    std::printf("%s: %d kills with another stick between\n", GetParam().label, kills);
    unsetenv("XDG_STATE_HOME");
}

// A case-only rename killed at each of its calls where no journal can be
// kept (a file stands where the state folder would be). Where the kill left
// the file under a name of ours and, under its new name, the empty
// reservation stamped from the same token, the next opening gives the file
// that name from what the folder holds alone; elsewhere the file keeps one
// of its names, or a name of ours with nothing of ours beside it.
TEST_P(Killed_on_stick, KilledWithoutJournalTheLeftoversPutThemselvesRight)
{
    const std::string blocked = folder.path() + "/no-state-folder";
    testing::Write_file(blocked, "a file in its place");
    setenv("XDG_STATE_HOME", blocked.c_str(), 1);
    const Kill_case c{"case only", "f_abc", "f_ABC", false};
    int put_right = 0;
    for (int kill = 1;; ++kill) {
        Start_afresh(c);
        if (!Rename_killed_at(c, kill))
            break;
        const std::size_t entries_left = Entries().size();
        const int descriptor = open(Stick_folder().c_str(), O_RDONLY | O_DIRECTORY);
        Folder_renamer(descriptor).Put_right_killed_renames();
        close(descriptor);
        // The kernel keeps a FUSE file's size a moment under each spelling.
        image.Remount();
        std::map<std::string, std::string> left = Entries();
        const std::string where = "killed at call " + std::to_string(kill) + ": " + ::testing::PrintToString(left);
        int photos = 0;
        for (const auto& [name, content] : left) {
            if (content == "photo")
                photos += name == c.old_name || name == c.new_name || Is_temporary_name_of_ours(name);
            else
                // A reservation killed before its stamp, which nothing proves ours.
                EXPECT_TRUE(content.empty() && name == c.new_name) << where;
        }
        EXPECT_EQ(photos, 1) << where;
        put_right += entries_left == 2 && left.size() == 1 && left.contains(c.new_name);
    }
    // exFAT's driver is trusted with a rename over a reservation, so its
    // case-only renames reach that kill; fusefat's take no reservation.
    if (std::string(GetParam().label) == "fuse_exfat")
        EXPECT_GT(put_right, 0);
    unsetenv("XDG_STATE_HOME");
}

// A file of the user's named as our temporary names are, beside an empty
// file that bears the stamp its name's token gives: the folder alone proves
// neither ours, and the next opening renames nothing over anything.
TEST_P(Killed_on_stick, CraftedLeftoverReplacesNoFile)
{
    const std::string blocked = folder.path() + "/no-state-folder";
    testing::Write_file(blocked, "a file in its place");
    setenv("XDG_STATE_HOME", blocked.c_str(), 1);
    std::filesystem::remove_all(Stick_folder());
    std::filesystem::create_directory(Stick_folder());
    const std::string token = "0123456789abcdef0123456789abcdef";
    const std::string leftover = ".quillot-" + token;
    testing::Write_file(Stick_folder() + "/" + leftover, "the user's");
    testing::Write_file(Stick_folder() + "/empty", "");
    // The stamp a reservation of that token would bear.
    Checksum checksum;
    checksum.Add(token);
    const std::int64_t stamp = 631152000 + 2 * static_cast<std::int64_t>(checksum.Value() % (std::uint64_t{1} << 29));
    const timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (Stick_folder() + "/empty").c_str(), times, 0), 0);
    image.Remount();

    const int descriptor = open(Stick_folder().c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_TRUE(Folder_renamer(descriptor).Put_right_killed_renames().empty());
    close(descriptor);
    image.Remount();

    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{leftover, "the user's"}, {"empty", ""}}));
    unsetenv("XDG_STATE_HOME");
}

// The journal's disk fills at one byte of the journal after another, and the
// rename is killed at each of its calls. Once the journal's heading is
// written, the next opening finds every file where a whole record says it
// is. Before it, the rename goes on without a journal, as the user is told:
// the file keeps its content, under one of its names or, killed midway
// through a case-only rename, under a name of ours, and what a kill leaves
// beside it is an empty reservation of ours.
TEST_P(Killed_on_stick, JournalDiskFillingAnywhereLosesNothing)
{
    setenv("XDG_STATE_HOME", State().c_str(), 1);
    for (const Kill_case& c :
         {Kill_case{"case only", "f_abc", "f_ABC", false}, Kill_case{"plain", "f_abc", "f_xyz", false}}) {
        const std::size_t heading = Journal_heading_size(c);
        for (rlim_t journal_bytes = 0; journal_bytes < heading + 400; journal_bytes += 29) {
            bool killed = true;
            for (int kill = 1; killed; ++kill) {
                Start_afresh(c);
                killed = Rename_killed_at(c, kill, journal_bytes);
                const std::string where = std::string(c.label) + ", disk full at byte " +
                                          std::to_string(journal_bytes) + ", killed at call " + std::to_string(kill);
                if (journal_bytes >= heading)
                    Expect_nothing_lost(c, where);
                else
                    Expect_file_kept_beside_names_of_ours(c, where);
                if (HasFailure())
                    return;
            }
        }
    }
    unsetenv("XDG_STATE_HOME");
}

// Two runs in one folder at once, renaming the same files, one in case only
// (through names of its own), the other to new names (over reservations):
// every file is under exactly one of its three names with its content, and
// nothing either run made is left: each takes its steps with the folder's
// rename lock, so neither renames a reservation or a temporary name of the
// other's.
TEST_P(Killed_on_stick, TwoRunsInOneFolderLeaveNothingOfTheirs)
{
    setenv("XDG_STATE_HOME", State().c_str(), 1);
    const int file_count = 60;
    std::filesystem::create_directory(Stick_folder());
    for (int index = 0; index < file_count; ++index)
        testing::Write_file(Stick_folder() + "/f" + std::to_string(index) + "_abc", std::to_string(index));
    std::vector<pid_t> runs;
    for (const char* replacement : {"ABC", "xyz"}) {
        const pid_t run = fork();
        if (run == 0) {
            const int descriptor = open(Stick_folder().c_str(), O_RDONLY | O_DIRECTORY);
            Folder_renamer renamer(descriptor);
            for (int index = 0; index < file_count; ++index) {
                const std::string stem = "f" + std::to_string(index) + "_";
                try {
                    renamer.Rename(stem + "abc", stem + replacement);
                } catch (const Io_error&) {
                }
            }
            _exit(0);
        }
        runs.push_back(run);
    }
    for (const pid_t run : runs)
        waitpid(run, nullptr, 0);

    image.Remount();
    const std::map<std::string, std::string> entries = Entries();
    for (const auto& [name, content] : entries)
        if (!name.starts_with("f"))
            ADD_FAILURE() << name << " left, holding " << content;
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(file_count)) << ::testing::PrintToString(entries);
    for (int index = 0; index < file_count; ++index) {
        const std::string stem = "f" + std::to_string(index) + "_";
        int names = 0;
        for (const char* ending : {"abc", "ABC", "xyz"})
            if (entries.contains(stem + ending)) {
                ++names;
                EXPECT_EQ(entries.at(stem + ending), std::to_string(index)) << stem + ending;
            }
        EXPECT_EQ(names, 1) << stem;
    }
    unsetenv("XDG_STATE_HOME");
}

// fusefat serves requests on threads of its own that race: with two
// processes in one folder at once, a file's data read back as zeros, also
// after mounting again, though its debug log shows no request writing its
// cluster. Single-threaded (-s) it never did, in 500 runs.
const File_system_kind fuse_exfat{"fuse_exfat", "mkfs.exfat", "mount.exfat-fuse"};
const File_system_kind fuse_fat{"fuse_fat", "mkfs.vfat", "fusefat -s -o rw+"};

// ext4 of 128-byte inodes (as ext2 and ext3) tells no birth time, and gives
// a freed inode to the next file or folder made: their generation tells
// them apart, and the undo gives back no file nor folder made again.
class No_birth_time_test : public testing::Run_fixture<> {
protected:
    void SetUp() override
    {
        if (!image.skip_reason.empty())
            GTEST_SKIP() << image.skip_reason;
        struct statx status;
        if (statx(AT_FDCWD, image.mount_point.c_str(), 0, STATX_BTIME, &status) != 0 || (status.stx_mask & STATX_BTIME))
            GTEST_SKIP() << "this kernel tells a birth time there";
        work = image.mount_point + "/photos";
        std::filesystem::create_directory(work);
        window.directory = work;
    }
    std::string Content_in_work(const std::string& name) const { return folder.Content("ext4/mounted/photos/" + name); }
    static std::uint64_t Number_of(const std::string& path)
    {
        struct stat status;
        return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
    }

    Mounted_image image{{"ext4_small_inodes", "mkfs.ext4 -q -I 128", "mount"}, folder.path() + "/ext4"};
    std::string work;
};

TEST_F(No_birth_time_test, FileMadeAgainUnderItsNumberIsNotGivenBack)
{
    testing::Write_file(work + "/a_2009", "a");
    testing::Write_file(work + "/b_2009", "b");
    Run();
    const std::uint64_t number = Number_of(work + "/a_2010");
    std::filesystem::remove(work + "/a_2010");
    testing::Write_file(work + "/a_2010", "made anew");
    if (Number_of(work + "/a_2010") != number)
        GTEST_SKIP() << "the new file got another number: nothing to tell apart";

    Undo();

    EXPECT_EQ(Content_in_work("a_2010"), "made anew");
    EXPECT_FALSE(std::filesystem::exists(work + "/a_2009"));
    EXPECT_EQ(Content_in_work("b_2009"), "b");
    ASSERT_EQ(record.undo_failures.size(), 1U);
    EXPECT_EQ(record.undo_failures[0].code, io_code::not_the_renamed_file);
}

TEST_F(No_birth_time_test, FolderMadeAgainUnderItsNumberIsNotTakenBack)
{
    testing::Write_file(work + "/a_2009", "a");
    Run();
    const std::uint64_t number = Number_of(work);
    std::filesystem::remove_all(work);
    std::filesystem::create_directory(work);
    testing::Write_file(work + "/a_2010", "another folder's");
    if (Number_of(work) != number)
        GTEST_SKIP() << "the new folder got another number: nothing to tell apart";

    EXPECT_THROW(Undo(), Folder_changed_error);

    EXPECT_EQ(Content_in_work("a_2010"), "another folder's");
}

INSTANTIATE_TEST_SUITE_P(Kinds, Killed_on_stick, ::testing::Values(fuse_exfat, fuse_fat),
                         [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(Kinds, Real_file_system, ::testing::Values(fuse_exfat, fuse_fat),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quillot
