// The operating-system seam of the portable core.
//
// Everything the core needs from the operating system goes through the
// functions below; the core never includes <windows.h>. Each section names
// the files that provide it: *_win.cpp for the program (Win32), *_posix.cpp
// for the native build of tests, fuzzers and benchmarks. Both sides pass the
// same contract tests (tests/port).
//
// Result codes follow the rest of the program: 1 success, 0 failure.
// Paths are byte strings in the program's code page (Shift-JIS) with "\" as
// the separator; the POSIX side accepts "\" and "/" alike.
#ifndef PAXLOM_PORT_PORT_H
#define PAXLOM_PORT_PORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- Message boxes (msgbox.cpp, msgbox_win.cpp / msgbox_posix.cpp) ----------

// Flags and answers have the values of the Win32 message-box API so that
// callers can pass them straight through.
enum MessageBoxFlags : unsigned {
  MSGBOX_OK = 0x0,
  MSGBOX_YESNO = 0x4,
  MSGBOX_ICON_ERROR = 0x10,
  MSGBOX_ICON_QUESTION = 0x20,
  MSGBOX_ICON_WARNING = 0x30,
  MSGBOX_ICON_INFORMATION = 0x40,
  MSGBOX_TOPMOST = 0x40000,
};
enum MessageBoxAnswer : int { MSGBOX_ANSWER_OK = 1, MSGBOX_ANSWER_YES = 6, MSGBOX_ANSWER_NO = 7 };

// Shows a modal, topmost message box and returns the button pressed. Blocks
// until answered. While recording is on (tests), nothing is shown: the box is
// logged and answered from the scripted queue (OK, or No for Yes/No boxes,
// when the queue is empty).
int ShowMessageBox(const char *caption, const char *text, unsigned flags);
// A box of the program's caption with the message above the file's path: a
// box is as wide as its text, so a message put in the caption beside a short
// name was cut away.
int ShowFileMessageBox(const char *message, const char *path, unsigned flags);
// The window whose boxes these are (the main window once it exists; null
// before): it cannot be used while one of them is up.
void SetMessageBoxOwner(void *window);

struct RecordedMessageBox {
  char caption[256];
  char text[1024];
  unsigned flags;
};
void SetMessageBoxRecording(int on);
void QueueMessageBoxAnswer(int answer);
int CountRecordedMessageBoxes();
// Returns the n-th recorded box (0 first), or null.
const RecordedMessageBox *GetRecordedMessageBox(int n);
void ClearRecordedMessageBoxes();

// ---- Files, folders and paths (file.cpp, file_win.cpp / file_posix.cpp) -----

// Opens a C stream; null when the file cannot be opened (or a fault is
// injected, see below). The caller closes it with fclose.
FILE *OpenStream(const char *path, const char *mode);
// 1 when the path names an existing file or folder.
int FileExists(const char *path);
// 1 when the path names an existing folder.
int IsFolder(const char *path);
// 1 when the path names an existing file marked read-only (on POSIX: one
// without any write permission).
int IsReadOnlyFile(const char *path);
// Last-write time in 100 ns units since 1601 (Win32 FILETIME); 1, or 0 when
// the file does not exist.
int GetFileWriteTime(const char *path, int64_t *time);
// Size in bytes of a file (not a folder); 1, or 0 when it does not exist.
int GetFileSize64(const char *path, uint64_t *size);
// 1 deleted, 0 failed.
int RemoveFile(const char *path);
// Renames or moves a file; fails when the target exists. 1 done, 0 failed.
int RenameFile(const char *from, const char *to);
// The current folder without a trailing separator ("C:\" keeps its own).
// 1 done, 0 when it does not fit the capacity.
int GetCurrentFolder(char *buffer, size_t capacity);
int SetCurrentFolder(const char *path);
// The absolute form of a path (like the C library's _fullpath). 1 done, 0 when
// it does not fit.
int MakeFullPath(const char *path, char *buffer, size_t capacity);
// The name the directory listing reports for the path's last component (its
// long name in its stored case), like FindFirstFileA's cFileName. 1 found,
// 0 when the path does not exist or the name does not fit.
int FindListedName(const char *path, char *name, size_t capacity);
// Creates one folder (its parent must exist). 1 created, 0 failed (also
// when it exists already).
int CreateFolder(const char *path);
// The program file's full path. 1 done, 0 when it does not fit.
int GetProgramPath(char *buffer, size_t capacity);
// 1 when the byte is a lead byte of a double-byte character in the program's
// code page (Shift-JIS: 0x81-0x9F, 0xE0-0xFC).
int IsLeadByte(unsigned char byte);

// Creates a new, empty file with a name no other file or program instance
// has, in the temporary folder (Win32 GetTempPath: TMP, TEMP, ...; POSIX:
// TMPDIR or /tmp), and gives its path. The caller removes it. 1 done; 0 when
// no file could be made or its path does not fit (nothing is left behind).
int CreateTempFile(char *path, size_t capacity);

