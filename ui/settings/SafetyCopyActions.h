#pragma once
// The menu's "Datensicherung" and "Sicherung wiederherstellen", each a job
// (JobControl.h), so nothing else works on the data meanwhile.
//
// "Datensicherung" makes a safety copy into "Sicherung" of the working
// folder and says where it went. "Sicherung wiederherstellen" lets the user
// pick a copy, unpacks and checks it, says what it holds and asks, No
// being the default; a damaged or foreign file is refused with its reason
// and changes nothing. On Yes the data is copied aside, the restore is
// decided, and the window asks to be made anew: the start that follows
// puts the copy in place before anything opens the data
// (core/SafetyCopyRestore.h says why it goes that way).

#include <QObject>

class IPageHost;
struct TSafetyCopyContents;

class TSafetyCopyActions : public QObject {
    Q_OBJECT
public:
    TSafetyCopyActions(IPageHost& host, QObject* parent);

    void MakeSafetyCopyClick();
    void RestoreClick();

signals:
    // A restore is decided: the program is to start anew on the data.
    void RestartRequested();

private:
    bool ConfirmRestore(const TSafetyCopyContents& contents) const;

    IPageHost& fHost;
};
