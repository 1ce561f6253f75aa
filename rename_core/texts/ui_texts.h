#pragma once

#include <string>
#include <string_view>

// Everything the program says, on every system, as UTF-8: the captions, the
// names a screen reader reads, the boxes, the errors and the history; each
// text once, here, a step toward translations.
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
inline constexpr std::string_view fields_option = "&Numéros et dates";
// The two lists after the options, and their choices in the order of the
// engine's Name_case and Name_part.
inline constexpr std::string_view case_label = "&Casse :";
inline constexpr std::string_view case_choices[] = {"inchangée", "minuscules", "MAJUSCULES",
                                                    "Première Lettre De Chaque Mot", "Première lettre du nom"};
inline constexpr std::string_view part_label = "&Partie du nom :";
inline constexpr std::string_view part_choices[] = {"le nom entier", "le nom sans l'extension", "l'extension seule"};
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
inline constexpr std::string_view new_name_hides_the_file =
    "Le nouveau nom commence par un point : le fichier sera caché";
inline constexpr std::string_view one_found_keeps_its_name = ", 1 fichier trouvé garde son nom";
inline constexpr std::string_view found_keep_their_name = " fichiers trouvés gardent leur nom";
inline constexpr std::string_view run_will_stop_at = ", puis le renommage s'arrêtera : ";
inline constexpr std::string_view one_file_not_reached = " (1 fichier non atteint)";
inline constexpr std::string_view files_not_reached = " fichiers non atteints";
inline constexpr std::string_view not_reached = "Non atteint : le renommage s'arrête avant ce fichier";
// While the first rows show and the rest of the folder is decided.
inline constexpr std::string_view preview_being_counted = "Décompte des fichiers à renommer…";
inline constexpr std::string_view folder_unreadable =
    "Aucun fichier ne sera renommé : le répertoire ne peut pas être lu";
// The second column of the found list.
inline constexpr std::string_view new_name_column = "Nouveau nom";

// The history of runs, and its window.
inline constexpr std::string_view history_command = "Historique des renommages…";
inline constexpr std::string_view history_shortcut = "Ctrl+Maj+H";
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
inline constexpr std::string_view fields_said = "numéros et dates";
inline constexpr std::string_view cases_said[] = {"", "en minuscules", "en majuscules", "chaque mot en capitale",
                                                  "première lettre en capitale"};
inline constexpr std::string_view parts_said[] = {"", "nom sans l'extension", "extension seule"};
inline constexpr std::string_view history_columns[] = {"Date", "Répertoire", "Remplacement", "Fichiers", "Annulé"};

// The run's and the undo's boxes.
inline constexpr std::string_view count_message_text = "Number of file rename : ";
inline constexpr std::string_view undo_message_text = "Nombre de fichiers remis à leur ancien nom : ";
inline constexpr std::string_view count_message_caption = "Quillot";
inline constexpr std::string_view one_not_given_back = "1 fichier n'a pas pu l'être (marqué d'une croix)";
inline constexpr std::string_view many_not_given_back = " fichiers n'ont pas pu l'être (marqués d'une croix)";
inline constexpr std::string_view folder_changed =
    "Le répertoire renommé n'est plus à sa place : rien n'a été remis à son ancien nom";
inline constexpr std::string_view unknown_error = "Erreur inconnue";

// What a failure on a file was, in plain words, around the file's name.
inline constexpr std::string_view io_error_before_code = "Erreur E/S ";
inline constexpr std::string_view name_taken = " existe déjà";
inline constexpr std::string_view new_name_of = "Le nouveau nom de ";
inline constexpr std::string_view would_be_too_long = " serait trop long";
// The messages of the error table's codes that have words of their own.
inline constexpr std::string_view file_not_found = "Fichier introuvable";
inline constexpr std::string_view invalid_file_name = "Nom de fichier incorrect";
inline constexpr std::string_view too_many_open_files = "Trop de fichiers ouverts";
inline constexpr std::string_view access_denied = "Accès au fichier refusé";
inline constexpr std::string_view read_past_end = "Lecture au-delà de la fin de fichier";
inline constexpr std::string_view disk_full = "Disque plein";
inline constexpr std::string_view invalid_numeric_input = "Saisie numérique incorrecte";
inline constexpr std::string_view not_the_renamed_file = "Ce n'est plus le fichier que le renommage a renommé";
inline constexpr std::string_view folder_not_in_place =
    "Le répertoire n'est plus à sa place : un autre programme l'a déplacé ou remplacé pendant le renommage";
