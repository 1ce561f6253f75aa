; The Windows installer: per user (no administrator rights), a Start-menu
; shortcut, an entry in "Apps" with an uninstaller that removes all it
; installed; /S installs or uninstalls silently.
; makensis -DVERSION=... -DPROGRAM=...\Project_quillot.exe -DICON=...\quillot.ico -DOUTFILE=... quillot.nsi
Unicode true
; A 64-bit installer: the program is 64-bit, and a 32-bit installer would
; need a 32-bit Windows layer that not every system has.
Target amd64-unicode
SetCompressor /SOLID lzma

!include MUI2.nsh

!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillot"

Name "Quillot"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quillot"
InstallDirRegKey HKCU "${APP_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "Quillot"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Quillot"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "CompanyName" "The Quillot team"
VIAddVersionKey /LANG=1036 "LegalCopyright" "The Quillot team"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Section "Quillot"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "/oname=Project_quillot.exe" "${PROGRAM}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Quillot.lnk" "$INSTDIR\Project_quillot.exe"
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
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${APP_KEY}"
SectionEnd
