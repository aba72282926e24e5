// The host's error objects as exceptions.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "lum/broker.h"

namespace lum::KOR_T_MT {

// Owns one reference to a host error, or none.
class CKORError : public std::exception {
 public:
  CKORError() = default;
  CKORError(const char* message, const char* component, uint32_t id = 0);
  // Takes over the caller's reference.
  explicit CKORError(KORError* error) : error_(error) {}
  static CKORError Core(uint32_t which);

  CKORError(const CKORError& other) : CKORError(other.NewReference()) {}
  CKORError& operator=(CKORError other) noexcept {
    std::swap(error_, other.error_);
    return *this;
  }
  ~CKORError() override;

  const char* what() const noexcept override;

  KORError* Get() const { return error_; }
  // For the host to release.
  KORError* NewReference() const;

 private:
  KORError* error_ = nullptr;
};

}  // namespace lum::KOR_T_MT

namespace lum {

// Takes over the reference. The host's out-of-memory error becomes std::bad_alloc.
[[noreturn]] void KORThrowHostError(KORError* error);

// The frame of a procedure that answers in host errors: null for success, else a reference for the host.
template <class Work>
KORError* HostErrorOf(Work&& work) {
  try {
    work();
    return nullptr;
  } catch (const KOR_T_MT::CKORError& failure) {
    // A host that could not make the error must not hear "success".
    if (failure.Get()) return failure.NewReference();
  } catch (...) {
  }
  return KOR_T_MT::CKORError::Core(kKORGenericError).NewReference();
}

}  // namespace lum
