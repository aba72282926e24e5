#pragma once

#include <array>
#include <cstdint>

#include "frame/apply_context.h"
#include "frame/pooled.h"
#include "pixels/buffer_descriptor.h"
#include "transforms/matrix_shaper.h"

namespace lum {

class LUMTransform;
using TransformRef = PooledHolder<LUMTransform>;

enum class TransformKind : uint8_t {
  kColor,
  kGamutTest,  // answers one 8-bit gray channel, 255 for a colour in gamut
  kMixer,      // reads the destination and writes it back modified
};

// What a transform takes or gives.
struct TransformEnd {
  Code space = 0;        // 0 at the input of a transform that needs no source
  bool flatXYZ = false;  // the library's own XYZ, whose white is (1, 1, 1), and not a connection space

  bool operator==(const TransformEnd&) const = default;
};

inline constexpr TransformEnd kGrayEnd = {"GRAY"_code};
inline constexpr TransformEnd kRGBEnd = {"RGB "_code};
inline constexpr TransformEnd kCMYKEnd = {"CMYK"_code};
inline constexpr TransformEnd kLabEnd = {"Lab "_code};
inline constexpr TransformEnd kFlatXYZEnd = {"XYZ "_code, true};

// The sample size in which a transform prefers to work.
enum class NativeDepth : uint8_t { k16Bit, k8Bit };

inline constexpr PixelPacking kNoPacking = UINT32_MAX;

// The packings that one end of a transform converts without help, the preferred one first.
struct NativePackings {
  PixelPacking first = kNoPacking;
  PixelPacking second = kNoPacking;
  PixelPacking third = kNoPacking;

  bool Contains(PixelPacking packing) const {
    return packing == first || packing == second || packing == third;
  }
};

// Pixels of one packing, row after row without gaps, and where the first of them lies in the image.
struct PackedPixels {
  uint8_t* data;
  PixelPacking packing;
  uint32_t rowOrigin = 0;
  uint32_t columnOrigin = 0;
};

// Base of everything that converts pixels. What it says of its ends never changes once it is handed out.
class LUMTransform : public LUMPooled {
 public:
  TransformKind Kind() const { return kind_; }
  const TransformEnd& Input() const { return input_; }
  const TransformEnd& Output() const { return output_; }
  NativeDepth Depth() const { return depth_; }
  const NativePackings& InputPackings() const { return inputPackings_; }
  const NativePackings& OutputPackings() const { return outputPackings_; }

  virtual uint32_t InputChannels() const;
  uint32_t OutputChannels() const;

  virtual bool IsNOP() const { return false; }
  // Whether float results outside 0..1 are kept.
  virtual bool IsOverRange() const { return false; }
  virtual bool NeedsLoad() const { return ResourceSize() != 0; }
  // False when any part of it belongs to an external engine.
  virtual bool IsBuiltIn() const { return true; }

  // The four levels of conversion, each by default built on the next; a class overrides the highest one whose
  // default does not suit it. All need a use of the transform, and source and destination may be the same.
  // Callers start from transforms/apply.h.

  // Any two buffers.
  virtual void ApplyGeneral(const BufferDescriptor& source, const BufferDescriptor& destination,
                            uint32_t rows, uint32_t columns, bool dither, ApplyContext& context);
  // From here on the pixels are aligned and in native packings.
  virtual void ApplyContiguous(const PackedPixels& source, const PackedPixels& destination, uint32_t rows,
                               uint32_t columns);
  virtual void Convert(const void* source, void* destination, uint32_t count, PixelPacking sourcePacking,
                       PixelPacking destinationPacking);
  virtual void ConvertNative(const void* /*source*/, void* /*destination*/, uint32_t /*count*/) {}

  // Whether interpolating between samples of it gives its results.
  virtual bool CanSample() const { return kind_ != TransformKind::kGamutTest || IsNOP(); }
  virtual bool ShouldOptimize() { return false; }
  // A faster equivalent, or else the transform itself. `highLevel` is the option "optL" at 100.
  virtual TransformRef Optimize(bool highLevel);

  // False, with the record unspecified, when the transform does not have that form.
  virtual bool GetXYZToRGBMatrixShaper(XYZToRGBMatrixShaper& /*record*/) { return false; }
  virtual bool GetRGBToXYZMatrixShaper(RGBToXYZMatrixShaper& /*record*/) { return false; }
  virtual bool GetRGBToRGBMatrixShaper(RGBToRGBMatrixShaper& /*record*/) { return false; }
  virtual bool GetRGBToRGBOverRange(RGBToRGBOverRange& /*record*/) { return false; }
  virtual bool GetXYZMatrix(XYZMatrix& /*matrix*/) { return false; }

 protected:
  // Each end starts with one native packing: that of its colour space at the given depth.
  LUMTransform(LUMGlobals& root, TransformKind kind, TransformEnd input, TransformEnd output,
               NativeDepth depth = NativeDepth::k16Bit, PooledList* owner = nullptr);

  NativePackings inputPackings_;
  NativePackings outputPackings_;

 private:
  TransformKind kind_;
  TransformEnd input_;
  TransformEnd output_;
  NativeDepth depth_;
};

// The usual packing of a colour space; "null" for no space, kNoPacking for an unknown one.
PixelPacking DefaultPacking(Code space, NativeDepth depth);

}  // namespace lum
