// Places the four corner markers (this object's children) around the garage's merge grid.
#pragma once

#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class MergeGrid;

class GridCorners : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(GridCorners)

    engine::Ref<MergeGrid> mergeGrid;

    void Reflect(engine::Reflector& r) override;

    // Child 0 at cell (0, 0), 1 at (W-1, 0), 2 at (0, H-1), 3 at (W-1, H-1).
    void SetCorners();
    void _SetCorner(engine::Transform& corner, int posX, int posY);

protected:
    void Start() override { SetCorners(); }
};

}  // namespace Zolva
