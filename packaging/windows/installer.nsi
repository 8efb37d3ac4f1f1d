; The Windows installer: per user, without administrator rights, into the user's
; own programs folder, with a Start-menu shortcut and an entry in the Apps list.
; Uninstalling removes the program's files and keeps the player's: settings,
; levels, screenshots and replays live in %APPDATA%\Brellik\Quorvane.
;
;   makensis -DVERSION=0.1.0 -DBITS=64 -DSTAGE=<program folder> -DFILES=<file list>
;            -DICON=<gloamrun.ico> -DSIZE_KB=<size> -DOUTFILE=<setup.exe> installer.nsi
;
; FILES is made by ./dev from the program folder: the Delete and RMDir lines that
; remove exactly what was installed, so an uninstall never touches other files.

Unicode true
!if ${BITS} == 64
  Target amd64-unicode
  !define PROGRAMS "$LOCALAPPDATA\Programs"
!else
  Target x86-unicode
  !define PROGRAMS "$LOCALAPPDATA\Programs"
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gloamrun"

Name "Gloamrun ${VERSION}"
Caption "Gloamrun ${VERSION} (${BITS}-bit) Setup"
BrandingText "Brellik"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "${PROGRAMS}\Gloamrun"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Gloamrun"
VIAddVersionKey /LANG=1033 "CompanyName" "Brellik"
VIAddVersionKey /LANG=1033 "FileDescription" "Gloamrun ${VERSION} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 Brellik; zlib licence"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Gloamrun"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ; The marker tells the game that an installer put this folder here: the editor
  ; and screenshots then write to the per-user folder, which an uninstall keeps.
  FileOpen $0 "$INSTDIR\packaged" w
  FileWrite $0 "Installed by the Gloamrun installer; levels and screenshots are saved per user.$\r$\n"
  FileClose $0
  CreateShortcut "$SMPROGRAMS\Gloamrun.lnk" "$INSTDIR\gloamrun.exe" "" "$INSTDIR\gloamrun.exe" 0 \
    SW_SHOWNORMAL "" "Gloamrun - Lightless Keld"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Gloamrun"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Brellik"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\gloamrun.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Gloamrun.lnk"
  !include "${FILES}"
  Delete "$INSTDIR\packaged"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
