#include "exchange/VtdWriterForm.h"

#include <QIODevice>
#include <cstring>

#include "exchange/ImportLimits.h"

namespace {

// Read in blocks: the file never lies in memory whole.
constexpr qsizetype kBlock = 1024 * 1024;
// What one entry, or one run of blanks, may take of the buffer: far above
// a real line (a signature at its limit is 1.4 MB) and far below a token
// of the XML reader's limit, whose wording only that reader gives.
constexpr qsizetype kMaxEntryBytes = 4 * 1024 * 1024;
constexpr qsizetype kMaxBlankBytes = 1024 * 1024;
// The text of an element whose text is not kept.
constexpr qsizetype kMaxOtherText = 64 * 1024;
// QXmlStreamReader decodes blocks of 8 KB, and reads at most a few
// characters past a token before it gives it; both with room to spare.
constexpr qint64 kXmlReaderBlock = 64 * 1024;
constexpr qint64 kXmlReaderLookAhead = 64;
// Attributes of one element: the writer gives "Typ" and "Codes".
constexpr int kMaxAttributes = 4;

bool isBlank(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}
bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

const char* skipBlanks(const char* p, const char* end) {
    while (p < end && isBlank(*p)) ++p;
    return p;
}

// n bytes at p equal the literal; false also when fewer are there.
bool at(const char* p, const char* end, const char* literal, qsizetype n) {
    return end - p >= n && std::memcmp(p, literal, std::size_t(n)) == 0;
}

// Line breaks as XML counts them: CR LF once, a lone CR or LF each once.
// Found with memchr: this runs over every byte of the file.
qint64 lineBreaks(const char* p, const char* end) {
    qint64 lines = 0;
    for (const char* s = p; (s = static_cast<const char*>(std::memchr(s, '\n', std::size_t(end - s)))); ++s) ++lines;
    for (const char* s = p; (s = static_cast<const char*>(std::memchr(s, '\r', std::size_t(end - s)))); ++s)
        if (s + 1 == end || s[1] != '\n')
            ++lines;
    return lines;
}

int fieldIndex(const char* name, qsizetype length) {
    for (int i = 0; i < kVtdFields; ++i) {
        const char* field = VtdFieldName(static_cast<TVtdField>(i));
        if (qsizetype(std::strlen(field)) == length && std::memcmp(field, name, std::size_t(length)) == 0)
            return i;
    }
    return -1;
}

qsizetype fieldLimit(int field) {
    return field == vfUnterschrift ? ImportLimits::kMaxSignatureChars : ImportLimits::kMaxTextChars;
}

// Length of the UTF-8 sequence of one character of XML at p, 0 when it is
// broken, cut off, a surrogate, or U+FFFE or U+FFFF (no characters of XML).
int utf8Length(const unsigned char* p, const unsigned char* end) {
    const auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return end - p >= 2 && cont(p[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (end - p < 3 || !cont(p[1]) || !cont(p[2]))
            return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F))
            return 0;
        if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (end - p < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3]))
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

enum class TTextKind { Text, CData, Attribute };

