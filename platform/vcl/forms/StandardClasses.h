#pragma once

namespace vcl {

// Makes the platform's component classes known to stored layouts by name.
void RegisterStandardClasses();

} // namespace vcl
