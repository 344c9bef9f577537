// Connecting the pin and streaming from it.
#include <thread>

#include "tests/filter/windows/Fixture.h"

namespace tovrin::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Pair;

using ConnectionTest = LoadedFilter;
using StreamingTest = LoadedFilter;

// Reference time counts in units of 100 ns. Each frame lasts this long.
constexpr REFERENCE_TIME Second = 10'000'000;

TEST_F(ConnectionTest, OffersOneTypeOfThePicturesSize) {
  Must(Load(Plain(5, 3, Red)));
  ComPtr<IEnumMediaTypes> types;
  AM_MEDIA_TYPE* offered[2] = {};
  ULONG count = 0;
  Must(Pin->EnumMediaTypes(&types));
  // There is room for two, so S_FALSE with a count of 1 proves that there is no second type.
  EXPECT_EQ(types->Next(2, offered, &count), S_FALSE);
  ASSERT_EQ(count, 1U);

  const TBCMediaType type(offered[0]);
  VideoType expected(5, 3, 60);
  expected.video.AvgTimePerFrame = Second;
  EXPECT_TRUE(type->majortype == MEDIATYPE_Video && type->subtype == MEDIASUBTYPE_RGB32);
  EXPECT_EQ(type->bFixedSizeSamples, -1);
  EXPECT_EQ(type->lSampleSize, 60U);
  ASSERT_EQ(type->cbFormat, sizeof expected.video);
  EXPECT_EQ(std::memcmp(type->pbFormat, expected.Get()->pbFormat, type->cbFormat), 0);
}

TEST_F(ConnectionTest, AcceptsOnlyRgb32ThatHoldsThePicture) {
  // More columns or rows than the picture's 2 x 2 are fine, top-down too. LONG_MIN is the edge
  // case, as its magnitude does not fit a LONG.
  for (VideoType type : {VideoType(2, 2), VideoType(9, 2), VideoType(2, -7), VideoType(2, LONG_MIN)})
    EXPECT_EQ(Pin->QueryAccept(type.Get()), S_OK);

  // Seven copies of a type that would be accepted, each then spoiled in one field alone, followed
  // by three that are a column or a row too small.
  std::vector<VideoType> refused(7, VideoType(2, 2));
  refused[0].type.majortype = MEDIATYPE_Audio;
  refused[1].type.subtype = MEDIASUBTYPE_RGB24;
  refused[2].type.formattype = FORMAT_VideoInfo2;
  refused[3].type.bFixedSizeSamples = FALSE;
  refused[4].type.cbFormat -= 1;
  refused[5].video.bmiHeader.biBitCount = 24;
  refused[6].video.bmiHeader.biWidth = -2;
  refused.insert(refused.end(), {VideoType(1, 2), VideoType(2, 1), VideoType(2, -1)});
  for (VideoType& type : refused) {
    SCOPED_TRACE(&type - refused.data());
    EXPECT_EQ(Pin->QueryAccept(type.Get()), S_FALSE);
    EXPECT_EQ(Connect(type.Get()), VFW_E_TYPE_NOT_ACCEPTED);
  }
  const AM_MEDIA_TYPE formatless = VideoType(2, 2).type;
  EXPECT_EQ(Pin->QueryAccept(&formatless), S_FALSE);
  EXPECT_EQ(Pin->QueryAccept(nullptr), E_POINTER);
}

TEST_F(ConnectionTest, PartialTypeNarrowsTheChoice) {
  // The members left out are zero, and GUID_NULL matches anything. The first type names a subtype
  // that the pin does not offer, while the second leaves it open.
  const AM_MEDIA_TYPE rgb24{MEDIATYPE_Video, MEDIASUBTYPE_RGB24}, video{MEDIATYPE_Video};
  EXPECT_EQ(Connect(&rgb24), VFW_E_NO_ACCEPTABLE_TYPES);
  EXPECT_EQ(Connect(&video), S_OK);
  EXPECT_THAT(ConnectedSize(), Pair(2, 2));
}

