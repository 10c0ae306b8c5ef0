// Display of a duration in seconds as minutes and seconds.
#pragma once

#include <string>

namespace Zolva {

class ZolvaFloatExtensions {
public:
    // Whole seconds as "mm:ss", each at least two digits; minutes do not wrap (3600 is "60:00").
    // The fraction is dropped; a negative or not-a-number duration shows as "00:00".
    static std::string ToStringTime(float that);
};

}  // namespace Zolva
