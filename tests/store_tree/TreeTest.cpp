// The project tree in its three modes, the reference look-ups and the download upserts with
// their marks, on a real database file.
#include "tests/store_queries/StoreFixture.h"

#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"
#include "store/ReferenceUpserts.h"
#include "ui/WindowHelpers.h"
#include "ui/Lists.h"

namespace {

using forms::Node;
using modDBchr::detail::PutCategory;
using modDBchr::detail::PutExpCategory;
using modDBchr::detail::PutProject;
using modDBchr::detail::PutTask;
using modMain::CurrentUserID;
using storetest::StoreFixture;

// One line per node in index order: depth dashes, text, tag, images, B for bold.
QStringList Describe(const forms::TreeView &tree)
{
    QStringList out;
    // Nodes are indexed from 1 to Count inclusive.
    for (int i = 1; i <= tree.Count(); ++i) {
        const Node *n = tree.Nodes(i);
        // Depth is the number of ancestors: 0 for a project, 1 for a task, 2 for a category.
        int depth = 0;
        for (const Node *p = n->Parent(); p; p = p->Parent())
            ++depth;
        QString line = QString(depth, QLatin1Char('-')) + n->Text() + QStringLiteral(" #") + n->Tag() + QStringLiteral(" ") +
                       n->Image();
        // Only pictures that are set are added, so projects and tasks show "exp:" and leaf nodes
        // show "sel:".
        if (!n->ExpandedImage().isEmpty())
            line += QStringLiteral(" exp:") + n->ExpandedImage();
        if (!n->SelectedImage().isEmpty())
            line += QStringLiteral(" sel:") + n->SelectedImage();
        if (n->Bold())
            line += QStringLiteral(" B");
        out << line;
    }
    return out;
}

class Tree : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // User 1: "Beta" (10) allows expenses, "alpha" (20) does not, "Gamma" (30) has no tasks.
        Exec("INSERT INTO tblProjects VALUES (10, 1, 'Beta', 0, 0)");
        // The stored name has spaces around it, and the tree and GetProjectName show it as
        // "alpha"; cExp -1 turns off expenses for this project.
        Exec("INSERT INTO tblProjects VALUES (20, 1, '  alpha ', 0, -1)");
        Exec("INSERT INTO tblProjects VALUES (30, 1, 'Gamma', 0, 0)");
        // The trailing space is trimmed, so the tree shows "Design".
        Exec("INSERT INTO tblProjTasks VALUES (101, 1, 'Design ', 10, 0, 0)");
        // cExp -1 on a task drops it from the expenses mode only.
        Exec("INSERT INTO tblProjTasks VALUES (102, 1, 'Build', 10, 0, -1)");
        Exec("INSERT INTO tblProjTasks VALUES (201, 1, 'Plan', 20, 0, 0)");
        Exec("INSERT INTO tblCategs VALUES (1, 1, 'Meeting', 0)");
        Exec("INSERT INTO tblCategs VALUES (2, 1, 'Coding', 0)");
        Exec("INSERT INTO tblTaskCategs VALUES (1, 101, 1, 0)");
        Exec("INSERT INTO tblTaskCategs VALUES (1, 101, 2, 0)");
        Exec("INSERT INTO tblTaskCategs VALUES (1, 101, 99, 0)");   // a category that is not stored
        Exec("INSERT INTO tblTaskCategs VALUES (1, 102, 2, 0)");
        Exec("INSERT INTO tblTaskCategs VALUES (1, 201, 1, 0)");
        // User 2 holds a project of its own and a link on user 1's task id.
        Exec("INSERT INTO tblProjects VALUES (40, 2, 'Aaa', 0, 0)");
        Exec("INSERT INTO tblProjTasks VALUES (401, 2, 'Other', 40, 0, 0)");
        Exec("INSERT INTO tblCategs VALUES (3, 2, 'Travel', 0)");
        // User 2's link on user 1's task 101 must not bring "Travel" under user 1's Design.
        Exec("INSERT INTO tblTaskCategs VALUES (2, 101, 3, 0)");
    }
    // A new tree for each test, since gtest makes a fixture object per test.
    forms::TreeView tree;
};

