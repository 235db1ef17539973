// Remark texts go into an entry's note and come out as whole lines.

#include <gtest/gtest.h>

#include "NoteLines.h"

TEST(NoteLinesTest, ARemarkTextTogglesAsAWholeLine) {
    const struct {
        const char* notes;
        const char* text;
        const char* expected;
    } cases[] = {
        {"", "Regen", "Regen"},
        {"Regen", "Regen", ""},
        {"D-MXYZ", "Regen", "Regen\nD-MXYZ"},
        {"Regen\nD-MXYZ", "Regen", "D-MXYZ"},
        // Typed by the user: never cut into.
        {"Regenbogen am Abend", "Regen", "Regen\nRegenbogen am Abend"},
        {"Regen\nRegenbogen am Abend", "Regen", "Regenbogen am Abend"},
        // Twice in the note: one pick takes both.
        {"Regen\nD-MXYZ\nRegen", "Regen", "D-MXYZ"},
        // A blank typed around it, and CR LF as stored.
        {"Regen \r\nD-MXYZ", "Regen", "D-MXYZ"},
        {"  \nRegen\n", "Regen", ""},
    };
    for (const auto& c : cases) {
        const QString once = ToggleNoteLine(QString::fromUtf8(c.notes), QString::fromUtf8(c.text));
        EXPECT_EQ(once, QString::fromUtf8(c.expected)) << c.notes;
    }
    // Picked twice, the note is as before (or empty when it was).
    for (const char* notes : {"", "D-MXYZ", "Regenbogen"})
        EXPECT_EQ(ToggleNoteLine(ToggleNoteLine(QString::fromUtf8(notes), "Regen"), "Regen"), QString::fromUtf8(notes));
}
