// The manager's settings and its choice of a row converter.
#include "colour/GraphicColor.h"

#include "common/GraphicStrings.h"

namespace tovrin {
namespace {

// Checks the range before narrowing, so that 257 is refused and does not turn into 1.
std::uint8_t CheckedSetting(int value, int maximum, const char* complaint) {
  if (value < 1 || value > maximum) RaiseConversionError(complaint);
  return static_cast<std::uint8_t>(value);
}

std::uint8_t CheckedBits(int bits) { return CheckedSetting(bits, 16, GraphicStrings::InvalidSampleDepth); }
std::uint8_t CheckedCount(int count) { return CheckedSetting(count, 4, GraphicStrings::InvalidSampleCount); }

bool HasAlpha(TColorModel model) { return model == cmGrayAlpha || model == cmRGBA || model == cmBGRA; }
// Grey counts as indexed because its samples are single values that a grey palette can translate.
bool IsIndexed(TColorModel model) { return model == cmIndexed || model == cmGray; }
bool IsByteOrWord(int bits) { return bits == 8 || bits == 16; }

// Any depth but 16 counts as packed here. The packed converters themselves refuse widths other
// than 1, 2, 4 and 8 when a row arrives.
TRowConverter IndexConverter(int sourceBits, int targetBits) {
  if (sourceBits == 16) return targetBits == 16 ? Index16RowTo16 : Index16RowToPacked;
  return targetBits == 16 ? PackedIndexRowTo16 : PackedIndexRow;
}

// Models with and without alpha share a converter, which learns from cfHasAlpha in the row's flags
// whether a fourth sample is there. A null result means that the pair is not supported.
TRowConverter ColorConverter(TColorModel source, TColorModel target) {
  const bool toRGB = target == cmRGB || target == cmRGBA;
  if (!toRGB && target != cmBGR && target != cmBGRA) return nullptr;
  switch (source) {
    case cmRGB:
    case cmRGBA: return toRGB ? RGBRowToRGB : RGBRowToBGR;
    case cmBGR:
    case cmBGRA: return toRGB ? BGRRowToRGB : BGRRowToBGR;
    case cmCMYK: return toRGB ? CMYKRowToRGB : CMYKRowToBGR;
    case cmCIELab: return toRGB ? LabRowToRGB : LabRowToBGR;
    case cmYCbCr: return toRGB ? YCbCrRowToRGB : YCbCrRowToBGR;
    case cmPhotoYCC: return toRGB ? PhotoYCCRowToRGB : PhotoYCCRowToBGR;
    default: return nullptr;
  }
}

TRowConverter FindConverter(TColorModel source, int sourceBits, TColorModel target, int targetBits) {
  const bool hasWords = sourceBits == 16 || targetBits == 16;
  // Grey takes the index path only while neither side has 16 bits, which also admits 1, 2 and 4
  // bits. Grey from 16 to 8 bits goes on to GrayRowToGray; grey from 4 to 16 bits finds no
  // converter, though indices of those depths do.
  if (source == cmIndexed || (source == cmGray && !hasWords)) return IndexConverter(sourceBits, targetBits);
  if (!IsByteOrWord(sourceBits) || !IsByteOrWord(targetBits)) return nullptr;
  if (source == cmGray || source == cmGrayAlpha) return GrayRowToGray;
  return ColorConverter(source, target);
}

}  // namespace

void RaiseConversionError(const char* message) { throw EColorConversionError(message); }

template <class Setting>
void TColorManager::Change(Setting& setting, Setting value) {
  // Only SelectRowConverter clears the mark. Setting the value already held does not cause a new
  // choice.
  if (setting != value) Dirty = true;
  setting = value;
}

void TColorManager::SetSourceColorModel(TColorModel model) { Change(Source.Model, model); }
void TColorManager::SetTargetColorModel(TColorModel model) { Change(Target.Model, model); }
// A refused value throws before Change is called, so the manager keeps its former setting.
void TColorManager::SetSourceSampleBits(int bits) { Change(Source.SampleBits, CheckedBits(bits)); }
void TColorManager::SetTargetSampleBits(int bits) { Change(Target.SampleBits, CheckedBits(bits)); }
void TColorManager::SetSourceSampleCount(int count) { Change(Source.SampleCount, CheckedCount(count)); }
void TColorManager::SetTargetSampleCount(int count) { Change(Target.SampleCount, CheckedCount(count)); }

// Any index other than SourceSide means the target.
TPixelFormat TColorManager::QueryPixelFormat(int index) const {
  const TSide& side = index == SourceSide ? Source : Target;
  const int bits = side.SampleBits;
  switch (side.SampleCount) {
    case 1:
      // Samples of 2 and 3 bits also get pf4bit, while 5 to 7 bits fit no format.
      if (bits <= 4) return bits == 1 ? pf1bit : pf4bit;
      return bits >= 8 ? pf8bit : pfCustom;
    case 3: return bits <= 5 ? pf15bit : pf24bit;
    case 4: return bits >= 8 ? pf32bit : pfCustom;
    default: return pfCustom;
  }
}

// The old converter is dropped first and Dirty is cleared last, so after a mismatch the next row
// tries again and cannot run a stale converter. If the search merely finds nothing, Dirty is
// cleared all the same, and each row is refused without another search until a setting changes.
void TColorManager::SelectRowConverter() {
  RowConverter = nullptr;
  // Grey with alpha counts as indexed on the source side only: it may be written to a grey target,
  // where ConvertGrays steps over the alpha.
  const bool sourceIsIndexed = IsIndexed(Source.Model) || Source.Model == cmGrayAlpha;
  if (sourceIsIndexed != IsIndexed(Target.Model)) RaiseConversionError(GraphicStrings::IndexedMismatch);

  // This overwrites whatever the caller has put in cfHasAlpha; the models decide.
  SourceFlags.Set(cfHasAlpha, HasAlpha(Source.Model));
  TargetFlags.Set(cfHasAlpha, HasAlpha(Target.Model));
  if (Source.Model == cmYCbCr || Source.Model == cmPhotoYCC) BuildChromaTables();
  RowConverter = FindConverter(Source.Model, Source.SampleBits, Target.Model, Target.SampleBits);
  Dirty = false;
}

void TColorManager::ConvertPixelRow(TSampleSources sources, std::uint8_t* target, std::uint32_t count,
                                    std::uint8_t mask) {
  // This must come before the null test, because a new manager starts dirty and without a
  // converter. An unsupported pair is reported even for an empty row.
  if (Dirty) SelectRowConverter();
  if (RowConverter == nullptr) RaiseConversionError(GraphicStrings::ConversionUnsupported);
  if (count == 0) return;  // the pointers of an empty row may be null
  RowConverter({.Sources = sources,
                .Target = target,
                .Count = count,
                .Mask = mask,
                .SourceBits = Source.SampleBits,
                .TargetBits = Target.SampleBits,
                .SourceFlags = SourceFlags,
                .TargetFlags = TargetFlags,
                .Gamma = gammaLookup_,
                .Chroma = Chroma});
}

}  // namespace tovrin
