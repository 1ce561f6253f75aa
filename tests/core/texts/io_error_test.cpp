// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/texts/io_error.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace quillot {
namespace {

// The error report's texts, stated once for every test.
TEST(Io_error, MessageIsChosenByCode)
{
    const std::pair<int, std::string> table[] = {
        {2, "Fichier introuvable"},
        {3, "Nom de fichier incorrect"},
        {4, "Trop de fichiers ouverts"},
        {5, "Accès au fichier refusé"},
        {100, "Lecture au-delà de la fin de fichier"},
        {101, "Disque plein"},
        {106, "Saisie numérique incorrecte"},
        {183, "Erreur E/S 183"},
        {0, "Erreur E/S 0"},
        {-1, "Erreur E/S -1"},
    };
    for (const auto& [code, message] : table) {
        const Io_error error(code);
        EXPECT_EQ(error.code(), code);
        EXPECT_EQ(error.what(), message) << code;
    }
}

// After the table's message, the box names the file and says why where the
// code alone does not: a name taken, too long, refused by the system, a file
// another program holds.
TEST(Io_error, FailureOnAFileNamesItAndSaysWhy)
{
    struct Case {
        int code;
        std::string first_line;
        std::string plain_start;
    };
    const Case cases[] = {
        {io_code::already_exists, "Erreur E/S 183", "«\u00a0b_2010\u00a0» existe déjà"},
        {io_code::name_too_long, "Erreur E/S 206", "Le nouveau nom de «\u00a0a_2009\u00a0» serait trop long"},
        {io_code::invalid_file_name, "Nom de fichier incorrect", "«\u00a0b_2010\u00a0» est un nom que"},
        {io_code::sharing_violation, "Erreur E/S 32", "«\u00a0a_2009\u00a0» est ouvert par un autre programme"},
    };
    for (const Case& c : cases) {
        const std::string text = Failure_on_file(Io_error(c.code), "a_2009", "b_2010").what();
        EXPECT_EQ(text.substr(0, text.find('\n')), c.first_line) << c.code;
        EXPECT_TRUE(text.substr(text.find('\n') + 1).starts_with(c.plain_start)) << text;
    }
}

TEST(Io_error, ReportTextGetsClosingPeriod)
{
    const std::pair<std::string_view, std::string_view> table[] = {
        {"Erreur E/S 183", "Erreur E/S 183."},
        {"Erreur E/S 183\n«\u00a0b\u00a0» existe déjà", "Erreur E/S 183.\n«\u00a0b\u00a0» existe déjà"},
        {"Fin.\n/dossier", "Fin.\n/dossier"},
        {"Accès au fichier refusé", "Accès au fichier refusé."},
        {"Fin.", "Fin."},
        {"Fin!", "Fin!"},
        {"", ""},
    };
    for (const auto& [message, shown] : table)
        EXPECT_EQ(Error_report_text(message), shown) << message;
}

// The POSIX layer's errno values; the Windows layer carries its codes as they are.
#ifndef _WIN32
TEST(Io_error, CodeIsMappedFromErrno)
{
    const std::pair<int, int> table[] = {
        {ENOENT, io_code::file_not_found},
        {ENOTDIR, io_code::invalid_file_name},
        {EILSEQ, io_code::invalid_file_name},
        {EMFILE, io_code::too_many_open_files},
        {ENFILE, io_code::too_many_open_files},
        {EACCES, io_code::access_denied},
        {EPERM, io_code::access_denied},
        {EROFS, io_code::access_denied},
        {EEXIST, io_code::already_exists},
        {ENOTEMPTY, io_code::already_exists},
        {ENAMETOOLONG, io_code::name_too_long},
        {ENOSPC, io_code::disk_full_system},
        {EBUSY, io_code::sharing_violation},
        {EXDEV, io_code::not_same_device},
        {EINVAL, io_code::invalid_parameter},
        {ELOOP, ELOOP},
        {EDQUOT, EDQUOT},
        // Numbers of codes with a message of their own are not carried as they are.
        {EIO, io_code::device_failure},
        {EINTR, io_code::device_failure},
        {ESRCH, io_code::device_failure},
        {ENETDOWN, io_code::device_failure},
        {ENETUNREACH, io_code::device_failure},
        {EISCONN, io_code::device_failure},
    };
    for (const auto& [errno_value, code] : table)
        EXPECT_EQ(Io_code_from_errno(errno_value), code) << errno_value;
}
#endif

}  // namespace
}  // namespace quillot
