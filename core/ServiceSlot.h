#pragma once
// Where the exchange layer installs the services the core drives: one
// shared pointer behind a mutex, so that a worker thread holds the services
// it took for as long as it uses them, even while a test installs others.

#include <memory>
#include <mutex>
#include <utility>

template <class TService>
class TServiceSlot {
public:
    // Returns the services it replaces.
    std::shared_ptr<TService> Set(std::shared_ptr<TService> services) {
        std::lock_guard lock(fMutex);
        std::swap(fServices, services);
        return services;
    }
    std::shared_ptr<TService> Get() const {
        std::lock_guard lock(fMutex);
        return fServices;
    }

private:
    mutable std::mutex fMutex;
    std::shared_ptr<TService> fServices;
};
