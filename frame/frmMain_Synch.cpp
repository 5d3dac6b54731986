// The daily download of the reference tables: once a day per person, at start-up and only
// online, the projects with their tasks and categories and the expense categories are
// requested, read and written to the reference tables in one go.
#include "frame/frmMain.h"
#include "frame/FrameLog.h"

#include "base/CCrypto.h"
#include "base/ReceivedBatch.h"
#include "base/ReferenceReader.h"
#include "base/RequestGuard.h"
#include "base/ServiceRequests.h"
#include "base/clsTagParser.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "platform/registry/Registry.h"
#include "platform/tray/TrayIcon.h"
#include "recorder/frmStart.h"
#include "recorder/frmSysTray.h"
#include "store/modDBchr.h"
#include "ui/ShowMsg.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPointer>

#include <limits>

using namespace modMain;

namespace {

const QString CheckTablesDateKey = QStringLiteral("CheckTablesDate");

// Whole days from the day key last to today; a key that is no date counts as long ago.
qint64 DaysSince(long last, const QDate &today)
{
    QDate day;
    if (last >= 10000101 && last <= 99991231)
        day = QDate(int(last / 10000), int(last / 100 % 100), int(last % 100));
    if (!day.isValid())
        return std::numeric_limits<qint64>::max();
    return day.daysTo(today);
}

} // namespace

clsTagParser *frmMain::TagParser()
{
    if (!m_TagParser)
        m_TagParser = new clsTagParser(this);
    return m_TagParser;
}

void frmMain::SynchTables()
{
    const QString section = QString::number(CurrentUserID);
    bool ok = false;
    long last = registry::GetSetting(SettingsApp, section, CheckTablesDateKey, QStringLiteral("0")).trimmed().toLong(&ok);
    if (!ok)
        last = 0;
    const QDate today = QDate::currentDate();
    const long todayKey = DateToLong(today);

    if (IsConnected && last != todayKey) {
        AnnounceDownload(121);
        m_downloadFailure.clear();
        if (!UpdateTables()) {
            // The announcement would cover the line that said why: it says it itself.
            AnnounceDownload(123, m_downloadFailure);
        } else {
            try {
                registry::SaveSetting(SettingsApp, section, CheckTablesDateKey, QString::number(todayKey));
                last = todayKey;
            } catch (const registry::RegistryError &e) {
                // Not remembered: the next start downloads again, which does no harm.
                qCWarning(lcFrame, "the date of the download was not stored: %s", e.what());
            }
            AnnounceDownload(122);
        }
    }

    // The reminder counts real days since the last complete download, so that neither the
    // turn of a month nor a download that has just succeeded calls fresh tables old.
    if (DaysSince(last, today) > 7)
        ShowMsg(GetLangString(124) + QStringLiteral(" 7 ") + GetLangString(125), 64);
}

void frmMain::AnnounceDownload(int16_t id, const QString &why)
{
    const QString suffix = why.isEmpty() ? QString() : QStringLiteral(" ") + why;
    QPointer<frmStart> timers = frmStart::Peek();
    if (isMinimized() && ShowBalloons == 1 && timers && timers->m_frmSysTray) {
        timers->m_frmSysTray->HideBalloonTip();
        timers->m_frmSysTray->ShowBalloonTip(GetLangString(id) + suffix, QStringLiteral("Tarvelo"), 1, 10000);
        // At the start the tray host may not have taken the new icon in yet: the balloon waits
        // for the icon's place, and the download waits for the balloon (a few seconds at most),
        // or the person would see the notice only once the download is over, if at all. Only
        // painting and the tray's own messages run meanwhile.
        QElapsedTimer waited;
        waited.start();
        while (timers && timers->m_frmSysTray && timers->m_frmSysTray->BalloonWaitsForIcon()
               && waited.elapsed() < tray::TrayIcon::PlaceWaitMs + 1000)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
    } else {
        SetStatus(id, suffix);
    }
}

bool frmMain::UpdateTables()
{
    // One download at a time, and none while another request of the program is under way.
    const RequestGuard busy(RequestGuard::Command);
    if (!busy)
        return false;
    bool result = false;
    try {
        if (!Crypto)
            Crypto = std::make_unique<CCrypto>();
        PasswordURL = modHttp::URLEncode(Crypto->Decrypt(StoredPassword, CryptoPassPhrase, false, CCrypto::TypeRC2));
        UserNameURL = modHttp::URLEncode(Crypto->Decrypt(StoredUserName, CryptoPassPhrase, false, CCrypto::TypeRC2));
        m_ProjectsReply.clear();
        m_ExpensesReply.clear();

        modHttp::CertificateCheck certificate = modHttp::CertificateCheck::Trusted;
        Reply = modHttp::SendRequest(modHttp::ProjectsRequest(), modHttp::KindStatusLine, this, &certificate);
        if (!Reply.isEmpty()) {
            m_ProjectsReply = Reply;
            Reply = modHttp::SendRequest(modHttp::ExpensesRequest(), modHttp::KindStatusLine, this, &certificate);
            if (!Reply.isEmpty()) {
                m_ExpensesReply = Reply;
                result = SaveReceived();
            }
        }
        // A certificate the program does not trust is said with the failure's announcement.
        if (Reply.isEmpty())
            m_downloadFailure = modHttp::CertificateText(certificate, true);
    } catch (const std::exception &e) {
        qCWarning(lcFrame, "the download of the tables: %s", e.what());
        result = false;
    }
    m_ProjectsReply.clear();
    m_ExpensesReply.clear();
    return result;
}

namespace {

} // namespace

// A reply that cannot be stored: an error of the service, a web server's error page, a reply
// that cannot be read or one that answers another request, told in the status line and kept
// for the announcement that follows.
void frmMain::TellUnread(const reference::ReplyRead &read)
{
    m_downloadFailure = reference::ReadFailureText(read);
    SetStatus(821, m_downloadFailure);
}

bool frmMain::SaveReceived()
{
    ReceivedBatch batch;
    const reference::ReplyRead projects = reference::ReadProjects(m_ProjectsReply, batch.projects);
    if (!projects.Ok()) {
        TellUnread(projects);
        return false;
    }
    const reference::ReplyRead expenses = reference::ReadExpenses(m_ExpensesReply, batch.expCategories);
    if (!expenses.Ok()) {
        TellUnread(expenses);
        // The projects came whole: they are kept, as a download always kept what it had read;
        // the next start brings the expense categories.
        batch.expCategories.clear();
        QString why;
        if (const int32_t error = modDBchr::SaveReferenceDownload(batch, false, nullptr, &why))
            qCWarning(lcFrame, "the projects of a download: error %d: %s", error, qPrintable(why));
        return false;
    }
    // The daily download never removes anything: only the synchronisation window sweeps.
    QString why;
    if (const int32_t error = modDBchr::SaveReferenceDownload(batch, false, nullptr, &why)) {
        qCWarning(lcFrame, "the download of the tables: error %d: %s", error, qPrintable(why));
        return false;
    }
    return true;
}
