#include "ui/window/CheckInQuestion.h"

#include "core/CheckInWarnings.h"
#include "core/Prompter.h"

bool MayCheckIn(TVantrelo& vantrelo, const TVantreloEintrag& eintrag) {
    QStringList questions;
    // A lookup that fails asks nothing: the save tries, and tells its own failure.
    CheckInQuestions(vantrelo, eintrag, questions);
    const std::shared_ptr<TPrompter> prompter = Prompter();
    for (const QString& question : std::as_const(questions))
        if (!prompter->question(question, false, TDialogKind::Warning))
            return false;
    return true;
}
