// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/texts/translation.h"

#include <cstdint>
#include <string>
#include <string_view>

// Everything the program says, on every system, as UTF-8: the captions, the
// names a screen reader reads, the boxes, the errors and the history; each
// text once, here, written in French and said in the language spoken
// (po/ holds the catalogues).
namespace quillot::ui_text {

// A text as the program writes it, in French, and as it says it: in the
// language spoken, looked up each time it is said.
class Text {
public:
    constexpr Text(const char* french) : french_(french) {}
    operator std::string_view() const { return Translated(french_); }
    constexpr std::string_view French() const { return french_; }
    friend bool operator==(const Text& text, std::string_view said) { return std::string_view(text) == said; }

private:
    std::string_view french_;
};

inline constexpr Text main_window_caption = "Renommer des fichiers dans un répertoire";
inline constexpr Text directory_label = "Répertoire:";
inline constexpr Text search_label = "Chercher:";
inline constexpr Text replace_label = "Remplacer:";
inline constexpr Text run_button = "Lancer";
// The rule's options, with the letter that Alt toggles each by marked "&".
inline constexpr Text every_occurrence_option = "&Toutes les occurrences";
inline constexpr Text ignore_case_option = "&Ignorer la casse";
inline constexpr Text regular_expression_option = "&Expression régulière";
inline constexpr Text fields_option = "&Numéros et dates";
// The two lists after the options, and their choices in the order of the
// engine's Name_case and Name_part.
inline constexpr Text case_label = "&Casse :";
inline constexpr Text case_choices[] = {"inchangée", "minuscules", "MAJUSCULES", "Première Lettre De Chaque Mot",
                                        "Première lettre du nom"};
inline constexpr Text part_label = "&Partie du nom :";
inline constexpr Text part_choices[] = {"le nom entier", "le nom sans l'extension", "l'extension seule"};
// The order the counter numbers the files in, in the engine's Counter_order.
inline constexpr Text counter_order_label = "&Ordre des numéros :";
inline constexpr Text counter_order_choices[] = {"nom",
                                                 "nom, décroissant",
                                                 "date de modification",
                                                 "date de modification, décroissante",
                                                 "date de prise de vue",
                                                 "date de prise de vue, décroissante",
                                                 "taille",
                                                 "taille, décroissante",
                                                 "ordre du dossier"};
inline constexpr Text credit_line = "© Quillot";
inline constexpr Text undo_command = "Annuler le renommage";
inline constexpr Text help_command = "Aide";
inline constexpr Text found_list_name = "Fichiers trouvés";
inline constexpr Text folder_tree_name = "Répertoires";
// A renamed row's tooltip, and the failed row's, before the new name.
inline constexpr Text renamed_to = "Renommé en : ";
inline constexpr Text not_renamed_to = "Pas renommé en : ";
// The tooltip of a row an undo could not give back, before the reason.
inline constexpr Text not_given_back = "Pas remis à son ancien nom : ";

// The line under the list, that says what "Lancer" would do.
inline constexpr Text no_file_will_be_renamed = "Aucun fichier ne sera renommé";
inline constexpr Text one_file_will_be_renamed = "1 fichier sera renommé";
inline constexpr Text files_will_be_renamed = " fichiers seront renommés";
inline constexpr Text new_name_hides_the_file = "Le nouveau nom commence par un point : le fichier sera caché";
inline constexpr Text one_found_keeps_its_name = ", 1 fichier trouvé garde son nom";
inline constexpr Text found_keep_their_name = " fichiers trouvés gardent leur nom";
inline constexpr Text run_will_stop_at = ", puis le renommage s'arrêtera : ";
// The rows keep the listing's order; the run's own may differ.
inline constexpr Text renamed_in_an_order_that_frees_names = " (chacun après celui qui lui libère son nom)";
// The same when the first file found is where it stops.
inline constexpr Text run_will_stop_at_first = "Le renommage s'arrêtera dès le premier fichier : ";
inline constexpr Text one_file_not_reached = " (1 fichier non atteint)";
inline constexpr Text files_not_reached = " fichiers non atteints";
inline constexpr Text not_reached = "Non atteint : le renommage s'arrête avant ce fichier";
// While the first rows show and the rest of the folder is decided.
inline constexpr Text preview_being_counted = "Décompte des fichiers à renommer…";
inline constexpr Text folder_unreadable = "Aucun fichier ne sera renommé : le répertoire ne peut pas être lu";
// The second column of the found list.
inline constexpr Text new_name_column = "Nouveau nom";

// The history of runs, and its window.
inline constexpr Text history_command = "Historique des renommages…";
inline constexpr Text history_shortcut = "Ctrl+Maj+H";
inline constexpr Text history_window_caption = "Historique des renommages";
inline constexpr Text history_list_name = "Renommages";
inline constexpr Text undo_this_run = "Annuler ce renommage";
inline constexpr Text clear_history = "Effacer l'historique";
inline constexpr Text close_window = "Fermer";
inline constexpr Text clear_history_question =
    "Effacer tout l'historique ? Les renommages qu'il garde ne pourront plus être annulés.";
// Beside a run's two texts, the options it was given.
inline constexpr Text every_occurrence_said = "toutes les occurrences";
inline constexpr Text ignore_case_said = "casse ignorée";
inline constexpr Text regular_expression_said = "expression régulière";
inline constexpr Text fields_said = "numéros et dates";
inline constexpr Text cases_said[] = {"", "en minuscules", "en majuscules", "chaque mot en capitale",
                                      "première lettre en capitale"};
inline constexpr Text parts_said[] = {"", "nom sans l'extension", "extension seule"};
inline constexpr Text orders_said[] = {"",
                                       "numéros par nom décroissant",
                                       "numéros par date de modification",
                                       "numéros par date de modification décroissante",
                                       "numéros par date de prise de vue",
                                       "numéros par date de prise de vue décroissante",
                                       "numéros par taille",
                                       "numéros par taille décroissante",
                                       "numéros dans l'ordre du dossier"};
inline constexpr Text history_columns[] = {"Date", "Répertoire", "Remplacement", "Fichiers", "Annulé"};

// The run's and the undo's boxes.
inline constexpr Text count_message_text = "Number of file rename : ";
inline constexpr Text undo_message_text = "Nombre de fichiers remis à leur ancien nom : ";
inline constexpr Text count_message_caption = "Quillot";
inline constexpr Text one_not_given_back = "1 fichier n'a pas pu l'être (marqué d'une croix)";
inline constexpr Text many_not_given_back = " fichiers n'ont pas pu l'être (marqués d'une croix)";
inline constexpr Text folder_changed =
    "Le répertoire renommé n'est plus à sa place : rien n'a été remis à son ancien nom";
inline constexpr Text unknown_error = "Erreur inconnue";

// What a failure on a file was, in plain words, around the file's name.
inline constexpr Text io_error_before_code = "Erreur E/S ";
inline constexpr Text name_taken = " existe déjà";
inline constexpr Text new_name_of = "Le nouveau nom de ";
inline constexpr Text would_be_too_long = " serait trop long";
// The messages of the error table's codes that have words of their own.
inline constexpr Text file_not_found = "Fichier introuvable";
inline constexpr Text invalid_file_name = "Nom de fichier incorrect";
inline constexpr Text too_many_open_files = "Trop de fichiers ouverts";
inline constexpr Text access_denied = "Accès au fichier refusé";
inline constexpr Text read_past_end = "Lecture au-delà de la fin de fichier";
inline constexpr Text disk_full = "Disque plein";
inline constexpr Text invalid_numeric_input = "Saisie numérique incorrecte";
inline constexpr Text not_the_renamed_file = "Ce n'est plus le fichier que le renommage a renommé";
inline constexpr Text folder_not_in_place =
    "Le répertoire n'est plus à sa place : un autre programme l'a déplacé ou remplacé pendant le renommage";
inline constexpr Text long_name_on_unsafe_driver =
    "Le pilote de ce disque (fusefat) perd les fichiers renommés vers ou depuis un nom long : montez-le avec le "
    "pilote FAT du système (mount -t vfat) pour ce renommage";
inline constexpr Text match_limit_reached =
    "Chercher dans ce nom demande trop de calcul : l'expression régulière n'y est pas appliquée";
inline constexpr Text no_date_taken = "Pas de date de prise de vue";
inline constexpr Text bad_date_taken = "La date de prise de vue n'est pas une date";
inline constexpr Text counter_negative = "Le compteur serait négatif";
inline constexpr Text counter_too_wide = "Le compteur aurait plus de 18 chiffres";
inline constexpr Text not_a_regular_file = "Ce n'est pas un fichier ordinaire";
// The same, naming the file.
inline constexpr Text has_no_date_taken = " n'a pas de date de prise de vue";
inline constexpr Text date_taken_of = "La date de prise de vue de ";
inline constexpr Text is_no_date = " n'est pas une date";
inline constexpr Text counter_of = "Le compteur de ";
inline constexpr Text would_be_negative = " serait négatif";
inline constexpr Text would_be_too_wide = " aurait plus de 18 chiffres";
#ifdef _WIN32
inline constexpr Text is_a_name_the_system_refuses =
    " est un nom que Windows refuse : un nom réservé (CON, NUL, COM1…), un point ou une espace à la fin, ou un "
    "caractère interdit";
#else
inline constexpr Text is_a_name_the_system_refuses =
    " est un nom que ce système de fichiers refuse (un caractère qu'il ne connaît pas)";
#endif
inline constexpr Text is_no_file_name =
    " ne peut pas être le nom d'un fichier dans son répertoire («\u00a0.\u00a0», «\u00a0..\u00a0» ou un nom avec "
    "«\u00a0/\u00a0»)";
inline constexpr Text is_held_by_another_program =
    " est ouvert par un autre programme, qui ne le partage pas : fermez-le, puis lancez à nouveau";
inline constexpr Text is_not_a_regular_file =
    " n'est pas un fichier ordinaire (un tube, une socket, un périphérique) : rien n'y est lu";

// A search text or a replacement that makes no rule, and where.
inline constexpr Text bad_expression = "L'expression régulière est incorrecte ";
inline constexpr Text bad_replacement = "Le remplacement est incorrect ";
inline constexpr Text search_not_utf8 =
    "«\u00a0Ignorer la casse\u00a0» ne compare que des lettres : le texte cherché n'est pas de l'UTF-8 ";
inline constexpr Text at_the_end = "à la fin";
inline constexpr Text at_character = "au caractère ";
inline constexpr Text bad_group_reference = "une référence s'écrit $N, ${N}, $nom ou ${nom}, et $$ pour un dollar";
inline constexpr Text no_such_group = "l'expression n'a pas ce groupe";
inline constexpr Text lone_closing_brace = "une accolade fermante seule (}} pour une accolade)";
inline constexpr Text field_not_closed = "une accolade ouverte n'est pas fermée ({{ pour une accolade)";
inline constexpr Text bad_counter = "le compteur s'écrit {n}, {n:DÉBUT} ou {n:DÉBUT:PAS}, de 18 chiffres au plus";
inline constexpr Text bad_date_format = "un format de date ne connaît que %Y %y %m %d %H %M %S %j et %%";
inline constexpr Text empty_date_format = "un format de date ne peut pas être vide";
inline constexpr Text unknown_field = "champ inconnu (les champs sont {n}, {date}, {taken}, {name} et {ext})";

// What the opening of a folder put right of a killed run.
inline constexpr Text crash_repairs_heading =
    "Un renommage interrompu avait laissé des fichiers en chemin ; remis en ordre avant la liste :";
inline constexpr Text without_journal_text =
    "Des fichiers ont été renommés sans journal de reprise (le dossier d'état ne peut pas être écrit) : un arrêt "
    "brutal en plein renommage laisserait des fichiers en chemin, à remettre à la main";
inline constexpr Text took_back_the_name = " a repris le nom ";
inline constexpr Text renaming_to = " : renommage en ";
inline constexpr Text finished = " achevé";
inline constexpr Text empty_file = "fichier vide ";
inline constexpr Text reserved_for = ", réservé pour ";
inline constexpr Text removed = ", retiré";
inline constexpr Text stays_under_this_name = " reste sous ce nom : ";
inline constexpr Text and_its_new_name_are_taken = " et son nouveau nom sont pris";

// What Ctrl+Z and the history say of a run they cannot take back.
inline constexpr Text nothing_to_take_back_text = "Aucun renommage à annuler";
inline constexpr Text run_not_recorded =
    "Rien n'est renommé : l'historique ne peut pas être écrit, et sans lui ce renommage ne pourrait pas être annulé";
inline constexpr Text history_folder_is = "L'historique est dans ";
inline constexpr Text record_unreadable = "L'enregistrement de ce renommage est illisible : il ne peut pas être annulé";
inline constexpr Text run_held_elsewhere = "Ce renommage est en cours dans une autre fenêtre de Quillot";
inline constexpr Text no_such_run = "L'historique n'a pas de renommage ";
inline constexpr Text yes = "&Oui";
inline constexpr Text no = "&Non";
inline constexpr Text record_busy =
    "L'enregistrement de ce renommage est ouvert par un autre programme : il ne peut pas être annulé pour "
    "l'instant";
// The history window's columns for a run.
inline constexpr Text opened_by_another_program = "ouvert par un autre programme";
inline constexpr Text cannot_be_taken_back_now = "ne peut pas être annulé pour l'instant";
inline constexpr Text unreadable = "illisible";
#ifdef _WIN32
inline constexpr Text of_other_system = "fait sous Linux : ne s'annule que là";
#else
inline constexpr Text of_other_system = "fait sous Windows : ne s'annule que là";
#endif
inline constexpr Text cannot_be_taken_back = "ne peut pas être annulé";
inline constexpr Text going_on = " (en cours)";
inline constexpr Text or_more_cut_short = " ou plus (interrompu)";
inline constexpr Text taken_back_words[] = {"non", "en partie", "oui"};

// A file that a rename could neither finish nor take back.
inline constexpr Text now_under_the_name = " est maintenant sous le nom ";
inline constexpr Text old_and_new_names_taken =
    " : son ancien et son nouveau nom sont pris. Il reprendra son nom au prochain lancement dans ce répertoire.";

// The command line's usage, after the program's name; a word it does not know.
inline constexpr Text unknown_option = "Option inconnue : ";
inline constexpr Text unknown_language = "Langue inconnue (fr ou en) : ";
inline constexpr Text no_graphical_session =
    "Quillot a besoin d'une session graphique : aucun écran trouvé (DISPLAY n'est pas défini).";
inline constexpr Text usage_start = "Usage : ";
inline constexpr Text usage_rest =
    " [--lang LANGUE] [--] [RÉPERTOIRE]\n"
    "Renomme en groupe les fichiers d'un répertoire : la première occurrence du texte\n"
    "cherché dans leur nom est remplacée.\n"
    "  RÉPERTOIRE     ouvre la fenêtre sur ce répertoire (un fichier : son répertoire)\n"
    "  --lang LANGUE  parle cette langue (fr ou en) plutôt que celle du système\n"
    "  --             la suite est le répertoire, même s'il commence par «\u00a0-\u00a0»\n"
    "  --help         affiche cette aide\n"
    "  --version      affiche la version\n";

// The terminal's program: its usage after its name, and what it says.
inline constexpr Text cli_usage_rest =
    " [OPTIONS] CHERCHER REMPLACER [RÉPERTOIRE]\n"
    "Montre ce que «\u00a0Lancer\u00a0» ferait dans le répertoire (le répertoire courant par\n"
    "défaut) : un fichier par ligne, son nom puis son nouveau nom ; rien ne change.\n"
    "  -x, --execute        renomme, et garde le renommage dans l'historique\n"
    "  -a, --all            toutes les occurrences\n"
    "  -i, --ignore-case    ignorer la casse\n"
    "  -e, --regex          expression régulière\n"
    "  -n, --fields         numéros et dates : {n}, {date}, {taken}, {name}, {ext}\n"
    "  --case CASSE         lower, upper, words ou first (chaque mot, première lettre)\n"
    "  --part PARTIE        stem (le nom sans l'extension) ou extension\n"
    "  --sort ORDRE         l'ordre des numéros : name (par défaut), modified, taken,\n"
    "                       size ou listing (l'ordre du dossier)\n"
    "  --reverse            les numéros dans l'ordre décroissant\n"
    "  --undo [ID]          annule le dernier renommage (de la fenêtre aussi), ou celui-là\n"
    "  --history            liste les renommages, le plus récent d'abord\n"
    "  --json               une ligne JSON par fichier, puis le résultat\n"
    "  --lang LANGUE        parle cette langue (fr ou en) plutôt que celle du système\n"
    "  --                   la suite n'est pas une option\n"
    "  --help, --version\n"
    "Sortie : 0 tout est renommé (ou le serait), 1 le renommage s'arrête (ou\n"
    "s'arrêterait) sur un fichier, 2 un usage, une règle ou un répertoire incorrect,\n"
    "ou un historique qui ne peut pas être écrit, 3 une sortie qui ne peut pas être\n"
    "écrite, 130 interrompu (Ctrl+C, ou la fin de la session).\n";
inline constexpr Text cli_missing_texts = "Il manque le texte cherché et le remplacement";
inline constexpr Text cli_too_many_arguments = "Trop d'arguments : ";
inline constexpr Text cli_missing_value = "Il manque une valeur après ";
inline constexpr Text cli_bad_value = "Valeur inconnue pour ";
inline constexpr Text cli_folder_unreadable = "Le répertoire ne peut pas être lu : ";
inline constexpr Text cli_empty_folder = "Le répertoire donné est vide («\u00a0.\u00a0» pour le répertoire courant)";
inline constexpr Text cli_two_actions = "Une seule action à la fois : ";
inline constexpr Text cli_output_failed = "La sortie ne peut pas être écrite";
inline constexpr Text cli_would_stop_here = "  ✗ le renommage s'arrêterait ici : ";
inline constexpr Text cli_stopped_here = "  ✗ le renommage s'est arrêté ici : ";
inline constexpr Text cli_not_reached = "  (non atteint)";
inline constexpr Text cli_not_given_back = "  ✗ pas remis à son ancien nom : ";
inline constexpr Text cli_unchanged = "  (inchangé)";
inline constexpr Text cli_interrupted =
    "Interrompu : les fichiers renommés jusque-là le restent, et le renommage est gardé.";
inline constexpr Text cli_dry_run_interrupted = "Interrompu : rien n'est renommé.";
inline constexpr Text cli_no_history = "Aucun renommage dans l'historique.";
inline constexpr Text cli_progress = " fichiers sur ";

// A name or a text as the program quotes it: in French between guillemets
// that a line never parts from their words.
inline constexpr Text opening_quote = "«\u00a0";
inline constexpr Text closing_quote = "\u00a0»";
inline std::string Quoted(std::string_view text)
{
    return std::string(opening_quote) + std::string(text) + std::string(closing_quote);
}

// A count as the language writes it, its digits in threes ("1 000 003" in
// French, with a space no line breaks at; "1,000,003" in English).
inline constexpr Text thousands_separator = "\u00a0";
inline std::string Count_text(std::uint64_t count)
{
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0)
            text += std::string_view(thousands_separator);
        text += digits[index];
    }
    return text;
}

// What a screen reader says of the field a label names: the label without
// its Alt letter's mark and its colon ("&Casse :" says "Casse").
inline std::string Name_of_field_labelled(std::string_view label)
{
    std::string name;
    for (const char byte : label)
        if (byte != '&')
            name += byte;
    while (!name.empty() && (name.back() == ':' || name.back() == ' '))
        name.pop_back();
    return name;
}

inline constexpr Text about_window_caption = "What About File Quillot.";
inline constexpr Text about_line_1 = "Quillot est un programme qui renomme les fichiers en groupe d'un répertoire.";
inline constexpr Text about_line_2 = "Sur une idée de Talmio : remplacer dans un répertoire donné,";
inline constexpr Text about_line_3 =
    "Les noms de fichier correspondant à une recherche par une autre chaine de caractère.";
inline constexpr Text about_credit_line = "Quillot, par son équipe : renommer en groupe, sans rien perdre.";

}  // namespace quillot::ui_text
