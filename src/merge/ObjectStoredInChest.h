// What the reward chests hold: one object to be delivered onto the merge grid (family, tier,
// and whether it arrives as a bubble), and the stored list of them, kept as compact JSON in the
// preference store so that rewards outlive the program.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Reflector.h"
#include "merge/MergeFamily.h"

namespace Zolva {

struct ObjectStoredInChest {
    int tier = 0;
    MergeFamily family = MergeFamily::None;
    bool isBubble = false;

    void Reflect(engine::Reflector& r) {
        r("tier", tier);
        r("family", family);
        r("isBubble", isBubble);
    }
    friend bool operator==(const ObjectStoredInChest&, const ObjectStoredInChest&) = default;
};

// "SpinnerNeutral (2) tier 0", or "bubble of ..." for messages.
std::string Describe(const ObjectStoredInChest& entry);

struct ChestSave {
    std::vector<ObjectStoredInChest> listObjects;

    void Reflect(engine::Reflector& r) { r("listObjects", listObjects); }
};

}  // namespace Zolva
