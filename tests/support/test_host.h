// A host that watches the library: it counts blocks, can page scratch storage and can make either fail.
// It needs no test framework, so that the fuzzers can use it too.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "frame/code.h"
#include "lum/host.h"

namespace lum::test {

// The suites of the running library.
inline LUMSuites lum;

// A code as it reads, or "0".
std::string CodeText(Code code);

// Counts the calls of one kind, and makes one of them fail.
class FailurePoint {
 public:
  // The nth call from now fails, once; 1 is the next call and 0 none.
  void FailAt(uint32_t nth) { countdown_ = nth; }
  bool IsArmed() const { return countdown_ != 0; }
  uint32_t Calls() const { return calls_; }

  // Notes a call, and answers whether it is the one to fail.
  bool Strikes() {
    ++calls_;
    return countdown_ != 0 && --countdown_ == 0;
  }

 private:
  std::atomic<uint32_t> countdown_ = 0;
  std::atomic<uint32_t> calls_ = 0;
};

struct HostSettings {
  // Above 0, the host pages scratch storage in blocks of about this size, or of one granule. Every lock
  // then gets memory of its own, of the exact size, which is gone after the unlock.
  uint32_t scratchBlockSize = 0;
  decltype(LUMCallbacks::localize) localize = nullptr;
  decltype(LUMCallbacks::compare) compare = nullptr;
  decltype(LUMCallbacks::reserveMemory) reserveMemory = nullptr;
};

// Runs the library for as long as it lives; one at a time.
class TestHost {
 public:
  explicit TestHost(const HostSettings& settings = {}) { Start(settings); }
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;
  ~TestHost() { Stop(); }

  void Start(const HostSettings& settings = {});
  // A new root after lum.Terminate(), which is much quicker than stopping and starting.
  void MakeRoot(const HostSettings& settings = {});
  // Destroys the root, with whatever is still referenced, and stops the library.
  void Stop();

  // How many objects are alive once the root has let go of its catalogue and its engine list.
  uint32_t ReferencedObjects() const;
  // Once the root is gone: what was not given back or was misused, in words; empty when all is well.
  std::string Complaints() const;

  std::atomic<uint32_t> liveBlocks = 0;
  std::atomic<uint32_t> liveScratchRegions = 0;
  std::atomic<uint32_t> openScratchLocks = 0;
  std::atomic<uint32_t> scratchMisuses = 0;  // locks across blocks or beyond the end, unmatched unlocks

  FailurePoint allocations;   // fails by answering null
  FailurePoint scratchCalls;  // newScratch and lockScratch; fail with "scrF"
  FailurePoint emptyLocks;    // lockScratch answers success but hands back no memory

 private:
  uint32_t brokerClientObjects_ = 0;  // the library holds these from start to stop, with or without a root
};

// One reference held by a test, given back through the suite.
template <class T, auto kUnReference>
class Owned {
 public:
  Owned() = default;
  Owned(Owned&& other) noexcept : object_(other.Release()) {}
  Owned& operator=(Owned other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Owned() { Reset(); }

  operator T*() const { return object_; }
  T* Get() const { return object_; }
  // For a procedure to fill.
  T** Out() {
    Reset();
    return &object_;
  }
  void Reset() {
    if (object_) (lum.*kUnReference)(Release());
  }
  T* Release() { return std::exchange(object_, nullptr); }

 private:
  T* object_ = nullptr;
};

using OwnedString = Owned<LUMString, &LUMSuites::UnReferenceString>;
using OwnedProfile = Owned<LUMProfile, &LUMSuites::UnReferenceProfile>;
using OwnedTransform = Owned<LUMTransform, &LUMSuites::UnReferenceTransform>;
using OwnedProfileList = Owned<LUMProfileList, &LUMSuites::UnReferenceProfileList>;
using OwnedSettings = Owned<LUMSettings, &LUMSuites::UnReferenceSettings>;
using OwnedPresetList = Owned<LUMPresetList, &LUMSuites::UnReferencePresetList>;
using OwnedApplication = Owned<LUMApplication, &LUMSuites::UnRegisterApplication>;

}  // namespace lum::test
