// Transforms under a host that pages their tables, keeps no cache, or runs out of room.

#include "transforms/fixtures.h"

namespace lum::test {
namespace {

constexpr HostSettings kPaging = {.scratchBlockSize = 1000};
const std::vector<Words> kInks = {{32768, 32768, 32768, 32768}, {0, 9000, 20000, 30000}, {5, 6, 7, 8000}};

// From CMYK through a compensated link, a table of grays and a concatenation, under a wrapper.
LUMResult MakeChain(OwnedTransform& chain) {
  // Blending is on for this table (the last argument of MakeTableTransform), so a gray halfway
  // between the two entries gives {0, 16384, 15050, 10100}.
  const Words ramp[] = {{0, 0, 100, 200}, {0, 32768, 30000, 20000}};
  const Bytes pressBytes = BlackInkPress().Build();
  const Bytes grayBytes = GrayProfile().Build();
  OwnedProfile press, gray;
  OwnedTransform link, table;
  // Zero means success, so the first failure skips the later steps and is what the caller gets.
  // The profiles and the two partial transforms go out of scope on return, ahead of the byte
  // buffers declared before them, and the chain has to work without them.
  LUMResult result = lum.MakeBufferProfile(press.Out(), pressBytes.data(), pressBytes.size());
  if (!result) result = lum.MakeBufferProfile(gray.Out(), grayBytes.data(), grayBytes.size());
  if (!result) {
    result = lum.MakeColorTransform(link.Out(), press, gray, kLUMRelativeColorimetric,
                                    FlagsOn({"kptc"_code, "SetE"_code}).data());
  }
  if (!result) result = lum.MakeTableTransform(table.Out(), "RGB "_code, 2, "PRGB"_code, ramp, 1);
  if (!result) result = lum.ConcatTransforms(chain.Out(), link, table);
  return result;
}

// Returns the code instead of asserting, so that a test can provoke a failure and compare it. The
// chain is already gone when the caller looks, which lets the caller check for leftovers. If
// building fails, colors still holds one zeroed entry for each set of inks.
LUMResult MakeAndApplyChain(std::vector<Words>& colors) {
  OwnedTransform chain;
  colors.assign(kInks.size(), {});
  if (const LUMResult result = MakeChain(chain)) return result;
  return lum.ApplyTransform(chain, kInks.data(), colors.data(), kInks.size(), "CMYK"_code, "PRGB"_code,
                            nullptr);
}

using Resources = LibraryTest;

TEST_F(Resources, PagingAndTheCacheLimitChangeNoColor) {
  std::vector<Words> expected;
  // The reference is computed before the first Restart, under the host that the fixture starts
  // with.
  ASSERT_OK(MakeAndApplyChain(expected));
  for (const bool paged : {false, true}) {
    for (const uint32_t limit : {0, 524288}) {
      Restart(paged ? kPaging : HostSettings());
      ASSERT_OK(lum.SetOption(kLUMOptionCacheLimit, limit));
      OwnedTransform chain;
      ASSERT_OK(MakeChain(chain));
      EXPECT_EQ(Applied<Words>(chain, kInks, "CMYK"_code, "PRGB"_code), expected);

      // A needsLoad of 2 is neither expected answer, so a query that wrote nothing would fail the
      // check below.
      uint32_t purged = 0, needsLoad = 2;
      ASSERT_OK(lum.PurgeCaches(0, &purged));
      // Only a paging host with room in the cache leaves something to purge; the other three
      // combinations must report 0.
      EXPECT_EQ(purged != 0, paged && limit != 0);
      EXPECT_EQ(Applied<Words>(chain, kInks, "CMYK"_code, "PRGB"_code), expected);
      EXPECT_EQ(host.openScratchLocks, 0u);
      ASSERT_OK(lum.QueryTransform(chain, kLUMQueryNeedsLoad, &needsLoad));
      EXPECT_EQ(needsLoad, uint32_t{paged});
    }
  }
}

TEST_F(Resources, ALoadedTransformAsksNothingMoreOfTheHost) {
  Restart(kPaging);
  ASSERT_OK(lum.SetOption(kLUMOptionCacheLimit, 0));
  OwnedTransform chain;
  ASSERT_OK(MakeChain(chain));
  ASSERT_OK(lum.LoadTransform(chain));
  // Counted after LoadTransform, so the calls made by loading itself are left out and only those
  // of applying could raise the sum.
  const uint32_t calls = host.scratchCalls.Calls() + host.allocations.Calls();
  Applied<Words>(chain, kInks, "CMYK"_code, "PRGB"_code);
  EXPECT_EQ(host.scratchCalls.Calls() + host.allocations.Calls(), calls);

  EXPECT_OK(lum.UnloadTransform(chain));
  EXPECT_EQ(host.openScratchLocks, 0u);
  // The single load was already balanced by the unload above, so another one is an error.
  EXPECT_CODE(lum.UnloadTransform(chain), "gen ");
}

TEST_F(Resources, ALoadedTransformCanBeLeftToTheRoot) {
  Restart(kPaging);
  OwnedTransform chain;
  ASSERT_OK(MakeChain(chain));
  // Release takes the transform away from its owner, so it is neither unloaded nor disposed of
  // before the host stops.
  ASSERT_OK(lum.LoadTransform(chain.Release()));
  host.Stop();
}

TEST_F(Resources, EveryFailureOfTheHostIsReportedAndLeavesNothingBehind) {
  Restart({.scratchBlockSize = 1 << 16});
  ASSERT_OK(lum.SetOption(kLUMOptionCacheLimit, 0));
  for (const auto& [point, code] :
       {std::pair(&host.allocations, "memF"), std::pair(&host.scratchCalls, "scrF")}) {
    // Fails the first call, then the second, and so on until nth exceeds the number of calls made.
    // If a run makes 12 calls, rounds 1 to 12 are struck and round 13 succeeds and ends the loop.
    for (uint32_t nth = 1;; ++nth) {
      std::vector<Words> colors;
      point->FailAt(nth);
      const LUMResult result = MakeAndApplyChain(colors);
      // Must be read before FailAt(0) disarms the point, or a run that was never struck would look
      // like one that was.
      const bool struck = !point->IsArmed();
      point->FailAt(0);
      ASSERT_EQ(CodeText(result), struck ? code : "0") << "call " << nth;
      ASSERT_EQ(host.liveScratchRegions + host.ReferencedObjects(), 0u) << "call " << nth;
      if (!struck) break;
    }
  }
}

}  // namespace
}  // namespace lum::test
