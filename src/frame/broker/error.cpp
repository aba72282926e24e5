/*
 * Keeps the reference count of a host error in step with the C++ objects that hold it, and turns
 * host errors into exceptions. Everything goes through the error suite, so that has to be bound
 * before a non-empty error is made.
 */
#include "frame/broker/error.h"

#include <new>
#include <string_view>

#include "frame/broker/client.h"
#include "frame/broker/objects.h"

namespace lum {
namespace KOR_T_MT {

CKORError::CKORError(const char* message, const char* component, uint32_t id)
    : error_(HostSuites().error.newError(message, component, id, 0, 0)) {}

CKORError CKORError::Core(uint32_t which) { return CKORError(HostSuites().error.getCoreError(which)); }

CKORError::~CKORError() {
  if (error_) HostSuites().error.release(error_);
}

const char* CKORError::what() const noexcept {
  // The error keeps its message's atom, and so the text, alive.
  const char* message = error_ ? KORAtomString(HostSuites().error.getErrorMessage(error_)).Text() : nullptr;
  return message ? message : "Invalid CKORError";
}

KORError* CKORError::NewReference() const { return error_ ? HostSuites().error.addRef(error_) : nullptr; }

}  // namespace KOR_T_MT

namespace {

bool IsOutOfMemory(KORError* error) {
  // An id has meaning only together with its component, as another component may use the same
  // number, so both must match.
  const KORAtomString component(HostSuites().error.getComponent(error));
  return component.Text() && std::string_view(component.Text()) == "WEL" &&
         HostSuites().error.getID(error) == kKOROutOfMemoryError;
}

}  // namespace

void KORThrowHostError(KORError* error) {
  // Owning the reference from the start gets it released on either way out. The thrown copy takes
  // a reference of its own, and a null error is thrown as an empty CKORError.
  const KOR_T_MT::CKORError held(error);
  if (error && IsOutOfMemory(error)) throw std::bad_alloc();
  throw KOR_T_MT::CKORError(held);
}

}  // namespace lum
