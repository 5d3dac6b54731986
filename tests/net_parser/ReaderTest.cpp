// The reader of the download replies: what it makes of the service's replies, of replies whose
// leaves come in another order, of error pages and error reports, and of replies that cannot be
// stored; and the guard that keeps a second request from starting inside the first.
#include "base/ReferenceReader.h"
#include "base/RequestGuard.h"

#include <gtest/gtest.h>

namespace {

using reference::ReplyRead;

// The head the service writes before the tree: 22 characters.
const QString Head = QStringLiteral("<?xml version=\"1.0\"?>\n");

// One line per item: p/t/c, id, name, flag.
QStringList Describe(const QList<ReceivedProject> &projects)
{
    // Items come out in tree order, each task after its project and each category after its task,
    // so one list comparison checks nesting and order together; an empty flag leaves a trailing
    // space, as in 't 11 Empty '.
    QStringList out;
    for (const ReceivedProject &p : projects) {
        // The first arg fills the id; the two-argument arg fills name and flag together.
        out << QStringLiteral("p %1 %2 %3").arg(p.id).arg(p.name, p.expFlag);
        for (const ReceivedTask &t : p.tasks) {
            out << QStringLiteral("t %1 %2 %3").arg(t.id).arg(t.name, t.expFlag);
            for (const ReceivedCategory &c : t.categories)
                out << QStringLiteral("c %1 %2").arg(c.id).arg(c.name);
        }
    }
    return out;
}

} // namespace

// The reply as the service writes it, head included. The first assertion ties the head's length to
// ReplyHeadLength, the span the reader drops before walking. Two projects are read, the second
// without tasks, and a task whose EXPENSES is empty is still read, with an empty flag.
TEST(ReferenceReader, ReadsTheServicesProjectsReply)
{
    ASSERT_EQ(Head.size(), reference::ReplyHeadLength);
    const QString reply = Head + QStringLiteral(
        "<PROJECTS>\n"
        "<PROJECT><ID>1</ID><NAME>O'Neill & Söhne</NAME><EXPENSES>FALSE</EXPENSES>\n"
        "  <TASK><NAME>Τεστ</NAME><ID>10</ID><EXPENSES>TRUE</EXPENSES>\n"
        "    <CATEGORY><ID>100</ID><NAME>Design</NAME></CATEGORY>\n"
        "    <CATEGORY><ID>101</ID><NAME>Coding</NAME></CATEGORY>\n  </TASK>\n"
        "  <TASK><NAME>Empty</NAME><ID>11</ID><EXPENSES></EXPENSES></TASK>\n"
        "</PROJECT>\n"
        "<PROJECT><ID>2</ID><NAME>Second</NAME><EXPENSES>TRUE</EXPENSES></PROJECT>\n"
        "</PROJECTS>\n");
    QList<ReceivedProject> projects;
    // ReadProjects fills the caller's list, and the outcome in ReplyRead tells whether that list
    // may be used.
    const ReplyRead read = reference::ReadProjects(reply, projects);
    EXPECT_EQ(read.outcome, ReplyRead::Read);
    EXPECT_EQ(Describe(projects), (QStringList{"p 1 O'Neill & Söhne FALSE", "t 10 Τεστ TRUE", "c 100 Design",
                                               "c 101 Coding", "t 11 Empty ", "p 2 Second TRUE"}));
}

