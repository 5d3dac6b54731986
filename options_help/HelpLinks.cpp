#include "options_help/HelpLinks.h"

#include "ui/Frame.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "resources/Pictures.h"
#include "ui/WindowHelpers.h"

#include <QUrl>

namespace helplinks {

QString WebSiteAddress()
{
    const QUrl endpoint(modHttp::ServiceEndpoint());
    return endpoint.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QString WebSitePage()
{
    return WebSiteAddress() + QStringLiteral("/web/action.do?null");
}

void OpenWebSite(QWidget *owner)
{
    modMain::ShellOpen(owner, WebSitePage());
}

QCursor HandCursor()
{
    const QPixmap hand = res::Picture(QStringLiteral("HAND"));
    if (hand.isNull())
        return QCursor(Qt::PointingHandCursor);
    // the tip of the index finger
    return QCursor(hand, 12, 1);
}

std::optional<ui::WindowId> WindowNamed(const QString &name)
{
    using ui::WindowId;
    static const std::pair<const char *, WindowId> windows[] = {
        {"frmStart", WindowId::Timers},  {"frmDaily", WindowId::DailyLog}, {"frmDailyExp", WindowId::Expenses},
        {"frmSynch", WindowId::Synch},   {"frmOptions", WindowId::Options}, {"frmLogin", WindowId::Login},
    };
    for (const auto &[windowName, id] : windows)
        if (name == QLatin1String(windowName))
            return id;
    return std::nullopt;
}

bool OpenProgramWindow(const QString &name)
{
    const std::optional<ui::WindowId> window = WindowNamed(name);
    if (!window)
        return false;
    // The main window opens every window a link names, through the same path and with the
    // same refusals as its menus and toolbar; minimised or in the tray, it comes back first,
    // so that the window opens where the person sees it (and so does a refusal).
    ui::Frame *main = ui::TheFrame();
    main->ToFront();
    return main->OpenWindow(*window);
}

} // namespace helplinks
