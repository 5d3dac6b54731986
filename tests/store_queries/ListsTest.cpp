// Comments, name look-ups and the editors' list fillers, on a real database file.
#include "tests/store_queries/StoreFixture.h"

#include "platform/forms/ComboBox.h"
#include "ui/Lists.h"

namespace {

using modMain::CurrentUserID;
using storetest::StoreFixture;

// One editor's comment table and its four comment calls, so every Comments case runs once against
// the daily table and once against the expense table. The writes take an entry id, a text and an
// optional place for the engine's error text, and return 0 on success or the engine's error
// number.
struct CommentSide {
    const char *name;
    const char *table;
    int32_t (*insert)(double, const QString &, QString *);
    int32_t (*update)(double, const QString &, QString *);
    int32_t (*remove)(double, QString *);
    QString (*get)(double);
};

const CommentSide kCommentSides[] = {
    {"daily", "tblDailyComments", &modDBchr::InsertDailyComment, &modDBchr::UpdateDailyComment,
     &modDBchr::DeleteDailyComment, &modDBchr::GetDailyComment},
    {"expenses", "tblDailyExpComments", &modDBchr::InsertExpComment, &modDBchr::UpdateExpComment,
     &modDBchr::DeleteExpComment, &modDBchr::GetExpComment},
};

// Names the case in test output.
void PrintTo(const CommentSide &s, std::ostream *os)
{
    *os << s.name;
}

// Stored reads the column itself rather than going through get, so a check sees the text exactly
// as written, untrimmed; an id with no row gives an invalid QVariant, which the delete checks rely
// on.
class Comments : public StoreFixture, public ::testing::WithParamInterface<CommentSide> {
protected:
    QVariant Stored(double id)
    {
        // The table name can only be spliced in with arg, since a placeholder cannot stand for a
        // name; the id is bound.
        return Scalar(QStringLiteral("SELECT cComments FROM %1 WHERE cID = ?").arg(QLatin1String(GetParam().table)), {id});
    }
    int Rows() { return Count(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(GetParam().table))); }
};

