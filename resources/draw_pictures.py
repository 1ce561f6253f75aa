#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's pictures as XPM files: the application icon (32 x 32,
16 colours, and every size of the desktop's icon theme, as PNG and SVG), the
help glyph (23 x 22), the folder tree's leaf (14 x 14) and the found list's
marks for a renamed row and a failed one (12 x 12), each also at twice the
size for screens scaled by two.
Run it from this folder after changing a drawing; the XPM files are kept in
the repository and compiled into the program."""

import math
import os
import struct
import zlib


def canvas(width, height):
    return [[' '] * width for _ in range(height)]


def fill_rect(picture, left, top, right, bottom, key):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            picture[y][x] = key


def write_xpm(path, name, picture, palette):
    height, width = len(picture), len(picture[0])
    lines = [f'"{width} {height} {len(palette)} 1",']
    lines += [f'"{key} c {colour}",' for key, colour in palette.items()]
    lines += [f'"{"".join(row)}",' for row in picture]
    lines[-1] = lines[-1].rstrip(',')
    with open(path, 'w') as out:
        out.write(f'/* XPM */\nstatic const char *{name}[] = {{\n' + '\n'.join(lines) + '\n};\n')


def rgba(palette):
    return {key: (0, 0, 0, 0) if value == 'None' else
            (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
            for key, value in palette.items()}


def resampled(picture, palette, size):
    """The picture at size x size pixels, as RGBA rows: whole enlargements
    keep each pixel a square block, so that they stay as crisp as the
    original; other sizes average the area each new pixel covers."""
    colours = rgba(palette)
    source = len(picture)
    if size % source == 0:
        scale = size // source
        return [[colours[key] for key in row for _ in range(scale)] for row in picture for _ in range(scale)]
    step = source / size
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            total, weights = [0.0] * 4, 0.0
            top, left = y * step, x * step
            for sy in range(int(top), min(source, math.ceil(top + step))):
                for sx in range(int(left), min(source, math.ceil(left + step))):
                    weight = ((min(sy + 1, top + step) - max(sy, top)) *
                              (min(sx + 1, left + step) - max(sx, left)))
                    r, g, b, a = colours[picture[sy][sx]]
                    # Premultiplied, so that transparent pixels add no colour.
                    for channel, value in enumerate((r * a, g * a, b * a, a)):
                        total[channel] += weight * value
                    weights += weight
            alpha = total[3] / weights
            row.append(tuple(round(total[c] / total[3]) if total[3] else 0 for c in range(3)) + (round(alpha),))
        rows.append(row)
    return rows


def write_png(path, picture, palette, size):
    pixels = resampled(picture, palette, size)
    rows = [b'\x00' + b''.join(bytes(pixel) for pixel in row) for row in pixels]
    height, width = size, size

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(b''.join(rows), 9)))
        out.write(chunk(b'IEND', b''))


def write_ico(path, pictures):
    """A Windows icon file holding each (picture, palette, width, height) as a
    32-bit image with its alpha, bottom row first, and its AND mask."""
    images = []
    for picture, palette, width, height in pictures:
        if len(picture) == height and len(picture[0]) == width:
            colours = rgba(palette)
            pixels = [[colours[key] for key in row] for row in picture]
        else:
            pixels = resampled(picture, palette, width)
        xor = b''.join(bytes((b, g, r, a)) for row in reversed(pixels) for r, g, b, a in row)
        mask_row_bytes = (width + 31) // 32 * 4
        mask = b''
        for row in reversed(pixels):
            bits = 0
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits |= 1 << (mask_row_bytes * 8 - 1 - x)
            mask += bits.to_bytes(mask_row_bytes, 'big')
        header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((width, height, header + xor + mask))
    offset = 6 + 16 * len(images)
    directory, data = b'', b''
    for width, height, image in images:
        directory += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    with open(path, 'wb') as out:
        out.write(struct.pack('<HHH', 0, 1, len(images)) + directory + data)


def application_icon():
    """A sheet of paper with a quill writing across it."""
    palette = {' ': 'None', 'k': '#000000', 'w': '#FFFFFF', 'g': '#C0C0C0', 'd': '#808080',
               'b': '#000080', 'y': '#FFFF00', 'o': '#808000', 'r': '#800000'}
    picture = canvas(32, 32)
    fill_rect(picture, 5, 2, 22, 29, 'k')
    fill_rect(picture, 6, 3, 21, 28, 'w')
    fill_rect(picture, 23, 4, 24, 30, 'd')
    fill_rect(picture, 7, 30, 24, 30, 'd')
    for top in range(7, 27, 4):
        fill_rect(picture, 8, top, 18, top, 'g')
    # The quill: a feather from the top right down to a nib on the sheet.
    for step in range(22):
        x, y = 29 - step, 2 + step
        for width in range(-2, 3) if step < 14 else range(-1, 2):
            picture[y][min(31, max(0, x + width))] = 'y' if abs(width) < 2 else 'o'
        picture[y][x] = 'r'
    picture[24][7] = picture[25][6] = 'b'
    picture[26][5] = 'k'
    return picture, palette


def help_glyph(scale):
    """A blue disc bearing a white question mark, its disc drawn anew at
    each scale so that its edge stays smooth."""
    palette = {' ': 'None', 'b': '#0000FF', 'n': '#000080', 'w': '#FFFFFF'}
    picture = canvas(23 * scale, 22 * scale)
    cx, cy, radius = (11 + 0.5) * scale - 0.5, (10.5 + 0.5) * scale - 0.5, 10 * scale
    for y in range(22 * scale):
        for x in range(23 * scale):
            distance = math.hypot(x - cx, y - cy)
            if distance <= radius - scale:
                picture[y][x] = 'b'
            elif distance <= radius:
                picture[y][x] = 'n'
    mark = ["  www  ",
            " ww ww ",
            " w   ww",
            "     ww",
            "    ww ",
            "   ww  ",
            "   ww  ",
            "       ",
            "   ww  ",
            "   ww  "]
    for row, text in enumerate(mark):
        for column, key in enumerate(text):
            if key == 'w':
                fill_rect(picture, (8 + column) * scale, (5 + row) * scale,
                          (9 + column) * scale - 1, (6 + row) * scale - 1, 'w')
    return picture, palette


def folder_leaf():
    """A closed yellow folder."""
    palette = {' ': 'None', 'k': '#000000', 'y': '#FFFF00', 'o': '#808000', 'w': '#FFFFFF'}
    picture = canvas(14, 14)
    fill_rect(picture, 1, 2, 5, 3, 'k')
    fill_rect(picture, 2, 3, 4, 3, 'y')
    fill_rect(picture, 0, 4, 12, 12, 'k')
    fill_rect(picture, 1, 5, 11, 11, 'y')
    fill_rect(picture, 1, 5, 11, 5, 'w')
    fill_rect(picture, 13, 5, 13, 12, 'o')
    fill_rect(picture, 1, 13, 13, 13, 'o')
    return picture, palette


def renamed_mark():
    """A green tick: the row's file carries its new name."""
    palette = {' ': 'None', 'g': '#008000', 'l': '#00C000'}
    picture = canvas(12, 12)
    tick = [(1, 6), (2, 7), (3, 8), (4, 9), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4), (10, 3)]
    for x, y in tick:
        picture[y][x] = picture[y - 1][x] = 'g'
        picture[y - 2][x] = 'l'
    return picture, palette


