#pragma once

#include "vcl/rtti/PropertyValue.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace vcl {

class TObject;
class TPersistent;
class TComponent;

// One published property. Exactly one of the three kinds applies:
// - a value property converts a PropertyValue and stores it (throws EPropertyError if it can't);
// - an object property gives the nested persistent object whose own properties follow a dot
//   ("Font.Height");
// - an event property takes a bound method of the signature EventType.
struct PropertyInfo {
    enum class Kind { Value, Object, Event };

    std::string Name;
    Kind PropertyKind = Kind::Value;
    std::function<void(TPersistent& self, const PropertyValue& value)> SetValue;
    std::function<TPersistent*(TPersistent& self)> GetObject;
    std::type_index EventType = typeid(void);
    std::function<void(TPersistent& self, const std::any& handler)> SetEvent;
};

// A published field: a pointer member of the root component that the component of this name is
// stored in once the stored layout has created it.
struct FieldInfo {
    std::string Name;
    const class ClassInfo* FieldClass = nullptr;
    std::function<void(TObject& root, TComponent* value)> Assign;
};

// A published method that event properties can be bound to by name.
struct MethodInfo {
    std::string Name;
    std::type_index EventType = typeid(void);
    // The handler for `root`: a std::function of type EventType calling the method on it.
    std::function<std::any(TObject& root)> Bind;
};

// What a class publishes: its name, its parent, how to create it (for component classes that a
// stored layout may create by name) and its published properties, fields and methods. Lookups
// search the parent classes too.
class ClassInfo {
public:
    using Factory = std::function<TComponent*(TComponent* owner)>;

    ClassInfo(std::string name, const ClassInfo* parent, Factory factory,
              std::vector<PropertyInfo> properties, std::vector<FieldInfo> fields,
              std::vector<MethodInfo> methods);

    const std::string& Name() const { return name_; }
    const ClassInfo* Parent() const { return parent_; }
    bool InheritsFrom(const ClassInfo& other) const;

    bool IsCreatable() const { return bool(factory_); }
    // A new instance owned by `owner`; the class must be creatable.
    TComponent* Create(TComponent* owner) const { return factory_(owner); }

    const PropertyInfo* FindProperty(std::string_view name) const;
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;

private:
    std::string name_;
    const ClassInfo* parent_;
    Factory factory_;
    std::vector<PropertyInfo> properties_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

} // namespace vcl
