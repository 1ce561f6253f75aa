// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quillot::testing {

// The smallest JPEG files Exiv2 reads as such, made byte by byte: a start
// of image, an EXIF block (APP1) where asked, an end of image.

inline void Append_16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

inline void Append_32(std::string& out, std::uint32_t value)
{
    Append_16(out, value & 0xffff);
    Append_16(out, value >> 16);
}

// A JPEG whose EXIF block holds, in its EXIF sub-IFD, each tag given with
// its ASCII value (0x9003 DateTimeOriginal, 0x9004 DateTimeDigitized).
inline std::string Jpeg_with_exif(const std::vector<std::pair<unsigned, std::string>>& tags)
{
    // TIFF, little-endian: IFD0 with one entry pointing at the EXIF IFD.
    std::string tiff = "II";
    Append_16(tiff, 42);
    Append_32(tiff, 8);
    Append_16(tiff, 1);
    Append_16(tiff, 0x8769);
    Append_16(tiff, 4);  // LONG
    Append_32(tiff, 1);
    const std::uint32_t exif_ifd = 8 + 2 + 12 + 4;
    Append_32(tiff, exif_ifd);
    Append_32(tiff, 0);
    const std::uint32_t values = exif_ifd + 2 + 12 * static_cast<std::uint32_t>(tags.size()) + 4;
    std::string data;
    Append_16(tiff, static_cast<unsigned>(tags.size()));
    for (const auto& [tag, value] : tags) {
        Append_16(tiff, tag);
        Append_16(tiff, 2);  // ASCII
        Append_32(tiff, static_cast<std::uint32_t>(value.size() + 1));
        Append_32(tiff, values + static_cast<std::uint32_t>(data.size()));
        data += value;
        data += '\0';
    }
    Append_32(tiff, 0);
    tiff += data;
    std::string jpeg = "\xff\xd8\xff\xe1";
    const std::size_t length = 2 + 6 + tiff.size();
    jpeg += static_cast<char>(length >> 8);
    jpeg += static_cast<char>(length & 0xff);
    jpeg += std::string("Exif\0\0", 6);
    jpeg += tiff;
    return jpeg + "\xff\xd9";
}

// A JPEG whose XMP block (APP1) holds the packet: its properties, given as
// attributes of one rdf:Description.
inline std::string Jpeg_with_xmp(const std::string& properties)
{
    const std::string packet =
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:exif='http://ns.adobe.com/exif/1.0/' "
        "xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' xmlns:xmp='http://ns.adobe.com/xap/1.0/' " +
        properties + "/></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
    const std::string signature("http://ns.adobe.com/xap/1.0/\0", 29);
    const std::size_t length = 2 + signature.size() + packet.size();
    std::string jpeg = "\xff\xd8\xff\xe1";
    jpeg += static_cast<char>(length >> 8);
    jpeg += static_cast<char>(length & 0xff);
    return jpeg + signature + packet + "\xff\xd9";
}

// A picture as a camera writes it: its EXIF block first, then an image of
// about size bytes (a start of scan and its data).
inline std::string Camera_sized_jpeg(const std::string& date, std::size_t size)
{
    std::string jpeg = Jpeg_with_exif({{0x9003, date}});
    jpeg.resize(jpeg.size() - 2);
    jpeg += std::string("\xff\xda\x00\x02", 4);
    jpeg += std::string(size, '\x55');
    return jpeg + "\xff\xd9";
}

inline std::string Jpeg_without_exif()
{
    return std::string("\xff\xd8\xff\xe0\x00\x10JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xd9", 22);
}

}  // namespace quillot::testing
