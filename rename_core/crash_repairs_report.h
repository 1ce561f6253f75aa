#pragma once

#include "rename_core/file_system.h"
#include "rename_core/run_window.h"

#include <string>
#include <string_view>

namespace quillot {

// Heads the lines that say what a run or undo killed in the folder had left
// half done and what was put right before the listing.
inline constexpr std::string_view crash_repairs_heading =
    "Un renommage interrompu avait laissé des fichiers en chemin ; remis en ordre avant la liste :";

inline constexpr std::string_view without_journal_text =
    "Des fichiers ont été renommés sans journal de reprise (le dossier d'état ne peut pas être écrit) : un arrêt "
    "brutal en plein renommage laisserait des fichiers en chemin, à remettre à la main";

// What the opening of the folder put right, as lines to add to a box (each
// after a line break), and whether a rename went without a journal; empty
// when there is nothing to say, or no folder.
std::string Crash_repairs_text(const Open_folder* folder);

// A run or undo that ends without its count box still tells what it put
// right, in a box of its own.
void Tell_crash_repairs(Run_window& window, const Open_folder* folder);

}  // namespace quillot