// 1 when the last failed file operation ran short of system resources (Win32
// ERROR_NO_SYSTEM_RESOURCES; ENOMEM natively), else 0. Ask right after the
// failure: any later call may change the answer.
int IsLastErrorNoSystemResources();

// Fault injection for tests: after `count` more successful opens, OpenStream
// fails once (persistent 0) or from then on (persistent 1). A negative count
// turns injection off. The saves below count as opens too.
void SetOpenStreamFault(int count, int persistent);

// ---- Whole-file saves (save.cpp, file_win.cpp / file_posix.cpp) ------------
//
// An output file is written under a temporary name in the target's folder
// and replaces the target in one step only once all of it is written,
// flushed and closed (MoveFileEx with REPLACE_EXISTING and WRITE_THROUGH on
// Windows, rename natively). A save that fails leaves the target as it was
// and deletes its temporary; one that is killed leaves at most a stray
// "pax*.tmp" beside an intact target. None of these block on UI.

// Creates the temporary file of a save of target (empty; with keepContents a
// copy of the target when it exists) and returns its path. 1 created, 0
// failed (nothing is left behind).
int BeginFileSave(const char *target, int keepContents, char *temporary, size_t capacity);
// Replaces target with the temporary. 1 saved; 0 failed: the temporary is
// deleted and the target is as it was.
int CommitFileSave(const char *temporary, const char *target);
// Gives a save up: the temporary is deleted, the target stays as it was.
void DiscardFileSave(const char *temporary);

// The same for a stream. OpenSaveStream opens a new temporary for target
// with the mode ("w" or "wb"); null when it cannot. CloseSaveStream flushes
// the stream to the disk, closes it and commits: 1 saved, 0 when a write,
// the flush, the close or the replace failed (the target is as it was; the
// cause stays readable by IsLastErrorNoSystemResources). DiscardSaveStream
// closes the stream and deletes its temporary. Both accept null; a stream
// that OpenSaveStream did not open is only closed.
FILE *OpenSaveStream(const char *target, const char *mode);
// A save stream whose text CloseSaveStream appends to the target (created
// when missing) in one write (AppendToFileEnd), so that reports of jobs
// appending to one file at once stay whole; DiscardSaveStream appends
// nothing.
FILE *OpenAppendSaveStream(const char *target);
int CloseSaveStream(FILE *stream);
void DiscardSaveStream(FILE *stream);

// Writes the text at the end of the stream's file in one write, under a
// lock on the file that every writer through this function takes, so that
// it lands whole although other programs (or other streams of this one)
// append to the file too: appends alone are not kept apart under Wine.
// Line ends are written as the text stream would write them. 1 when all
// of it was written.
int AppendToFileEnd(FILE *stream, const char *text, size_t size);

// fwrite through the seam, so that tests can make a write fail: the items
// written.
size_t WriteStream(const void *data, size_t size, size_t count, FILE *stream);

// Fault injection for tests: after `count` more successful writes (calls of
// WriteStream and commits of saves), the next one fails as a full disk
// would. Once (persistent 0): that write stores only half of its items, or
// that commit fails. From then on (persistent 1): every later write stores
// nothing and every commit fails. A negative count turns injection off.
void SetWriteFault(int count, int persistent);
// ---- Compression API (compress_win.cpp / compress_posix.cpp) ---------------

// LZMS in buffer mode through the Windows Compression API of cabinet.dll
// (Windows 8 and later). The library is loaded by its full path in the
// system folder, never found by a search, and released after each use, so
// the program runs without it. Natively it is always missing.
struct CompressionApi;  // opaque: the loaded library and one direction's entries

// Loads the library with the three entries of one direction (compress 1:
// CreateCompressor, Compress, CloseCompressor; 0: the decompressor's). Null
// when the library or an entry is missing.
CompressionApi *OpenCompressionApi(int compress);
// Converts a whole buffer with a compressor or decompressor for LZMS: the
// first call of the API learns the output size, the second fills a buffer of
// that size. 1 with *output (malloc'ed, the caller frees it) and
// *outputSize; 0 when it failed (*output null). A failed decompression
// prints "Cannot decompress data: %d.\n" with the system error code.
int RunCompressionApi(CompressionApi *api, const void *input, size_t size, void **output, size_t *outputSize);
// Releases the library. Null does nothing.
void CloseCompressionApi(CompressionApi *api);
// 1 when the library loads and has all six entries; it is released again.
int ProbeCompressionApi();
// Tests only: the library is loaded from this file instead of the system
// folder (null: from the system folder again). The program never calls it.
void SetCompressionLibraryForTest(const char *path);