// Items are built per element, not per leaf. ID, NAME and EXPENSES may come in any order, before
// or after the children, and a missing flag stays empty. Tasks and categories are written here as
// T and C and are still read as tasks and categories at those depths. Elements below a category
// are passed over.
TEST(ReferenceReader, EachElementIsOneItemWhateverTheOrderOfItsLeaves)
{
    const struct {
        const char *what;
        const char *tree;
        QStringList items;
    } cases[] = {
        // A project without its flag leaf is still a project, and its tasks stay its own.
        {"no flag leaf",
         "<P><PROJECT><ID>1</ID><NAME>A</NAME><T><NAME>a</NAME><ID>10</ID><EXPENSES>X</EXPENSES></T></PROJECT>"
         "<PROJECT><ID>2</ID><NAME>B</NAME><T><NAME>b</NAME><ID>20</ID><EXPENSES>Y</EXPENSES></T></PROJECT></P>",
         {"p 1 A ", "t 10 a X", "p 2 B ", "t 20 b Y"}},
        {"leaves in another order",
         "<P><PROJECT><EXPENSES>FALSE</EXPENSES><NAME>A</NAME><ID>1</ID>"
         "<T><EXPENSES>TRUE</EXPENSES><ID>10</ID><NAME>a</NAME><C><NAME>x</NAME><ID>100</ID></C></T></PROJECT></P>",
         {"p 1 A FALSE", "t 10 a TRUE", "c 100 x"}},
        // A flag leaf after the tasks belongs to the same project: no second copy of it.
        {"flag after the tasks",
         "<P><PROJECT><ID>1</ID><NAME>A</NAME><T><NAME>a</NAME><ID>10</ID><EXPENSES>X</EXPENSES></T>"
         "<EXPENSES>FALSE</EXPENSES></PROJECT></P>",
         {"p 1 A FALSE", "t 10 a X"}},
        {"a task without a flag", "<P><PROJECT><ID>1</ID><NAME>A</NAME><T><ID>10</ID><NAME>a</NAME></T></PROJECT></P>",
         {"p 1 A ", "t 10 a "}},
        {"no projects", "<PROJECTS></PROJECTS>", {}},
        {"no projects, blanks", "<PROJECTS>\n</PROJECTS>\n", {}},
        {"deeper elements are no items",
         "<P><PROJECT><ID>1</ID><NAME>A</NAME><T><ID>10</ID><NAME>a</NAME><C><ID>100</ID><NAME>x</NAME>"
         "<D><E>deep</E></D></C></T></PROJECT></P>",
         {"p 1 A ", "t 10 a ", "c 100 x"}},
    };
    for (const auto &c : cases) {
        QList<ReceivedProject> projects;
        // Head goes in front of every tree, since the reader drops that many characters before it
        // walks.
        const ReplyRead read = reference::ReadProjects(Head + QString::fromUtf8(c.tree), projects);
        EXPECT_EQ(read.outcome, ReplyRead::Read) << c.what;
        EXPECT_EQ(Describe(projects), c.items) << c.what;
    }
}

// Error pages and error replies are refused with the code CheckInput gives, searched for in the
// whole reply before the head is cut off. In the 404 page the marker starts at character 21,
// inside the 22 a head occupies. '500 Internal Server Error' starts at 0. The blanks around 3 are
// trimmed as CheckInput does.
TEST(ReferenceReader, AReplyIsClassifiedWholeBeforeItsHeadIsDropped)
{
    const struct {
        const char *what;
        QString reply;
        int code;
    } cases[] = {
        // A proxy's page whose marker starts inside the first 22 characters.
        {"404 page", QStringLiteral("<html>\r\n<head><title>404 Not Found</title></head>\r\n<body></body></html>"), 404},
        {"short 500 text", QStringLiteral("500 Internal Server Error"), 500},
        {"servlet 404", QStringLiteral("<h1>HTTP Status 404</h1>"), 410},
        {"error reply without a head", QStringLiteral("<ERROR><CODE>2</CODE></ERROR>"), 2},
        {"error reply with blanks", Head + QStringLiteral("<ERROR><CODE> 3 </CODE></ERROR>"), 3},
        {"no reply", QString(), 100},
    };
    for (const auto &c : cases) {
        QList<ReceivedProject> projects;
        const ReplyRead read = reference::ReadProjects(c.reply, projects);
        EXPECT_EQ(read.outcome, ReplyRead::Rejected) << c.what;
        EXPECT_EQ(read.code, c.code) << c.what;
        // A refused reply adds no projects.
        EXPECT_TRUE(projects.isEmpty()) << c.what;
        QList<ReceivedExpCategory> categories;
        // ReadExpenses refuses each of these replies with the same code.
        EXPECT_EQ(reference::ReadExpenses(c.reply, categories).code, c.code) << c.what;
    }
}

