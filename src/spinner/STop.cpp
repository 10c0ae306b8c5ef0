/*
 * Gives bodies an empty default hit reaction and reflects Body_StormStrike's effect template.
 */
#include "spinner/STop.h"

namespace Zolva {

void STop::OnHitSpinner(Spinner&, Spinner*) {}

void Body_StormStrike::Reflect(engine::Reflector& r) {
    r("templateLightningStrike", templateLightningStrike);
}

}  // namespace Zolva
