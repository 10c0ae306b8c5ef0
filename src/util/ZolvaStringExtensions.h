// Casing and spacing of identifiers and labels (ASCII letters; other bytes pass through).
#pragma once

#include <string>
#include <string_view>

namespace Zolva {

class ZolvaStringExtensions {
public:
    // The first character in upper case, the rest unchanged ("merge" -> "Merge").
    static std::string ToCapitalize(std::string_view that);
    // A space before each capital that starts a word ("SpinnerNeutral" -> "Spinner Neutral");
    // with preserveAcronyms a run of capitals stays together ("HTMLParser" -> "HTML Parser").
    static std::string AddSpacesToSentence(std::string_view that, bool preserveAcronyms = true);
    // Words split at spaces, '_' and '-' joined, the first starting in lower case and the
    // others in upper case, the rest of each word unchanged ("Sound effect_volume" -> "soundEffectVolume").
    static std::string ToCamelCase(std::string_view that);
};

}  // namespace Zolva
