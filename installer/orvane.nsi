# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows setup program: a per-user install of orvane.exe, its read-me,
# manuals and COPYING.txt under the user's programs folder, with Start-menu
# entries, an entry in the installed programs list and, where the user keeps
# the choice, its folder on the user's PATH. Its pages are in Simplified
# Chinese or English by the user's UI language. Built by installer/CMakeLists.txt:
#   makensis -DVERSION=1.0.0 -DSTAGE=DIR -DICON=orvane.ico -DSIDE_PICTURE=side.bmp
#            -DOUTFILE=setup.exe orvane.nsi
# STAGE is the Windows build installed into a folder; the icon and the side
# picture of the first and last pages are drawn by scripts/make_icon.py.
#
# Debian's NSIS holds at most 1,024 characters in a string and reads a longer
# registry value as empty: the PATH is therefore measured first, by the
# registry's own functions, and where it cannot be read or would not fit it is
# left alone and the user is told.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
# The files' times are not kept: two builds of one commit give the same bytes.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define PRODUCT "Orvane"
!define PUBLISHER "The Orvane developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane"
!define MAX_STRING 1024  # NSIS_MAX_STRLEN, the terminating zero included
!define MOST_PATH 1022   # the longest PATH written: with its zero, under MAX_STRING
!define REG_SZ 1
!define REG_EXPAND_SZ 2

Name "${PRODUCT} ${VERSION}"
# The pages' foot names the program, not the tool that made the setup.
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Orvane"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileDescription" "Orvane setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "License GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
# The finish page says what became of the PATH, which the details list alone
# would show only for a moment.
Var PathMessage
!define MUI_FINISHPAGE_TEXT "$(MUI_TEXT_FINISH_INFO_TEXT)$\r$\n$\r$\n$PathMessage"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\$(ManualFile)"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(ShowManual)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
# The GPL asks for no acceptance to run the program: the page only shows it.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenceBottom)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\COPYING.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

# The first language is the one for every UI language but Chinese.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString LicenceBottom ${LANG_ENGLISH} "Orvane is free software under this licence: you need not accept it to use the program; it lets you copy, change and share it. Its source is published beside this setup program."
LangString LicenceBottom ${LANG_SIMPCHINESE} "Orvane 是遵循此许可证的自由软件：使用本程序无需接受它；它允许您复制、修改和分发本程序。源代码与本安装程序一同发布。"
LangString ShortcutCalculator ${LANG_ENGLISH} "Orvane calculator"
LangString ShortcutCalculator ${LANG_SIMPCHINESE} "Orvane 计算器"
LangString ShortcutManual ${LANG_ENGLISH} "Orvane manual"
LangString ShortcutManual ${LANG_SIMPCHINESE} "Orvane 使用手册"
LangString ShortcutUninstall ${LANG_ENGLISH} "Uninstall Orvane"
LangString ShortcutUninstall ${LANG_SIMPCHINESE} "卸载 Orvane"
LangString ManualFile ${LANG_ENGLISH} "orvane-manual.txt"
LangString ManualFile ${LANG_SIMPCHINESE} "orvane-manual.zh_CN.txt"
LangString ShowManual ${LANG_ENGLISH} "Show the manual"
LangString ShowManual ${LANG_SIMPCHINESE} "显示使用手册"
LangString SectionProgram ${LANG_ENGLISH} "Orvane (required)"
LangString SectionProgram ${LANG_SIMPCHINESE} "Orvane（必需）"
LangString SectionPath ${LANG_ENGLISH} "Add to PATH"
LangString SectionPath ${LANG_SIMPCHINESE} "添加到 PATH"
LangString DescribeProgram ${LANG_ENGLISH} "The calculator, its read-me, its manual and its licence, with Start-menu entries."
LangString DescribeProgram ${LANG_SIMPCHINESE} "计算器、说明、使用手册和许可证，以及“开始”菜单中的快捷方式。"
LangString DescribePath ${LANG_ENGLISH} "Adds the program's folder to your PATH, so that orvane runs from any Command Prompt."
LangString DescribePath ${LANG_SIMPCHINESE} "把程序所在的文件夹添加到您的 PATH，这样在任何命令提示符窗口中都能运行 orvane。"
LangString PathAdded ${LANG_ENGLISH} "Added $INSTDIR to your PATH: Command Prompt windows opened from now on find orvane."
LangString PathAdded ${LANG_SIMPCHINESE} "已把 $INSTDIR 添加到您的 PATH：此后打开的命令提示符窗口都能找到 orvane。"
LangString PathPresent ${LANG_ENGLISH} "$INSTDIR is on your PATH already."
LangString PathPresent ${LANG_SIMPCHINESE} "$INSTDIR 已在您的 PATH 中。"
LangString PathLeft ${LANG_ENGLISH} "Your PATH could not be read, or with the folder it would be longer than 1,022 characters, the most this setup can write, so it was left as it is. To run orvane from any Command Prompt, add $INSTDIR to it yourself."
LangString PathLeft ${LANG_SIMPCHINESE} "无法读取您的 PATH，或添加后会超过本安装程序所能写入的 1022 个字符，因此没有更改它。若要在任何命令提示符窗口中运行 orvane，请自行把 $INSTDIR 添加到 PATH。"
LangString PathRemoved ${LANG_ENGLISH} "Removed $0 from your PATH."
LangString PathRemoved ${LANG_SIMPCHINESE} "已从您的 PATH 中删除 $0。"
LangString PathKept ${LANG_ENGLISH} "Your PATH could not be read, so $0 was not removed from it."
LangString PathKept ${LANG_SIMPCHINESE} "无法读取您的 PATH，因此没有从中删除 $0。"
# Debian's Chinese strings of the tool show one of theirs in quotes.
LangString ^CreateFolder ${LANG_SIMPCHINESE} "创建文件夹："
LangString FilesHeld ${LANG_ENGLISH} "Orvane is running: close the calculator first, then choose Retry. ($R1 is in use and cannot be changed; nothing has been changed.)"
LangString FilesHeld ${LANG_SIMPCHINESE} "Orvane 正在运行：请先关闭计算器，然后选择“重试”。（$R1 正在使用，无法更改；什么都没有改动。）"

