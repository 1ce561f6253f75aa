// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <string_view>

// The program's texts are bytes (file names, paths, messages); Qt shows
// them as UTF-8. These two are the only crossings between the two.
inline QString Text_of(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string Bytes_of(const QString& text)
{
    return text.toStdString();
}
