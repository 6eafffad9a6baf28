; The installer of Glyphora for Windows, made by scripts/build-windows.sh with makensis from the
; folder that the zip packs. It installs for the current user alone, with no administrator
; rights, into %LOCALAPPDATA%\Programs\Glyphora, adds a Start-menu shortcut and an entry in the
; current user's list of installed programs. The uninstaller removes what was installed and no
; more: the settings in the registry, the user's own pictures in %APPDATA%\Glyphora and any
; picture the user added to img\ stay.
;
;   makensis -DVERSION=1.0.0.8 -DPUBLISHER=Quendra -DSTAGE=<folder> -DICON=<glyphora.ico>
;            -DOUTFILE=<setup.exe> -DUNINSTALL_PICTURES=<file> [-DSIGN_COMMAND=<command>]
;            glyphora.nsi
;
; UNINSTALL_PICTURES names a file of "Delete" lines, one per picture of the folder, written by
; the build: the uninstaller removes the installed pictures by name. SIGN_COMMAND, when given,
; signs the uninstaller as it is written; %1 stands for its path.

!ifndef VERSION | PUBLISHER | STAGE | ICON | OUTFILE | UNINSTALL_PICTURES
    !error "VERSION, PUBLISHER, STAGE, ICON, OUTFILE and UNINSTALL_PICTURES must be defined"
!endif

; A 64-bit installer for a 64-bit program: it needs no 32-bit layer, which a 64-bit Wine lacks.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glyphora"

Name "Glyphora"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Glyphora"
; An installation found in the list of programs is updated where it is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Glyphora ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "Glyphora"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "Glyphora ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT licence"

!ifdef SIGN_COMMAND
    !uninstfinalize '${SIGN_COMMAND}'
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\glyphora.exe"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Glyphora"
    SetOutPath "$INSTDIR"
    File "${STAGE}\glyphora.exe"
    File "${STAGE}\glyphora-render.exe"
    File "${STAGE}\LICENSE"
    File "${STAGE}\README.txt"
    File /r "${STAGE}\img"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\Glyphora.lnk" "$INSTDIR\glyphora.exe" "" \
        "$INSTDIR\glyphora.exe" 0 SW_SHOWNORMAL "" "Shows a text as letter pictures"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Glyphora"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\glyphora.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; In kilobytes, as the list of programs shows it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Glyphora.lnk"
    Delete "$INSTDIR\glyphora.exe"
    Delete "$INSTDIR\glyphora-render.exe"
    Delete "$INSTDIR\LICENSE"
    Delete "$INSTDIR\README.txt"
    !include "${UNINSTALL_PICTURES}"
    ; Only when empty: a folder holding the user's own pictures stays with them.
    RMDir "$INSTDIR\img"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; Last, so that the entry stays for another try when anything before fails.
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
