// Names of the title screen, the settings screen and the yes/no dialogs (Shift-JIS bytes). A
// literal is split where a plain letter that reads as a hex digit follows an escape.
#pragma once

namespace titlescreen {

inline constexpr char kOpeningMovie[] = "selka_op.mpg";
inline constexpr char kTitlePicture[] = "SYS\\\x83\x5e\x83\x43\x83\x67\x83\x8b";         // SYS\タイトル
inline constexpr char kTitleMenu[] = "DATA\\\x83\x5e\x83\x43\x83\x67\x83\x8b.mbf";       // DATA\タイトル.mbf
inline constexpr char kFirstScenario[] = "\x83\x58\x83\x5e\x81\x5b\x83\x67";            // スタート
inline constexpr char kQuickSave[] = "Saves\\Zarel20.Sav";
// The dialogs' picture sets lie under "data\" in the data archive.
inline constexpr char kDialogFolder[] = "data\\";
inline constexpr char kExitDialog[] = "\x8f\x49\x97\xb9\x83\x5f\x83\x43\x83\x41\x83\x8d\x83\x4f.mbf";  // 終了ダイアログ.mbf
inline constexpr char kTitleDialog[] =
    "\x83\x5e\x83\x43\x83\x67\x83\x8b\x83\x5f\x83\x43\x83\x41\x83\x8d\x83\x4f.mbf";  // タイトルダイアログ.mbf
inline constexpr char kSettingsPicture[] = "SYS\\\x90\xdd\x92\xe8\x89\xe6\x96\xca";  // SYS\設定画面
inline constexpr char kSettingsMenu[] = "Data\\\x83\x52\x83\x93\x83\x74\x83\x42\x83\x4f.mbf";  // Data\コンフィグ.mbf
inline constexpr char kSettingsLayout[] = "\x90\xdd\x92\xe8";  // 設定

}  // namespace titlescreen