Var PathState  # absent, readable or unreadable
Var PathType   # REG_SZ or REG_EXPAND_SZ, where readable
Var PathValue  # the value, where readable
Var Entries    # the result of RemoveEntry, or whether FindEntry found it

# Reads the user's PATH (HKCU\Environment, Path) into PathState, PathType and
# PathValue. It is unreadable where the key cannot be opened, the value is not
# a string, or it holds `room` characters or more, its terminating zero
# counted where it has one (values written without one are read the same),
# so that what is written back is never cut short.
!macro READ_USER_PATH un
Function ${un}ReadUserPath
  Exch $R9  # room
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $PathState "unreadable"
  StrCpy $PathType 0
  StrCpy $PathValue ""
  System::Call 'advapi32::RegOpenCurrentUser(i 0x20019, *p .r1) i .r0'
  ${If} $0 = 0
    System::Call 'advapi32::RegOpenKeyExW(p r1, w "Environment", i 0, i 0x20019, *p .r2) i .r0'
    ${If} $0 = 2  # ERROR_FILE_NOT_FOUND: no Environment key, so no PATH
      StrCpy $PathState "absent"
    ${ElseIf} $0 = 0
      System::Call 'advapi32::RegQueryValueExW(p r2, w "Path", p 0, *i .r3, p 0, *i 0 .r4) i .r0'
      ${If} $0 = 2
        StrCpy $PathState "absent"
      ${ElseIf} $0 = 0
        IntOp $4 $4 / 2  # characters, with the zero where the value has one
        ${If} $3 = ${REG_SZ}
        ${OrIf} $3 = ${REG_EXPAND_SZ}
          ${If} $4 < $R9
            ClearErrors
            ReadRegStr $PathValue HKCU "Environment" "Path"
            ${IfNot} ${Errors}
              StrCpy $PathState "readable"
              StrCpy $PathType $3
            ${EndIf}
          ${EndIf}
        ${EndIf}
      ${EndIf}
      System::Call 'advapi32::RegCloseKey(p r2)'
    ${EndIf}
    System::Call 'advapi32::RegCloseKey(p r1)'
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
  Pop $R9
FunctionEnd
!macroend
!insertmacro READ_USER_PATH ""
!insertmacro READ_USER_PATH "un."

# Writes PathValue back as the user's PATH with PathType, and tells the
# programs that are running that the environment changed.
!macro WRITE_USER_PATH un
Function ${un}WriteUserPath
  ${If} $PathType = ${REG_SZ}
    WriteRegStr HKCU "Environment" "Path" $PathValue
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" $PathValue
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
FunctionEnd
!macroend
!insertmacro WRITE_USER_PATH ""
!insertmacro WRITE_USER_PATH "un."

