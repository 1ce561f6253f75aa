#include "rename_core/rule/date_taken.h"

#include "rename_core/rule/wall_clock.h"
#include "rename_core/texts/io_error.h"

// Exiv2 0.27 hands its images back in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#ifdef _WIN32
#include "rename_core/names/wide_text.h"
#endif

#include <cstdio>
#include <exception>
#include <mutex>

namespace quillot {

Date_taken Date_of_exif_text(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char end = 0;
    Date_taken date;
    if (std::sscanf(text.c_str(), "%4d:%2d:%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &end) !=
            6 ||
        text.size() < 19 || !Wall_clock_of(year, month, day, hour, minute, second, date.time))
        date.fault = io_code::bad_date_taken;
    return date;
}

namespace {

// The library's parsers share state of their own (XMP's above all): one
// file at a time, from whichever thread asks.
std::mutex& Library_lock()
{
    static std::mutex lock;
    return lock;
}

void Set_library_up()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Its warnings about a damaged file are the row's reason, not the
        // terminal's.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // HEIC, AVIF and CR3 are read only when asked for.
        Exiv2::enableBMFF(true);
    });
}

}  // namespace

Date_taken Read_date_taken(const std::string& native_path)
{
    const std::lock_guard lock(Library_lock());
    Set_library_up();
    try {
#ifdef _WIN32
        // Any name Windows takes, not only those of the ANSI code page.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(Wide_string_of(native_path));
#else
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(native_path);
#endif
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized"}) {
            const auto found = exif.findKey(Exiv2::ExifKey(key));
            if (found != exif.end())
                return Date_of_exif_text(found->toString());
        }
    } catch (const std::exception&) {
    }
    return {0, io_code::no_date_taken};
}

}  // namespace quillot

#pragma GCC diagnostic pop
