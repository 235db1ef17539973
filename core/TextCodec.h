#pragma once
// Files that other programs or older installations wrote: UTF-8 when the
// bytes are valid UTF-8, else the Western 8-bit code page (windows-1252).

#include <QByteArray>
#include <QString>

QString DecodeUtf8OrAnsi(const QByteArray& bytes);
