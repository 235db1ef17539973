#include "ImportServices.h"

#include <atomic>

namespace {

// Installed once at start, read by every import (also on worker threads).
std::atomic<std::shared_ptr<IImportServices>> gServices;

}  // namespace

void SetImportServices(std::shared_ptr<IImportServices> services) {
    gServices.store(std::move(services));
}

std::shared_ptr<IImportServices> ImportServices() {
    return gServices.load();
}
