// The sound bank: files from the current folder, else the program folder;
// missing files leave empty blocks; loading happens once and only with sound on.
#include "app/sounds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "defs/define_settings.h"
#include "defs/text_fields.h"
#include "test_support.h"

namespace {
class SoundsTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetSoundState();
    gSoundOn = 1;
    MakeFolder(Path("prog"));
    snprintf(gProgramDir, sizeof gProgramDir, "%s\\", Path("prog").c_str());
  }
  void TearDown() override {
    ResetSoundState();
    gProgramDir[0] = 0;
    ScratchFolderTest::TearDown();
  }
  static std::string Block(const void *block, size_t size) {
    return block ? std::string((const char *)block, size) : std::string("<empty>");
  }
};

TEST_F(SoundsTest, LoadsFromCurrentThenProgramFolder) {
  ASSERT_TRUE(WriteWholeFile(Path("pi.wav"), "RIFFcur"));
  ASSERT_TRUE(WriteWholeFile(Path("prog\\pi.wav"), "RIFFprg"));
  ASSERT_TRUE(WriteWholeFile(Path("prog\\touch.wav"), "RIFFtch"));
  LoadSounds();
  EXPECT_EQ(gSoundsLoaded, 1);
  EXPECT_EQ(Block(gSoundPi, 7), "RIFFcur");
  EXPECT_EQ(Block(gSoundTouch, 7), "RIFFtch");
  for (const SoundFile &s : kSoundFiles) {
    if (s.block == &gSoundPi || s.block == &gSoundTouch) continue;
    EXPECT_EQ(*s.block, nullptr) << s.name;
  }

  ASSERT_TRUE(WriteWholeFile(Path("pi.wav"), "RIFFnew"));
  LoadSounds();  // already loaded: kept
  EXPECT_EQ(Block(gSoundPi, 7), "RIFFcur");
  PlaySoundBlock(gSoundAircut1, SOUND_ASYNC);  // empty: nothing happens

  FreeSounds();
  EXPECT_EQ(gSoundPi, nullptr);
  EXPECT_EQ(gSoundTouch, nullptr);
}

TEST_F(SoundsTest, NothingLoadedWithSoundOff) {
  ASSERT_TRUE(WriteWholeFile(Path("workset.wav"), "RIFF"));
  gSoundOn = 0;
  LoadSounds();
  EXPECT_EQ(gSoundsLoaded, 0);
  EXPECT_EQ(gSoundWorkset, nullptr);
  gSoundOn = 1;
  LoadSounds();
  EXPECT_EQ(Block(gSoundWorkset, 4), "RIFF");
}
}  // namespace
