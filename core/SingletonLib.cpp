#include "core/SingletonLib.h"

#include <algorithm>

namespace {
// The register itself; destroyed as the last step of the program's end.
std::unique_ptr<TSingletonRegister>& registerHolder() {
    static std::unique_ptr<TSingletonRegister> holder;
    return holder;
}
}  // namespace

void RegisterSingleton(std::unique_ptr<TSingletonObject> instance) {
    if (auto* reg = dynamic_cast<TSingletonRegister*>(instance.get())) {
        instance.release();
        registerHolder().reset(reg);
        return;
    }
    TSingletonRegister::Current().Add(std::move(instance));
}

void FreeSingletons() {
    registerHolder().reset();
}

std::unique_ptr<TSingletonRegister> TSingletonRegister::CreateSingleton() {
    return std::unique_ptr<TSingletonRegister>(new TSingletonRegister());
}

TSingletonRegister::~TSingletonRegister() {
    // Newest first, so a singleton that uses an older one outlives nothing it needs.
    while (!FRegisterList.empty()) FRegisterList.pop_back();
}

void TSingletonRegister::Add(std::unique_ptr<TSingletonObject> instance) {
    FRegisterList.push_back(std::move(instance));
}

bool TSingletonRegister::Holds(const TSingletonObject* instance) const {
    return std::any_of(FRegisterList.begin(), FRegisterList.end(),
                       [instance](const auto& p) { return p.get() == instance; });
}
