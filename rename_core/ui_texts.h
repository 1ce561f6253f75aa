#pragma once

#include <string_view>

// What the windows say, on every system, as UTF-8: the captions, the names
// a screen reader reads, and the words around the run.
namespace quillot::ui_text {

inline constexpr std::string_view main_window_caption = "Renommer des fichiers dans un répertoire";
inline constexpr std::string_view directory_label = "Répertoire:";
inline constexpr std::string_view search_label = "Chercher:";
inline constexpr std::string_view replace_label = "Remplacer:";
inline constexpr std::string_view run_button = "Lancer";
// The rule's options, with the letter that Alt toggles each by marked "&".
inline constexpr std::string_view every_occurrence_option = "&Toutes les occurrences";
inline constexpr std::string_view ignore_case_option = "&Ignorer la casse";
inline constexpr std::string_view regular_expression_option = "&Expression régulière";
inline constexpr std::string_view credit_line = "© Quillot";
inline constexpr std::string_view undo_command = "Annuler le renommage";
inline constexpr std::string_view help_command = "Aide";
inline constexpr std::string_view found_list_name = "Fichiers trouvés";
inline constexpr std::string_view folder_tree_name = "Répertoires";
// A renamed row's tooltip, and the failed row's, before the new name.
inline constexpr std::string_view renamed_to = "Renommé en : ";
inline constexpr std::string_view not_renamed_to = "Pas renommé en : ";
// The tooltip of a row an undo could not give back, before the reason.
inline constexpr std::string_view not_given_back = "Pas remis à son ancien nom : ";

// The line under the list, that says what "Lancer" would do.
inline constexpr std::string_view no_file_will_be_renamed = "Aucun fichier ne sera renommé";
inline constexpr std::string_view one_file_will_be_renamed = "1 fichier sera renommé";
inline constexpr std::string_view files_will_be_renamed = " fichiers seront renommés";
inline constexpr std::string_view run_will_stop_at = ", puis le renommage s'arrêtera : ";
inline constexpr std::string_view one_file_not_reached = " (1 fichier non atteint)";
inline constexpr std::string_view files_not_reached = " fichiers non atteints";
inline constexpr std::string_view not_reached = "Non atteint : le renommage s'arrête avant ce fichier";
inline constexpr std::string_view folder_unreadable =
    "Aucun fichier ne sera renommé : le répertoire ne peut pas être lu";
// The second column of the found list.
inline constexpr std::string_view new_name_column = "Nouveau nom";

// The history of runs, and its window.
inline constexpr std::string_view history_command = "Historique des renommages…";
inline constexpr std::string_view history_window_caption = "Historique des renommages";
inline constexpr std::string_view history_list_name = "Renommages";
inline constexpr std::string_view undo_this_run = "Annuler ce renommage";
inline constexpr std::string_view clear_history = "Effacer l'historique";
inline constexpr std::string_view close_window = "Fermer";
inline constexpr std::string_view clear_history_question =
    "Effacer tout l'historique ? Les renommages qu'il garde ne pourront plus être annulés.";
// Beside a run's two texts, the options it was given.
inline constexpr std::string_view every_occurrence_said = "toutes les occurrences";
inline constexpr std::string_view ignore_case_said = "casse ignorée";
inline constexpr std::string_view regular_expression_said = "expression régulière";
inline constexpr std::string_view history_columns[] = {"Date", "Répertoire", "Remplacement", "Fichiers", "Annulé"};

inline constexpr std::string_view about_window_caption = "What About File Quillot.";
inline constexpr std::string_view about_line_1 =
    "Quillot est un programme qui renomme les fichiers en groupe d'un répertoire.";
inline constexpr std::string_view about_line_2 = "Sur une idée de Talmio : remplacer dans un répertoire donné,";
inline constexpr std::string_view about_line_3 =
    "Les noms de fichier correspondant à une recherche par une autre chaine de caractère.";
inline constexpr std::string_view about_credit_line = "Quillot, par son équipe : renommer en groupe, sans rien perdre.";

}  // namespace quillot::ui_text