// Unreadable covers replies that show no error yet cannot become rows. These are a reply too short
// for the head, no tree or a cut tree, text after the tree, and an item at any level without a
// numeric id. In the last case the first category is valid, so every item is checked, not only the
// first.
TEST(ReferenceReader, WhatCannotBeStoredIsUnreadable)
{
    const struct {
        const char *what;
        QString reply;
    } cases[] = {
        {"shorter than the head", QStringLiteral("<P></P>")},
        {"only the head", Head},
        {"no tree", Head + QStringLiteral("hello")},
        {"cut in a project", Head + QStringLiteral("<P><PROJECT><ID>1</ID><NAME>A</NAME>")},
        {"text after the tree", Head + QStringLiteral("<P></P> tail")},
        {"a project without an id", Head + QStringLiteral("<P><PROJECT><NAME>A</NAME></PROJECT></P>")},
        {"an id that is no number", Head + QStringLiteral("<P><PROJECT><ID>x1</ID><NAME>A</NAME></PROJECT></P>")},
        {"a task without an id",
         Head + QStringLiteral("<P><PROJECT><ID>1</ID><NAME>A</NAME><T><NAME>a</NAME></T></PROJECT></P>")},
        {"a category without an id",
         Head + QStringLiteral("<P><PROJECT><ID>1</ID><NAME>A</NAME><T><ID>1</ID><C><NAME>x</NAME></C></T></PROJECT></P>")},
        {"the last category without an id",
         Head + QStringLiteral("<P><PROJECT><ID>1</ID><NAME>A</NAME><T><ID>1</ID><C><ID>5</ID></C><C><NAME>x</NAME></C></T>"
                               "</PROJECT></P>")},
    };
    for (const auto &c : cases) {
        QList<ReceivedProject> projects;
        EXPECT_EQ(reference::ReadProjects(c.reply, projects).outcome, ReplyRead::Unreadable) << c.what;
    }
    QList<ReceivedExpCategory> categories;
    // An expense category without an id is unreadable in the same way.
    EXPECT_EQ(reference::ReadExpenses(Head + QStringLiteral("<E><X><NAME>Taxi</NAME></X></E>"), categories).outcome,
              ReplyRead::Unreadable);
}

// A CODE leaf among the projects does not fail the walk; the outcome becomes ErrorReported. Each
// report keeps the code as written, and in before, how many projects had been read when it came: 1
// and 2 here. Both projects stay in the list, and a code of 0 is reported like any other.
TEST(ReferenceReader, ErrorReportsInsideTheTreeAreToldInTheirPlace)
{
    QList<ReceivedProject> projects;
    const ReplyRead read = reference::ReadProjects(
        Head + QStringLiteral("<P><PROJECT><ID>1</ID><NAME>A</NAME></PROJECT><CODE>0</CODE>"
                              "<PROJECT><ID>2</ID><NAME>B</NAME></PROJECT><CODE>12</CODE></P>"),
        projects);
    EXPECT_EQ(read.outcome, ReplyRead::ErrorReported);
    ASSERT_EQ(read.reports.size(), 2);
    EXPECT_EQ(read.reports[0].code, QStringLiteral("0"));
    EXPECT_EQ(read.reports[0].before, 1);
    EXPECT_EQ(read.reports[1].code, QStringLiteral("12"));
    EXPECT_EQ(read.reports[1].before, 2);
    EXPECT_EQ(projects.size(), 2);

    // An error reply whose code is 0 is walked as a tree and reported.
    QList<ReceivedExpCategory> categories;
    // CheckInput treats code 0 as no error, so this reply reaches the tree walk, where its CODE
    // leaf is reported.
    const ReplyRead zero = reference::ReadExpenses(Head + QStringLiteral("<ERROR><CODE>0</CODE></ERROR>"), categories);
    EXPECT_EQ(zero.outcome, ReplyRead::ErrorReported);
    // ReportCode turns a report's text into a number, with 999 for text that is no number, the
    // same value CheckInput gives an unreadable code.
    EXPECT_EQ(reference::ReportCode(QStringLiteral("12")), 12);
    EXPECT_EQ(reference::ReportCode(QStringLiteral("x")), 999);
}

