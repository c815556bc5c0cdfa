/*
 * Builds a component tree from a stored layout and wires it to the root's fields and methods. Read
 * applies the root's name and properties first, then walks the nested objects depth first: each is
 * created, parented and given its properties before the objects inside it. Dotted property names
 * are followed through nested objects, and values are converted before a property's setter takes
 * them. The list of created components drives the end of the load, whether it finishes or fails.
 */
#include "vcl/FormReader.h"

#include "base/PrintableText.h"
#include "vcl/Exceptions.h"
#include "vcl/TComponent.h"
#include "vcl/Unicode.h"
#include "vcl/rtti/ClassInfo.h"
#include "vcl/rtti/ClassRegistry.h"
#include "vcl/streams/BinaryFormReader.h"

#include <optional>

namespace vcl {
namespace {

// Names and values come from the stream as they are, so the message shows their bytes escaped.
[[noreturn]] void Fail(const std::string& problem, std::size_t offset) {
    throw EReadError(base::PrintableText(problem) + " at offset " + std::to_string(offset));
}

std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "." + name;
}

// "Font.Height" gives {"Font", "Height"}. A name without dots gives itself as the single part,
// even when empty, so callers may take the last part unchecked.
std::vector<std::string> SplitAtDots(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start)) {
        parts.push_back(name.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(name.substr(start));
    return parts;
}

UnicodeString Latin1ToUtf16(const std::string& bytes) {
    UnicodeString units;
    // The step through unsigned char keeps bytes above 0x7F in range: where char is signed, 0xE9
    // would otherwise widen to 0xFFE9 instead of 0x00E9.
    for (char byte : bytes)
        units += char16_t(static_cast<unsigned char>(byte));
    return units;
}

std::optional<PropertyValue> ToPropertyValue(const FormValue& value) {
    switch (value.Type) {
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64:
        return value.Integer;
    case ValueType::Extended:
    case ValueType::Single:
    case ValueType::Double:
    case ValueType::Date:
        return double(value.Float);
    case ValueType::Currency:
        // Currency is held as a whole number of ten-thousandths: 12500 becomes 1.25.
        return double(value.Integer) / 10000;
    case ValueType::String:
    case ValueType::LString:
        return Latin1ToUtf16(value.Bytes);
    case ValueType::Utf8String:
        return Utf8ToUtf16(value.Bytes);
    case ValueType::WString:
        return value.Wide;
    case ValueType::Ident:
        return Identifier{value.Bytes};
    case ValueType::False:
    case ValueType::True:
        return value.Type == ValueType::True;
    case ValueType::Set:
        return SetValue{value.Members};
    default:
        return std::nullopt;
    }
}

const PropertyInfo& FindProperty(const TPersistent& object, const std::string& name,
                                 const FormProperty& property, const std::string& path) {
    const PropertyInfo* info = object.ClassType().FindProperty(name);
    if (info == nullptr)
        Fail("unknown property " + name + " of " + object.ClassName() + " in " + path,
             property.Offset);
    return *info;
}

} // namespace

void ReadComponentResource(TComponent& root, std::span<const std::uint8_t> stream) {
    const FormObject form = ReadBinaryForm(stream);
    FormReader(root).Read(form);
}

void FormReader::Read(const FormObject& form) {
    // The names must be equal, so a layout for a base class is refused as well. Checking before
    // the loading state is set leaves a mismatched root untouched.
    if (form.ClassName != root_.ClassName())
        Fail("stream holds a " + form.ClassName + ", not a " + root_.ClassName(), form.Offset);
    root_.SetLoading(true);
    try {
        ReadRoot(form);
        // Inside the try, so an exception from a Loaded override also clears the loading state of
        // the components not yet reached.
        FinishLoading();
    } catch (...) {
        StopLoading();
        throw;
    }
}

void FormReader::ReadRoot(const FormObject& form) {
    root_.SetName(form.Name);
    ReadProperties(root_, form.Properties, form.Name);
    for (const FormObject& child : form.Children)
        ReadChild(child, root_, form.Name);
}

void FormReader::ReadChild(const FormObject& object, TComponent& parent,
                           const std::string& parentPath) {
    const std::string path = Join(parentPath, object.Name.empty() ? object.ClassName : object.Name);
    TComponent& child = CreateChild(object, path);
    // Comes before the properties, so that their setters run after the component has been given
    // its parent.
    child.SetParentComponent(&parent);
    ReadProperties(child, object.Properties, path);
    for (const FormObject& grandchild : object.Children)
        ReadChild(grandchild, child, path);
}

