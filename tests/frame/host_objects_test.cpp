/*
 * Checks how errors and objects cross the border to the host. Host errors become C++ exceptions,
 * exceptions become host errors again, and a container hands out its instance only if asked by the
 * right name.
 */
#include <new>

#include "frame/broker/error.h"
#include "frame/broker/objects.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

using HostObjects = LibraryTest;
using KOR_T_MT::CKORError;

TEST_F(HostObjects, OnlyTheHostsOutOfMemoryErrorBecomesBadAlloc) {
  // Both the identifier and the number must match: "WEL" with 2 and the longer "WELL" with 1 stay
  // ordinary errors, and so does a null error.
  EXPECT_THROW(KORThrowHostError(CKORError("", "WEL", 1).NewReference()), std::bad_alloc);
  EXPECT_THROW(KORThrowHostError(CKORError("", "WEL", 2).NewReference()), CKORError);
  EXPECT_THROW(KORThrowHostError(CKORError("", "WELL", 1).NewReference()), CKORError);
  EXPECT_THROW(KORThrowHostError(nullptr), CKORError);
  EXPECT_STREQ(CKORError("the message", "LUM").what(), "the message");
  EXPECT_STREQ(CKORError().what(), "Invalid CKORError");
}

TEST_F(HostObjects, EveryFailureReachesTheHostAsOneReference) {
  EXPECT_EQ(HostErrorOf([] {}), nullptr);
  EXPECT_STREQ(CKORError(HostErrorOf([] { throw CKORError("ours", "LUM"); })).what(), "ours");
  EXPECT_STREQ(CKORError(HostErrorOf([] { throw std::bad_alloc(); })).what(), "general failure");
  // An error object without content still reaches the host as a real error, with the general
  // message.
  EXPECT_STREQ(CKORError(HostErrorOf([] { throw CKORError(); })).what(), "general failure");
}

TEST_F(HostObjects, AContainerGivesItsInstanceOnlyUnderItsOwnName) {
  int deletions = 0;
  KORContainer* container = KORNewContainer(
      &deletions, [](void* count) { ++*static_cast<int*>(count); }, "Interface", "Ours");
  EXPECT_EQ(KORGetInstance(container, KORAtomString("Ours")), &deletions);
  EXPECT_THROW(KORGetInstance(container, KORAtomString("Interface")), CKORError);
  EXPECT_THROW(KORGetInstance(nullptr, KORAtomString("Ours")), CKORError);
  // This one release deletes the instance, so the lookups above, successful or not, have added no
  // reference.
  LUMHostReleaseContainer(container);
  EXPECT_EQ(deletions, 1);
}

}  // namespace
}  // namespace lum::test
