#pragma once

#include <cstdint>
#include <string>

namespace quillot {

// The date a photo was taken, as its camera's clock said it: EXIF's
// DateTimeOriginal, else DateTimeDigitized. time is the wall clock's
// (seconds since 1970 as if UTC); fault the I/O code of why there is none:
// no such date (or a file the library cannot read: damaged, cut short, of
// no kind it knows), or a date that is none ("0000:00:00 00:00:00").
struct Date_taken {
    std::int64_t time = 0;
    int fault = 0;
};

// Reads the file's first megabyte, and the whole file only where the date
// is not found there and the file is at most 64 MiB: a 4 GB file with no
// metadata costs a megabyte. Never raises: whatever the library throws is a
// fault of this file.
Date_taken Read_date_taken(const std::string& native_path);

// "YYYY:MM:DD HH:MM:SS" as EXIF writes it.
Date_taken Date_of_exif_text(const std::string& text);

}  // namespace quillot
