# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, the licences of all that the Windows programs contain:
# Quillot's own, then those of the libraries linked in, as Debian's copyright
# files of the same releases give them (the build takes each library from
# Debian's source of the release the Linux program links).
set(parts
    "Quillot|${LICENSE}"
    "PCRE2 (regular expressions)|/usr/share/doc/libpcre2-8-0/copyright"
    "Exiv2 (photos' metadata)|/usr/share/doc/libexiv2-27/copyright"
    "Expat (Exiv2's XML parser)|/usr/share/doc/libexpat1/copyright"
    "mingw-w64 runtime|/usr/share/doc/mingw-w64-common/copyright"
    "GCC runtime libraries (libstdc++, libgcc, with the GCC Runtime Library Exception)|/usr/share/doc/gcc-mingw-w64-base/copyright")
set(text "Quillot for Windows contains the following works, under these licences.\n")
foreach(part IN LISTS parts)
    string(REPLACE "|" ";" part "${part}")
    list(GET part 0 name)
    list(GET part 1 file)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "No licence for ${name}: ${file} is missing")
    endif()
    file(READ "${file}" licence)
    string(APPEND text "\n\n==== ${name} ====\n\n${licence}")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
