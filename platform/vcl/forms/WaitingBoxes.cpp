/*
 * Queues message boxes first in, first out, merging repeats and bounding what is held. Add trims
 * both strings, looks for an equal waiting box, and only then applies the bounds; TakeFirst
 * removes the front box and writes its counts into the text. Both keep bytes_ equal to the trimmed
 * sizes of the boxes in the deque.
 */
#include "vcl/forms/WaitingBoxes.h"

#include <algorithm>

namespace vcl {

namespace {

// `text` cut to at most `limit` bytes before a UTF-8 character's start, marked as cut.
std::string HeldText(std::string text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    constexpr std::string_view Cut = "...";
    // The limit must be at least the three bytes of the mark, or this subtraction wraps around.
    // With 4096 the cut starts at byte 4093.
    std::size_t end = limit - Cut.size();
    // A byte of the form 10xxxxxx continues a character, so the cut moves back until the first
    // byte removed is one that starts a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text.append(Cut);
}

} // namespace

void WaitingBoxes::Add(std::string text, const std::string& caption, TMsgDlgType type) {
    text = HeldText(std::move(text), MaxTextBytes);
    const std::string heldCaption = HeldText(caption, MaxTextBytes);
    const auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& box) {
        return box.Asked.Type == type && box.Asked.Caption == heldCaption && box.Asked.Text == text;
    });
    if (same != waiting_.end()) {
        ++same->Repeats;
        return;
    }
    const std::size_t bytes = text.size() + heldCaption.size();
    // Repeats were merged above, so a full queue still counts them. The last box takes the drop
    // count, which places the notice where the gap is.
    if (!waiting_.empty() && (waiting_.size() == MaxBoxes || bytes_ + bytes > MaxBytes)) {
        ++waiting_.back().DroppedAfter;
        return;
    }
    bytes_ += bytes;
    waiting_.push_back({{std::move(text), heldCaption, type}});
}

WaitingBoxes::Box WaitingBoxes::TakeFirst() {
    // The queue must not be empty here; callers check Empty first.
    Waiting first = std::move(waiting_.front());
    waiting_.pop_front();
    // Subtracted before the notes below are appended, because Add never counted those.
    bytes_ -= first.Asked.Text.size() + first.Asked.Caption.size();
    Box box = std::move(first.Asked);
    if (first.Repeats > 0)
        box.Text += "\n\n(and " + std::to_string(first.Repeats) +
                    (first.Repeats == 1 ? " more time)" : " more times)");
    if (first.DroppedAfter > 0)
        box.Text += "\n\n(" + std::to_string(first.DroppedAfter) +
                    (first.DroppedAfter == 1 ? " more message" : " more messages") +
                    " came while too many were waiting and are not shown)";
    return box;
}

} // namespace vcl
