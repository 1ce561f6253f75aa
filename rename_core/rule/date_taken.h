// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace quillot {

// The date a photo was taken, as its camera's clock said it, read as
// exiftool reads it: EXIF's DateTimeOriginal, else its DateTimeDigitized
// (CreateDate), else XMP's exif:DateTimeOriginal, photoshop:DateCreated,
// xmp:CreateDate; a blank or invalid one passed over for the next. time is
// the wall clock's (seconds since 1970 as if UTC); sub-seconds and an
// offset from UTC are read and left out. fault the I/O code of why there is
// none: no such date (or a file the library cannot read: damaged, cut
// short, of no kind it knows), a date that is none ("0000:00:00 00:00:00",
// blanks), or a file that is no regular file.
struct Date_taken {
    std::int64_t time = 0;
    int fault = 0;
};

// Reads what the library asks of the file, a window at a time, and never
// more than 64 MiB of it: a 4 GB file without metadata costs what its
// header does. A FIFO, a socket or a device is never opened for reading.
// Never raises: whatever the library throws is a fault of this file.
Date_taken Read_date_taken(const std::string& native_path);

}  // namespace quillot
