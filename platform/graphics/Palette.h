// Pixel formats, colours and palettes.
#pragma once

#include <array>
#include <cstdint>

namespace tovrin {

// Packed pixels start at the top of their byte; 15- and 16-bit pixels are words with red at the top; 24- and 32-bit
// pixels are blue, green, red and, for 32 bits, a fourth byte. A bitmap without a format of its own (pfDevice) holds
// 32-bit pixels, and none can be pfCustom.
enum TPixelFormat : std::uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// The bits that a pixel takes in a row.
constexpr int StorageBits(TPixelFormat format) {
  constexpr std::array Bits{32, 1, 4, 8, 16, 16, 24, 32, 0};
  return Bits[format];
}

constexpr bool HasPalette(TPixelFormat format) { return format == pf1bit || format == pf4bit || format == pf8bit; }

// Red in the low byte, then green, then blue.
using TColor = std::uint32_t;

inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return red | green << 8 | blue << 16; }

struct TPaletteEntry {
  std::uint8_t Red = 0, Green = 0, Blue = 0;

  constexpr TColor Color() const { return Rgb(Red, Green, Blue); }
  bool operator==(const TPaletteEntry&) const = default;
};

// An index at or past Count is black, whatever its entry holds.
struct TPalette {
  static constexpr int MaxCount = 256;

  int Count = 0;
  std::array<TPaletteEntry, MaxCount> Entries{};

  constexpr TPaletteEntry At(int index) const { return index < Count ? Entries[index] : TPaletteEntry{}; }
};

// 2^bits levels from black to white; `bits` is 1 to 8.
constexpr TPalette GrayRamp(int bits) {
  TPalette ramp{.Count = 1 << bits};
  const int step = 255 / (ramp.Count - 1);
  for (int i = 0; i < ramp.Count; ++i) {
    const auto level = static_cast<std::uint8_t>(i * step);
    ramp.Entries[i] = {level, level, level};
  }
  return ramp;
}

inline constexpr TPalette SystemPalette16{16,
                                          {{{0, 0, 0},
                                            {128, 0, 0},
                                            {0, 128, 0},
                                            {128, 128, 0},
                                            {0, 0, 128},
                                            {128, 0, 128},
                                            {0, 128, 128},
                                            {128, 128, 128},
                                            {192, 192, 192},
                                            {255, 0, 0},
                                            {0, 255, 0},
                                            {255, 255, 0},
                                            {0, 0, 255},
                                            {255, 0, 255},
                                            {0, 255, 255},
                                            {255, 255, 255}}}};

}  // namespace tovrin
