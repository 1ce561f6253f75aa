// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/date_taken.h"

#include "rename_core/names/utf8.h"

#include "rename_core/system/regular_file.h"
#ifdef QUILLOT_HEIF_EXIF
#include "rename_core/rule/heif_exif.h"
#endif
#include "rename_core/rule/wall_clock.h"
#include "rename_core/texts/io_error.h"

// Exiv2 0.27 hands its images back in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#ifdef EXV_UNICODE_PATH
#include "rename_core/names/wide_text.h"
#endif

#include <algorithm>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace quillot {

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

// What the library may read of a file at first: nearly every picture tells
// its date in its first kilobytes (a JPEG's EXIF block comes before its
// image; a raw file's and a HEIC's metadata open the file). Only where it
// runs out of that without a date may it read on, in a file of at most
// 64 MiB: a damaged or foreign file it would read to its end looking for
// the next marker.
constexpr std::uint64_t first_bytes_read = std::uint64_t{1} << 20;
constexpr std::uint64_t most_bytes_read = std::uint64_t{64} << 20;
// What one read from the disk brings: a JPEG's markers are read a byte at
// a time, its EXIF block is at most 64 KiB.
constexpr std::size_t window_size = std::size_t{64} << 10;

// The file as the library reads it: read where it asks, a window at a time,
// never written, never more than budget bytes. A whole-file map (TIFF and
// raw files ask for one) is a copy in memory, for a file within the budget.
class Bounded_file_io : public Exiv2::BasicIo {
public:
    Bounded_file_io(std::string path, const Regular_file& file, std::uint64_t budget, bool& ran_out)
        : path_(std::move(path)),
          file_(&file),
          budget_(budget),
          ran_out_(ran_out)
    {}

    int open() override
    {
        position_ = 0;
        eof_ = false;
        return 0;
    }
    int close() override { return 0; }
    long write(const Exiv2::byte*, long) override { return 0; }
    long write(Exiv2::BasicIo&) override { return 0; }
    int putb(Exiv2::byte) override { return EOF; }
    Exiv2::DataBuf read(long count) override
    {
        Exiv2::DataBuf buffer(static_cast<long>(std::min<std::uint64_t>(std::max(count, 0L), Left())));
        buffer.size_ = read(buffer.pData_, buffer.size_);
        return buffer;
    }
    long read(Exiv2::byte* into, long count) override;
    int getb() override
    {
        Exiv2::byte byte = 0;
        return read(&byte, 1) == 1 ? byte : EOF;
    }
    void transfer(Exiv2::BasicIo&) override { throw Exiv2::Error(Exiv2::kerFunctionNotSupported, "transfer"); }
    int seek(long offset, Position from) override;
    Exiv2::byte* mmap(bool writeable) override;
    int munmap() override
    {
        std::vector<Exiv2::byte>().swap(copy_);
        return 0;
    }
    long tell() const override { return static_cast<long>(position_); }
    size_t size() const override { return static_cast<size_t>(file_->Size()); }
    bool isopen() const override { return true; }
    int error() const override { return error_; }
    bool eof() const override { return eof_; }
    std::string path() const override { return path_; }
#ifdef EXV_UNICODE_PATH
    std::wstring wpath() const override
    {
        return Wide_string_of(path_);
    }
#endif

private:
    std::uint64_t Left() const
    {
        return file_->Size() > position_ ? file_->Size() - position_ : 0;
    }
    // Bytes from the disk, within the bound; false past it or on a fault.
    bool Fetch(std::uint64_t offset, Exiv2::byte* into, std::size_t size, std::size_t& got);

    std::string path_;
    const Regular_file* file_;
    std::uint64_t budget_;
    bool& ran_out_;
    std::uint64_t position_ = 0;
    std::uint64_t bytes_read_ = 0;
    bool eof_ = false;
    int error_ = 0;
    std::vector<Exiv2::byte> window_;
    std::uint64_t window_start_ = 0;
    std::vector<Exiv2::byte> copy_;
};

