// The main module's shared helpers: the overlap check of a time span (with its real message
// boxes), the two day and project queries, list and tree look-ups, window placement, the help
// page, opening files and the fixed pause.
#include "tests/store_queries/StoreFixture.h"
#include "tests/support/BoxWatcher.h"
#include "tests/support/LogCapture.h"

#include "ui/Captions.h"
#include "ui/FMessage.h"
#include "ui/WindowHelpers.h"
#include "ui/WindowRegistry.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/TreeView.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <stdexcept>

// Records every URL passed to its open slot, in order. QDesktopServices::setUrlHandler calls the
// slot by name through the meta-object, so open must stay a public slot with this signature, and
// the class needs Q_OBJECT and the moc include at the file's end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

namespace {

using modMain::CurrentUserID;
using storetest::StoreFixture;

using testenv::BoxWatcher;

class Overlap : public StoreFixture {
protected:
    // Runs once for the suite. It loads the string table so the expected message texts can be read
    // with GetLangString, and sets language 0 for every case.
    static void SetUpTestSuite()
    {
        StoreFixture::SetUpTestSuite();
        modMain::LoadLangTable(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv"));
        modMain::LangID = 0;
    }
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Each test starts with entry 5 of user 1 on kDay from 09:00 for one hour (arguments: id,
        // user, day, start in seconds, length in seconds).
        AddDaily(5, 1, kDay, 9 * 3600, 3600);   // 09:00-10:00
    }
    // Days are yyyymmdd integers, the form DayOverlapRule and AddDaily take.
    static constexpr int kDay = 20240105;

    // The check as a window makes it: the store's rule for the span, then the message that
    // tells the person the rule it broke.
    static int16_t CheckAndTell(int32_t day, double start, double end, double ownId)
    {
        // The rule stays -1 when the day has no other entry to compare against; 0 means entries
        // were compared and none overlapped.
        int16_t rule = -1;
        EXPECT_EQ(modDBchr::DayOverlapRule(day, start, end, ownId, rule), 0);
        // TellOverlap is called for every result, -1 and 0 included, so the cases also prove that
        // those two show no box.
        modMain::TellOverlap(rule);
        return rule;
    }
};

TEST_F(Overlap, TheFirstRuleThatHoldsDecidesAndTellsThePerson)
{
    const double h = 3600;
    // Worked against 09:00-10:00: a start in [9h, 10h) gives rule 1, so 9h-11h is rule 1 although
    // it also reaches past the end. An end in (9h, 10h] after an earlier start gives rule 2, for
    // example 8h-9.5h. A zero-length span at 10h only touches and gives 0. Only rule 1 shows icon
    // 16.
    const struct {
        const char *what;
        double start, end;
        int rule;
        int icon;
        int msg;
    } cases[] = {
        {"after, touching the end", 10 * h, 11 * h, 0, 0, 0},
        {"before, touching the start", 8 * h, 9 * h, 0, 0, 0},
        // A timer starting the moment the last one was stopped and saved.
        {"an instant at the end", 10 * h, 10 * h, 0, 0, 0},
        {"an instant before", 8 * h, 8 * h, 0, 0, 0},
        {"an instant at the start", 9 * h, 9 * h, 1, 16, 1003},
        {"start inside", 9.5 * h, 9.75 * h, 1, 16, 1003},
        {"start on the entry's start", 9 * h, 11 * h, 1, 16, 1003},
        {"an instant inside", 9.5 * h, 9.5 * h, 1, 16, 1003},
        {"end inside", 8 * h, 9.5 * h, 2, 0, 1004},
        {"end on the entry's end", 8 * h, 10 * h, 2, 0, 1004},
        {"covers it", 8 * h, 11 * h, 3, 0, 1005},
        {"backwards span inside", 10.5 * h, 8 * h, 4, 0, 1006},
    };
    for (const auto &c : cases) {
        // A fresh watcher per case, so the box count covers this case alone.
        BoxWatcher watch;
        const int16_t rule = CheckAndTell(kDay, c.start, c.end, -1);
        EXPECT_EQ(rule, c.rule) << c.what;
        if (c.rule == 0) {
            EXPECT_TRUE(watch.boxes.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(watch.boxes.size(), 1u) << c.what;
        // Carriage returns are dropped on both sides, so the comparison ignores how the table ends
        // its lines.
        EXPECT_EQ(watch.boxes[0].text.remove('\r'), modMain::GetLangString(c.msg, false).remove('\r')) << c.what;
        EXPECT_EQ(watch.boxes[0].icon, c.icon) << c.what;
    }
}

TEST_F(Overlap, OnlyOtherEntriesOfThisUserOnThatDayCount)
{
    AddDaily(6, 2, kDay, 12 * 3600, 3600);        // another user's 12:00-13:00
    AddDaily(7, 1, kDay + 1, 12 * 3600, 3600);    // the next day's 12:00-13:00
    BoxWatcher watch;
    // 12:15-12:30 falls only inside the other user's entry and the next day's entry. Both are
    // ignored, and entry 5 is compared without overlap, so the result is 0.
    EXPECT_EQ(CheckAndTell(kDay, 12.25 * 3600, 12.5 * 3600, -1), 0);
    // Editing the day's only entry: it never matches itself, and the day has no other entry.
    EXPECT_EQ(CheckAndTell(kDay, 9.25 * 3600, 9.5 * 3600, 5), -1);
    // An empty day.
    EXPECT_EQ(CheckAndTell(20240301, 0, 3600, -1), -1);
    EXPECT_TRUE(watch.boxes.empty());

    // The entries are taken in start order: the earliest one that matches decides.
    AddDaily(8, 1, kDay, 7 * 3600, 3600);   // 07:00-08:00
    // 07:30-09:30 starts inside entry 8 (rule 1) and ends inside entry 5 (rule 2). Entry 8 starts
    // first, so rule 1 decides and only one box appears.
    EXPECT_EQ(CheckAndTell(kDay, 7.5 * 3600, 9.5 * 3600, -1), 1);
    ASSERT_EQ(watch.boxes.size(), 1u);
}

TEST_F(Overlap, AcrossMidnightTheEarlierAndTheNextDaysEntriesCount)
{
    const double h = 3600;
    // A timer segment of the day before, stored there with its whole length: 23:00 to 01:00.
    AddDaily(10, 1, kDay - 1, 23 * h, 2 * h);
    // The next day's 00:15 - 00:45.
    AddDaily(11, 1, kDay + 1, 0.25 * h, 0.5 * h);
    // Entry 10 runs from 23:00 on kDay-1 for two hours, so it reaches 01:00 on kDay, and
    // 0.25h-0.75h on kDay starts inside it. On kDay, 24.25h is the next day's 00:15. A span of
    // 23.5h-24.5h therefore ends inside that entry (rule 2), while one ending at 24.25h only
    // touches it (0).
    const struct {
        const char *what;
        int32_t day;
        double start, end;
        int rule;
    } cases[] = {
        {"inside the earlier day's part past midnight", kDay, 0.25 * h, 0.75 * h, 1},
        {"an instant there", kDay, 0.5 * h, 0.5 * h, 1},
        {"touching its end", kDay, 1 * h, 2 * h, 0},
        {"a span past 24:00 over the next day's entry", kDay, 23.5 * h, 24.5 * h, 2},
        {"a span past 24:00 covering it", kDay, 23.5 * h, 25 * h, 3},
        {"a span ending at the next day's entry", kDay, 23.5 * h, 24.25 * h, 0},
        // Seen from the day it was stored on, the segment is that day's own.
        {"the day before, into the segment", kDay - 1, 22 * h, 23.5 * h, 2},
    };
    for (const auto &c : cases) {
        BoxWatcher watch;
        EXPECT_EQ(CheckAndTell(c.day, c.start, c.end, -1), c.rule) << c.what;
        EXPECT_EQ(watch.boxes.size(), c.rule == 0 ? 0u : 1u) << c.what;
    }
    // The segment itself, edited on its own day, meets only others.
    BoxWatcher watch;
    // Passing the segment's own id 10 keeps it from being compared with itself, so the result is
    // -1 and no box is shown.
    EXPECT_EQ(CheckAndTell(kDay - 1, 23 * h, 25 * h, 10), -1);
    EXPECT_TRUE(watch.boxes.empty());
}

TEST_F(Overlap, ADatabaseFailureReachesTheCaller)
{
    // With the store closed the query fails, so the error path of DayOverlapRule is taken.
    modMain::DB->Close();
    int16_t rule = -1;
    QString why;
    // The engine's failure reaches the caller with its number and text, and no rule is given.
    EXPECT_NE(modDBchr::DayOverlapRule(kDay, 0, 1, -1, rule, &why), 0);
    EXPECT_EQ(rule, -1);
    EXPECT_FALSE(why.isEmpty());
}

// What the shared helpers pass over goes to the log of their layer, with the reason.
TEST_F(Overlap, WhatTheSharedHelpersPassOverIsWrittenToTheirLog)
{
    const struct {
        const char *name;
        std::function<void()> run;
        const char *reason;
    } cases[] = {
        {"a window's captions through the registry",
         [] {
             // The loaded flag is saved here and restored below, so the fake registration leaves
             // the window state as it found it.
             const bool loaded = modMain::FormLoaded[modMain::fiVideo];
             // Only the first part of the registration is given, and it throws. Setting the window
             // as loaded lets ApplyLangToLoadedWindows reach it, and the expected warning shows
             // that the throw is caught and logged.
             winreg::Register(modMain::fiVideo, {[] { throw std::runtime_error("captions failed"); }, {}, {}});
             modMain::FormLoaded[modMain::fiVideo] = true;
             winreg::ApplyLangToLoadedWindows();
             winreg::Deregister(modMain::fiVideo);
             modMain::FormLoaded[modMain::fiVideo] = loaded;
         },
         "captions failed"},
        {"captions that fail",
         [] {
             // LangID is saved and put back around the call, so this case cannot change the
             // language of later tests.
             const int16_t lang = modMain::LangID;
             modMain::ApplyLangOrTell([] { throw std::runtime_error("no such label"); });
             modMain::LangID = lang;
         },
         "no such label"},
    };
    for (const auto &c : cases) {
        BoxWatcher watch;
        testenv::LogCapture log;
        c.run();
        const auto warnings = log.Warnings("tarv.ui");
        // Exactly one warning must appear under the tarv.ui category, and it must carry the
        // exception's text.
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_TRUE(warnings[0].text.contains(QLatin1String(c.reason))) << c.name << ": " << warnings[0].text.toStdString();
    }
}

using Queries = StoreFixture;

TEST_F(Queries, DayHasRecordsLooksAtThisUsersRowsOfThatDay)
{
    // The 20240106 row belongs to user 2, and 20240107 has only an expense row, so each table is
    // checked on its own and for this user only.
    AddDaily(1, 1, 20240105);
    AddDaily(2, 2, 20240106);
    AddExp(1, 1, 20240107);
    EXPECT_TRUE(modDBchr::DayHasRecords(20240105, QStringLiteral("tblDaily")));
    EXPECT_FALSE(modDBchr::DayHasRecords(20240106, QStringLiteral("tblDaily")));
    EXPECT_FALSE(modDBchr::DayHasRecords(20240107, QStringLiteral("tblDaily")));
    EXPECT_TRUE(modDBchr::DayHasRecords(20240107, QStringLiteral("tblDailyExp")));
    // An unknown table, like a closed store below, gives false rather than an error.
    EXPECT_FALSE(modDBchr::DayHasRecords(20240105, QStringLiteral("tblNoSuchTable")));
    modMain::DB->Close();
    EXPECT_FALSE(modDBchr::DayHasRecords(20240105, QStringLiteral("tblDaily")));
}

TEST_F(Queries, CountExpenseProjectsNeedsOneProjectOfThisUserThatAllowsExpenses)
{
    EXPECT_FALSE(modDBchr::CountExpenseProjects());
    // Project 1 of this user has -1 in the last column and project 2 belongs to user 2; neither
    // counts. Project 3, with 0, makes the result true.
    Exec("INSERT INTO tblProjects VALUES (1, 1, 'No', 0, -1)");
    Exec("INSERT INTO tblProjects VALUES (2, 2, 'Theirs', 0, 0)");
    EXPECT_FALSE(modDBchr::CountExpenseProjects());
    Exec("INSERT INTO tblProjects VALUES (3, 1, 'Yes', 0, 0)");
    EXPECT_TRUE(modDBchr::CountExpenseProjects());
    modMain::DB->Close();
    EXPECT_FALSE(modDBchr::CountExpenseProjects());
}

// ---- lists and trees ---------------------------------------------------------------------

TEST(ComboHelpers, DateItemsAndLookUpsByTextAndData)
{
    // The US locale makes the short date M/d/yyyy, which the texts below depend on.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    forms::ComboBox combo;
    EXPECT_EQ(modMain::AddDateItem(20240105, &combo), 0);
    EXPECT_EQ(modMain::AddDateItem(20231231, &combo), 1);
    // AddDateItem appends even when the same day is already listed, and returns the new index.
    EXPECT_EQ(modMain::AddDateItem(20240105, &combo), 2);   // no look for an existing item
    EXPECT_EQ(combo.List(0), QStringLiteral("1/5/2024"));
    EXPECT_EQ(combo.List(1), QStringLiteral("12/31/2023"));
    EXPECT_EQ(combo.ItemData(1), 20231231);
    EXPECT_EQ(combo.ListIndex(), -1);   // adding chooses nothing

    // The searched text is trimmed, but the match is otherwise exact and case-sensitive (see
    // "greek" below).
    EXPECT_EQ(modMain::FindComboText(QStringLiteral("  12/31/2023 "), &combo), 1);
    EXPECT_EQ(modMain::FindComboText(QStringLiteral("1/5/2024"), &combo), 0);
    EXPECT_EQ(modMain::FindComboText(QStringLiteral("1/6/2024"), &combo), -1);
    EXPECT_EQ(modMain::FindComboData(20240105, &combo), 0);
    EXPECT_EQ(modMain::FindComboData(20231231, &combo), 1);
    EXPECT_EQ(modMain::FindComboData(1, &combo), -1);

    combo.AddItem(QStringLiteral("Greek"));
    EXPECT_EQ(modMain::FindComboText(QStringLiteral("greek"), &combo), -1);   // case counts
    EXPECT_EQ(modMain::FindComboText(QStringLiteral("Greek"), &combo), 3);

    // Dates as the lists show them read back into the same day.
    EXPECT_EQ(modMain::ShortDateToDate(modMain::ShortDateText(QDate(2031, 2, 3))), QDate(2031, 2, 3));
    // The German locale gives dd.MM.yyyy. The default is set back afterwards, since
    // QLocale::setDefault is process-wide.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(modMain::ShortDateText(QDate(2024, 1, 5)), QStringLiteral("05.01.2024"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(TreeHelpers, NodeLevelAndSelectionFollowTheTreeNotOnlyTheIndexOrder)
{
    forms::TreeView tree;
    using R = forms::TreeView::Relationship;
    // Add takes parent, relationship, key and text; the tags set after it are what the helpers
    // search.
    forms::Node *p1 = tree.Add(nullptr, R::Last, {}, "P1");
    p1->SetTag("1");
    forms::Node *t1 = tree.Add(p1, R::Child, {}, "T1");
    t1->SetTag("10");
    forms::Node *p2 = tree.Add(nullptr, R::Last, {}, "P2");
    p2->SetTag("2");
    forms::Node *t2 = tree.Add(p2, R::Child, {}, "T2");
    t2->SetTag("10");
    forms::Node *c1 = tree.Add(t2, R::Child, {}, "C1");
    c1->SetTag("100");
    forms::Node *c2 = tree.Add(t1, R::Child, {}, "C2");   // added last, child of the first task
    c2->SetTag("100");

    EXPECT_EQ(modMain::NodeLevel(nullptr), 0);
    EXPECT_EQ(modMain::NodeLevel(p1), 0);
    EXPECT_EQ(modMain::NodeLevel(t2), 1);
    EXPECT_EQ(modMain::NodeLevel(c1), 2);

    // The first node tagged "10" is T1; its own child C2 is the one selected.
    modMain::SelectNodeByTag(&tree, "10", "100");
    EXPECT_EQ(tree.SelectedItem(), c2);
    EXPECT_TRUE(c2->Expanded());
    EXPECT_TRUE(p1->Expanded());
    EXPECT_FALSE(tree.isHidden());
}

// ---- windows -----------------------------------------------------------------------------

TEST(WindowHelpers, SetFormPosPlacesSizesAndStacksAndGetFormRectReadsItBack)
{
    QWidget w;
    w.setObjectName("frmHlp");
    w.show();
    ASSERT_TRUE(testenv::WaitFor([&] { return w.isVisible(); }));
    // With -1 the window gets the stays-on-top flag. The rectangle read back is left + width = 400
    // and top + height = 320.
    modMain::SetFormPos(&w, -1, 100, 120, 300, 200, 0);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    // The result is not asserted; this only gives the window system time to move the frame before
    // it is read.
    testenv::WaitFor([&] { return w.frameGeometry().topLeft() == QPoint(100, 120); }, 1000);
    modMain::GetFormRect(&w);
    EXPECT_EQ(modMain::FormRect.Left, 100);
    EXPECT_EQ(modMain::FormRect.Top, 120);
    EXPECT_EQ(modMain::FormRect.Right, 400);
    EXPECT_EQ(modMain::FormRect.Bottom, 320);

    // Keep size, place and stacking: nothing changes.
    modMain::SetFormPos(&w, -2, 0, 0, 10, 10, 0x1 | 0x2 | 0x4);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    modMain::GetFormRect(&w);
    EXPECT_EQ(modMain::FormRect.Right, 400);
    modMain::SetFormPos(&w, -2, 0, 0, 0, 0, 0x1 | 0x2 | 0x80);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.isVisible());
}

TEST(WindowHelpers, ShellOpenUsesTheProgramFolder)
{
    const QString dir = testenv::MakeTempDir("prog");
    testenv::PutEnv("TARV_PROGRAM_DIR", dir.toLocal8Bit());
    QWidget w;
    w.setObjectName("frmDaily");

    UrlCatcher catcher;
    // These handlers send file and https URLs to the catcher instead of an outside program. They
    // and the variable are removed before the assertions, so a failing check cannot leave them
    // installed.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    // A bare file name is resolved against TARV_PROGRAM_DIR; a full URL is passed on unchanged.
    modMain::ShellOpen(&w, "hlp_index.htm");
    modMain::ShellOpen(&w, "https://127.0.0.1/web/action.do?null");
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    testenv::UnsetEnv("TARV_PROGRAM_DIR");
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), dir + "/hlp_index.htm");
    EXPECT_EQ(catcher.urls[1].toString(), "https://127.0.0.1/web/action.do?null");
}

TEST(WaitSecs, OneSecondReturnsAfterAtLeastOneSecondWithoutRunningTheEventLoop)
{
    testenv::UnsetEnv("TARV_NO_PAUSES");
    bool fired = false;
    // A zero-delay single shot fires only when events are processed, so fired still being false
    // after WaitSecs shows the pause did not run the event loop.
    QTimer::singleShot(0, [&] { fired = true; });
    QElapsedTimer t;
    t.start();
    modMain::WaitSecs(1);
    const qint64 ms = t.elapsed();
    EXPECT_GE(ms, 1000);
    EXPECT_FALSE(fired);
    QApplication::processEvents();
    EXPECT_TRUE(fired);

    // With TARV_NO_PAUSES set, a five-second pause must return well before five seconds.
    testenv::PutEnv("TARV_NO_PAUSES", "1");
    t.restart();
    modMain::WaitSecs(5);
    EXPECT_LT(t.elapsed(), 5000) << "the pause was waited";
}

} // namespace

#include "HelpersTest.moc"
