#pragma once

#include "vcl/streams/FormObject.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vcl {

class TComponent;
class TPersistent;
struct PropertyInfo;

// Reads the binary stored layout `stream` into `root`, which must be of the class the layout's
// root object names. The whole stream is parsed first, so a malformed one changes nothing.
// Throws EReadError naming what was wrong and where.
void ReadComponentResource(TComponent& root, std::span<const std::uint8_t> stream);

// Applies a parsed layout to its root component, with the root and each component it creates
// in csLoading state: sets the root's name and properties, creates each nested object by class
// name, owned by the root, sets it into the root's published field of its name, binds events
// to the root's published methods, and finally lets every component know it is loaded. If
// anything fails, the components created so far stay owned by the root and none is loading.
class FormReader {
public:
    explicit FormReader(TComponent& root) : root_(root) {}

    void Read(const FormObject& form);

private:
    void ReadRoot(const FormObject& form);
    void ReadChild(const FormObject& object, TComponent& parent, const std::string& parentPath);
    TComponent& CreateChild(const FormObject& object, const std::string& path);
    void ReadProperties(TPersistent& target, const std::vector<FormProperty>& properties,
                        const std::string& path);
    void ReadProperty(TPersistent& target, const FormProperty& property, const std::string& path);
    void SetValue(TPersistent& target, const PropertyInfo& info, const FormProperty& property,
                  const std::string& path);
    void SetEvent(TPersistent& target, const PropertyInfo& info, const FormProperty& property,
                  const std::string& path);
    void FinishLoading();
    void StopLoading();

    TComponent& root_;
    std::vector<TComponent*> created_; // owned by root_
};

} // namespace vcl
