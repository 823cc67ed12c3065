// A player with a scenario archive written by the assembler.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_messages.h"
#include "player/scnplay.h"
#include "resources/arcload.h"
#include "support/scenario_assembler.h"

class PlayerTest : public ::testing::Test {
 protected:
  using Asm = testsupport::ScenarioAssembler;

  // Writes the archive and hands its reader to a fresh player.
  void Archive(const std::vector<testsupport::ScenarioFile>& files) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string suffix = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : suffix)
      if (c == '/') c = '_';
    path = ::testing::TempDir() + "player_" + std::to_string(::getpid()) + "_" + suffix + ".scb";
    ASSERT_TRUE(testsupport::WriteScenarioArchive(path, files));
    auto arc = std::make_unique<TArcLoad>(&messages);
    ASSERT_TRUE(arc->Open(path));
    player.ScenarioArchive = std::move(arc);
  }

  // One file named "main", started.
  void Start(const Asm& a, std::vector<testsupport::ScenarioFile> more = {}) {
    more.insert(more.begin(), {"main", a.Data()});
    Archive(more);
    ASSERT_TRUE(player.StartScenario("main"));
  }

  void TearDown() override {
    if (!path.empty()) ::unlink(path.c_str());
  }

  FakeMessageBoxes messages;
  TScnPlay player;
  std::string path;
};
