// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace quillot {

class Regular_file;

// True when the file starts as a HEIF file does (HEIC, AVIF: an ISO BMFF
// "ftyp" box of a brand libheif reads).
bool Is_heif(const Regular_file& file);

// The TIFF bytes of a HEIF file's EXIF item, read by libheif (the item's
// header, its offset to the TIFF header, taken off); nothing where it has
// none or libheif cannot read the file. libheif reads the file's boxes and
// that item, never its image.
std::optional<std::string> Heif_exif_block(const Regular_file& file);

}  // namespace quillot
