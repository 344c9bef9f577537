// A 30-byte header gives the place and the length of the PostScript, of a metafile preview and of a TIFF preview.
#include "readers/EPSGraphic.h"

namespace tovrin {
namespace {

constexpr std::uint32_t Magic = 0xC6D3D0C5;
constexpr int HeaderSize = 30;

struct EPSHeader {
  std::uint32_t magic;
  std::int32_t tiffOffset, tiffLength;
};

EPSHeader ReadEPSHeader(ByteReader bytes) {
  EPSHeader header{};
  header.magic = bytes.U32LE();
  bytes.Skip(16);  // PostScript and metafile
  header.tiffOffset = bytes.S32LE();
  header.tiffLength = bytes.S32LE();
  return header;
}

}  // namespace

bool TEPSGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, HeaderSize, [&](ByteReader bytes) {
    const EPSHeader header = ReadEPSHeader(bytes);
    return header.magic == Magic && stream.Position() + HeaderSize < header.tiffOffset && header.tiffLength > 0;
  });
}

void TEPSGraphic::LoadFromStream(TStream& stream) {
  const EPSHeader header = ReadEPSHeader(ByteReader(stream.ReadArray<HeaderSize>()));
  if (header.magic != Magic) RaiseInvalidImage("EPS");
  stream.Seek(std::int64_t{static_cast<std::uint32_t>(header.tiffOffset)} - HeaderSize);
  TTIFFGraphic::LoadFromStream(stream);
}

}  // namespace tovrin
