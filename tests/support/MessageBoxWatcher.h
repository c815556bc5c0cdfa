#pragma once

#include "vcl/forms/TMessageForm.h"
#include "vcl/forms/TScreen.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <string>
#include <vector>

// One message box the program showed.
struct MessageBoxRecord {
    std::string Title;
    std::string Text;
    vcl::TMsgDlgType Type = vcl::mtInformation;
    friend bool operator==(const MessageBoxRecord&, const MessageBoxRecord&) = default;
};

// Watches for the platform's message boxes on the headless screen, as a person in front of it
// would: notes each box as it comes up and presses Return on it once `answerAfter` has passed
// on the screen's clock. Only one may watch at a time.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(wsi::HeadlessWindowSystem& screen, wsi::Millis answerAfter = 0)
        : screen_(screen), answerAfter_(answerAfter) {
        vcl::Screen().OnActiveFormChange = [this](vcl::TObject*) { ActiveFormChanged(); };
    }
    ~MessageBoxWatcher() { vcl::Screen().OnActiveFormChange = nullptr; }
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    const std::vector<MessageBoxRecord>& Boxes() const { return boxes_; }

private:
    void ActiveFormChanged() {
        const auto* box = dynamic_cast<const vcl::TMessageForm*>(vcl::Screen().ActiveForm());
        if (box == nullptr)
            return;
        boxes_.push_back({vcl::Utf16ToUtf8(box->Caption()), vcl::Utf16ToUtf8(box->Message()),
                          box->DialogType()});
        // The box has the focus, so keys without a target reach it.
        wsi::Event press;
        press.Type = wsi::Event::Kind::KeyDown;
        press.KeyCode = wsi::Key::Return;
        wsi::Event release = press;
        release.Type = wsi::Event::Kind::KeyUp;
        screen_.PushAt(screen_.Now() + answerAfter_, press);
        screen_.PushAt(screen_.Now() + answerAfter_, release);
    }

    wsi::HeadlessWindowSystem& screen_;
    wsi::Millis answerAfter_;
    std::vector<MessageBoxRecord> boxes_;
};
