// Where the data files are found: the install folder, the discs, the two prompts and the messages.
#include <algorithm>

#include "shell/texts.h"
#include "shell_fixture.h"

using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

// One row of the table: the files laid out before the search, the player's scripted answers, and
// everything LocateDataFiles should leave behind. The fields are filled by position, so a new
// field or a changed order shifts every row below.
struct Placement {
  const char* what;
  // These names go to Touch behind install and a slash, so they carry no folder of their own.
  std::vector<std::string> installed;             // file names in the install folder
  // An inner empty list is a disc without files, so {{}} means one empty disc and {} means no disc
  // at all.
  std::vector<std::vector<std::string>> discs;    // file names on each disc, in drive order
  std::vector<MessageAnswer> answers;             // to the prompts, in order
  // The digit before the colon indexes the discs and the name starts at the third character:
  // "0:Zarel.BMX" puts Zarel.BMX on disc0. Only one digit is read.
  std::vector<std::string> insertAfterFirstPrompt;  // "disc:file" put in place while the prompt waits
  // A false result does not imply empty paths: with "music nowhere" the picture and voice paths
  // are still set.
  bool ok;
  // Where the paths point: "install", "disc0", "disc1" or "bare" (music only), "" when not set.
  const char* picture;
  const char* voice;
  const char* music;
  std::vector<const char*> messages;  // the texts shown, in order
  // Each Ok to a prompt costs one wait of 500 before the next search and a Cancel costs none, so
  // Ok, Ok, Cancel gives three prompts but two sleeps.
  std::vector<uint32_t> sleeps;
};

const std::vector<std::string> kAll = {"Zarel.scb", "Zarel.arc", "Zarel.BMX", "Zarel.VPK", "Zarel.WSM"};
// The two archives that must be installed: a copy on a disc does not replace either of them, and
// the search then ends with kFilesMissing and no prompt.
const std::vector<std::string> kArchives = {"Zarel.scb", "Zarel.arc"};

// The list is taken by value, so kArchives itself stays unchanged for the other rows.
std::vector<std::string> Plus(std::vector<std::string> a, std::initializer_list<const char*> more) {
  for (const char* m : more) a.push_back(m);
  return a;
}

}  // namespace

class DataFilesTest : public ShellTest {
 protected:
  // Turns a row's short place name into the full path. "install" has to be tested before the last
  // line, which takes the fifth character as a disc number: "disc1" gives 1. A disc root is joined
  // without a separator because it already ends in one.
  std::string Expand(const std::string& where, const std::vector<std::string>& roots, const char* name) {
    if (where.empty()) return "";
    if (where == "bare") return name;
    if (where == "install") return install + "\\" + name;
    return roots[size_t(where[4] - '0')] + name;
  }
};

