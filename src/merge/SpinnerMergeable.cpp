/*
 * Adds a spinner visual and a family selection button to the mergeable grid object.
 * CreateObjectVisual prepares the spinner for display, and a click on the button hands this
 * object's family to the merge controller and hides the panel.
 */
#include "merge/SpinnerMergeable.h"

#include "custom/GarageManager.h"
#include "engine/ui/Button.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "merge/MergeDemoScript.h"
#include "spinner/Spinner.h"

namespace Zolva {

void SpinnerMergeable::Reflect(engine::Reflector& r) {
    MergeGridObjectMergeable::Reflect(r);
    r("_btnSelectFamily", _btnSelectFamily);
    r("_canvasSelectFamily", _canvasSelectFamily);
}

void SpinnerMergeable::Awake() {
    MergeGridObjectMergeable::Awake();
    if (_btnSelectFamily != nullptr) _btnSelectFamily->onClick.AddListener(*this, [this] { _OnSelectFamily(); });
}

void SpinnerMergeable::_OnSelectFamily() {
    MergeDemoScript* merge = MergeDemoScript::Of(GAME);
    if (!merge) {
        GetLog().Error("SpinnerMergeable : select family found no merge controller");
        return;
    }
    // Written before the refresh, so that the best spinner is looked up with the new choice in
    // place. Without a controller the panel stays open.
    merge->selectedFamily = _family;
    merge->RefreshBestSpinner();
    EnableSelectFamilyOption(false);
}

engine::GameObject* SpinnerMergeable::CreateObjectVisual(int tier) {
    engine::GameObject* visual = MergeGridObjectMergeable::CreateObjectVisual(tier);
    if (!visual) return nullptr;
    auto* s = visual->GetComponent<Spinner>();
    if (!s) {
        // A visual without a spinner is still returned and used. The name printed is that of the
        // visual attached so far, if there is one, since the new one is attached by the caller.
        GetLog().Warning(name() + " has not spinner." + (visualObject() ? visualObject()->name() : ""));
        return visual;
    }
    s->canSwitchBackToPhysicalMode = false;
    s->SetDisplayMode(true);
    // Copies the family as it is now, so SetFamily has to come before this call.
    s->family = _family;
    return &s->gameObject();
}

void SpinnerMergeable::EnableSelectFamilyOption(bool value) {
    if (_canvasSelectFamily != nullptr) _canvasSelectFamily->gameObject().SetActive(value);
}

Spinner* SpinnerMergeable::spinner() const {
    // Looked up on each call, so the result follows a replaced visual and is null before one is
    // attached.
    engine::GameObject* visual = visualObject();
    return visual ? visual->GetComponent<Spinner>() : nullptr;
}

}  // namespace Zolva
