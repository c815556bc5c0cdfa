#pragma once

#include <string>

namespace vcl {

class ClassInfo;

// The root of the class tree. Every class that a stored layout may name describes its published
// members in its ClassInfo.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const ClassInfo& StaticClass();
    virtual const ClassInfo& ClassType() const { return StaticClass(); }
    const std::string& ClassName() const;
    bool InheritsFrom(const ClassInfo& cls) const;
};

} // namespace vcl
