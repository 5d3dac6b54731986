// The daily download of the reference tables: once a day per person, at start-up and only
// online, the projects with their tasks and categories and the expense categories are
// requested, read and written to the reference tables in one go.
#include "frame/frmMain.h"
#include "frame/FrameLog.h"

#include "base/Credentials.h"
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
#include "ui/DownloadTables.h"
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
    // The day of the last complete download; a complete download records today itself.
    const auto lastDownload = [&section] {
        bool ok = false;
        const long last = registry::GetSetting(SettingsApp, section, CheckTablesDateKey, QStringLiteral("0")).trimmed().toLong(&ok);
        return ok ? last : 0;
    };
    long last = lastDownload();
    const QDate today = QDate::currentDate();
    const long todayKey = DateToLong(today);

    if (IsConnected && last != todayKey) {
        AnnounceDownload(121);
        m_downloadFailure.clear();
        if (!UpdateTables()) {
            // The announcement would cover the line that said why: it says it itself.
            AnnounceDownload(123, m_downloadFailure);
        } else {
            last = lastDownload();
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

namespace {

// The daily download's share of the one download: each request shows its steps in the status
// line; a reply that cannot be stored is told there and kept for the announcement.
class DailyDownload : public reference::DownloadCaller {
public:
    explicit DailyDownload(frmMain *main) : m_main(main) {}
    QString Send(reference::Kind, const modHttp::ServiceRequest &request) override
    {
        m_main->Reply = modHttp::SendRequest(request, modHttp::KindStatusLine, m_main, &m_certificate);
        return m_main->Reply;
    }
    void Read(reference::Kind, const ReceivedBatch &, const reference::ReplyRead &read) override
    {
        if (!read.Ok())
            m_main->TellUnread(read);
    }
    void NotStored(int32_t error, const QString &why) override
    {
        qCWarning(lcFrame, "the download of the tables: error %d: %s", error, qPrintable(why));
    }
    // A certificate the program does not trust, as the announcement tells it ("" when trusted).
    QString CertificateFailure() const { return modHttp::CertificateText(m_certificate, true); }

private:
    frmMain *m_main;
    modHttp::CertificateCheck m_certificate = modHttp::CertificateCheck::Trusted;
};

} // namespace

bool frmMain::UpdateTables()
{
    // One download at a time, and none while another request of the program is under way.
    const RequestGuard busy(RequestGuard::Command);
    if (!busy)
        return false;
    // Nothing is asked with credentials that cannot be read: the service could only refuse it.
    QString why;
    if (!PrepareCredentials(&why)) {
        if (!why.isEmpty())
            qCWarning(lcFrame, "the stored credentials: %s", qPrintable(why));
        m_downloadFailure = GetLangString(862, true);
        return false;
    }
    bool result = false;
    try {
        m_ProjectsReply.clear();
        m_ExpensesReply.clear();
        DailyDownload download(this);
        // At start-up a service that does not answer is not waited for a second time.
        const reference::Replies replies = reference::Fetch(download, reference::AfterNoReply::Stop);
        if (replies.Whole()) {
            m_ProjectsReply = replies.projects;
            m_ExpensesReply = replies.expenses;
            result = SaveReceived();
        } else {
            m_downloadFailure = download.CertificateFailure();
        }
    } catch (const std::exception &e) {
        qCWarning(lcFrame, "the download of the tables: %s", e.what());
        result = false;
    }
    m_ProjectsReply.clear();
    m_ExpensesReply.clear();
    return result;
}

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
    // The daily download never removes anything: only the synchronisation window sweeps.
    DailyDownload download(this);
    return reference::Store({m_ProjectsReply, m_ExpensesReply}, download, false);
}
