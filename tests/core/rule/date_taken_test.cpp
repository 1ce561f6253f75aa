// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/date_taken.h"
#include "rename_core/rule/wall_clock.h"
#include "rename_core/texts/io_error.h"
#include "support/exif_pictures.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef __linux__
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace quillot {
namespace {

using testing::Temp_directory;

// 2023-05-01 14:32:10 on the camera's clock.
constexpr std::int64_t may_first = 1682951530;
constexpr std::int64_t may_first_no_seconds = may_first - 10;
constexpr std::int64_t may_first_midnight = may_first - (14 * 3600 + 32 * 60 + 10);

struct Picture_case {
    const char* label;
    std::string content;
    Date_taken expected;
};

TEST(Date_taken_test, DateTakenFromThePicturesOwnMetadata)
{
    using testing::Jpeg_with_exif;
    using testing::Jpeg_with_xmp;
    const std::string good = Jpeg_with_exif({{0x9003, "2023:05:01 14:32:10"}});
    const Picture_case cases[] = {
        {"original", good, {may_first, 0}},
        {"digitized alone", Jpeg_with_exif({{0x9004, "2023:05:01 14:32:10"}}), {may_first, 0}},
        {"original before digitized",
         Jpeg_with_exif({{0x9004, "2020:01:01 00:00:00"}, {0x9003, "2023:05:01 14:32:10"}}),
         {may_first, 0}},
        {"zeros", Jpeg_with_exif({{0x9003, "0000:00:00 00:00:00"}}), {0, io_code::bad_date_taken}},
        {"garbage", Jpeg_with_exif({{0x9003, "le 1er mai 2023 ..."}}), {0, io_code::bad_date_taken}},
        {"no EXIF", testing::Jpeg_without_exif(), {0, io_code::no_date_taken}},
        {"cut short", good.substr(0, good.size() / 2), {0, io_code::no_date_taken}},
        {"not a picture", "plain text, no picture", {0, io_code::no_date_taken}},
        // As other programs write dates.
        {"sub-seconds", Jpeg_with_exif({{0x9003, "2023:05:01 14:32:10.123"}}), {may_first, 0}},
        {"offset", Jpeg_with_exif({{0x9003, "2023:05:01 14:32:10+02:00"}}), {may_first, 0}},
        {"dashes and T", Jpeg_with_exif({{0x9003, "2023-05-01T14:32:10"}}), {may_first, 0}},
        {"no seconds", Jpeg_with_exif({{0x9003, "2023:05:01 14:32"}}), {may_first_no_seconds, 0}},
        {"trailing space", Jpeg_with_exif({{0x9003, "2023:05:01 14:32:10 "}}), {may_first, 0}},
        {"trailing words", Jpeg_with_exif({{0x9003, "2023:05:01 14:32:10 PM"}}), {0, io_code::bad_date_taken}},
        // EXIF's way to say unknown gives way to the next date.
        {"blank original, valid digitized",
         Jpeg_with_exif({{0x9003, "    :  :     :  :  "}, {0x9004, "2023:05:01 14:32:10"}}),
         {may_first, 0}},
        {"invalid original, valid digitized",
         Jpeg_with_exif({{0x9003, "2023:13:45 99:99:99"}, {0x9004, "2023:05:01 14:32:10"}}),
         {may_first, 0}},
        // In XMP only.
        {"xmp exif original", Jpeg_with_xmp("exif:DateTimeOriginal='2023-05-01T14:32:10.123+02:00'"), {may_first, 0}},
        {"xmp photoshop created", Jpeg_with_xmp("photoshop:DateCreated='2023-05-01T14:32:10Z'"), {may_first, 0}},
        {"xmp photoshop created, a day", Jpeg_with_xmp("photoshop:DateCreated='2023-05-01'"), {may_first_midnight, 0}},
        {"xmp create date", Jpeg_with_xmp("xmp:CreateDate='2023-05-01T14:32'"), {may_first_no_seconds, 0}},
        {"xmp original before create date",
         Jpeg_with_xmp("xmp:CreateDate='2020-01-01T00:00:00' exif:DateTimeOriginal='2023-05-01T14:32:10'"),
         {may_first, 0}},
#ifdef _WIN32
        // Built without Debian's flags, Exiv2 drops a date property it
        // cannot read as a date: no date, refused all the same.
        {"xmp garbage", Jpeg_with_xmp("xmp:CreateDate='hier'"), {0, io_code::no_date_taken}},
#else
        {"xmp garbage", Jpeg_with_xmp("xmp:CreateDate='hier'"), {0, io_code::bad_date_taken}},
#endif
    };
    Temp_directory folder;
    for (const Picture_case& c : cases) {
        folder.Create_file("p.jpg", c.content);
        const Date_taken taken = Read_date_taken(folder.File_path("p.jpg"));
        EXPECT_EQ(taken.fault, c.expected.fault) << c.label;
        EXPECT_EQ(taken.time, c.expected.time) << c.label;
    }
}

#ifdef __linux__
// What this process has read so far, as the kernel counts it.
std::uint64_t Bytes_read_by_this_process()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// A 4 GB picture that tells nothing (a JPEG's start, then nothing but
// zeros, kept sparse on the disk): no date, said after its first megabyte,
// where the library alone would read all four gigabytes for its next
// marker.
TEST(Date_taken_test, HugeFileWithoutMetadataIsReadNoFurtherThanNeeded)
{
    Temp_directory folder;
    folder.Create_file("huge.jpg", std::string("\xff\xd8\xff\xe1\x00\x08Exif", 10));
    std::filesystem::resize_file(folder.File_path("huge.jpg"), std::uint64_t{4} << 30);
    const std::uint64_t before = Bytes_read_by_this_process();
    const Date_taken taken = Read_date_taken(folder.File_path("huge.jpg"));
    const std::uint64_t read = Bytes_read_by_this_process() - before;
    EXPECT_EQ(taken.fault, io_code::no_date_taken);
    EXPECT_LE(read, std::uint64_t{2} << 20) << "bytes read";
}

// A camera's 3 MB picture tells its date in its first kilobytes: the rest,
// its image, is never read.
TEST(Date_taken_test, CameraSizedPictureIsReadNoFurtherThanItsMetadata)
{
    Temp_directory folder;
    folder.Create_file("IMG_0001.jpg", testing::Camera_sized_jpeg("2023:05:01 14:32:10", 3 << 20));
    const std::uint64_t before = Bytes_read_by_this_process();
    const Date_taken taken = Read_date_taken(folder.File_path("IMG_0001.jpg"));
    const std::uint64_t read = Bytes_read_by_this_process() - before;
    EXPECT_EQ(taken.time, may_first);
    EXPECT_LE(read, std::uint64_t{128} << 10) << "bytes read";
}

// A HEIC as a phone's pictures arrive after exiftool dated it: its EXIF
// item, which Exiv2's own reader misses, is read through libheif. The
// picture is made by libheif's encoder and dated by exiftool, the
// reference. (Debian 12's heif-enc aborts in libaom on an AVIF, so the
// AVIF case, read by the same path, is left out.)
TEST(Date_taken_test, HeifPicturesDatedByExiftoolTellTheirDate)
{
    if (std::system("command -v convert heif-enc exiftool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs ImageMagick's convert, libheif's heif-enc and exiftool";
    Temp_directory folder;
    const std::string picture = folder.File_path("red.png");
    ASSERT_EQ(std::system(("convert -size 16x16 xc:red '" + picture + "'").c_str()), 0);
    const std::string dated = folder.File_path("IMG_0001.HEIC");
    ASSERT_EQ(std::system(("heif-enc -q 50 '" + picture + "' -o '" + dated +
                           "' >/dev/null 2>&1 && exiftool -q -overwrite_original "
                           "'-DateTimeOriginal=2023:05:01 14:32:10' '" +
                           dated + "'")
                              .c_str()),
              0);
    const Date_taken taken = Read_date_taken(dated);
    EXPECT_EQ(taken.fault, 0);
    EXPECT_EQ(taken.time, may_first);
    // Without a date, still none.
    const std::string undated = folder.File_path("IMG_0003.HEIC");
    ASSERT_EQ(std::system(("heif-enc -q 50 '" + picture + "' -o '" + undated + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(Read_date_taken(undated).fault, io_code::no_date_taken);
}

// A FIFO named like a photo would hold its reader until a writer came: it,
// a socket and a device are refused without being opened for reading, also
// behind a link.
TEST(Date_taken_test, FileThatIsNoRegularFileIsNeverRead)
{
    Temp_directory folder;
    ASSERT_EQ(mkfifo(folder.File_path("IMG_0002.jpg").c_str(), 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = folder.File_path("IMG_0003.jpg");
    ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
    socket_path.copy(address.sun_path, socket_path.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    std::filesystem::create_symlink(folder.File_path("IMG_0002.jpg"), folder.File_path("IMG_0004.jpg"));
    std::filesystem::create_symlink("/dev/zero", folder.File_path("IMG_0005.jpg"));
    for (const char* name : {"IMG_0002.jpg", "IMG_0003.jpg", "IMG_0004.jpg", "IMG_0005.jpg"})
        EXPECT_EQ(Read_date_taken(folder.File_path(name)).fault, io_code::not_a_regular_file) << name;
    close(listener);
}
#endif

}  // namespace
}  // namespace quillot
