// Local notifications: this platform has none, so deleting one does nothing and the status
// the analytics session reports is empty.
#pragma once

#include <string>

#include "services/BaseManager.h"

namespace Zolva::GameUtils {

class PushNotificationManager : public BaseManager {
public:
    ENGINE_COMPONENT(PushNotificationManager)

    void DeleteNotification(const std::string& /*key*/) {}
    std::string GetStatus() const { return ""; }
};

}  // namespace Zolva::GameUtils
