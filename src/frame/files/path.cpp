/*
 * Joins and splits paths held in a block of fixed size. Append refuses text that does not fit and
 * then changes nothing; From and With turn that into an empty result, HostPath into a failure.
 * Folder and Name cut after the last slash, so "/a/b" gives "/a/" and "b".
 */
#include "frame/files/path.h"

#include <algorithm>
#include <cstring>

#include "frame/code.h"

namespace lum {

std::optional<Path> Path::From(const char* text) {
  if (!text) return std::nullopt;
  // Text without a NUL is read no further than kBlockSize bytes, a length that Append refuses.
  return Path().With({text, strnlen(text, kBlockSize)});
}

bool Path::Append(std::string_view text) {
  const size_t length = View().size();
  // One byte stays free for the NUL, which is not written here: the rest of the block must already
  // be zero.
  if (text.size() >= kBlockSize - length) return false;
  std::ranges::copy(text, text_.begin() + length);
  return true;
}

std::optional<Path> Path::With(std::string_view text) const {
  Path joined = *this;
  if (!joined.Append(text)) return std::nullopt;
  return joined;
}

std::span<const uint8_t, Path::kBlockSize> Path::Block() const {
  return std::span<const uint8_t, kBlockSize>(reinterpret_cast<const uint8_t*>(text_.data()), kBlockSize);
}

void Path::CopyTo(char* block) const { std::ranges::copy(text_, block); }

Path Path::Folder() const {
  Path folder;
  std::copy_n(text_.begin(), View().size() - Name().size(), folder.text_.begin());
  return folder;
}

std::string_view Path::Name() const {
  const size_t slash = View().rfind('/');
  return slash == std::string_view::npos ? View() : View().substr(slash + 1);
}

bool Path::HasExtension(std::string_view extension) const {
  const size_t dot = View().rfind('.');
  return dot != std::string_view::npos && EqualIgnoringCase(View().substr(dot + 1), extension);
}

Path HostPath(const char* text) {
  const std::optional<Path> path = Path::From(text);
  Require(path.has_value(), "parm"_code);
  return *path;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  return std::ranges::equal(a, b, {}, upper, upper);
}

}  // namespace lum
