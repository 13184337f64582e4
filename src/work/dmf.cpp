// DMF files: the writer and the readers of dmf.h. Both builds are
// little-endian, so numbers go to and from the file as they lie in memory.
//
// Every reader first checks the header against the file's length, so that
// no count, pitch or level from a file can size a loop or an allocation
// before it is known to be sound.
#include "work/dmf.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/current_tool.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "port/port.h"
#include "work/stl_import.h"  // RotatePointAboutCentre
#include "work/work_grid.h"

FILE *gDmfFile = nullptr;
double gDmfTransform[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
double gIntegerUnit = 0.001;
int32_t gDmfIsInteger = 0;

namespace {

const double kFinestFilePitch = 1e-4;

struct DmfHeader {
  char magic[16];
  double transform[12];
  int32_t countX, countY, reserved;
  double pitchX, pitchY;  // the readers use pitch Y
  double unit;            // 0: float32 heights
  int32_t level;          // DMF_LEVEL
  int32_t form;           // DMF_FORM
};

// What the tilted load's scan leaves for the rasterisation.
struct TiltScan {
  int valid;
  DmfHeader header;
  double origin[3];  // of the file
  double bottom;
};
TiltScan gTiltScan = {};
// Bytes of the file gDmfFile was opened on; -1 when they cannot be told.
int64_t gDmfFileBytes = -1;

// Steps the read stream over n bytes, in steps a long holds.
int SkipDmfBytes(int64_t n) {
  const int64_t most = 1 << 30;
  for (; n > 0; n -= std::min(n, most))
    if (fseek(gDmfFile, (long)std::min(n, most), SEEK_CUR) != 0) return 0;
  return 1;
}

const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

int IsIdentityTransform(const double *t) {
  for (int i = 0; i < 9; i++)
    if (t[i] != kIdentity[i]) return 0;
  return 1;
}

void GetTransformOrigin(const double *t, double origin[3]) {
  int identity = IsIdentityTransform(t);
  origin[0] = identity ? t[9] : t[3];
  origin[1] = identity ? t[10] : t[7];
  origin[2] = t[11];
}

template <typename T>
int ReadValue(T *value) {
  return fread(value, sizeof(T), 1, gDmfFile) == 1;
}

int ReadHeaderFields(DmfHeader *h) {
  return fread(h->magic, 1, 16, gDmfFile) == 16 && fread(h->transform, 8, 12, gDmfFile) == 12 &&
         ReadValue(&h->countX) && ReadValue(&h->countY) && ReadValue(&h->reserved) &&
         ReadValue(&h->pitchX) && ReadValue(&h->pitchY) && ReadValue(&h->unit) &&
         ReadValue(&h->level) && ReadValue(&h->form);
}

// Bytes of body and trailer that the header promises.
int64_t CountBodyBytes(const DmfHeader &h) {
  int64_t perNode = 4 + h.level;
  int64_t nodes = h.form == DMF_FORM_UNIFORM ? 1 : (int64_t)h.countX * h.countY;
  return nodes * perNode + DMF_TRAILER_BYTES;
}

int IsSoundHeader(const DmfHeader &h, int64_t fileLength) {
  if (h.countX < 1 || h.countY < 1) return 0;
  // An origin that is no number places the grid nowhere (and the tilted
  // load's box would be built from its other points alone); one beyond any
  // machine, or a far corner there, makes a work no run can step through.
  double origin[3];
  GetTransformOrigin(h.transform, origin);
  for (double o : origin)
    if (!IsWorkCoordinateSound(o)) return 0;
  if ((int64_t)h.countX * h.countY > DMF_MAX_CELLS) return 0;
  // A run steps a move at the move pitch, which follows the work pitch: a
  // pitch far below the finest one the program picks (0.001) makes every
  // move over the work millions of steps (a 15 mm plunge at 1e-6 took three
  // minutes, at 1e-12 days).
  if (!std::isfinite(h.pitchY) || !(h.pitchY >= kFinestFilePitch)) return 0;
  if (!IsWorkCoordinateSound(origin[0] + (h.countX - 1) * h.pitchY) ||
      !IsWorkCoordinateSound(origin[1] + (h.countY - 1) * h.pitchY))
    return 0;
  // Nodes a pitch apart must stay apart at the grid's coordinates: a pitch
  // far below their size (a grid placed at 10^20 with a pitch of 1) puts
  // every node on the same few positions.
  if (!(h.pitchY >= std::max(std::fabs(origin[0]), std::fabs(origin[1])) * 1e-12)) return 0;
  if (!std::isfinite(h.unit) || h.unit < 0.0) return 0;
  if (h.level != DMF_LEVEL_HEIGHTS && h.level != DMF_LEVEL_ATTRIBUTES && h.level != DMF_LEVEL_LINE_NUMBERS)
    return 0;
  if (h.form < DMF_FORM_GRID || h.form > DMF_FORM_GRID_EMPTY) return 0;
  return fileLength >= DMF_HEADER_BYTES + CountBodyBytes(h);
}

void ShowBrokenDmf() {
  if (!gBatchMode) ShowMessageBox("Warning", "Broken Data?", MSGBOX_OK | MSGBOX_TOPMOST);
}

// Reads the whole header from the start and checks it; leaves the stream at
// the body. 1, or DMF_BROKEN with the message shown.
int ReadSoundHeader(DmfHeader *h) {
  int ok = fseek(gDmfFile, 0, SEEK_SET) == 0 && ReadHeaderFields(h);
  if (!ok || gDmfFileBytes < 0 || !IsSoundHeader(*h, gDmfFileBytes) ||
      fseek(gDmfFile, DMF_HEADER_BYTES, SEEK_SET) != 0) {
    ShowBrokenDmf();
    return DMF_BROKEN;
  }
  return 1;
}

// count stored heights into out, converting integer values by the unit.
int ReadStoredValues(float *out, size_t count, double unit) {
  if (unit == 0.0) return fread(out, 4, count, gDmfFile) == count;
  float scale = (float)unit;
  int32_t chunk[1024];
  for (size_t done = 0; done < count;) {
    size_t n = std::min(count - done, sizeof chunk / sizeof chunk[0]);
    if (fread(chunk, 4, n, gDmfFile) != n) return 0;
    for (size_t i = 0; i < n; i++) out[done + i] = (float)chunk[i] * scale;
    done += n;
  }
  return 1;
}

// Rounded half away from zero, held within int32.
int32_t ToStoredInt(float height, double unit) {
  double q = (double)height / unit;
  q = q > 0 ? std::trunc(q + 0.5) : std::trunc(q - 0.5);
  if (!(q >= -2147483648.0)) return INT32_MIN;  // NaN too
  if (q > 2147483647.0) return INT32_MAX;
  return (int32_t)q;
}

void SetIntegerMode(double unit) {
  gDmfIsInteger = unit != 0.0;
  if (unit != 0.0) gIntegerUnit = unit;
}

void SetPitchFromFile(double pitch) {
  gWorkPitch = pitch;
  gCellArea = pitch * pitch;
  SelectTool(gCurrentToolNo, 0, gWorkPitch);
}

void FillCellCoords() {
  int32_t side = std::max(gGridCountX, gGridCountY);
  for (int32_t i = 0; i < side; i++) gCellCoord[i] = (double)i * gWorkPitch;
}

int WriteRetrying(const void *data, size_t size, int32_t count, FILE *file, size_t emptyChunk) {
  if (count <= 0) return 1;
  const char *bytes = (const char *)data;
  size_t total = (size_t)count;
  size_t done = WriteStream(bytes, size, total, file);
  if (done == total) return 1;
  clearerr(file);
  size_t chunk = done ? done : emptyChunk;
  while (done < total) {
    size_t written = WriteStream(bytes + done * size, size, std::min(chunk, total - done), file);
    if (written == 0) return 0;
    clearerr(file);
    done += written;
    chunk = std::min(chunk, written);
  }
  return 1;
}

// Ends a failed save: the code of the failure; the half-written temporary
// is dropped and the old file stays.
int FailSave() {
  int result = IsLastErrorNoSystemResources() ? DMF_NO_RESOURCES : 0;
  DiscardSaveStream(gDmfFile);
  gDmfFile = nullptr;
  return result;
}

int WriteStoredValue(float value, double unit) {
  if (unit == 0.0) return WriteDwordsRetrying(&value, 1, gDmfFile);
  int32_t stored = ToStoredInt(value, unit);
  return WriteDwordsRetrying(&stored, 1, gDmfFile);
}

int WriteHeights(double unit) {
  if (unit == 0.0) return WriteDwordsRetrying(gHeights, gGridCellCount, gDmfFile);
  for (int32_t row = 0; row < gGridCountY; row++) {
    const float *line = gHeights + (size_t)row * gGridCountX;
    for (int32_t col = 0; col < gGridCountX; col++) gIntRowBuffer[col] = ToStoredInt(line[col], unit);
    if (!WriteDwordsRetrying(gIntRowBuffer, gGridCountX, gDmfFile)) return 0;
  }
  return 1;
}

int32_t ChooseSaveLevel() {
  if (gDmfSaveLevel == 1) return DMF_LEVEL_HEIGHTS;
  if (gDmfSaveLevel == 2) return DMF_LEVEL_ATTRIBUTES;
  return gCellLineNumbers ? DMF_LEVEL_LINE_NUMBERS : DMF_LEVEL_ATTRIBUTES;
}

// A point of the file turned by the load tilt.
void TurnPoint(double x, double y, double z, double out[3]) {
  out[0] = x;
  out[1] = y;
  out[2] = z;
  RotatePointAboutCentre(out);
}

// Widens box (min X, Y, Z, max X, Y, Z) by the turned point.
void WidenBoxByTurned(double box[6], double x, double y, double z) {
  double p[3];
  TurnPoint(x, y, z, p);
  for (int i = 0; i < 3; i++) {
    box[i] = std::min(box[i], p[i]);
    box[3 + i] = std::max(box[3 + i], p[i]);
  }
}

// Node count along one axis of the turned box; 0 when it is out of reach.
int32_t CountTurnedNodes(double extent, double pitch) {
  double n = std::trunc(extent / pitch + 1.5);
  if (!(n <= (double)DMF_MAX_CELLS)) return 0;
  return n < 2.0 ? 2 : (int32_t)n;
}

// Raises the nodes of one grid line (stride apart, count of them) that lie
// between a and b (positions along the line, a < b) to the segment's height.
void RaiseLineUnderSegment(float *line, int32_t stride, int32_t count, double a, double za, double b,
                           double zb) {
  if (!(b > a)) return;
  double pitch = gWorkPitch;
  double first = std::ceil(a / pitch - 1e-9), last = std::trunc(b / pitch + 1e-9);
  if (last < 0 || first > count - 1) return;
  int32_t k0 = (int32_t)std::max(first, 0.0), k1 = (int32_t)std::min(last, (double)(count - 1));
  for (int32_t k = k0; k <= k1; k++) {
    double t = std::min(std::max((gCellCoord[k] - a) / (b - a), 0.0), 1.0);
    float z = (float)(za + t * (zb - za));
    float &node = line[(size_t)k * stride];
    if (z > node) node = z;
  }
}

}  // namespace

int WriteDwordsRetrying(const void *data, int32_t count, FILE *file) {
  return WriteRetrying(data, 4, count, file, 100);
}

int WriteBytesRetrying(const void *data, int32_t count, FILE *file) {
  return WriteRetrying(data, 1, count, file, 400);
}

int SaveDmfFile(const char *path) {
  if (!gHeights || !gCellAttrs || gGridCellCount < 1) return 0;
  // Written beside the target and put in its place only when complete: a
  // full disk or a killed process must not cost the old file.
  gDmfFile = OpenSaveStream(path, "wb");
  if (!gDmfFile) return 0;

  double transform[12];
  memcpy(transform, gDmfTransform, sizeof transform);
  // The readers take the origin from 9 and 10 of an identity, else from the
  // matrix's translation 3 and 7.
  int identity = IsIdentityTransform(transform);
  transform[identity ? 9 : 3] = gWorkOriginX;
  transform[identity ? 10 : 7] = gWorkOriginY;
  transform[11] = 0.0;
  double unit = gSaveIntegerDmf ? gIntegerUnit : 0.0;
  int32_t level = ChooseSaveLevel();
  int32_t form = 2 - gWorkState;

  char header[DMF_HEADER_BYTES];
  int32_t counts[3] = {gGridCountX, gGridCountY, 2};
  double numbers[3] = {gWorkPitch, gWorkPitch, unit};
  int32_t kinds[2] = {level, form};
  memcpy(header, "PAXLOM          ", 16);
  memcpy(header + 16, transform, 96);
  memcpy(header + 112, counts, 12);
  memcpy(header + 124, numbers, 24);
  memcpy(header + 148, kinds, 8);
  if (!WriteBytesRetrying(header, DMF_HEADER_BYTES, gDmfFile)) return FailSave();

  int ok;
  if (form == DMF_FORM_UNIFORM) {
    ok = WriteStoredValue(gHeights[0], unit);
    if (ok && level > 0) ok = WriteBytesRetrying(gCellAttrs, 1, gDmfFile);
    if (ok && level > 1) ok = WriteDwordsRetrying(gCellLineNumbers, 1, gDmfFile);
  } else {
    ok = WriteHeights(unit);
    if (ok && level > 0) ok = WriteBytesRetrying(gCellAttrs, gGridCellCount, gDmfFile);
    if (ok && level > 1) ok = WriteDwordsRetrying(gCellLineNumbers, gGridCellCount, gDmfFile);
  }
  int32_t marks[2] = {0, 1};
  ok = ok && WriteDwordsRetrying(marks, 2, gDmfFile) && WriteStoredValue((float)gWorkBottomZ, unit);
  if (!ok) return FailSave();
  // Buffered bytes reach the disk only here: a full disk shows at the close.
  int saved = CloseSaveStream(gDmfFile);
  gDmfFile = nullptr;
  return saved ? 1 : IsLastErrorNoSystemResources() ? DMF_NO_RESOURCES : 0;
}

FILE *OpenDmfForRead(const char *path) {
  CloseDmfFile();
  gTiltScan.valid = 0;
  gDmfFile = OpenStream(path, "rb");
  // By the file, not the stream: a stream's position is a 32-bit long on
  // Windows, and ftell fails from 2 GB on.
  uint64_t size = 0;
  gDmfFileBytes = gDmfFile && GetFileSize64(path, &size) && size <= (uint64_t)INT64_MAX ? (int64_t)size : -1;
  return gDmfFile;
}

void CloseDmfFile() {
  if (gDmfFile) fclose(gDmfFile);
  gDmfFile = nullptr;
  gDmfFileBytes = -1;
}

// The header that ReadDmfHeader accepted, for ReadDmfBody.
static DmfHeader gBodyHeader;
static int gBodyHeaderValid = 0;

int ReadDmfHeader(double origin[3], int32_t *nx, int32_t *ny) {
  gBodyHeaderValid = 0;
  if (!gDmfFile) return 0;
  DmfHeader h;
  if (ReadSoundHeader(&h) != 1) return DMF_BROKEN;
  memcpy(gDmfTransform, h.transform, sizeof gDmfTransform);
  GetTransformOrigin(h.transform, origin);
  *nx = h.countX;
  *ny = h.countY;
  gBodyHeader = h;
  gBodyHeaderValid = 1;
  // Where the header ends for its own readers: after the reserved word.
  fseek(gDmfFile, 124, SEEK_SET);
  return 1;
}

int ReadDmfBody() {
  if (!gDmfFile || !gBodyHeaderValid) return 0;
  const DmfHeader &h = gBodyHeader;
  if (gGridCountX != h.countX || gGridCountY != h.countY || !gHeightsA || !gCellAttrsA) return 0;
  if (fseek(gDmfFile, DMF_HEADER_BYTES, SEEK_SET) != 0) return 0;
  gBodyHeaderValid = 0;
  gHeights = gHeightsA;
  gCellAttrs = gCellAttrsA;
  SetPitchFromFile(h.pitchY);
  FillCellCoords();
  SetIntegerMode(h.unit);
  gWorkState = gShareMode ? WORK_STATE_MODIFIED : 2 - h.form;
  gWorkMaxX = gWorkOriginX + (gGridCountX - 1) * gWorkPitch;
  gWorkMaxY = gWorkOriginY + (gGridCountY - 1) * gWorkPitch;

  size_t cells = (size_t)gGridCellCount;
  int ok, finite;
  if (h.form == DMF_FORM_UNIFORM) {
    float height = 0.0f;
    uint8_t attr = 0;
    int32_t line = 0;
    ok = ReadStoredValues(&height, 1, h.unit);
    finite = IsWorkCoordinateSound(height);
    if (ok && h.level > 0) ok = ReadValue(&attr);
    if (ok && h.level > 1) ok = ReadValue(&line);
    std::fill(gHeights, gHeights + cells, height);
    memset(gCellAttrs, attr, cells);
    if (gCellLineNumbers) std::fill(gCellLineNumbers, gCellLineNumbers + cells, line);
    gWorkTopZ = height;
  } else {
    ok = ReadStoredValues(gHeights, cells, h.unit);
    finite = ok && AllSoundHeights(gHeights, cells);
    float top = -99999.0f;
    for (size_t i = 0; i < cells; i++) top = std::max(top, gHeights[i]);
    gWorkTopZ = top;
    if (h.level > 0)
      ok = ok && fread(gCellAttrs, 1, cells, gDmfFile) == cells;
    else
      memset(gCellAttrs, 0, cells);
    if (h.level > 1)
      ok = ok &&
           (gCellLineNumbers ? fread(gCellLineNumbers, 4, cells, gDmfFile) == cells : SkipDmfBytes((int64_t)cells * 4));
    else if (gCellLineNumbers)
      memset(gCellLineNumbers, 0, cells * 4);
  }
  int32_t marks[2];
  float bottom = (float)gWorkBottomZ;
  ok = ok && fread(marks, 4, 2, gDmfFile) == 2 && ReadStoredValues(&bottom, 1, h.unit);
  gWorkBaseZ = gWorkBottomZ = gWorkBoxMin[2] = bottom;
  gWorkBoxMax[0] = gWorkMaxX;
  gWorkBoxMax[1] = gWorkMaxY;
  gWorkBoxMax[2] = gWorkTopZ;
  if (!ok || !finite || !IsWorkCoordinateSound(bottom)) ShowBrokenDmf();
  if (ok && (!finite || !IsWorkCoordinateSound(bottom))) return DMF_BROKEN;
  return ok;
}

int ScanTransformedDmf() {
  gTiltScan.valid = 0;
  if (!gDmfFile) return 0;
  DmfHeader h;
  if (ReadSoundHeader(&h) != 1) return DMF_BROKEN;
  memcpy(gDmfTransform, h.transform, sizeof gDmfTransform);
  double origin[3];
  GetTransformOrigin(h.transform, origin);
  int32_t nx = h.countX, ny = h.countY;
  double pitch = h.pitchY;

  float *row = (float *)malloc((size_t)nx * sizeof(float));
  if (!row) return 0;
  // Built aside so that a file that fails leaves the model box alone.
  double box[6] = {9999999.0, 9999999.0, 9999999.0, -9999999.0, -9999999.0, -9999999.0};
  int ok = 1;
  if (h.form == DMF_FORM_UNIFORM) {
    float height = 0.0f;
    ok = ReadStoredValues(&height, 1, h.unit) && IsWorkCoordinateSound(height) &&
         fseek(gDmfFile, h.level, SEEK_CUR) == 0;
    for (int corner = 0; corner < 4; corner++)
      WidenBoxByTurned(box, origin[0] + (corner & 1) * (nx - 1) * pitch,
                       origin[1] + (corner >> 1) * (ny - 1) * pitch, height);
  } else {
    for (int32_t r = 0; ok && r < ny; r++) {
      ok = ReadStoredValues(row, (size_t)nx, h.unit) && AllSoundHeights(row, (size_t)nx);
      for (int32_t c = 0; ok && c < nx; c++)
        WidenBoxByTurned(box, origin[0] + c * pitch, origin[1] + r * pitch, row[c]);
    }
    ok = ok && SkipDmfBytes((int64_t)h.level * nx * ny);
  }
  free(row);
  int32_t marks[2];
  float bottom = 0.0f;
  ok = ok && fread(marks, 4, 2, gDmfFile) == 2 && ReadStoredValues(&bottom, 1, h.unit) && IsWorkCoordinateSound(bottom);
  if (!ok) {
    ShowBrokenDmf();
    return DMF_BROKEN;
  }
  for (int corner = 0; corner < 4; corner++)
    WidenBoxByTurned(box, origin[0] + (corner & 1) * (nx - 1) * pitch,
                     origin[1] + (corner >> 1) * (ny - 1) * pitch, bottom);

  // Heights far out of range can turn into a box no grid can hold. A pitch
  // far below the size of the coordinates (the file's, the turned ones or
  // the centre's) gives nodes the turn cannot tell apart: the box collapses
  // to a grid of a few, which rasterising would fill by passing over every
  // one of the file's nodes.
  int32_t tx = CountTurnedNodes(box[3] - box[0], pitch);
  int32_t ty = CountTurnedNodes(box[4] - box[1], pitch);
  double size = std::max({std::fabs(origin[0]), std::fabs(origin[1]), std::fabs(origin[0] + (nx - 1) * pitch),
                          std::fabs(origin[1] + (ny - 1) * pitch), std::fabs(box[0]), std::fabs(box[1]),
                          std::fabs(box[2]), std::fabs(box[3]), std::fabs(box[4]), std::fabs(box[5]),
                          std::fabs(gLoadTiltCentre[0]), std::fabs(gLoadTiltCentre[1]),
                          std::fabs(gLoadTiltCentre[2])});
  int inReach = 1;
  for (double b : box) inReach = inReach && IsWorkCoordinateSound(b);
  if (!tx || !ty || (int64_t)tx * ty > DMF_MAX_CELLS || !inReach || !(pitch >= size * 1e-12)) {
    ShowBrokenDmf();
    return DMF_BROKEN;
  }
  if (!IsGridSideAllowed(tx, ty)) return DMF_TOO_WIDE;
  SetPitchFromFile(pitch);
  SetIntegerMode(h.unit);
  gWorkState = WORK_STATE_MODIFIED;
  for (int i = 0; i < 3; i++) {
    gWorkBoxMin[i] = box[i];
    gWorkBoxMax[i] = box[3 + i];
  }
  gWorkBottomZ = gWorkBoxMin[2];
  gGridCountX = tx;
  gGridCountY = ty;
  gGridLastX = tx - 1;
  gGridLastY = ty - 1;
  gGridCellCount = tx * ty;
  gWorkBoxMax[0] = gWorkBoxMin[0] + (tx - 1) * pitch;
  gWorkBoxMax[1] = gWorkBoxMin[1] + (ty - 1) * pitch;
  gTiltScan.header = h;
  memcpy(gTiltScan.origin, origin, sizeof origin);
  gTiltScan.bottom = bottom;
  gTiltScan.valid = 1;
  return 1;
}

namespace {

void FinishTiltedGrid() {
  gWorkMaxX = gWorkBoxMax[0];
  gWorkMaxY = gWorkBoxMax[1];
  gWorkTopZ = gWorkBoxMax[2];
  gWorkOriginX = gWorkBoxMin[0];
  gWorkOriginY = gWorkBoxMin[1];
  gWorkBaseZ = gWorkBoxMin[2];
}

// Every grid node turned back onto the file's grid takes the height there,
// interpolated between the four file nodes around it; a node that falls
// outside the file's nodes keeps the bottom. The body is read at the file
// position after the header. 0: the body is cut short or memory ran out.
int ResampleTurnedAboutZ(const DmfHeader &h, const double *origin, double pitch) {
  const int32_t nx = h.countX, ny = h.countY;
  const size_t cells = (size_t)nx * (size_t)ny;
  float *file = (float *)malloc((h.form == DMF_FORM_UNIFORM ? 1 : cells) * sizeof(float));
  if (!file) return 0;
  if (!ReadStoredValues(file, h.form == DMF_FORM_UNIFORM ? 1 : cells, h.unit)) {
    free(file);
    return 0;
  }
  auto at = [&](int32_t c, int32_t r) { return h.form == DMF_FORM_UNIFORM ? file[0] : file[(size_t)r * nx + c]; };
  const double c = gLoadTiltCos, s = gLoadTiltSin;
  const double cx = gLoadTiltCentre[0], cy = gLoadTiltCentre[1];
  // Within this much of a node (in pitches) a point counts as on the file's
  // edge, so a turn by a right angle keeps the edge nodes.
  const double slack = 1e-6;
  for (int32_t gr = 0; gr < gGridCountY; gr++) {
    float *line = gHeightsA + (size_t)gr * gGridCountX;
    const double v = gWorkBoxMin[1] + gr * pitch - cy;
    for (int32_t gc = 0; gc < gGridCountX; gc++) {
      const double u = gWorkBoxMin[0] + gc * pitch - cx;
      // The inverse of (c u - s v, s u + c v).
      const double fu = (cx + c * u + s * v - origin[0]) / pitch;
      const double fv = (cy - s * u + c * v - origin[1]) / pitch;
      if (!(fu >= -slack && fu <= nx - 1 + slack && fv >= -slack && fv <= ny - 1 + slack)) continue;
      const double qu = std::min(std::max(fu, 0.0), (double)(nx - 1));
      const double qv = std::min(std::max(fv, 0.0), (double)(ny - 1));
      const int32_t c0 = std::min((int32_t)qu, nx - 1), r0 = std::min((int32_t)qv, ny - 1);
      const int32_t c1 = std::min(c0 + 1, nx - 1), r1 = std::min(r0 + 1, ny - 1);
      const double wu = qu - c0, wv = qv - r0;
      const double low = at(c0, r0) + (at(c1, r0) - at(c0, r0)) * wu;
      const double high = at(c0, r1) + (at(c1, r1) - at(c0, r1)) * wu;
      line[gc] = (float)(low + (high - low) * wv);
    }
  }
  free(file);
  return 1;
}

}  // namespace

int RasteriseTransformedDmf() {
  if (!gDmfFile || !gTiltScan.valid || !gHeightsA || !gCellCoord) return 0;
  const DmfHeader &h = gTiltScan.header;
  const double *origin = gTiltScan.origin;
  int32_t nx = h.countX, ny = h.countY;
  double pitch = gWorkPitch, bottom = gTiltScan.bottom;
  if (fseek(gDmfFile, DMF_HEADER_BYTES, SEEK_SET) != 0) return 0;
  gTiltScan.valid = 0;

  gHeights = gHeightsA;
  gCellAttrs = gCellAttrsA;
  std::fill(gHeightsA, gHeightsA + gGridCellCount, (float)gWorkBottomZ);
  FillCellCoords();

  if (gLoadTiltAxis == 2) {
    // A turn about Z keeps every height and moves the nodes in the plane,
    // where profiles per file row or column would only see their turned Y.
    int ok = ResampleTurnedAboutZ(h, origin, pitch);
    FinishTiltedGrid();
    if (!ok) ShowBrokenDmf();
    return ok;
  }
  // Points of the profiles: positions along the profile's axis relative to
  // the box and heights, after the turn.
  int alongY = gLoadTiltAxis != 1;
  float *row = (float *)malloc((size_t)nx * sizeof(float));
  double *prev = (double *)malloc((size_t)nx * 2 * sizeof(double));
  if (!row || !prev) {
    free(row);
    free(prev);
    return 0;
  }
  int ok = 1;
  float uniform = 0.0f;
  if (h.form == DMF_FORM_UNIFORM) ok = ReadStoredValues(&uniform, 1, h.unit);
  auto turned = [&](int32_t c, int32_t r, double z, double out[2]) {
    double p[3];
    TurnPoint(origin[0] + c * pitch, origin[1] + r * pitch, z, p);
    out[0] = alongY ? p[1] - gWorkBoxMin[1] : p[0] - gWorkBoxMin[0];
    out[1] = p[2];
  };
  for (int32_t r = 0; ok && r < ny; r++) {
    if (h.form == DMF_FORM_UNIFORM)
      std::fill(row, row + nx, uniform);
    else
      ok = ReadStoredValues(row, (size_t)nx, h.unit);
    if (!ok) break;
    if (!alongY) {
      // One closed profile per file row, along X on grid row r.
      if (r >= gGridCountY) continue;
      float *line = gHeightsA + (size_t)r * gGridCountX;
      double a[2], b[2], first[2], last[2];
      turned(0, r, bottom, first);
      memcpy(a, first, sizeof a);
      for (int32_t c = 0; c < nx; c++) {
        turned(c, r, row[c], b);
        RaiseLineUnderSegment(line, 1, gGridCountX, a[0], a[1], b[0], b[1]);
        memcpy(a, b, sizeof a);
      }
      turned(nx - 1, r, bottom, last);
      RaiseLineUnderSegment(line, 1, gGridCountX, a[0], a[1], last[0], last[1]);
      RaiseLineUnderSegment(line, 1, gGridCountX, last[0], last[1], first[0], first[1]);
      continue;
    }
    // One closed profile per file column, along Y on grid column c, built
    // row by row with the previous row's points kept.
    for (int32_t c = 0; c < nx && c < gGridCountX; c++) {
      double *a = prev + 2 * c, b[2];
      if (r == 0) turned(c, 0, bottom, a);
      turned(c, r, row[c], b);
      RaiseLineUnderSegment(gHeightsA + c, gGridCountX, gGridCountY, a[0], a[1], b[0], b[1]);
      memcpy(a, b, sizeof b);
      if (r == ny - 1) {
        double first[2], last[2];
        turned(c, 0, bottom, first);
        turned(c, ny - 1, bottom, last);
        RaiseLineUnderSegment(gHeightsA + c, gGridCountX, gGridCountY, a[0], a[1], last[0], last[1]);
        RaiseLineUnderSegment(gHeightsA + c, gGridCountX, gGridCountY, last[0], last[1], first[0],
                              first[1]);
      }
    }
  }
  free(row);
  free(prev);
  FinishTiltedGrid();
  if (!ok) ShowBrokenDmf();
  return ok;
}

int ReadDmfHeights(int32_t nx, int32_t ny, double *pitch, float *out) {
  if (!gDmfFile) return 0;
  DmfHeader h;
  if (ReadSoundHeader(&h) != 1) return DMF_BROKEN;
  if (nx != h.countX || ny != h.countY) return 0;
  *pitch = h.pitchY;
  size_t cells = (size_t)nx * (size_t)ny;
  float height = 0.0f;
  if (h.form != DMF_FORM_UNIFORM ? !ReadStoredValues(out, cells, h.unit) : !ReadStoredValues(&height, 1, h.unit))
    return 0;
  if (h.form == DMF_FORM_UNIFORM) std::fill(out, out + cells, height);
  if (!AllSoundHeights(out, cells)) {
    ShowBrokenDmf();
    return DMF_BROKEN;
  }
  return 1;
}

int32_t GetDmfBodyForm() { return gDmfFile && gBodyHeaderValid ? gBodyHeader.form : -1; }

int ReadDmfHeightRow(int32_t row, float *out) {
  if (!gDmfFile || !gBodyHeaderValid) return 0;
  const DmfHeader &h = gBodyHeader;
  SetIntegerMode(h.unit);
  if (h.form == DMF_FORM_UNIFORM) {
    float height = 0.0f;
    if (fseek(gDmfFile, DMF_HEADER_BYTES, SEEK_SET) != 0 || !ReadStoredValues(&height, 1, h.unit)) return 0;
    std::fill(out, out + h.countX, height);
    return IsWorkCoordinateSound(height);
  }
  if (row < 0 || row >= h.countY) return 0;
  int64_t at = DMF_HEADER_BYTES + (int64_t)row * h.countX * 4;
  if (at > LONG_MAX) return 0;
  return fseek(gDmfFile, (long)at, SEEK_SET) == 0 && ReadStoredValues(out, (size_t)h.countX, h.unit) &&
         AllSoundHeights(out, (size_t)h.countX);
}

int CheckDmfGridMatch(const char *path) {
  if (!OpenDmfForRead(path)) return 1;
  char magic[16];
  double transform[12], pitch[2];
  int32_t counts[2];
  int whole = fread(magic, 1, 16, gDmfFile) == 16 && fread(transform, 8, 12, gDmfFile) == 12 &&
              fread(counts, 4, 2, gDmfFile) == 2 && fseek(gDmfFile, 4, SEEK_CUR) == 0 &&
              fread(pitch, 8, 2, gDmfFile) == 2;
  CloseDmfFile();
  if (!whole) return 1;
  double origin[3];
  GetTransformOrigin(transform, origin);
  if (std::fabs(origin[0] - gWorkOriginX) > 0.001 || std::fabs(origin[1] - gWorkOriginY) > 0.001) return 2;
  if (counts[0] != gGridCountX || counts[1] != gGridCountY) return 3;
  if (pitch[1] != gWorkPitch) return 4;
  return 0;
}

void ResetDmfState() {
  CloseDmfFile();
  memset(gDmfTransform, 0, sizeof gDmfTransform);
  memcpy(gDmfTransform, kIdentity, sizeof kIdentity);
  gIntegerUnit = 0.001;
  gDmfIsInteger = 0;
  gBodyHeaderValid = 0;
  gTiltScan = TiltScan{};
}
