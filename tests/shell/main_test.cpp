// The program's start, the construction of the window, its start-up order and its end.
#include <algorithm>
#include <cstring>

#include "menus/tmenuman.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "player/scnplay.h"
#include "shell/texts.h"
#include "shell_fixture.h"

using platform::InstanceLock;
using platform::MessageAnswer;
using platform::MessageButtons;

// Some tests run the whole program through WinMain and read what the fakes recorded; the others
// stop after Construct or FormCreate, while the window still exists and its fields can be read.
class MainRoutineTest : public ShellTest {
 protected:
  // Two locks made from this path contend for the same file. It lies beside the install folder,
  // not in it, so emptying that folder between cases leaves the lock alone.
  std::string LockPath() { return root + "/ZAREL-Hollowfern"; }
  // The texts in the order shown, so that a case compares the whole list and one box too many
  // fails as surely as a wrong text.
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (const auto& s : messages.shown) t.push_back(s.text);
    return t;
  }
};

TEST_F(MainRoutineTest, ASecondInstanceEndsAtOnceWithCode1) {
  InstallAll();
  // Stays in scope to the end of the test and so holds the lock while WinMain tries the second
  // one.
  InstanceLock first(LockPath());
  ASSERT_EQ(first.Acquire(), InstanceLock::Result::Acquired);
  InstanceLock second(LockPath());
  EXPECT_EQ(WinMain(services, second), 1);
  EXPECT_FALSE(host.created);
  // A failed start also ends with code 1, but only after a message box; the empty list tells the
  // two endings apart.
  EXPECT_TRUE(messages.shown.empty());
  // Even a failed start logs RV_Close when its window is destroyed, so an empty log means that the
  // program ended before it made one.
  EXPECT_TRUE(sound.calls.empty());
}

TEST_F(MainRoutineTest, ALockThatCannotBeMadeEndsWithCode0) {
  InstanceLock none("");
  // InstallAll is not called here: a start that got as far as checking the installation would show
  // a message, and the list below must be empty.
  EXPECT_EQ(WinMain(services, none), 0);
  EXPECT_FALSE(host.created);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainRoutineTest, AFullRunStartsShowsRunsFramesAndAsksBeforeClosing) {
  InstallAll();
  host.idleCalls = 3;
  InstanceLock lock(LockPath());
  EXPECT_EQ(WinMain(services, lock), 0);
  EXPECT_TRUE(host.shown);
  EXPECT_EQ(host.caption, shelltext::kCaption);
  // Idle gives true when there was no frame to run and the loop may wait, so three times false
  // means that a frame ran at each of the three calls.
  EXPECT_EQ(host.idleResults, (std::vector<bool>{false, false, false}));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, shelltext::kConfirmExit);
  EXPECT_EQ(messages.shown[0].caption, shelltext::kBoxCaption);
  EXPECT_EQ(messages.shown[0].buttons, MessageButtons::OkCancel);
  // Only the two ends of the sound log are checked here; the full start-up sequence is compared in
  // FormCreateOrderAndState.
  EXPECT_EQ(sound.calls.front().str(), "RV_Init()");
  EXPECT_EQ(sound.calls[1].str(), "RV_LoadWSM(Zarel.WSM)");
  EXPECT_EQ(sound.calls.back().str(), "RV_Close()");
  // Destruction pauses 10 ms after the sound library and 200 ms at the end.
  ASSERT_GE(clock.sleeps.size(), 2u);
  // Counted from the end, because the frames before add pacing sleeps of their own.
  EXPECT_EQ(clock.sleeps[clock.sleeps.size() - 2], 10u);
  EXPECT_EQ(clock.sleeps.back(), 200u);
  // The constructor points this global at the window, so destruction has to clear it or it would
  // dangle.
  EXPECT_EQ(MainForm, nullptr);
  // The lock went with the program.
  InstanceLock again(LockPath());
  // The first lock object is still in scope, so its release must have come from the program's run
  // and not from the end of the object.
  EXPECT_EQ(again.Acquire(), InstanceLock::Result::Acquired);
}

