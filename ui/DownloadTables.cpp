// One download of the reference tables: the two requests, the check of each reply and the store.
#include "ui/DownloadTables.h"

#include "base/modMain.h"
#include "platform/registry/Registry.h"
#include "store/modDBchr.h"
#include "ui/UiLog.h"

#include <QDate>

using namespace modMain;

namespace reference {

modHttp::ServiceRequest RequestOf(Kind kind)
{
    return kind == Kind::Projects ? modHttp::ProjectsRequest() : modHttp::ExpensesRequest();
}

Replies Fetch(DownloadCaller &caller, AfterNoReply afterNoReply)
{
    Replies replies;
    replies.projects = caller.Send(Kind::Projects, RequestOf(Kind::Projects));
    if (replies.projects.isEmpty() && afterNoReply == AfterNoReply::Stop)
        return replies;
    replies.expenses = caller.Send(Kind::ExpCategories, RequestOf(Kind::ExpCategories));
    return replies;
}

namespace {

bool Write(const ReceivedBatch &batch, DownloadCaller &caller, bool sweep, modDBchr::DownloadSummary *summary)
{
    QString why;
    if (const int32_t error = modDBchr::SaveReferenceDownload(batch, sweep, summary, &why)) {
        caller.NotStored(error, why);
        return false;
    }
    return true;
}

} // namespace

bool Store(const Replies &replies, DownloadCaller &caller, bool sweep, modDBchr::DownloadSummary *summary)
{
    ReceivedBatch batch;
    // An error page, the service's error, a reply that is no whole tree or one that answers the
    // other request holds nothing to store.
    const ReplyRead projects = ReadProjects(replies.projects, batch.projects);
    caller.Read(Kind::Projects, batch, projects);
    if (!projects.Ok())
        return false;

    const ReplyRead expenses = ReadExpenses(replies.expenses, batch.expCategories);
    caller.Read(Kind::ExpCategories, batch, expenses);
    if (!expenses.Ok()) {
        // The projects came whole and are kept; without the expense categories the download is
        // not complete: no sweep, no summary, no date.
        batch.expCategories.clear();
        Write(batch, caller, false, nullptr);
        return false;
    }
    if (!Write(batch, caller, sweep, summary))
        return false;
    try {
        registry::SaveSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate"),
                              QString::number(DateToLong(QDate::currentDate())));
    } catch (const registry::RegistryError &e) {
        // The download stands; only its day is not remembered, and the next start downloads again.
        qCWarning(lcUi, "the date of the download was not stored: %s", e.what());
    }
    return true;
}

} // namespace reference