TEST_F(Tree, FullTreeHasProjectsByNameTasksAndCategoriesEachParentFollowedByItsChildren)
{
    // A node left from before; it is absent from the result, so filling clears the tree first.
    tree.Add(nullptr, forms::TreeView::Last, QString(), QStringLiteral("old node"));
    ui::FillProjectTree(&tree, false, false);
    // Projects come sorted by name and in bold; each parent is followed by its children, the
    // project without tasks still shows, and the category 99 that is not stored keeps its tag with
    // empty text.
    EXPECT_EQ(Describe(tree), (QStringList{
                                  "alpha #20 work_closed exp:work_open B",
                                  "-Plan #201 folder_closed exp:folder_open",
                                  "--Meeting #1 act_normal sel:act_sel",
                                  "Beta #10 work_closed exp:work_open B",
                                  "-Design #101 folder_closed exp:folder_open",
                                  "--Meeting #1 act_normal sel:act_sel",
                                  "--Coding #2 act_normal sel:act_sel",
                                  "-- #99 act_normal sel:act_sel",
                                  "-Build #102 folder_closed exp:folder_open",
                                  "--Coding #2 act_normal sel:act_sel",
                                  "Gamma #30 work_closed exp:work_open B",
                              }));
    // Node 3 is "Meeting" under Plan under alpha, so level 2; the levels match the dash counts of
    // Describe.
    EXPECT_EQ(modMain::NodeLevel(tree.Nodes(3)), 2);
    EXPECT_EQ(modMain::NodeLevel(tree.Nodes(2)), 1);
    EXPECT_EQ(modMain::NodeLevel(tree.Nodes(1)), 0);
    // The tree sets no expansion and no selection.
    for (int i = 1; i <= tree.Count(); ++i)
        EXPECT_FALSE(tree.Nodes(i)->Expanded());
    EXPECT_EQ(tree.SelectedItem(), nullptr);
}

TEST_F(Tree, TasksOnlyModeStopsAtTheTasksWithTheActivityPictures)
{
    // The second argument stops the tree at the tasks, which then take the leaf pictures of
    // categories.
    ui::FillProjectTree(&tree, true, false);
    EXPECT_EQ(Describe(tree), (QStringList{
                                  "alpha #20 work_closed exp:work_open B",
                                  "-Plan #201 act_normal sel:act_sel",
                                  "Beta #10 work_closed exp:work_open B",
                                  "-Design #101 act_normal sel:act_sel",
                                  "-Build #102 act_normal sel:act_sel",
                                  "Gamma #30 work_closed exp:work_open B",
                              }));
}

TEST_F(Tree, ExpensesModeLeavesOutProjectsAndTasksWithExpensesDisabled)
{
    // The expenses mode drops alpha (cExp -1) with its task Plan, and Build (cExp -1); Gamma,
    // which has no tasks, stays.
    ui::FillProjectTree(&tree, true, true);
    EXPECT_EQ(Describe(tree), (QStringList{
                                  "Beta #10 work_closed exp:work_open B",
                                  "-Design #101 act_normal sel:act_sel",
                                  "Gamma #30 work_closed exp:work_open B",
                              }));
}

TEST_F(Tree, AUserWithoutProjectsGetsAnEmptyTreeAndTheProjectPicturesShow)
{
    // With the image list set, the picture keys become icons.
    tree.SetImageList(&forms::ProjectTreeImages());
    ui::FillProjectTree(&tree, false, false);
    ASSERT_GT(tree.Count(), 0);
    EXPECT_FALSE(tree.Nodes(1)->icon(0).isNull());

    // User 9 has no rows; filling again still clears the nodes of the earlier fill.
    CurrentUserID = 9;
    ui::FillProjectTree(&tree, false, false);
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(Tree, LookUpsByIdNamesOverAllUsersProjectOfATaskForThisUserOnly)
{
    // Category 3 is user 2's, yet it is found: name look-ups run over all users.
    EXPECT_EQ(modDBchr::GetCategName(3), QStringLiteral("Travel"));
    EXPECT_EQ(modDBchr::GetCategName(99), QString());
    // The name comes back trimmed.
    EXPECT_EQ(modDBchr::GetProjectName(20), QStringLiteral("alpha"));
    EXPECT_EQ(modDBchr::GetProjectName(40), QStringLiteral("Aaa"));
    EXPECT_EQ(modDBchr::GetProjectName(41), QString());
    EXPECT_EQ(modDBchr::GetTaskProjectID(102), 10);
    // Task 401 is user 2's, so this user gets 0, as for an unknown task.
    EXPECT_EQ(modDBchr::GetTaskProjectID(401), 0);
    EXPECT_EQ(modDBchr::GetTaskProjectID(999), 0);
}

TEST_F(Tree, SelectNodeByTagOpensTheCategoryUnderItsTask)
{
    ui::FillProjectTree(&tree, false, false);
    // Hidden first, so the later check shows that selecting makes the tree visible.
    tree.hide();
    // The task tag, then the category tag: category 2 under task 101 is "Coding" under "Design".
    modMain::SelectNodeByTag(&tree, QStringLiteral("101"), QStringLiteral("2"));
    Node *sel = tree.SelectedItem();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->Text(), QStringLiteral("Coding"));
    EXPECT_EQ(sel->Parent()->Tag(), QStringLiteral("101"));
    // Both the task and its project are expanded so that the selection can be seen.
    EXPECT_TRUE(sel->Parent()->Expanded());
    EXPECT_TRUE(sel->Parent()->Parent()->Expanded());
    EXPECT_FALSE(tree.isHidden());

    // A category that the task does not offer (1 is under 101, 2 is not under 201): no change.
    modMain::SelectNodeByTag(&tree, QStringLiteral("201"), QStringLiteral("2"));
    // The earlier selection stays.
    EXPECT_EQ(tree.SelectedItem(), sel);
    modMain::SelectNodeByTag(&tree, QStringLiteral("555"), QStringLiteral("1"));
    EXPECT_EQ(tree.SelectedItem(), sel);
}