TEST_F(ConnectionTest, ChangesOnlyWhileStopped) {
  ComPtr<IPin> peer;
  AM_MEDIA_TYPE type{};
  EXPECT_EQ(Pin->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
  EXPECT_EQ(Pin->ConnectionMediaType(&type), VFW_E_NOT_CONNECTED);
  EXPECT_EQ(Pin->Disconnect(), S_FALSE);
  EXPECT_EQ(Pin->Connect(PinOf(Server.NewFilter()).Get(), nullptr), VFW_E_INVALID_DIRECTION);

  FILTER_STATE state = State_Stopped;
  EXPECT_EQ(Filter->Run(0), S_OK);
  EXPECT_EQ(Filter->GetState(0, &state), S_OK);
  EXPECT_EQ(state, State_Running);
  EXPECT_EQ(Connect(), VFW_E_NOT_STOPPED);
  Must(Filter->Stop());

  EXPECT_EQ(Connect(), S_OK);
  EXPECT_EQ(Connect(), VFW_E_ALREADY_CONNECTED);
  EXPECT_EQ(Pin->ConnectedTo(&peer), S_OK);
  EXPECT_EQ(peer.Get(), &Input);
  Must(Filter->Pause());
  EXPECT_EQ(Pin->Disconnect(), VFW_E_NOT_STOPPED);
}

TEST_F(ConnectionTest, AsksForBuffersThatHoldTheAgreedRows) {
  // Four columns by three rows take 48 bytes. The request is the largest of that, the type's image
  // size and the receiver's size: 48 over 5 and 9, then 100 over 48. Two buffers are only the
  // default, as a receiver that asks for one gets one; the alignment is at least 1.
  const struct {
    DWORD imageSize;
    ALLOCATOR_PROPERTIES required, requested;
  } cases[] = {{0, {}, {2, 48, 1, 0}}, {5, {4, 9, 16, 8}, {4, 48, 16, 8}}, {100, {1}, {1, 100, 1, 0}}};
  for (const auto& [imageSize, required, requested] : cases) {
    Input.Requirements = required;
    ASSERT_EQ(Connect(VideoType(4, -3, imageSize).Get()), S_OK);
    EXPECT_THAT(Input.Requested,
                testing::FieldsAre(requested.cBuffers, requested.cbBuffer, requested.cbAlign, requested.cbPrefix));
    Disconnect();
  }
  EXPECT_EQ(Connect(VideoType(1 << 15, 1 << 15).Get()), E_FAIL) << "the size wraps to 0 in 32 bits";
  EXPECT_EQ(Connect(VideoType(LONG_MAX, LONG_MIN).Get()), E_FAIL);
}

TEST_F(ConnectionTest, StingyAllocatorIsReplacedOrEndsTheAttempt) {
  Input.Shortfall = 1;
  Input.AcceptsOtherAllocators = false;
  EXPECT_EQ(Connect(), VFW_E_NO_ACCEPTABLE_TYPES);
  EXPECT_FALSE(Input.Source);
  EXPECT_EQ(Input.References, 0U);
  EXPECT_EQ(Load(Plain(3, 3, Red)), S_OK) << "no type is left behind to limit the picture";

  Input.AcceptsOtherAllocators = true;
  ASSERT_EQ(Connect(), S_OK);
  EXPECT_FALSE(Input.UsesOwnAllocator);
  EXPECT_EQ(Play(3).at(2).dataLength, 36);
}

TEST_F(StreamingTest, FramesAreStampedOnAcrossStopsAndEndQuietlyWhenRefused) {
  Must(Connect());
  REFERENCE_TIME time = 0;
  // The stamps run on from one playback to the next: the second starts at 3 seconds and ends at 5.
  for (const std::size_t count : {3, 2}) {
    Input.OnReceive = [&](std::size_t index) { EXPECT_LT(index, count); };
    for (const SampleState& sample : Play(count)) {
      // A positive height means bottom-up, so the lower row, blue and white, comes first.
      EXPECT_THAT(sample.Colors(), ElementsAre(Blue, White, Red, Green));
      EXPECT_EQ(sample.start, time);
      EXPECT_EQ(sample.stop, time += Second);
      EXPECT_EQ(sample.syncPoint, -1);
    }
    EXPECT_FALSE(Input.Committed);
  }
  EXPECT_EQ(time, 5 * Second);
  EXPECT_EQ(Input.EndsOfStream, 0);
}

TEST_F(StreamingTest, FollowsTheReceiversWiderTopDownType) {
  Input.OnlyType = VideoType(3, -3);
  ASSERT_EQ(Connect(), S_OK);
  const SampleState sample = Play(1).at(0);
  // A negative height means top-down. The third column and row have no picture behind them and
  // stay blank.
  EXPECT_THAT(sample.Colors(), ElementsAre(Red, Green, Blank, Blue, White, Blank, Blank, Blank, Blank));
  EXPECT_EQ(sample.dataLength, 16);
}

TEST_F(StreamingTest, TypeOnASampleHoldsFromThatSampleOn) {
  Must(Connect(VideoType(3, 2).Get()));
  Input.Prepare = [](std::size_t index, SampleState& sample) {
    // Rows now take 8 bytes in place of 12 and run top-down. Nine rows would exceed the 24 bytes
    // that were agreed, but only the picture's two have to fit.
    if (index == 1) sample.attachedType = VideoType(2, -9);
  };
  const std::vector<SampleState> samples = Play(3);
  EXPECT_THAT(samples.at(0).Colors(), ElementsAre(Blue, White, Blank, Red, Green, Blank));
  EXPECT_THAT(samples.at(1).Colors(), ElementsAre(Red, Green, Blue, White, Blank, Blank));
  EXPECT_EQ(samples.at(2).Colors(), samples.at(1).Colors());
  EXPECT_THAT(ConnectedSize(), Pair(2, -9));
}

TEST_F(StreamingTest, PictureMustFitTheAgreedTypeTheCurrentOneAndTheBuffers) {
  // Each case breaks one rule for loading while connected. In the first two the picture fits the
  // 64-byte buffers and the current type but not the agreed one; in the third it fits the agreed
  // type but not the current one. In the last, three rows of 12 bytes exceed the 24 that 2 x 3
  // pixels take, though the 2 x 2 picture loaded first just fits.
  const struct {
    const char* name;
    VideoType agreed, attached;
    Picture refused;
  } cases[] = {
      {"the padding of a row", {2, 2, 64}, {8, 2}, Plain(4, 2, Red)},
      {"further rows", {2, 2, 64}, {2, -8}, Plain(2, 4, Red)},
      {"a narrower type", {4, 2}, {2, 2}, Plain(4, 2, Red)},
      {"fits both types but not the buffers", {2, 3}, {3, 3}, Plain(2, 3, Red)},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    Must(Load(Quartered));
    Must(Connect(c.agreed.Get()));
    Input.Prepare = [&](std::size_t index, SampleState& sample) {
      // The index starts anew with each Play, so the first frame of a run switches to the attached
      // type and the next goes back.
      sample.attachedType = index == 0 ? c.attached : c.agreed;
    };
    EXPECT_EQ(Play(1).size(), 1U);
    EXPECT_EQ(Load(c.refused), E_FAIL);
    EXPECT_EQ(Load(Plain(2, 2, Blue)), S_OK);
    EXPECT_EQ(Play(2).size(), 2U) << "the receiver can go back to the agreed type";
    Disconnect();
  }
}

TEST_F(StreamingTest, SampleThatCannotTakeTheFrameAbortsPlaybackUntouched) {
  // The connected type needs 16 bytes. A type of 1 x 4 is too narrow for the picture, whereas 3 x
  // 2 would hold it but takes 24 bytes.
  const std::pair<std::function<void(SampleState&)>, HRESULT> cases[] = {
      {[](SampleState& sample) { sample.size -= 1; }, VFW_E_BUFFER_OVERFLOW},
      {[](SampleState& sample) { sample.size = -1; }, VFW_E_BUFFER_OVERFLOW},
      {[](SampleState& sample) { sample.pointerResult = E_ACCESSDENIED; }, E_ACCESSDENIED},
      {[](SampleState& sample) { sample.attachedType = VideoType(1, 4); }, VFW_E_TYPE_NOT_ACCEPTED},
      {[](SampleState& sample) { sample.attachedType = VideoType(3, 2); }, VFW_E_BUFFER_OVERFLOW},
  };
  // The filter reports its failure to the graph it is in. Being local, the graph lets go of the
  // filter before TearDown looks for references.
  const auto graph = Create<IFilterGraph>(CLSID_FilterGraph);
  ComPtr<IMediaEvent> events;
  Must(graph->QueryInterface(IID_IMediaEvent, &events));
  Must(graph->AddFilter(Filter.Get(), L"picture"));
  for (const auto& [spoil, failure] : cases) {
    Must(Connect());
    Input.Prepare = [&spoil = spoil](std::size_t /*index*/, SampleState& sample) { spoil(sample); };
    EXPECT_TRUE(Play(1).empty());
    EXPECT_THAT(Input.LastSample().Colors(), Each(Blank));
    // One end of stream is due per case; the exchange clears the count for the next.
    EXPECT_EQ(std::exchange(Input.EndsOfStream, 0), 1);
    long code = 0;
    LONG_PTR first = 0, second = 0;
    EXPECT_EQ(events->GetEvent(&code, &first, &second, 0), S_OK);
    EXPECT_EQ(code, EC_ERRORABORT);
    EXPECT_EQ(first, failure);
    Disconnect();
  }
}

TEST_F(StreamingTest, FailedCommitLeavesTheFilterStopped) {
  Must(Connect());
  Input.CommitResult = E_OUTOFMEMORY;
  EXPECT_EQ(Filter->Run(0), E_OUTOFMEMORY);
  // Starts out wrong, so that the check fails if GetState writes nothing.
  FILTER_STATE state = State_Running;
  Must(Filter->GetState(0, &state));
  EXPECT_EQ(state, State_Stopped);
  Input.CommitResult = S_OK;
  EXPECT_EQ(Play(1).size(), 1U);
}

TEST_F(StreamingTest, ConnectedPinLoadsOnlyWhatFits) {
  Must(Connect());
  // Both pictures have fewer pixels than the type, so it is the length of a side that rules them
  // out, not the size in bytes.
  EXPECT_EQ(Load(Plain(3, 1, Red)), E_FAIL);
  EXPECT_EQ(Load(Plain(1, 3, Red)), E_FAIL);
  EXPECT_THAT(Play(1).at(0).Colors(), ElementsAre(Blue, White, Red, Green));
  EXPECT_EQ(Load(Plain(2, 2, Red)), S_OK);
  EXPECT_THAT(Play(1).at(0).Colors(), Each(Red));
  Disconnect();
  EXPECT_EQ(Load(Plain(3, 3, Red)), S_OK);
}

TEST_F(StreamingTest, ReceiverMayCallBackWhileTheFilterIsBeingStopped) {
  Must(Connect());
  std::promise<void> receiving;
  Input.OnReceive = [&](std::size_t /*index*/) {
    // From here on the streaming thread is inside the receiver. Were Stop to hold a lock that one
    // of the calls below needs, each thread would wait for the other.
    receiving.set_value();
    while (Input.Committed) Sleep(1);  // Stop decommits, and then waits for this thread
    FILTER_STATE state{};
    FILTER_INFO info{};
    EXPECT_EQ(Load(Plain(2, 2, Red)), S_OK);
    EXPECT_THAT(ConnectedSize(), Pair(2, 2));
    EXPECT_EQ(PinOf(Filter).Get(), Pin.Get());
    EXPECT_EQ(Filter->GetState(0, &state), S_OK);
    EXPECT_EQ(Filter->QueryFilterInfo(&info), S_OK);
  };
  Must(Filter->Pause());
  receiving.get_future().wait();
  EXPECT_EQ(Filter->Stop(), S_OK);
}

TEST_F(StreamingTest, LoadsRacingWithConnectionsAndFramesNeverSpoilOne) {
  const TemporaryFile small("small.bmp", BitmapFile(Plain(64, 64, Red))),
      large("large.bmp", BitmapFile(Plain(96, 96, Blue)));
  Must(LoadInto(Filter, small.Path));
  // Declared after the files, so it is stopped and joined before they are deleted.
  const std::jthread loader([&](const std::stop_token& stop) {
    for (int i = 0; !stop.stop_requested(); ++i) LoadInto(Filter, (i % 2 == 0 ? large : small).Path);
  });
  // Disconnect stands in the loop header so that `continue` runs it as well. Failed attempts do
  // not count towards the 200.
  for (int played = 0; played < 200 && !HasFailure(); Disconnect()) {
    if (Connect() != S_OK) continue;  // the picture grew after its type had been offered
    ++played;
    // The length tells which picture the frame claims to hold, 16384 bytes for the small one. As
    // many pixels as that length covers must then have that picture's colour.
    for (const SampleState& sample : Play(3))
      EXPECT_EQ(std::ranges::count(sample.Colors(), sample.dataLength == 4 * 64 * 64 ? Red : Blue),
                sample.dataLength / 4);
    EXPECT_EQ(Input.EndsOfStream, 0);
  }
}

TEST_F(StreamingTest, LastReleaseStopsARunningFilter) {
  Must(Connect());
  Must(Filter->Run(0));
  // The sink's reference goes first, then the test's own two, with no call to Stop. TearDown skips
  // Disconnect, as Filter is empty by then.
  Input.Source.Reset();
  Pin.Reset();
  Filter.Reset();
  EXPECT_FALSE(Input.Committed);
}

}  // namespace
}  // namespace tovrin::test