inline constexpr std::string_view long_name_on_unsafe_driver =
    "Le pilote de ce disque (fusefat) perd les fichiers renommés vers ou depuis un nom long : montez-le avec le "
    "pilote FAT du système (mount -t vfat) pour ce renommage";
inline constexpr std::string_view match_limit_reached =
    "Chercher dans ce nom demande trop de calcul : l'expression régulière n'y est pas appliquée";
inline constexpr std::string_view no_date_taken = "Pas de date de prise de vue";
inline constexpr std::string_view bad_date_taken = "La date de prise de vue n'est pas une date";
inline constexpr std::string_view counter_negative = "Le compteur serait négatif";
inline constexpr std::string_view counter_too_wide = "Le compteur aurait plus de 18 chiffres";
inline constexpr std::string_view not_a_regular_file = "Ce n'est pas un fichier ordinaire";
// The same, naming the file.
inline constexpr std::string_view has_no_date_taken = " n'a pas de date de prise de vue";
inline constexpr std::string_view date_taken_of = "La date de prise de vue de ";
inline constexpr std::string_view is_no_date = " n'est pas une date";
inline constexpr std::string_view counter_of = "Le compteur de ";
inline constexpr std::string_view would_be_negative = " serait négatif";
inline constexpr std::string_view would_be_too_wide = " aurait plus de 18 chiffres";
#ifdef _WIN32
inline constexpr std::string_view is_a_name_the_system_refuses =
    " est un nom que Windows refuse : un nom réservé (CON, NUL, COM1…), un point ou une espace à la fin, ou un "
    "caractère interdit";
#else
inline constexpr std::string_view is_a_name_the_system_refuses =
    " est un nom que ce système de fichiers refuse (un caractère qu'il ne connaît pas)";
#endif
inline constexpr std::string_view is_no_file_name =
    " ne peut pas être le nom d'un fichier dans son répertoire (« . », « .. » ou un nom avec « / »)";
inline constexpr std::string_view is_held_by_another_program =
    " est ouvert par un autre programme, qui ne le partage pas : fermez-le, puis lancez à nouveau";
inline constexpr std::string_view is_not_a_regular_file =
    " n'est pas un fichier ordinaire (un tube, une socket, un périphérique) : rien n'y est lu";

// A search text or a replacement that makes no rule, and where.
inline constexpr std::string_view bad_expression = "L'expression régulière est incorrecte ";
inline constexpr std::string_view bad_replacement = "Le remplacement est incorrect ";
inline constexpr std::string_view search_not_utf8 =
    "« Ignorer la casse » ne compare que des lettres : le texte cherché n'est pas de l'UTF-8 ";
inline constexpr std::string_view at_the_end = "à la fin";
inline constexpr std::string_view at_character = "au caractère ";
inline constexpr std::string_view bad_group_reference =
    "une référence s'écrit $N, ${N}, $nom ou ${nom}, et $$ pour un dollar";
inline constexpr std::string_view no_such_group = "l'expression n'a pas ce groupe";
inline constexpr std::string_view lone_closing_brace = "une accolade fermante seule (}} pour une accolade)";
inline constexpr std::string_view field_not_closed = "une accolade ouverte n'est pas fermée ({{ pour une accolade)";
inline constexpr std::string_view bad_counter =
    "le compteur s'écrit {n}, {n:DÉBUT} ou {n:DÉBUT:PAS}, de 18 chiffres au plus";
