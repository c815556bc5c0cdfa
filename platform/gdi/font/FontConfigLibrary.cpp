/*
 * Loads the fontconfig library at run time and fills a table with the addresses of its functions.
 * Load opens the library first and then resolves each function, so a caller gets a complete table
 * or an exception. LoadedFontConfig keeps the one table the process shares.
 */
#include "gdi/font/FontConfigLibrary.h"

#include <stdexcept>
#include <string_view>

namespace gdi {

namespace {

constexpr const char* LibraryName = "libfontconfig.so.1";
constexpr std::string_view User = "finding fonts";

} // namespace

// fontconfig keeps its default configuration and caches for the whole process.
FontConfigLibrary::FontConfigLibrary()
    : library_(LibraryName, base::SharedLibrary::Unmapping::Never) {}

// The constructor is private, so std::make_unique cannot be used. If either step throws, the
// unique_ptr frees the partly filled table.
std::unique_ptr<FontConfigLibrary> FontConfigLibrary::Load() {
    std::unique_ptr<FontConfigLibrary> library(new FontConfigLibrary);
    library->library_.Require<std::runtime_error>(User);
    library->Resolve();
    return library;
}

void FontConfigLibrary::Resolve() {
    // Generic because each function pointer has its own type. The compiler cannot check that the
    // member and the name belong together, so a mismatched pair would call one function with
    // another's signature.
    const auto resolve = [this](auto& function, const char* name) {
        library_.Require<std::runtime_error>(function, name, User);
    };
    resolve(FcInit, "FcInit");
    resolve(FcInitLoadConfigAndFonts, "FcInitLoadConfigAndFonts");
    resolve(FcConfigCreate, "FcConfigCreate");
    resolve(FcConfigDestroy, "FcConfigDestroy");
    resolve(FcConfigAppFontAddFile, "FcConfigAppFontAddFile");
    resolve(FcConfigSubstitute, "FcConfigSubstitute");
    resolve(FcDefaultSubstitute, "FcDefaultSubstitute");
    resolve(FcConfigGetConfigFiles, "FcConfigGetConfigFiles");
    resolve(FcConfigGetConfigDirs, "FcConfigGetConfigDirs");
    resolve(FcConfigGetFontDirs, "FcConfigGetFontDirs");
    resolve(FcConfigGetCacheDirs, "FcConfigGetCacheDirs");
    resolve(FcStrListNext, "FcStrListNext");
    resolve(FcStrListDone, "FcStrListDone");
    resolve(FcPatternCreate, "FcPatternCreate");
    resolve(FcPatternDestroy, "FcPatternDestroy");
    resolve(FcPatternReference, "FcPatternReference");
    resolve(FcPatternAddInteger, "FcPatternAddInteger");
    resolve(FcPatternAddDouble, "FcPatternAddDouble");
    resolve(FcPatternAddString, "FcPatternAddString");
    resolve(FcPatternAddBool, "FcPatternAddBool");
    resolve(FcPatternGet, "FcPatternGet");
    resolve(FcPatternGetInteger, "FcPatternGetInteger");
    resolve(FcPatternGetString, "FcPatternGetString");
    resolve(FcPatternGetBool, "FcPatternGetBool");
    resolve(FcPatternGetCharSet, "FcPatternGetCharSet");
    resolve(FcFontMatch, "FcFontMatch");
    resolve(FcFontSort, "FcFontSort");
    resolve(FcFontList, "FcFontList");
    resolve(FcFontSetDestroy, "FcFontSetDestroy");
    resolve(FcFontRenderPrepare, "FcFontRenderPrepare");
    resolve(FcCharSetFirstPage, "FcCharSetFirstPage");
    resolve(FcCharSetNextPage, "FcCharSetNextPage");
    resolve(FcWeightFromOpenType, "FcWeightFromOpenType");
}

const FontConfigLibrary& LoadedFontConfig() {
    // Initialization of a local static runs once even with several threads calling. If Load
    // throws, the static stays uninitialized and the next call tries again.
    static const std::unique_ptr<FontConfigLibrary> library = FontConfigLibrary::Load();
    return *library;
}

} // namespace gdi