bool Bounded_file_io::Fetch(std::uint64_t offset, Exiv2::byte* into, std::size_t size, std::size_t& got)
{
    if (bytes_read_ + size > budget_) {
        error_ = 1;
        ran_out_ = true;
        return false;
    }
    try {
        got = file_->Read_at(offset, into, size);
    } catch (const Io_error&) {
        error_ = 1;
        return false;
    }
    bytes_read_ += got;
    return true;
}

long Bounded_file_io::read(Exiv2::byte* into, long count)
{
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, 0L), Left()));
    std::size_t done = 0;
    while (done < wanted) {
        const std::uint64_t at = position_ + done;
        if (at >= window_start_ && at < window_start_ + window_.size()) {
            const std::size_t offset = static_cast<std::size_t>(at - window_start_);
            const std::size_t taken = std::min(wanted - done, window_.size() - offset);
            std::memcpy(into + done, window_.data() + offset, taken);
            done += taken;
            continue;
        }
        std::size_t got = 0;
        if (wanted - done >= window_size) {
            // A large block goes straight where it is wanted.
            if (!Fetch(at, into + done, wanted - done, got))
                break;
            done += got;
            break;
        }
        window_.resize(window_size);
        if (!Fetch(at, window_.data(), window_size, got)) {
            window_.clear();
            break;
        }
        window_.resize(got);
        window_start_ = at;
        if (got == 0)
            break;
    }
    position_ += done;
    if (done < static_cast<std::size_t>(std::max(count, 0L)))
        eof_ = true;
    return static_cast<long>(done);
}

int Bounded_file_io::seek(long offset, Position from)
{
    const std::int64_t base = from == beg   ? 0
                              : from == cur ? static_cast<std::int64_t>(position_)
                                            : static_cast<std::int64_t>(file_->Size());
    const std::int64_t target = base + offset;
    if (target < 0 || static_cast<std::uint64_t>(target) > file_->Size())
        return 1;
    position_ = static_cast<std::uint64_t>(target);
    eof_ = false;
    return 0;
}

Exiv2::byte* Bounded_file_io::mmap(bool writeable)
{
    if (writeable || file_->Size() > budget_)
        throw Exiv2::Error(Exiv2::kerCallFailed, path_, "mmap", "");
    copy_.resize(static_cast<std::size_t>(file_->Size()));
    std::size_t got = 0;
    if (!Fetch(0, copy_.data(), copy_.size(), got) || got != copy_.size())
        throw Exiv2::Error(Exiv2::kerCallFailed, path_, "mmap", "");
    return copy_.data();
}

bool Is_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), Is_ascii_digit);
}

int Number_of(std::string_view digits)
{
    int number = 0;
    for (const char digit : digits)
        number = number * 10 + (digit - '0');
    return number;
}

// A date as EXIF writes it ("2023:05:01 14:32:10") and as XMP and other
// programs do: dashes, a "T", no seconds, no time at all, sub-seconds
// (".123"), an offset ("+02:00", "Z"), blanks or NULs at the end. The
// wall clock it says; nothing where it says none.
std::optional<std::int64_t> Wall_clock_of_text(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    const auto field = [&](std::size_t at, std::size_t size) {
        return text.size() >= at + size && Is_digits(text.substr(at, size)) ? Number_of(text.substr(at, size)) : -1;
    };
    const auto separator = [&](std::size_t at, std::string_view allowed) {
        return at < text.size() && allowed.find(text[at]) != std::string_view::npos;
    };
    const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
    if (year < 0 || month < 0 || day < 0 || !separator(4, ":-") || text[7] != text[4])
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    std::size_t at = 10;
    if (at < text.size()) {
        hour = field(11, 2);
        minute = field(14, 2);
        if (!separator(10, " T") || hour < 0 || minute < 0 || !separator(13, ":"))
            return std::nullopt;
        at = 16;
        if (separator(at, ":")) {
            second = field(17, 2);
            if (second < 0)
                return std::nullopt;
            at = 19;
        }
        if (separator(at, ".,")) {
            const std::size_t end = text.find_first_not_of("0123456789", at + 1);
            if (end == at + 1)
                return std::nullopt;
            at = std::min(end, text.size());
        }
        const std::string_view offset = text.substr(at);
        const bool valid_offset = offset.empty() || offset == "Z" ||
                                  ((offset[0] == '+' || offset[0] == '-') &&
                                   ((offset.size() == 6 && offset[3] == ':' && Is_digits(offset.substr(1, 2)) &&
                                     Is_digits(offset.substr(4, 2))) ||
                                    (offset.size() == 5 && Is_digits(offset.substr(1))) ||
                                    (offset.size() == 3 && Is_digits(offset.substr(1)))));
        if (!valid_offset)
            return std::nullopt;
    }
    std::int64_t time = 0;
    if (!Wall_clock_of(year, month, day, hour, minute, second, time))
        return std::nullopt;
    return time;
}

