// The sound bank: twenty WAV files read whole into memory at start (or when
// sound output is switched on) and played from there. Missing files leave
// their block empty, and playing an empty block does nothing. The players
// are the run loops, the hand tools and the file commands.
#ifndef PAXLOM_APP_SOUNDS_H
#define PAXLOM_APP_SOUNDS_H

#include <cstdint>

enum { SOUND_COUNT = 20 };

extern void *gSoundAircut1, *gSoundCutting1, *gSoundGrinder1, *gSoundGrinder2, *gSoundGrindoff, *gSoundHake,
    *gSoundHera1, *gSoundHera2, *gSoundHeraoku, *gSoundKanoku, *gSoundPaper, *gSoundPaperoku, *gSoundPi,
    *gSoundPokin, *gSoundToolchg, *gSoundPress, *gSoundTouch, *gSoundWelding, *gSoundWeldoku, *gSoundWorkset;
extern int32_t gSoundsLoaded;

struct SoundFile {
  const char *name;
  void **block;
};
extern const SoundFile kSoundFiles[SOUND_COUNT];

// Reads every file from the current folder, else from gProgramDir; only
// while "SOUND" is on and the bank is not loaded yet.
void LoadSounds();
void FreeSounds();
// Plays a block with the SoundFlags of port.h while "SOUND" is on; an empty
// block plays nothing (it never stops another sound).
void PlaySoundBlock(const void *block, unsigned flags);
// Stops whatever is playing.
void StopSounds();

// Frees the bank; nothing loaded.
void ResetSoundState();

#endif
