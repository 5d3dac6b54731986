/*
 * Functions behind the options window, holding no state between calls: checks of entered texts,
 * the on/off choices, tree frames and icons, the profile a save produces, and hot-key text and
 * capture. PlanSave builds on ReadWorkTime and ReadTimeOut. CaptureKey builds on IsModifierKey,
 * IsHotKey and KeyText, which rest on KeyName and ModifierPrefix.
 */
#include "options_help/OptionsRules.h"

#include <QRegularExpression>
#include <QStringList>

namespace optrules {

int16_t CheckCredentials(const QString &user, const QString &password, const QString &repeated)
{
    // The checks run in order, so three empty boxes give 621, not 622.
    if (user.isEmpty() || password.isEmpty())
        return 621;
    if (repeated.isEmpty())
        return 622;
    if (password != repeated)
        return 623;
    return 0;
}

bool ReadWorkTime(const QString &text, double &secs)
{
    // Each part needs exactly two digits: "9:00" is refused, "08:30" gives 30600 and "23:59:59"
    // gives 86399.
    static const QRegularExpression form(QStringLiteral("^(\\d\\d):(\\d\\d)(?::(\\d\\d))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 23 || min > 59 || s > 59)
        return false;
    secs = h * 3600 + min * 60 + s;
    return true;
}

QString WithSeconds(const QString &text)
{
    // Unlike ReadWorkTime, this does not trim, so " 09:00" is left as it is.
    static const QRegularExpression hhmm(QStringLiteral("^\\d\\d:\\d\\d$"));
    return hhmm.match(text).hasMatch() ? text + QStringLiteral(":00") : text;
}

bool ReadTimeOut(const QString &text, int16_t &seconds)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // The upper bound is the largest int16_t, so the cast cannot wrap; "0" and "40000" are
    // refused.
    if (!ok || value < 1 || value > 32767)
        return false;
    seconds = static_cast<int16_t>(value);
    return true;
}

bool IsGroupKey(const QString &key)
{
    static const QStringList groups{QStringLiteral("start"), QStringLiteral("appear"), QStringLiteral("org"),
                                    QStringLiteral("setlang"), QStringLiteral("setcon")};
    return groups.contains(key);
}

namespace {

int16_t *Slot(Choices &c, const QString &key)
{
    if (key == QLatin1String("autostart"))
        return &c.autoStart;
    if (key == QLatin1String("autosynch"))
        return &c.autoSynch;
    if (key == QLatin1String("autocheck"))
        return &c.autoCheck;
    if (key == QLatin1String("balloons"))
        return &c.balloons;
    return nullptr;
}

} // namespace

bool ChoiceOf(const Choices &c, const QString &key)
{
    // Slot needs a non-const Choices, hence the copy. Any stored value other than 1 reads as off.
    Choices copy = c;
    const int16_t *slot = Slot(copy, key);
    return slot && *slot == 1;
}

YesNo SetChoice(Choices &c, const QString &key, bool yes)
{
    int16_t *slot = Slot(c, key);
    // An unknown key is Ignored before the balloons rule is checked, and switching balloons off is
    // never refused.
    if (!slot)
        return YesNo::Ignored;
    // Balloons come from the tray icon, which is there only while the program starts with the
    // desktop.
    if (key == QLatin1String("balloons") && yes && c.autoStart != 1)
        return YesNo::Refused;
    *slot = yes ? 1 : 0;
    // Switching autostart back on does not restore balloons; they stay off until set again.
    if (key == QLatin1String("autostart") && !yes)
        c.balloons = 0;
    return YesNo::Taken;
}

QString FrameForKey(const QString &key)
{
    if (key == QLatin1String("hotkey"))
        return QStringLiteral("frHotKey");
    if (key == QLatin1String("lang"))
        return QStringLiteral("frLang");
    if (key == QLatin1String("times"))
        return QStringLiteral("frWork");
    if (key == QLatin1String("timeout"))
        return QStringLiteral("frCon");
    return QStringLiteral("frchk");
}

QString LangIcon(int langId)
{
    switch (langId) {
    case 0: return QStringLiteral("fl_uk");
    case 1: return QStringLiteral("fl_gr");
    case 2: return QStringLiteral("fl_fr");
    case 3: return QStringLiteral("fl_de");
    default: return QString();
    }
}

int16_t PlanSave(const Entered &entered, const Profile &current, Profile &next)
{
    double start = 0, end = 0;
    // The comparison is strict: equal times, or a day that crosses midnight such as 22:00 to
    // 06:00, give 624, and next is left as it was.
    if (!ReadWorkTime(entered.startText, start) || !ReadWorkTime(entered.endText, end) || !(start < end))
        return 624;
    // Starting from current keeps its language and time-out whenever the entered ones cannot be
    // used.
    Profile p = current;
    p.workStart = start;
    p.workEnd = end;
    p.choices = entered.choices;
    if (entered.langId >= 0 && entered.langId <= 3)
        p.langId = static_cast<int16_t>(entered.langId);
    int16_t timeOut = 0;
    if (ReadTimeOut(entered.timeOutText, timeOut))
        p.timeOut = timeOut;
    if (entered.keyCode == 0 || entered.keyMask == 0) {
        p.keyCode = 0;
        p.keyMask = 0;
    } else {
        p.keyCode = entered.keyCode;
        p.keyMask = entered.keyMask;
    }
    next = p;
    return 0;
}

Entered WithDefaults(const Entered &entered)
{
    Entered d = entered;
    // These match Profile's defaults: 09:00:00 is 32400 seconds, 17:00:00 is 61200, and
    // KeyText(121, 2) is "CTRL+F10". langId is the only field carried through unchanged.
    d.startText = QStringLiteral("09:00:00");
    d.endText = QStringLiteral("17:00:00");
    d.choices = Choices{};
    d.timeOutText = QStringLiteral("15");
    d.keyCode = 121;
    d.keyMask = 2;
    return d;
}

QString KeyName(int keyCode)
{
    if (keyCode >= 112 && keyCode <= 123)
        return QStringLiteral("F%1").arg(keyCode - 111);
    return QString();
}

QString ModifierPrefix(int shift)
{
    QString prefix;
    if (shift & 1)
        prefix += QStringLiteral("SHIFT+");
    if (shift & 2)
        prefix += QStringLiteral("CTRL+");
    if (shift & 4)
        prefix += QStringLiteral("ALT+");
    return prefix;
}

bool IsModifierKey(int keyCode)
{
    return keyCode >= 16 && keyCode <= 18;
}

bool IsHotKey(int keyCode, int mask)
{
    // Only the three low bits count as modifiers, so a mask of 8 on its own is not a hot key.
    return !KeyName(keyCode).isEmpty() && (mask & 7) != 0;
}

QString KeyText(int keyCode, int mask)
{
    return IsHotKey(keyCode, mask) ? ModifierPrefix(mask) + KeyName(keyCode) : QString();
}

Capture CaptureKey(int keyCode, int shift)
{
    Capture c;
    const int mask = shift & 7;
    // Delete and Backspace are tested first, so they clear the key even while modifiers are held.
    if (keyCode == 46 || keyCode == 8) {
        c.kind = Capture::Cleared;
    } else if (IsModifierKey(keyCode)) {
        // Part of a combination being pressed: shown, never taken on its own.
        c.kind = Capture::ModifierOnly;
        c.text = ModifierPrefix(mask);
    } else if (IsHotKey(keyCode, mask)) {
        // For example, key 121 with shift 6 is taken as code 121, mask 6 and text "CTRL+ALT+F10";
        // with shift 0 it falls through to Refused.
        c.kind = Capture::Accepted;
        c.code = static_cast<int16_t>(keyCode);
        c.mask = static_cast<int16_t>(mask);
        c.text = KeyText(keyCode, mask);
    } else {
        c.kind = Capture::Refused;
    }
    return c;
}

} // namespace optrules
