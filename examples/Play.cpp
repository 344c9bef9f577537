// The smallest application of the filter, which must be registered.
//
//   play PICTURE             shows the picture in a window until that is closed
//   play PICTURE FRAME.bmp   saves the frame that the filter delivers
#include <windows.h>

#include <dshow.h>
#include <qedit.h>
#include <wrl/client.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

// The toolchain's library has these two, but its headers do not.
extern "C" const CLSID CLSID_SampleGrabber, CLSID_NullRenderer;

namespace {

using Microsoft::WRL::ComPtr;
using Path = std::filesystem::path;

// Turns a failed HRESULT into the exception that wmain reports. FAILED looks only at the sign, so
// other success codes than S_OK pass, such as the S_FALSE with which Run says that the graph is
// still on its way.
void Check(HRESULT result, const char* failure = "the filter graph failed") {
  if (FAILED(result)) throw std::runtime_error(failure);
}

// The interface's own ID serves unless the caller names another. The result holds a reference of
// its own, whatever becomes of the object passed in.
template <class Interface>
ComPtr<Interface> Query(IUnknown* object, REFIID id = __uuidof(Interface)) {
  ComPtr<Interface> result;
  Check(object->QueryInterface(id, &result));
  return result;
}

// Creates the filter in this process and adds it without a name. The graph keeps its own
// reference, so the filter stays in it when the caller's pointer goes.
ComPtr<IBaseFilter> AddFilter(IGraphBuilder* graph, REFCLSID classId,
                              const char* failure = "a filter is not registered") {
  ComPtr<IBaseFilter> filter;
  Check(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&filter)), failure);
  Check(graph->AddFilter(filter.Get(), nullptr));
  return filter;
}

// Answers the first pin that has the wanted direction. Taking the address of the ComPtr releases
// the pin of the round before, so none leaks.
ComPtr<IPin> PinOf(IBaseFilter* filter, PIN_DIRECTION wanted) {
  ComPtr<IEnumPins> pins;
  Check(filter->EnumPins(&pins));
  for (ComPtr<IPin> pin; pins->Next(1, &pin, nullptr) == S_OK;)
    if (PIN_DIRECTION direction{}; SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted) return pin;
  throw std::runtime_error("a filter lacks a pin");
}

// What IGraphBuilder::AddSourceFilter does. Wine's version reads the extension's entry and then ignores it.
ComPtr<IPin> AddSource(IGraphBuilder* graph, const Path& picture) {
  // The extension brings its dot along: for cat.png the key ends in "\.png".
  const std::wstring key = L"Media Type\\Extensions\\" + picture.extension().native();
  // A class ID in braces takes 38 characters and a terminating null. A longer value makes
  // RegGetValueW fail, which counts as no registration.
  wchar_t text[40];
  DWORD size = sizeof text;
  CLSID classId;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), L"Source Filter", RRF_RT_REG_SZ, nullptr, text, &size) != 0 ||
      FAILED(CLSIDFromString(text, &classId)))
    throw std::runtime_error("no filter is registered for this extension");

  const ComPtr<IBaseFilter> source = AddFilter(graph, classId);
  // The file is loaded before any pin is connected, because this filter's pin derives its media
  // type from the picture.
  Check(Query<IFileSourceFilter>(source.Get())->Load(picture.c_str(), nullptr), "the file cannot be loaded");
  return PinOf(source.Get(), PINDIR_OUTPUT);
}

// Serves the thread's windows until the user closes the renderer's.
void WaitForClose(IMediaEvent* events) {
  HANDLE signal = nullptr;
  Check(events->GetEventHandle(reinterpret_cast<OAEVENT*>(&signal)));
  while (true) {
    // The result does not matter: after each wake-up both queues are emptied. The wait wakes only
    // for messages that came after the last look, so one left in the queue could lie there
    // unnoticed.
    MsgWaitForMultipleObjects(1, &signal, FALSE, INFINITE, QS_ALLINPUT);
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
    long code = 0;
    // With a timeout of 0, GetEvent fails as soon as the queue is empty, which ends the loop. The
    // parameters are freed before the code is examined, since both outcomes leave the function.
    for (LONG_PTR first = 0, second = 0; events->GetEvent(&code, &first, &second, 0) == S_OK;) {
      events->FreeEventParams(code, first, second);
      if (code == EC_USERABORT) return;
      if (code == EC_ERRORABORT) throw std::runtime_error("playback failed");
    }
  }
}

