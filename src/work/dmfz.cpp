// DMFZ conversions and the save and load protocols of dmfz.h. The files are
// read and written through the file seam (fault injection included); the
// API itself is the seam's.
#include "work/dmfz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "defs/text_fields.h"
#include "port/port.h"
#include "work/dmf.h"
#include "work/work_shell.h"

int32_t gCompressionApiState = -1;
int32_t gDecompressedTemp = 0;
char gDmfReadPath[260] = "";

namespace {

// The whole file into a new buffer (freed by the caller). 1, or 0 when it
// cannot be read whole or is 4 GB or more.
int ReadWholeSource(const char *path, void **data, size_t *size) {
  *data = nullptr;
  *size = 0;
  FILE *f = OpenStream(path, "rb");
  if (!f) return 0;
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  int ok = length >= 0 && (unsigned long)length <= 0xFFFFFFFEul && fseek(f, 0, SEEK_SET) == 0;
  void *buffer = ok ? malloc(length > 0 ? (size_t)length : 1) : nullptr;
  ok = buffer && fread(buffer, 1, (size_t)length, f) == (size_t)length;
  fclose(f);
  if (!ok) {
    free(buffer);
    return 0;
  }
  *data = buffer;
  *size = (size_t)length;
  return 1;
}

// Replaces the target only once all of it is written, so a failed save
// keeps the old model.
int WriteWholeTarget(const char *path, const void *data, size_t size) {
  FILE *f = OpenSaveStream(path, "wb");
  if (!f) return 0;
  if (size > 0 && WriteStream(data, 1, size, f) != size) {
    DiscardSaveStream(f);
    return 0;
  }
  return CloseSaveStream(f);
}

int ConvertFile(int compress, const char *source, const char *target) {
  CompressionApi *api = OpenCompressionApi(compress);
  if (!api) return LZMS_API_MISSING;
  void *input = nullptr, *output = nullptr;
  size_t inputSize = 0, outputSize = 0;
  int ok = ReadWholeSource(source, &input, &inputSize) &&
           RunCompressionApi(api, input, inputSize, &output, &outputSize) &&
           WriteWholeTarget(target, output, outputSize);
  CloseCompressionApi(api);
  free(input);
  free(output);
  return ok ? LZMS_DONE : LZMS_NO_OUTPUT;
}

// The file's first byte; EOF when it is empty, -2 when it cannot be opened.
int ReadFirstByte(const char *path) {
  FILE *f = OpenStream(path, "rb");
  if (!f) return -2;
  int first = fgetc(f);
  fclose(f);
  return first;
}

char gTempPath[260] = "";  // the decompressed file of the current load

}  // namespace

int IsCompressionApiAvailable() {
  if (gCompressionApiState == -1) gCompressionApiState = ProbeCompressionApi() ? 1 : 0;
  return gCompressionApiState;
}

int IsCompressedDmfFile(const char *path) { return ReadFirstByte(path) == LZMS_FIRST_BYTE ? 1 : 0; }

int CompressFileLzms(const char *source, const char *target) { return ConvertFile(1, source, target); }

int DecompressFileLzms(const char *source, const char *target) { return ConvertFile(0, source, target); }

int SaveCompressedDmf(const char *target) {
  if (!IsCompressionApiAvailable()) return DMFZ_SAVE_NO_API;
  char temp[260];
  if (!CreateTempFile(temp, sizeof temp)) return 0;
  int result = SaveDmfFile(temp);
  if (result == 1 && CompressFileLzms(temp, target) != LZMS_DONE) result = 0;
  RemoveFile(temp);
  return result;
}

void DescribeDmfReadRefusal(int refusal, const char **caption, const char **text) {
  if (refusal == DMF_READ_NO_API) {
    *caption = "Compressed DMF?";
    *text = "Please run on Windows 8 or later.";
  } else if (refusal == DMF_READ_NO_TEMP) {
    *caption = "Disk Over?";
    *text = "Write Error";
  } else {
    *caption = "Warning";
    *text = "Broken Data?";
  }
}

int PrepareDmfRead(const char *path) {
  EndDmfRead();
  snprintf(gDmfReadPath, sizeof gDmfReadPath, "%s", path);
  int first = ReadFirstByte(path);
  int refusal = 0;
  // A file that cannot be opened is left to the DMF reader, which says so.
  if (first == -2 || (first != LZMS_FIRST_BYTE && !HasSuffixNoCase(path, ".DMFZ"))) return 1;
  if (first != LZMS_FIRST_BYTE) {
    refusal = DMF_READ_BROKEN;
  } else if (!IsCompressionApiAvailable()) {
    refusal = DMF_READ_NO_API;
  } else if (!CreateTempFile(gTempPath, sizeof gTempPath)) {
    gTempPath[0] = 0;
    refusal = DMF_READ_NO_TEMP;
  } else if (DecompressFileLzms(path, gTempPath) != LZMS_DONE) {
    // Nothing is read from a failed conversion.
    EndDmfRead();
    refusal = DMF_READ_BROKEN;
  }
  if (refusal) {
    const char *caption, *text;
    DescribeDmfReadRefusal(refusal, &caption, &text);
    ShowWorkMessage(caption, text, MSGBOX_OK | MSGBOX_TOPMOST);
    return refusal;
  }
  snprintf(gDmfReadPath, sizeof gDmfReadPath, "%s", gTempPath);
  gDecompressedTemp = 1;
  return 1;
}

void EndDmfRead() {
  if (gTempPath[0]) RemoveFile(gTempPath);
  gTempPath[0] = 0;
  gDecompressedTemp = 0;
}

void ResetDmfzState() {
  EndDmfRead();
  gCompressionApiState = -1;
  gDmfReadPath[0] = 0;
}