# Takes PathValue apart at each ";" and puts it together without the first
# entry that is `entry` (compared as Windows compares paths, whatever the
# case). Entries holds the list without it, and $R8 is 1 where it was found.
# Every other entry, empty ones included, stays as it was.
!macro REMOVE_ENTRY un
Function ${un}RemoveEntry
  Exch $R0  # entry
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  StrCpy $Entries ""
  StrCpy $R8 0
  StrCpy $R1 ""  # the entry being read
  StrCpy $R2 0   # how many entries are kept
  StrLen $R3 $PathValue
  StrCpy $R4 0
  ${Do}
    ${If} $R4 < $R3
      StrCpy $R5 $PathValue 1 $R4
    ${Else}
      StrCpy $R5 ";"  # the end closes the last entry
    ${EndIf}
    ${If} $R5 == ";"
      ${If} $R8 = 0
      ${AndIf} $R1 == $R0
        StrCpy $R8 1
      ${ElseIf} $R2 = 0
        StrCpy $Entries $R1
        IntOp $R2 $R2 + 1
      ${Else}
        StrCpy $Entries "$Entries;$R1"
        IntOp $R2 $R2 + 1
      ${EndIf}
      StrCpy $R1 ""
    ${Else}
      StrCpy $R1 "$R1$R5"
    ${EndIf}
    IntOp $R4 $R4 + 1
  ${LoopUntil} $R4 > $R3
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro REMOVE_ENTRY ""
!insertmacro REMOVE_ENTRY "un."

Var FirstFolderMade  # the outermost folder of INSTDIR that the install makes
Var UninstallListMade  # 1 where the user had no installed programs list yet

# Notes what the install is about to make that was not there, so that the
# uninstaller takes away that and no more.
# Windows refuses to replace or delete a program that runs: before anything
# is changed, each file the install or the uninstall would change is opened
# for writing (under wine as on Windows that fails for a running program;
# a rename would succeed and prove nothing). Where one cannot be, the user is
# told, with Retry and Cancel; silent, the run ends with status 2. Nothing is
# changed either way.
!macro CHECK_FREE name
  ${If} $R1 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${name}"
    ClearErrors
    FileOpen $R0 "$INSTDIR\${name}" a
    ${If} ${Errors}
      StrCpy $R1 "${name}"
    ${Else}
      FileClose $R0
    ${EndIf}
  ${EndIf}
!macroend
!macro WAIT_FOR_FILES_FREE un
Function ${un}WaitForFilesFree
  again:
    StrCpy $R1 ""
    !insertmacro CHECK_FREE orvane.exe
    !insertmacro CHECK_FREE COPYING
    !insertmacro CHECK_FREE COPYING.txt
    !insertmacro CHECK_FREE README.txt
    !insertmacro CHECK_FREE orvane-manual.txt
    !insertmacro CHECK_FREE orvane-manual.zh_CN.txt
    StrCmp $R1 "" 0 +2
      Return
    IfSilent 0 +3
      SetErrorLevel 2
      Quit
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(FilesHeld)" IDRETRY again
    SetErrorLevel 2
    Quit
FunctionEnd
!macroend
!insertmacro WAIT_FOR_FILES_FREE ""
!insertmacro WAIT_FOR_FILES_FREE "un."

Function NoteWhatIsMade
  StrCpy $0 "$INSTDIR"
  StrCpy $FirstFolderMade ""
  ${DoUntil} $0 == ""
    ${If} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $FirstFolderMade $0
    ${GetParent} $0 $0
  ${Loop}
  ClearErrors
  EnumRegKey $0 HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall" 0
  StrCpy $UninstallListMade 0
  ${If} ${Errors}
    StrCpy $UninstallListMade 1
  ${EndIf}
FunctionEnd

Section "$(SectionProgram)" SectionProgram
  SectionIn RO
  SetShellVarContext current
  Call WaitForFilesFree
  Call NoteWhatIsMade
  SetOutPath "$INSTDIR"
  ; 1.0.0 named COPYING.txt so: an install over it leaves no stale file.
  Delete "$INSTDIR\COPYING"
  File "${STAGE}\orvane.exe"
  File "${STAGE}\COPYING.txt"
  File "${STAGE}\README.txt"
  File "${STAGE}\orvane-manual.txt"
  File "${STAGE}\orvane-manual.zh_CN.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Orvane"
  CreateShortcut "$SMPROGRAMS\Orvane\$(ShortcutCalculator).lnk" "$INSTDIR\orvane.exe" "" \
    "$INSTDIR\orvane.exe" 0
  CreateShortcut "$SMPROGRAMS\Orvane\$(ShortcutManual).lnk" "$INSTDIR\$(ManualFile)"
  CreateShortcut "$SMPROGRAMS\Orvane\$(ShortcutUninstall).lnk" "$INSTDIR\uninstall.exe" "" \
    "$INSTDIR\uninstall.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Orvane ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "ShortcutFolder" "$SMPROGRAMS\Orvane"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  # An install over an earlier one keeps the earlier one's records.
  ${If} $FirstFolderMade != ""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "FirstFolderMade" $FirstFolderMade
  ${EndIf}
  ${If} $UninstallListMade = 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "UninstallListMade" 1
  ${EndIf}
  # The size of the section's files, in KB, as the compiler measured them:
  # measuring the folder (FileFunc's GetSize) writes an English line of its
  # own into the details, whatever SetDetailsPrint says.
  SectionGetSize ${SectionProgram} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

