/*
 * Collects what a class publishes through chained calls, then hands it all to a ClassInfo in
 * Build. Each call wraps a typed member pointer in a std::function that takes only base types, so
 * code reading a layout can set properties, bind events and fill fields without knowing T. The
 * wrappers cast down to T unchecked, so they must be given an object that really is a T.
 */
#pragma once

#include "vcl/rtti/ClassInfo.h"
#include "vcl/rtti/PropertyConverter.h"

#include <functional>
#include <type_traits>

namespace vcl {

// Declares in one place what class T publishes:
//
//   static const ClassInfo info = ClassBuilder<TButton>("TButton", &TWinControl::StaticClass())
//       .Creatable()
//       .Property("Caption", &TButton::SetCaption)
//       .Event("OnClick", &TButton::OnClick)
//       .Build();
template <class T>
class ClassBuilder {
public:
    ClassBuilder(std::string name, const ClassInfo* parent)
        : name_(std::move(name)), parent_(parent) {}

    // Lets a stored layout create T by class name, with its owner.
    ClassBuilder& Creatable() {
        // Needs a T constructor that takes the owner; without this call the factory stays empty
        // and IsCreatable is false.
        factory_ = [](TComponent* owner) -> TComponent* { return new T(owner); };
        return *this;
    }

    // Base is deduced apart from T because a setter inherited from a parent class has the parent's
    // member pointer type. References and const are stripped from V, so a setter taking const
    // UnicodeString& uses PropertyConverter<UnicodeString>.
    template <class Base, class V>
    ClassBuilder& Property(std::string name, void (Base::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        PropertyInfo info;
        info.Name = std::move(name);
        info.SetValue = [setter](TPersistent& self, const PropertyValue& value) {
            (static_cast<T&>(self).*setter)(PropertyConverter<Value>::From(value));
        };
        properties_.push_back(std::move(info));
        return *this;
    }

    // A nested object whose properties the layout names after a dot, as in "Font.Height".
    template <class Base, class Object>
    ClassBuilder& Nested(std::string name, Object* (Base::*getter)() const) {
        PropertyInfo info;
        info.Name = std::move(name);
        info.PropertyKind = PropertyInfo::Kind::Object;
        info.GetObject = [getter](TPersistent& self) -> TPersistent* {
            return (static_cast<T&>(self).*getter)();
        };
        properties_.push_back(std::move(info));
        return *this;
    }

    // EventType records the exact handler type, to be compared with a method's before binding:
    // SetEvent throws std::bad_any_cast if the std::any holds another type.
    template <class Base, class Handler>
    ClassBuilder& Event(std::string name, Handler Base::*member) {
        PropertyInfo info;
        info.Name = std::move(name);
        info.PropertyKind = PropertyInfo::Kind::Event;
        info.EventType = typeid(Handler);
        info.SetEvent = [member](TPersistent& self, const std::any& handler) {
            static_cast<T&>(self).*member = std::any_cast<const Handler&>(handler);
        };
        properties_.push_back(std::move(info));
        return *this;
    }

    // Assign casts to Component unchecked; FieldClass is there so that the caller can test the
    // component's class first.
    template <class Base, class Component>
    ClassBuilder& Field(std::string name, Component* Base::*member) {
        FieldInfo info;
        info.Name = std::move(name);
        info.FieldClass = &Component::StaticClass();
        info.Assign = [member](TObject& root, TComponent* value) {
            static_cast<T&>(root).*member = static_cast<Component*>(value);
        };
        fields_.push_back(std::move(info));
        return *this;
    }

    // The handler type is rebuilt from the method's parameters, so its EventType equals an event's
    // only if that event is a std::function of the same signature. The bound handler keeps a plain
    // pointer to root and must not be called after root is gone.
    template <class Base, class... Args>
    ClassBuilder& Method(std::string name, void (Base::*method)(Args...)) {
        using Handler = std::function<void(Args...)>;
        MethodInfo info;
        info.Name = std::move(name);
        info.EventType = typeid(Handler);
        info.Bind = [method](TObject& root) -> std::any {
            T* self = &static_cast<T&>(root);
            return Handler([self, method](Args... args) { (self->*method)(args...); });
        };
        methods_.push_back(std::move(info));
        return *this;
    }

    // Moves the collected parts out, so a builder is good for one Build.
    ClassInfo Build() {
        return ClassInfo(std::move(name_), parent_, std::move(factory_), std::move(properties_),
                         std::move(fields_), std::move(methods_));
    }

private:
    std::string name_;
    const ClassInfo* parent_;
    ClassInfo::Factory factory_;
    std::vector<PropertyInfo> properties_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

} // namespace vcl
