// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/texts/mo_catalogue.h"

#include <optional>
#include <string_view>

namespace quillot {

// The languages the program speaks. French is its own: its texts are
// written in it, and it is what an unset, C or unknown language gets.
enum class Language { french, english };

// The language a locale's name or a language code names ("en_GB.UTF-8",
// "en", "fr_CA@euro"), if the program speaks it.
std::optional<Language> Language_named(std::string_view name);

// The language the user's platform asks for: on Linux as gettext reads the
// environment (LANGUAGE's list first, unless the locale is C; then LC_ALL,
// LC_MESSAGES, LANG), on Windows the user's language of the interface.
Language Language_of_user();

// From now on, every text is said in language. Called once at start, before
// any thread is made: the texts read it without a lock.
void Speak(Language language);
Language Spoken();

// The catalogue of language's texts, built into the program; none for French,
// the texts' own language.
std::optional<Mo_catalogue> Catalogue_of(Language language);

// A text written in French, in the language spoken: the catalogue's entry,
// or the French text where the catalogue has none.
std::string_view Translated(std::string_view french);

}  // namespace quillot
