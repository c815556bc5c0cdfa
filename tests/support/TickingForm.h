#pragma once

#include "vcl/Exceptions.h"
#include "vcl/controls/TButton.h"
#include "vcl/forms/TForm.h"
#include "vcl/forms/TTimer.h"

#include <string>
#include <utility>

// A small program's main form: its timer ticks every 200 ms and fails on its first
// FailingTicks ticks (one unless set), each with a message of its own or all with the one set;
// every tick that does not fail fills the form with the other of two colours. A button counts
// its clicks.
class TickingForm : public vcl::TForm {
public:
    static constexpr vcl::TColor Even = vcl::TColor(0xA06020);
    static constexpr vcl::TColor Odd = vcl::TColor(0x10C0F0);

    explicit TickingForm(vcl::TComponent* owner)
        : TForm(owner), button_(new vcl::TButton(this)), timer_(new vcl::TTimer(this)) {
        SetCaption(u"Ticking");
        SetBounds(0, 0, 320, 120);
        SetColor(Even);
        button_->SetParent(this);
        button_->SetBounds(220, 80, 90, 30);
        button_->SetCaption(u"Count");
        button_->OnClick = [this](vcl::TObject*) { ++clicks_; };
        timer_->SetInterval(200);
        timer_->OnTimer = [this](vcl::TObject*) { Tick(); };
        timer_->SetEnabled(true);
    }

    void SetFailingTicks(int count) { failingTicks_ = count; }
    void SetFailure(std::string message) { failure_ = std::move(message); }
    int Ticks() const { return ticks_; }
    int Clicks() const { return clicks_; }
    vcl::TButton* Button() const { return button_; }

private:
    void Tick() {
        ++ticks_;
        if (ticks_ <= failingTicks_)
            throw vcl::Exception(failure_.empty() ? "Tick " + std::to_string(ticks_) + " failed."
                                                  : failure_);
        SetColor(ticks_ % 2 == 0 ? Even : Odd);
        Invalidate();
    }

    vcl::TButton* button_;
    vcl::TTimer* timer_;
    int failingTicks_ = 1;
    std::string failure_;
    int ticks_ = 0;
    int clicks_ = 0;
};