// Makes its checks before creating anything, so a refused object leaves no component behind.
TComponent& FormReader::CreateChild(const FormObject& object, const std::string& path) {
    if ((object.Flags & ffInherited) != 0)
        Fail("object " + path + " is inherited from an ancestor layout, which is not supported",
             object.Offset);
    const ClassInfo* cls = nullptr;
    try {
        cls = &FindClass(object.ClassName);
    } catch (const EClassNotFound& error) {
        Fail(error.Message() + " for object " + path, object.Offset);
    }
    if (!cls->IsCreatable())
        Fail("class " + cls->Name() + " of object " + path + " cannot be created", object.Offset);
    // Each component of the layout is owned by the root, so this one search covers all nesting
    // depths: two objects named Label1 clash even under different parents. Unnamed objects may
    // repeat.
    if (!object.Name.empty() && root_.FindComponent(object.Name) != nullptr)
        Fail("a component named " + object.Name + " already exists", object.Offset);
    // The root need not have a field for the object; when it has one, the class must fit, as the
    // field will hold a pointer of its own class.
    const FieldInfo* field = root_.ClassType().FindField(object.Name);
    if (field != nullptr && !cls->InheritsFrom(*field->FieldClass))
        Fail("object " + path + " is a " + cls->Name() + ", but field " + object.Name +
                 " holds a " + field->FieldClass->Name(),
             object.Offset);
    TComponent* child = cls->Create(&root_);
    // Listed at once, so that StopLoading reaches it if a later step throws. Parents are listed
    // before the objects nested in them.
    created_.push_back(child);
    child->SetLoading(true);
    child->SetName(object.Name);
    if (field != nullptr)
        field->Assign(root_, child);
    return *child;
}

void FormReader::ReadProperties(TPersistent& target, const std::vector<FormProperty>& properties,
                                const std::string& path) {
    for (const FormProperty& property : properties)
        ReadProperty(target, property, path);
}

// "Font.Height": each part before the last names an object property of the object before it.
void FormReader::ReadProperty(TPersistent& target, const FormProperty& property,
                              const std::string& path) {
    const std::vector<std::string> parts = SplitAtDots(property.Name);
    const std::string propertyPath = Join(path, property.Name);
    TPersistent* object = &target;
    // For Font.Height the loop runs once and moves `object` from the target to its Font; Height is
    // then looked up on that. An undotted name skips the loop.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const PropertyInfo& info = FindProperty(*object, parts[i], property, propertyPath);
        if (info.PropertyKind != PropertyInfo::Kind::Object)
            Fail("property " + parts[i] + " in " + propertyPath + " has no properties of its own",
                 property.Offset);
        object = info.GetObject(*object);
        if (object == nullptr)
            Fail("property " + parts[i] + " in " + propertyPath + " has no object",
                 property.Offset);
    }
    const PropertyInfo& info = FindProperty(*object, parts.back(), property, propertyPath);
    switch (info.PropertyKind) {
    case PropertyInfo::Kind::Value:
        return SetValue(*object, info, property, propertyPath);
    case PropertyInfo::Kind::Event:
        return SetEvent(*object, info, property, propertyPath);
    case PropertyInfo::Kind::Object:
        Fail("property " + propertyPath + " is an object and takes no value", property.Offset);
    }
}

void FormReader::SetValue(TPersistent& target, const PropertyInfo& info,
                          const FormProperty& property, const std::string& path) {
    const std::optional<PropertyValue> value = ToPropertyValue(property.Value);
    if (!value)
        Fail(std::string("unsupported value kind ") + DescribeValueType(property.Value.Type) +
                 " for property " + path,
             property.Offset);
    // The setter's error says what is wrong with the value; the place is added here. Other
    // exceptions pass through to Read unchanged.
    try {
        info.SetValue(target, *value);
    } catch (const EPropertyError& error) {
        Fail(error.Message() + " in property " + path, property.Offset);
    }
}

void FormReader::SetEvent(TPersistent& target, const PropertyInfo& info,
                          const FormProperty& property, const std::string& path) {
    if (property.Value.Type != ValueType::Ident)
        Fail(std::string("event ") + path + " takes a method name, not " +
                 DescribeValueType(property.Value.Type),
             property.Offset);
    const std::string& name = property.Value.Bytes;
    // Handlers are looked up in the root's class, not the target's, so a nested control's event
    // runs a method of the root.
    const MethodInfo* method = root_.ClassType().FindMethod(name);
    if (method == nullptr)
        Fail("unknown method " + name + " of " + root_.ClassName() + " for event " + path,
             property.Offset);
    if (method->EventType != info.EventType)
        Fail("method " + name + " does not fit the type of event " + path, property.Offset);
    info.SetEvent(target, method->Bind(root_));
}

// Each component stops loading just before its Loaded, as components read earlier may rely
// on the later ones while those are still loading; the root comes last.
void FormReader::FinishLoading() {
    // Goes in order of creation, so a parent's Loaded runs before those of the objects nested in
    // it.
    for (TComponent* component : created_) {
        component->SetLoading(false);
        component->Loaded();
    }
    root_.SetLoading(false);
    root_.Loaded();
}

// Calls no Loaded and destroys nothing: the root still owns what was created. Clearing the flag
// again on components that FinishLoading already passed is harmless.
void FormReader::StopLoading() {
    for (TComponent* component : created_)
        component->SetLoading(false);
    root_.SetLoading(false);
}

} // namespace vcl
