#pragma once

#include "atspi/TextPieces.h"
#include "vcl/accessibility/AccessibleText.h"

#include <optional>

namespace vcl {
class TControl;
}

namespace atspi {

// The text of the control last asked about over the bus, and its pieces, kept until that
// control reports a change or goes: a client that reads a long text in pieces has it made and
// cut once, not once a call (nor made once more for sd-bus to learn that the object has the
// Text interface).
class TextCache {
public:
    // What `control` shows now, or null for a control without text; valid until the next call
    // or the control's change.
    const vcl::AccessibleText* Of(const vcl::TControl& control);
    // The pieces of that text, or null for a control without text; valid as long.
    TextPieces* PiecesOf(const vcl::TControl& control);
    void Forget(const vcl::TControl& control);

private:
    // A text with the pieces cut from it, which hold it by reference: made in place, never moved.
    struct Kept {
        explicit Kept(vcl::AccessibleText text) : Text(std::move(text)), Pieces(Text.Characters) {}
        vcl::AccessibleText Text;
        TextPieces Pieces;
    };

    Kept* Load(const vcl::TControl& control);

    const vcl::TControl* control_ = nullptr;
    std::optional<Kept> kept_;
};

} // namespace atspi
