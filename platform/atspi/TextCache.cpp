#include "atspi/TextCache.h"

#include "vcl/controls/TControl.h"

namespace atspi {

const vcl::AccessibleText* TextCache::Of(const vcl::TControl& control) {
    if (control_ != &control) {
        text_ = control.AccessibleContent();
        control_ = &control;
    }
    return text_ ? &*text_ : nullptr;
}

void TextCache::Forget(const vcl::TControl& control) {
    if (control_ == &control) {
        control_ = nullptr;
        text_.reset();
    }
}

} // namespace atspi
