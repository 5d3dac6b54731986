/*
 * Prepares the help tests. UrlCatcher takes over web and mail addresses for the desktop so that a
 * link reaches its "open" slot rather than a browser. HelpTest copies the help files into the test
 * folder and points the help index at the copy.
 */
#include "tests/help/HelpFixture.h"

#include "base/modMain.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTextDocument>

UrlCatcher::UrlCatcher()
{
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void HelpTest::SetUp()
{
    FrameTest::SetUp();
    // Stops before copying when the base setup has already failed.
    if (HasFatalFailure())
        return;
    const QDir data(QStringLiteral(TARV_SOURCE_DIR "/data"));
    for (const QString &name : data.entryList({QStringLiteral("hlp_*")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(data.filePath(name), In(name))) << name.toStdString();
    modMain::HelpIndexPath = In(QStringLiteral("hlp_index.htm"));
}

void HelpTest::TearDown()
{
    // Cleared before the base teardown, so no later test keeps this test's index path.
    modMain::HelpIndexPath.clear();
    FrameTest::TearDown();
}

QString HelpTest::TextOf(const QString &file)
{
    QFile f(file);
    // A missing or unreadable file gives an empty text.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return doc.toPlainText();
}
