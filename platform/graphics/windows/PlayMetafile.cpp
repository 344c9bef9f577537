#include <windows.h>

#include <cmath>
#include <cstdlib>

#include "platform/graphics/Metafile.h"
#include "platform/graphics/Pixels.h"

namespace tovrin {
namespace {

// Owns a handle that has just been made; a null one raises.
template <class Handle, class Free>
auto Own(Handle handle, Free free, const char* failure) {
  if (handle == nullptr) throw EInvalidGraphic(failure);
  return std::unique_ptr<std::remove_pointer_t<Handle>, Free>(handle, free);
}

constexpr const char* OutOfResources = "Out of system resources";

// Stops a metafile that would hold the host. GDI may work out a figure in full before it clips it, so one that lies
// far outside the picture, or a vast pen or font, can take minutes.
class Warden {
 public:
  explicit Warden(const TMetafileImage& image) : Image(image) {}

  const TMetafileImage& Image;
  bool Stopped = false;

  // Asked before each record behind the header.
  bool Allows(HDC device) {
    if (Next < Image.Reaches.size())
      Stopped = GetTickCount() - Start > LongestMilliseconds || !IsModest(device, Image.Reaches[Next++]);
    return !Stopped;
  }

 private:
  static constexpr DWORD LongestMilliseconds = 5000;
  static constexpr std::int64_t FarthestPixel = 1 << 17;

  bool IsModest(HDC device, const TRecordReach& reach) const {
    const TRect area = reach.Area.value_or(TRect{});
    std::array<POINT, 6> points{{{0, 0},
                                 {reach.Size, 0},
                                 {area.Left, area.Top},
                                 {area.Right, area.Top},
                                 {area.Left, area.Bottom},
                                 {area.Right, area.Bottom}}};
    LPtoDP(device, points.data(), points.size());
    const auto distance = [](POINT a, POINT b) {
      return std::max(std::abs(std::int64_t{a.x} - b.x), std::abs(std::int64_t{a.y} - b.y));
    };
    const auto isNear = [&](POINT corner) { return distance(corner, {}) <= FarthestPixel; };
    return distance(points[0], points[1]) <= 1024 + std::int64_t{4} * std::max(Image.Width, Image.Height) &&
           (!reach.Area || std::all_of(points.begin() + 2, points.end(), isNear));
  }