TEST(ReferenceReader, ReadsTheServicesExpensesReply)
{
    // The expense categories reply: ID and NAME in either order, further leaves such as ACTIVE
    // accepted alongside, and names keeping '&' and accented letters as written.
    QList<ReceivedExpCategory> categories;
    const ReplyRead read = reference::ReadExpenses(
        Head + QStringLiteral("<EXPENSECATEGORIES>\n<EXPCATEGORY><ID>7</ID><NAME>Hôtel & hébergement</NAME>"
                              "<ACTIVE>TRUE</ACTIVE></EXPCATEGORY>\n<EXPCATEGORY><NAME>Taxi</NAME><ID>8</ID></EXPCATEGORY>\n"
                              "</EXPENSECATEGORIES>"),
        categories);
    EXPECT_EQ(read.outcome, ReplyRead::Read);
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[0].id, 7);
    EXPECT_EQ(categories[0].name, QStringLiteral("Hôtel & hébergement"));
    EXPECT_EQ(categories[1].id, 8);
    EXPECT_EQ(categories[1].name, QStringLiteral("Taxi"));
}

TEST(ReferenceReader, AReplyOfTheOtherDownloadIsRefusedWhole)
{
    // Each reader refuses the other download's reply as Mismatched, rather than reading it as a
    // list.
    const QString projects = Head + QStringLiteral("<PROJECTS><PROJECT><ID>7</ID><NAME>Web</NAME><EXPENSES>TRUE</EXPENSES>"
                                                   "</PROJECT></PROJECTS>");
    const QString expenses = Head + QStringLiteral("<EXPENSECATEGORIES><EXPCATEGORY><ID>7</ID><NAME>Taxi</NAME>"
                                                   "<ACTIVE>TRUE</ACTIVE></EXPCATEGORY></EXPENSECATEGORIES>");
    // p and e are reused across the calls below; only the outcomes are compared.
    QList<ReceivedProject> p;
    QList<ReceivedExpCategory> e;
    EXPECT_EQ(reference::ReadExpenses(projects, e).outcome, ReplyRead::Mismatched);
    EXPECT_EQ(reference::ReadProjects(expenses, p).outcome, ReplyRead::Mismatched);
    // Items alone tell it too, whatever the tree is called.
    EXPECT_EQ(reference::ReadExpenses(Head + QStringLiteral("<LIST><PROJECT><ID>7</ID><NAME>Web</NAME></PROJECT></LIST>"), e).outcome,
              ReplyRead::Mismatched);
    // A task standing where a project belongs is no project.
    EXPECT_EQ(reference::ReadProjects(Head + QStringLiteral("<PROJECTS><TASK><NAME>Design</NAME><ID>5</ID>"
                                                            "<EXPENSES>TRUE</EXPENSES></TASK></PROJECTS>"), p).outcome,
              ReplyRead::Unreadable);
    // The replies as the service sends them are still read.
    EXPECT_EQ(reference::ReadProjects(projects, p).outcome, ReplyRead::Read);
    EXPECT_EQ(reference::ReadExpenses(expenses, e).outcome, ReplyRead::Read);
}

