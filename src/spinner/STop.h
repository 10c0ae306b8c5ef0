// The body behaviour of a spinner part: STop reacts when its spinner hits another one (nothing by
// default); Body_StormStrike adds a lightning strike and a late kick to the spinner it hits.
#pragma once

#include "engine/resources/AssetRef.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class Template;
}

namespace Zolva {

class Spinner;

class STop : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(STop)

    // Called by the spinner at each impact it computes; enemyHit may be null.
    virtual void OnHitSpinner(Spinner& partOwner, Spinner* enemyHit);
};

class Body_StormStrike : public STop {
public:
    ENGINE_COMPONENT(Body_StormStrike)

    engine::AssetRef<engine::Template> templateLightningStrike;  // effect template

    void Reflect(engine::Reflector& r) override;
    // A lightning strike on the spinner hit, and a late kick along its flight.
    void OnHitSpinner(Spinner& partOwner, Spinner* enemyHit) override;
};

}  // namespace Zolva