TEST_F(MainRoutineTest, FatalStartMessagesEndTheProgramBeforeAnyWindowIsShown) {
  // Each row breaks one condition and keeps the others: 799 is one short of the 800 width, 599 one
  // short of the 600 height, and the last two rows lack only the ini or only the files. One text
  // per row also shows that the start stops at its first failure.
  struct Case {
    const char* what;
    int desktopWidth, desktopHeight;
    bool registered, installed;
    std::vector<std::string> texts;
  } cases[] = {
      {"desktop too narrow", 799, 600, true, true, {shelltext::kDesktopTooSmall}},
      {"desktop too low", 1024, 599, true, true, {shelltext::kDesktopTooSmall}},
      {"not installed", 1024, 768, false, true, {shelltext::kNotInstalled}},
      {"data files missing", 1024, 768, true, false, {shelltext::kFilesMissing}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files left by the case before would let "data files missing" pass the check, so the folder
    // is emptied for each row.
    std::filesystem::remove_all(install);
    std::filesystem::create_directories(install);
    if (c.installed) InstallAll();
    // The ini needs the same care: the row before "not installed" wrote one, and it would still
    // register the folder.
    if (c.registered) WriteIni(install); else std::filesystem::remove(ini);
    // A fresh host clears the flags checked below. The desktop size must be set after this, since
    // the assignment overwrites it.
    host = FakeHost();
    host.desktopWidth = c.desktopWidth;
    host.desktopHeight = c.desktopHeight;
    host.idleCalls = 1;
    messages.shown.clear();
    sound.Clear();
    InstanceLock lock(LockPath());
    EXPECT_EQ(WinMain(services, lock), 1);  // a failed start, for a launcher
    EXPECT_EQ(Texts(), c.texts);
    for (const auto& s : messages.shown) {
      EXPECT_EQ(s.caption, "");  // plain boxes: the application's title
      EXPECT_EQ(s.buttons, MessageButtons::Ok);
    }
    EXPECT_FALSE(host.shown);
    EXPECT_FALSE(host.ran);
    // Destruction still closes the sound library, which never started.
    EXPECT_EQ(sound.Log(), std::vector<std::string>{"RV_Close()"});
    // A start with a registered folder moves into it, and the next case deletes that folder; going
    // back first keeps the process out of a deleted directory.
    ASSERT_TRUE(temp.cwd.Restore());
  }
}

TEST_F(MainRoutineTest, TheInstallFolderBecomesTheCurrentDirectory) {
  TMainForm& f = Construct();
  EXPECT_EQ(f.FInstallFolder, install + "\\");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(install));
  EXPECT_EQ(f.FMode, smNone);
  EXPECT_TRUE(f.FNotShown);
  // The window begins as if inside a frame and in smNone; FormCreate lowers this flag and moves
  // the mode on to smStartUp.
  EXPECT_TRUE(f.FInFrame);
  EXPECT_EQ(f.FCgPage, 1);
  EXPECT_EQ(f.FRecollectionPage, 1);
  ASSERT_TRUE(f.FFontList);
  EXPECT_EQ(*f.FFontList, (std::vector<std::string>{shelltext::kGothic, shelltext::kMincho}));
  EXPECT_EQ(MainForm, &f);
}

// A relative folder names the folder below the one the program started in, and every path made
// from it later still finds the files after the install folder became the current one.
TEST_F(MainRoutineTest, ARelativeFolderIsMadeAbsoluteOnceAtStartUp) {
  InstallAll();
  // The fixture's install folder is "game" below root, so from root this short name must resolve
  // to the same absolute path.
  WriteIni("game");
  ASSERT_EQ(::chdir(root.c_str()), 0);
  TMainForm& f = Construct();
  EXPECT_EQ(f.FInstallFolder, install + "\\");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(install));
  f.FormCreate();
  EXPECT_FALSE(application.Terminated());
  // Left relative, the path would now be looked up from inside the install folder, as a second
  // "game" below the first, and the file would not be found.
  EXPECT_EQ(f.FPictureArchivePath, install + "\\Zarel.BMX");
  EXPECT_TRUE(platform::FileExists(f.FPictureArchivePath));
}

