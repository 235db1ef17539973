#pragma once
// Texts made of captions and data, whose captions follow a change of
// language while their data stays as written.

#include <QList>
#include <QString>

class QObject;

// One part of a text made of captions and data ("Pilot" and " (7):").
struct TTextPart {
    QString text;
    // A German text, shown in the active language; otherwise data, as written.
    bool caption = false;

    static TTextPart Caption(const QString& german) { return {german, true}; }
    static TTextPart Data(const QString& data) { return {data, false}; }
};
using TTextParts = QList<TTextPart>;

// Sets the "text" of object to the parts, the captions in the active
// language. A change of language makes the text anew from the same parts
// (the translator cannot take a caption out of its data), until the object
// is given another text. UI thread only.
void SetComposedText(QObject* object, const TTextParts& parts);
// The parts as one text, the captions in the active language.
QString ComposeText(const TTextParts& parts);