// ---- Plug-in libraries (library_win.cpp / library_posix.cpp) ---------------

// A loaded library: the HMODULE on Windows, the dlopen handle natively. The
// same path opened twice gives the same handle (the system counts the opens).
struct LibraryModule;
typedef void (*LibraryEntry)();

// Loads the library at a full path; it is never searched for, and the
// libraries it needs are looked for beside it first. Null when the file is
// missing or does not load. Does not show UI.
LibraryModule *OpenLibrary(const char *path);
// The exported entry of that name, or null.
LibraryEntry FindLibraryEntry(LibraryModule *module, const char *name);
// Releases one open of the library. Null does nothing.
void CloseLibrary(LibraryModule *module);

// ---- Clock, threads and time (clock_win.cpp / clock_posix.cpp) -------------

// Milliseconds from an arbitrary start; wraps like GetTickCount.
uint32_t GetTickMilliseconds();
void SleepMilliseconds(uint32_t ms);
int CountProcessors();
struct LocalClock {
  int year, month, day, hour, minute, second, milliseconds;
};
void GetLocalClock(LocalClock *clock);

// A place where threads wait until a test of shared state holds. The state
// itself is atomic; the point's lock only orders a waiter's last test before
// it sleeps against a waker, so that no wake-up is lost: a waker changes the
// state first and then wakes. Win32 waits with a slim lock and a condition
// variable (no kernel object per wait); POSIX with the standard ones.
struct PortWaitPoint;
// Null when out of memory.
PortWaitPoint *CreateWaitPoint();
void DestroyWaitPoint(PortWaitPoint *point);
// Returns once ready(context) holds; ready is called with the lock held.
void WaitAtPoint(PortWaitPoint *point, int (*ready)(void *context), void *context);
// Wakes one waiter, or all of them, to test again.
void WakeAtPoint(PortWaitPoint *point, int all);

// ---- Named shared memory (shmem_win.cpp / shmem_posix.cpp) -----------------

struct SharedMemory;  // opaque
// Opens the named block, creating it with `size` bytes (zero-filled) when no
// other instance has it. `*created` is 1 when this call created it. `*size`
// returns the block's real size, which may differ when another instance made
// it. Null when it cannot be opened.
SharedMemory *OpenSharedMemory(const char *name, size_t *size, int *created);
void *GetSharedMemoryData(SharedMemory *memory);
void CloseSharedMemory(SharedMemory *memory);

// ---- Profile (INI) files (profile_win.cpp / profile_posix.cpp) ------------

// Sectioned key-value files read and written with the rules of the Win32
// profile calls: sections and keys compare without regard to case, blanks
// around keys and values are dropped, one pair of matching surrounding quotes
// (' or ") is stripped from a value, lines starting with ";" are comments,
// and only the first section of a name is searched. Give a full path: on
// Windows a bare name would be looked for in the Windows folder.

// Copies the value (or the default, its trailing blanks dropped, when the
// section, the key or the file is missing) into the buffer, truncated to
// capacity - 1 bytes. Returns the bytes copied. Does not block on UI.
int ReadIniString(const char *section, const char *key, const char *fallback, char *buffer, size_t capacity,
                  const char *path);
// The value's leading decimal integer (sign allowed; 0 when it does not start
// with one); the default when the key is missing or its value is empty.
int ReadIniInt(const char *section, const char *key, int fallback, const char *path);
// Sets one key, creating the section and the file as needed; every other line
// of the file is kept. 1 written, 0 failed.
int WriteIniString(const char *section, const char *key, const char *value, const char *path);

// ---- Sounds (sound_win.cpp / sound_posix.cpp) -------------------------------

// Flags with the values of PlaySoundA's SND_ASYNC and SND_LOOP.
enum SoundFlags : unsigned { SOUND_ASYNC = 0x1, SOUND_LOOP = 0x8 };
// Plays a whole WAV file image held in memory; with SOUND_ASYNC it returns at
// once, else it blocks until the sound ends. A null image stops whatever is
// playing. Natively nothing is played.
void PlaySoundImage(const void *image, unsigned flags);
// Natively only: how many calls stopped the sound (tests).
int CountSoundStops();

// ---- Shell open and alert sound (notify.cpp, notify_win.cpp / notify_posix.cpp)

// Opens a finished report with the program the shell associates with it
// (default verb, shown normally). Does not wait. 1 started, 0 failed.
int OpenWithShell(const char *path);
// Plays a system sound by its alias ("SystemHand") to its end; blocks for
// the length of the sound. Natively nothing is played.
void PlaySystemSound(const char *alias);
// While message-box recording is on, neither is carried out: the calls are
// only counted and the last path or alias kept, for tests.
int CountRecordedShellOpens();
const char *GetLastShellOpenPath();
int CountRecordedSystemSounds();
void ClearRecordedNotifications();

#endif
