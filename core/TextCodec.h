#pragma once
// Text files that other programs or older installations wrote, and text
// files this program writes for them.

#include <QByteArray>
#include <QString>

// UTF-8 when the bytes are valid UTF-8, else the Western 8-bit code page
// (windows-1252).
QString DecodeUtf8OrAnsi(const QByteArray& bytes);

// A text file as an editor or a spreadsheet may have saved it: by its
// byte-order mark (UTF-8, UTF-16 or UTF-32) when it has one, as UTF-16 when
// every other byte of its start is NUL, else as DecodeUtf8OrAnsi. The mark
// itself is not part of the text.
QString DecodeTextFile(const QByteArray& bytes);

// The bytes of a text file for older installations and other programs:
// windows-1252 when every character has a place there, which they all
// read; otherwise UTF-8 behind a byte-order mark, so that no character is
// lost (a windows-1252 writer would put control bytes in their place).
QByteArray EncodeAnsiOrUtf8(const QString& text);
