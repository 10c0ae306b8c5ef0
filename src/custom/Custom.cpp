/*
 * Lets the player step through the parts in three folders and build a spinner from the chosen
 * ones. Each folder's children are the choices, and a stored index per folder says which child is
 * active. OnRotate moves an index and DisplayPart applies it to the scene; PlayerBuildSpinner
 * later reads the same indices, so the two must stay in step.
 */
#include "custom/Custom.h"

#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

// The shown child of `folder` at `index`, or nullptr.
engine::GameObject* ShownPart(const engine::Ref<engine::Transform>& folder, int index) {
    engine::Transform* child = folder != nullptr ? folder->GetChild(index) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

void Custom::Reflect(engine::Reflector& r) {
    r("tPartFolder", tPartFolder);
    r("cPartFolder", cPartFolder);
    r("bPartFolder", bPartFolder);
    r("tFolderPos", tFolderPos);
    r("cFolderPos", cFolderPos);
    r("bFolderPos", bFolderPos);
    r("uiCGroup", uiCGroup);
    r("playerSpinner", playerSpinner);
}

void Custom::OnEnable() {
    // Only the first enable runs Init, so disabling and enabling the screen again keeps the
    // player's selection.
    if (_initialised) return;
    _initialised = true;
    Init();
}

void Custom::Init() {
    // Overwrites any positions loaded through Reflect, so the first part of each folder is the
    // starting choice.
    tFolderPos = cFolderPos = bFolderPos = 0;
    tCount = tPartFolder != nullptr ? tPartFolder->childCount() : 0;
    cCount = cPartFolder != nullptr ? cPartFolder->childCount() : 0;
    bCount = bPartFolder != nullptr ? bPartFolder->childCount() : 0;
    for (engine::Transform* folder : {tPartFolder.Get(), cPartFolder.Get(), bPartFolder.Get()})
        if (folder) DisplayPart(0, *folder);
}

void Custom::DisplayPart(int _partId, engine::Transform& _folder) {
    int i = 0;
    // Every child is set, not just the chosen one, so the previous part is switched off in the
    // same pass; an index matching no child hides them all.
    for (engine::Transform* child : _folder.children()) child->gameObject().SetActive(i++ == _partId);
}

void Custom::OnRotate(Dir dir, Type type) {
    int* position = nullptr;
    engine::Transform* folder = nullptr;
    switch (type) {
        case Type::Top:
            position = &tFolderPos, folder = tPartFolder.Get();
            break;
        case Type::Core:
            position = &cFolderPos, folder = cPartFolder.Get();
            break;
        case Type::Base:
            position = &bFolderPos, folder = bPartFolder.Get();
            break;
    }
    if (!position || !folder) return;
    // Wraps on the folder's current child count.
    const int count = folder->childCount();
    // With three children, Right from index 2 reaches 3 and wraps to 0, and the other direction
    // from 0 reaches -1 and wraps to 2.
    if (dir == Dir::Right) {
        if (++*position >= count) *position = 0;
    } else if (--*position < 0) {
        *position = count - 1;
    }
    DisplayPart(*position, *folder);
}

void Custom::PlayerBuildSpinner() {
    engine::GameObject* body = ShownPart(tPartFolder, tFolderPos);
    engine::GameObject* core = ShownPart(cPartFolder, cFolderPos);
    engine::GameObject* tip = ShownPart(bPartFolder, bFolderPos);
    // All three parts are required: if one is absent the spinner is left untouched rather than
    // partly built.
    if (playerSpinner == nullptr || !body || !core || !tip) {
        GetLog().Warning("Custom : PlayerBuildSpinner needs the spinner and a shown part in each folder");
        return;
    }
    playerSpinner->BuildSpinner(engine::ObjectTemplate(*body), engine::ObjectTemplate(*core),
                                engine::ObjectTemplate(*tip));
    GetLog().Info("bvm");
}

void Custom::ToggleUI(bool _show) {
    if (uiCGroup == nullptr) return;
    // Hides through alpha and interactability without deactivating the object here.
    uiCGroup->SetAlpha(_show ? 1.0f : 0.0f);
    uiCGroup->SetInteractable(_show);
}

}  // namespace Zolva
