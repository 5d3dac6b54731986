// The program folder a test starts the program from holds what the build puts beside the
// program and nothing that a run of the program (scripts/run) left in the build's folder.
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

bool Write(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(ProgramFolder, ATestTakesOnlyWhatTheBuildShipsNeverARunsDatabase)
{
    // The build's folder after a run of the program: the shipped files, its database with the
    // journal, one being created, one set aside, the window map and the reference service.
    const QString bin = testenv::MakeTempDir(QStringLiteral("bin"));
    ASSERT_EQ(testenv::CopyShippedFiles(bin, false), QString());
    ASSERT_TRUE(Write(bin + QStringLiteral("/TarveloPC"), "#!/bin/sh\n"));
    QFile::setPermissions(bin + QStringLiteral("/TarveloPC"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char *left : {"Tarv.crn", "Tarv.crn-wal", "Tarv.crn.creating", "Tarv.crn.unreadable-20261212-093000",
                             "Tmp.mdb", "map.tsv", "tarvelo-service"})
        ASSERT_TRUE(Write(bin + QLatin1Char('/') + QLatin1String(left), "left by a run"));

    for (bool withProgram : {false, true}) {
        SCOPED_TRACE(withProgram ? "with the program" : "without the program");
        const QString dir = testenv::MakeTempDir(QStringLiteral("prog"));
        ASSERT_EQ(testenv::CopyShippedFiles(dir, withProgram, bin), QString());
        QStringList found = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        QStringList shipped = testenv::ShippedFiles(withProgram);
        shipped.sort();
        EXPECT_EQ(found, shipped);
        EXPECT_TRUE(found.contains(QStringLiteral("StringTables.csv")));
        EXPECT_TRUE(found.contains(QStringLiteral("hlp_index_0.htm")));
        EXPECT_EQ(found.contains(QStringLiteral("TarveloPC")), withProgram);
        if (withProgram) {
            EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/TarveloPC")).isExecutable());
        }
    }

    // A build that has not put a shipped file there yet is told by the file's name.
    ASSERT_TRUE(QFile::remove(bin + QStringLiteral("/StringTables.csv")));
    EXPECT_EQ(testenv::CopyShippedFiles(testenv::MakeTempDir(QStringLiteral("prog")), false, bin),
              QStringLiteral("StringTables.csv"));
}
