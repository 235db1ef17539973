#include "core/ExportServices.h"

#include <mutex>

namespace {

std::mutex gServicesMutex;
std::shared_ptr<IExportServices> gServices;

}  // namespace

std::shared_ptr<IExportServices> SetExportServices(std::shared_ptr<IExportServices> services) {
    std::lock_guard lock(gServicesMutex);
    std::swap(gServices, services);
    return services;
}

std::shared_ptr<IExportServices> ExportServices() {
    std::lock_guard lock(gServicesMutex);
    return gServices;
}
