#pragma once

#include "vcl/startup/EntryFunction.h"

// The program's entry function, a vcl::EntryFunction: the process entry calls it once the platform
// is initialised, and its result becomes the exit code.
int WinMain(vcl::HINSTANCE instance, vcl::HINSTANCE previous, vcl::LPSTR commandLine, int show);