// What another request is answered with, returned to a download: refused whole as the answer of
// another request, never read as a download that lists nothing. The trees around them are
// named freely; an empty tree, whatever its name, is still a download that lists nothing.
TEST(ReferenceReader, TheAnswerOfAnotherRequestIsNoDownload)
{
    // The replies of the name, version and upload requests, and trees that hold their elements or
    // leaves at the item level, must come back Mismatched from both readers. Text in place of the
    // items is Unreadable. An empty tree of any name is Read with nothing in it. The same names
    // one level lower, as a project's or a category's leaf, do not count.
    const struct {
        const char *what;
        const char *tree;
        ReplyRead::Outcome outcome;
    } cases[] = {
        {"the name reply", "<USER><FULLNAME>Anna Berg</FULLNAME></USER>", ReplyRead::Mismatched},
        {"the name reply, empty name", "<USER><FULLNAME></FULLNAME></USER>", ReplyRead::Mismatched},
        {"the version reply", "<UPDATE><VERSION>2.4.1</VERSION></UPDATE>", ReplyRead::Mismatched},
        {"an upload's acknowledgement", "<RESULT><OK>TRUE</OK></RESULT>", ReplyRead::Mismatched},
        {"a full name alone", "<FULLNAME>Anna Berg</FULLNAME>", ReplyRead::Mismatched},
        {"a user element among the items", "<REPLY><USER><FULLNAME>Anna</FULLNAME><ID>3</ID></USER></REPLY>",
         ReplyRead::Mismatched},
        {"a version element among the items", "<REPLY><VERSION><MAJOR>2</MAJOR></VERSION></REPLY>", ReplyRead::Mismatched},
        {"a version leaf beside a project",
         "<PROJECTS><VERSION>2.4.1</VERSION><PROJECT><ID>1</ID><NAME>A</NAME></PROJECT></PROJECTS>", ReplyRead::Mismatched},
        // A text where the items belong is no list at all.
        {"a text in place of the items", "<PROJECTS>none</PROJECTS>", ReplyRead::Unreadable},
        // Still a download: an empty tree of any name, and the same names deeper down, where
        // they are a project's flag or a category's id.
        {"an empty tree", "<PROJECTS></PROJECTS>", ReplyRead::Read},
        {"an empty tree named otherwise", "<USER></USER>", ReplyRead::Read},
        {"the names inside an item",
         "<USER><PROJECT><ID>1</ID><NAME>A</NAME><VERSION>TRUE</VERSION><T><NAME>a</NAME><ID>10</ID>"
         "<C><OK>100</OK><NAME>x</NAME></C></T></PROJECT></USER>",
         ReplyRead::Read},
    };
    for (const auto &c : cases) {
        QList<ReceivedProject> projects;
        // Each tree gets the head in front, as the service would send it.
        EXPECT_EQ(reference::ReadProjects(Head + QString::fromUtf8(c.tree), projects).outcome, c.outcome) << c.what;
        // The expense categories refuse the same (the trees that stay valid above are named
        // after the projects, which the expense categories refuse for that).
        QList<ReceivedExpCategory> categories;
        if (c.outcome != ReplyRead::Read) {
            EXPECT_EQ(reference::ReadExpenses(Head + QString::fromUtf8(c.tree), categories).outcome, c.outcome)
                << c.what << " (expense categories)";
        }
    }
}

