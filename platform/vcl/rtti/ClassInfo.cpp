/*
 * Answers questions about a class by walking the chain of parent pointers, starting at the class
 * itself. The nearest class wins, so a name published again in a derived class hides the parent's
 * entry. Parents are not owned and must outlive their descendants.
 */
#include "vcl/rtti/ClassInfo.h"

#include <algorithm>

namespace vcl {
namespace {

template <class Info>
const Info* FindIn(const std::vector<Info>& items, std::string_view name) {
    // The result points into the vector, so it is valid only as long as the ClassInfo that holds
    // it.
    auto it =
        std::find_if(items.begin(), items.end(), [&](const Info& i) { return i.Name == name; });
    return it == items.end() ? nullptr : &*it;
}

} // namespace

ClassInfo::ClassInfo(std::string name, const ClassInfo* parent, Factory factory,
                     std::vector<PropertyInfo> properties, std::vector<FieldInfo> fields,
                     std::vector<MethodInfo> methods)
    : name_(std::move(name)), parent_(parent), factory_(std::move(factory)),
      properties_(std::move(properties)), fields_(std::move(fields)), methods_(std::move(methods)) {
}

// Classes are told apart by address, not by name, and a class counts as inheriting from itself.
bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->parent_)
        if (c == &other)
            return true;
    return false;
}

const PropertyInfo* ClassInfo::FindProperty(std::string_view name) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->parent_)
        if (const PropertyInfo* p = FindIn(c->properties_, name))
            return p;
    return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->parent_)
        if (const FieldInfo* f = FindIn(c->fields_, name))
            return f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view name) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->parent_)
        if (const MethodInfo* m = FindIn(c->methods_, name))
            return m;
    return nullptr;
}

} // namespace vcl
