// A window's captions from a string table that lacks some of its texts (a file cut short, or
// one without rows the program needs): those captions keep the English texts the window was
// built with, the others take the table's, and the person is told once a run.
#include "base/modMain.h"
#include "platform/forms/Label.h"
#include "tests/support/BoxWatcher.h"
#include "tests/support/TestEnv.h"
#include "ui/Captions.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

using namespace modMain;

namespace {

// A window as the program builds one: every caption in English.
struct Window {
    Window()
    {
        w.setWindowTitle(QStringLiteral("Timers"));
        button = new QPushButton(QStringLiteral("Load"), &w);
        label = new QLabel(QStringLiteral("Project:"), &w);
        caption = new forms::Label(QStringLiteral("Task:"), &w);
        frame = new QGroupBox(QStringLiteral("Current Activity"), &w);
        status = new QLabel(QStringLiteral("Ready"), &w);
        tabs = new QTabWidget(&w);
        tabs->addTab(new QWidget, QStringLiteral("General"));
        auto *bar = new QMenuBar(&w);
        help = bar->addMenu(QStringLiteral("Help"));
        contents = help->addAction(QStringLiteral("&Contents"));
    }
    // Its captions in the current language, ids 1 to 8; the status line is cleared on purpose.
    void ApplyLang()
    {
        ApplyLangOrTell([this] {
            button->setText(GetLangString(1));
            label->setText(GetLangString(2));
            caption->SetCaption(GetLangString(3));
            frame->setTitle(GetLangString(4));
            tabs->setTabText(0, GetLangString(5));
            help->setTitle(GetLangString(6));
            contents->setText(QStringLiteral("&") + GetLangString(7));
            w.setWindowTitle(GetLangString(8));
            status->setText(QString());
        });
    }
    QStringList Captions() const
    {
        return {button->text(), label->text(), caption->Caption(), frame->title(), tabs->tabText(0), help->title(),
                contents->text(), w.windowTitle(), status->text()};
    }

    QWidget w;
    QPushButton *button;
    QLabel *label;
    forms::Label *caption;
    QGroupBox *frame;
    QLabel *status;
    QTabWidget *tabs;
    QMenu *help;
    QAction *contents;
};

class Captions : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedText = LangTableText;
        savedLang = LangID;
        LangID = 1;
    }
    void TearDown() override
    {
        LangTableText = savedText;
        LangID = savedLang;
    }
    QString savedText;
    int16_t savedLang = 0;
};

const QString kWhole = QStringLiteral(
    "<1;Load;Φόρτωση;;;1>\r\n<2;Project:;Έργο:;;;2>\r\n<3;Task:;Εργασία:;;;3>\r\n<4;Current Activity;Τρέχουσα δραστηριότητα;;;4>\r\n"
    "<5;General;Γενικά;;;5>\r\n<6;Help;Βοήθεια;;;6>\r\n<7;Contents;Περιεχόμενα;;;7>\r\n<8;Timers;Χρονόμετρα;;;8>\r\n");

TEST_F(Captions, ATableWithEveryTextGivesItsCaptionsAndTellsNothing)
{
    LangTableText = kWhole;
    Window win;
    testenv::BoxWatcher boxes;
    win.ApplyLang();
    EXPECT_EQ(win.Captions(), (QStringList{"Φόρτωση", "Έργο:", "Εργασία:", "Τρέχουσα δραστηριότητα", "Γενικά", "Βοήθεια",
                                           "&Περιεχόμενα", "Χρονόμετρα", ""}));
    testenv::WaitFor([] { return false; }, 200);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Captions, TextsTheTableLacksKeepTheEnglishCaptionsAndThePersonIsToldOnce)
{
    // The table cut short in the middle of row 3: rows 1 and 2 are whole.
    LangTableText = kWhole.left(kWhole.indexOf(QStringLiteral("Εργασία")));
    Window win;
    testenv::BoxWatcher boxes;
    win.ApplyLang();
    const QStringList kept{"Φόρτωση", "Έργο:", "Task:", "Current Activity", "General", "Help", "&Contents", "Timers"};
    EXPECT_EQ(win.Captions().mid(0, 8), kept);
    ASSERT_TRUE(testenv::WaitFor([&] { return !boxes.boxes.empty(); }, 2000));
    // The table lacks the message too: it comes in English.
    EXPECT_EQ(boxes.boxes[0].text.left(30), QStringLiteral("Cannot read the Language file!"));
    EXPECT_EQ(boxes.boxes[0].text.remove(QLatin1Char('\r')), LangTableLacksMessage().remove(QLatin1Char('\r')));

    // Another window, and the language again: the same captions, and nothing more is told.
    Window other;
    other.ApplyLang();
    EXPECT_EQ(other.Captions().mid(0, 8), kept);
    LangID = 2;
    win.ApplyLang();
    EXPECT_EQ(win.Captions().mid(0, 8), QStringList({"Load", "Project:"}) + kept.mid(2));
    testenv::WaitFor([] { return false; }, 200);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

} // namespace