TEST_P(Comments, TextsAreStoredAsTypedAndReadBackTrimmed)
{
    const CommentSide &s = GetParam();
    // An apostrophe, surrounding spaces, a text that would end the statement early if it were
    // spliced into the SQL, and non-ASCII with both quote kinds and a CRLF. Each must come back
    // from the column unchanged, while get trims it, so "  leading and trailing  " reads back as
    // "leading and trailing".
    const QString texts[] = {
        QStringLiteral("it's done"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("x'); DELETE FROM %1; --").arg(QLatin1String(s.table)),
        QStringLiteral("Ω 'quoted' \"twice\"\r\nsecond line"),
    };
    // Ids 10 to 13: no comment exists before the loop, so each insert adds exactly one row.
    double id = 10;
    for (const QString &t : texts) {
        s.insert(id, t, nullptr);
        EXPECT_EQ(Stored(id).toString(), t);
        EXPECT_EQ(s.get(id), t.trimmed());
        // An insert stamps the row with the current user, which the fixture leaves at 1.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT cUsrID FROM %1 WHERE cID = ?").arg(QLatin1String(s.table)), {id}).toInt(), 1);
        ++id;
    }
    EXPECT_EQ(Rows(), 4);
    // An entry without a comment row reads as an empty string.
    EXPECT_EQ(s.get(99), QString());
}

TEST_P(Comments, InsertUpdateAndDeleteTouchOnlyTheNamedEntry)
{
    const CommentSide &s = GetParam();
    // Two comment rows of different users, so later steps can show that they touch only entry 1.
    AddComment(s.table, 1, 1, QStringLiteral("first"));
    AddComment(s.table, 2, 2, QStringLiteral("other user's"));

    // An empty text stores nothing; a second insert for the same entry changes nothing.
    s.insert(3, QString(), nullptr);
    EXPECT_EQ(Rows(), 2);
    s.insert(1, QStringLiteral("again"), nullptr);
    EXPECT_EQ(Stored(1).toString(), QStringLiteral("first"));

    // Trailing spaces are kept in the column, and get drops them on the way out.
    s.update(1, QStringLiteral("O'Brien's   "), nullptr);
    EXPECT_EQ(Stored(1).toString(), QStringLiteral("O'Brien's   "));
    EXPECT_EQ(s.get(1), QStringLiteral("O'Brien's"));
    // An update with an empty text keeps the comment; one for an entry without a row adds none.
    s.update(1, QString(), nullptr);
    EXPECT_EQ(Stored(1).toString(), QStringLiteral("O'Brien's   "));
    s.update(5, QStringLiteral("nothing to update"), nullptr);
    EXPECT_EQ(Rows(), 2);

    // Deletes entry 1's comment only; entry 2's row, stored for user 2, is left.
    s.remove(1, nullptr);
    EXPECT_FALSE(Stored(1).isValid());
    EXPECT_EQ(Stored(2).toString(), QStringLiteral("other user's"));
    s.remove(1, nullptr);   // nothing left to delete: no harm
    EXPECT_EQ(Rows(), 1);
}

// Each write is handed no error place and a closed database, and must simply return; the read
// answers empty.
TEST_P(Comments, WithoutADatabaseNothingFailsLoudly)
{
    const CommentSide &s = GetParam();
    modMain::DB->Close();
    s.insert(1, QStringLiteral("x"), nullptr);
    s.update(1, QStringLiteral("x"), nullptr);
    s.remove(1, nullptr);
    EXPECT_EQ(s.get(1), QString());
}

TEST_P(Comments, AWriteTellsTheEnginesNumberAndText)
{
    const CommentSide &s = GetParam();
    // The text is preset so that a success is seen to clear it rather than leave it alone.
    QString error = QStringLiteral("left over");
    EXPECT_EQ(s.insert(1, QStringLiteral("x"), &error), 0);
    EXPECT_EQ(error, QString());
    error = QStringLiteral("left over");
    EXPECT_EQ(s.update(1, QStringLiteral("y"), &error), 0);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(s.remove(1, &error), 0);

    modMain::DB->Close();
    error.clear();
    // Once the database is closed, each write returns dao::ErrClosed and fills in a non-empty
    // text.
    EXPECT_EQ(s.insert(2, QStringLiteral("x"), &error), dao::ErrClosed);
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_EQ(s.update(2, QStringLiteral("x"), &error), dao::ErrClosed);
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_EQ(s.remove(2, &error), dao::ErrClosed);
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothEditors, Comments, ::testing::ValuesIn(kCommentSides),
                         [](const auto &info) { return std::string(info.param.name); });

using Names = StoreFixture;

// Task 5 and category 8 belong to user 2, yet are found while user 1 is current. A NULL name, or
// an id without a row (7, 9), gives an empty string.
TEST_F(Names, TaskAndExpenseCategoryNamesByIdTrimmedWhicheverUserStoredThem)
{
    Exec(QStringLiteral("INSERT INTO tblProjTasks VALUES (5, 2, '  Design  ', 1, 0, 0)"));
    Exec(QStringLiteral("INSERT INTO tblProjTasks VALUES (6, 1, NULL, 1, 0, 0)"));
    Exec(QStringLiteral("INSERT INTO tblExpCategs VALUES (8, 2, ' Travel', 0)"));
    EXPECT_EQ(modDBchr::GetTaskName(5), QStringLiteral("Design"));
    EXPECT_EQ(modDBchr::GetTaskName(6), QString());
    EXPECT_EQ(modDBchr::GetTaskName(7), QString());
    EXPECT_EQ(modDBchr::GetExpCategName(8), QStringLiteral("Travel"));
    EXPECT_EQ(modDBchr::GetExpCategName(9), QString());
}

class Fillers : public StoreFixture {
protected:
    // Items and Data read the combo back in its display order, texts and item data respectively.
    static QStringList Items(const forms::ComboBox &c)
    {
        QStringList out;
        for (int i = 0; i < c.ListCount(); ++i)
            out << c.List(i);
        return out;
    }
    static QList<int> Data(const forms::ComboBox &c)
    {
        QList<int> out;
        for (int i = 0; i < c.ListCount(); ++i)
            out << c.ItemData(i);
        return out;
    }
    forms::ComboBox combo;
};

TEST_F(Fillers, PayeesAreListedOnceEachTrimmedWithoutEmptyOrNullOnes)
{
    int id = 1;
    // Eight payees of user 1: "Shop" twice, "Shop " with a trailing space, a NULL, a blank, "
    // Bakery", "shop" and "O'Hara". After trimming, the three "Shop" forms fold into one, NULL and
    // blank drop out, and the lower-case "shop" stays apart, so four names remain.
    for (const QVariant &p : {QVariant(QStringLiteral("Shop")), QVariant(QStringLiteral("Shop")),
                              QVariant(QStringLiteral("Shop ")), QVariant(), QVariant(QStringLiteral("   ")),
                              QVariant(QStringLiteral("  Bakery")), QVariant(QStringLiteral("shop")),
                              QVariant(QStringLiteral("O'Hara"))})
        AddExp(id++, 1, 20240105, 0, p);
    AddExp(id++, 2, 20240105, 0, QStringLiteral("Other user's"));

    // The leftover item has to be gone afterwards, showing that the filler clears the list before
    // it fills it.
    combo.AddItem(QStringLiteral("old"));
    ui::FillPayeeCombo(&combo);
    QStringList items = Items(combo);
    EXPECT_EQ(items.size(), 4) << items.join('|').toStdString();
    // Only the set of names is checked, so the list is sorted before comparing.
    items.sort(Qt::CaseSensitive);
    EXPECT_EQ(items, (QStringList{"Bakery", "O'Hara", "Shop", "shop"}));
}

TEST_F(Fillers, ExpenseCategoriesInNameOrderWithTheirIds)
{
    // " hotel " and "Hotel" differ only after trimming and in case, and both are still listed;
    // user 2's "Meals" is not.
    Exec(QStringLiteral("INSERT INTO tblExpCategs VALUES (30, 1, 'Taxi', 0)"));
    Exec(QStringLiteral("INSERT INTO tblExpCategs VALUES (10, 1, ' hotel ', 0)"));
    Exec(QStringLiteral("INSERT INTO tblExpCategs VALUES (20, 1, 'Hotel', 0)"));
    Exec(QStringLiteral("INSERT INTO tblExpCategs VALUES (40, 2, 'Meals', 0)"));
    combo.AddItem(QStringLiteral("old"));
    ui::FillExpCategCombo(&combo);
    // Every row gives an item, repeated names too.
    ASSERT_EQ(combo.ListCount(), 3);
    EXPECT_EQ(combo.List(2), QStringLiteral("Taxi"));
    EXPECT_EQ(combo.ItemData(2), 30);
    EXPECT_EQ((QStringList{combo.List(0), combo.List(1)}), (QStringList{"hotel", "Hotel"}));

    // User 3 has no categories, so the earlier three items are cleared and nothing is added.
    CurrentUserID = 3;
    ui::FillExpCategCombo(&combo);
    EXPECT_EQ(combo.ListCount(), 0);
}

TEST_F(Fillers, DaysAreListedOnceEachInOrderWithTheirKeys)
{
    // User 1 has three entries on 5 Jan and one on 10 Jan, which must give two items in date
    // order. Their keys are the yyyymmdd numbers and their texts the short dates, such as
    // "1/5/2024".
    AddDaily(1, 1, 20240110);
    AddDaily(2, 1, 20240105);
    AddDaily(3, 1, 20240105, 40000);
    AddDaily(4, 1, 20240105, 50000);
    AddDaily(5, 2, 20240107);
    AddExp(1, 1, 20231231);
    AddExp(2, 1, 20231231);

    combo.AddItem(QStringLiteral("old"));
    ui::FillDailyDatesCombo(&combo);
    EXPECT_EQ(Items(combo), (QStringList{"1/5/2024", "1/10/2024"}));
    EXPECT_EQ(Data(combo), (QList<int>{20240105, 20240110}));

    // The expense list replaces the daily items, and its two rows on one day give a single item.
    ui::FillExpDatesCombo(&combo);
    EXPECT_EQ(Items(combo), (QStringList{"12/31/2023"}));
    EXPECT_EQ(Data(combo), (QList<int>{20231231}));

    // A query of the caller's own replaces the default one.
    ui::FillDailyDatesCombo(&combo, QStringLiteral("SELECT cDate FROM tblDaily WHERE cUsrID = 2 ORDER BY cDate"));
    EXPECT_EQ(Data(combo), (QList<int>{20240107}));

    // No rows: the list ends empty.
    CurrentUserID = 5;
    ui::FillDailyDatesCombo(&combo);
    EXPECT_EQ(combo.ListCount(), 0);
}

} // namespace
