/*
 * Builds the shared mismatch error, such as "expected a boolean, found a string".
 */
#include "vcl/rtti/PropertyConverter.h"

namespace vcl {

void ThrowWrongKind(const PropertyValue& value, std::string_view expected) {
    throw EPropertyError("expected " + std::string(expected) + ", found " + DescribeKind(value));
}

} // namespace vcl
