; The installer of 保健室来室記録 for Windows (makensis /INPUTCHARSET UTF8).
; It installs for the current user alone, without administrator rights, into
; the user's own programs folder; adds a Start-menu entry and, if chosen, a
; desktop shortcut, both working in the folder ドキュメント\保健室. That folder
; is made on the first install with the sample lists and the read-me; a
; folder that is already there is never touched, and the uninstaller, listed
; in Windows' programs, removes the program and never the folder.
;
; Defines given by scripts/windows/dist:
;   VERSION      the program's version
;   PROGRAM_DIR  the program, its DLLs, plugins and licences
;   WORK_DIR     the first contents of the working folder
;   UNINSTALL    a file of Delete and RMDir lines for every file of PROGRAM_DIR
;   OUTFILE      the installer to write

; A 64-bit installer for the 64-bit program.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "保健室来室記録"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\hokenshitsu"
!define SHORTCUT "${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\hokenshitsu"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileDescription" "${PRODUCT} セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "GPL-3.0-or-later"

; The working folder of the shortcuts.
Var WorkFolder

; The program's icon (scripts/make-icons), beside this script.
!define MUI_ICON "hokenshitsu.ico"
!define MUI_UNICON "hokenshitsu.ico"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} を起動する"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
  SetShellVarContext current
  StrCpy $WorkFolder "$DOCUMENTS\保健室"
FunctionEnd

Function StartProgram
  SetOutPath "$WorkFolder"
  Exec '"$INSTDIR\hokenshitsu.exe"'
FunctionEnd

Section "プログラム" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${PROGRAM_DIR}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The working folder, made once with the sample lists and the read-me.
  ${IfNot} ${FileExists} "$WorkFolder\*.*"
    SetOutPath "$WorkFolder"
    File /r "${WORK_DIR}\*"
  ${EndIf}

  ; A shortcut works in the folder SetOutPath last named.
  SetOutPath "$WorkFolder"
  CreateShortCut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\hokenshitsu.exe" "" "$INSTDIR\hokenshitsu.exe" 0 \
    SW_SHOWNORMAL "" "保健室に来室した生徒を日ごとに記録します"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "hokenshitsu"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\hokenshitsu.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "デスクトップにショートカットを作る" SectionDesktop
  SetOutPath "$WorkFolder"
  CreateShortCut "$DESKTOP\${SHORTCUT}" "$INSTDIR\hokenshitsu.exe" "" "$INSTDIR\hokenshitsu.exe" 0 \
    SW_SHOWNORMAL "" "保健室に来室した生徒を日ごとに記録します"
SectionEnd

; The program's own files, one by one: whatever else is in its folder, and
; the working folder with the day logs, stays.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$DESKTOP\${SHORTCUT}"
  !include "${UNINSTALL}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
