#pragma once

#include "vcl/TObject.h"

namespace vcl {

// An object whose properties a stored layout can set, directly or as a nested object (Font).
class TPersistent : public TObject {
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }
};

} // namespace vcl
