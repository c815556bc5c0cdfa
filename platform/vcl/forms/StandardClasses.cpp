/*
 * Registers TButton and TTimer, so that a stored layout can name them.
 */
#include "vcl/forms/StandardClasses.h"

#include "vcl/controls/TButton.h"
#include "vcl/forms/TTimer.h"
#include "vcl/rtti/ClassRegistry.h"

namespace vcl {

void RegisterStandardClasses() {
    RegisterClass(TButton::StaticClass());
    RegisterClass(TTimer::StaticClass());
}

} // namespace vcl
