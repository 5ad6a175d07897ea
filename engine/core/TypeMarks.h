// Marks of types the registry holds no entry for: bit-flag enums, types with
// an indexer, static classes of extension helpers, and the build symbols of
// their static members. Inspectors and tools read them; nothing in play does.
//
//     ENGINE_TYPE_MARKS(PointerFlags) { marks.flagsEnum = true; }
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Members.h"

namespace engine {

struct TypeMarks {
    bool flagsEnum = false;
    // The name an indexer is drawn under ("Item"), empty for none.
    std::string indexerName;
    bool extensionClass = false;
    // Static members that carry metadata (build symbols, deprecation), by name.
    std::map<std::string, MemberMeta, std::less<>> members;

    MemberMeta& Member(const std::string& name) { return members[name]; }
};

class TypeMarksRegistry {
public:
    static const TypeMarks* Find(std::string_view typeName);
    static std::vector<std::string> Names();
    // Creates the entry once; registration runs before the first query.
    static TypeMarks& Declare(const std::string& typeName);
};

}  // namespace engine

#define ENGINE_TYPE_MARKS_IMPL(Name, Id)                                        \
    static void DeclareMarks_##Id(::engine::TypeMarks& marks);                  \
    [[maybe_unused]] static const bool declaredMarks_##Id =                     \
        (DeclareMarks_##Id(::engine::TypeMarksRegistry::Declare(#Name)), true); \
    static void DeclareMarks_##Id([[maybe_unused]] ::engine::TypeMarks& marks)

// Declares the marks of the type named Name (an identifier); the block that
// follows fills `marks`. Use once per type, in its source file.
#define ENGINE_TYPE_MARKS(Name) ENGINE_TYPE_MARKS_IMPL(Name, Name)