TEST_F(MainRoutineTest, ARegisteredFolderThatIsNotThereLeavesTheCurrentDirectory) {
  WriteIni(root + "/nowhere");
  // Gives the test a known starting directory, which must still be current after the failed move.
  ASSERT_EQ(::chdir(root.c_str()), 0);
  TMainForm& f = Construct();
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root));
  EXPECT_FALSE(application.Terminated());
  EXPECT_FALSE(f.LocateDataFiles());  // the required files decide
}

TEST_F(MainRoutineTest, FormCreateOrderAndState) {
  InstallAll();
  // The stored values are chosen to be told apart in the log: three different volumes show a value
  // sent to the wrong channel, and music stays on while voices and effects are off.
  std::vector<uint8_t> image = SysImage();
  image[sysfile::kSoundOffOffset] = sysfile::kVoicesOff | sysfile::kEffectsOff;
  platform::PutU16(image.data() + sysfile::kBgmVolumeOffset, 70);
  platform::PutU16(image.data() + sysfile::kSeVolumeOffset, 55);
  platform::PutU16(image.data() + sysfile::kVoiceVolumeOffset, 40);
  WriteSysFile(image);
  TMainForm& f = Construct();
  f.FormCreate();
  // The whole log is compared, so the order counts too: the library starts, takes its music file,
  // then the stored volumes and switches, and loads the menu sounds last. Their offsets come from
  // the archive the fixture wrote, where entry 0 is the click and entry 1 the focus sound.
  EXPECT_EQ(sound.Log(), (std::vector<std::string>{"RV_Init()", "RV_LoadWSM(Zarel.WSM)", "RV_SetWSMVolume(70)",
                                                   "RV_SetWavVolume(55)", "RV_SetVoiceVolume(40)",
                                                   "RV_SetWSMEnabled(1)", "RV_SetVoiceEnabled(0)",
                                                   "RV_SetWavEnabled(0)",
                                                   "RV_LoadStaticWav(Zarel.arc, " + std::to_string(dataLayout.dataOffsets[0]) + ", 3, click)",
                                                   "RV_LoadStaticWav(Zarel.arc, " + std::to_string(dataLayout.dataOffsets[1]) + ", 2, focus)"}));
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_TRUE(f.FBox);
  EXPECT_EQ(f.FBox->ScreenWidth, 800);
  EXPECT_EQ(f.FBox->ScreenHeight, 600);
  ASSERT_NE(f.FStore, nullptr);
  EXPECT_EQ(f.FStore->Name, "Store");
  EXPECT_EQ(f.FMode, smStartUp);
  EXPECT_FALSE(f.FInFrame);
  EXPECT_TRUE(f.FNotShown);
  EXPECT_EQ(f.FFrameStart, 1000u);
  // Stays 0 until IdleFrame sets it to the frame's start plus 33 ms.
  EXPECT_EQ(f.FFrameDeadline, 0u);
  EXPECT_EQ(f.FullScreenSetting(), 0);  // a desktop larger than 800x600 keeps the stored choice
  EXPECT_TRUE(application.OnIdle && application.OnActivate && application.OnDeactivate);
  EXPECT_EQ(f.FFontName, shelltext::kGothic);  // nothing stored: the Gothic face
  // The backlog's scroll bar, its slider as item 2.
  ASSERT_NE(f.FPlayer->ScrollBar, nullptr);
  EXPECT_EQ(f.FPlayer->ScrollBar->ItemCount(), 3);
  EXPECT_EQ(f.FPlayer->ScrollBar->GetItemName(2), "Knob");
}

