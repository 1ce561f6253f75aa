// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/texts/translation.h"

#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quillot {

// The English catalogue as msgfmt compiled it from po/en.po, built into the
// program so that it speaks English wherever it is started from.
extern const unsigned char english_catalogue[];
extern const std::size_t english_catalogue_size;

namespace {

Language spoken = Language::french;
std::optional<Mo_catalogue> catalogue;

#ifndef _WIN32
std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

bool Is_c_locale(std::string_view locale)
{
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.";
}
#endif

}  // namespace

std::optional<Language> Language_named(std::string_view name)
{
    // The language is the name's first part: "en" of "en_GB.UTF-8@euro".
    const std::string_view code = name.substr(0, name.find_first_of("_.@-"));
    if (code == "fr")
        return Language::french;
    if (code == "en")
        return Language::english;
    return std::nullopt;
}

Language Language_of_user()
{
#ifdef _WIN32
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_ENGLISH)
        return Language::english;
    return Language::french;
#else
    std::string_view locale = Environment("LC_ALL");
    if (locale.empty())
        locale = Environment("LC_MESSAGES");
    if (locale.empty())
        locale = Environment("LANG");
    if (Is_c_locale(locale))
        return Language::french;
    // LANGUAGE lists languages by preference, separated by colons: the
    // first the program speaks wins.
    std::string_view preferred = Environment("LANGUAGE");
    while (!preferred.empty()) {
        const std::size_t colon = preferred.find(':');
        if (const auto language = Language_named(preferred.substr(0, colon)))
            return *language;
        preferred = colon == std::string_view::npos ? std::string_view() : preferred.substr(colon + 1);
    }
    return Language_named(locale).value_or(Language::french);
#endif
}

std::optional<Mo_catalogue> Catalogue_of(Language language)
{
    if (language == Language::english)
        return Mo_catalogue::Read(
            std::string_view(reinterpret_cast<const char*>(english_catalogue), english_catalogue_size));
    return std::nullopt;
}

void Speak(Language language)
{
    spoken = language;
    catalogue = Catalogue_of(language);
}

Language Spoken()
{
    return spoken;
}

std::string_view Translated(std::string_view french)
{
    if (!catalogue)
        return french;
    return catalogue->Find(french).value_or(french);
}

}  // namespace quillot
