#pragma once

#include "vcl/graphics/MessageIcon.h"

#include <cstddef>
#include <deque>
#include <string>

namespace vcl {

// The message boxes asked for while one is up, bounded and coalesced, so that a handler failing
// on every tick can neither grow memory nor queue a box per failure for a person to dismiss:
// a box equal to one already waiting (caption, text and type) is counted on it; a caption and
// a message are each held to at most MaxTextBytes (cut at a character, marked "..."); and at
// most MaxBoxes boxes, MaxBytes of caption and text in all, wait. A box past those bounds is
// dropped and counted on the last one waiting, and each box says how many it stands for, so nothing
// goes unreported.
class WaitingBoxes {
public:
    static constexpr std::size_t MaxBoxes = 16;
    static constexpr std::size_t MaxBytes = 64 * 1024;
    static constexpr std::size_t MaxTextBytes = 4 * 1024;

    struct Box {
        std::string Text;
        std::string Caption;
        TMsgDlgType Type;
    };

    void Add(std::string text, const std::string& caption, TMsgDlgType type);
    bool Empty() const { return waiting_.empty(); }
    // The earliest box, its text followed by what it stands for besides itself.
    Box TakeFirst();

private:
    struct Waiting {
        Box Asked;
        std::size_t Repeats = 0;      // further boxes equal to it
        std::size_t DroppedAfter = 0; // boxes past the bounds while it was the last
    };

    std::deque<Waiting> waiting_;
    std::size_t bytes_ = 0;
};

} // namespace vcl
