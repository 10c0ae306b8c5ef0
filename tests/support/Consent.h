// The consent screen answered beforehand, as a returning player has it: the game's own screens
// are then free to click from the first frame.
#pragma once

#include "engine/storage/PreferenceStore.h"

namespace testing_support {

// Paths of the consent screen's first accept button and of the ad's close button, for scripts.
inline constexpr const char* kConsentAccept = "ZolvaManager/ToolkitCanvas/GdprManager/Screen/Content/Step1/ButtonAccept";

inline void AnswerConsent(engine::PreferenceStore& prefs, bool analytics = true, bool ads = true) {
    // The toolkit's store keys: the key text followed by its version, 1.
    prefs.SetInt("GDPR_ANALYTICS1", analytics ? 1 : 0);
    prefs.SetInt("GDPR_ADS1", ads ? 1 : 0);
}

}  // namespace testing_support
