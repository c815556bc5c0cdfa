#pragma once

namespace vcl {

// An opaque handle to the running module.
struct ModuleInstance;
using HINSTANCE = ModuleInstance*;
using LPSTR = char*;

constexpr int SW_SHOWDEFAULT = 10;

} // namespace vcl

// The program's entry function, called once by start-up after the platform is initialised;
// its result becomes the exit code.
int WinMain(vcl::HINSTANCE instance, vcl::HINSTANCE previous, vcl::LPSTR commandLine, int show);
