// The six requests of the service protocol. Each sender of the program (sign-in and version
// checks, the daily download, the single uploads, the synchronisation window) takes its
// parameter string from here, so that they all put the same bytes on the wire.
#include "base/ServiceRequests.h"

#include "base/clsTagParser.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "base/RowTypes.h"

#include <QDateTime>

#include <cmath>
#include <optional>

namespace modHttp {

using rowtypes::IdText;

namespace {

QString Credentials()
{
    return QStringLiteral("&username=") + modMain::UserNameURL + QStringLiteral("&password=")
           + modMain::PasswordURL;
}

ServiceRequest Reading(const char *action)
{
    return {QStringLiteral("action=") + QLatin1String(action) + Credentials(), false};
}

} // namespace

QString RequestDateTime(int32_t dayKey, double secs)
{
    return QString::number(dayKey) + modMain::SecsToHM(secs);
}

QString TextParam(const QString &text)
{
    return URLEncode(EncodeUTF8(text));
}

ServiceRequest NameRequest()
{
    return Reading("name");
}

ServiceRequest VersionRequest()
{
    return Reading("version");
}

ServiceRequest ProjectsRequest()
{
    return Reading("projects");
}

ServiceRequest ExpensesRequest()
{
    return Reading("expenses");
}

ServiceRequest AddTimeRequest(const AddTimeValues &entry)
{
    QString p = QStringLiteral("action=addTime&cmt=") + TextParam(entry.comment);
    p += QStringLiteral("&prj=") + IdText(entry.projID);
    p += QStringLiteral("&task=") + IdText(entry.taskID);
    p += QStringLiteral("&tc=") + IdText(entry.catID);
    p += QStringLiteral("&start=") + RequestDateTime(entry.dayKey, entry.startSecs);
    p += QStringLiteral("&end=") + RequestDateTime(entry.dayKey, entry.startSecs + entry.durationSecs);
    p += Credentials();
    return {p, true};
}

ServiceRequest AddExpenseRequest(const AddExpenseValues &expense)
{
    QString p = QStringLiteral("action=addExpense&cmt=") + TextParam(expense.comment);
    p += QStringLiteral("&prj=") + IdText(expense.projID);
    p += QStringLiteral("&task=") + IdText(expense.taskID);
    p += QStringLiteral("&ec=") + IdText(expense.expCatID);
    // The stored form is the service's form already: whatever the run's locale, no conversion
    // touches it.
    p += QStringLiteral("&amount=") + amounts::Stored(expense.amount);
    p += QStringLiteral("&charge=") + RequestDateTime(expense.dayKey, expense.timeSecs);
    p += QStringLiteral("&payee=") + TextParam(expense.payee);
    p += QStringLiteral("&code=") + TextParam(expense.code);
    p += Credentials();
    return {p, true};
}

int16_t AddReplyCode(const QString &reply)
{
    const clsTagParser parser;
    const int16_t code = parser.CheckInput(reply);
    if (code != ReplyOk)
        return code;
    // The service answers with tags; a web page is somebody else's answer.
    const QString text = reply.trimmed();
    const bool page = text.contains(QLatin1String("<html"), Qt::CaseInsensitive)
                      || text.contains(QLatin1String("<!doctype"), Qt::CaseInsensitive)
                      || text.contains(QLatin1String("<body"), Qt::CaseInsensitive);
    if (!text.startsWith(u'<') || page)
        return NoReply;
    // Nor is an answer that broke off on the way: what follows the XML declaration must be
    // whole elements.
    QString elements = text;
    if (elements.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = elements.indexOf(QLatin1String("?>"));
        elements = end < 0 ? QString() : elements.mid(end + 2);
    }
    // An error of the service written otherwise than the pattern CheckInput looks for (other
    // letter case, white space between the tags, no CODE in it) is still no acceptance: the
    // first ERROR element of the answer, at any depth, gives the code of its CODE element,
    // and 999 (to send again) when it has none or that is no number.
    auto named = [](const QString &name, QLatin1String wanted) {
        return clsTagParser::TrimWhiteSpace(name).compare(wanted, Qt::CaseInsensitive) == 0;
    };
    bool errorSeen = false;
    int errorLevel = -1; // the level of the ERROR element while the walk is inside it
    std::optional<int16_t> errorCode;
    auto leaving = [&](int16_t level) {
        if (errorLevel >= 0 && level <= errorLevel)
            errorLevel = -1;
    };
    clsTagParser walker;
    QObject::connect(&walker, &clsTagParser::InteriorTag, [&](const QString &name, const QString &, int16_t level) {
        leaving(level);
        if (!errorSeen && named(name, QLatin1String("ERROR"))) {
            errorSeen = true;
            errorLevel = level;
        }
    });
    QObject::connect(&walker, &clsTagParser::LeafTag, [&](const QString &name, const QString &value, int16_t level) {
        leaving(level);
        if (!errorSeen && named(name, QLatin1String("ERROR")))
            errorSeen = true;
        else if (errorLevel >= 0 && level == errorLevel + 1 && !errorCode && named(name, QLatin1String("CODE")))
            errorCode = clsTagParser::ReadCode(value);
    });
    if (walker.ParseTags(elements) != clsTagParser::Complete)
        return NoReply;
    if (errorSeen)
        return errorCode.value_or(int16_t(UnreadableCode));
    return code;
}

ReplyKind ReplyKindOf(int16_t replyCode)
{
    if (replyCode == ReplyOk)
        return ReplyKind::Accepted;
    if (replyCode < 0)
        return ReplyKind::Failed;
    if (replyCode <= 4)
        return ReplyKind::Refused;
    if (replyCode <= 99)
        return ReplyKind::Rejected;
    return ReplyKind::NoAnswer;
}

rowtypes::SendState SendStateOf(int16_t replyCode)
{
    using rowtypes::SendState;
    switch (ReplyKindOf(replyCode)) {
    case ReplyKind::Accepted:
        return SendState::Accepted;
    case ReplyKind::Rejected:
        return SendState::Rejected;
    default:
        return SendState::Resend;
    }
}

bool EntryFinished(int32_t entryDay, double start, double sec, const QDateTime &now)
{
    const int32_t today = modMain::DateToLong(now.date());
    if (entryDay > today)
        return false;
    if (entryDay == today) {
        const QTime t = now.time();
        const double nowSecs = t.hour() * 3600 + t.minute() * 60;
        if (nowSecs < start + sec)
            return false;
    }
    return true;
}

QString SendRequest(const ServiceRequest &request, int32_t kind, modMain::Progress *progress,
                    CertificateCheck *certificate)
{
    return HttpRequest(request.params, kind, request.isPost, progress, certificate);
}

} // namespace modHttp
