/*
 * Formats the magnitude of a number and keeps its sign, so negative values follow the same rules
 * as positive ones.
 */
#include "util/ZolvaIntegerExtensions.h"

namespace Zolva {

std::string ZolvaIntegerExtensions::ToStringWithSuffix(int num) {
    // Widened before negating, because the lowest int has no positive counterpart in int.
    long long n = num < 0 ? -static_cast<long long>(num) : num;
    const char* suffix = "th";
    // Endings 11 to 13 keep "th": 112 leaves 12, while 121 leaves 21 and takes "st".
    if (n % 100 < 11 || n % 100 > 13) {
        switch (n % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(num) + suffix;
}

std::string ZolvaIntegerExtensions::ToDisplay(int num) {
    long long n = num < 0 ? -static_cast<long long>(num) : num;
    std::string sign = num < 0 ? "-" : "";
    if (n < 1000) return sign + std::to_string(n);
    struct Unit {
        long long size;
        const char* suffix;
    };
    // Largest first, since the first unit that fits wins: 1500000 skips B and gives 15 tenths of
    // M, "1.5M".
    static constexpr Unit kUnits[] = {{1000000000, "B"}, {1000000, "M"}, {1000, "K"}};
    for (const Unit& u : kUnits) {
        if (n < u.size) continue;
        long long tenths = n * 10 / u.size;  // truncated, so 999999 shows as 999.9K, never 1000K
        std::string text = std::to_string(tenths / 10);
        if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
        return sign + text + u.suffix;
    }
    return sign + std::to_string(n);
}

}  // namespace Zolva
