// DMFZ: a whole DMF file compressed in one piece with LZMS in buffer mode by
// the Windows Compression API (src/port, Windows 8 and later). Nothing is
// compressed on the way to or from the grid: a save writes an ordinary DMF
// to a temporary file and compresses that file as a whole, a load
// decompresses into a temporary file and reads it as a DMF. The temporary
// files get unique names in the temporary folder, so a user's file is never
// overwritten and two instances never share one. Without the API the
// program runs on and only refuses DMFZ.
//
// The work load and save commands and the basic and merge model loader use
// the two protocols below; the DMF format itself is dmf.h's.
#ifndef PAXLOM_WORK_DMFZ_H
#define PAXLOM_WORK_DMFZ_H

#include <cstdint>

// Results of the conversions.
enum : int32_t {
  LZMS_DONE = 1,
  LZMS_API_MISSING = -1,
  LZMS_NO_OUTPUT = -2,  // no complete output was written
};
// Save result of a compressed save without the API (nothing written).
enum : int32_t { DMFZ_SAVE_NO_API = -99 };

// The first byte of every LZMS buffer-mode output; a DMF starts with "P".
enum : uint8_t { LZMS_FIRST_BYTE = 0x0A };

extern int32_t gCompressionApiState;  // -1 not yet tested, 1 available, 0 not
extern int32_t gDecompressedTemp;     // gDmfReadPath is a decompressed temporary file
extern char gDmfReadPath[260];        // the file a DMF load actually reads

// 1 when the API has all six entries; tested once per process.
int IsCompressionApiAvailable();
// 1 when the file's first byte is LZMS_FIRST_BYTE; 0 otherwise and when it
// cannot be opened.
int IsCompressedDmfFile(const char *path);
// The whole source converted into the target: LZMS_DONE, LZMS_API_MISSING,
// or LZMS_NO_OUTPUT (source unreadable or 4 GB or more, conversion failed,
// target not written whole). The target is created only once the conversion
// has succeeded; after a failed write what reached it is no valid file.
int CompressFileLzms(const char *source, const char *target);
int DecompressFileLzms(const char *source, const char *target);

// The save of a name ending in ".DMFZ": SaveDmfFile into a temporary file,
// compressed to the target, the temporary file deleted. SaveDmfFile's result
// (1, 0, DMF_NO_RESOURCES); 0 when the temporary file cannot be made or the
// compression fails; DMFZ_SAVE_NO_API without the API.
int SaveCompressedDmf(const char *target);

// Why PrepareDmfRead refused a file.
enum DMF_READ_REFUSAL : int32_t {
  DMF_READ_NO_API = -1,   // compressed, and the API is missing
  DMF_READ_BROKEN = -2,   // named ".DMFZ" but not compressed, or not decompressed
  DMF_READ_NO_TEMP = -3,  // no temporary file could be made
};

// Where a DMF or DMFZ load reads from, in gDmfReadPath: the file itself, or
// for compressed content (whatever the suffix) a temporary file it was
// decompressed into (gDecompressedTemp set). 1 ready; a DMF_READ_REFUSAL
// with its message shown: "Please run on Windows 8 or later." ("Compressed
// DMF?"), "Broken Data?" ("Warning") or "Write Error" ("Disk Over?").
// Nothing is left to clean up after a refusal.
int PrepareDmfRead(const char *path);
// The caption and text of a refusal's message.
void DescribeDmfReadRefusal(int refusal, const char **caption, const char **text);
// Deletes the temporary file of the last PrepareDmfRead, if it made one.
void EndDmfRead();

void ResetDmfzState();

#endif
