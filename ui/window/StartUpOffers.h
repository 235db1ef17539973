#pragma once
// What the window offers once it is first shown, with an open database: to
// resume the timed entry of today named in the recovery file; otherwise
// the hint at files waiting in the import folder and, with neither a site
// nor a pilot, the first-run wizard. While an entry waits to be resumed
// neither the hint nor the wizard is offered.

#include <functional>

class IPageHost;

// offerWizard starts the first-run wizard (after its short delay).
void MakeStartUpOffers(IPageHost& window, const std::function<void()>& offerWizard);
