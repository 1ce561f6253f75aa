# SPDX-License-Identifier: GPL-3.0-or-later
# fish completion for quillot-cli.
complete -c quillot-cli -s x -l execute -d 'Rename, and keep the run in the history'
complete -c quillot-cli -s a -l all -d 'Every occurrence'
complete -c quillot-cli -s i -l ignore-case -d 'Ignore case'
complete -c quillot-cli -s e -l regex -d 'Regular expression'
complete -c quillot-cli -s n -l fields -d 'Numbers and dates'
complete -c quillot-cli -l case -x -a 'lower upper words first' -d "The new name's case"
complete -c quillot-cli -l part -x -a 'stem extension' -d 'The part of the name renamed'
complete -c quillot-cli -l sort -x -a 'name modified taken size listing' -d 'The order the counter numbers the files in'
complete -c quillot-cli -l reverse -d 'The numbers in descending order'
complete -c quillot-cli -l undo -d 'Take back the newest run, or the one given'
complete -c quillot-cli -l history -d 'List the runs, newest first'
complete -c quillot-cli -l json -d 'One JSON line a file, then the outcome'
complete -c quillot-cli -l lang -x -a 'fr en' -d 'The language spoken'
complete -c quillot-cli -s h -l help -d 'Show the usage'
complete -c quillot-cli -l version -d 'Show the version'
complete -c quillot-cli -a '(__fish_complete_directories)'
