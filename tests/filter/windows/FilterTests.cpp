// The filter as a COM object, as a file source and as a member of a graph.
#include <thread>

#include "tests/filter/windows/Fixture.h"
#include "tests/filter/windows/Player.h"

namespace tovrin::test {
namespace {

using FilterTest = LoadedFilter;

ULONG ReferencesTo(IUnknown* object) {
  // COM has no call that only reads the count, but Release returns what is left after undoing the
  // AddRef.
  object->AddRef();
  return object->Release();
}

TEST(ModuleTest, StaysLoadedForFactoriesLocksFiltersPinsAndEnumerators) {
  const Module module;
  // The holder is taken by value and must be moved in. A copy left with the caller would keep the
  // module loaded after the Reset.
  const auto expectHeldBy = [&](auto holder) {
    EXPECT_FALSE(module.CanUnload());
    holder.Reset();
    EXPECT_TRUE(module.CanUnload());
  };
  ComPtr<IClassFactory> factory = module.Factory();
  expectHeldBy(std::move(factory));
  // The temporary filter is gone after this line, so the pin alone has to keep the module loaded.
  ComPtr<IPin> pin = PinOf(module.NewFilter());
  expectHeldBy(std::move(pin));
  ComPtr<IEnumMediaTypes> types;
  Must(PinOf(module.NewFilter())->EnumMediaTypes(&types));
  expectHeldBy(std::move(types));

  // Each call uses a new factory that is released at once, so the lock must be counted for the
  // module and not in the factory.
  module.Factory()->LockServer(TRUE);
  EXPECT_FALSE(module.CanUnload());
  module.Factory()->LockServer(FALSE);
  EXPECT_TRUE(module.CanUnload());
}

TEST(ModuleTest, RefusesOtherClassesAndInterfaces) {
  const Module module;
  // A pointer that is not null at first shows that the failing call clears it.
  void* object = &object;
  EXPECT_EQ(module.Call("DllGetClassObject", &CLSID_FilterGraph, &IID_IClassFactory, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(module.Factory()->CreateInstance(nullptr, IID_IPin, &object), E_NOINTERFACE);
  EXPECT_EQ(module.Factory()->CreateInstance(nullptr, IID_IBaseFilter, nullptr), E_POINTER);
  EXPECT_TRUE(module.CanUnload());
}

TEST(ModuleTest, AggregatedFilterLeavesIdentityAndReferencesToTheOuterObject) {
  const Module module;
  Sink outer;
  IPin* const identity = &outer;
  ComPtr<IUnknown> inner;
  // Under aggregation only IUnknown may be requested at creation, because the outer object needs
  // the inner one's own IUnknown to control its lifetime.
  EXPECT_EQ(module.Factory()->CreateInstance(identity, IID_IBaseFilter, &inner), CLASS_E_NOAGGREGATION);
  ASSERT_EQ(module.Factory()->CreateInstance(identity, IID_IUnknown, &inner), S_OK);
  EXPECT_EQ(outer.References, 0U);
  {
    const auto filter = Query<IBaseFilter>(inner);
    const auto source = Query<IFileSourceFilter>(inner);
    const auto pin = PinOf(filter);
    // The three interfaces count on the outer object, while the inner count stays at the one
    // reference held by inner. They are released at the end of this block, before inner goes.
    EXPECT_EQ(outer.References, 3U);
    EXPECT_EQ(ReferencesTo(inner.Get()), 1U);
    EXPECT_EQ(Query<IUnknown>(filter).Get(), identity);
    EXPECT_EQ(Query<IUnknown>(source).Get(), identity);
    EXPECT_EQ(Query<IUnknown>(inner).Get(), inner.Get());
  }
  inner.Reset();
  EXPECT_EQ(outer.References, 0U);
  EXPECT_TRUE(module.CanUnload());
}

// One thread's exceptions must not be taken for another's, and the runtime's locks must hold.
TEST(ModuleTest, FiltersLoadAndFailOnManyThreadsAtOnce) {
  const TemporaryFile good("good.bmp", BitmapFile(Quartered)), bad("bad.jpg", Join(0xFF, 0xD8, "no picture"));
  const Module module;
  // Declared last, the threads are joined first, while the module and the files they refer to
  // still exist.
  std::vector<std::jthread> threads(8);
  for (std::jthread& thread : threads) {
    thread = std::jthread([&] {
      const auto filter = module.NewFilter();
      for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(LoadInto(filter, bad.Path), E_FAIL);
        EXPECT_EQ(LoadInto(filter, good.Path), S_OK);
      }
    });
  }
}

TEST_F(FilterTest, IdentifiesItselfAndItsPin) {
  CLSID id{};
  EXPECT_EQ(Query<IPersist>(Query<IMediaFilter>(Filter))->GetClassID(&id), S_OK);
  EXPECT_TRUE(id == FilterId());
  EXPECT_EQ(Query<IUnknown>(Query<IAMovieSetup>(Filter)).Get(), Query<IUnknown>(Filter).Get());
  EXPECT_NE(Query<IUnknown>(Pin).Get(), Query<IUnknown>(Filter).Get());
  EXPECT_EQ(Query<IQualityControl>(Pin)->Notify(nullptr, {}), S_OK);

  PIN_INFO info{};
  ASSERT_EQ(Pin->QueryPinInfo(&info), S_OK);
  EXPECT_STREQ(info.achName, L"Out");
  EXPECT_EQ(info.pFilter, Filter.Get());
  // QueryPinInfo hands out a counted reference, which the caller must give back.
  info.pFilter->Release();

  LPWSTR pinId = nullptr;
  ComPtr<IPin> found;
  ASSERT_EQ(Pin->QueryId(&pinId), S_OK);
  EXPECT_STREQ(pinId, L"1");
  EXPECT_EQ(Filter->FindPin(pinId, &found), S_OK);
  EXPECT_EQ(found.Get(), Pin.Get());
  // FindPin goes by the identifier and not by the displayed name.
  EXPECT_EQ(Filter->FindPin(L"Out", &found), VFW_E_NOT_FOUND);
  CoTaskMemFree(pinId);
}

TEST_F(FilterTest, EnumeratorCountsSkipsClonesAndResets) {
  ComPtr<IEnumPins> pins, clone;
  Must(Filter->EnumPins(&pins));
  IPin* found[2] = {};
  ULONG count = 0;
  // Without a count the caller could not tell how many of the two places were filled. With one,
  // S_FALSE reports that fewer pins came than were asked for.
  EXPECT_EQ(pins->Next(2, found, nullptr), E_INVALIDARG);
  EXPECT_EQ(pins->Next(2, found, &count), S_FALSE);
  ASSERT_EQ(count, 1U);
  found[0]->Release();

  // The clone is made at the end and keeps that place when the original is reset, so the same Skip
  // fails on one and succeeds on the other.
  Must(pins->Clone(&clone));
  Must(pins->Reset());
  EXPECT_EQ(clone->Skip(1), S_FALSE);
  EXPECT_EQ(pins->Skip(1), S_OK);
  EXPECT_EQ(pins->Next(1, found, &count), S_FALSE);
  EXPECT_EQ(count, 0U);
}

TEST_F(FilterTest, KnowsItsGraphWithoutHoldingIt) {
  const auto graph = Create<IFilterGraph>(CLSID_FilterGraph);
  Must(graph->AddFilter(Filter.Get(), L"picture"));
  // The graph holds its filters, so a counted reference back would be a cycle that keeps both
  // alive.
  EXPECT_EQ(ReferencesTo(graph.Get()), 1U);
  FILTER_INFO info{};
  Must(Filter->QueryFilterInfo(&info));
  EXPECT_STREQ(info.achName, L"picture");
  ASSERT_EQ(info.pGraph, graph.Get());
  // QueryFilterInfo did add a reference; after its release only the test's own is left.
  EXPECT_EQ(info.pGraph->Release(), 1U);

  Must(graph->RemoveFilter(Filter.Get()));
  Must(Filter->QueryFilterInfo(&info));
  EXPECT_EQ(info.pGraph, nullptr);

  // The name goes into a fixed array, so it is cut to leave one place for the ending null.
  Must(Filter->JoinFilterGraph(nullptr, std::wstring(500, L'n').c_str()));
  Must(Filter->QueryFilterInfo(&info));
  EXPECT_EQ(info.achName, std::wstring(MAX_FILTER_NAME - 1, L'n'));
}

TEST_F(FilterTest, LoadsANameOutsideTheAnsiCodePage) {
  // The name mixes scripts so that a conversion to a narrow code page would be likely to lose
  // characters, and its extension is in capitals.
  const TemporaryFile file(L"\u753B\u50CF \u0416.BMP", BitmapFile(Plain(3, 1, Green)));
  EXPECT_EQ(CurrentFile(Server.NewFilter()), "");
  EXPECT_EQ(LoadInto(Filter, file.Path), S_OK);
  EXPECT_EQ(CurrentFile(Filter), file.Path);
  EXPECT_EQ(FirstFrame(Filter).AsPicture(), Plain(3, 1, Green));
}

TEST_F(FilterTest, FailedLoadKeepsNameAndPicture) {
  const std::filesystem::path before = CurrentFile(Filter);
  const TemporaryFile foreign("picture.txt", BitmapFile(Quartered)), cut("cut.bmp", Resized(BitmapFile(Quartered), 30)),
      sliver("sliver.bmp", BitmapFile(Plain(6000, 1, Red)));
  // In order: a valid bitmap with a foreign extension, a header cut at 30 of its 54 bytes, a
  // picture whose frame would have no height, a directory, and a path that leads through a file.
  for (const auto& file : {foreign.Path, cut.Path, sliver.Path, cut.Path.parent_path(), cut.Path / "missing.bmp"})
    EXPECT_EQ(LoadInto(Filter, file), E_FAIL) << file;
  EXPECT_EQ(Query<IFileSourceFilter>(Filter)->Load(nullptr, nullptr), E_FAIL);
  EXPECT_EQ(CurrentFile(Filter), before);
  EXPECT_EQ(FirstFrame(Filter).AsPicture(), Quartered);
}

}  // namespace
}  // namespace tovrin::test
