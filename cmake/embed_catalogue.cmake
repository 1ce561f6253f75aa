# SPDX-License-Identifier: GPL-3.0-or-later
# Writes SOURCE, a C++ file that holds the bytes of the compiled catalogue
# MO as the array NAME (and NAME_size), so that the program carries its
# translations in itself.
file(READ "${MO}" bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
file(WRITE "${SOURCE}.new"
     "// Made by cmake/embed_catalogue.cmake from ${MO}.\n"
     "#include <cstddef>\n\n"
     "namespace quillot {\n\n"
     "extern const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
     "extern const std::size_t ${NAME}_size = ${size};\n\n"
     "}  // namespace quillot\n")
file(COPY_FILE "${SOURCE}.new" "${SOURCE}" ONLY_IF_DIFFERENT)