// Connect may put converters between the two pins if they share no type. The window exists only
// while this thread serves its messages, so the function stays in WaitForClose until the end.
void Show(IGraphBuilder* graph, IPin* output, const Path& picture) {
  const ComPtr<IBaseFilter> renderer = AddFilter(graph, CLSID_VideoRenderer, "no window can be opened");
  Check(graph->Connect(output, PinOf(renderer.Get(), PINDIR_INPUT).Get()));
  // put_Caption wants a BSTR and leaves it to the caller, who frees it.
  BSTR caption = SysAllocString(picture.filename().c_str());
  Query<IVideoWindow>(graph, IID_IVideoWindow)->put_Caption(caption);
  SysFreeString(caption);
  Check(Query<IMediaControl>(graph)->Run());
  WaitForClose(Query<IMediaEvent>(graph, IID_IMediaEvent).Get());
}

// The file header takes 14 bytes and the format 40, so the pixels start at 54; a frame of 2 by 2
// pixels in 32 bits adds 16 and makes a file of 70. 'B' is the low byte, so that the file begins
// with "BM".
void WriteBitmap(const Path& file, const BITMAPINFOHEADER& format, const std::vector<char>& pixels) {
  constexpr DWORD HeadersSize = sizeof(BITMAPFILEHEADER) + sizeof format;
  const BITMAPFILEHEADER header{'B' | 'M' << 8, HeadersSize + format.biSizeImage, 0, 0, HeadersSize};
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(&format), sizeof format);
  out.write(pixels.data(), std::ssize(pixels));
  // A stream that has failed stays failed, so this one test also covers the three writes. The
  // flush brings out errors that the buffer would hide until the destructor.
  if (!out.flush()) throw std::runtime_error("the frame cannot be saved");
}

void Save(IGraphBuilder* graph, IPin* output, const Path& file) {
  const ComPtr<IBaseFilter> tap = AddFilter(graph, CLSID_SampleGrabber), sink = AddFilter(graph, CLSID_NullRenderer);
  Check(graph->Connect(output, PinOf(tap.Get(), PINDIR_INPUT).Get()));
  Check(graph->Connect(PinOf(tap.Get(), PINDIR_OUTPUT).Get(), PinOf(sink.Get(), PINDIR_INPUT).Get()));
  const auto grabber = Query<ISampleGrabber>(tap.Get());
  // Must come before the graph is paused, or the grabber lets the frame pass without keeping a
  // copy.
  Check(grabber->SetBufferSamples(TRUE));
  Check(Query<IMediaFilter>(graph)->SetSyncSource(nullptr));  // one frame takes no clock, and releasing Wine's can hang

  // A graph has finished pausing when its first frame has reached the renderer.
  const auto control = Query<IMediaControl>(graph);
  OAFilterState state = State_Stopped;
  Check(control->Pause());
  // Waits at most ten seconds. Running out of time is a success code too, so Check lets it pass
  // and GetCurrentBuffer is what reports the missing frame.
  Check(control->GetState(10'000, &state));

  AM_MEDIA_TYPE type{};
  Check(grabber->GetConnectedMediaType(&type));
  // The header is copied out first, because the format block belongs to the caller and is freed on
  // the next line, before anything else can throw.
  const BITMAPINFOHEADER format = reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
  CoTaskMemFree(type.pbFormat);
  std::vector<char> pixels(format.biSizeImage);
  auto size = static_cast<LONG>(pixels.size());
  // Size goes in as the room in bytes, although the buffer's parameter points to LONG.
  Check(grabber->GetCurrentBuffer(&size, reinterpret_cast<LONG*>(pixels.data())), "no frame arrived");
  WriteBitmap(file, format, pixels);
}

// A function of its own, so that its COM pointers are released before wmain calls CoUninitialize,
// also when an exception ends it.
void Play(const Path& picture, const wchar_t* frameFile) {
  ComPtr<IGraphBuilder> graph;
  Check(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph)));
  const ComPtr<IPin> output = AddSource(graph.Get(), picture);
  if (frameFile != nullptr) Save(graph.Get(), output.Get(), frameFile);
  else Show(graph.Get(), output.Get(), picture);
  Query<IMediaControl>(graph.Get())->Stop();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("Usage: play PICTURE [FRAME.bmp]\n", stderr);
    return 2;
  }
  int status = 0;
  CoInitialize(nullptr);
  try {
    Play(argv[1], argc == 3 ? argv[2] : nullptr);
  } catch (const std::exception& error) {
    // The name is printed as UTF-8, since a path may hold characters that the narrow code page
    // lacks.
    const std::u8string name = Path(argv[1]).filename().u8string();
    std::fprintf(stderr, "Cannot play %s: %s.\n", reinterpret_cast<const char*>(name.c_str()), error.what());
    status = 1;
  }
  CoUninitialize();
  return status;
}
