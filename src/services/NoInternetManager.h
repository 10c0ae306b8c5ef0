// The offline overlay: shown while the platform reports no network and ads are on, since a
// game living on ads cannot serve them offline.
#pragma once

#include "services/BaseManager.h"

namespace Zolva::GameUtils {

class NoInternetManager : public BaseManager {
public:
    ENGINE_COMPONENT(NoInternetManager)

    engine::Ref<engine::GameObject> canvas;  // the overlay

    void Reflect(engine::Reflector& r) override;

    // Shows the overlay exactly when offline with ads on; hides it otherwise.
    void CheckInternet();
    bool IsShown() const;

protected:
    void Awake() override;
};

}  // namespace Zolva::GameUtils
