/*
 * Keeps one table of marks for the whole program, sorted by type name: Declare fills it, Find and
 * Names read it.
 */
#include "engine/core/TypeMarks.h"

namespace engine {

namespace {
// Built on first use, so a declaration made during static initialization finds it ready.
std::map<std::string, TypeMarks, std::less<>>& Marks() {
    static std::map<std::string, TypeMarks, std::less<>> marks;
    return marks;
}
}  // namespace

const TypeMarks* TypeMarksRegistry::Find(std::string_view typeName) {
    auto it = Marks().find(typeName);
    return it == Marks().end() ? nullptr : &it->second;
}

std::vector<std::string> TypeMarksRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, marks] : Marks()) out.push_back(name);
    return out;
}

TypeMarks& TypeMarksRegistry::Declare(const std::string& typeName) { return Marks()[typeName]; }

}  // namespace engine
