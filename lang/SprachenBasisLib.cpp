#include "lang/SprachenBasisLib.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <vector>

#include "lang/AddedTexts.h"

namespace {

std::mutex gMessageMutex;
TLanguageMessageHandler gMessageHandler;

void ShowLanguageMessage(const QString& text) {
    TLanguageMessageHandler handler;
    {
        std::lock_guard lock(gMessageMutex);
        handler = gMessageHandler;
    }
    if (handler)
        handler(text);
    else
        qWarning().noquote() << text;
}

// Legacy custom files and the template use the Western 8-bit code page.
constexpr const char* kAnsiCodePage = "windows-1252";

bool IsBlankLine(const QString& line) {
    for (const QChar c : line) {
        if (c.unicode() > 0x20)
            return false;
    }
    return true;
}

}  // namespace

TLanguageMessageHandler SetLanguageMessageHandler(TLanguageMessageHandler handler) {
    std::lock_guard lock(gMessageMutex);
    std::swap(gMessageHandler, handler);
    return handler;
}

TSprachValues::TSprachValues()
    : quelle(GetDeutscheVorlage()),
      slTranslate(std::make_shared<const TTranslationPairs>()),
      fFromGerman(std::make_shared<const TTranslationPairs>()) {}

QStringList TSprachValues::TextTableFromRows(std::span<const char* const, RowCount> rows) {
    QStringList list;
    list.reserve(RowCount);
    for (const char* row : rows) list.append(QString::fromUtf8(row));
    return list;
}

QStringList TSprachValues::GetBuiltinList(TAppLanguage language) {
    switch (language) {
        case TAppLanguage::de:
            return GetDeutscheVorlage();
        case TAppLanguage::en:
            return GetEnglisch();
        case TAppLanguage::es:
            return GetSpanisch();
        case TAppLanguage::it:
            return GetItalienisch();
        case TAppLanguage::ca:
            return GetKatalanisch();
        case TAppLanguage::custom:
            break;
    }
    return {};
}

QStringList TSprachValues::ListOf(TAppLanguage language) const {
    return language == TAppLanguage::custom ? GetExterneSprache() : GetBuiltinList(language);
}

QString TSprachValues::GetCustomFileName() const {
    const QDir folder(fAppPath.isEmpty() ? QDir::currentPath() : fAppPath);
    return folder.filePath(QString::fromLatin1(CustomFileName));
}

std::shared_ptr<const TTranslationPairs> TSprachValues::Pairs() const {
    std::lock_guard lock(fPairsMutex);
    return slTranslate;
}

std::shared_ptr<const TTranslationPairs> TSprachValues::FromGermanPairs() const {
    std::lock_guard lock(fPairsMutex);
    return fFromGerman;
}

QStringList TSprachValues::Translate() const {
    return Pairs()->Lines();
}

bool TSprachValues::CheckFileOk(QStringList& sl) const {
    sl.removeIf(IsBlankLine);
    if (sl.size() > RowCount) {
        ShowLanguageMessage(QStringLiteral("File not OK, contains more than %1 lines").arg(RowCount));
        return false;
    }
    return true;
}

bool TSprachValues::LoadCustomFile(QStringList& sl) const {
    return ReadCustomFile(sl) && CheckFileOk(sl);
}

bool TSprachValues::ReadCustomFile(QStringList& sl) const {
    QFile file(GetCustomFileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder ansi(kAnsiCodePage);
        if (!ansi.isValid())
            return false;
        text = ansi.decode(bytes);
        if (ansi.hasError())
            return false;
    }
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    sl = text.split(lineBreak);
    sl.removeIf(IsBlankLine);
    return true;
}

QStringList TSprachValues::GetExterneSprache() const {
    QStringList lines;
    if (!QFileInfo::exists(GetCustomFileName()) || !LoadCustomFile(lines))
        return {};
    return CustomTexts(lines);
}

QStringList TSprachValues::EditableCustomTexts() const {
    QStringList lines;
    if (!QFileInfo::exists(GetCustomFileName()) || !ReadCustomFile(lines))
        return {};
    CheckFileOk(lines);
    return CustomTexts(lines);
}

