/*
 * Gives merge families their names from one table shared by ToString and EnumNames, whose numbers
 * must match the enum.
 */
#include "merge/MergeFamily.h"

namespace Zolva {

const char* ToString(MergeFamily family) {
    const engine::EnumInfo* info = engine::EnumNames<MergeFamily>::Get();
    const std::string* name = info->NameOf(static_cast<int>(family));
    // A value missing from the table gives a question mark, so callers need no null check.
    return name ? name->c_str() : "?";
}

}  // namespace Zolva

const engine::EnumInfo* engine::EnumNames<Zolva::MergeFamily>::Get() {
    static const EnumInfo info{"MergeFamily",
                               {{"None", 0}, {"SpinnerEnemy", 1}, {"SpinnerNeutral", 2}, {"MergeLevelUp", 3},
                                {"FragNeutral", 4}, {"FragBow", 15}, {"SpinnerBow", 16}, {"FragStorm", 25},
                                {"SpinnerStorm", 26}}};
    return &info;
}
