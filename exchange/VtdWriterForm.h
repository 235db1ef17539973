#pragma once
// A reader for exactly the form ExportAsXML writes (and the forms of XML
// close to it: any blanks and line breaks between elements, the attributes
// in any order, empty elements, texts with the predefined entities, CDATA
// sections), several times as fast as QXmlStreamReader on the same file.
// It reads only what it can vouch for: at anything else (a comment, a
// declaration of entities, a character reference, an element it does not
// expect, a text past its field's limit, broken UTF-8, a file cut off) it
// stops with Unknown, and the caller reads the file with QXmlStreamReader
// instead, which knows every form of XML and words every damage with its
// position. Whatever it reads up to there is what QXmlStreamReader reads
// (a differential test holds the two against each other over the fuzz
// corpus and the hostile files).

#include <QByteArray>

#include "exchange/VtdElementReader.h"

class QIODevice;

class TVtdWriterForm {
public:
    enum class TStep {
        Entry,    // one more "Eintrag" appended to the part
        End,      // the root closed and nothing but blanks after it
        Unknown,  // a form this reader does not vouch for: read the file otherwise
    };

    // Reads the device from where it stands (the start of the file).
    explicit TVtdWriterForm(QIODevice& device);

    // Appends the next entry's texts to part.Text and the entry to
    // part.Eintraege. After Unknown, part holds nothing of that entry.
    TStep Next(TVtdPart& part);

    // Bytes of the file read and found to be of the writer's form so far.
    qint64 Read() const { return fRead; }
    // Whether an entry that ends at byte end of the file may be handed
    // over already. QXmlStreamReader decodes the file in blocks and drops a
    // block with bytes that are no UTF-8 as a whole: it gives no entry that
    // ends shortly before such a block. So an entry goes only once the file
    // is known to be good well past it.
    bool Vouches(qint64 end) const;

private:
    enum class TParse { Ok, NeedMore, Unknown };

    TParse Prolog(const char*& p, const char* end);
    TParse Eintrag(const char*& p, const char* end, TVtdPart& part, TVtdEintrag& eintrag);
    TParse Field(const char*& p, const char* end, TVtdPart& part, TVtdEintrag& eintrag);
    // More of the file into the buffer; false at its end or when an entry
    // would need more than any real one does.
    bool Fill();
    // Counts the line breaks of what was read up to p and drops it.
    void Consume(const char* p);

    QIODevice& fDevice;
    QByteArray fBuffer;
    qsizetype fPos = 0;
    qint64 fLine = 1;
    qint64 fRead = 0;
    qsizetype fBlanks = 0;  // the run of blanks between elements read so far
    bool fAtEnd = false;
    enum class TState { Prolog, Root, Done } fState = TState::Prolog;
};