// The characters between p and end as XML reads them, appended to out
// (when given): the predefined entities decoded (not in CDATA), every line
// break as LF. False for anything this reader does not vouch for: another
// reference, a character XML does not allow, broken UTF-8, a ">" in a text.
bool appendText(const char* p, const char* end, QString* out, TTextKind kind) {
    const bool markup = kind != TTextKind::CData;
    while (p < end) {
        const char* run = p;
        while (p < end) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if ((c >= 0x20 && c < 0x80 && !(c == '&' && markup) && !(c == '>' && kind == TTextKind::Text)) ||
                c == '\n' || c == '\t')
                ++p;
            else
                break;
        }
        if (out && p > run)
            out->append(QLatin1String(run, p - run));
        if (p == end)
            break;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\r') {
            if (out)
                out->append(QLatin1Char('\n'));
            p += p + 1 < end && p[1] == '\n' ? 2 : 1;
        } else if (c == '&' && markup) {
            static const struct {
                const char* text;
                qsizetype length;
                char value;
            } kEntities[] = {
                {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&amp;", 5, '&'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''}};
            bool known = false;
            for (const auto& e : kEntities)
                if (at(p, end, e.text, e.length)) {
                    if (out)
                        out->append(QLatin1Char(e.value));
                    p += e.length;
                    known = true;
                    break;
                }
            if (!known)
                return false;
        } else if (c >= 0x80) {
            const char* wide = p;
            while (p < end && static_cast<unsigned char>(*p) >= 0x80) {
                const int n =
                    utf8Length(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end));
                if (n == 0)
                    return false;
                p += n;
            }
            if (out)
                out->append(QString::fromUtf8(wide, p - wide));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

TVtdWriterForm::TVtdWriterForm(QIODevice& device) : fDevice(device) {}

bool TVtdWriterForm::Fill() {
    if (fAtEnd)
        return false;
    if (fPos > 0) {
        fBuffer.remove(0, fPos);
        fPos = 0;
    }
    if (fBuffer.size() >= kMaxEntryBytes)
        return false;
    const qsizetype had = fBuffer.size();
    fBuffer.resize(had + kBlock);
    const qint64 n = fDevice.read(fBuffer.data() + had, kBlock);
    fBuffer.resize(had + std::max<qint64>(n, 0));
    if (n <= 0) {
        fAtEnd = true;
        return false;
    }
    return true;
}

void TVtdWriterForm::Consume(const char* p) {
    const char* begin = fBuffer.constData() + fPos;
    fLine += lineBreaks(begin, p);
    fRead += p - begin;
    fPos = p - fBuffer.constData();
}

bool TVtdWriterForm::Vouches(qint64 end) const {
    return (fState == TState::Done && fAtEnd) || fRead >= end + kXmlReaderLookAhead + kXmlReaderBlock;
}

TVtdWriterForm::TParse TVtdWriterForm::Prolog(const char*& p, const char* end) {
    static const char kBom[] = "\xEF\xBB\xBF";
    static const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"";
    static const char kDeclarationEnd[] = "\"?>";
    if (end - p < 3 + 64)
        return fAtEnd ? TParse::Unknown : TParse::NeedMore;
    if (at(p, end, kBom, 3))
        p += 3;
    if (!at(p, end, kDeclaration, sizeof kDeclaration - 1))
        return TParse::Unknown;
    p += sizeof kDeclaration - 1;
    if (!at(p, end, "utf-8", 5) && !at(p, end, "UTF-8", 5))
        return TParse::Unknown;
    p += 5;
    if (!at(p, end, kDeclarationEnd, sizeof kDeclarationEnd - 1))
        return TParse::Unknown;
    p += sizeof kDeclarationEnd - 1;
    p = skipBlanks(p, end);
    if (at(p, end, "<Vantrelo/>", 11)) {
        p += 11;
        fState = TState::Done;
        return TParse::Ok;
    }
    if (end - p < 11)
        return TParse::NeedMore;
    if (!at(p, end, "<Vantrelo>", 10))
        return TParse::Unknown;
    p += 10;
    fState = TState::Root;
    return TParse::Ok;
}

TVtdWriterForm::TParse TVtdWriterForm::Eintrag(const char*& p, const char* end, TVtdPart& part, TVtdEintrag& eintrag) {
    if (end - p < 10)
        return TParse::NeedMore;
    if (at(p, end, "<Eintrag/>", 10)) {
        p += 10;
        return TParse::Ok;
    }
    if (!at(p, end, "<Eintrag>", 9))
        return TParse::Unknown;
    p += 9;
    while (true) {
        p = skipBlanks(p, end);
        if (end - p < 10)
            return TParse::NeedMore;
        if (*p != '<')
            return TParse::Unknown;
        if (at(p, end, "</Eintrag>", 10)) {
            p += 10;
            return TParse::Ok;
        }
        if (const TParse r = Field(p, end, part, eintrag); r != TParse::Ok)
            return r;
    }
}

// One element inside an "Eintrag": its name, its attributes (whose values
// are only checked), and its texts and CDATA sections.
TVtdWriterForm::TParse TVtdWriterForm::Field(const char*& p, const char* end, TVtdPart& part, TVtdEintrag& eintrag) {
    const char* q = p + 1;
    if (q == end)
        return TParse::NeedMore;
    if (!isNameStart(*q))
        return TParse::Unknown;
    const char* name = q;
    while (q < end && isNameChar(*q)) ++q;
    if (q == end)
        return TParse::NeedMore;
    const qsizetype nameLength = q - name;
    bool empty = false;
    struct TName {
        const char* text;
        qsizetype length;
    } seen[kMaxAttributes];
    int attributes = 0;
    while (true) {
        const char* blanks = q;
        q = skipBlanks(q, end);
        if (q == end)
            return TParse::NeedMore;
        if (*q == '>') {
            ++q;
            break;
        }
        if (*q == '/') {
            if (q + 1 == end)
                return TParse::NeedMore;
            if (q[1] != '>')
                return TParse::Unknown;
            q += 2;
            empty = true;
            break;
        }
        if (q == blanks || !isNameStart(*q) || attributes == kMaxAttributes)
            return TParse::Unknown;
        const char* attribute = q;
        while (q < end && isNameChar(*q)) ++q;
        const qsizetype attributeLength = q - attribute;
        // A namespace declaration changes what the names mean.
        if (at(attribute, q, "xml", 3))
            return TParse::Unknown;
        for (int i = 0; i < attributes; ++i)
            if (seen[i].length == attributeLength &&
                std::memcmp(seen[i].text, attribute, std::size_t(attributeLength)) == 0)
                return TParse::Unknown;
        seen[attributes++] = {attribute, attributeLength};
        q = skipBlanks(q, end);
        if (q == end)
            return TParse::NeedMore;
        if (*q != '=')
            return TParse::Unknown;
        q = skipBlanks(q + 1, end);
        if (q == end)
            return TParse::NeedMore;
        const char quote = *q;
        if (quote != '"' && quote != '\'')
            return TParse::Unknown;
        const char* value = q + 1;
        const char* close = static_cast<const char*>(std::memchr(value, quote, std::size_t(end - value)));
        if (!close)
            return TParse::NeedMore;
        if (std::memchr(value, '<', std::size_t(close - value)) ||
            !appendText(value, close, nullptr, TTextKind::Attribute))
            return TParse::Unknown;
        q = close + 1;
    }
    int field = fieldIndex(name, nameLength);
    // The first element of a name counts.
    if (field >= 0 && eintrag.Values[field].Start >= 0)
        field = -1;
    QString* text = field >= 0 ? &part.Text : nullptr;
    const qsizetype start = part.Text.size();
    if (!empty) {
        while (true) {
            if (q == end)
                return TParse::NeedMore;
            if (*q != '<') {
                const char* run = static_cast<const char*>(std::memchr(q, '<', std::size_t(end - q)));
                if (!run)
                    return TParse::NeedMore;
                if ((!text && run - q > kMaxOtherText) || !appendText(q, run, text, TTextKind::Text))
                    return TParse::Unknown;
                q = run;
                continue;
            }
            if (end - q < 9)
                return TParse::NeedMore;
            if (at(q, end, "<![CDATA[", 9)) {
                const char* content = q + 9;
                const char* close = nullptr;
                for (const char* s = content; (s = static_cast<const char*>(std::memchr(s, ']', std::size_t(end - s))));
                     ++s)
                    if (at(s, end, "]]>", 3)) {
                        close = s;
                        break;
                    } else if (end - s < 3) {
                        break;
                    }
                if (!close)
                    return TParse::NeedMore;
                if ((!text && close - content > kMaxOtherText) || !appendText(content, close, text, TTextKind::CData))
                    return TParse::Unknown;
                q = close + 3;
                continue;
            }
            if (q[1] != '/')
                return TParse::Unknown;
            q += 2;
            if (end - q < nameLength + 1)
                return TParse::NeedMore;
            if (std::memcmp(q, name, std::size_t(nameLength)) != 0)
                return TParse::Unknown;
            q += nameLength;
            q = skipBlanks(q, end);
            if (q == end)
                return TParse::NeedMore;
            if (*q != '>')
                return TParse::Unknown;
            ++q;
            break;
        }
    }
    if (field >= 0) {
        const qsizetype length = part.Text.size() - start;
        // Past its limit the line is left out with a protocol line, which
        // the XML reader words.
        if (length > fieldLimit(field))
            return TParse::Unknown;
        eintrag.Values[field] = {start, length};
    }
    p = q;
    return TParse::Ok;
}

TVtdWriterForm::TStep TVtdWriterForm::Next(TVtdPart& part) {
    while (true) {
        const char* begin = fBuffer.constData() + fPos;
        const char* end = fBuffer.constData() + fBuffer.size();
        const char* p = begin;
        TParse r = TParse::NeedMore;
        switch (fState) {
            case TState::Prolog:
                r = Prolog(p, end);
                if (r == TParse::Ok) {
                    Consume(p);
                    continue;
                }
                break;
            case TState::Root: {
                p = skipBlanks(p, end);
                if (p == end || end - p < 11) {
                    // Blanks read are done with; a run of them longer than
                    // any file needs is the XML reader's to word. A CR at
                    // the end waits for what follows it: with an LF it is
                    // one line break.
                    if (p > begin && p[-1] == '\r')
                        --p;
                    fBlanks += p - begin;
                    if (fBlanks > kMaxBlankBytes)
                        return TStep::Unknown;
                    Consume(p);
                    break;
                }
                fBlanks = 0;
                if (at(p, end, "</Vantrelo>", 11)) {
                    Consume(p + 11);
                    fState = TState::Done;
                    continue;
                }
                TVtdEintrag eintrag;
                eintrag.Line = fLine + lineBreaks(begin, p);
                const qsizetype textBefore = part.Text.size();
                r = Eintrag(p, end, part, eintrag);
                if (r == TParse::Ok) {
                    part.Eintraege.push_back(eintrag);
                    Consume(p);
                    return TStep::Entry;
                }
                part.Text.truncate(textBefore);
                break;
            }
            case TState::Done:
                p = skipBlanks(p, end);
                if (p != end)
                    return TStep::Unknown;
                fBlanks += p - begin;
                if (fBlanks > kMaxBlankBytes)
                    return TStep::Unknown;
                Consume(p);
                if (fAtEnd)
                    return TStep::End;
                break;
        }
        if (r == TParse::Unknown)
            return TStep::Unknown;
        if (!Fill())
            return fState == TState::Done && fAtEnd ? TStep::End : TStep::Unknown;
    }
}
