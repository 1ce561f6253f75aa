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

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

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

// Once set up, the library reads separate images from several threads at
// once; only its XMP parser's own set-up is not safe to race, so it is made
// here, once, first.
void Set_library_up()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Its warnings about a damaged file are the row's reason, not the
        // terminal's.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // HEIC, AVIF and CR3 are read only when asked for.
        Exiv2::enableBMFF(true);
        Exiv2::XmpParser::initialize();
    });
}

}  // namespace

namespace {

// Nearly every picture tells its date in its first kilobytes (a JPEG's EXIF
// block comes before its image and is at most 64 KiB; a raw file's and a
// HEIC's metadata open the file). The library is given that much, read
// once; only where it does not find the date there is a file of up to
// 64 MiB handed to it whole. A larger file tells no date: the library would
// read a damaged or foreign one to its end looking for the next marker.
constexpr std::size_t first_bytes = std::size_t{1} << 20;
constexpr std::uintmax_t most_bytes_read_whole = std::uintmax_t{64} << 20;

std::filesystem::path Path_of(const std::string& native_path)
{
#ifdef _WIN32
    // Any name Windows takes, not only those of the ANSI code page.
    return std::filesystem::path(Wide_string_of(native_path));
#else
    return std::filesystem::path(native_path);
#endif
}

// The date the library finds in the image io holds; nothing where it finds
// none or cannot read the image.
std::optional<Date_taken> Date_in(Exiv2::BasicIo::AutoPtr io)
{
    try {
        // Of no kind it knows, the library hands back no image.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (!image.get())
            return std::nullopt;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized"}) {
            const auto found = exif.findKey(Exiv2::ExifKey(key));
            if (found != exif.end())
                return Date_of_exif_text(found->toString());
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

Date_taken Read_date_taken(const std::string& native_path)
{
    const std::filesystem::path path = Path_of(native_path);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file)
        return {0, io_code::no_date_taken};
    std::vector<Exiv2::byte> start(static_cast<std::size_t>(std::min<std::uintmax_t>(size, first_bytes)));
    file.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(file.gcount()));
    Set_library_up();
    if (const auto date =
            Date_in(Exiv2::BasicIo::AutoPtr(new Exiv2::MemIo(start.data(), static_cast<long>(start.size())))))
        return *date;
    if (size > start.size() && size <= most_bytes_read_whole) {
        std::vector<Exiv2::byte> whole(static_cast<std::size_t>(size));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(whole.data()), static_cast<std::streamsize>(whole.size()));
        whole.resize(static_cast<std::size_t>(file.gcount()));
        if (const auto date =
                Date_in(Exiv2::BasicIo::AutoPtr(new Exiv2::MemIo(whole.data(), static_cast<long>(whole.size())))))
            return *date;
    }
    return {0, io_code::no_date_taken};
}

}  // namespace quillot

#pragma GCC diagnostic pop