  std::size_t Next = 0;
  DWORD Start = GetTickCount();
};

// NOLINTNEXTLINE(performance-no-int-to-ptr): that is how GDI hands it back
Warden& WardenAt(LPARAM address) { return *reinterpret_cast<Warden*>(address); }

// Left to itself, GDI shrinks a bitmap by combining its pixels' bits, which turns a photograph dark.
void KeepColorsInShrinking(HDC device) {
  if (GetStretchBltMode(device) != HALFTONE) SetStretchBltMode(device, COLORONCOLOR);
}

// These tie a plain metafile to the pixels of its full size. Played, they would undo the reduction.
bool FixesScale(const METARECORD& record) {
  return record.rdFunction == META_SETMAPMODE || record.rdFunction == META_SETVIEWPORTEXT;
}

// This record counts in pixels whatever the mapping, so it has to be reduced by hand. False, with nothing drawn, unless
// it shows the whole of its bitmap.
bool PlayReduced(HDC device, const EMRSETDIBITSTODEVICE& record, double scale) {
  const auto* const bytes = reinterpret_cast<const BYTE*>(&record);
  const auto* const format = reinterpret_cast<const BITMAPINFO*>(bytes + record.offBmiSrc);
  const LONG width = format->bmiHeader.biWidth, height = std::abs(format->bmiHeader.biHeight);
  if (std::tie(record.xSrc, record.ySrc, record.cxSrc, record.cySrc, record.iStartScan, record.cScans) !=
      std::tuple(0, 0, width, height, 0U, static_cast<DWORD>(height)))
    return false;

  std::array<POINT, 2> extent{{{0, 0}, {std::lrint(width * scale), std::lrint(height * scale)}}};
  DPtoLP(device, extent.data(), extent.size());
  StretchDIBits(device, record.xDest, record.yDest, extent[1].x - extent[0].x, extent[1].y - extent[0].y, 0, 0, width,
                height, bytes + record.offBitsSrc, format, record.iUsageSrc, SRCCOPY);
  return true;
}

// Single records may fail, as those for printers do, and the picture still be right.
int CALLBACK PlayEnhancedRecord(HDC device, HANDLETABLE* objects, const ENHMETARECORD* record, int count,
                                LPARAM warden) {
  if (record->iType != EMR_HEADER && !WardenAt(warden).Allows(device)) return FALSE;
  if (const TMetafileImage& image = WardenAt(warden).Image; image.Reduced()) {
    KeepColorsInShrinking(device);
    if (record->iType == EMR_SETDIBITSTODEVICE &&
        PlayReduced(device, *reinterpret_cast<const EMRSETDIBITSTODEVICE*>(record), image.Scale))
      return TRUE;
  }
  PlayEnhMetaFileRecord(device, objects, record, count);
  return record->iType != EMR_EOF;
}

int CALLBACK PlayPlainRecord(HDC device, HANDLETABLE* objects, METARECORD* record, int count, LPARAM warden) {
  if (!WardenAt(warden).Allows(device)) return FALSE;
  const bool reduced = WardenAt(warden).Image.Reduced();
  if (reduced) KeepColorsInShrinking(device);
  if (!reduced || !FixesScale(*record)) PlayMetaFileRecord(device, objects, record, count);
  return TRUE;
}

void PlayEnhanced(HDC device, const TMetafileImage& image, int x, int y, Warden& warden) {
  const auto metafile = Own(SetEnhMetaFileBits(static_cast<UINT>(image.Records.size()), image.Records.data()),
                            &DeleteEnhMetaFile, InvalidMetafile);
  const RECT area{x, y, x + image.Width, y + image.Height};
  EnumEnhMetaFile(device, metafile.get(), PlayEnhancedRecord, &warden, &area);
}

void PlayPlain(HDC device, const TMetafileImage& image, int x, int y, Warden& warden) {
  const auto metafile = Own(SetMetaFileBitsEx(static_cast<UINT>(image.Records.size()), image.Records.data()),
                            &DeleteMetaFile, InvalidMetafile);
  const TRect& window = image.Window;
  SetMapMode(device, MM_ANISOTROPIC);
  SetWindowOrgEx(device, window.Left, window.Top, nullptr);
  SetWindowExtEx(device, window.Right - window.Left, window.Bottom - window.Top, nullptr);
  SetViewportOrgEx(device, x, y, nullptr);
  SetViewportExtEx(device, image.Width, image.Height, nullptr);
  EnumMetaFile(device, metafile.get(), PlayPlainRecord, reinterpret_cast<LPARAM>(&warden));
}

}  // namespace

void PlayMetafileImage(const TMetafileImage& image, TBitmap& target, int x, int y) {
  const BITMAPINFO format{{sizeof(BITMAPINFOHEADER), target.Width(), -target.Height(), 1, 32, BI_RGB}};
  void* bits = nullptr;
  const auto surface =
      Own(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0), &DeleteObject, OutOfResources);
  const auto device = Own(CreateCompatibleDC(nullptr), &DeleteDC, OutOfResources);
  SelectObject(device.get(), surface.get());

  const std::size_t rowSize = target.ScanLine(0).size();
  const ByteSpan pixels(static_cast<std::uint8_t*>(bits), rowSize * target.Height());
  ByteWriter background(pixels);
  for (int row = 0; row < target.Height(); ++row) background.Copy(target.ScanLine(row));

  Warden warden(image);
  (image.Enhanced ? PlayEnhanced : PlayPlain)(device.get(), image, x, y, warden);
  if (warden.Stopped) RaiseInvalidMetafile();
  GdiFlush();

  // GDI clears the fourth byte of every pixel that it touches.
  ByteReader drawn(pixels);
  for (int row = 0; row < target.Height(); ++row) {
    const ByteView from = drawn.Take(rowSize);
    const ByteSpan to = target.ScanLine(row);
    for (std::size_t i = 0; i < rowSize / 4; ++i) StorePixel(to, i, LoadPixel(from, i) | Opaque);
  }
}

}  // namespace tovrin