def error_mark():
    """A red disc bearing a white cross: the row's file could not be renamed."""
    palette = {' ': 'None', 'r': '#C00000', 'w': '#FFFFFF'}
    picture = canvas(12, 12)
    for y in range(12):
        for x in range(12):
            if math.hypot(x - 5.5, y - 5.5) <= 5.6:
                picture[y][x] = 'r'
    for step in range(3, 9):
        picture[step][step] = picture[step][11 - step] = 'w'
    return picture, palette


def write_svg(path, picture, palette):
    """The picture as squares, one run of same-coloured pixels a rectangle:
    sharp at any size."""
    height, width = len(picture), len(picture[0])
    shapes = []
    for y, row in enumerate(picture):
        x = 0
        while x < width:
            key = row[x]
            run = 1
            while x + run < width and row[x + run] == key:
                run += 1
            if palette[key] != 'None':
                shapes.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" fill="{palette[key]}"/>')
            x += run
    with open(path, 'w') as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                  f'viewBox="0 0 {width} {height}" shape-rendering="crispEdges">\n' + '\n'.join(shapes) + '\n</svg>\n')


def doubled(picture_and_palette):
    """Every pixel a 2 x 2 block: the picture for screens at twice the scale."""
    picture, palette = picture_and_palette
    return [[key for key in row for _ in range(2)] for row in picture for _ in range(2)], palette


ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

if __name__ == '__main__':
    icon = application_icon()
    write_xpm('quillot_icon.xpm', 'quillot_icon', *icon)
    for size in ICON_SIZES:
        os.makedirs(f'icons/{size}x{size}', exist_ok=True)
        write_png(f'icons/{size}x{size}/quillot.png', *icon, size)
    os.makedirs('icons/scalable', exist_ok=True)
    write_svg('icons/scalable/quillot.svg', *icon)
    # The Windows program's icon, in every size Explorer and the task bar ask for.
    write_ico('quillot.ico', [(*icon, size, size) for size in (16, 20, 24, 32, 40, 48, 64, 128, 256)])
    write_xpm('help_glyph.xpm', 'help_glyph', *help_glyph(1))
    write_ico('help_glyph.ico', [(*help_glyph(1), 23, 22), (*help_glyph(2), 46, 44)])
    write_xpm('help_glyph@2x.xpm', 'help_glyph_2x', *help_glyph(2))
    for name, drawing in (('folder_leaf', folder_leaf), ('renamed_mark', renamed_mark), ('error_mark', error_mark)):
        write_xpm(f'{name}.xpm', name, *drawing())
        write_xpm(f'{name}@2x.xpm', f'{name}_2x', *doubled(drawing()))
        size = len(drawing()[0])
        write_ico(f'{name}.ico', [(*drawing(), size, size), (*doubled(drawing()), size * 2, size * 2)])
