#pragma once

#include "vcl/Exceptions.h"
#include "vcl/TComponent.h"
#include "vcl/accessibility/AccessibilityBridge.h"
#include "vcl/forms/IdleHooks.h"
#include "vcl/forms/TimerQueue.h"
#include "vcl/forms/WaitingBoxes.h"
#include "vcl/graphics/MessageIcon.h"
#include "wsi/DescriptorWatch.h"
#include "wsi/WindowSystem.h"

#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

class TForm;

// The application: owns the forms and runs the message loop on a window system. Input comes
// first; paint requests and timer ticks are dispatched only when no input waits. With nothing
// to dispatch the loop runs its idle hooks, then sleeps until the next input or timer deadline.
// An exception escaping a handler, a hook, or raised while an event is read, is shown in an
// error box and the loop goes on.
class TApplication : public TComponent {
public:
    explicit TApplication(wsi::WindowSystem& windowSystem);
    ~TApplication() override;

    void Initialize() {}
    bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetMainFormOnTaskBar(bool onTaskBar) { mainFormOnTaskBar_ = onTaskBar; }

    // Makes a form of class T owned by the application, storing it in `reference` before its
    // constructor runs; if the constructor throws, `reference` is null again and the exception
    // passes on. The first form made this way becomes the main form.
    template <class T>
    void CreateForm(T*& reference);

    // Shows the main form and dispatches messages until the application terminates.
    void Run();
    // Dispatches everything already waiting or due, without sleeping.
    void ProcessMessages();
    // Runs `call` as a dispatch of its own, after the input already waiting and before paints
    // and ticks; an exception from it is shown like one from a handler.
    void Post(std::function<void()> call);
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    // Shows the exception's message in an error box titled with the application's title.
    void ShowException(const Exception* exception);
    // Shows the exception being handled; call it inside a catch block.
    void HandleException();
    // The platform's modal message box (TMessageForm), returning when it has been dismissed.
    // Boxes come one at a time: one asked for while another is up (an exception in a timer
    // tick meanwhile) waits to be shown after it (WaitingBoxes: repeats counted, not queued;
    // within a bound), and this call then returns at once. A box that cannot be shown, or that
    // comes once the application is terminating, is written on stderr, escaped.
    void MessageBox(const std::string& text, const std::string& caption, TMsgDlgType type);

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& AppId() const { return appId_; }
    void SetAppId(std::string appId) { appId_ = std::move(appId); }
    const std::optional<base::IconImage>& Icon() const { return icon_; }
    void SetIcon(std::optional<base::IconImage> icon) { icon_ = std::move(icon); }

    TForm* MainForm() const { return mainForm_; }
    bool IsForm(const TForm* form) const;
    // Every form, in the order they were made.
    const std::vector<TForm*>& Forms() const { return forms_; }
    // Whether input reaches `form`: false while another form runs modally.
    bool AcceptsInput(const TForm& form) const;
    // Dispatches until `form` has a modal result or the application terminates; meanwhile
    // input to every other form is dropped.
    void RunModal(TForm& form);
    wsi::WindowSystem& WindowSystem() const { return windowSystem_; }
    TimerQueue& Timers() { return timers_; }
    // Has the window system's wait watch `watch` as well, so that the loop sleeps in one place;
    // false when the window system cannot. While a watch is kept the loop never concludes that
    // nothing can happen any more.
    bool AddWatch(wsi::DescriptorWatch& watch);
    void RemoveWatch(wsi::DescriptorWatch& watch);

    // The bridge has heard whether a listener consumed the key it said it would ask about
    // (KeyVerdict::Wait): a consumed key is dropped, and what waited behind it goes on in order.
    void KeyDecided(bool consumed);

    // Has the loop run `hook` whenever it is idle, in every loop, modal ones too.
    void AddIdleHook(IdleHook hook) { idleHooks_.Add(std::move(hook)); }

    // Takes the bridge to assistive technology, which controls report to from now on and which
    // is offered every key.
    void InstallAccessibility(std::unique_ptr<AccessibilityBridge> bridge);
    // The running bridge, or null.
    AccessibilityBridge* Accessibility() const { return accessibility_.get(); }

    void AddForm(TForm& form);
    void RemoveForm(TForm& form);

private:
    // A report from the window system that waits behind a key the bridge is asking about.
    struct HeldEvent {
        wsi::Event Event;
        bool Asked = false;             // the key the bridge is asking about
        std::optional<bool> Consumed{}; // what the bridge said of it
    };

    void FormCreated(TForm& form);
    // One step of the loop; false when nothing could ever happen again.
    bool HandleMessage(bool wait);
    // Takes a report from the window system: behind those held, or at once.
    void Deliver(const wsi::Event& event);
    // Offers a key to the bridge, then dispatches what is neither held nor dropped.
    void Admit(const wsi::Event& event);
    // Goes on with the first held report once no answer is awaited for it.
    bool ReleaseHeld();
    void Dispatch(const wsi::Event& event);
    bool Blocked(const TForm& form, const wsi::Event& event) const;
    bool RunPosted();
    bool PaintOne();
    bool FireDueTimer();
    // Ends a dispatch: device contexts made outside a paint end, and what was drawn is shown.
    void EndDispatch();
    void ShowBox(const WaitingBoxes::Box& box);
    TForm* FormOf(const wsi::Window* window) const;

    wsi::WindowSystem& windowSystem_;
    TimerQueue timers_;
    std::vector<TForm*> forms_; // owned as components
    TForm* mainForm_ = nullptr;
    TForm* modalForm_ = nullptr;
    std::vector<wsi::DescriptorWatch*> watches_; // not owned
    std::deque<std::function<void()>> posted_;
    std::deque<HeldEvent> held_;
    IdleHooks idleHooks_;
    std::unique_ptr<AccessibilityBridge> accessibility_;
    WaitingBoxes waitingBoxes_;
    bool showingBox_ = false;
    bool mainFormOnTaskBar_ = false;
    bool terminated_ = false;
    std::string title_;
    std::string appId_;
    std::optional<base::IconImage> icon_;
};

// The application object, made by start-up before the program's entry function runs.
extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& reference) {
    void* memory = ::operator new(sizeof(T));
    reference = static_cast<T*>(memory);
    try {
        ::new (memory) T(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    FormCreated(*reference);
}

} // namespace vcl
