// The converter suite, whose objects live in the host's memory and containers.
#include <algorithm>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include "frame/broker/error.h"
#include "frame/broker/objects.h"
#include "frame/procedure.h"
#include "optimized/converter/depth_links.h"
#include "optimized/procedures.h"
#include "pixels/buffer_descriptor.h"
#include "transforms/apply.h"

namespace lum {
namespace {

// NewConverter registers the instance under this name and Convert asks the container for it by the
// same name, so both must go on sharing the constant.
constexpr char kImplementation[] = "LUMBitDepthConverterImpl";

// Enough to catch a host whose codes lie in the low bits.
constexpr uint32_t kCheckedPixels = 5;

// Describes tightly packed samples: channel c starts c samples into the pixel and steps over a
// whole pixel. Four 16-bit channels start at bytes 0, 2, 4 and 6 and step by 8.
template <class Sample>
BufferDescriptor Interleaved(Code space, const Sample* samples, uint32_t flags = 0) {
  BufferDescriptor buffer{.colorSpace = space,
                          .channelCount = ColorSpaceChannels(space),
                          .bytesPerComponent = sizeof(Sample),
                          .flags = flags};
  for (uint32_t c = 0; c < buffer.channelCount; ++c) {
    buffer.channels[c] = {.pointer = reinterpret_cast<uint8_t*>(const_cast<Sample*>(samples + c)),
                          .pixelStep = static_cast<int32_t>(buffer.channelCount * sizeof(Sample)),
                          .inverted = space == "CMYK"_code};
  }
  return buffer;
}

// The part of a converter that belongs to the root. The root may go first, so it clears the converter's
// pointer to it as it dies.
class Conversion final : public LUMPooled {
 public:
  // The converter's pointer field is held by reference, so the converter must stay at its address
  // while this object lives.
  Conversion(LUMGlobals& root, DepthLink link, Conversion*& referrer)
      : LUMPooled(root), link_(std::move(link)), referrer_(referrer) {}
  ~Conversion() override { referrer_ = nullptr; }

  void Apply(const uint16_t* source, uint8_t* destination, uint32_t count) const {
    LUMTransform& transform = *link_.transform;
    const uint32_t channels = transform.InputChannels();
    // A code of n bits fills the high bits, so shifting the word left by n must leave its low 16
    // bits empty. With 10 bits, 0xFFC0 passes, while 0x03FF becomes 0xFFC00 and fails on the
    // 0xFC00 that remains. A depth of 16 accepts any word.
    for (uint32_t i = 0; i < std::min(count, kCheckedPixels) * channels; ++i)
      Require(static_cast<uint16_t>(uint32_t{source[i]} << link_.depths[i % channels]) == 0, "parm"_code);
    ApplyDescriptors(transform, Interleaved(transform.Input().space, source, kLUMBufferFullRange),
                     Interleaved(transform.Output().space, destination), 1, count);
  }

 private:
  void ReleaseReferences() noexcept override { link_.transform.Reset(); }

  DepthLink link_;
  Conversion*& referrer_;
};

class LUMBitDepthConv {
 public:
  LUMBitDepthConv() = default;
  // A copy would give back the same reference twice, and the dying Conversion would clear the
  // pointer of the first converter alone.
  LUMBitDepthConv(const LUMBitDepthConv&) = delete;
  LUMBitDepthConv& operator=(const LUMBitDepthConv&) = delete;
  // Null means that nothing was attached or that the root died first, so there is no lock to take.
  // If the Conversion dies here, it still writes to conversion_, which is valid because members
  // outlive this body.
  ~LUMBitDepthConv() {
    if (!conversion_) return;
    const std::lock_guard lock(conversion_->Root().lock);
    conversion_->UnReference();
  }

  static void* operator new(size_t size) { return HostMemoryAllocate(size); }
  static void operator delete(void* block) { HostMemoryFree(block); }

  // Release hands the reference to the raw pointer, and the destructor gives it back. If Make
  // throws, the pointer stays null. Call it once, on a fresh converter.
  void Attach(LUMGlobals& root, DepthLink link) {
    conversion_ = Make<Conversion>(root, std::move(link), conversion_).Release();
  }

  LUMResult Convert(const uint16_t* source, uint8_t* destination, uint32_t count) const {
    if (!conversion_) return "gen "_code;
    // Zero pixels succeed before the buffers are looked at, so either may be null then.
    if (count == 0) return 0;
    return Procedure(&conversion_->Root()).Needs(source, destination).Does([&] {
      conversion_->Apply(source, destination, count);
    });
  }

 private:
  Conversion* conversion_ = nullptr;
};

void DeleteBitDepthConverter(void* instance) { delete static_cast<LUMBitDepthConv*>(instance); }

[[noreturn]] void FailAsHostError(LUMResult result, const char* operation) {
  throw KOR_T_MT::CKORError(operation, "LUM", result);
}

// Clears the output before the work starts, so that a failed call leaves null there and not an old
// pointer.
template <class Frame, class Build>
KORError* NewConverter(LUMGlobals* root, Frame frame, KORContainer** container, Build build) {
  static constexpr char kOperation[] = "LUMBitDepthConv::LUMBitDepthConv";
  return HostErrorOf([&] {
    if (!container) FailAsHostError("parm"_code, kOperation);
    *container = nullptr;
    // The unique_ptr frees the converter if a later step throws. It lets go only after
    // KORNewContainer has returned.
    auto converter = std::make_unique<LUMBitDepthConv>();
    // The link is built inside the frame, whose result code is then thrown as a host error for
    // HostErrorOf to catch.
    if (const LUMResult result = frame.Does([&] { converter->Attach(*root, build()); }))
      FailAsHostError(result, kOperation);
    *container =
        KORNewContainer(converter.get(), DeleteBitDepthConverter, LUM_CONVERTER_INTERFACE, kImplementation);
    std::ignore = converter.release();
  });
}

}  // namespace

KORError* NewColorSpaceConverter(LUMGlobals* root, uint32_t space, LUMProfile* destination,
                                 const uint8_t* depths, int32_t intent, const LUMOptionList* options,
                                 KORContainer** converter) {
  return NewConverter(root, Procedure(root, destination).Needs(depths), converter, [&] {
    return BuildNamedDepthLink(space, {*destination, depths, intent, options});
  });
}

KORError* NewProfileConverter(LUMGlobals* root, LUMProfile* source, LUMProfile* destination,
                              const uint8_t* depths, int32_t intent, const LUMOptionList* options,
                              KORContainer** converter) {
  return NewConverter(root, Procedure(root, source, destination).Needs(depths), converter, [&] {
    return BuildProfileDepthLink(*source, {*destination, depths, intent, options});
  });
}

// The root argument is ignored, because the instance's Conversion knows the root it was made in. A
// null instance is reported as "parm".
KORError* Convert(LUMGlobals* /*root*/, KORContainer* converter, const uint16_t* source, uint8_t* destination,
                  uint32_t count) {
  return HostErrorOf([&] {
    const auto* instance =
        static_cast<LUMBitDepthConv*>(KORGetInstance(converter, KORAtomString(kImplementation)));
    if (const LUMResult result = instance ? instance->Convert(source, destination, count) : "parm"_code)
      FailAsHostError(result, "LUMBitDepthConv::Convert");
  });
}

}  // namespace lum
