// Vetting a metafile's records before GDI sees them.
//
// Not every GDI checks what it plays: Wine's follows a record's counts, offsets and object numbers wherever they lead,
// inside the host's process. So only known records are played, and only if all that they refer to lies inside them.
#pragma once

#include <optional>

#include "platform/graphics/Graphic.h"

namespace tovrin {

inline constexpr const char* InvalidMetafile = "Metafile is not valid";

[[noreturn]] inline void RaiseInvalidMetafile() { throw EInvalidGraphic(InvalidMetafile); }

// How far a record reaches, in logical units. What that comes to in pixels shows only while it is played.
struct TRecordReach {
  std::optional<TRect> Area;  // around the points that it draws with
  int Size = 0;               // of its pen, font, border or stretched bitmap
};

// Nothing for a record that draws nothing and is to be left out, such as a comment or a printer's escape. One that is
// not sound raises EInvalidGraphic. The metafile's table has `objectCount` places.
std::optional<TRecordReach> VetEnhancedRecord(ByteView bytes, unsigned objectCount);
std::optional<TRecordReach> VetPlainRecord(ByteView bytes, unsigned objectCount);

}  // namespace tovrin
