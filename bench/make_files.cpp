// SPDX-License-Identifier: GPL-3.0-or-later
// Creates COUNT empty files named PREFIX<number>SUFFIX in FOLDER, fast
// enough for a million; with --photos, each a JPEG of a camera's size
// (3 MiB) whose EXIF, at its start, tells the date it was taken (a day apart
// from one to the next), its image data left sparse on the disk: what a
// reader of the date takes beyond the metadata shows in its time and reads.
// Usage: quillot_make_files [--photos] FOLDER COUNT PREFIX SUFFIX
#include "support/exif_pictures.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const bool photos = argc == 6 && std::string(argv[1]) == "--photos";
    argv += photos;
    argc -= photos;
    if (argc != 5) {
        std::fputs("usage: quillot_make_files [--photos] FOLDER COUNT PREFIX SUFFIX\n", stderr);
        return 2;
    }
    const int folder = open(argv[1], O_RDONLY | O_DIRECTORY);
    if (folder < 0) {
        std::perror(argv[1]);
        return 1;
    }
    const long count = std::strtol(argv[2], nullptr, 10);
    char number[32];
    for (long index = 0; index < count; ++index) {
        std::snprintf(number, sizeof number, "%07ld", index);
        const std::string name = std::string(argv[3]) + number + argv[4];
        const int file = openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (file < 0) {
            std::perror(name.c_str());
            return 1;
        }
        if (photos) {
            char taken[32];
            std::snprintf(taken, sizeof taken, "2023:%02ld:%02ld 12:00:00", 1 + index / 28 % 12, 1 + index % 28);
            std::string jpeg = quillot::testing::Jpeg_with_exif({{0x9003, taken}});
            // Its start of scan; the scan itself is the sparse rest.
            jpeg.replace(jpeg.size() - 2, 2, std::string("\xff\xda\x00\x02", 4));
            constexpr off_t camera_size = off_t{3} << 20;
            if (write(file, jpeg.data(), jpeg.size()) != static_cast<ssize_t>(jpeg.size()) ||
                ftruncate(file, camera_size) != 0) {
                std::perror(name.c_str());
                return 1;
            }
        }
        close(file);
    }
    close(folder);
    return 0;
}
