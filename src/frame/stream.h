#pragma once

#include <cstdint>
#include <span>

namespace lum {

// Big-endian values read or written one after another. A failed access moves nothing.
class LUMStream {
 public:
  LUMStream(const LUMStream&) = delete;
  LUMStream& operator=(const LUMStream&) = delete;
  virtual ~LUMStream() = default;

  // Both advance the position. A stream is read-only ("gen ") unless it says otherwise.
  virtual void Read(std::span<uint8_t> destination) = 0;
  virtual void Write(std::span<const uint8_t> source);

  uint32_t Position() const { return position_; }
  // Any position is allowed; it is the next access that fails.
  void Seek(uint32_t position) { position_ = position; }

  uint8_t ReadU8();
  uint16_t ReadU16();
  uint32_t ReadU32();
  float ReadFloat32();
  void ReadU16Array(std::span<uint16_t> destination);

  void WriteU8(uint8_t value);
  void WriteU16(uint16_t value);
  void WriteU32(uint32_t value);
  void WriteZeros(uint32_t count);

 protected:
  LUMStream() = default;

 private:
  uint32_t position_ = 0;
};

// A stream over the caller's memory, writable if the memory is. Passing its end is "eof ".
class LUMPtrStream final : public LUMStream {
 public:
  explicit LUMPtrStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  explicit LUMPtrStream(std::span<uint8_t> bytes) : bytes_(bytes), writable_(bytes.data()) {}

  void Read(std::span<uint8_t> destination) override;
  void Write(std::span<const uint8_t> source) override;

 private:
  // Moves past `count` bytes and answers where they begin.
  uint32_t Advance(size_t count);

  std::span<const uint8_t> bytes_;
  uint8_t* writable_ = nullptr;
};

}  // namespace lum
