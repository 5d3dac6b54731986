#include "base/modMain.h"

#include "ui/CMessage.h"
#include "ui/ShowMsg.h"

namespace modMain {

int32_t ShowMsg(const QString &prompt, int32_t style, const QString &title,
                const QString &helpFile, int32_t helpContext)
{
    const QString boxTitle = title.isEmpty() ? QStringLiteral("Tarvelo Desktop") : title;
    CMessage msg;
    return msg.MsgBox(prompt, style, boxTitle, helpFile, helpContext);
}

QString StoreFailureText(int16_t textId, int32_t error, const QString &description)
{
    // The string table's "~" is a break only in the lookup's own texts: pieces joined here are
    // joined with a real one.
    const QString why = description.isEmpty() ? QStringLiteral("Error %1").arg(error) : description;
    return GetLangString(textId, false) + QStringLiteral("\r\n") + why + QStringLiteral(" (")
        + QString::number(error) + u')';
}

} // namespace modMain
