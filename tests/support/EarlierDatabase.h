#pragma once
// The database file of an earlier build, whose tblUsers kept logon names of at most 20
// characters, made through the engine as that build made it; and what a file holds, to compare
// before and after the program opened it. Header only: a suite that uses it links store/.
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/modDBchr.h"
#include "tests/support/TableRows.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <exception>

namespace testdb {

// Makes path such a file, closed: the ten tables of today's creation, with tblUsers as the
// earlier build declared it. "" when done, else what went wrong.
inline QString MakeEarlierBuildDatabase(const QString &path)
{
    QString why;
    if (const int32_t err = modDBchr::CreateDB(path, &why))
        return QStringLiteral("creation: %1 %2").arg(err).arg(why);
    try {
        dao::Database &db = *modMain::DB;
        db.Execute(QStringLiteral("DROP TABLE tblUsers"), dao::dbFailOnError);
        auto users = db.CreateTableDef(QStringLiteral("tblUsers"));
        const struct {
            const char *name;
            int type;
            int size;
        } fields[] = {{"cUsrID", dao::dbInteger, 0},   {"cPCUserName", dao::dbText, 20}, {"cUserName", dao::dbText, 60},
                      {"cPassw", dao::dbText, 60},     {"cFullName", dao::dbText, 60},   {"cLangID", dao::dbInteger, 0},
                      {"cTimeStart", dao::dbDouble, 0}, {"cTimeEnd", dao::dbDouble, 0},  {"cAutoStart", dao::dbByte, 0},
                      {"cAutoSynch", dao::dbByte, 0},  {"cAutoCheck", dao::dbByte, 0},   {"cBalloons", dao::dbByte, 0},
                      {"cKey", dao::dbText, 20},       {"cMask", dao::dbText, 20},       {"cTimeOut", dao::dbInteger, 0}};
        for (const auto &f : fields)
            users->AppendField(users->CreateField(QString::fromLatin1(f.name), f.type, f.size));
        db.AppendTableDef(*users);
        modDBchr::CreateIdx(*users, QStringLiteral("cUsrID"), true);
        modDBchr::CreateIdx(*users, QStringLiteral("cPCUserName"), false);
        db.Close();
    } catch (const std::exception &e) {
        modMain::DB.reset();
        return QString::fromLocal8Bit(e.what());
    }
    modMain::DB.reset();
    return QString();
}

// A profile row as the sign-in writes it.
inline void AddProfile(dao::Database &db, int id, const QString &logonName, const QString &fullName)
{
    db.Execute(QStringLiteral("INSERT INTO tblUsers (cUsrID, cPCUserName, cUserName, cPassw, cFullName, cLangID, "
                              "cTimeStart, cTimeEnd, cAutoStart, cAutoSynch, cAutoCheck, cBalloons, cKey, cMask, cTimeOut) "
                              "VALUES (?, ?, 'enc-user', 'enc-pass', ?, 1, 30600, 63000, 0, 1, 1, 1, '121', '2', 15)"),
               dao::dbFailOnError, {id, logonName, fullName});
}

// What a file holds: every table's rows with their row ids, in order, and the engine's entry of
// every table, index and trigger (its kind, name, table, statement and first page) under the
// name of its table.
struct Contents {
    QMap<QString, QStringList> rows;
    QMap<QString, QStringList> schema;
};

inline Contents ReadContents(dao::Database &db)
{
    Contents c;
    for (const QString &table : db.TableNames()) {
        c.rows.insert(table, RowTexts(db, QStringLiteral("SELECT rowid, * FROM [%1] ORDER BY rowid").arg(table)));
        c.schema.insert(table, RowTexts(db, QStringLiteral("SELECT type, name, sql, rootpage FROM sqlite_master "
                                                           "WHERE tbl_name = '%1' ORDER BY type, name")
                                                .arg(table)));
    }
    return c;
}

} // namespace testdb
