// SPDX-License-Identifier: GPL-3.0-or-later
// Renames files f0<from> … f<N-1><from> to <to> in a folder through the
// engine's own file layer, one after the other as a run does, and prints the
// seconds taken; with --bare, through a bare renameat loop instead (the
// floor: no check, no journal). bench/run-journal builds it against two
// versions of the engine to weigh what the crash journal costs on a stick.
// Usage: quillot_journal_cost [--bare] FOLDER N FROM TO
#include "rename_core/posix/posix_file_system.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// What the system gives: each rename as it comes, nothing in between.
int Bare_loop(const std::string& folder, int count, const std::string& from, const std::string& to)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return 1;
    const auto start = std::chrono::steady_clock::now();
    for (int index = 0; index < count; ++index) {
        const std::string stem = "f" + std::to_string(index);
        if (renameat(descriptor, (stem + from).c_str(), descriptor, (stem + to).c_str()) != 0)
            return 1;
    }
    std::printf("%.4f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    close(descriptor);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "--bare")
        return Bare_loop(argv[2], std::stoi(argv[3]), argv[4], argv[5]);
    if (argc != 5) {
        std::fputs("usage: quillot_journal_cost [--bare] FOLDER N FROM TO\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::stoi(argv[2]);
    const std::string from = argv[3];
    const std::string to = argv[4];
    quillot::Posix_file_system file_system;
    const auto open_folder = file_system.Open_folder_at(folder + "/");
    if (!open_folder)
        return 1;
    const auto start = std::chrono::steady_clock::now();
    for (int index = 0; index < count; ++index)
        open_folder->Rename("f" + std::to_string(index) + from, "f" + std::to_string(index) + to);
    std::printf("%.4f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
