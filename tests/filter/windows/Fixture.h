// A filter of the built module with a picture of 2 x 2 pixels, and a sink to connect it to.
#pragma once

#include "tests/filter/windows/Bitmaps.h"
#include "tests/filter/windows/Module.h"
#include "tests/filter/windows/Sink.h"

namespace tovrin::test {

class LoadedFilter : public testing::Test {
 protected:
  void SetUp() override { Must(Load(Quartered)); }

  // Whatever a test did, nothing may be left alive or referenced.
  void TearDown() override {
    if (Filter) Disconnect();
    Pin.Reset();
    Filter.Reset();
    EXPECT_TRUE(Server.CanUnload());
    EXPECT_EQ(Input.References, 0U);
  }

  HRESULT Load(const Picture& picture) {
    return LoadInto(Filter, TemporaryFile("picture.bmp", BitmapFile(picture)).Path);
  }
  HRESULT Connect(const AM_MEDIA_TYPE* type = nullptr) { return Pin->Connect(&Input, type); }
  std::vector<SampleState> Play(std::size_t count) { return Input.Play(Filter.Get(), count); }

  void Disconnect() {
    Filter->Stop();
    Pin->Disconnect();
    Input.Source.Reset();
  }

  std::pair<LONG, LONG> ConnectedSize() {
    const TBCMediaType type = NewMediaType();
    Must(Pin->ConnectionMediaType(type.get()));
    const BITMAPINFOHEADER format = LoadUnaligned<VIDEOINFOHEADER>(type->pbFormat).bmiHeader;
    return {format.biWidth, format.biHeight};
  }

  Module Server;
  Sink Input;
  ComPtr<IBaseFilter> Filter = Server.NewFilter();
  ComPtr<IPin> Pin = PinOf(Filter);
};

}  // namespace tovrin::test
