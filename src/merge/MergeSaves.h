// The grid's saved record, stored as compact JSON in the preference store: one row per grid
// row, one element per cell, members in declaration order, families as integers.
#pragma once

#include "engine/scene/Reflector.h"
#include "merge/Matrix2D.h"
#include "merge/MergeFamily.h"

namespace Zolva {

struct MergeObjectSave {
    int tier = 0;
    MergeFamily famillyType = MergeFamily::None;  // None: nothing to restore

    void Reflect(engine::Reflector& r) {
        r("tier", tier);
        r("famillyType", famillyType);
    }
};

struct MergeSlotSave {
    bool isEmpty = true;
    MergeObjectSave objectSave;

    void Reflect(engine::Reflector& r) {
        r("isEmpty", isEmpty);
        r("objectSave", objectSave);
    }
};

struct MergeGridSave {
    Matrix2D<MergeSlotSave> matrixSave;

    void Reflect(engine::Reflector& r) { r("matrixSave", matrixSave); }
};

}  // namespace Zolva
