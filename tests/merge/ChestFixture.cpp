#include "merge/ChestFixture.h"


namespace testing_support {

std::vector<std::string> ChestFixture::Objects() const {
    std::vector<std::string> out;
    for (const auto& row : grid().list2DSlots().listArrays)
        for (const auto& slot : row.listCells)
            if (Zolva::MergeGridObject* o = slot->gridObject())
                out.push_back(std::string(Zolva::ToString(o->family())) + ":" + std::to_string(o->tier()));
    return out;
}

void ChestFixture::FillGridLeaving(int freeCells) {
    int free = 0;
    for (const auto& row : grid().list2DSlots().listArrays)
        for (const auto& slot : row.listCells) free += slot->IsEmpty();
    for (; free > freeCells; --free) grid().Add(Zolva::MergeFamily::MergeLevelUp, 2);
}

}  // namespace testing_support