// ---- upserts -----------------------------------------------------------------------------

class Upserts : public StoreFixture {
protected:
    QVariantList Row(const QString &sql, const QVariantList &params = {})
    {
        // Values of the first row in column order, with NULL read as "<Null>"; an empty list when
        // there is no row.
        auto rs = modMain::DB->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        QVariantList out;
        if (rs->RecordCount() > 0) {
            rs->MoveFirst();
            for (int i = 0; i < rs->FieldCount(); ++i)
                out << (rs->Value(i).isNull() ? QVariant(QStringLiteral("<Null>")) : rs->Value(i));
        }
        rs->Close();
        return out;
    }
    // Resets every mark as the synchronisation window does after a download.
    void ResetMarks()
    {
        // Every mark back to 0, as at the start of the next download.
        for (const char *t : {"tblProjects", "tblProjTasks", "tblCategs", "tblTaskCategs", "tblExpCategs"})
            Exec(QStringLiteral("UPDATE %1 SET cChk = 0").arg(QLatin1String(t)));
    }
};

TEST_F(Upserts, AProjectIsInsertedWith2AndMetAgainGets1ItsFlagAndKeepsItsName)
{
    // A new row gets cChk 2, and "TRUE" gives cExp 0.
    PutProject(10, QStringLiteral("O'Brien's project"), QStringLiteral("TRUE"));
    EXPECT_EQ(Row("SELECT cName, cChk, cExp FROM tblProjects WHERE cProjID = 10"),
              (QVariantList{"O'Brien's project", 2, 0}));

    // Met again: the stored name stays, the mark becomes 1, and the flag is updated, so "FALSE"
    // gives -1.
    PutProject(10, QStringLiteral("Renamed"), QStringLiteral("FALSE"));
    EXPECT_EQ(Row("SELECT cName, cChk, cExp FROM tblProjects WHERE cProjID = 10"),
              (QVariantList{"O'Brien's project", 1, -1}));
    EXPECT_EQ(Count("SELECT * FROM tblProjects"), 1);

    // Only "FALSE" itself disables expenses.
    const struct {
        const char *flag;
        int exp;
    } flags[] = {{"FALSE", -1}, {"false", 0}, {"False", 0}, {"", 0}, {"TRUE", 0}, {"FALSE ", 0}};
    for (const auto &f : flags) {
        // Project 10 exists, so this takes the update path; project 11 below takes the insert
        // path, checked by cChk 2.
        PutProject(10, QStringLiteral("x"), QString::fromLatin1(f.flag));
        EXPECT_EQ(Scalar("SELECT cExp FROM tblProjects WHERE cProjID = 10").toInt(), f.exp) << f.flag;
        PutProject(11, QStringLiteral("new ") + QString::fromLatin1(f.flag), QString::fromLatin1(f.flag));
        EXPECT_EQ(Scalar("SELECT cExp FROM tblProjects WHERE cProjID = 11 AND cChk = 2").toInt(), f.exp) << f.flag;
        // Removed so the next flag inserts it afresh.
        Exec("DELETE FROM tblProjects WHERE cProjID = 11");
    }
}