TEST_F(DataFilesTest, PlacementsGiveTheirPathsAndMessages) {
  using namespace shelltext;
  // The music rows depend on where the pictures came from. With installed pictures all discs are
  // tried, so music on disc1 is found; with pictures from disc0 only disc0 is tried, and music on
  // disc1 counts as missing. Installed music is expected as the bare file name.
  const Placement cases[] = {
      {"everything installed", kAll, {}, {}, {}, true, "install", "install", "bare", {}, {}},
      {"scenario archive missing", {"Zarel.arc", "Zarel.BMX", "Zarel.VPK", "Zarel.WSM"}, {kAll}, {}, {}, false,
       "", "", "", {kFilesMissing}, {}},
      {"data archive missing", {"Zarel.scb", "Zarel.BMX", "Zarel.VPK", "Zarel.WSM"}, {kAll}, {}, {}, false, "",
       "", "", {kFilesMissing}, {}},
      {"pictures on the second disc, voices installed", Plus(kArchives, {"Zarel.VPK", "Zarel.WSM"}),
       {{"other"}, {"Zarel.BMX"}}, {}, {}, true, "disc1", "install", "bare", {}, {}},
      {"pictures on a disc, voices nowhere: taken from that disc unasked", Plus(kArchives, {"Zarel.WSM"}),
       {{"Zarel.BMX"}}, {}, {}, true, "disc0", "disc0", "bare", {}, {}},
      {"two discs hold the pictures: the first drive wins", Plus(kArchives, {"Zarel.WSM"}),
       {{"Zarel.BMX", "Zarel.VPK"}, {"Zarel.BMX", "Zarel.VPK", "Zarel.WSM"}}, {}, {}, true, "disc0", "disc0",
       "bare", {}, {}},
      {"no picture disc, Cancel", Plus(kArchives, {"Zarel.VPK", "Zarel.WSM"}), {{}}, {MessageAnswer::Cancel}, {},
       false, "", "", "", {kInsertDiscPictures}, {}},
      {"no picture disc, OK twice, then Cancel", Plus(kArchives, {"Zarel.VPK", "Zarel.WSM"}), {},
       {MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::Cancel}, {}, false, "", "", "",
       {kInsertDiscPictures, kInsertDiscPictures, kInsertDiscPictures}, {500, 500}},
      {"picture disc inserted after the prompt", Plus(kArchives, {"Zarel.VPK", "Zarel.WSM"}), {{}},
       {MessageAnswer::Ok}, {"0:Zarel.BMX"}, true, "disc0", "install", "bare", {kInsertDiscPictures}, {500}},
      {"no voice disc, Cancel", Plus(kArchives, {"Zarel.BMX", "Zarel.WSM"}), {{"Zarel.BMX"}},
       {MessageAnswer::Cancel}, {}, false, "install", "", "", {kInsertDiscVoices}, {}},
      {"voices on a disc, pictures installed", Plus(kArchives, {"Zarel.BMX", "Zarel.WSM"}),
       {{"x"}, {"Zarel.VPK"}}, {}, {}, true, "install", "disc1", "bare", {}, {}},
      {"music only on a disc nothing else needed", Plus(kArchives, {"Zarel.BMX", "Zarel.VPK"}),
       {{"x"}, {"Zarel.WSM"}}, {}, {}, true, "install", "install", "disc1", {}, {}},
      {"music on the picture disc", kArchives, {{"Zarel.BMX", "Zarel.VPK", "Zarel.WSM"}}, {}, {}, true, "disc0",
       "disc0", "disc0", {}, {}},
      {"music on another disc than the pictures: only the pictures' disc is tried", kArchives,
       {{"Zarel.BMX", "Zarel.VPK"}, {"Zarel.WSM"}}, {}, {}, false, "disc0", "disc0", "", {kMusicMissing}, {}},
      {"music nowhere", Plus(kArchives, {"Zarel.BMX", "Zarel.VPK"}), {{}}, {}, {}, false, "install", "install", "",
       {kMusicMissing}, {}},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(install);
    WriteIni(install);
    optical.roots.clear();
    optical.queries = 0;
    messages.shown.clear();
    messages.answers.assign(c.answers.begin(), c.answers.end());
    clock.sleeps.clear();
    // The previous row's callback refers to that row's local variables, which are gone by now, so
    // it must be dropped before anything sleeps.
    clock.onSleep = nullptr;
    for (const std::string& f : c.installed) Touch(install + "/" + f);
    for (size_t d = 0; d < c.discs.size(); ++d) {
      std::string r = AddDisc("disc" + std::to_string(d));
      for (const std::string& f : c.discs[d]) Touch(r + f);
    }
    std::vector<std::string> roots = optical.roots;
    if (!c.insertAfterFirstPrompt.empty()) {
      // The file appears during the wait that follows an Ok, so the first search misses it and the
      // repeated one finds it.
      clock.onSleep = [&](uint32_t) {
        for (const std::string& spec : c.insertAfterFirstPrompt) Touch(roots[size_t(spec[0] - '0')] + spec.substr(2));
      };
    }
    TMainForm& f = Construct();
    EXPECT_EQ(f.LocateDataFiles(), c.ok);
    EXPECT_EQ(f.FPictureArchivePath, Expand(c.picture, roots, "Zarel.BMX"));
    EXPECT_EQ(f.FVoicePackPath, Expand(c.voice, roots, "Zarel.VPK"));
    EXPECT_EQ(f.FMusicPath, Expand(c.music, roots, "Zarel.WSM"));
    // Stops the test on a different count, since the loop below indexes both lists.
    ASSERT_EQ(messages.shown.size(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i) {
      // Compared as strings because the constants and the table hold pointers, whose equality
      // would say nothing about the text.
      const bool prompt = c.messages[i] == std::string(kInsertDiscPictures) || c.messages[i] == std::string(kInsertDiscVoices);
      EXPECT_EQ(messages.shown[i].text, c.messages[i]);
      EXPECT_EQ(messages.shown[i].caption, prompt ? std::string(kBoxCaption) : std::string());
      EXPECT_EQ(messages.shown[i].buttons, prompt ? MessageButtons::OkCancel : MessageButtons::Ok);
    }
    EXPECT_EQ(clock.sleeps, c.sleeps);
    form.reset();
  }
}

TEST_F(DataFilesTest, EverythingInstalledTouchesNoDrive) {
  InstallAll();
  AddDisc("disc0");
  TMainForm& f = Construct();
  ASSERT_TRUE(f.LocateDataFiles());
  // A disc is present, so zero shows that the drives were not even asked for, rather than asked
  // and found empty.
  EXPECT_EQ(optical.queries, 0);
}

TEST_F(DataFilesTest, FindDataFileLooksInTheCurrentFolderTheInstallFolderThenTheDiscs) {
  Touch(install + "/zarel_op.mpg");
  std::string disc = AddDisc("disc0");
  Touch(disc + "selka_op.mpg");
  TMainForm& f = Construct();
  // A file in the install folder comes back under its plain name, while one from a disc carries
  // the disc's root.
  EXPECT_EQ(f.FindDataFile("zarel_op.mpg"), "zarel_op.mpg");
  EXPECT_EQ(f.FindDataFile("selka_op.mpg"), disc + "selka_op.mpg");
  EXPECT_EQ(f.FindDataFile("missing.mpg"), "");
  // A disc put in later is found the next time.
  std::string later = AddDisc("disc1");
  Touch(later + "missing.mpg");
  // The same name gave an empty result a moment ago, so neither that miss nor the earlier list of
  // discs may be remembered.
  EXPECT_EQ(f.FindDataFile("missing.mpg"), later + "missing.mpg");
}
