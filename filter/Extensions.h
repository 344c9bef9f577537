// The registry entries that make a graph builder choose this filter for a file's extension.
#pragma once

#include <array>

namespace tovrin {

inline constexpr std::array SourceExtensions{
    L"bmp", L"ico",  L"wmf", L"emf", L"jfif", L"jpg", L"jpe", L"jpeg", L"rle", L"dib", L"win", L"vst",  L"vda", L"tga",
    L"icb", L"tiff", L"tif", L"fax", L"eps",  L"pcx", L"pcc", L"scr",  L"rpf", L"rla", L"sgi", L"rgba", L"rgb", L"bw",
    L"psd", L"pdd",  L"ppm", L"pgm", L"pbm",  L"cel", L"pic", L"pcd",  L"gif", L"cut", L"psp", L"png"};

// Both pass over keys that they may not change.
void ClaimExtensions();
// Takes away only what still names this filter, and hands Windows' own extensions back to its still-image source.
void ReleaseExtensions();

}  // namespace tovrin
