/*
 * Classifies a reply and walks its elements by recursive descent over index ranges of one string.
 * ParseTags lets CheckInput pick a reply code first; only code 0 goes on to ParseLevel. ParseLevel
 * trims each range, takes an element's name up to its first ">", finds the first matching closing
 * tag, and either recurses into content starting with "<" or reports it as a leaf. InteriorTag
 * fires before the element's children are read. The top-level stop position decides which text is
 * left for the caller.
 */
#include "base/clsTagParser.h"

namespace {

const QString ErrorMarker = QStringLiteral("<ERROR><CODE>");

} // namespace

bool clsTagParser::IsWhiteSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == 9 || u == 10 || u == 11 || u == 12 || u == 13 || u == 32;
}

QString clsTagParser::TrimWhiteSpace(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsWhiteSpace(text.at(b)))
        ++b;
    while (e > b && IsWhiteSpace(text.at(e - 1)))
        --e;
    return text.mid(b, e - b);
}

int16_t clsTagParser::CheckInput(const QString &reply) const
{
    if (reply.isEmpty())
        return NoReply;
    // Order matters: an error page that also carries "<ERROR><CODE>" is classed by its HTTP text
    // first.
    if (reply.contains(QStringLiteral("404 Not Found")))
        return NotFound;
    if (reply.contains(QStringLiteral("HTTP Status 404")))
        return StatusNotFound;
    if (reply.contains(QStringLiteral("500 Internal Server Error")) || reply.contains(QStringLiteral("Error report")))
        return ServerFault;
    const qsizetype at = reply.indexOf(ErrorMarker);
    if (at < 0)
        return ReplyOk;
    // The whole number up to the next "<", so that a two-digit code keeps both digits.
    const qsizetype from = at + ErrorMarker.size();
    qsizetype to = reply.indexOf(u'<', from);
    if (to < 0)
        to = reply.size();
    return ReadCode(QStringView(reply).sliced(from, to - from));
}

int16_t clsTagParser::ReadCode(QStringView text)
{
    // The white space a service may write around the number inside CODE is no part of it.
    qsizetype from = 0, to = text.size();
    while (from < to && IsWhiteSpace(text[from]))
        ++from;
    while (to > from && IsWhiteSpace(text[to - 1]))
        --to;
    if (to == from)
        return UnreadableCode;
    int value = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return UnreadableCode;
        value = value * 10 + (c - u'0');
        // Checked after each digit, so the value never overflows: "40000" reaches 4000, then 40000
        // fails and gives 999. Leading zeros stay valid ("007" gives 7).
        if (value > 32767)
            return UnreadableCode;
    }
    return int16_t(value);
}

clsTagParser::ParseResult clsTagParser::ParseTags(QString &text)
{
    const int16_t code = CheckInput(text);
    if (code != ReplyOk) {
        emit ParseError(code);
        return Rejected;
    }
    // The walk reads its own copy: a handler may well change the variable it was given.
    const QString source = text;
    qsizetype stop = 0;
    // Only the top level writes stop; nested calls write their own variable, so the rest after a
    // failure starts at a top-level element.
    const ParseResult result = ParseLevel(QStringView(source), 0, source.size(), 0, &stop);
    if (result == Complete)
        text.clear();
    else
        text = TrimWhiteSpace(source.mid(stop));
    return result;
}

clsTagParser::ParseResult clsTagParser::ParseLevel(QStringView text, qsizetype begin, qsizetype end, int level,
                                                   qsizetype *stop)
{
    qsizetype b = begin, e = end;
    while (b < e && IsWhiteSpace(text[b]))
        ++b;
    while (e > b && IsWhiteSpace(text[e - 1]))
        --e;
    while (b < e) {
        *stop = b;
        if (text[b] != u'<')
            return StoppedEarly;
        const QStringView rest = text.sliced(b, e - b);
        const qsizetype p = rest.indexOf(u'>');
        if (p < 0)
            return Malformed;
        const QStringView name = rest.sliced(1, p - 1);
        // Example "<a>x</a>": p is 2, name "a", closing "</a>" found at q 4, so the content is the
        // single "x".
        const QString closing = QStringLiteral("</") + name.toString() + u'>';
        // Searched from the element's start, as the first closing tag of that name ends it.
        const qsizetype q = rest.indexOf(closing);
        // A missing closing tag gives -1, which this test also catches.
        if (q <= p)
            return Malformed;
        qsizetype cb = b + p + 1, ce = b + q;
        while (cb < ce && IsWhiteSpace(text[cb]))
            ++cb;
        while (ce > cb && IsWhiteSpace(text[ce - 1]))
            --ce;
        const QString nameText = name.toString();
        if (cb < ce && text[cb] == u'<') {
            if (level + 1 >= MaxDepth)
                return Malformed;
            emit InteriorTag(nameText, text.sliced(cb, ce - cb).toString(), int16_t(level));
            qsizetype inner = 0;
            // StoppedEarly from inside is not passed up: the rest of that content goes unreported
            // and the walk goes on after the closing tag.
            if (ParseLevel(text, cb, ce, level + 1, &inner) == Malformed)
                return Malformed;
        } else {
            emit LeafTag(nameText, text.sliced(cb, ce - cb).toString(), int16_t(level));
        }
        // q is relative to rest, which starts at b, so this lands just past "</name>".
        b += q + closing.size();
        while (b < e && IsWhiteSpace(text[b]))
            ++b;
    }
    *stop = e;
    return Complete;
}
