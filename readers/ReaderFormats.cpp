// The forty extensions and the classes that read them.
#include <utility>

#include "platform/graphics/Icon.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Metafile.h"
#include "readers/AutodeskGraphic.h"
#include "readers/CUTGraphic.h"
#include "readers/EPSGraphic.h"
#include "readers/FileFormatList.h"
#include "readers/GIFGraphic.h"
#include "readers/PCDGraphic.h"
#include "readers/PCXGraphic.h"
#include "readers/PNGGraphic.h"
#include "readers/PPMGraphic.h"
#include "readers/PSDGraphic.h"
#include "readers/PSPGraphic.h"
#include "readers/RLAGraphic.h"
#include "readers/SGIGraphic.h"
#include "readers/TIFFGraphic.h"
#include "readers/TargaGraphic.h"

namespace tovrin {
namespace {

using namespace GraphicStrings;

// Fills a format list from one fixed table and later withdraws readers from it. A row ties an
// extension to its descriptions, its kinds and the class that reads it. RegisterReaderFormats
// builds the list row by row, ReaderFormats lends it out, and UnregisterReaderFormats withdraws
// the readers and deletes it. They share the pointer FileFormatList, where null means that nothing
// is registered.
struct ReaderFormat {
  const char* extension;
  const char* commonDescription;
  const char* individualDescription;
  TFormatKinds kinds;
  const TGraphicClass& graphicClass;
};

// The number must match the rows exactly. A row too many does not compile, and neither does a row
// too few, because graphicClass is a reference and cannot be left unset.
constexpr std::array<ReaderFormat, 40> Formats{{
    {"bmp", Bitmaps, "", {fkRaster}, ClassOf<TBitmap>},
    {"ico", Icons, "", {fkRaster}, ClassOf<TIcon>},
    {"wmf", Metafiles, "", {fkVector}, ClassOf<TMetafile>},
    {"emf", Metafiles, EnhancedMetafiles, {fkVector}, ClassOf<TMetafile>},
    {"jfif", JPGImages, JFIFImages, {fkRaster}, ClassOf<TJPEGImage>},
    {"jpg", "", JPGImages, {fkRaster}, ClassOf<TJPEGImage>},
    {"jpe", "", JPEImages, {fkRaster}, ClassOf<TJPEGImage>},
    {"jpeg", "", JPEGImages, {fkRaster}, ClassOf<TJPEGImage>},
    {"rle", Bitmaps, RLEBitmaps, {fkRaster}, ClassOf<TBitmap>},
    {"dib", "", DIBs, {fkRaster}, ClassOf<TBitmap>},
    {"win", TruevisionImages, "", {fkRaster}, ClassOf<TTargaGraphic>},
    {"vst", "", "", {fkRaster}, ClassOf<TTargaGraphic>},
    {"vda", "", "", {fkRaster}, ClassOf<TTargaGraphic>},
    {"tga", "", "", {fkRaster}, ClassOf<TTargaGraphic>},
    {"icb", "", "", {fkRaster}, ClassOf<TTargaGraphic>},
    {"tiff", TIFFImages, MacTIFFImages, {fkRaster, fkMultiImage}, ClassOf<TTIFFGraphic>},
    {"tif", "", PCTIFImages, {fkRaster, fkMultiImage}, ClassOf<TTIFFGraphic>},
    {"fax", "", FaxImages, {fkRaster, fkMultiImage}, ClassOf<TTIFFGraphic>},
    {"eps", EPSImages, "", {fkRaster}, ClassOf<TEPSGraphic>},
    {"pcx", PaintbrushImages, "", {fkRaster}, ClassOf<TPCXGraphic>},
    {"pcc", "", "", {fkRaster}, ClassOf<TPCXGraphic>},
    {"scr", "", ScreenCaptures, {fkRaster}, ClassOf<TPCXGraphic>},
    {"rpf", WavefrontImages, "", {fkRaster}, ClassOf<TRLAGraphic>},
    {"rla", "", "", {fkRaster}, ClassOf<TRLAGraphic>},
    {"sgi", SGIImages, SGITrueColorImages, {fkRaster}, ClassOf<TSGIGraphic>},
    {"rgba", "", SGIAlphaImages, {fkRaster}, ClassOf<TSGIGraphic>},
    {"rgb", "", SGITrueColorImages, {fkRaster}, ClassOf<TSGIGraphic>},
    {"bw", "", SGIMonochromeImages, {fkRaster}, ClassOf<TSGIGraphic>},
    {"psd", PhotoshopImages, "", {fkRaster, fkLayered}, ClassOf<TPSDGraphic>},
    {"pdd", "", "", {fkRaster, fkLayered}, ClassOf<TPSDGraphic>},
    {"ppm", PortableMaps, PortablePixelMaps, {fkRaster}, ClassOf<TPPMGraphic>},
    {"pgm", "", PortableGrayMaps, {fkRaster}, ClassOf<TPPMGraphic>},
    {"pbm", "", PortableBitmaps, {fkRaster}, ClassOf<TPPMGraphic>},
    {"cel", AutodeskImages, "", {fkRaster}, ClassOf<TAutodeskGraphic>},
    {"pic", AutodeskImages, "", {fkRaster}, ClassOf<TAutodeskGraphic>},
    {"pcd", PhotoCDImages, "", {fkRaster}, ClassOf<TPCDGraphic>},
    {"gif", CompuServeImages, "", {fkRaster, fkMultiImage, fkAnimated}, ClassOf<TGIFGraphic>},
    {"cut", HaloImages, "", {fkRaster}, ClassOf<TCUTGraphic>},
    {"psp", PaintshopProImages, "", {fkRaster, fkVector}, ClassOf<TPSPGraphic>},
    {"png", PNGImages, "", {fkRaster}, ClassOf<TPNGGraphic>},
}};

// Not a smart pointer: the list must go when the module says so, while the picture registry still stands.
TFileFormatList* FileFormatList = nullptr;

// Calls RemoveFormat once for each class, from left to right. The empty extension leaves the class
// to say what goes, which suits a class that stands behind several rows, as TTargaGraphic does
// behind five. FileFormatList must not be null here.
template <class... Readers>
void RemoveClasses() {
  (FileFormatList->RemoveFormat("", ClassOf<Readers>), ...);
}

}  // namespace

// Null before registration and after withdrawal. The list still belongs to this module, so a
// caller must not delete it or keep the pointer past UnregisterReaderFormats.
const TFileFormatList* ReaderFormats() { return FileFormatList; }

void RegisterReaderFormats() {
  if (FileFormatList != nullptr) return;
  // Owned locally until every row is in: if AddFormat throws, the half-filled list is destroyed
  // and FileFormatList stays null, so a later call starts afresh.
  auto list = std::make_unique<TFileFormatList>();
  for (const auto& [extension, common, individual, kinds, graphicClass] : Formats)
    list->AddFormat(extension, common, individual, kinds, graphicClass);
  FileFormatList = list.release();
}

void UnregisterReaderFormats() {
  if (FileFormatList == nullptr) return;
  RemoveClasses<TPSPGraphic, TPSDGraphic, TTargaGraphic, TTIFFGraphic, TSGIGraphic, TPCXGraphic, TAutodeskGraphic,
                TPCDGraphic, TPPMGraphic, TCUTGraphic, TGIFGraphic, TRLAGraphic>();
  // These two go by extension because their class, TBitmap, also stands behind bmp, and the class
  // alone would not tell them apart.
  FileFormatList->RemoveFormat("rle", ClassOf<TBitmap>);
  FileFormatList->RemoveFormat("dib", ClassOf<TBitmap>);
  RemoveClasses<TPNGGraphic>();
  // The pointer becomes null before the destructor runs, so ReaderFormats never hands out a list
  // that is being destroyed, and the formats can be registered again afterwards.
  delete std::exchange(FileFormatList, nullptr);
}

}  // namespace tovrin
