#include "core/ImportServices.h"

#include <atomic>

namespace {

// Installed once at start, read by every import (also on worker threads).
std::atomic<std::shared_ptr<IImportServices>> gServices;

}  // namespace

std::shared_ptr<IImportServices> SetImportServices(std::shared_ptr<IImportServices> services) {
    return gServices.exchange(std::move(services));
}

std::shared_ptr<IImportServices> ImportServices() {
    return gServices.load();
}
