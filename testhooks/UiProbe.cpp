// A map of the program's windows for automated desktop tests: the program rewrites the file
// TARV_UI_MAP names four times a second with the window map (UiMap.h).
#include "testhooks/Hooks.h"
#include "testhooks/UiMap.h"

#include <QApplication>
#include <QTimer>

namespace testhooks {

void StartUiMap(const QString &file)
{
    if (file.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [file] { uimap::WriteMap(file); });
    timer->start(250);
}

} // namespace testhooks
