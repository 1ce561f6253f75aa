// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/heif_exif.h"

#include "rename_core/system/regular_file.h"
#include "rename_core/texts/io_error.h"

#include <libheif/heif.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace quillot {

namespace {

// libheif reads through these, at the position they keep.
struct Reading {
    // The file is held by reference, so it must outlive the libheif context that reads through it.
    const Regular_file& file;
    std::int64_t position = 0;
};

std::int64_t Position_of(void* reading)
{
    return static_cast<Reading*>(reading)->position;
}

// A short read still advances the position, but it returns 1, as a read fault does; only a read of
// all size bytes returns 0.
int Read_from(void* data, std::size_t size, void* reading)
{
    Reading& at = *static_cast<Reading*>(reading);
    try {
        const std::size_t read = at.file.Read_at(static_cast<std::uint64_t>(at.position), data, size);
        at.position += static_cast<std::int64_t>(read);
        return read == size ? 0 : 1;
    } catch (const Io_error&) {
        return 1;
    }
}

// Moving to exactly the file's size is allowed, so the position may sit at its end; a negative
// position or one past the end is refused with 1.
int Seek_to(std::int64_t position, void* reading)
{
    Reading& at = *static_cast<Reading*>(reading);
    if (position < 0 || static_cast<std::uint64_t>(position) > at.file.Size())
        return 1;
    at.position = position;
    return 0;
}

// The file is already whole on disk, so any size within it is reached at once, and any larger one
// lies beyond its end.
heif_reader_grow_status Wait_for_size(std::int64_t size, void* reading)
{
    return static_cast<std::uint64_t>(size) <= static_cast<Reading*>(reading)->file.Size()
               ? heif_reader_grow_status_size_reached
               : heif_reader_grow_status_size_beyond_eof;
}

struct Context_freer {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct Handle_freer {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};

}  // namespace

// A file shorter than 12 bytes, or one whose read fails, counts as not HEIF instead of raising.
bool Is_heif(const Regular_file& file)
{
    std::uint8_t start[12] = {};
    try {
        if (file.Read_at(0, start, sizeof start) != sizeof start)
            return false;
    } catch (const Io_error&) {
        return false;
    }
    return heif_check_filetype(start, sizeof start) == heif_filetype_yes_supported;
}

std::optional<std::string> Heif_exif_block(const Regular_file& file)
{
    // The reader holds only the callbacks, so one static copy serves every call; each call's own
    // state goes through &reading.
    static const heif_reader reader{1, Position_of, Read_from, Seek_to, Wait_for_size};
    Reading reading{file};
    const std::unique_ptr<heif_context, Context_freer> context(heif_context_alloc());
    if (!context || heif_context_read_from_reader(context.get(), &reader, &reading, nullptr).code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return std::nullopt;
    const std::unique_ptr<heif_image_handle, Handle_freer> handle(primary);
    heif_item_id id = 0;
    // At most one ID is asked for, so only the first Exif block is read, and a handle with none
    // returns nothing.
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) != 1)
        return std::nullopt;
    std::string block(heif_image_handle_get_metadata_size(handle.get(), id), '\0');
    // The size check comes before the offset is read, so block.size() - 4 below cannot wrap
    // around.
    if (heif_image_handle_get_metadata(handle.get(), id, block.data()).code != heif_error_Ok || block.size() < 4)
        return std::nullopt;
    // The item starts with the offset, big-endian, from its fifth byte to
    // the TIFF header (past an "Exif\0\0" where it has one).
    const std::uint32_t offset = (std::uint32_t{static_cast<unsigned char>(block[0])} << 24) |
                                 (std::uint32_t{static_cast<unsigned char>(block[1])} << 16) |
                                 (std::uint32_t{static_cast<unsigned char>(block[2])} << 8) |
                                 std::uint32_t{static_cast<unsigned char>(block[3])};
    // With a 20-byte block starting with offset 6, as after "Exif\0\0", the TIFF data starts at
    // byte 10; an offset of 17 would pass the end and is refused.
    if (offset > block.size() - 4)
        return std::nullopt;
    // An offset of exactly size - 4 passes the check and yields an empty string, not nothing.
    return block.substr(4 + offset);
}

}  // namespace quillot
