// The language string table and the two text helpers its lookup rests on.
#include "base/modMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace modMain {

namespace {

int g_lookupsWithoutText = 0;

// Only spaces are trimmed: tabs and line breaks inside a field or a reply are kept.
QString TrimSpaces(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

QString Between(const QString &text, const QString &startTag, const QString &endTag)
{
    const qsizetype p = text.indexOf(startTag, 0, Qt::CaseSensitive);
    if (p < 0)
        return QString();
    const qsizetype from = p + startTag.size();
    const qsizetype q = text.indexOf(endTag, from, Qt::CaseSensitive);
    if (q < 0)
        return QString();
    return TrimSpaces(text.mid(from, q - from));
}

} // namespace

QString GetBetween(QString &text, const QString &startTag, const QString &endTag, bool stripCrLf)
{
    if (stripCrLf)
        text.remove(QStringLiteral("\r\n"));
    return Between(text, startTag, endTag);
}

QString GetBetween(const QString &text, const QString &startTag, const QString &endTag,
                   bool stripCrLf)
{
    if (!stripCrLf)
        return Between(text, startTag, endTag);
    QString copy = text;
    return GetBetween(copy, startTag, endTag, true);
}

QString GetField(const QString &text, int16_t n, const QString &sep)
{
    if (n < 1)
        return QString();
    QString rest = text;
    for (; n > 1; --n) {
        // Everything after the first character of the first separator (the whole text when
        // there is none), trimmed; then look for field n - 1 in that.
        const qsizetype p = rest.indexOf(sep, 0, Qt::CaseInsensitive);
        rest = TrimSpaces(p < 0 ? rest : rest.mid(p + 1));
    }
    const qsizetype p = rest.indexOf(sep, 0, Qt::CaseInsensitive);
    if (p < 0)
        return rest;
    return TrimSpaces(rest.left(p));
}

namespace {

// The row of string id in the table: its fields between "<id" and "id>"; "" when it has none.
QString RowOfString(int16_t id)
{
    const QString key = QString::number(id);
    return Between(LangTableText, QStringLiteral("<") + key, key + QStringLiteral(">"));
}

// A text of the table as it is shown: "~" a space (oneLine) or a line break.
QString ShownText(QString text, bool oneLine)
{
    if (text.contains(QLatin1Char('~')))
        text.replace(QLatin1Char('~'), oneLine ? QStringLiteral(" ") : QStringLiteral("\r\n"));
    return text;
}

} // namespace

QString GetLangString(int16_t id, bool oneLine)
{
    const QString row = RowOfString(id);
    QString text;
    if (!row.isEmpty()) {
        const QString sep = QStringLiteral(";");
        text = GetField(row, static_cast<int16_t>(LangID + 2), sep);
        if (text.isEmpty())
            text = GetField(row, 2, sep);
    }
    if (text.isEmpty()) {
        if (!LangTableText.isEmpty())
            ++g_lookupsWithoutText;
        return text;
    }
    return ShownText(text, oneLine);
}

QStringList GetLangStringsAll(int16_t id, bool oneLine)
{
    const QString row = RowOfString(id);
    QStringList texts;
    if (row.isEmpty())
        return texts;
    for (int16_t field = 2; field <= 5; ++field) {
        const QString text = GetField(row, field, QStringLiteral(";"));
        if (!text.isEmpty())
            texts << ShownText(text, oneLine);
    }
    return texts;
}

int LookupsWithoutText()
{
    return g_lookupsWithoutText;
}

QString LangTableLacksMessage()
{
    const QString text = GetLangString(1986);
    if (!text.isEmpty())
        return text;
    return QStringLiteral("Cannot read the Language file!\r\n"
                          "StringTables.csv lacks texts that the windows need (it may have been cut short): "
                          "they are shown in English. Install Tarvelo Desktop again to restore the file.");
}

QString CountedText(int count, int16_t prefixId, int16_t manyId, int16_t oneId, bool oneLine)
{
    if (count == 1)
        return GetLangString(oneId, oneLine);
    QString text = QString::number(count) + u' ' + GetLangString(manyId, oneLine);
    if (prefixId > 0)
        text = GetLangString(prefixId, oneLine) + u' ' + text;
    return text;
}

LangTableLoad ReadLangTable(const QString &path)
{
    LangTableText.clear();
    QFile file(path.isEmpty() ? AppPath() + QStringLiteral("/StringTables.csv") : path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return file.exists() ? LangTableLoad::Unusable : LangTableLoad::Missing;
    const QByteArray bytes = file.readAll();
    const bool readOk = file.error() == QFileDevice::NoError;
    file.close();
    if (!readOk)
        return LangTableLoad::Unusable;

    // The file is UTF-16; its byte-order mark says which order, and without one it is the
    // little-endian form the table has always been written in.
    QStringConverter::Encoding enc = QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        enc = QStringConverter::Utf16BE;
    QStringDecoder decode(enc);
    const QString text = decode(bytes);
    // A file of another encoding (UTF-8 is what most editors write) read as UTF-16 gives no
    // row the lookup can find, and neither does an empty or broken one: every caption would be
    // blank, so such a table counts as none and the person is told.
    static const QRegularExpression row(QStringLiteral("<(\\d+);[^<>]*;\\1>"));
    if (!row.match(text).hasMatch())
        return LangTableLoad::Unusable;
    LangTableText = text;
    return LangTableLoad::Loaded;
}

bool LoadLangTable(const QString &path)
{
    return ReadLangTable(path) == LangTableLoad::Loaded;
}

QString LangTableMessage(LangTableLoad outcome)
{
    switch (outcome) {
    case LangTableLoad::Loaded:
        return QString();
    case LangTableLoad::Missing:
        return QStringLiteral("Cannot find the Language file!\r\nI will Default to English");
    case LangTableLoad::Unusable:
        break;
    }
    return QStringLiteral("Cannot read the Language file!\r\n"
                          "StringTables.csv must be saved as UTF-16 (Unicode) text, one row per text.");
}

} // namespace modMain
