#pragma once

#include "vcl/Events.h"
#include "vcl/TComponent.h"

namespace vcl {

// Fires OnTimer every Interval milliseconds while enabled. Ticks are delivered by the
// application's message loop when no input is waiting. An exception raised in OnTimer is shown
// by the application and the timer keeps running.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int interval);

    TNotifyEvent OnTimer;

    // One tick: fires OnTimer. The loop that delivers it shows what it throws.
    void Timer();

private:
    void UpdateTimer();

    bool enabled_ = true;
    int interval_ = 1000;
};

} // namespace vcl
