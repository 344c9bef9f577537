// The one-dimensional fax coding of ITU-T T.4, as TIFF uses it.
//
// The output has one bit for each pixel, the first in the highest bit, 1 for black; each row begins on a byte. What is
// not decoded is white. The bytes produced are those of the rows that came to an end before the data did.
#pragma once

#include "decoders/Decoder.h"

namespace tovrin {

inline constexpr std::uint32_t TwoDimensionalCoding = 1;  // a bit of T4Options

class TCCITTDecoder : public TBlockDecoder {
 public:
  // `codingOptions` is the value of TIFF's T4Options field.
  TCCITTDecoder(std::uint32_t codingOptions, bool reverseBitOrder, bool wordAlignedRows, std::uint32_t rowWidth)
      : CodingOptions(codingOptions),
        ReverseBitOrder(reverseBitOrder),
        WordAlignedRows(wordAlignedRows),
        RowWidth(rowWidth) {}

 protected:
  const std::uint32_t CodingOptions;
  const bool ReverseBitOrder;
  const bool WordAlignedRows;
  const std::uint32_t RowWidth;

 private:
  std::size_t Unpack(ByteView packed, ByteSpan unpacked) final;

  // The codes come highest bit first, and the rows are white.
  virtual std::size_t UnpackRows(ByteView codes, ByteSpan rows) const = 0;
};

// Group 3: an end-of-line code comes before each row and ends the one before, so damage stays within its row.
// Two-dimensional data decodes to nothing.
class TCCITTFax3Decoder final : public TCCITTDecoder {
 public:
  using TCCITTDecoder::TCCITTDecoder;

 private:
  std::size_t UnpackRows(ByteView codes, ByteSpan rows) const override;
};

// Modified Huffman: no end-of-line codes, but the codes of each row begin on a byte or a word.
class TCCITTMHDecoder final : public TCCITTDecoder {
 public:
  using TCCITTDecoder::TCCITTDecoder;

 private:
  std::size_t UnpackRows(ByteView codes, ByteSpan rows) const override;
};

}  // namespace tovrin
