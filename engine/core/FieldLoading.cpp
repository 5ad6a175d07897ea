/*
 * Finds the field for a key, then searches the record only when the key is not the field's current
 * name.
 */
#include "engine/core/FieldLoading.h"

namespace engine {

FieldToLoad FindFieldToLoad(const TypeInfo& type, std::string_view key, const Value& record) {
    const FieldInfo* f = type.FindField(key);
    if (!f || f->name == key) return {f, false};
    return {f, record.Find(f->name) != nullptr};
}

}  // namespace engine
