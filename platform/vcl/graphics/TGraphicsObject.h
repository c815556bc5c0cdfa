#pragma once

#include "vcl/TPersistent.h"

#include <functional>

namespace vcl {

// A font, pen or brush: tells its owner (a canvas, a control) when one of its settings changes.
class TGraphicsObject : public TPersistent {
public:
    std::function<void()> OnChange;

protected:
    void Changed() {
        if (OnChange)
            OnChange();
    }
};

} // namespace vcl
