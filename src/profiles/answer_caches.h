// Where a profile keeps the answers that are costly to find.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "frame/options.h"
#include "lum/construction.h"

namespace lum {

// The answer to the latest question. A computation that fails leaves the cache as it was.
template <class Answer, class Question = std::monostate>
class LastAnswer {
 public:
  template <class Compute>
  Answer Get(Compute&& compute, const Question& question = {}) {
    if (!entry_ || entry_->first != question) entry_ = {question, compute()};
    return entry_->second;
  }

 private:
  std::optional<std::pair<Question, Answer>> entry_;
};

// The outcomes of the latest comparisons, the most recent first, by the other profile's fingerprint.
class MatchCache {
 public:
  std::optional<bool> Lookup(uint32_t fingerprint) {
    const auto hit = std::ranges::find(entries_, fingerprint, &Entry::fingerprint);
    if (hit == entries_.end()) return std::nullopt;
    std::rotate(entries_.begin(), hit, hit + 1);
    return entries_.front().matches;
  }

  void Remember(uint32_t fingerprint, bool matches) {
    std::shift_right(entries_.begin(), entries_.end(), 1);
    entries_.front() = {fingerprint, matches};
  }

 private:
  struct Entry {
    uint32_t fingerprint;  // never 0, so an unused entry never hits
    bool matches;
  };

  std::array<Entry, 3> entries_{};
};

// Calibrated parameters that were fitted to a profile, and whether they describe it exactly.
template <class Params>
struct Fit {
  Params params;
  bool exact;
};

using CalibratedParamsCache =
    std::variant<std::monostate, Fit<LUMCalRGBParams>, Fit<LUMCalGrayParams>, Fit<LUMCalLabParams>>;

struct AnswerCaches {
  using BlackPoint = LastAnswer<uint16_t, std::pair<int32_t, EngineChoice>>;  // by intent and engine

  LastAnswer<bool> zeroWhite;
  LastAnswer<bool, EngineChoice> invertedGray;
  BlackPoint sourceBlackPoint;
  BlackPoint destinationBlackPoint;
  LastAnswer<bool> isValidMonitor;
  LastAnswer<bool> hasRaisedBlack;
  LastAnswer<bool> hasDimWhite;
  LastAnswer<bool> isSRGB;
  LastAnswer<bool> isColorMatchRGB;
  MatchCache matches;
  CalibratedParamsCache calibratedParams;
};

}  // namespace lum
