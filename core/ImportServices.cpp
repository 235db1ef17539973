#include "ImportServices.h"

#include <mutex>

namespace {

std::mutex gServicesMutex;
std::shared_ptr<IImportServices> gServices;

}  // namespace

void SetImportServices(std::shared_ptr<IImportServices> services) {
    std::lock_guard lock(gServicesMutex);
    gServices = std::move(services);
}

std::shared_ptr<IImportServices> ImportServices() {
    std::lock_guard lock(gServicesMutex);
    return gServices;
}
