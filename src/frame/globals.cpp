/*
 * Serves as the library's root object: it passes raw memory requests to the host's callbacks,
 * derives per-call options and tears down what it owns.
 */
#include "frame/globals.h"

#include <algorithm>
#include <clocale>

namespace lum {

LUMGlobals* gLUMGlobals = nullptr;

LUMGlobals::~LUMGlobals() {
  ReleaseDatabase();
  ReleaseEngineList();
  // References are dropped before the loop deletes what remains; each deletion unlinks the object
  // from the list, which is what ends the loop.
  LUMPooled::ReleaseAllReferences(*this);
  while (!pooled.IsEmpty()) delete &*pooled.begin();
}

void* LUMGlobals::Allocate(uint32_t size) const {
  // A request for nothing asks for one byte, so that a null answer can only mean failure.
  void* block = callbacks.allocate(std::max(size, 1U), callbacks.refcon);
  Require(block != nullptr, "memF"_code);
  return block;
}

void LUMGlobals::Free(void* block) const {
  if (block) callbacks.free(block, callbacks.refcon);
}

bool LUMGlobals::MayReserveMemory(int32_t delta) const {
  return !callbacks.reserveMemory || callbacks.reserveMemory(delta) != 0;
}

LUMOptions LUMGlobals::OptionsWith(const LUMOptionList* list) {
  LUMOptions copy = options;
  copy.SetList(*this, list);
  return copy;
}

char LUMGlobals::DecimalPoint() {
  if (!decimalPoint_) {
    const char* point = std::localeconv()->decimal_point;
    decimalPoint_ = point && *point ? *point : '.';
  }
  return *decimalPoint_;
}

void LUMGlobals::ReleaseDatabase() {
  database_.reset();
  computeProfileIDs = false;
}

}  // namespace lum
