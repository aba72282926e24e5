#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "lum/base.h"

namespace lum {

// At most 255 characters, padded with zeros to the block that hosts and files exchange. The path of a folder
// ends with "/".
class Path {
 public:
  static constexpr size_t kBlockSize = kLUMPathSize;

  Path() = default;
  // Empty for null, or when no NUL comes within a block's length; reads no further than either.
  static std::optional<Path> From(const char* text);

  // False, with the path unchanged, when the text does not fit.
  [[nodiscard]] bool Append(std::string_view text);
  // The path with the text appended, if that fits.
  std::optional<Path> With(std::string_view text) const;

  bool IsEmpty() const { return text_[0] == 0; }
  const char* CString() const { return text_.data(); }
  std::string_view View() const { return text_.data(); }
  std::span<const uint8_t, kBlockSize> Block() const;
  // Writes the whole block.
  void CopyTo(char* block) const;

  // The two halves on either side of the last "/", which goes with the folder.
  Path Folder() const;
  std::string_view Name() const;
  // Whether the text after the last "." is `extension`, in either case.
  bool HasExtension(std::string_view extension) const;

  bool operator==(const Path& other) const { return View() == other.View(); }
  std::strong_ordering operator<=>(const Path& other) const { return View() <=> other.View(); }

 private:
  std::array<char, kBlockSize> text_{};
};

// A path that the host passes; "parm" when it is too long.
Path HostPath(const char* text);

// ASCII letters only, whatever the locale.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace lum
