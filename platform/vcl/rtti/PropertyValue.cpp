/*
 * Names a value's kind by variant index, so the names must follow the order of PropertyValue's
 * alternatives.
 */
#include "vcl/rtti/PropertyValue.h"

namespace vcl {

const char* DescribeKind(const PropertyValue& value) {
    static constexpr const char* names[] = {"an integer", "a floating-point number", "a boolean",
                                            "a string",   "an identifier",           "a set"};
    return names[value.index()];
}

} // namespace vcl
