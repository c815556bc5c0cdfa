/*
 * Asks fontconfig for its best match to Tahoma, narrowed by a character when one is given, and
 * copies the answer into plain strings so that no fontconfig object outlives the call.
 */
#include "TahomaMatch.h"

#include <fontconfig/fontconfig.h>
#include <stdexcept>

TahomaMatch TahomaMatch::Find(char32_t character) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Tahoma"));
    if (character != 0) {
        FcCharSet* chars = FcCharSetCreate();
        FcCharSetAddChar(chars, character);
        FcPatternAddCharSet(pattern, FC_CHARSET, chars);
        FcCharSetDestroy(chars);
    }
    // Both substitutions must precede FcFontMatch, which expects the configuration's rules and the
    // defaults already in the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (match == nullptr || FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        if (match != nullptr)
            FcPatternDestroy(match);
        throw std::runtime_error("fontconfig has no font for Tahoma");
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The match owns the strings behind family and file, so they are copied before it is
    // destroyed.
    TahomaMatch found{reinterpret_cast<const char*>(family), reinterpret_cast<const char*>(file),
                      index};
    FcPatternDestroy(match);
    return found;
}
