// Playing the filter in a real graph: source, sample grabber, null renderer.
#pragma once

#include <optional>

#include "platform/directshow/MediaType.h"
#include "tests/filter/windows/Module.h"
#include "tests/support/Pictures.h"

// After DirectShow's own headers, which it needs.
#include <qedit.h>

extern "C" const CLSID CLSID_SampleGrabber, CLSID_NullRenderer;

namespace tovrin::test {

struct Frame {
  int width = 0, height = 0;
  Bytes bytes;  // four to a pixel, rows from the bottom up

  Picture AsPicture() const {
    Picture picture(height);
    ByteReader pixels(bytes);
    for (int y = height - 1; y >= 0; --y)
      for (int x = 0; x < width; ++x) picture[y].push_back(pixels.U32LE() & White);
    return picture;
  }
};

// Fetching a frame takes no clock, and releasing Wine's can hang: it may miss waking the thread that it then waits for.
inline ComPtr<IFilterGraph> NewGraph() {
  auto graph = Create<IFilterGraph>(CLSID_FilterGraphNoThread);
  Must(Query<IMediaFilter>(graph)->SetSyncSource(nullptr));
  return graph;
}

// The first frame of a filter that has a picture and is in no graph. It leaves `graph` empty again.
inline Frame FirstFrame(const ComPtr<IBaseFilter>& source, const ComPtr<IFilterGraph>& graph = NewGraph()) {
  const auto tap = Create<IBaseFilter>(CLSID_SampleGrabber), sink = Create<IBaseFilter>(CLSID_NullRenderer);
  for (const auto& filter : {source, tap, sink}) Must(graph->AddFilter(filter.Get(), nullptr));
  Must(graph->ConnectDirect(PinOf(source).Get(), PinOf(tap, PINDIR_INPUT).Get(), nullptr));
  Must(graph->ConnectDirect(PinOf(tap).Get(), PinOf(sink, PINDIR_INPUT).Get(), nullptr));
  const auto grabber = Query<ISampleGrabber>(tap);
  Must(grabber->SetBufferSamples(TRUE));

  // The renderer has finished pausing when it holds the first frame.
  const auto control = Query<IMediaControl>(graph);
  FILTER_STATE state = State_Stopped;
  Must(control->Pause());
  Must(sink->GetState(10'000, &state));

  const TBCMediaType type = NewMediaType();
  Must(grabber->GetConnectedMediaType(type.get()));
  const BITMAPINFOHEADER format = LoadUnaligned<VIDEOINFOHEADER>(type->pbFormat).bmiHeader;
  LONG size = 0;
  Must(grabber->GetCurrentBuffer(&size, nullptr));
  Frame frame{format.biWidth, format.biHeight, Bytes(size)};
  Must(grabber->GetCurrentBuffer(&size, reinterpret_cast<LONG*>(frame.bytes.data())));
  Must(control->Stop());
  for (const auto& filter : {source, tap, sink}) Must(graph->RemoveFilter(filter.Get()));
  return frame;
}

// Nothing if the filter refuses the file.
inline std::optional<Frame> FirstFrame(const Module& module, const std::filesystem::path& file) {
  const ComPtr<IBaseFilter> source = module.NewFilter();
  if (LoadInto(source, file) != S_OK) return std::nullopt;
  return FirstFrame(source);
}

}  // namespace tovrin::test
