/*
 * Keeps one control's text at a time, recognised by the control's address. Nothing here notices a
 * change, so Forget must be called when the text changes or the control goes; a new control at the
 * same address would otherwise get the old text.
 */
#include "atspi/TextCache.h"

#include "vcl/controls/TControl.h"

namespace atspi {

const vcl::AccessibleText* TextCache::Of(const vcl::TControl& control) {
    const Kept* kept = Load(control);
    return kept != nullptr ? &kept->Text : nullptr;
}

TextPieces* TextCache::PiecesOf(const vcl::TControl& control) {
    Kept* kept = Load(control);
    return kept != nullptr ? &kept->Pieces : nullptr;
}

TextCache::Kept* TextCache::Load(const vcl::TControl& control) {
    if (control_ != &control) {
        kept_.reset();
        if (std::optional<vcl::AccessibleText> text = control.AccessibleContent())
            kept_.emplace(std::move(*text));
        // Set even when there is no text, so that answer is remembered too.
        control_ = &control;
    }
    return kept_ ? &*kept_ : nullptr;
}

void TextCache::Forget(const vcl::TControl& control) {
    if (control_ == &control) {
        control_ = nullptr;
        kept_.reset();
    }
}

} // namespace atspi
