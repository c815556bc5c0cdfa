#pragma once

#include "base/SharedLibrary.h"

#include <fontconfig/fontconfig.h>
#include <memory>

namespace gdi {

// The fontconfig functions the font system uses, from the library loaded the first time a
// question reaches fontconfig. A start that draws from the kept font choices asks none, and
// linking the library would map it into every start.
struct FontConfigLibrary {
    // Throws std::runtime_error, naming the library and why, when it cannot be loaded or lacks
    // a function.
    static std::unique_ptr<FontConfigLibrary> Load();
    FontConfigLibrary(const FontConfigLibrary&) = delete;
    FontConfigLibrary& operator=(const FontConfigLibrary&) = delete;

    decltype(&::FcInit) FcInit = nullptr;
    decltype(&::FcInitLoadConfigAndFonts) FcInitLoadConfigAndFonts = nullptr;
    decltype(&::FcConfigCreate) FcConfigCreate = nullptr;
    decltype(&::FcConfigDestroy) FcConfigDestroy = nullptr;
    decltype(&::FcConfigAppFontAddFile) FcConfigAppFontAddFile = nullptr;
    decltype(&::FcConfigSubstitute) FcConfigSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) FcDefaultSubstitute = nullptr;
    decltype(&::FcConfigGetConfigFiles) FcConfigGetConfigFiles = nullptr;
    decltype(&::FcConfigGetConfigDirs) FcConfigGetConfigDirs = nullptr;
    decltype(&::FcConfigGetFontDirs) FcConfigGetFontDirs = nullptr;
    decltype(&::FcConfigGetCacheDirs) FcConfigGetCacheDirs = nullptr;
    decltype(&::FcStrListNext) FcStrListNext = nullptr;
    decltype(&::FcStrListDone) FcStrListDone = nullptr;
    decltype(&::FcPatternCreate) FcPatternCreate = nullptr;
    decltype(&::FcPatternDestroy) FcPatternDestroy = nullptr;
    decltype(&::FcPatternReference) FcPatternReference = nullptr;
    decltype(&::FcPatternAddInteger) FcPatternAddInteger = nullptr;
    decltype(&::FcPatternAddDouble) FcPatternAddDouble = nullptr;
    decltype(&::FcPatternAddString) FcPatternAddString = nullptr;
    decltype(&::FcPatternAddBool) FcPatternAddBool = nullptr;
    decltype(&::FcPatternGet) FcPatternGet = nullptr;
    decltype(&::FcPatternGetInteger) FcPatternGetInteger = nullptr;
    decltype(&::FcPatternGetString) FcPatternGetString = nullptr;
    decltype(&::FcPatternGetBool) FcPatternGetBool = nullptr;
    decltype(&::FcPatternGetCharSet) FcPatternGetCharSet = nullptr;
    decltype(&::FcFontMatch) FcFontMatch = nullptr;
    decltype(&::FcFontSort) FcFontSort = nullptr;
    decltype(&::FcFontList) FcFontList = nullptr;
    decltype(&::FcFontSetDestroy) FcFontSetDestroy = nullptr;
    decltype(&::FcFontRenderPrepare) FcFontRenderPrepare = nullptr;
    decltype(&::FcCharSetFirstPage) FcCharSetFirstPage = nullptr;
    decltype(&::FcCharSetNextPage) FcCharSetNextPage = nullptr;
    decltype(&::FcWeightFromOpenType) FcWeightFromOpenType = nullptr;

private:
    FontConfigLibrary();
    void Resolve();

    base::SharedLibrary library_;
};

// The library, loaded by the first call and kept until the program ends; it throws as Load does
// while it cannot be loaded. FontConfigCalls.h routes the font system's calls through it.
const FontConfigLibrary& LoadedFontConfig();

} // namespace gdi