// The first valid date of keys in data (of Key's kind); some_date is set
// where any of them is there, valid or not.
template <typename Key, typename Data>
std::optional<std::int64_t> First_date(const Data& data, std::initializer_list<const char*> keys, bool& some_date)
{
    for (const char* key : keys) {
        const auto found = data.findKey(Key(key));
        if (found == data.end())
            continue;
        some_date = true;
        if (const std::optional<std::int64_t> time = Wall_clock_of_text(found->toString()))
            return time;
    }
    return std::nullopt;
}

constexpr std::initializer_list<const char*> exif_date_keys = {"Exif.Photo.DateTimeOriginal",
                                                               "Exif.Photo.DateTimeDigitized"};
constexpr std::initializer_list<const char*> xmp_date_keys = {"Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated",
                                                              "Xmp.xmp.CreateDate"};

Date_taken Date_or_fault(std::optional<std::int64_t> time, bool some_date)
{
    if (time)
        return {*time, 0};
    return {0, some_date ? io_code::bad_date_taken : io_code::no_date_taken};
}

// The first valid date of the keys the library found in the image io holds;
// a fault where it found none, or only dates that are none.
Date_taken Date_in(Exiv2::BasicIo::AutoPtr io)
{
    bool some_date = false;
    try {
        // Of no kind it knows, the library hands back no image.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (!image.get())
            return {0, io_code::no_date_taken};
        image->readMetadata();
        if (const auto time = First_date<Exiv2::ExifKey>(image->exifData(), exif_date_keys, some_date))
            return {*time, 0};
        return Date_or_fault(First_date<Exiv2::XmpKey>(image->xmpData(), xmp_date_keys, some_date), some_date);
    } catch (const std::exception&) {
    }
    return Date_or_fault(std::nullopt, some_date);
}

#ifdef QUILLOT_HEIF_EXIF
// A HEIF file's (HEIC, AVIF) EXIF item, which the library's own BMFF reader
// misses where exiftool wrote it: found by libheif, decoded by the library.
Date_taken Date_in_heif_exif(const Regular_file& file)
{
    const std::optional<std::string> tiff = Heif_exif_block(file);
    if (!tiff)
        return {0, io_code::no_date_taken};
    bool some_date = false;
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(tiff->data()),
                                  static_cast<std::uint32_t>(tiff->size()));
        return Date_or_fault(First_date<Exiv2::ExifKey>(exif, exif_date_keys, some_date), some_date);
    } catch (const std::exception&) {
    }
    return Date_or_fault(std::nullopt, some_date);
}
#endif

}  // namespace

Date_taken Read_date_taken(const std::string& native_path)
{
    std::optional<Regular_file> file;
    try {
        file.emplace(native_path);
    } catch (const Io_error& error) {
        return {0, error.code() == io_code::not_a_regular_file ? error.code() : io_code::no_date_taken};
    }
    Set_library_up();
    bool ran_out = false;
    const Date_taken first =
        Date_in(Exiv2::BasicIo::AutoPtr(new Bounded_file_io(native_path, *file, first_bytes_read, ran_out)));
#ifdef QUILLOT_HEIF_EXIF
    if (first.fault == io_code::no_date_taken && Is_heif(*file))
        return Date_in_heif_exif(*file);
#endif
    if (first.fault != io_code::no_date_taken || !ran_out || file->Size() > most_bytes_read)
        return first;
    return Date_in(Exiv2::BasicIo::AutoPtr(new Bounded_file_io(native_path, *file, most_bytes_read, ran_out)));
}

}  // namespace quillot

#pragma GCC diagnostic pop
