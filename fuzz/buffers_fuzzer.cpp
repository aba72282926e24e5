// The input chooses a transform, and then the layouts and sizes of one pair of buffers after another.
#include <algorithm>

#include "harness.h"
#include "operations.h"
#include "some_objects.h"

namespace lum::test {
namespace {

// Has to hold the longest recipe. A link of 11 bytes takes 17 when merged, 1 + 17 + 11 = 29 when
// joined to another link, and 32 when optimised.
constexpr size_t kTransformChoices = 48;
constexpr size_t kRectangleChoices = 48;
constexpr int kMaxRectangles = 6;
constexpr uint32_t kMaxPixels = 9000;  // several tiles

// The choices from which SomeTransform makes each kind of transform.
Bytes BuiltInEnd(Code code) {
  // The last byte is the position of the code in kBuiltInCodes. An end takes three bytes here, as
  // it does in PressEnd.
  return ByteWriter().Zeros(2).U8(std::ranges::find(kBuiltInCodes, code) - kBuiltInCodes);
}
Bytes PressEnd(uint8_t which) { return {0, 2, which}; }
// A recipe starts with a byte for the kind of transform, and those it is made from follow in full.
// Here that is 1 + 3 + 3 + 4 = 11 bytes. The order must match the order in which SomeTransform
// draws its choices.
Bytes Link(const Bytes& source, const Bytes& destination, bool overRange = false) {
  return ByteWriter().U8(0).Append(source).Append(destination).U8(0).U8(overRange ? 0x20 : 0).Zeros(2);
}
Bytes Link(Code source, Code destination, bool overRange = false) {
  return Link(BuiltInEnd(source), BuiltInEnd(destination), overRange);
}
Bytes Optimized(const Bytes& transform, bool highLevel = false) {
  return ByteWriter().U8(4).Append(transform).U8(0).U8(highLevel ? 0x40 : 0);
}
Bytes Concatenated(const Bytes& first, const Bytes& second) {
  return ByteWriter().U8(5).Append(first).Append(second);
}
Bytes Merged(const Bytes& transform, bool sameInput) {
  return ByteWriter().U8(6).Append(transform).Zeros(4).U8(sameInput);
}

std::vector<Bytes> Recipes() {
  const Bytes copy = {1, 0, 0}, compression = {1, 1, 0}, table = {2}, mixer = {3};
  const Bytes toXYZ = Link("sRGB"_code, "fXYZ"_code), fromXYZ = Link("fXYZ"_code, "OV98"_code);
  const Bytes overRange = Link("scF4"_code, "lrRG"_code, /*overRange=*/true);
  std::vector<Bytes> recipes = {
      copy,
      table,
      mixer,
      toXYZ,
      Link(BuiltInEnd("sRGB"_code), PressEnd(0)),
      Merged(copy, /*sameInput=*/false),
      Optimized(Merged(Link("GG22"_code, "fXYZ"_code), /*sameInput=*/true)),
      Optimized(Concatenated(Merged(toXYZ, /*sameInput=*/false), fromXYZ)),
      Optimized(Concatenated(Concatenated(toXYZ, compression), fromXYZ)),
      Optimized(Concatenated(compression, fromXYZ)),
      Optimized(Concatenated(Link("LD50"_code, "sRGB"_code), Link("sRGB"_code, "LD50"_code))),
      Optimized(Link("lrRG"_code, "OV98"_code, /*overRange=*/true)),
      Optimized(overRange, /*highLevel=*/true),
      Optimized(Concatenated(overRange, Link("lrRG"_code, "sRGB"_code))),
      Optimized(Link("GG22"_code, "DG20"_code)),
      Optimized(Link("sRGB"_code, "OV98"_code)),
      Optimized(Link(PressEnd(0), PressEnd(1)))};
  // Adds three recipes for each of the three spaces to the 17 above, 26 in all.
  for (const Code other : {"sRGB"_code, "LD50"_code, "fXYZ"_code}) {
    recipes.push_back(Optimized(Link(PressEnd(0), BuiltInEnd(other)), /*highLevel=*/true));
    recipes.push_back(Optimized(Link(BuiltInEnd(other), PressEnd(0))));
    recipes.push_back(Optimized(Link("LD50"_code, other)));
  }
  return recipes;
}

}  // namespace

// Lays the bytes out as Fuzz reads them: one for ChooseScratch, then the recipe, then the
// rectangles.
std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds;
  for (Bytes recipe : Recipes()) {
    // Fills the recipe up with zeros, so that the first rectangle starts at byte 49.
    recipe.resize(kTransformChoices);
    ByteWriter seed = ByteWriter().U8(0).Append(recipe);
    // Each of the four rectangles repeats one byte for all its choices, which makes a seed 1 + 48
    // + 4 * 48 = 241 bytes long.
    for (const uint8_t choice : {0, 1, 2, 4}) seed.Append(Bytes(kRectangleChoices, choice));
    seeds.push_back(seed);
  }
  return seeds;
}

void Fuzz(std::span<const uint8_t> input) {
  Choices choices(input);
  ChooseScratch(choices);
  // A slice of fixed length, so the rectangles keep their place however many choices SomeTransform
  // uses.
  Choices recipe = choices.Take(kTransformChoices);
  const OwnedTransform transform = SomeTransform(recipe);
  // A short input gets fewer rectangles, and one that ends with the recipe gets none.
  for (int i = 0; i < kMaxRectangles && !choices.IsExhausted(); ++i) {
    Choices rectangle = choices.Take(kRectangleChoices);
    ApplyOnce(rectangle, transform, kMaxPixels);
  }
}

}  // namespace lum::test