# Adds the folder to the end of the user's PATH, where the whole still fits
# in a string and reads back as one: MOST_PATH characters, the value's size
# with its zero under MAX_STRING, however it was written. The entry goes
# after a ";" (or before a final one, which stays last), and a PATH that was
# absent is made, as Windows makes it, of type REG_EXPAND_SZ. The uninstall
# key records the entry that was added and whether the value was absent, so
# that the uninstaller removes exactly that.
Section "$(SectionPath)" SectionPath
  Push ${MAX_STRING}
  Call ReadUserPath
  StrLen $0 "$INSTDIR;$PathValue"
  ${If} $PathState == "unreadable"
  ${OrIf} $0 > ${MOST_PATH}
    DetailPrint "$(PathLeft)"
    StrCpy $PathMessage "$(PathLeft)"
    MessageBox MB_OK|MB_ICONINFORMATION "$(PathLeft)" /SD IDOK
    Return
  ${EndIf}
  ${If} $PathState == "absent"
    StrCpy $PathType ${REG_EXPAND_SZ}
    StrCpy $PathValue "$INSTDIR"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathWasAbsent" 1
  ${Else}
    Push "$INSTDIR"
    Call RemoveEntry
    ${If} $R8 = 1
      DetailPrint "$(PathPresent)"
      StrCpy $PathMessage "$(PathPresent)"
      Return  # an earlier install's record, if any, stays
    ${EndIf}
    StrLen $1 $PathValue
    IntOp $1 $1 - 1
    StrCpy $2 $PathValue 1 $1
    ${If} $PathValue == ""
      StrCpy $PathValue "$INSTDIR"
    ${ElseIf} $2 == ";"
      StrCpy $PathValue "$PathValue$INSTDIR;"
    ${Else}
      StrCpy $PathValue "$PathValue;$INSTDIR"
    ${EndIf}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathWasAbsent" 0
  ${EndIf}
  Call WriteUserPath
  WriteRegStr HKCU "${UNINSTALL_KEY}" "PathEntry" "$INSTDIR"
  DetailPrint "$(PathAdded)"
  StrCpy $PathMessage "$(PathAdded)"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "$(DescribeProgram)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionPath} "$(DescribePath)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

# Removes the PATH entry the install recorded, keeping the value's type; the
# value goes where it was absent before and nothing else is left in it.
Function un.RemovePathEntry
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "PathEntry"
  ${If} $0 == ""
    Return
  ${EndIf}
  Push ${MAX_STRING}
  Call un.ReadUserPath
  ${If} $PathState == "absent"
    Return
  ${ElseIf} $PathState == "unreadable"
    DetailPrint "$(PathKept)"
    Return
  ${EndIf}
  Push $0
  Call un.RemoveEntry
  ${If} $R8 = 0
    Return
  ${EndIf}
  ReadRegDWORD $1 HKCU "${UNINSTALL_KEY}" "PathWasAbsent"
  ${If} $1 = 1
  ${AndIf} $Entries == ""
    DeleteRegValue HKCU "Environment" "Path"
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
  ${Else}
    StrCpy $PathValue $Entries
    Call un.WriteUserPath
  ${EndIf}
  DetailPrint "$(PathRemoved)"
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.WaitForFilesFree
  ; The files first, then the shortcuts, the PATH entry and the entry in the
  ; installed programs, so that what is left where one step fails can still
  ; be found and removed.
  Delete "$INSTDIR\orvane.exe"
  ; Every name an earlier version installed, as well as this one's.
  Delete "$INSTDIR\COPYING"
  Delete "$INSTDIR\COPYING.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\orvane-manual.txt"
  Delete "$INSTDIR\orvane-manual.zh_CN.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Call un.RemoveFoldersMade
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "ShortcutFolder"
  ${If} $1 == ""
    StrCpy $1 "$SMPROGRAMS\Orvane"
  ${EndIf}
  Delete "$1\*.lnk"
  RMDir "$1"
  Call un.RemovePathEntry
  ReadRegDWORD $1 HKCU "${UNINSTALL_KEY}" "UninstallListMade"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${If} $1 = 1
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  ${EndIf}
SectionEnd

# Removes the folders above INSTDIR that the install made, up to the outermost
# it recorded, each only where it is empty.
Function un.RemoveFoldersMade
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "FirstFolderMade"
  StrLen $2 $1
  StrCpy $3 "$INSTDIR" $2
  ${If} $1 == ""
  ${OrIf} $3 != $1
    Return  # nothing recorded, or not a folder that holds INSTDIR
  ${EndIf}
  StrCpy $0 "$INSTDIR"
  ${DoUntil} $0 == $1
    ${GetParent} $0 $0
    ${If} $0 == ""
      ${Break}
    ${EndIf}
    RMDir $0
  ${Loop}
FunctionEnd
