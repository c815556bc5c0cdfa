/*
 * Replaces each fontconfig function name with the member of the same name in the table
 * LoadedFontConfig returns, so that ordinary-looking calls go through the loaded library. The
 * first use evaluated loads the library and can throw std::runtime_error. The include must stay
 * above the macros: FontConfigLibrary.h declares members under these very names, and the macros
 * would rewrite those declarations.
 */
#pragma once

// The font system's one way into fontconfig: include this, never fontconfig's header. Every
// function used is the loaded library's (FontConfigLibrary.h), so that fontconfig is mapped
// only once a question reaches it.
#include "gdi/font/FontConfigLibrary.h"

// The name inside its own expansion is not expanded again, so it reaches the member. These macros
// take no arguments, so a name used without a call works too: WatchedPaths passes FcInit to dladdr
// and gets an address inside the loaded library. A further function needs a member, a line in
// Resolve and a macro here.
#define FcInit ::gdi::LoadedFontConfig().FcInit
#define FcInitLoadConfigAndFonts ::gdi::LoadedFontConfig().FcInitLoadConfigAndFonts
#define FcConfigCreate ::gdi::LoadedFontConfig().FcConfigCreate
#define FcConfigDestroy ::gdi::LoadedFontConfig().FcConfigDestroy
#define FcConfigAppFontAddFile ::gdi::LoadedFontConfig().FcConfigAppFontAddFile
#define FcConfigSubstitute ::gdi::LoadedFontConfig().FcConfigSubstitute
#define FcDefaultSubstitute ::gdi::LoadedFontConfig().FcDefaultSubstitute
#define FcConfigGetConfigFiles ::gdi::LoadedFontConfig().FcConfigGetConfigFiles
#define FcConfigGetConfigDirs ::gdi::LoadedFontConfig().FcConfigGetConfigDirs
#define FcConfigGetFontDirs ::gdi::LoadedFontConfig().FcConfigGetFontDirs
#define FcConfigGetCacheDirs ::gdi::LoadedFontConfig().FcConfigGetCacheDirs
#define FcStrListNext ::gdi::LoadedFontConfig().FcStrListNext
#define FcStrListDone ::gdi::LoadedFontConfig().FcStrListDone
#define FcPatternCreate ::gdi::LoadedFontConfig().FcPatternCreate
#define FcPatternDestroy ::gdi::LoadedFontConfig().FcPatternDestroy
#define FcPatternReference ::gdi::LoadedFontConfig().FcPatternReference
#define FcPatternAddInteger ::gdi::LoadedFontConfig().FcPatternAddInteger
#define FcPatternAddDouble ::gdi::LoadedFontConfig().FcPatternAddDouble
#define FcPatternAddString ::gdi::LoadedFontConfig().FcPatternAddString
#define FcPatternAddBool ::gdi::LoadedFontConfig().FcPatternAddBool
#define FcPatternGet ::gdi::LoadedFontConfig().FcPatternGet
#define FcPatternGetInteger ::gdi::LoadedFontConfig().FcPatternGetInteger
#define FcPatternGetString ::gdi::LoadedFontConfig().FcPatternGetString
#define FcPatternGetBool ::gdi::LoadedFontConfig().FcPatternGetBool
#define FcPatternGetCharSet ::gdi::LoadedFontConfig().FcPatternGetCharSet
#define FcFontMatch ::gdi::LoadedFontConfig().FcFontMatch
#define FcFontSort ::gdi::LoadedFontConfig().FcFontSort
#define FcFontList ::gdi::LoadedFontConfig().FcFontList
#define FcFontSetDestroy ::gdi::LoadedFontConfig().FcFontSetDestroy
#define FcFontRenderPrepare ::gdi::LoadedFontConfig().FcFontRenderPrepare
#define FcCharSetFirstPage ::gdi::LoadedFontConfig().FcCharSetFirstPage
#define FcCharSetNextPage ::gdi::LoadedFontConfig().FcCharSetNextPage
#define FcWeightFromOpenType ::gdi::LoadedFontConfig().FcWeightFromOpenType
