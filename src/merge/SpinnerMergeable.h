// A mergeable grid object whose visual is a spinner in display-only mode, with a small button
// that makes its family the one whose best spinner the player fights with.
#pragma once

#include "merge/MergeGridObject.h"

namespace engine {
class Button;
}

namespace Zolva {

class Spinner;

class SpinnerMergeable : public MergeGridObjectMergeable {
public:
    ENGINE_COMPONENT(SpinnerMergeable)

    engine::Ref<engine::Button> _btnSelectFamily;
    engine::Ref<engine::Transform> _canvasSelectFamily;  // the panel holding the button; may be empty

    void Reflect(engine::Reflector& r) override;

    engine::GameObject* CreateObjectVisual(int tier) override;
    void EnableSelectFamilyOption(bool value);
    // The spinner of the visual, or nullptr.
    Spinner* spinner() const;

protected:
    void Awake() override;

private:
    void _OnSelectFamily();
};

}  // namespace Zolva
