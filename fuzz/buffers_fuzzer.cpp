// The input chooses a transform, and then the layouts and sizes of one pair of buffers after another.
#include "harness.h"
#include "operations.h"
#include "some_objects.h"

namespace lum::test {
namespace {

constexpr size_t kTransformChoices = 48;
constexpr size_t kRectangleChoices = 48;
constexpr int kMaxRectangles = 6;
constexpr uint32_t kMaxPixels = 9000;  // several tiles

}  // namespace

// See SomeTransform for what the first bytes mean.
std::vector<Bytes> Seeds() {
  const Bytes toXYZ = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  const Bytes fromXYZ = {0, 1, 0, 0, 0, 0, 0, 0, 0};
  const Bytes toPress = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0};
  const Bytes mixer = {3, 0, 0, 0};
  const Bytes merged = ByteWriter().U8(6).Append(toXYZ).Zeros(5);
  const Bytes transforms[] = {toXYZ,
                              toPress,
                              {1},
                              {2},
                              mixer,
                              merged,
                              ByteWriter().U8(4).Append(toPress),
                              ByteWriter().U8(4).Append(fromXYZ),
                              ByteWriter().U8(5).Append(merged).Append(fromXYZ)};
  std::vector<Bytes> seeds;
  for (const Bytes& transform : transforms) {
    seeds.push_back(ByteWriter()
                        .U8(0)
                        .Append(transform)
                        .Zeros(kTransformChoices - transform.size())
                        .Zeros(kRectangleChoices)
                        .Append(Bytes(kRectangleChoices, 1))
                        .Append(Bytes(kRectangleChoices, 2)));
  }
  return seeds;
}

void Fuzz(std::span<const uint8_t> input) {
  Choices choices(input);
  ChooseScratch(choices);
  Choices recipe = choices.Take(kTransformChoices);
  const OwnedTransform transform = SomeTransform(recipe);
  for (int i = 0; i < kMaxRectangles && !choices.IsExhausted(); ++i) {
    Choices rectangle = choices.Take(kRectangleChoices);
    ApplyOnce(rectangle, transform, kMaxPixels);
  }
}

}  // namespace lum::test
