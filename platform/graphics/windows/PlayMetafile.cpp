#include <windows.h>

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

void PlayEnhanced(HDC device, const TMetafileImage& image, int x, int y) {
  const auto metafile = Own(SetEnhMetaFileBits(static_cast<UINT>(image.Records.size()), image.Records.data()),
                            &DeleteEnhMetaFile, TMetafile::InvalidMetafile);
  const RECT area{x, y, x + image.Width, y + image.Height};
  PlayEnhMetaFile(device, metafile.get(), &area);
}

void PlayPlain(HDC device, const TMetafileImage& image, int x, int y) {
  const auto metafile = Own(SetMetaFileBitsEx(static_cast<UINT>(image.Records.size()), image.Records.data()),
                            &DeleteMetaFile, TMetafile::InvalidMetafile);
  const TRect& window = image.Window;
  SetMapMode(device, MM_ANISOTROPIC);
  SetWindowOrgEx(device, window.Left, window.Top, nullptr);
  SetWindowExtEx(device, window.Right - window.Left, window.Bottom - window.Top, nullptr);
  SetViewportOrgEx(device, x, y, nullptr);
  SetViewportExtEx(device, image.Width, image.Height, nullptr);
  PlayMetaFile(device, metafile.get());
}

}  // namespace

// GDI reports failure when a single record fails, as records for printers do, so its answer says little and is not
// asked for.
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

  (image.Enhanced ? PlayEnhanced : PlayPlain)(device.get(), image, x, y);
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
