#include "ui/Captions.h"

#include "base/modMain.h"
#include "platform/forms/Label.h"
#include "platform/forms/Tag.h"
#include "ui/ShowMsg.h"
#include "ui/UiLog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTimer>

#include <vector>

namespace modMain {

namespace {

// A caption of the program's windows as it stood before a language was applied: the text of a
// button, label or action (a menu's title is its action's text), a frame's title, a window's
// title, a tab's text.
class KeptCaptions {
public:
    KeptCaptions()
    {
        QSet<QAction *> actions;
        for (QWidget *w : QApplication::allWidgets()) {
            if (auto *tabs = qobject_cast<QTabBar *>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    Keep(tabs, What::Tab, tabs->tabText(i), i);
            } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
                Keep(frame, What::Title, frame->title());
            } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                Keep(button, What::Text, button->text());
            } else if (auto *label = qobject_cast<QLabel *>(w)) {
                Keep(label, What::Text, label->text());
            }
            if (w->isWindow())
                Keep(w, What::WindowTitle, w->windowTitle());
            for (QAction *a : w->actions()) {
                if (!actions.contains(a)) {
                    actions.insert(a);
                    Keep(a, What::Text, a->text());
                }
            }
        }
    }

    // Every caption that the language left blank gets back the text it had.
    void RestoreBlank() const
    {
        for (const Kept &k : m_kept) {
            if (!k.object)
                continue;
            if (Blank(Current(k)))
                Put(k);
        }
    }

private:
    enum class What { Text, Title, WindowTitle, Tab };
    struct Kept {
        QPointer<QObject> object;
        What what;
        QString text;
        int tab;
    };

    // A caption with nothing to read: empty, spaces, or only the mark of its access key.
    static bool Blank(const QString &caption) { return QString(caption).remove(QLatin1Char('&')).trimmed().isEmpty(); }

    void Keep(QObject *o, What what, const QString &text, int tab = -1)
    {
        if (!Blank(text))
            m_kept.push_back(Kept{o, what, text, tab});
    }

    static QString Current(const Kept &k)
    {
        QObject *o = k.object;
        switch (k.what) {
        case What::Tab: {
            auto *tabs = static_cast<QTabBar *>(o);
            return k.tab < tabs->count() ? tabs->tabText(k.tab) : QStringLiteral("-");
        }
        case What::Title:
            return static_cast<QGroupBox *>(o)->title();
        case What::WindowTitle:
            return static_cast<QWidget *>(o)->windowTitle();
        case What::Text:
            break;
        }
        if (auto *a = qobject_cast<QAction *>(o))
            return a->text();
        if (auto *b = qobject_cast<QAbstractButton *>(o))
            return b->text();
        return static_cast<QLabel *>(o)->text();
    }

    static void Put(const Kept &k)
    {
        QObject *o = k.object;
        switch (k.what) {
        case What::Tab:
            static_cast<QTabBar *>(o)->setTabText(k.tab, k.text);
            return;
        case What::Title:
            static_cast<QGroupBox *>(o)->setTitle(k.text);
            return;
        case What::WindowTitle:
            static_cast<QWidget *>(o)->setWindowTitle(k.text);
            return;
        case What::Text:
            break;
        }
        if (auto *a = qobject_cast<QAction *>(o))
            a->setText(k.text);
        else if (auto *b = qobject_cast<QAbstractButton *>(o))
            b->setText(k.text);
        else if (auto *caption = qobject_cast<forms::Label *>(o))
            caption->SetCaption(k.text);
        else
            static_cast<QLabel *>(o)->setText(k.text);
    }

    std::vector<Kept> m_kept;
};

// A table that lacks texts is told once a run, once the window that found it out is built.
void TellTableLacksTexts()
{
    static bool told = false;
    if (told)
        return;
    told = true;
    qCWarning(lcUi, "the string table lacks texts the windows need");
    QTimer::singleShot(0, qApp, [] { ShowMsg(LangTableLacksMessage(), 48, QString()); });
}

} // namespace

void ApplyLangOrTell(const std::function<void()> &apply)
{
    if (LangTableText.isEmpty())
        return;
    // A caption whose text the table lacks (a table cut short, or one without rows the program
    // needs) keeps the English text the window was built with rather than going blank.
    const int lackedBefore = LookupsWithoutText();
    const KeptCaptions kept;
    try {
        apply();
    } catch (const std::exception &e) {
        qCWarning(lcUi, "applying the language: %s", e.what());
        ShowMsg(QStringLiteral("Error applying language settings!"), 16);
        LangID = PrevLangID;
    }
    if (LookupsWithoutText() != lackedBefore) {
        kept.RestoreBlank();
        TellTableLacksTexts();
    }
}

void ApplyTagCaptions(QWidget *root, bool oneLine, const std::function<bool(const QWidget *)> &skip)
{
    for (QWidget *w : root->findChildren<QWidget *>()) {
        bool numeric = false;
        const int id = forms::Tag(w).toInt(&numeric);
        if (!numeric || (skip && skip(w)))
            continue;
        const QString text = GetLangString(static_cast<int16_t>(id), oneLine);
        if (auto *fr = qobject_cast<QGroupBox *>(w))
            fr->setTitle(text);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setText(text);
        else if (auto *caption = qobject_cast<forms::Label *>(w))
            caption->SetCaption(text);
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(text);
    }
}

}
