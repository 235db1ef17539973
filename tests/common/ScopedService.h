#pragma once
// Replaces one of the program's installable services for the life of this
// object, and puts the one before back when it goes. Install is the
// service's setter, which returns the service it replaces: SetPrompter,
// SetExportServices, SetImportServices, SetMailHandOff,
// SetExportServerClientFactory, SetLanguageMessageHandler,
// SetFormItemTranslator or SetThreadStarter.
//
//   TScopedService<SetExportServices> services(std::make_shared<TRecording>());

#include <type_traits>
#include <utility>

template <auto Install>
class TScopedService {
    template <typename Result, typename Argument>
    static Argument ArgumentOf(Result (*)(Argument));

public:
    using TValue = std::decay_t<decltype(ArgumentOf(Install))>;

    explicit TScopedService(TValue value) : fPrevious(Install(std::move(value))) {}
    ~TScopedService() { Install(std::move(fPrevious)); }
    TScopedService(const TScopedService&) = delete;
    TScopedService& operator=(const TScopedService&) = delete;

    // The service that is back once this object goes.
    const TValue& Previous() const { return fPrevious; }

private:
    TValue fPrevious;
};
