#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a text the program says has no entry in a catalogue: every
# string of ui_texts.h is extracted as gettext's xgettext reads C++, and
# msgcmp checks that each catalogue translates every one of them.
# Usage: check_catalogues.sh TEXTS_HEADER PO_FOLDER WORK_FOLDER
set -eu
texts=$1 po=$2 work=$3
export LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$work"
xgettext --language=C++ --extract-all --from-code=UTF-8 --no-location --package-name=Quillot \
    -o "$work/quillot.pot" "$texts" 2>/dev/null
for catalogue in "$po"/*.po; do
    msgcmp "$catalogue" "$work/quillot.pot"
done
