#include "platform/tray/TrayIcon.h"

#include <QSystemTrayIcon>

namespace tray {

bool IsHostAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

TrayIcon::TrayIcon(QObject *parent) : QObject(parent)
{
    m_icon_sys = new QSystemTrayIcon(this);
    m_balloonTimer.setSingleShot(true);
    connect(&m_balloonTimer, &QTimer::timeout, this, [this] { EndBalloon(NIN_BALLOONTIMEOUT); });
    connect(m_icon_sys, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        switch (r) {
        case QSystemTrayIcon::Trigger: emit Notify(WM_LBUTTONUP); break;
        case QSystemTrayIcon::Context: emit Notify(WM_RBUTTONDOWN); break;
        case QSystemTrayIcon::DoubleClick: emit Notify(WM_LBUTTONDBLCLK); break;
        default: break; // the middle button means nothing to the program
        }
    });
    m_placeTimer.setInterval(50);
    connect(&m_placeTimer, &QTimer::timeout, this, [this] {
        m_placeWaitedMs += m_placeTimer.interval();
        if (IsPlaced() || m_placeWaitedMs >= PlaceWaitMs)
            ShowWaiting();
    });
    connect(m_icon_sys, &QSystemTrayIcon::messageClicked, this, [this] {
        if (m_balloonShown)
            EndBalloon(NIN_BALLOONUSERCLICK);
    });
}

TrayIcon::~TrayIcon()
{
    m_placeTimer.stop();
    m_balloonTimer.stop();
    m_balloonShown = false;
    if (m_icon_sys)
        m_icon_sys->hide();
}

void TrayIcon::Add(const QIcon &icon, const QString &tip)
{
    m_icon = icon;
    m_tip = tip;
    m_icon_sys->setIcon(icon);
    m_icon_sys->setToolTip(tip);
    // Qt refuses to show an icon without a picture; the owner may give one later.
    if (!icon.isNull())
        m_icon_sys->show();
    m_added = true;
}

void TrayIcon::Delete()
{
    m_placeTimer.stop();
    m_waiting = Waiting();
    if (m_balloonShown)
        EndBalloon(NIN_BALLOONHIDE);
    m_icon_sys->hide();
    m_added = false;
}

void TrayIcon::SetIcon(const QIcon &icon)
{
    m_icon = icon;
    m_icon_sys->setIcon(icon);
    if (m_added && !icon.isNull() && !m_icon_sys->isVisible())
        m_icon_sys->show();
}

void TrayIcon::SetTip(const QString &tip)
{
    m_tip = tip;
    m_icon_sys->setToolTip(tip);
}

bool TrayIcon::IsPlaced() const
{
    // Until the tray host has taken the icon in, its window waits at the screen's origin, and a
    // balloon shown then would point there.
    const QRect place = m_icon_sys->geometry();
    return place.isValid() && place.topLeft() != QPoint(0, 0);
}

void TrayIcon::ShowBalloon(const QString &title, const QString &text, int icon, int timeoutMs)
{
    if (!m_added || !m_icon_sys->isVisible() || !IsHostAvailable())
        return;
    if (text.isEmpty() && title.isEmpty()) {
        HideBalloon();
        return;
    }
    if (!IsPlaced()) {
        // The latest balloon waits; one on show gives way to it as it would when shown.
        const bool wasWaiting = m_waiting.active;
        m_waiting = {true, title, text, icon, timeoutMs};
        if (!wasWaiting) {
            m_placeWaitedMs = 0;
            m_placeTimer.start();
        }
        return;
    }
    m_placeTimer.stop();
    m_waiting = Waiting();
    ShowNow(title, text, icon, timeoutMs);
}

void TrayIcon::ShowWaiting()
{
    m_placeTimer.stop();
    const Waiting w = m_waiting;
    m_waiting = Waiting();
    if (w.active && m_added && m_icon_sys->isVisible())
        ShowNow(w.title, w.text, w.icon, w.timeoutMs);
}

void TrayIcon::ShowNow(const QString &title, const QString &text, int icon, int timeoutMs)
{
    QSystemTrayIcon::MessageIcon qicon = QSystemTrayIcon::NoIcon;
    switch (icon) {
    case NIIF_INFO: qicon = QSystemTrayIcon::Information; break;
    case NIIF_WARNING: qicon = QSystemTrayIcon::Warning; break;
    case NIIF_ERROR: qicon = QSystemTrayIcon::Critical; break;
    default: break;
    }
    // A new balloon replaces the one on show, which therefore ends hidden.
    if (m_balloonShown)
        EndBalloon(NIN_BALLOONHIDE);
    m_icon_sys->showMessage(title, text, qicon, timeoutMs > 0 ? timeoutMs : 0);
    m_balloonShown = true;
    if (timeoutMs > 0)
        m_balloonTimer.start(timeoutMs);
    emit Notify(NIN_BALLOONSHOW);
}

void TrayIcon::HideBalloon()
{
    // A balloon that still waits for the icon's place is never shown.
    m_placeTimer.stop();
    m_waiting = Waiting();
    if (!m_balloonShown)
        return;
    // An empty message closes Qt's balloon (and shows no new one).
    m_icon_sys->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 0);
    EndBalloon(NIN_BALLOONHIDE);
}

void TrayIcon::EndBalloon(int code)
{
    m_balloonTimer.stop();
    m_balloonShown = false;
    emit Notify(code);
}

} // namespace tray