inline constexpr std::string_view bad_date_format = "un format de date ne connaît que %Y %y %m %d %H %M %S %j et %%";
inline constexpr std::string_view empty_date_format = "un format de date ne peut pas être vide";
inline constexpr std::string_view unknown_field =
    "champ inconnu (les champs sont {n}, {date}, {taken}, {name} et {ext})";

// What the opening of a folder put right of a killed run.
inline constexpr std::string_view crash_repairs_heading =
    "Un renommage interrompu avait laissé des fichiers en chemin ; remis en ordre avant la liste :";
inline constexpr std::string_view without_journal_text =
    "Des fichiers ont été renommés sans journal de reprise (le dossier d'état ne peut pas être écrit) : un arrêt "
    "brutal en plein renommage laisserait des fichiers en chemin, à remettre à la main";
inline constexpr std::string_view took_back_the_name = " a repris le nom ";
inline constexpr std::string_view renaming_to = " : renommage en ";
inline constexpr std::string_view finished = " achevé";
inline constexpr std::string_view empty_file = "fichier vide ";
inline constexpr std::string_view reserved_for = ", réservé pour ";
inline constexpr std::string_view removed = ", retiré";
inline constexpr std::string_view stays_under_this_name = " reste sous ce nom : ";
inline constexpr std::string_view and_its_new_name_are_taken = " et son nouveau nom sont pris";

// What Ctrl+Z and the history say of a run they cannot take back.
inline constexpr std::string_view nothing_to_take_back_text = "Aucun renommage à annuler";
inline constexpr std::string_view run_not_recorded =
    "Rien n'est renommé : l'historique ne peut pas être écrit, et sans lui ce renommage ne pourrait pas être annulé";
inline constexpr std::string_view history_folder_is = "L'historique est dans ";
inline constexpr std::string_view record_unreadable =
    "L'enregistrement de ce renommage est illisible : il ne peut pas être annulé";
inline constexpr std::string_view run_held_elsewhere = "Ce renommage est en cours dans une autre fenêtre de Quillot";
inline constexpr std::string_view no_such_run = "L'historique n'a pas de renommage ";
inline constexpr std::string_view yes = "&Oui";
inline constexpr std::string_view no = "&Non";
inline constexpr std::string_view record_busy =
    "L'enregistrement de ce renommage est ouvert par un autre programme : il ne peut pas être annulé pour "
    "l'instant";
// The history window's columns for a run.
inline constexpr std::string_view opened_by_another_program = "ouvert par un autre programme";
inline constexpr std::string_view cannot_be_taken_back_now = "ne peut pas être annulé pour l'instant";
inline constexpr std::string_view unreadable = "illisible";
#ifdef _WIN32
inline constexpr std::string_view of_other_system = "fait sous Linux : ne s'annule que là";
#else
inline constexpr std::string_view of_other_system = "fait sous Windows : ne s'annule que là";
#endif
inline constexpr std::string_view cannot_be_taken_back = "ne peut pas être annulé";
inline constexpr std::string_view going_on = " (en cours)";
inline constexpr std::string_view or_more_cut_short = " ou plus (interrompu)";
inline constexpr std::string_view taken_back_words[] = {"non", "en partie", "oui"};

// A file that a rename could neither finish nor take back.
inline constexpr std::string_view now_under_the_name = " est maintenant sous le nom ";
inline constexpr std::string_view old_and_new_names_taken =
    " : son ancien et son nouveau nom sont pris. Il reprendra son nom au prochain lancement dans ce répertoire.";

// The command line's usage, after the program's name; a word it does not know.
inline constexpr std::string_view unknown_option = "Option inconnue : ";
inline constexpr std::string_view usage_start = "Usage : ";
inline constexpr std::string_view usage_rest =
    " [--] [RÉPERTOIRE]\n"
    "Renomme en groupe les fichiers d'un répertoire : la première occurrence du texte\n"
    "cherché dans leur nom est remplacée.\n"
    "  RÉPERTOIRE   ouvre la fenêtre sur ce répertoire (un fichier : son répertoire)\n"
    "  --           la suite est le répertoire, même s'il commence par « - »\n"
    "  --help       affiche cette aide\n"
    "  --version    affiche la version\n";

