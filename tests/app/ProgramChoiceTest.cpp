// The launcher's choice of program, held to the table of switches: a
// switch added to the table without the launcher knowing it would start
// the window for a batch run.

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "app/launch/ProgramChoice.h"
#include "core/CommandLine.h"

namespace {

// Expected program for a table entry's needs: Nothing and Core give Batch, Gui gives Report, and
// Window, like any value the switch does not list, falls through to Window.
TProgram programOfNeeds(TRunNeeds needs) {
    switch (needs) {
        case TRunNeeds::Nothing:
        case TRunNeeds::Core:
            return TProgram::Batch;
        case TRunNeeds::Gui:
            return TProgram::Report;
        case TRunNeeds::Window:
            break;
    }
    return TProgram::Window;
}

// Builds an argv from the arguments' local 8-bit bytes; bytes keeps those encodings alive while
// ProgramFor reads the pointers. No null pointer is appended, so ProgramFor is bounded by the
// count alone.
TProgram chosen(const QStringList& arguments) {
    std::vector<QByteArray> bytes;
    for (const QString& a : arguments) bytes.push_back(a.toLocal8Bit());
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes) argv.push_back(b.constData());
    return ProgramFor(int(argv.size()), argv.data());
}

}  // namespace

TEST(ProgramChoiceTest, EverySwitchStartsTheProgramItsTableEntryNeeds) {
    // Edge cases: no switch, an unknown switch, one without its dash, a file name, an empty first
    // argument, a switch with extra letters, and a repeated switch.
    QList<QStringList> cases = {{},        {"--user-data"}, {"-xml"},  {"pdf"},
                                {"a.vtd"}, {"", "-csv"},    {"-csvx"}, {"--user-data", "--user-data"}};
    // Each table switch by name and, when non-empty, by alias, as written and in upper case,
    // placed before a date, after another switch and before it.
    for (const TSwitchDef& s : Switches())
        for (const char* name : {s.Name, s.Alias})
            if (*name)
                for (const QString& spelled : {QString::fromLatin1(name), QString::fromLatin1(name).toUpper()})
                    cases << QStringList{spelled, "01.05.2026"} << QStringList{"--user-data", spelled}
                          << QStringList{spelled, "--user-data"};
    for (QStringList arguments : cases) {
        arguments.prepend(QStringLiteral("vantrelo"));
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        // The expectation comes from the table's own needs for the same arguments, so a new table
        // entry is checked without touching this test.
        EXPECT_EQ(int(chosen(arguments)), int(programOfNeeds(RunNeedsOf(arguments))));
    }
}