TEST_F(Upserts, AnotherUsersRowWithTheSameIdIsNeitherFoundNorTouched)
{
    // User 2 holds rows with the same ids, which the upserts must neither match nor change.
    Exec("INSERT INTO tblProjects VALUES (10, 2, 'Theirs', 0, 0)");
    Exec("INSERT INTO tblExpCategs VALUES (5, 2, 'Theirs', 0)");
    PutProject(10, QStringLiteral("Mine"), QStringLiteral("FALSE"));
    PutExpCategory(5, QStringLiteral("Mine"));
    EXPECT_EQ(Row("SELECT cName, cChk, cExp FROM tblProjects WHERE cUsrID = 2"), (QVariantList{"Theirs", 0, 0}));
    EXPECT_EQ(Row("SELECT cName, cChk, cExp FROM tblProjects WHERE cUsrID = 1"), (QVariantList{"Mine", 2, -1}));
    EXPECT_EQ(Row("SELECT cExpName, cChk FROM tblExpCategs WHERE cUsrID = 2"), (QVariantList{"Theirs", 0}));
    EXPECT_EQ(Row("SELECT cExpName, cChk FROM tblExpCategs WHERE cUsrID = 1"), (QVariantList{"Mine", 2}));
}

TEST_F(Upserts, ATaskIsKeyedByProjectAndTask)
{
    PutTask(101, QStringLiteral("Design"), 10, QString());
    // cProjID reads back as a double, hence 10.0.
    EXPECT_EQ(Row("SELECT cTaskName, cProjID, cChk, cExp FROM tblProjTasks"), (QVariantList{"Design", 10.0, 2, 0}));
    // Under the same project the task is met again: its name stays, the mark is 1, and the flag is
    // updated.
    PutTask(101, QStringLiteral("Other name"), 10, QStringLiteral("FALSE"));
    EXPECT_EQ(Row("SELECT cTaskName, cProjID, cChk, cExp FROM tblProjTasks"), (QVariantList{"Design", 10.0, 1, -1}));
    // The same task id under another project is a row of its own.
    PutTask(101, QStringLiteral("Moved"), 20, QString());
    EXPECT_EQ(Count("SELECT * FROM tblProjTasks"), 2);
    EXPECT_EQ(Row("SELECT cTaskName, cChk, cExp FROM tblProjTasks WHERE cProjID = 10"), (QVariantList{"Design", 1, -1}));
    EXPECT_EQ(Row("SELECT cTaskName, cChk, cExp FROM tblProjTasks WHERE cProjID = 20"), (QVariantList{"Moved", 2, 0}));
}

