// A map of the program's windows for automated desktop tests. When TARV_UI_MAP names a file,
// the program rewrites that file four times a second with the window map (app/UiMap.h).
// Nothing happens without the variable.
#include "app/UiMap.h"

#include <QApplication>
#include <QTimer>

namespace {

void StartMap()
{
    const QString file = qEnvironmentVariable("TARV_UI_MAP");
    if (file.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [file] { uimap::WriteMap(file); });
    timer->start(250);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartMap)