QStringList TSprachValues::CustomTexts(const QStringList& lines) {
    const QStringList german = GetDeutscheVorlage();
    const QList<int> rows = RowsByGermanText(lines, german);
    int chained = 0;
    int inPlace = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (rows.at(i) >= 0)
            ++chained;
        if (i < german.size() && lines.at(i).startsWith(german.at(i) + u'='))
            ++inPlace;
    }
    // By position when the German texts place no more lines than the
    // positions do (a file of other German texts, or none), unless the file
    // is too long for its positions.
    if (chained < inPlace || chained == 0 || (chained == inPlace && lines.size() <= RowCount))
        return TextsByPosition(lines);

    QStringList texts(RowCount);
    int row = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (rows.at(i) >= 0) {
            row = rows.at(i);
            texts[row] = line.mid(german.at(row).size() + 1);
        } else if (row >= 0 && !line.contains(u'=')) {
            // A line break that got into the translation above.
            texts[row] += u' ' + line;
        }
        // Any other line (an extra, a repeated one) belongs to no row.
    }
    return texts;
}

QList<int> TSprachValues::RowsByGermanText(const QStringList& lines, const QStringList& german) {
    QHash<QString, QList<int>> rowsOf;
    for (int row = 0; row < german.size(); ++row) rowsOf[german.at(row)].append(row);
    // The longest chain of lines whose German texts name rising rows, found
    // as the longest rising sequence of their rows: a German text of several
    // rows ("Pilot") goes to the row that lets most other lines keep theirs.
    struct TLink {
        qsizetype line;
        int row;
        qsizetype before;  // the link before it in its chain, -1 for none
    };
    std::vector<TLink> links;
    std::vector<qsizetype> ends;  // ends[k]: the chain of k + 1 links that ends lowest
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const qsizetype separator = lines.at(line).indexOf(u'=');
        if (separator < 0)
            continue;
        const auto found = rowsOf.constFind(lines.at(line).left(separator));
        if (found == rowsOf.cend())
            continue;
        // Highest row first, so that no chain takes the same line twice.
        for (auto row = found->crbegin(); row != found->crend(); ++row) {
            const auto at = std::lower_bound(ends.begin(), ends.end(), *row,
                                             [&links](qsizetype link, int r) { return links[link].row < r; });
            links.push_back({line, *row, at == ends.begin() ? -1 : *(at - 1)});
            if (at == ends.end())
                ends.push_back(qsizetype(links.size()) - 1);
            else
                *at = qsizetype(links.size()) - 1;
        }
    }
    QList<int> rows(lines.size(), -1);
    for (qsizetype link = ends.empty() ? -1 : ends.back(); link >= 0; link = links[link].before)
        rows[links[link].line] = links[link].row;
    return rows;
}

QStringList TSprachValues::TextsByPosition(const QStringList& lines) {
    QStringList texts;
    texts.reserve(RowCount);
    for (const QString& line : lines) {
        if (texts.size() == RowCount)
            break;
        const qsizetype separator = line.indexOf(u'=');
        texts.append(separator < 0 ? QString() : line.mid(separator + 1));
    }
    while (texts.size() < RowCount) texts.append(QString());
    return texts;
}

bool TSprachValues::MakeVorlage(const QString& folder) const {
    if (folder.isEmpty())
        return false;
    const QStringList german = GetDeutscheVorlage();
    const QStringList spanish = GetSpanisch();
    QString text;
    for (int i = 0; i < RowCount; ++i) text += german.at(i) + u'=' + spanish.at(i) + QStringLiteral("\r\n");

    QStringEncoder ansi(kAnsiCodePage);
    if (!ansi.isValid())
        return false;
    const QByteArray bytes = ansi.encode(text);
    if (ansi.hasError())
        return false;
    QSaveFile file(QDir(folder).filePath(QString::fromLatin1(VorlageFileName)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() does not see a flush that fails while it closes the file (a
    // full disk); it would put the cut-off file in place of an older one.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

void TSprachValues::SetAktLang(TAppLanguage value) {
    fQuelleLanguage = fAktLang.load();
    quelle = ListOf(fQuelleLanguage);
    fAktLang.store(value);
}

void TSprachValues::LoadSprache(TAppLanguage value) {
    const QStringList target = ListOf(value);
    // Built aside and swapped in whole: a lookup sees the old or the new pairs.
    // Our own texts follow the tables' rows, so a row of the tables wins.
    auto pairs = target.isEmpty() ? std::make_shared<const TTranslationPairs>()
                                  : std::make_shared<const TTranslationPairs>(
                                        quelle, target, AddedTexts(fQuelleLanguage), AddedTexts(value));
    auto fromGerman = target.isEmpty()
                          ? std::make_shared<const TTranslationPairs>()
                          : std::make_shared<const TTranslationPairs>(GetDeutscheVorlage(), target,
                                                                      AddedTexts(TAppLanguage::de), AddedTexts(value));
    std::lock_guard lock(fPairsMutex);
    slTranslate = std::move(pairs);
    fFromGerman = std::move(fromGerman);
}
