/*
 * Checks the three guards on memory: sizes that cannot overflow unnoticed, reservations that the
 * host may refuse, and the measure of the stack that is left.
 */
#include "frame/memory.h"

#include "frame/procedure.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

using Reservations = LibraryTest;

TEST(CheckedSize, NeverWraps) {
  // 65535 * 65537 is exactly UINT32_MAX, the largest size that fits.
  EXPECT_EQ((CheckedSize(65535) * 65537).Or("parm"_code), UINT32_MAX);
  EXPECT_FALSE((CheckedSize(UINT32_MAX) + 1).Fits());
  // The product is 2 to the 64th, which wraps to 0 even in 64 bits; adding 5 must not make it look
  // like a small size.
  EXPECT_FALSE((CheckedSize(65536) * 65536 * 65536 * 65536 + 5).Fits());
  EXPECT_FALSE(CheckedSize(UINT32_MAX - 1).RoundedUpTo(4).Fits());
  // A negative addend does not fit, although the sum would be 4.
  EXPECT_FALSE((CheckedSize(8) + -4).Fits());
}

TEST_F(Reservations, AreGivenBackWithTheirRecord) {
  // Static because the callback is a plain function pointer and cannot capture.
  static int32_t reserved = 0;
  Restart({.reserveMemory = [](int32_t delta) -> uint32_t {
    if (reserved + delta > 100) return 0;
    reserved += delta;
    return 1;
  }});
  {
    MemoryReservation reservation(Root());
    reservation.Reserve(80);
    // 80 + 30 passes the limit of 100, and the refusal leaves the first 80 reserved.
    EXPECT_CODE(ResultOf([&] { reservation.Reserve(30); }), "memF");
    EXPECT_EQ(reserved, 80);
  }
  EXPECT_EQ(reserved, 0);
}

TEST(StackCheck, MeasuresFromTheBase) {
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  // The stack grows down, so a base 20000 bytes above this frame means that about 12000 of 32000
  // are left: enough for 4000, too little for the work buffer.
  const ApplyContext context{.stackCheck = true, .stackBase = here + 20000, .stackSize = 32000};
  EXPECT_OK(ResultOf([&] { CheckStack(context, 4000); }));
  EXPECT_CODE(ResultOf([&] { const StackWorkBuffer buffer(&context); }), "stkF");
}

}  // namespace
}  // namespace lum::test
