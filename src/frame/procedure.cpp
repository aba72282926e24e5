/*
 * Counts host references on objects passed as plain LUMPooled; dropping the last one deletes the
 * object under the root's lock.
 */
#include "frame/procedure.h"

namespace lum {

LUMResult ReferenceObject(LUMGlobals* root, const LUMPooled* object) {
  return Procedure(root, object).Does([&] { object->Reference(); });
}

LUMResult UnReferenceObject(LUMGlobals* root, const LUMPooled* object) {
  return Procedure(root, object).Does([&] { object->UnReference(); });
}

}  // namespace lum
