/*
 * Registers the toolkit's components, and its configuration as a data type, with the given engine.
 * The includes above supply the full class definitions that the Register templates are given, so a
 * new component needs both its header there and a line in the list.
 */
#include "services/ServiceTypes.h"

#include "engine/app/Engine.h"
#include "services/ABTestingManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FBManager.h"
#include "services/GdprManager.h"
#include "services/I18nElement.h"
#include "services/I18nManager.h"
#include "services/I18nResourcesManager.h"
#include "services/MmpManager.h"
#include "services/NoInternetManager.h"
#include "services/PushNotificationManager.h"
#include "services/RateManager.h"
#include "services/RequestManager.h"
#include "services/SettingManager.h"
#include "services/VibrationManager.h"
#include "services/ZolvaConfig.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"
#include "services/sdk/LocalAdNetwork.h"

namespace Zolva::GameUtils {

void RegisterServiceTypes(engine::Engine& engine) {
    engine::ComponentRegistry& c = engine.components;
    c.Register<ZolvaManager>();
    c.Register<ZolvaDataManager>();
    c.Register<ABTestingManager>();
    c.Register<AdsManager>();
    c.Register<LocalAdNetwork>();
    c.Register<AnalyticsManager>();
    c.Register<FBManager>();
    c.Register<GdprManager>();
    c.Register<I18nManager>();
    c.Register<I18nResourcesManager>();
    c.Register<I18nElement>();
    c.Register<MmpManager>();
    // The base provider is a concrete class whose calls do nothing, so it can be registered
    // itself. LocalMmpManager cannot be created, because _Token and _SdkName are pure virtual;
    // only its two final subclasses are listed.
    c.Register<MmpBaseManager>();
    c.Register<MmpPrimaryManager>();
    c.Register<MmpSecondaryManager>();
    c.Register<NoInternetManager>();
    c.Register<PushNotificationManager>();
    c.Register<RateManager>();
    c.Register<RequestManager>();
    c.Register<SettingManager>();
    c.Register<VibrationManager>();
    // Goes to the resources rather than the component registry, as ZolvaConfig is registered as
    // data.
    engine.resources.RegisterDataType<ZolvaConfig>();
}

}  // namespace Zolva::GameUtils
