// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/posix/posix_rename.h"

#include "rename_core/names/checksum.h"
#include "rename_core/names/windows_file_names.h"
#include "rename_core/posix/rename_proofs.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/texts/ui_texts.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillot {

namespace {

// The file system does not know the flag or the call.
bool Is_refused_operation(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Hard links not supported (FAT and some network file systems answer EPERM).
bool Is_refused_link(int error)
{
    return error == EPERM || Is_refused_operation(error);
}

// The next character of text as a code point; a byte that starts no UTF-8
// sequence stands for itself.
std::string Left_under_temporary_name_text(std::string_view name, std::string_view temporary)
{
    return ui_text::Quoted(name) + std::string(ui_text::now_under_the_name) + ui_text::Quoted(temporary) +
           std::string(ui_text::old_and_new_names_taken);
}

// The routes a rename can take, each step that could leave a file under a
// third name written ahead in the journal.
class Rename_steps {
public:
    // links_refused: whether the file system refused a hard link before;
    // each refusal is kept there, so that a folder of thousands of files
    // does not ask a driver thousands of times for what it never does.
    // replace_trusted: whether the file system renames over an existing
    // entry as the call promises (see Renames_over_entries_safely).
    Rename_steps(int folder, const Rename_system_calls& calls, Rename_journal& journal, Rename_token token,
                 bool& links_refused, bool replace_trusted)
        : folder_(folder),
          calls_(calls),
          journal_(journal),
          token_(token),
          links_refused_(links_refused),
          replace_trusted_(replace_trusted)
    {}

    // The temporary name, once a case-only rename went through it.
    const std::string& Temporary_name() const { return temporary_; }

    // 0 once old_name is new_name, else the errno value of the step that
    // failed, the file keeping its old name. A temporary name of ours is
    // drawn from 128 random bits: no other program makes it, so it needs
    // no reservation.
    int Rename_without_replacing(const char* old_name, const char* new_name, bool name_of_ours = false) const
    {
        // Asked every time, even where it was refused before: the kernel
        // looks a rename's target up afresh on FUSE, and so drops the alias
        // a case-only look left in its cache, which the status calls below
        // would otherwise believe (measured: a case-only run on FUSE exFAT
        // failed from its second file when the call was skipped).
        if (calls_.rename_noreplace(folder_, old_name, new_name) == 0)
            return 0;
        if (!Is_refused_operation(errno))
            return errno;
        journal_.Hold_folder();
        if (name_of_ours)
            return Rename_onto_free_name(old_name, new_name);
        if (!links_refused_) {
            if (const int error = journal_.Write({Journal_record::Kind::link, {old_name, new_name}}); error != 0)
                return error;
            if (calls_.link(folder_, old_name, new_name) == 0)
                return Remove_old_name(old_name, new_name);
            if (!Is_refused_link(errno))
                return errno;
            links_refused_ = true;
        }
        if (!replace_trusted_)
            return Rename_onto_free_name(old_name, new_name);
        return Rename_over_reservation(old_name, new_name);
    }

    bool Exists(const char* name) const
    {
        File_status status;
        return calls_.status(folder_, name, status) == 0;
    }

    // Where the file system folds case, the new name can be the file itself;
    // the steps that follow replace nothing, so a wrong guess costs nothing.
    bool May_name_same_file(const char* old_name, const char* new_name) const
    {
        // FUSE file systems number each name they are asked about on its own,
        // so the spelling is all there is to go by there.
        if (May_differ_only_by_case(old_name, new_name))
            return true;
        File_status old_status;
        File_status new_status;
        return calls_.status(folder_, old_name, old_status) == 0 && calls_.status(folder_, new_name, new_status) == 0 &&
               Is_same_file(old_status, new_status);
    }

    // Two renames that each replace nothing: to a name of our own, then to
    // the new name; should the second fail (the new name was another file
    // after all), the file gets its name back. When that fails too, the
    // file stays under the name of ours, the journal keeping its record
    // until it is put back, and Left_under_temporary_name says so.
    int Rename_through_temporary_name(const char* old_name, const char* new_name)
    {
        const std::string temporary =
            replace_trusted_ ? std::string(temporary_prefix) + token_.Text() : Short_temporary_name();
        // Only a name that is free goes into the journal, so that what is
        // found under it after a kill is ours.
        if (Exists(temporary.c_str()))
            return EEXIST;
        int error = journal_.Write({Journal_record::Kind::temporary, {old_name, temporary, new_name}});
        if (error == 0)
            error = Rename_without_replacing(old_name, temporary.c_str(), true);
        if (error != 0)
            return error;
        error = Rename_without_replacing(temporary.c_str(), new_name);
        if (error != 0 && Rename_without_replacing(temporary.c_str(), old_name) != 0)
            temporary_ = temporary;
        // Checked where it is said to be: a name the user is told must hold
        // the file.
        if (!temporary_.empty() && !Exists(temporary_.c_str()))
            temporary_.clear();
        return error;
    }

    bool Left_under_temporary_name() const { return !temporary_.empty(); }

    // A file system may refuse a name with a code that says something else:
    // FUSE exFAT answers ENOENT for a ":", FUSE FAT EACCES for the characters
    // FAT does not take and for a name that is too long. With the file still
    // under its old name, such a code for a name of the kind these file
    // systems refuse is the name's fault. The errno value to report.
    int Error_naming_the_refused_name(int error, const char* old_name, std::string_view new_name) const
    {
        if (error == EINVAL)
            return EILSEQ;
        File_status old_status;
        if ((error != ENOENT && error != EACCES && error != EPERM) || calls_.status(folder_, old_name, old_status) != 0)
            return error;
        if (!Is_name_windows_keeps(new_name))
            return EILSEQ;
        return new_name.size() > NAME_MAX ? ENAMETOOLONG : error;
    }

private:
    // fusefat loses a file renamed to a long name and then renamed again
    // (2 of 30 case-only renames through ".quillot-" names); through a
    // name that fits FAT's short form it lost none. Eight characters drawn
    // from the token, which the journal records as for a long one.
    std::string Short_temporary_name() const
    {
        static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        Checksum checksum;
        checksum.Add(token_.Text());
        std::uint64_t value = checksum.Value();
        std::string name;
        for (int index = 0; index < 8; ++index, value /= 36)
            name += digits[value % 36];
        return name + ".QLT";
    }

    // A plain rename onto a name found free: atomic, so no journal, but a
    // file another program makes under that name between the look and the
    // rename is replaced. Taken where renaming over a reservation cannot be
    // trusted, and for our own temporary names.
    int Rename_onto_free_name(const char* old_name, const char* new_name) const
    {
        // fusefat also lost a file renamed to a name FAT refuses: such a
        // name is refused before the file is touched. The drivers that take
        // this way keep no hard links, FAT's and exFAT's among them.
        if (!Is_name_windows_keeps(new_name))
            return EILSEQ;
        if (std::strlen(new_name) > NAME_MAX)
            return ENAMETOOLONG;
        if (Exists(new_name))
            return EEXIST;
        return calls_.rename(folder_, old_name, new_name) == 0 ? 0 : errno;
    }

    int Remove_old_name(const char* old_name, const char* new_name) const
    {
        if (calls_.unlink(folder_, old_name) == 0)
            return 0;
        const int error = errno;
        // Both names now exist; take the new one back so that the file keeps only its old name.
        calls_.unlink(folder_, new_name);
        return error;
    }

    // Where neither the flag nor hard links exist: the new name is first
    // created exclusively, stamped with a time of this rename's own so that
    // it can be told from any file of the user's, now or after a kill, then the
    // file is renamed over that reservation. A name the file system refuses
    // fails at the reservation, before the file is touched.
    int Rename_over_reservation(const char* old_name, const char* new_name) const
    {
        File_status source;
        if (calls_.status(folder_, old_name, source) != 0)
            return errno;
        // A file already there (an empty one the user made, say) is never
        // taken for a reservation of ours.
        if (Exists(new_name))
            return EEXIST;
        const std::int64_t stamp = Reservation_stamp_of(token_.Text());
        const std::string now = std::to_string(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
        if (const int error =
                journal_.Write({Journal_record::Kind::reservation, {old_name, new_name, std::to_string(stamp), now}});
            error != 0)
            return error;
        File_status reservation;
        int descriptor = -1;
        if (const int error = Reserve(new_name, stamp, reservation, descriptor); error != 0)
            return error;
        // Once the file is renamed over it, an empty file of the user's may
        // stand under the new name: recovery must not take it for a
        // reservation killed before its stamp.
        if (const int error = journal_.Write({Journal_record::Kind::stamped, {old_name, new_name}}); error != 0) {
            calls_.close(descriptor);
            calls_.unlink(folder_, new_name);
            return error;
        }
        // Checked while the reservation is still open: FUSE drivers number a
        // name anew once the kernel has dropped its inode (memory pressure
        // does that at any moment), and an open file keeps it.
        const bool ours = Is_our_reservation(new_name, reservation);
        calls_.close(descriptor);
        // The one window left on such a file system: another program that
        // removes our reservation and creates a file of its own under that
        // name between this check and the rename below sees that file
        // replaced. No call such a file system offers closes it.
        if (!ours)
            return EEXIST;
        if (calls_.rename(folder_, old_name, new_name) == 0)
            return 0;
        const int error = errno;
        if (Is_our_reservation(new_name, reservation))
            calls_.unlink(folder_, new_name);
        return error;
    }

    // Creates name exclusively, stamped; its descriptor is left open. Found
    // written into before it was stamped, it is another program's doing:
    // EEXIST, and it is left as that program made it.
    int Reserve(const char* name, std::int64_t stamp, File_status& reservation, int& descriptor) const
    {
        descriptor = calls_.create_exclusive(folder_, name);
        if (descriptor < 0)
            return errno;
        int error = EIO;
        if (calls_.descriptor_status(descriptor, reservation) != 0)
            error = errno;
        else if (reservation.size != 0)
            return calls_.close(descriptor), EEXIST;
        else if (calls_.stamp(descriptor, stamp) == 0)
            return reservation.modified = stamp, 0;
        else if (errno != 0)
            error = errno;
        calls_.close(descriptor);
        // Without its stamp or its identity the name could not be told
        // from another program's file later on; it is ours now, so it goes.
        calls_.unlink(folder_, name);
        return error;
    }

    bool Is_our_reservation(const char* name, const File_status& reservation) const
    {
        File_status now;
        return calls_.status(folder_, name, now) == 0 && Is_same_file(now, reservation) && now.size == 0 &&
               now.modified == reservation.modified;
    }

    int folder_;
    const Rename_system_calls& calls_;
    Rename_journal& journal_;
    Rename_token token_;
    bool& links_refused_;
    bool replace_trusted_;
    std::string temporary_;
};

}  // namespace

Folder_renamer::Folder_renamer(int folder, const Rename_system_calls& calls, State_folder_opener open_state_folder)
    : folder_(folder),
      calls_(calls),
      open_state_folder_(std::move(open_state_folder)),
      journal_(Full_path_of(folder), Identity(), open_state_folder_),
      token_(New_token()),
      replace_trusted_(Renames_over_entries_safely(folder))
{}

Folder_renamer::~Folder_renamer() = default;

Folder_identity Folder_renamer::Identity() const
{
    struct stat status;
    if (fstat(folder_, &status) != 0)
        return {};
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

void Folder_renamer::Rename(std::string_view old_name, std::string_view new_name)
{
    // Held by the routes that take more than one step, for this rename only.
    struct Folder_release {
        Rename_journal& journal;
        ~Folder_release() { journal.Release_folder(); }
    } release{journal_};
    old_text_.assign(old_name);
    new_text_.assign(new_name);
    const char* const old_text = old_text_.c_str();
    const char* const new_text = new_text_.c_str();
    Rename_steps steps(folder_, calls_, journal_, {token_, ++tokens_used_, new_text_}, links_refused_,
                       replace_trusted_);
    int error = steps.Rename_without_replacing(old_text, new_text);
    if (error == EEXIST && steps.May_name_same_file(old_text, new_text))
        error = steps.Rename_through_temporary_name(old_text, new_text);
    if (steps.Left_under_temporary_name()) {
        journal_.Keep();
        throw Io_error(io_code::already_exists, Left_under_temporary_name_text(old_name, steps.Temporary_name()));
    }
    journal_.Clear();
    if (error != 0)
        Raise_io_error(steps.Error_naming_the_refused_name(error, old_text, new_name));
}

void Rename_in_folder(int folder, std::string_view old_name, std::string_view new_name,
                      const Rename_system_calls& calls)
{
    Folder_renamer(folder, calls).Rename(old_name, new_name);
}

}  // namespace quillot
