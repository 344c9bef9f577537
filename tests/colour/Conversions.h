// Setting up a colour manager and converting a row with it.
#pragma once

#include <vector>

#include "colour/GraphicColor.h"
#include "tests/support/Build.h"

namespace tovrin::test {

struct Side {
  TColorModel Model;
  int Bits = 8;
  TConversionFlags Flags;
};

inline TColorManager Manager(const Side& source, const Side& target) {
  TColorManager manager;
  manager.SetSourceColorModel(source.Model);
  manager.SetSourceSampleBits(source.Bits);
  manager.SourceFlags = source.Flags;
  manager.SetTargetColorModel(target.Model);
  manager.SetTargetSampleBits(target.Bits);
  manager.TargetFlags = target.Flags;
  return manager;
}

inline Bytes Words(std::initializer_list<unsigned> values) {
  Bytes bytes;
  for (const unsigned value : values) Append(bytes, LE16(value));
  return bytes;
}

// Copies at odd addresses that end where their allocations do, so the sanitizers see a misaligned or overlong read.
class Planes {
 public:
  explicit Planes(const std::vector<Bytes>& planes) {
    for (const Bytes& plane : planes) {
      Bytes& copy = Copies.emplace_back(plane.size() + 1);
      std::copy(plane.begin(), plane.end(), copy.begin() + 1);
      Pointers.push_back(copy.data() + 1);
    }
  }
  TSampleSources Sources() const { return Pointers; }

 private:
  std::vector<Bytes> Copies;
  std::vector<const std::uint8_t*> Pointers;
};

// What a target row holds before the conversion.
inline constexpr std::uint8_t Old = 0xEE;

inline Bytes Convert(TColorManager& manager, const std::vector<Bytes>& planes, std::size_t targetSize,
                     std::uint32_t count = 1, std::uint8_t mask = AllPixels) {
  Bytes target(targetSize, Old);
  manager.ConvertPixelRow(Planes(planes).Sources(), target.data(), count, mask);
  return target;
}

}  // namespace tovrin::test
