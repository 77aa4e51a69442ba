; SPDX-License-Identifier: MIT
; The Windows edition's installer, for one user and without administrator rights. It writes:
;   $LOCALAPPDATA\Programs\qrgen\  qrgen.exe, QRCodeWin32.dll, README.txt, LICENSE.txt and
;                                  uninstall.exe (the program adds a.bmp there)
;   the Start menu, and the desktop if chosen: a shortcut named after the program
;   HKCU\${UNINSTALL_KEY}: the entry of Apps & features
; The uninstaller takes exactly these away, a.bmp with them, and leaves whatever else the user
; put into the folder (and the folder with it).
;
; The release's facts come from the build's release.nsh (makensis -DQRGEN_RELEASE=FILE); a
; -D on the command line overrides any of them.
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "${QRGEN_RELEASE}"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\qrgen"
!define SHORTCUT "${QRGEN_PRODUCT}.lnk"

Name "${QRGEN_PRODUCT}"
OutFile "${QRGEN_OUTFILE}"
; An update goes where the version before it went.
InstallDir "$LOCALAPPDATA\Programs\qrgen"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${QRGEN_PRODUCT} ${QRGEN_VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ICON "${QRGEN_ICON}"
!define MUI_UNICON "${QRGEN_ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\qrgen.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${QRGEN_VERSION4}"
VIFileVersion "${QRGEN_VERSION4}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${QRGEN_PRODUCT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${QRGEN_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${QRGEN_PRODUCT} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${QRGEN_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${QRGEN_PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${QRGEN_COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "OriginalFilename" "${QRGEN_SETUP_NAME}"

Section "${QRGEN_PRODUCT}（必需）" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${QRGEN_STAGE}/qrgen.exe"
  File "${QRGEN_STAGE}/QRCodeWin32.dll"
  File "${QRGEN_STAGE}/README.txt"
  File "${QRGEN_STAGE}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\qrgen.exe" "" "$INSTDIR\qrgen.exe" 0
SectionEnd

Section "桌面快捷方式" SectionDesktop
  CreateShortCut "$DESKTOP\${SHORTCUT}" "$INSTDIR\qrgen.exe" "" "$INSTDIR\qrgen.exe" 0
SectionEnd

Section "-Apps & features"
  ; Left unchosen this time, an earlier installation's desktop shortcut goes.
  ${IfNot} ${SectionIsSelected} ${SectionDesktop}
    Delete "$DESKTOP\${SHORTCUT}"
  ${EndIf}
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${QRGEN_PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qrgen.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${QRGEN_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${QRGEN_PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${QRGEN_HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as Apps & features reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\qrgen.exe"
  Delete "$INSTDIR\QRCodeWin32.dll"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\a.bmp"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: what the user put there stays.
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$DESKTOP\${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The program's own document-mode value for its web view, written at its start.
  DeleteRegValue HKCU "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION" "qrgen.exe"
SectionEnd
