// Takes arbitrary bytes the whole way to the frame store, through the class registered for TOVRIN_FUZZ_EXTENSION.
#include <zlib.h>

#include "filter/FrameStore.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/WarningBox.h"
#include "readers/Rastrel.h"

namespace tovrin {
namespace {

constexpr std::string_view Extension = TOVRIN_FUZZ_EXTENSION;

// Without this, hardly any change to a PNG file would get past its chunk's checksum.
void MendChecksums(ByteSpan png) {
  for (std::size_t chunk = 8; chunk + 12 <= png.size();) {
    const std::uint32_t length = ByteReader(png.subspan(chunk)).U32BE();
    if (length > png.size() - chunk - 12) return;
    const auto checksum = static_cast<std::uint32_t>(crc32(0, &png[chunk + 4], 4 + length));
    StoreUnaligned(&png[chunk + 8 + length], SwapLong(checksum));
    chunk += 12 + length;
  }
}

void Load(TByteArray file) {
  if (Extension == "png") MendChecksums(file);
  TMemoryStream stream(file);
  const std::unique_ptr<TGraphic> graphic = TPicture::CreateGraphic(Extension);
  if (const auto* reader = dynamic_cast<TRastrelGraphic*>(graphic.get())) reader->IsStreamLoadable(stream);
  try {
    graphic->LoadFromStream(stream);
    MakeFrame(std::move(*graphic));
  } catch (const Exception&) {
    return;  // a refusal; any other exception is a finding
  }
}

}  // namespace
}  // namespace tovrin

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tovrin::ShowWarningBox = [](const char*, const char*) {};
  tovrin::RegisterReaderFormats();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tovrin::Load({data, data + size});
  return 0;
}