// The terminal's program: its usage after its name, and what it says.
inline constexpr std::string_view cli_usage_rest =
    " [OPTIONS] CHERCHER REMPLACER [RÉPERTOIRE]\n"
    "Montre ce que « Lancer » ferait dans le répertoire (le répertoire courant par\n"
    "défaut) : un fichier par ligne, son nom puis son nouveau nom ; rien ne change.\n"
    "  -x, --execute        renomme, et garde le renommage dans l'historique\n"
    "  -a, --all            toutes les occurrences\n"
    "  -i, --ignore-case    ignorer la casse\n"
    "  -e, --regex          expression régulière\n"
    "  -n, --fields         numéros et dates : {n}, {date}, {taken}, {name}, {ext}\n"
    "  --case CASSE         lower, upper, words ou first (chaque mot, première lettre)\n"
    "  --part PARTIE        stem (le nom sans l'extension) ou extension\n"
    "  --undo [ID]          annule le dernier renommage (de la fenêtre aussi), ou celui-là\n"
    "  --history            liste les renommages, le plus récent d'abord\n"
    "  --json               une ligne JSON par fichier, puis le résultat\n"
    "  --                   la suite n'est pas une option\n"
    "  --help, --version\n"
    "Sortie : 0 tout est renommé (ou le serait), 1 le renommage s'arrête (ou\n"
    "s'arrêterait) sur un fichier, 2 un usage, une règle ou un répertoire incorrect,\n"
    "ou un historique qui ne peut pas être écrit, 3 une sortie qui ne peut pas être\n"
    "écrite, 130 interrompu (Ctrl+C, ou la fin de la session).\n";
inline constexpr std::string_view cli_missing_texts = "Il manque le texte cherché et le remplacement";
inline constexpr std::string_view cli_too_many_arguments = "Trop d'arguments : ";
inline constexpr std::string_view cli_missing_value = "Il manque une valeur après ";
inline constexpr std::string_view cli_bad_value = "Valeur inconnue pour ";
inline constexpr std::string_view cli_folder_unreadable = "Le répertoire ne peut pas être lu : ";
inline constexpr std::string_view cli_empty_folder = "Le répertoire donné est vide (« . » pour le répertoire courant)";
inline constexpr std::string_view cli_two_actions = "Une seule action à la fois : ";
inline constexpr std::string_view cli_output_failed = "La sortie ne peut pas être écrite";
inline constexpr std::string_view cli_would_stop_here = "  ✗ le renommage s'arrêterait ici : ";
inline constexpr std::string_view cli_stopped_here = "  ✗ le renommage s'est arrêté ici : ";
inline constexpr std::string_view cli_not_reached = "  (non atteint)";
inline constexpr std::string_view cli_not_given_back = "  ✗ pas remis à son ancien nom : ";
inline constexpr std::string_view cli_unchanged = "  (inchangé)";
inline constexpr std::string_view cli_interrupted =
    "Interrompu : les fichiers renommés jusque-là le restent, et le renommage est gardé.";
inline constexpr std::string_view cli_dry_run_interrupted = "Interrompu : rien n'est renommé.";
inline constexpr std::string_view cli_no_history = "Aucun renommage dans l'historique.";
inline constexpr std::string_view cli_progress = " fichiers sur ";

// A name or a text as the program quotes it.
inline std::string Quoted(std::string_view text)
{
    return "« " + std::string(text) + " »";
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

inline constexpr std::string_view about_window_caption = "What About File Quillot.";
inline constexpr std::string_view about_line_1 =
    "Quillot est un programme qui renomme les fichiers en groupe d'un répertoire.";
inline constexpr std::string_view about_line_2 = "Sur une idée de Talmio : remplacer dans un répertoire donné,";
inline constexpr std::string_view about_line_3 =
    "Les noms de fichier correspondant à une recherche par une autre chaine de caractère.";
inline constexpr std::string_view about_credit_line = "Quillot, par son équipe : renommer en groupe, sans rien perdre.";

}  // namespace quillot::ui_text
