// Display of whole numbers: ordinals ("21st") and compact counts ("1.5K").
#pragma once

#include <string>

namespace Zolva {

class ZolvaIntegerExtensions {
public:
    // The number with its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 112th.
    static std::string ToStringWithSuffix(int num);
    // Below 1000 in full; above, one decimal (truncated, ".0" dropped) and K, M or B:
    // 999 -> "999", 1500 -> "1.5K", 1999 -> "1.9K", 2000000 -> "2M". Negative numbers keep their sign.
    static std::string ToDisplay(int num);
};

}  // namespace Zolva