// Ids the tables cannot hold exactly, and a reply that gives one id two contents, cannot be
// stored: a row would carry another id than the service's, or one of two names at random.
TEST(ReferenceReader, IdsMustBeHeldExactlyAndAReplyMustAgreeWithItself)
{
    // Templates for the three levels; the task template puts NAME before ID while arg still fills
    // %1 with the id, so these replies also vary the leaf order.
    const QString project = QStringLiteral("<PROJECT><ID>%1</ID><NAME>%2</NAME><EXPENSES>%3</EXPENSES>%4</PROJECT>");
    const QString task = QStringLiteral("<TASK><NAME>%2</NAME><ID>%1</ID><EXPENSES>%3</EXPENSES>%4</TASK>");
    const QString categ = QStringLiteral("<CATEGORY><ID>%1</ID><NAME>%2</NAME></CATEGORY>");
    // The inner text defaults to empty, so an item without children fills %4 with nothing.
    const auto p = [&](const QString &id, const QString &name, const QString &flag, const QString &inner = QString()) {
        return project.arg(id, name, flag, inner);
    };
    const auto t = [&](const QString &id, const QString &name, const QString &flag, const QString &inner = QString()) {
        return task.arg(id, name, flag, inner);
    };
    const auto c = [&](const QString &id, const QString &name) { return categ.arg(id, name); };
    // Ids are written with digits and an optional minus, no larger than 2^53 = 9007199254740992.
    // The value 2^53 + 1, which a double cannot represent, is refused, as are a fraction, an
    // exponent, a plus sign and an empty id. Repeats must agree: a project with another name or
    // flag, a task repeated in one project or its copies, or a category under two tasks is
    // refused. One task id may differ across different projects.
    const struct {
        const char *what;
        QString items;
        ReplyRead::Outcome outcome;
    } cases[] = {
        {"a task id beyond 2^53", p("1", "A", "TRUE", t("99999999999999999999", "a", "TRUE")), ReplyRead::Unreadable},
        {"a project id one past 2^53", p("9007199254740993", "A", "TRUE"), ReplyRead::Unreadable},
        {"a category id with a fraction", p("1", "A", "TRUE", t("10", "a", "TRUE", c("1.5", "x"))), ReplyRead::Unreadable},
        {"an id with an exponent", p("1e3", "A", "TRUE"), ReplyRead::Unreadable},
        {"an id with a plus", p("+7", "A", "TRUE"), ReplyRead::Unreadable},
        {"an empty id", p("", "A", "TRUE"), ReplyRead::Unreadable},
        {"a project twice with two names", p("1", "A", "TRUE") + p("1", "B", "TRUE"), ReplyRead::Unreadable},
        {"a project twice with two flags", p("1", "A", "TRUE") + p("1", "A", "FALSE"), ReplyRead::Unreadable},
        {"a task twice in one project with two names", p("1", "A", "TRUE", t("10", "a", "TRUE") + t("10", "b", "TRUE")),
         ReplyRead::Unreadable},
        {"a task in two copies of a project with two flags",
         p("1", "A", "TRUE", t("10", "a", "TRUE")) + p("1", "A", "TRUE", t("10", "a", "FALSE")), ReplyRead::Unreadable},
        {"a category under two tasks with two names",
         p("1", "A", "TRUE", t("10", "a", "TRUE", c("100", "x")) + t("11", "b", "TRUE", c("100", "y"))),
         ReplyRead::Unreadable},
        // What the tables hold as written, and repetitions that agree.
        {"the largest id held exactly", p("9007199254740992", "A", "TRUE"), ReplyRead::Read},
        {"a negative id", p("-4", "A", "TRUE"), ReplyRead::Read},
        {"a project twice alike", p("1", "A", "TRUE", t("10", "a", "TRUE")) + p("1", "A", "TRUE", t("11", "b", "TRUE")),
         ReplyRead::Read},
        {"one task id in two projects", p("1", "A", "TRUE", t("10", "a", "TRUE")) + p("2", "B", "TRUE", t("10", "z", "FALSE")),
         ReplyRead::Read},
        {"a category under two tasks alike",
         p("1", "A", "TRUE", t("10", "a", "TRUE", c("100", "x")) + t("11", "b", "TRUE", c("100", "x"))), ReplyRead::Read},
    };
    // Each case is wrapped in a PROJECTS tree behind the head.
    for (const auto &k : cases) {
        QList<ReceivedProject> projects;
        EXPECT_EQ(reference::ReadProjects(Head + QStringLiteral("<PROJECTS>") + k.items + QStringLiteral("</PROJECTS>"), projects)
                      .outcome,
                  k.outcome)
            << k.what;
    }
    QList<ReceivedProject> projects;
    ASSERT_TRUE(reference::ReadProjects(Head + QStringLiteral("<PROJECTS>") + p("9007199254740992", "A", "TRUE")
                                            + QStringLiteral("</PROJECTS>"),
                                        projects)
                    .Ok());
    // The largest exact id arrives unchanged, not rounded to a neighbouring value.
    EXPECT_EQ(projects[0].id, 9007199254740992.0);

    // The expense categories alike.
    const QString expense = QStringLiteral("<EXPCATEGORY><ID>%1</ID><NAME>%2</NAME></EXPCATEGORY>");
    // The expense categories follow the same rules for ids and repeats.
    const struct {
        const char *what;
        QString items;
        ReplyRead::Outcome outcome;
    } expenses[] = {
        {"an id beyond 2^53", expense.arg("99999999999999999999", "Taxi"), ReplyRead::Unreadable},
        {"an id with a fraction", expense.arg("7.5", "Taxi"), ReplyRead::Unreadable},
        {"one id with two names", expense.arg("7", "Taxi") + expense.arg("7", "Hotel"), ReplyRead::Unreadable},
        {"one id twice alike", expense.arg("7", "Taxi") + expense.arg("7", "Taxi"), ReplyRead::Read},
    };
    for (const auto &k : expenses) {
        QList<ReceivedExpCategory> categories;
        EXPECT_EQ(reference::ReadExpenses(Head + QStringLiteral("<EXPENSECATEGORIES>") + k.items
                                              + QStringLiteral("</EXPENSECATEGORIES>"),
                                          categories)
                      .outcome,
                  k.outcome)
            << k.what;
    }
}

