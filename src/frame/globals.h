#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "frame/apply_context.h"
#include "frame/options.h"
#include "frame/pooled.h"

namespace lum {

class LUMDatabase;
class LUMEngineList;

using RecursiveLock = std::recursive_mutex;

// The root: everything that one started library owns. Its lock guards it and all its objects.
class LUMGlobals final : public LUMRoot {
 public:
  explicit LUMGlobals(const LUMCallbacks& record) : callbacks(record) {}
  ~LUMGlobals() override;

  // Raw blocks, for the containers of frame/memory.h.
  void* Allocate(uint32_t size) const;
  void Free(void* block) const;
  bool MayReserveMemory(int32_t delta) const;

  // A copy of the options with a call's own list applied.
  LUMOptions OptionsWith(const LUMOptionList* list);

  // The locale's, as it was when first asked for.
  char DecimalPoint();

  // Made on first use. Each of these is defined beside the class that it makes.
  LUMDatabase& Database();
  void RebuildDatabase(LUMProgressProc progress, void* refcon);
  LUMEngineList& EnsureEngineList();
  bool HasEngine(Code cms);
  uint32_t XYZIdentityFingerprint();

  void ReleaseDatabase();
  void ReleaseEngineList() { engineList_.reset(); }

  const LUMCallbacks callbacks;  // version 2, with an allocator
  RecursiveLock lock;
  LUMOptions options;
  ApplyContext applyContext;

  bool computeProfileIDs = false;      // the catalogue computes an ID for every file, until it is released
  bool sortingDatabase = false;        // the host is being asked for the order of a new catalogue
  bool gamutFlag = true;               // gamut tests apply their threshold; off while they are resampled
  uint32_t badMonitorFingerprint = 0;  // of the last profile that failed the monitor test

  uint64_t cacheClock = 0;
  PooledList pooled;  // every pooled object
  PooledList memoryPool;
  PooledList deltaPool;
  PooledList filePool;
  PooledList engineTransforms;
  PooledList externalTransforms;
  PooledList binaryWrappers;
  PooledList optimizedWrappers;

 private:
  std::unique_ptr<LUMRoot> database_;
  std::unique_ptr<LUMRoot> engineList_;
  std::optional<char> decimalPoint_;
  uint32_t xyzFingerprint_ = 0;  // 0 until computed
};

// The root that the suites work on, or null. Written only while no other call is under way.
extern LUMGlobals* gLUMGlobals;

}  // namespace lum