TEST_F(MainRoutineTest, TheStoredFontFaceIsKeptWhenListed) {
  InstallAll();
  struct Case {
    std::string stored, used;
  } cases[] = {{shelltext::kMincho, shelltext::kMincho}, {"Unknown Face", shelltext::kGothic}, {"", shelltext::kGothic}};
  for (const Case& c : cases) {
    std::vector<uint8_t> image = SysImage();
    // The extra byte copies the closing zero, which ends the name whatever the image held after
    // it.
    std::memcpy(image.data() + sysfile::kFontFaceOffset, c.stored.c_str(), c.stored.size() + 1);
    WriteSysFile(image);
    TMainForm& f = Construct();
    f.FormCreate();
    EXPECT_EQ(f.FFontName, c.used);
    // An unlisted stored face is replaced, not added to the list.
    EXPECT_EQ(f.FFontList->size(), 2u);
    EXPECT_EQ(f.FFontList->at(size_t(f.FFontIndex)), c.used) << "the settings screen steps from the face in use";
    form.reset();
  }
}

TEST_F(MainRoutineTest, ClosingAsksUnlessTheExitWasConfirmed) {
  InstallAll();
  TMainForm& f = Construct();
  f.FormCreate();
  TFormEvents events(f, application);
  // Taken in order, one for each question: Cancel keeps the window open, Ok lets it close.
  messages.answers = {MessageAnswer::Cancel, MessageAnswer::Ok};
  EXPECT_FALSE(events.CloseQuery());
  EXPECT_TRUE(events.CloseQuery());
  EXPECT_EQ(messages.shown.size(), 2u);
  f.FExitConfirmed = true;
  EXPECT_TRUE(events.CloseQuery());
  EXPECT_EQ(messages.shown.size(), 2u);  // not asked again
}

TEST_F(MainRoutineTest, ClosingLeavesFullScreen) {
  InstallAll();
  TMainForm& f = Construct();
  f.FormCreate();
  // Only the host's flag is set, not FFullScreen, so FormClose has to go by the mode the host is
  // really in.
  host.fullScreen = true;
  f.FormClose();
  EXPECT_FALSE(host.fullScreen);
}

TEST_F(MainRoutineTest, TheStoredTablesReachThePlayer) {
  InstallAll();
  std::vector<uint8_t> image = SysImage();
  // Neighbouring bytes differ by 7 and the pattern repeats only after 256 bytes, so a table copied
  // from a slightly wrong offset does not match. The settings before kSettingsSize keep their
  // normal values.
  for (size_t i = sysfile::kSettingsSize; i < sysfile::kSize; ++i) image[i] = uint8_t(i * 7 + 1);
  WriteSysFile(image);
  TMainForm& f = Construct();
  f.FormCreate();
  ASSERT_TRUE(f.FPlayer);
  using namespace sysfile;
  EXPECT_EQ(0, std::memcmp(f.FPlayer->VoiceMuteBits, f.FSysFile + kVoiceMuteOffset, kVoiceMuteSize));
  EXPECT_EQ(0, std::memcmp(f.FPlayer->CgSeenTable, f.FSysFile + kCgSeenOffset, kCgSeenStored));
  EXPECT_EQ(f.FPlayer->CgSeenTable[kCgSeenStored], 0);  // the second half lasts one run and starts empty
  EXPECT_EQ(0, std::memcmp(f.FPlayer->ScenarioSeenTable, f.FSysFile + kScenarioSeenOffset, kScenarioSeenSize));
  EXPECT_EQ(0, std::memcmp(f.FPlayer->ReadMarks, f.FSysFile + kReadMarksOffset, kReadMarksSize));
  // The shell has a plain pointer to the archive that the player holds, so it must not be used
  // after the player is gone.
  EXPECT_EQ(f.FDataArchive, f.FPlayer->DataArchive.get());
  EXPECT_TRUE(f.FPlayer->StartupLatch);
  EXPECT_NE(f.FPlayer->Sound, nullptr) << "the player plays through the shell's sound library";
  EXPECT_NE(f.FPlayer->Messages, nullptr) << "a missing picture is reported in a message box";
  EXPECT_EQ(f.FPlayer->VoicePackPath, f.FVoicePackPath);
  EXPECT_FALSE(f.FVoicePackPath.empty());
}