// RequestGuard's state is shared across the process, so the test first requires that nothing is
// held. A Command may hold a series of Requests one after another. A second Command, a Request
// inside a Request, and a Command during a Request are each refused.
TEST(RequestGuard, OneRequestAtATimeAndNoCommandInsideAnother)
{
    QList<bool> changes;
    // Records every BusyChanged value; with the guards below it is emitted only when the outermost
    // guard is taken and when it is released.
    QObject::connect(RequestGuard::Notifier(), &RequestBusy::BusyChanged, [&](bool busy) { changes << busy; });
    EXPECT_FALSE(RequestGuard::Busy());
    {
        const RequestGuard command(RequestGuard::Command);
        EXPECT_TRUE(command.Held());
        EXPECT_TRUE(RequestGuard::Busy());
        // A temporary guard lives only until the end of its statement, so each temporary, granted
        // or refused, is released at once.
        EXPECT_FALSE(RequestGuard(RequestGuard::Command).Held()) << "a second command is refused";
        {
            // The command's own requests follow each other.
            const RequestGuard first(RequestGuard::Request);
            EXPECT_TRUE(first.Held());
            EXPECT_FALSE(RequestGuard(RequestGuard::Request).Held()) << "no request inside a request";
        }
        // With the first Request released, the next one is granted inside the same Command.
        EXPECT_TRUE(RequestGuard(RequestGuard::Request).Held());
        EXPECT_TRUE(RequestGuard::Busy());
    }
    EXPECT_FALSE(RequestGuard::Busy());
    {
        const RequestGuard request(RequestGuard::Request);
        EXPECT_FALSE(RequestGuard(RequestGuard::Command).Held()) << "no command while a request is in flight";
    }
    // With nothing held a Command is granted again; as a temporary it goes on and off within this
    // statement, giving the last pair of changes.
    EXPECT_TRUE(RequestGuard(RequestGuard::Command).Held());
    // Busy went on and off once per outer guard; refused guards change nothing.
    EXPECT_EQ(changes, (QList<bool>{true, false, true, false, true, false}));
}
