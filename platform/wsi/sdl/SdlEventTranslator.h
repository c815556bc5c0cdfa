#pragma once

#include "wsi/Event.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace wsi {

// Turns SDL's reports into window-system events, leaving the target to the caller. Keeps the
// mouse-button state that motion and button reports imply, so every event carries it in Shift.
class SdlEventTranslator {
public:
    // Nothing for reports the program does not use.
    std::optional<Event> Translate(const SDL_Event& event);

    // The SDL window a report is about; 0 for one about the whole program (quit).
    static std::uint32_t WindowIdOf(const SDL_Event& event);

private:
    std::uint16_t buttons_ = 0;
};

} // namespace wsi
