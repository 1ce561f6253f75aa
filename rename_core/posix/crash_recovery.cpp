// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/posix/posix_rename.h"

#include "rename_core/posix/rename_proofs.h"
#include "rename_core/texts/io_error.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

// What a rename killed midway left in its folder, put right at the folder's
// next opening: from the journal, last step first, and from what the folder
// alone proves ours.
namespace quillot {

std::vector<Crash_repair> Folder_renamer::Put_right_killed_renames()
{
    std::vector<Crash_repair> repairs;
    std::set<std::string> journaled;
    if (const std::unique_ptr<State_folder> state_folder = open_state_folder_())
        Put_right_journaled(*state_folder, journaled, repairs);
    // The routes that leave such names are taken where the numbers are made up.
    if (Makes_numbers_up(folder_))
        Put_right_unjournaled(journaled, repairs);
    return repairs;
}

void Folder_renamer::Put_right_journaled(State_folder& state_folder, std::set<std::string>& journaled,
                                         std::vector<Crash_repair>& repairs)
{
    const Folder_identity identity = Identity();
    for (Left_journal& journal : Left_journals(state_folder, Full_path_of(folder_))) {
        bool acted = false;
        bool left = false;
        const bool same_folder = journal.Folder() == identity;
        const std::vector<Journal_record>& records = journal.Records();
        // Last step first: the step a kill cut short is undone before the
        // one that led to it.
        std::set<std::string> stamped;
        for (const Journal_record& record : records) {
            if (record.kind == Journal_record::Kind::stamped)
                stamped.insert(record.Other_name());
            if (record.kind == Journal_record::Kind::temporary)
                journaled.insert(record.Other_name());
        }
        for (auto record = records.rbegin(); record != records.rend(); ++record) {
            const Outcome outcome = Put_right(*record, same_folder, stamped.contains(record->Other_name()), repairs);
            acted = acted || outcome == Outcome::acted;
            left = left || outcome == Outcome::left;
        }
        // Another stick at the same path finds none of these names of ours:
        // its journal waits for its own folder to come back. Where the file
        // system makes its numbers up, the same number proves nothing
        // (fusefat numbers a folder anew once the kernel forgets it, sooner
        // on a busy machine): only what was put right does.
        if (!left && (acted || (same_folder && !Makes_numbers_up(folder_))))
            journal.Remove();
    }
}

// A run killed where no journal could be kept (no state folder, a full disk,
// one removed under it) may leave, midway through a case-only rename, the
// file under a temporary name of ours and, under its new name, the empty
// reservation stamped from the same token: the leftovers prove themselves
// (the reservation empty, bearing the token's stamp, and its name the one
// the token's check was made with), and the file takes that name. Only one
// such reservation, alone, will do; a temporary name with none beside it
// stays, as the box said it would. Where renaming over an entry cannot be
// trusted to the driver, no rename of ours leaves such a name: none found
// there is ours.
void Folder_renamer::Put_right_unjournaled(const std::set<std::string>& journaled, std::vector<Crash_repair>& repairs)
{
    if (!replace_trusted_)
        return;
    std::vector<std::string> temporaries;
    std::vector<std::string> others;
    const int listing = openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* directory = listing < 0 ? nullptr : fdopendir(listing);
    if (!directory) {
        if (listing >= 0)
            close(listing);
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (Is_long_temporary_name(name) && !journaled.contains(std::string(name)))
            temporaries.emplace_back(name);
        else if (name != "." && name != "..")
            others.emplace_back(name);
    }
    closedir(directory);
    for (const std::string& temporary : temporaries) {
        const std::string_view token = std::string_view(temporary).substr(temporary_prefix.size());
        const std::int64_t stamp = Reservation_stamp_of(token);
        std::vector<std::string> reservations;
        for (const std::string& other : others) {
            File_status status;
            if (Token_check(token.substr(0, 16), other) == token.substr(16) &&
                calls_.fresh_status(folder_, other.c_str(), status) == 0 && status.size == 0 &&
                Bears_stamp(status.modified, stamp))
                reservations.push_back(other);
        }
        if (reservations.size() == 1 && calls_.rename(folder_, temporary.c_str(), reservations[0].c_str()) == 0)
            repairs.push_back({Crash_repair::Kind::given_back, temporary, reservations[0]});
    }
}

Folder_renamer::Outcome Folder_renamer::Put_right(const Journal_record& record, bool same_folder, bool stamped,
                                                  std::vector<Crash_repair>& repairs)
{
    const std::string& first = record.File_name();
    const std::string& second = record.Other_name();
    switch (record.kind) {
    case Journal_record::Kind::stamped: return Outcome::nothing_to_do;
    case Journal_record::Kind::reservation: {
        if (!Is_our_reservation_left(record, same_folder, stamped))
            return Outcome::nothing_to_do;
        if (calls_.unlink(folder_, second.c_str()) != 0)
            return Outcome::left;
        repairs.push_back({Crash_repair::Kind::reservation_removed, second, first});
        return Outcome::acted;
    }
    case Journal_record::Kind::link: {
        // Both names on the one file: the rename is finished. Where the
        // file system folds case or spelling, two names can be one entry,
        // whose removal would lose the file: the file must have two.
        File_status first_status;
        File_status second_status;
        if (calls_.status(folder_, first.c_str(), first_status) != 0 ||
            calls_.status(folder_, second.c_str(), second_status) != 0 || !Is_same_file(first_status, second_status) ||
            first_status.links < 2)
            return Outcome::nothing_to_do;
        if (calls_.unlink(folder_, first.c_str()) != 0)
            return Outcome::left;
        repairs.push_back({Crash_repair::Kind::finished, first, second});
        return Outcome::acted;
    }
    case Journal_record::Kind::temporary: break;
    }
    // The file was on its way through a name of ours: back to its old
    // name, or on to its new one when the old is taken.
    for (const std::string& name : {first, record.Final_name()}) {
        try {
            Rename(second, name);
            repairs.push_back({Crash_repair::Kind::given_back, second, name});
            return Outcome::acted;
        } catch (const Io_error& error) {
            // Not there after all (a driver's lookup was stale): nothing of
            // ours to put back.
            if (error.code() == io_code::file_not_found && !Exists_in_folder(second))
                return Outcome::nothing_to_do;
        }
    }
    repairs.push_back({Crash_repair::Kind::left_under_temporary_name, second, first});
    return Outcome::left;
}

// A reservation is ours while it is empty and bears its stamp, as the file
// system itself answers, which no stale lookup of a driver's stands in for;
// the stamp may come back moved by whole quarters of an hour, FAT keeping
// local time and the stick being read where the clocks differ. Killed
// between its making and its stamp, it bears the time it was made: ours
// then only if its old name still opens (so the file was not renamed over
// it), the two names are not one entry spelled in two cases, it was made
// within moments of its record, and the folder is the one the journal was
// written for, as far as its file system can tell.
bool Folder_renamer::Is_our_reservation_left(const Journal_record& record, bool same_folder, bool stamped) const
{
    const std::string& old_name = record.File_name();
    const std::string& reserved = record.Other_name();
    File_status status;
    if (calls_.fresh_status(folder_, reserved.c_str(), status) != 0 || status.size != 0)
        return false;
    if (Bears_stamp(status.modified, record.Stamp()))
        return true;
    // Killed between its making and its stamp: made just after its record
    // was written, so not before that second (FAT keeps an even second,
    // which may be the one before) and within two after it.
    File_status old_status;
    const std::int64_t recorded = record.Written_at();
    return !stamped && (same_folder || Makes_numbers_up(folder_)) &&
           calls_.fresh_status(folder_, old_name.c_str(), old_status) == 0 &&
           !May_differ_only_by_case(old_name, reserved) && status.modified >= recorded - 1 &&
           status.modified <= recorded + 2;
}

bool Folder_renamer::Exists_in_folder(const std::string& name) const
{
    File_status status;
    return calls_.status(folder_, name.c_str(), status) == 0;
}

}  // namespace quillot
