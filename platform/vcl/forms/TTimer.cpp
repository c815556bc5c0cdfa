/*
 * Keeps a timer component's entry in the application's timer queue in step with its enabled state
 * and interval: the constructor and both setters go through UpdateTimer, and the destructor
 * removes the entry, which holds a plain pointer to the timer.
 */
#include "vcl/forms/TTimer.h"

#include "vcl/forms/TApplication.h"
#include "vcl/rtti/ClassBuilder.h"

namespace vcl {

const ClassInfo& TTimer::StaticClass() {
    static const ClassInfo info = ClassBuilder<TTimer>("TTimer", &TComponent::StaticClass())
                                      .Creatable()
                                      .Property("Enabled", &TTimer::SetEnabled)
                                      .Property("Interval", &TTimer::SetInterval)
                                      .Event("OnTimer", &TTimer::OnTimer)
                                      .Build();
    return info;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    UpdateTimer();
}

TTimer::~TTimer() {
    if (Application != nullptr)
        Application->Timers().Stop(*this);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(int interval) {
    if (interval == interval_)
        return;
    interval_ = interval;
    UpdateTimer();
}

// Starting again replaces the entry, so a new interval counts from now, not from the last tick. An
// interval of 0 or less stops the timer even while it is enabled. Without an Application nothing
// is queued until a later change of either property.
void TTimer::UpdateTimer() {
    if (Application == nullptr)
        return;
    TimerQueue& timers = Application->Timers();
    if (enabled_ && interval_ > 0)
        timers.Start(*this, Application->WindowSystem().Now(), interval_);
    else
        timers.Stop(*this);
}

void TTimer::Timer() {
    if (OnTimer)
        OnTimer(this);
}

} // namespace vcl
