/*
 * Holds the one process-wide slot through which the exchange layer installs the archive services
 * and the core fetches them.
 */
#include "core/SafetyCopyServices.h"

#include "core/ServiceSlot.h"

namespace {

TServiceSlot<ISafetyCopyServices> gServices;

}  // namespace

std::shared_ptr<ISafetyCopyServices> SetSafetyCopyServices(std::shared_ptr<ISafetyCopyServices> services) {
    return gServices.Set(std::move(services));
}

std::shared_ptr<ISafetyCopyServices> SafetyCopyServices() {
    return gServices.Get();
}
