// A simple part carousel: three folders of part models (tops, cores, bases) cycled with left and
// right buttons, wrapping at both ends, and assembled into a spinner on request.
#pragma once

#include "framework/ZolvaBehaviour.h"

namespace engine {
class CanvasGroup;
}

namespace Zolva {

class Spinner;

class Custom : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Custom)

    enum class Dir : int { Left = 0, Right = 1 };
    enum class Type : int { Top = 0, Core = 1, Base = 2 };

    engine::Ref<engine::Transform> tPartFolder;
    engine::Ref<engine::Transform> cPartFolder;
    engine::Ref<engine::Transform> bPartFolder;
    int tFolderPos = 0;  // index of the child shown in each folder
    int cFolderPos = 0;
    int bFolderPos = 0;
    int tCount = 0;  // child counts taken at initialisation
    int cCount = 0;
    int bCount = 0;
    engine::Ref<engine::CanvasGroup> uiCGroup;  // the carousel's buttons
    engine::Ref<Spinner> playerSpinner;         // the spinner the carousel assembles

    void Reflect(engine::Reflector& r) override;

    void Init();
    // Shows the child of `_folder` at `_partId` and hides the others.
    static void DisplayPart(int _partId, engine::Transform& _folder);
    void OnRotate(Dir dir, Type type);
    // The shown top, core and base become the spinner's body, core and tip.
    void PlayerBuildSpinner();
    void ToggleUI(bool _show);
    void Toggle() {}

    // Button handlers.
    void OnTLeft() { OnRotate(Dir::Left, Type::Top); }
    void OnTRight() { OnRotate(Dir::Right, Type::Top); }
    void OnCLeft() { OnRotate(Dir::Left, Type::Core); }
    void OnCRight() { OnRotate(Dir::Right, Type::Core); }
    void OnBLeft() { OnRotate(Dir::Left, Type::Base); }
    void OnBRight() { OnRotate(Dir::Right, Type::Base); }

protected:
    void OnEnable() override;

private:
    bool _initialised = false;
};

}  // namespace Zolva
