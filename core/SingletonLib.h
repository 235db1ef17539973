#pragma once
// Program-wide single instances, created on first use and freed together
// when the program ends. The register owns every instance except itself,
// so ending the program releases what they hold (the single-instance lock).

#include <memory>
#include <vector>

// Common base so the register can own instances of any singleton class.
class TSingletonObject {
public:
    virtual ~TSingletonObject() = default;
    TSingletonObject(const TSingletonObject&) = delete;
    TSingletonObject& operator=(const TSingletonObject&) = delete;

protected:
    TSingletonObject() = default;
};

// Hands a new instance to its owner: the register keeps every singleton but
// itself, which belongs to the program-end clean-up.
void RegisterSingleton(std::unique_ptr<TSingletonObject> instance);
// Frees the register and with it every registered singleton; a later
// Current() starts afresh. Runs by itself when the program ends.
void FreeSingletons();

// T derives from TSingletonClass<T> and provides
//   static std::unique_ptr<T> CreateSingleton();
// Current() is for the main thread only: the lazy creation takes no lock.
template <class T>
class TSingletonClass : public TSingletonObject {
public:
    static T& Current() {
        if (!s_instance) {
            std::unique_ptr<T> created = T::CreateSingleton();
            s_instance = created.get();
            RegisterSingleton(std::move(created));
        }
        return *s_instance;
    }

protected:
    TSingletonClass() = default;
    ~TSingletonClass() override {
        if (s_instance == this)
            s_instance = nullptr;
    }

private:
    static inline T* s_instance = nullptr;
};

class TSingletonRegister : public TSingletonClass<TSingletonRegister> {
public:
    static std::unique_ptr<TSingletonRegister> CreateSingleton();
    ~TSingletonRegister() override;

    void Add(std::unique_ptr<TSingletonObject> instance);
    int Count() const { return int(FRegisterList.size()); }
    bool Holds(const TSingletonObject* instance) const;

private:
    TSingletonRegister() = default;
    std::vector<std::unique_ptr<TSingletonObject>> FRegisterList;
};