TEST_F(Upserts, ACategoryUnderThreeTasksOfOneDownload)
{
    // One category under three tasks: one tblCategs row and three links, each marked 2 for user 1.
    for (double task : {101.0, 102.0, 103.0})
        PutCategory(7, QStringLiteral("Meeting"), task);
    EXPECT_EQ(Count("SELECT * FROM tblCategs"), 1);
    EXPECT_EQ(Row("SELECT cName, cChk FROM tblCategs"), (QVariantList{"Meeting", 2}));
    EXPECT_EQ(Count("SELECT * FROM tblTaskCategs WHERE cCatID = 7 AND cChk = 2 AND cUsrID = 1"), 3);

    // The next download: the stored category goes from 0 to 1 on its first call and stays 1;
    // the links it meets again keep their mark, a new link gets 2.
    ResetMarks();
    // After the reset, the first call moves the category from 0 to 1 and ignores the new name.
    PutCategory(7, QStringLiteral("Renamed"), 101);
    EXPECT_EQ(Row("SELECT cName, cChk FROM tblCategs"), (QVariantList{"Meeting", 1}));
    // A second call in the same download leaves it at 1, neither 2 nor 0.
    PutCategory(7, QStringLiteral("Meeting"), 104);
    EXPECT_EQ(Row("SELECT cName, cChk FROM tblCategs"), (QVariantList{"Meeting", 1}));
    // The link that already existed keeps mark 0, and the new link to 104 gets 2.
    EXPECT_EQ(Scalar("SELECT cChk FROM tblTaskCategs WHERE cTaskID = 101").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT cChk FROM tblTaskCategs WHERE cTaskID = 104").toInt(), 2);
    // The three earlier links plus the one to 104 make 4.
    EXPECT_EQ(Count("SELECT * FROM tblTaskCategs"), 4);
}

TEST_F(Upserts, AnExpenseCategoryIsInsertedWith2AndMetAgainGets1)
{
    PutExpCategory(5, QStringLiteral("Taxi"));
    EXPECT_EQ(Row("SELECT cExpName, cChk FROM tblExpCategs"), (QVariantList{"Taxi", 2}));
    ResetMarks();
    // Met again after the reset, the name stays "Taxi" and the mark becomes 1.
    PutExpCategory(5, QStringLiteral("Cab"));
    EXPECT_EQ(Row("SELECT cExpName, cChk FROM tblExpCategs"), (QVariantList{"Taxi", 1}));
}

TEST_F(Upserts, AwkwardNamesAreStoredQuotesAsTypedEmptyAsNullOverlongCut)
{
    // A name made of quotes and a statement is stored as text; the count of 4 below shows that no
    // other statement ran.
    const QString evil = QStringLiteral("x', 1, 1, 2, 0); DELETE FROM tblProjects; --");
    // 70 characters, cut to the first 60 when stored.
    const QString longName = QString(70, QLatin1Char('n'));
    PutProject(1, QStringLiteral("it's"), QString());
    PutProject(2, evil, QString());
    // An empty name is stored as NULL, read back as "<Null>".
    PutProject(3, QString(), QString());
    PutProject(4, longName, QString());
    // A nameless task under the nameless project 3, holding the two categories below.
    PutTask(11, QString(), 3, QString());
    PutCategory(21, QStringLiteral("l'activité"), 11);
    PutCategory(22, QString(), 11);
    PutExpCategory(31, QStringLiteral("Bob's"));

    EXPECT_EQ(Scalar("SELECT cName FROM tblProjects WHERE cProjID = 1").toString(), QStringLiteral("it's"));
    EXPECT_EQ(Scalar("SELECT cName FROM tblProjects WHERE cProjID = 2").toString(), evil);
    EXPECT_EQ(Scalar("SELECT cName FROM tblProjects WHERE cProjID = 3").toString(), QStringLiteral("<Null>"));
    EXPECT_EQ(Scalar("SELECT cName FROM tblProjects WHERE cProjID = 4").toString(), longName.left(60));
    EXPECT_EQ(Count("SELECT * FROM tblProjects"), 4);
    EXPECT_EQ(Scalar("SELECT cName FROM tblCategs WHERE cCatID = 21").toString(), QStringLiteral("l'activité"));
    EXPECT_EQ(Scalar("SELECT cExpName FROM tblExpCategs WHERE cExpID = 31").toString(), QStringLiteral("Bob's"));

    // The nameless project and task still reach the tree, with their ids.
    forms::TreeView tree;
    ui::FillProjectTree(&tree, false, false);
    QStringList described = Describe(tree);
    // With empty text, the project's line starts straight with " #3".
    EXPECT_TRUE(described.contains(" #3 work_closed exp:work_open B")) << described.join('\n').toStdString();
    EXPECT_TRUE(described.contains("- #11 folder_closed exp:folder_open"));
    EXPECT_TRUE(described.contains("--l'activité #21 act_normal sel:act_sel"));
    EXPECT_TRUE(described.contains("-- #22 act_normal sel:act_sel"));
}

TEST_F(Upserts, WithoutADatabaseEachRaisesTheEnginesErrorAndTheReadsFindNothing)
{
    // With the database closed, each upsert throws a DaoError whose number ErrorOf returns, and
    // the reads give their empty values.
    modMain::DB->Close();
    EXPECT_EQ(ErrorOf([] { PutProject(1, QStringLiteral("a"), QString()); }), dao::ErrClosed);
    EXPECT_EQ(ErrorOf([] { PutTask(1, QStringLiteral("a"), 1, QString()); }), dao::ErrClosed);
    EXPECT_EQ(ErrorOf([] { PutCategory(1, QStringLiteral("a"), 1); }), dao::ErrClosed);
    EXPECT_EQ(ErrorOf([] { PutExpCategory(1, QStringLiteral("a")); }), dao::ErrClosed);
    forms::TreeView tree;
    ui::FillProjectTree(&tree, false, false);
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(modDBchr::GetProjectName(1), QString());
    EXPECT_EQ(modDBchr::GetTaskProjectID(1), 0);
}

} // namespace
