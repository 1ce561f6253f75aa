; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: per user (no administrator rights), a Start-menu
; shortcut, an entry in "Apps" with an uninstaller that removes all it
; installed; /S installs or uninstalls silently.
; Neither installs nor uninstalls while Quillot runs: it asks the user to
; close it, or, silent, fails with exit code 2 and changes nothing.
; makensis -DVERSION=... -DPROGRAM=...\Project_quillot.exe -DCLI_PROGRAM=...\quillot-cli.exe
;          -DICON=...\quillot.ico -DOUTFILE=...
;          -DRUNNING_MUTEX=... -DFOLDER_MENU_TEXT_ID=... -DLICENCES=...\LICENSES.txt quillot.nsi
Unicode true
; A 64-bit installer: the program is 64-bit, and a 32-bit installer would
; need a 32-bit Windows layer that not every system has.
Target amd64-unicode
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh

!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillot"
; "Renommer avec Quillot" on a folder, and in a folder's background; its
; MUIVerb names the words in the program's resources, in both languages.
!define FOLDER_MENU_KEY "Software\Classes\Directory\shell\Quillot"
!define BACKGROUND_MENU_KEY "Software\Classes\Directory\Background\shell\Quillot"

; Waits for Quillot to be closed, the user told each time; silent, or
; cancelled, the installer or uninstaller ends with exit code 2.
!macro WAIT_FOR_QUILLOT_CLOSED UN
Function ${UN}Wait_for_quillot_closed
    ${Do}
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Local\${RUNNING_MUTEX}") p .r0'
        ${If} $0 = 0
            Return
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r0)'
        ${If} ${Silent}
            SetErrorLevel 2
            Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(QUILLOT_IS_OPEN)" IDRETRY retry
        SetErrorLevel 2
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_QUILLOT_CLOSED ""
!insertmacro WAIT_FOR_QUILLOT_CLOSED "un."

Function .onInit
    Call Wait_for_quillot_closed
FunctionEnd

Function un.onInit
    Call un.Wait_for_quillot_closed
FunctionEnd

Name "Quillot"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quillot"
InstallDirRegKey HKCU "${APP_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Quillot"
VIAddVersionKey /LANG=1033 "FileDescription" "Quillot setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "The Quillot team"
VIAddVersionKey /LANG=1033 "LegalCopyright" "The Quillot team; GPL-3.0-or-later"
VIAddVersionKey /LANG=1036 "ProductName" "Quillot"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Quillot"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "CompanyName" "The Quillot team"
VIAddVersionKey /LANG=1036 "LegalCopyright" "The Quillot team"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(QUILLOT_UNINSTALLED_WITH_HISTORY)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The installer speaks the user's language of the interface where it is
; one of these, French otherwise (the first).
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "English"
LangString QUILLOT_IS_OPEN ${LANG_FRENCH} "Quillot est ouvert. Fermez-le, puis choisissez Réessayer."
LangString QUILLOT_IS_OPEN ${LANG_ENGLISH} "Quillot is open. Close it, then choose Retry."
LangString QUILLOT_UNINSTALLED_WITH_HISTORY ${LANG_FRENCH} "Quillot sera désinstallé, avec l'historique de ses renommages ($LOCALAPPDATA\Quillot)."
LangString QUILLOT_UNINSTALLED_WITH_HISTORY ${LANG_ENGLISH} "Quillot will be uninstalled, with the history of its renamings ($LOCALAPPDATA\Quillot)."

Section "Quillot"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "/oname=Project_quillot.exe" "${PROGRAM}"
    File "/oname=quillot-cli.exe" "${CLI_PROGRAM}"
    File "/oname=LICENSES.txt" "${LICENCES}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    ; Started from the Start menu, it opens in the user's folder, as Windows'
    ; own utilities do, not in the folder it is installed in.
    SetOutPath "$PROFILE"
    CreateShortCut "$SMPROGRAMS\Quillot.lnk" "$INSTDIR\Project_quillot.exe"
    SetOutPath "$INSTDIR"
    WriteRegStr HKCU "${FOLDER_MENU_KEY}" "" "Renommer avec Quillot"
    WriteRegStr HKCU "${FOLDER_MENU_KEY}" "MUIVerb" "@$INSTDIR\Project_quillot.exe,-${FOLDER_MENU_TEXT_ID}"
    WriteRegStr HKCU "${FOLDER_MENU_KEY}" "Icon" "$INSTDIR\Project_quillot.exe"
    WriteRegStr HKCU "${FOLDER_MENU_KEY}\command" "" '"$INSTDIR\Project_quillot.exe" "%1"'
    WriteRegStr HKCU "${BACKGROUND_MENU_KEY}" "" "Renommer avec Quillot"
    WriteRegStr HKCU "${BACKGROUND_MENU_KEY}" "MUIVerb" "@$INSTDIR\Project_quillot.exe,-${FOLDER_MENU_TEXT_ID}"
    WriteRegStr HKCU "${BACKGROUND_MENU_KEY}" "Icon" "$INSTDIR\Project_quillot.exe"
    WriteRegStr HKCU "${BACKGROUND_MENU_KEY}\command" "" '"$INSTDIR\Project_quillot.exe" "%V"'
    WriteRegStr HKCU "${APP_KEY}" "DisplayName" "Quillot"
    WriteRegStr HKCU "${APP_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${APP_KEY}" "Publisher" "The Quillot team"
    WriteRegStr HKCU "${APP_KEY}" "DisplayIcon" "$INSTDIR\Project_quillot.exe"
    WriteRegStr HKCU "${APP_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${APP_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${APP_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${APP_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${APP_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Quillot.lnk"
    Delete "$INSTDIR\Project_quillot.exe"
    Delete "$INSTDIR\quillot-cli.exe"
    Delete "$INSTDIR\LICENSES.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${FOLDER_MENU_KEY}"
    DeleteRegKey HKCU "${BACKGROUND_MENU_KEY}"
    DeleteRegKey HKCU "${APP_KEY}"
    ; What Quillot kept between runs: the records of its renames, by their
    ; names, then the folder if nothing else is in it. A link or a junction
    ; in its place is the user's own, and nothing is followed through it.
    System::Call 'kernel32::GetFileAttributesW(w "$LOCALAPPDATA\Quillot") i .r0'
    ${If} $0 <> -1
        IntOp $1 $0 & 0x400
        ${If} $1 = 0
            Delete "$LOCALAPPDATA\Quillot\run-*"
            RMDir "$LOCALAPPDATA\Quillot"
        ${EndIf}
    ${EndIf}
SectionEnd
