#pragma once

#include "app/Unit1.h"
#include "strip/ODrawPanel.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

// The real main form on the headless screen, shown and clicked once, as the program is while its
// timer ticks: the strip holds the sample text and fonts and glyphs are in their caches.
class ProgramOnScreen {
public:
    ProgramOnScreen();
    ~ProgramOnScreen();
    ProgramOnScreen(const ProgramOnScreen&) = delete;
    ProgramOnScreen& operator=(const ProgramOnScreen&) = delete;

    TForm1& Form() const { return *Form1; }
    ODrawPanel& Panel() const { return *panel_; }
    // Redraw and the present the program's loop does after it.
    void RedrawAndPresent() const;

private:
    wsi::HeadlessWindowSystem screen_;
    vcl::PlatformScope platform_;
    ODrawPanel* panel_ = nullptr;
};
