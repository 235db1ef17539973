/*
 * Keeps the installed services in one process-wide slot, which Set and Get both go through.
 */
#include "core/ExportServices.h"

#include "core/ServiceSlot.h"

namespace {

TServiceSlot<IExportServices> gServices;

}  // namespace

std::shared_ptr<IExportServices> SetExportServices(std::shared_ptr<IExportServices> services) {
    return gServices.Set(std::move(services));
}

std::shared_ptr<IExportServices> ExportServices() {
    return gServices.Get();
}
