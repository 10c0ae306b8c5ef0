/*
 * Formats a stored reward for messages, giving its family both by name and by number.
 */
#include "merge/ObjectStoredInChest.h"

namespace Zolva {

std::string Describe(const ObjectStoredInChest& entry) {
    return std::string(entry.isBubble ? "bubble of " : "") + ToString(entry.family) + " (" +
           std::to_string(static_cast<int>(entry.family)) + ") tier " + std::to_string(entry.tier);
}

}  // namespace Zolva
