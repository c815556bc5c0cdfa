#pragma once

namespace vcl {

// An opaque handle to the running module.
struct ModuleInstance;
using HINSTANCE = ModuleInstance*;
using LPSTR = char*;

constexpr int SW_SHOWDEFAULT = 10;

// The shape of a program's entry function (WinMain): called once by start-up after the platform
// is initialised; its result becomes the exit code.
using EntryFunction = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

} // namespace vcl