TEST_F(MainRoutineTest, AMissingMenuSoundIsReportedAndStaysSilent) {
  InstallAll();
  std::vector<testsupport::ArcgEntry> entries = DataEntries();
  entries.erase(entries.begin());  // no click sound
  testsupport::WriteBytes(install + "/Zarel.arc", testsupport::BuildArcg(entries));
  TMainForm& f = Construct();
  f.FormCreate();
  // The missing click must not stop the focus sound, which is loaded after it.
  EXPECT_EQ(sound.Log("RV_LoadStaticWav").size(), 1u);
  EXPECT_NE(sound.Log("RV_LoadStaticWav")[0].find("focus"), std::string::npos);
  ASSERT_EQ(messages.shown.size(), 1u);  // the archive reader's message about the missing entry
  EXPECT_NE(messages.shown[0].text.find("A1_19288"), std::string::npos);
}

TEST_F(MainRoutineTest, TextLayoutsTextSwitchesAndTheCursorSet) {
  struct Case {
    const char* what;
    uint8_t noAntiAlias, edge, outline;
    bool withCursor;
  } cases[] = {{"defaults", 0, 0, 1, true}, {"switches stored", 1, 1, 0, true}, {"no cursor file", 0, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallAll();
    if (!c.withCursor) {
      std::vector<testsupport::ArcgEntry> entries = DataEntries();
      const auto cursor = std::find_if(entries.begin(), entries.end(),
                                       [](const testsupport::ArcgEntry& e) { return e.name == "Cursor.bal"; });
      ASSERT_NE(cursor, entries.end());
      entries.erase(cursor);
      testsupport::WriteBytes(install + "/Zarel.arc", testsupport::BuildArcg(entries));
    }
    std::vector<uint8_t> image = SysImage();
    image[sysfile::kNoAntiAliasOffset] = c.noAntiAlias;
    image[sysfile::kEdgeColourOffset] = c.edge;
    image[sysfile::kTextOutlineOffset] = c.outline;
    WriteSysFile(image);
    messages.shown.clear();
    TMainForm& f = Construct();
    f.FormCreate();
    EXPECT_EQ(f.FBox->LayoutCount(), 8);
    EXPECT_EQ(f.NoAntiAlias(), c.noAntiAlias);  // the real glyphs pass the test; a stored 1 stays
    // The stored switch is a negative one: 1 turns smoothing off, while edge and outline below are
    // taken as they stand.
    EXPECT_EQ(f.FBox->AntiAliasText, c.noAntiAlias == 0);
    EXPECT_EQ(f.FBox->TextEdge, c.edge != 0);
    EXPECT_EQ(f.FBox->TextOutline, c.outline != 0);
    // Holds in the case without the file too: the CURSOR entry exists even when its picture could
    // not be read.
    EXPECT_NE(f.FBox->FindBal("CURSOR"), nullptr);
    EXPECT_TRUE(f.FSysMenu && f.FWinMenu) << "every other file is there";
    ASSERT_EQ(messages.shown.size(), c.withCursor ? 0u : 1u);
    if (!c.withCursor) {
      // The search is case-sensitive: the message carries the lower-case name that was asked for,
      // not the archive's "Cursor.bal".
      EXPECT_NE(messages.shown[0].text.find("cursor.bal"), std::string::npos) << messages.shown[0].text;
    }
    // Start-up must leave no archive handle open behind it, also after the read that failed.
    EXPECT_EQ(f.FDataArchive->Handle, -1);
    form.reset();
  }
}
