// Loading, freeing and playing the sound bank.
#include "app/sounds.h"

#include <cstdio>
#include <cstdlib>

#include "defs/define_settings.h"  // gSoundOn
#include "defs/text_fields.h"      // gProgramDir, JoinPath
#include "port/port.h"

void *gSoundAircut1, *gSoundCutting1, *gSoundGrinder1, *gSoundGrinder2, *gSoundGrindoff, *gSoundHake, *gSoundHera1,
    *gSoundHera2, *gSoundHeraoku, *gSoundKanoku, *gSoundPaper, *gSoundPaperoku, *gSoundPi, *gSoundPokin,
    *gSoundToolchg, *gSoundPress, *gSoundTouch, *gSoundWelding, *gSoundWeldoku, *gSoundWorkset;
int32_t gSoundsLoaded = 0;

const SoundFile kSoundFiles[SOUND_COUNT] = {
    {"aircut1.wav", &gSoundAircut1},   {"cutting1.wav", &gSoundCutting1}, {"grinder1.wav", &gSoundGrinder1},
    {"grinder2.wav", &gSoundGrinder2}, {"grindoff.wav", &gSoundGrindoff}, {"hake.wav", &gSoundHake},
    {"hera1.wav", &gSoundHera1},       {"hera2.wav", &gSoundHera2},       {"heraoku.wav", &gSoundHeraoku},
    {"kanoku.wav", &gSoundKanoku},     {"paper.wav", &gSoundPaper},       {"paperoku.wav", &gSoundPaperoku},
    {"pi.wav", &gSoundPi},             {"pokin.wav", &gSoundPokin},       {"toolchg.wav", &gSoundToolchg},
    {"press.wav", &gSoundPress},       {"touch.wav", &gSoundTouch},       {"welding.wav", &gSoundWelding},
    {"weldoku.wav", &gSoundWeldoku},   {"workset.wav", &gSoundWorkset},
};

namespace {
// The whole file in a zero-filled block; null when it does not open or is
// empty.
void *ReadWholeSoundFile(const char *path) {
  FILE *f = OpenStream(path, "rb");
  if (!f) return nullptr;
  void *block = nullptr;
  long size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
  if (size > 0 && fseek(f, 0, SEEK_SET) == 0) {
    block = calloc((size_t)size, 1);
    if (block && fread(block, 1, (size_t)size, f) != (size_t)size) {
      free(block);
      block = nullptr;
    }
  }
  fclose(f);
  return block;
}
}  // namespace

void LoadSounds() {
  if (!gSoundOn || gSoundsLoaded) return;
  gSoundsLoaded = 1;
  for (const SoundFile &sound : kSoundFiles) {
    void *block = ReadWholeSoundFile(sound.name);
    char path[260];
    if (!block && JoinPath(gProgramDir, sound.name, path, sizeof path)) block = ReadWholeSoundFile(path);
    *sound.block = block;
  }
}

void FreeSounds() {
  if (!gSoundsLoaded) return;
  for (const SoundFile &sound : kSoundFiles) {
    free(*sound.block);
    *sound.block = nullptr;
  }
  gSoundsLoaded = 0;
}

void PlaySoundBlock(const void *block, unsigned flags) {
  if (gSoundOn && block) PlaySoundImage(block, flags);
}

void StopSounds() { PlaySoundImage(nullptr, 0); }

void ResetSoundState() { FreeSounds(); }
