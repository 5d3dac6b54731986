// The two service checks of the main module: credentials and program version.
#include "base/modMain.h"
#include "base/BaseLog.h"

#include "base/ReferenceReader.h"
#include "base/clsTagParser.h"
#include "base/ServiceRequests.h"
#include "base/modHttp.h"
#include "platform/registry/Registry.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace modMain {

namespace {

// The names of the answers a check is not: a reply that holds them answers another request.
QStringList OtherAnswers(reference::Answer own)
{
    using reference::Answer;
    QStringList names;
    for (Answer a : {Answer::Name, Answer::Version, Answer::Projects, Answer::ExpCategories, Answer::Upload})
        if (a != own)
            names += reference::AnswerNames(a);
    return names;
}

// Where the tag tree of a check's reply starts. The service answers the name and the version
// requests with the tree alone; text ahead of its first element (an XML declaration, white
// space, a head such as the downloads carry) is no part of the answer and is passed over. An
// element starts with "<" and a letter or "_": "<?", "<!" and "</" start none.
qsizetype FirstElement(const QString &reply)
{
    for (qsizetype at = reply.indexOf(u'<'); at >= 0 && at + 1 < reply.size(); at = reply.indexOf(u'<', at + 1)) {
        const QChar next = reply.at(at + 1);
        if (next.isLetter() || next == u'_')
            return at;
    }
    return -1;
}

// A web page starts its tree with an html element, whatever it holds.
bool IsPage(const QString &tree)
{
    static const QRegularExpression html(QStringLiteral("^<html[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    return html.match(tree).hasMatch();
}

// Reads the reply of a check, whose answer is the text of its leaf `wanted`. The reply is
// classified as a whole first (an error of the service, a web server's error page, no reply
// at all: Rejected with its code); then, from its first element on, it must be one whole tag
// tree and no web page (Unreadable otherwise: a page, unreadable bytes, a cut reply) without
// the elements of another request's answer (Mismatched), whose leaf `wanted` holds a text
// (Unreadable when it is missing or empty). A head of the downloads' length that itself looks
// like the start of an element is passed over whole when the tree cannot be read from there.
// On Read, *answer is that text, trimmed, its line breaks removed.
reference::ReplyRead ReadCheckReply(const QString &reply, const QString &wanted, const QStringList &foreign,
                                    QString *answer)
{
    reference::ReplyRead read;
    clsTagParser parser;
    read.code = parser.CheckInput(reply);
    if (read.code != ReplyOk) {
        read.outcome = reference::ReplyRead::Rejected;
        return read;
    }
    int elements = 0;
    bool other = false;
    bool found = false;
    QString value;
    QObject::connect(&parser, &clsTagParser::InteriorTag, [&](const QString &name, const QString &, int16_t) {
        ++elements;
        other = other || foreign.contains(name);
    });
    QObject::connect(&parser, &clsTagParser::LeafTag, [&](const QString &name, const QString &text, int16_t) {
        ++elements;
        other = other || foreign.contains(name);
        if (name == wanted && !found) {
            found = true;
            value = text;
        }
    });
    // Reads the tree from `from` on; what an earlier try reported is forgotten.
    auto readFrom = [&](qsizetype from) {
        elements = 0;
        other = found = false;
        value.clear();
        QString tree = reply.mid(from);
        return !IsPage(tree) && parser.ParseTags(tree) == clsTagParser::Complete && elements > 0;
    };
    const qsizetype first = FirstElement(reply);
    bool whole = first >= 0 && readFrom(first);
    if (!whole && first >= 0 && first < reference::ReplyHeadLength && reply.size() > reference::ReplyHeadLength)
        whole = readFrom(reference::ReplyHeadLength);
    value.remove(QStringLiteral("\r\n"));
    value = clsTagParser::TrimWhiteSpace(value);
    if (!whole)
        read.outcome = reference::ReplyRead::Unreadable;
    else if (other)
        read.outcome = reference::ReplyRead::Mismatched;
    else if (value.isEmpty())
        read.outcome = reference::ReplyRead::Unreadable;
    else
        read.outcome = reference::ReplyRead::Read;
    if (read.Ok())
        *answer = value;
    return read;
}

// A full name of decimal digits alone has always been taken for a reply code (a number that
// fits no code gives 0, which has no text of its own). Any other name is a name, also one that
// a number reader would take ("Nan", "Inf", "1e3", "0x10", "-3"). The name comes trimmed.
bool NameIsCode(const QString &name, int16_t *code)
{
    if (name.isEmpty())
        return false;
    int value = 0;
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
        if (value <= 32767)
            value = value * 10 + (c.unicode() - u'0');
    }
    *code = value >= 1 && value <= 32767 ? static_cast<int16_t>(value) : int16_t(0);
    return true;
}

} // namespace

NameCheck CheckName(const QString &user, const QString &password, int32_t kind, Progress *progress)
{
    PasswordURL = modHttp::URLEncode(password);
    UserNameURL = modHttp::URLEncode(user);
    const QString reply = modHttp::SendRequest(modHttp::NameRequest(), kind, progress);

    NameCheck check;
    QString name;
    const reference::ReplyRead read = ReadCheckReply(reply, QStringLiteral("FULLNAME"), OtherAnswers(reference::Answer::Name), &name);
    if (!read.Ok()) {
        check.failure = reference::ReadFailureText(read);
        return check;
    }
    if (int16_t code = 0; NameIsCode(name, &code)) {
        check.failure = modHttp::GetErrMsg(code);
        return check;
    }
    check.fullName = name;
    return check;
}

QString CheckVersion(Progress *progress)
{
    SetStatus(1000, QString());
    const QString reply = modHttp::SendRequest(modHttp::VersionRequest(), modHttp::KindVersion, progress);
    // Only a reply that names a version is an answer: a page, unreadable bytes, a reply of
    // another request or one without a version is a failure, never a "new version" without a
    // number, and nothing of it is remembered.
    QString version;
    const reference::ReplyRead read = ReadCheckReply(reply, QStringLiteral("VERSION"), OtherAnswers(reference::Answer::Version), &version);
    if (!read.Ok())
        return QStringLiteral("#") + reference::ReadFailureText(read);

    // The check's date and a newer version are remembered; a settings file that cannot be
    // written loses only that memory, never the answer.
    try {
        registry::SaveSetting(SettingsApp, QStringLiteral("updates"), QStringLiteral("DateCheckedforUpdates"),
                              QString::number(DateToLong(QDate::currentDate())));
    } catch (const registry::RegistryError &e) {
        qCWarning(lcBase, "the date of the version check was not stored: %s", e.what());
    }
    if (version != VersionText()) {
        try {
            registry::SaveSetting(SettingsApp, QStringLiteral("updates"), QStringLiteral("versionNew"), version);
        } catch (const registry::RegistryError &e) {
            qCWarning(lcBase, "the new version was not stored: %s", e.what());
        }
        return version;
    }
    SetStatus(1001, QString());
    return QStringLiteral("-1");
}

} // namespace modMain
