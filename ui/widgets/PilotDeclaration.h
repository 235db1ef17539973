#pragma once
// The declaration a pilot signs, shown on the signature and the pilot page.

#include <QString>

// The five lines, each translated on its own from its German source, so no
// text drifts through a chain of language switches.
QString PilotDeclarationText();
