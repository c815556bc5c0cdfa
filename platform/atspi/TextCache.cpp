#include "atspi/TextCache.h"

#include "vcl/controls/TControl.h"

namespace atspi {

const vcl::AccessibleText& TextCache::Of(const vcl::TControl& control) {
    if (control_ != &control) {
        text_ = control.AccessibleContent().value_or(vcl::AccessibleText{});
        control_ = &control;
    }
    return text_;
}

void TextCache::Forget(const vcl::TControl& control) {
    if (control_ == &control) {
        control_ = nullptr;
        text_ = {};
    }
}

} // namespace atspi
