#include "ExportServices.h"

#include <mutex>

namespace {

std::mutex gServicesMutex;
std::shared_ptr<IExportServices> gServices;

}  // namespace

void SetExportServices(std::shared_ptr<IExportServices> services) {
    std::lock_guard lock(gServicesMutex);
    gServices = std::move(services);
}

std::shared_ptr<IExportServices> ExportServices() {
    std::lock_guard lock(gServicesMutex);
    return gServices;
}
