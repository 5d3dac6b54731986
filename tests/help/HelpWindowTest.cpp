// The help window: the page of the reader's language, the fall-back and the error pages, the
// link commands of the shipped pages (clicked as a person would, with the keyboard), the
// toolbar, the menu, the status strip and its placement beside the main window.
#include "tests/help/HelpFixture.h"

#include "ui/CMessage.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "base/modMain.h"
#include "expenses/frmDailyExp.h"
#include "options_help/HelpLinks.h"
#include "options_help/frmHlp.h"
#include "options_help/frmOptions.h"
#include "options_help/frmVideo.h"
#include "platform/forms/Label.h"
#include "platform/forms/Units.h"
#include "recorder/frmStart.h"
#include "sync/frmSynch.h"
#include "tests/support/TestEnv.h"
#include "timelog/frmDaily.h"
#include "ui/ShowMsg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

using namespace modMain;
using frametest::BoxText;
using frametest::BoxWatcher;

namespace {

const QStringList kPages = {
    QStringLiteral("hlp_index"),    QStringLiteral("hlp_WhatIs"),   QStringLiteral("hlp_Login"),
    QStringLiteral("hlp_frmStart"), QStringLiteral("hlp_frmDaily"), QStringLiteral("hlp_frmDailyExp"),
    QStringLiteral("hlp_frmSynch"), QStringLiteral("hlp_frmOptions"),
};

// Follows the link of the page shown as a person does with the keyboard: Tab from link to
// link until href is selected, then Return. False when the page has no such link.
bool FollowLink(frmHlp *h, const QString &href)
{
    HelpBrowser *b = h->WBr;
    b->setTextCursor(QTextCursor(b->document()));
    for (int i = 0; i < 60; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(b, &tab);
        const QTextCursor c = b->textCursor();
        if (!c.hasSelection())
            return false;
        QTextCursor at(b->document());
        at.setPosition(c.selectionStart() + 1);
        if (at.charFormat().anchorHref() == href) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(b, &enter);
            return true;
        }
    }
    return false;
}

void SetLanguage(int16_t lang)
{
    PrevLangID = LangID;
    LangID = lang;
    if (frmHlp *h = frmHlp::Peek())
        h->ApplyLang();
}

void MouseMove(QWidget *w)
{
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class HelpWindow : public HelpTest {
protected:
    frmHlp *OpenOn(const QString &page)
    {
        frmHlp::ShowPage(In(page + QStringLiteral(".htm")));
        return frmHlp::Peek();
    }
};

TEST_F(HelpWindow, EachPageOpensInEachLanguage)
{
    for (int16_t lang = 0; lang < 4; ++lang) {
        SetLanguage(lang);
        for (const QString &page : kPages) {
            frmHlp *h = OpenOn(page);
            ASSERT_NE(h, nullptr);
            const QString file = In(page + QStringLiteral("_%1.htm").arg(lang));
            EXPECT_EQ(h->WBr->LocationPath(), file);
            EXPECT_EQ(h->WBr->toPlainText(), TextOf(file));
            EXPECT_TRUE(h->Status().isEmpty());
        }
        // The windows' own entry points reach the same pages.
        frmHlp::ShowHelpFor(QStringLiteral("frmSynch"));
        EXPECT_EQ(frmHlp::Peek()->WBr->LocationPath(), In(QStringLiteral("hlp_frmSynch_%1.htm").arg(lang)));
        frmHlp::ShowHelpIndex();
        EXPECT_EQ(frmHlp::Peek()->WBr->LocationPath(), In(QStringLiteral("hlp_index_%1.htm").arg(lang)));
        EXPECT_EQ(frmHlp::Peek()->CurrentURL(), HelpIndexPath);
    }
    EXPECT_TRUE(frmHlp::Peek()->isVisible());
    EXPECT_TRUE(FormLoaded[fiHlp]);
}

// The page on show follows a language switch, as the window's menus do.
TEST_F(HelpWindow, ThePageOnShowSpeaksTheLanguageSwitchedTo)
{
    frmMain *main = frmMain::Get();
    main->show();
    SetLanguage(0);
    frmHlp *h = OpenOn("hlp_frmDaily");
    ASSERT_NE(h, nullptr);
    for (int16_t lang : {2, 3, 1, 0}) {
        main->imgFlag_Click(lang);
        const QString file = In(QStringLiteral("hlp_frmDaily_%1.htm").arg(lang));
        EXPECT_EQ(h->WBr->LocationPath(), file);
        EXPECT_EQ(h->WBr->toPlainText(), TextOf(file));
        EXPECT_EQ(h->mnuHelp->title(), GetLangString(500));
    }
}

TEST_F(HelpWindow, AMissingTranslationFallsBackToEnglishUntilTheLanguageIsAppliedAgain)
{
    ASSERT_TRUE(QFile::remove(In("hlp_frmDaily_2.htm")));
    frmMain::Get()->show();
    SetLanguage(2);
    frmHlp *h = OpenOn("hlp_index");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_index_2.htm"));

    frmHlp::ShowHelpFor(QStringLiteral("frmDaily"));
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_frmDaily_0.htm"));
    EXPECT_EQ(h->Status(), GetLangString(1506));
    EXPECT_TRUE(testenv::WaitFor([&] { return h->lblMsg->text() == GetLangString(1506); }, 3000));
    EXPECT_EQ(frmMain::Peek()->lblMsg->text(), QStringLiteral(" ") + GetLangString(1506));
    EXPECT_EQ(h->HelpLang(), 0);
    // Every later page in English, until the language is applied again.
    frmHlp::ShowHelpFor(QStringLiteral("frmOptions"));
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_frmOptions_0.htm"));
    h->ApplyLang();
    EXPECT_EQ(h->HelpLang(), 2);
    frmHlp::ShowHelpFor(QStringLiteral("frmOptions"));
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_frmOptions_2.htm"));
    // The status keeps the note of the fall-back.
    EXPECT_EQ(h->Status(), GetLangString(1506));
}

// The note of a page shown in English stands whole in the status strip in each language that
// can lack a page, wrapped where it is longer than a line; a hint over the toolbar shows in the
// same room, and the page above does not move with it.
TEST_F(HelpWindow, TheFallBackNoteStandsWholeInTheStatusStrip)
{
    frmMain::Get()->show();
    for (int16_t lang : {1, 2, 3}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(QFile::remove(In(QStringLiteral("hlp_frmDaily_%1.htm").arg(lang))));
        SetLanguage(lang);
        frmHlp *h = OpenOn("hlp_index");
        ASSERT_NE(h, nullptr);
        frmHlp::ShowHelpFor(QStringLiteral("frmDaily"));
        ASSERT_EQ(h->Status(), GetLangString(1506));
        ASSERT_TRUE(testenv::WaitFor([&] { return h->lblMsg->text() == h->Status() && !h->lProg->isVisibleTo(h); }, 5000));
        QApplication::processEvents();

        QLabel *l = h->lblMsg;
        const QRect room = l->contentsRect();
        const QRect needed = l->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                           int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0),
                                                           l->text());
        EXPECT_LE(needed.width(), room.width()) << l->text().toStdString();
        EXPECT_LE(needed.height(), room.height()) << l->text().toStdString();
        EXPECT_TRUE(h->rect().contains(h->picStatus->geometry()));

        const QRect page = h->WBr->geometry();
        MouseMove(h->btnHome);
        QApplication::processEvents();
        EXPECT_EQ(l->text(), GetLangString(512));
        EXPECT_EQ(h->WBr->geometry(), page);
        MouseMove(h->picBar);
        QApplication::processEvents();
        EXPECT_EQ(l->text(), h->Status());
        EXPECT_EQ(h->WBr->geometry(), page);
        frmHlp::Unload();
    }
}

TEST_F(HelpWindow, AMissingPageShowsTheErrorPageOfItsLanguageOrOfEnglish)
{
    SetLanguage(0);
    frmHlp *h = OpenOn("hlp_nothing");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_err_0.htm"));

    SetLanguage(3);
    h->Navigate(In("hlp_nothing.htm"));
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_err_3.htm"));
    // A web address and an address the browser cannot read are no pages of the help.
    h->Navigate(QStringLiteral("https://127.0.0.1/elsewhere.htm"));
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_err_3.htm"));

    ASSERT_TRUE(QFile::remove(In("hlp_err_1.htm")));
    SetLanguage(1);
    h->Navigate(In("hlp_nothing.htm"));
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_err_0.htm"));
    EXPECT_EQ(h->WBr->toPlainText(), TextOf(In("hlp_err_0.htm")));
}

TEST_F(HelpWindow, WithoutAnyErrorPageItSaysSoAndCloses)
{
    for (int lang = 0; lang < 4; ++lang)
        ASSERT_TRUE(QFile::remove(In(QStringLiteral("hlp_err_%1.htm").arg(lang))));
    SetLanguage(1);
    frmHlp *h = OpenOn("hlp_index");
    ASSERT_NE(h, nullptr);
    BoxWatcher boxes;
    h->Navigate(In("hlp_nothing.htm"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, BoxText(509));
    EXPECT_EQ(boxes.Boxes()[0].icon, 16);
    EXPECT_EQ(frmHlp::Peek(), nullptr);
    EXPECT_FALSE(FormLoaded[fiHlp]);
    // A window opened on a missing page goes the same way, and its caller is not harmed.
    frmHlp::ShowHelpFor(QStringLiteral("frmNothing"));
    EXPECT_EQ(frmHlp::Peek(), nullptr);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(HelpWindow, TheWebSiteLinkAsksTheDesktopAndTheHelpStaysOnItsPage)
{
    UrlCatcher browser;
    frmHlp *h = OpenOn("hlp_index");
    const QString before = h->WBr->LocationPath();
    ASSERT_TRUE(FollowLink(h, QStringLiteral("==site")));
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls[0].toString(), helplinks::WebSitePage());
    EXPECT_EQ(browser.urls[0].toString(), QStringLiteral("http://127.0.0.1:9/web/action.do?null"));
    EXPECT_EQ(h->WBr->LocationPath(), before);
}

TEST_F(HelpWindow, VideoLinksPlayTheVideoBesideTheProgram)
{
    frmMain::Get()->show();
    struct Case {
        const char *page;
        const char *href;
        const char *file;
    };
    const Case cases[] = {
        {"hlp_frmStart", "[]hlp_LiveRecording.gif", "hlp_LiveRecording.gif"},
        {"hlp_frmDaily", "[]hlp_RecordTime.gif", "hlp_RecordTime.gif"},
        {"hlp_index", "[]hlp_RecordTime.gif", "hlp_RecordTime.gif"},
    };
    for (const Case &c : cases) {
        frmHlp *h = OpenOn(QString::fromLatin1(c.page));
        ASSERT_TRUE(FollowLink(h, QString::fromLatin1(c.href))) << c.href;
        frmVideo *v = frmVideo::Peek();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->flash->MovieFile(), In(QString::fromLatin1(c.file)));
        EXPECT_TRUE(v->flash->Playing());
        // The help page stays.
        EXPECT_EQ(h->WBr->LocationPath(), In(QString::fromLatin1(c.page) + QStringLiteral("_0.htm")));
    }
    // The About movie through a link with its old name finds its animation too.
    frmHlp::Peek()->Navigate(In("[]hlp_One_Desktop.swf"));
    EXPECT_EQ(frmVideo::Peek()->flash->MovieFile(), In("hlp_One_Desktop.gif"));
}

TEST_F(HelpWindow, AVideoLinkReachesNothingOutsideTheProgramFolder)
{
    const QString outside = testenv::MakeTempDir(QStringLiteral("outside")) + QStringLiteral("/x.gif");
    ASSERT_TRUE(QFile::copy(In("hlp_RecordTime.gif"), outside));
    frmHlp *h = OpenOn("hlp_index");
    for (const QString &arg : {QStringLiteral("../x.gif"), outside, QStringLiteral("sub/x.gif"),
                               QStringLiteral("..\\x.gif"), QString()}) {
        h->Navigate(In(QStringLiteral("[]") + arg));
        EXPECT_EQ(frmVideo::Peek(), nullptr) << arg.toStdString();
        EXPECT_EQ(h->lblMsg->text(), GetLangString(1206));
    }
    // A missing video of the program folder opens the player with its message.
    h->Navigate(In("[]hlp_Missing.gif"));
    ASSERT_NE(frmVideo::Peek(), nullptr);
    EXPECT_TRUE(frmVideo::Peek()->flash->Message().startsWith(GetLangString(1205)));
}

TEST_F(HelpWindow, AVideoLinkThroughASymbolicLinkPlaysOnlyAFileInsideTheProgramFolder)
{
    frmMain::Get()->show();
    // An animation outside the program folder, reached from inside it by symbolic links: one
    // under the name the link gives, one under the animation name a ".swf" link is played by.
    const QString outside = testenv::MakeTempDir(QStringLiteral("outside")) + QStringLiteral("/x.gif");
    ASSERT_TRUE(QFile::copy(In("hlp_RecordTime.gif"), outside));
    ASSERT_TRUE(QFile::link(outside, In("vidlink.gif")));
    ASSERT_TRUE(QFile::link(outside, In("vidold.gif")));
    // A link that stays in the folder leads to a video like any other.
    ASSERT_TRUE(QFile::link(In("hlp_RecordTime.gif"), In("vidalias.gif")));
    struct Case {
        const char *href;
        bool plays;
    };
    const Case cases[] = {
        {"[]vidlink.gif", false},
        {"[]vidold.swf", false},
        {"[]vidalias.gif", true},
    };
    frmHlp *h = OpenOn("hlp_index");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.href);
        if (frmVideo *v = frmVideo::Peek())
            v->mnuClose_Click();
        h->lblMsg->clear();
        h->Navigate(In(QString::fromLatin1(c.href)));
        frmVideo *v = frmVideo::Peek();
        if (!c.plays) {
            EXPECT_EQ(v, nullptr);
            EXPECT_EQ(h->lblMsg->text(), GetLangString(1206));
            continue;
        }
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->flash->Playing());
        EXPECT_EQ(QFileInfo(v->flash->MovieFile()).canonicalFilePath(), QFileInfo(In("hlp_RecordTime.gif")).canonicalFilePath());
    }
}

// The picture the document of the help window holds for an image source of the page shown,
// loaded as the browser loads it to draw the page.
QImage PictureOf(HelpBrowser *b, const QString &src)
{
    const QVariant r = b->document()->resource(QTextDocument::ImageResource, QUrl(src));
    if (r.typeId() == QMetaType::QByteArray)
        return QImage::fromData(r.toByteArray());
    if (r.typeId() == QMetaType::QPixmap)
        return r.value<QPixmap>().toImage();
    return r.value<QImage>();
}

TEST_F(HelpWindow, NothingOutsideTheProgramFolderIsShownWhicheverWayALinkLeavesIt)
{
    // Beside the program folder: a text, a page in the language forms and a picture.
    const QString outside = QDir::cleanPath(m_dir + QStringLiteral("/../outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    const auto write = [](const QString &file, const QByteArray &text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        f.write(text);
    };
    const QByteArray secret = "secret of another program";
    write(outside + QStringLiteral("/secret.txt"), secret);
    for (const char *name : {"/page.htm", "/page_0.htm", "/page_2.htm"})
        write(outside + QString::fromLatin1(name), "<html><body><p>" + secret + "</p></body></html>");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(outside + QStringLiteral("/pic.png")));
    ASSERT_TRUE(picture.save(In("inside.png")));
    // Symbolic links in the program folder that lead out of it, and one that stays in it.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.txt"), In("secret_link.txt")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/page_0.htm"), In("hlp_out_0.htm")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/page_2.htm"), In("hlp_out_2.htm")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/pic.png"), In("pic_link.png")));
    ASSERT_TRUE(QFile::link(In("hlp_WhatIs_0.htm"), In("hlp_alias_0.htm")));

    const QStringList refused = {
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("file://") + outside + QStringLiteral("/secret.txt"),
        outside + QStringLiteral("/secret.txt"),
        outside + QStringLiteral("/page.htm"),
        QStringLiteral("../outside/page.htm"),
        QStringLiteral("../outside/page_0.htm"),
        QStringLiteral("[]x/../../outside/secret.txt"),
        QStringLiteral("sub/../../outside/secret.txt"),
        QStringLiteral("secret_link.txt"),
        QStringLiteral("hlp_out.htm"),
        QStringLiteral("https://127.0.0.1/page.htm"),
    };
    const QStringList pictures = {QStringLiteral("../outside/pic.png"), outside + QStringLiteral("/pic.png"),
                                  QStringLiteral("file://") + outside + QStringLiteral("/pic.png"),
                                  QStringLiteral("pic_link.png")};
    QByteArray page = "<html><body>";
    for (const QString &href : refused)
        page += "<p><a href=\"" + href.toUtf8() + "\">out</a></p>";
    page += "<p><a href=\"hlp_alias.htm\">in</a></p><p><img src=\"inside.png\"></p>";
    for (const QString &src : pictures)
        page += "<p><img src=\"" + src.toUtf8() + "\"></p>";
    page += "</body></html>";
    for (int lang : {0, 2})
        write(In(QStringLiteral("hlp_links_%1.htm").arg(lang)), page);

    for (int16_t lang : {int16_t(0), int16_t(2)}) {
        SetLanguage(lang);
        const QString errorPage = In(QStringLiteral("hlp_err_%1.htm").arg(lang));
        frmHlp *h = OpenOn("hlp_nothing");
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->WBr->LocationPath(), errorPage);
        // What the window says of a page that cannot be shown.
        const QString status = h->Status(), strip = h->lblMsg->text();

        // Each link clicked as a person does, resolved by the browser itself.
        for (const QString &href : refused) {
            SCOPED_TRACE(href.toStdString() + " in language " + std::to_string(lang));
            h->Navigate(In("hlp_links.htm"));
            ASSERT_EQ(h->WBr->LocationPath(), In(QStringLiteral("hlp_links_%1.htm").arg(lang)));
            ASSERT_TRUE(FollowLink(h, href));
            EXPECT_EQ(h->WBr->LocationPath(), errorPage);
            EXPECT_EQ(h->WBr->toPlainText(), TextOf(errorPage));
            EXPECT_FALSE(h->WBr->toPlainText().contains(QString::fromUtf8(secret)));
            EXPECT_EQ(h->Status(), status);
            EXPECT_EQ(h->lblMsg->text(), strip);
        }
        // The same addresses given to the browser as it would open them itself.
        for (const QString &href : refused) {
            SCOPED_TRACE("source " + href.toStdString());
            h->Navigate(In("hlp_links.htm"));
            h->WBr->setSource(h->WBr->source().resolved(QUrl(href)));
            EXPECT_EQ(h->WBr->LocationPath(), errorPage);
            EXPECT_FALSE(h->WBr->toPlainText().contains(QString::fromUtf8(secret)));
        }

        // The page's own pictures are drawn; none from outside the folder.
        h->Navigate(In("hlp_links.htm"));
        EXPECT_FALSE(PictureOf(h->WBr, QStringLiteral("inside.png")).isNull());
        for (const QString &src : pictures)
            EXPECT_TRUE(PictureOf(h->WBr, src).isNull()) << src.toStdString();
        // A link that stays in the folder through a symbolic link is a page like any other.
        ASSERT_TRUE(FollowLink(h, QStringLiteral("hlp_alias.htm")));
        EXPECT_EQ(h->WBr->toPlainText(), TextOf(In("hlp_WhatIs_0.htm")));
    }
}

// The caption of a control as a page names it: without the key mark "&" and the closing
// colon of a label.
QString NamedCaption(const QObject *control)
{
    QString c;
    if (auto *b = qobject_cast<const QAbstractButton *>(control))
        c = b->text();
    else if (auto *g = qobject_cast<const QGroupBox *>(control))
        c = g->title();
    else if (auto *m = qobject_cast<const QMenu *>(control))
        c = m->title();
    else if (auto *a = qobject_cast<const QAction *>(control))
        c = a->text();
    else if (auto *l = qobject_cast<const QLabel *>(control))
        c = l->text();
    c.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
    c = c.simplified();
    if (c.endsWith(QLatin1Char(':')))
        c.chop(1);
    return c.trimmed();
}

// The texts a page sets in bold (its headings among them).
QSet<QString> BoldTexts(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    QSet<QString> texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                texts << it.fragment().text().simplified();
    return texts;
}

TEST_F(HelpWindow, EachPageNamesTheCaptionsAsTheWindowShowsThem)
{
    frmMain *main = frmMain::Get();
    main->show();
    AddReferenceData(true);
    frmStart::Get()->ShowForm();
    struct Page {
        const char *page;
        QWidget *window;
        bool buttons;        // every button of the window with a caption is named
        QStringList named;   // and these controls
    };
    const Page pages[] = {
        {"hlp_Login", frmLogin::Get(), true, {"lbl_1", "lbl_9"}},
        {"hlp_frmStart", frmStart::Peek(), true, {"frAct", "frEdit", "lbl_8", "mnuFile", "mnuOptions", "mnuHelp"}},
        {"hlp_frmDaily", frmDaily::Get(), true,
         {"lblSelectDate", "lblStart", "lblEnd", "lblProject", "mnuLogs", "mnuLogs_FreeBusy", "mnuDays", "mnuSynch"}},
        {"hlp_frmDailyExp", frmDailyExp::Get(), true, {"mnuExp", "mnuDays", "mnuSynch"}},
        {"hlp_frmSynch", frmSynch::Get(), true, {"frTimeLogs", "frExpenses", "lbl_0", "lbl_1", "lbl_2", "lblCon", "mnuView"}},
        {"hlp_frmOptions", frmOptions::Get(), true, {}},
        // the main window's toolbar (its other buttons are the child windows')
        {"hlp_WhatIs", main, false, {"btn_0", "btn_1", "btn_2", "btn_3"}},
    };
    for (int16_t lang = 0; lang < 4; ++lang) {
        // The language switched as a person does, with the main window's flag.
        main->imgFlag_Click(lang);
        ASSERT_EQ(LangID, lang);
        for (const Page &p : pages) {
            ASSERT_NE(p.window, nullptr) << p.page;
            const QString file = In(QString::fromLatin1(p.page) + QStringLiteral("_%1.htm").arg(lang));
            const QSet<QString> bold = BoldTexts(file);
            QList<const QObject *> controls;
            for (const QPushButton *b : p.window->findChildren<QPushButton *>()) {
                const QString text = b->text();
                if (p.buttons && std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) > 1)
                    controls << b;
            }
            for (const QString &name : p.named) {
                const QObject *c = p.window->findChild<QObject *>(name);
                ASSERT_NE(c, nullptr) << p.page << " " << name.toStdString();
                controls << c;
            }
            for (const QObject *c : controls) {
                const QString caption = NamedCaption(c);
                EXPECT_TRUE(bold.contains(caption)) << QFileInfo(file).fileName().toStdString() << " does not name "
                                                    << c->objectName().toStdString() << " \"" << caption.toStdString() << "\"";
            }
        }
        // The sign-in window's buttons keep their words through a first start: the page names
        // no other caption for them ("OK", "Cancel").
        const QSet<QString> login = BoldTexts(In(QStringLiteral("hlp_Login_%1.htm").arg(lang)));
        EXPECT_TRUE(login.contains(GetLangString(901))) << "hlp_Login_" << lang << " does not name Add";
        EXPECT_FALSE(login.contains(QStringLiteral("OK"))) << "hlp_Login_" << lang;
        EXPECT_FALSE(login.contains(GetLangString(906))) << "hlp_Login_" << lang;
    }
}

TEST_F(HelpWindow, WindowLinksOpenTheWindowsThroughTheirOwnEntries)
{
    frmMain *main = frmMain::Get();
    main->show();
    frmStart::Get()->ShowForm();
    frmHlp *h = OpenOn("hlp_frmDaily");
    const auto markerAt = [&](int button) {
        return forms::Top(main->shMenu) == forms::Top(main->btn[button]) - 15;
    };

    ASSERT_FALSE(FormLoaded[fiDaily]);
    ASSERT_TRUE(FollowLink(h, QStringLiteral(">>frmDaily")));
    ASSERT_NE(frmDaily::Peek(), nullptr);
    EXPECT_TRUE(frmDaily::Peek()->isVisible());
    EXPECT_TRUE(markerAt(1));
    // Once more: the same window comes forward.
    frmDaily *daily = frmDaily::Peek();
    h->Navigate(In(">>frmDaily"));
    EXPECT_EQ(frmDaily::Peek(), daily);

    h->Navigate(In(">>frmStart"));
    EXPECT_TRUE(markerAt(0));
    EXPECT_EQ(main->mdi->activeSubWindow(), frmStart::Peek()->subWindow());

    // Unknown names open nothing.
    h->Navigate(In(">>frmNothing"));
    h->Navigate(In(">>"));
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_frmDaily_0.htm"));
}

TEST_F(HelpWindow, WindowLinksMakeTheSameRefusalsAndQuestionsAsTheirEntries)
{
    frmMain *main = frmMain::Get();
    main->show();
    frmHlp *h = OpenOn("hlp_index");
    BoxWatcher boxes;

    // Expenses only while some project accepts them.
    AddReferenceData(false);
    h->Navigate(In(">>frmDailyExp"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, BoxText(127));
    EXPECT_EQ(frmDailyExp::Peek(), nullptr);
    AddReferenceData(true);
    frmHlp::ShowHelpFor(QStringLiteral("frmDailyExp"));
    ASSERT_TRUE(FollowLink(frmHlp::Peek(), QStringLiteral(">>frmDailyExp")));
    EXPECT_NE(frmDailyExp::Peek(), nullptr);
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    // Synchronisation while offline: after the question, and only with Yes.
    IsConnected = false;
    boxes.Answer(QStringLiteral("btnNo"));
    h->Navigate(In(">>frmSynch"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, BoxText(120));
    EXPECT_EQ(frmSynch::Peek(), nullptr);
    boxes.Answer(QStringLiteral("btnYes"));
    h->Navigate(In(">>frmSynch"));
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_NE(frmSynch::Peek(), nullptr);
    frmSynch::Unload();
    IsConnected = true;
    h->Navigate(In(">>frmSynch"));
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_NE(frmSynch::Peek(), nullptr);

    // Options not while a timer runs.
    TimerRunning = true;
    h->Navigate(In(">>frmOptions"));
    ASSERT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(boxes.Boxes()[3].text, BoxText(92));
    EXPECT_EQ(boxes.Boxes()[3].icon, 16);
    EXPECT_EQ(frmOptions::Peek(), nullptr);
    TimerRunning = false;
    frmHlp::ShowHelpFor(QStringLiteral("frmOptions"));
    ASSERT_TRUE(FollowLink(frmHlp::Peek(), QStringLiteral(">>frmOptions")));
    ASSERT_NE(frmOptions::Peek(), nullptr);
    EXPECT_TRUE(frmOptions::Peek()->isVisible());
    // An open options window comes forward even while a timer runs.
    TimerRunning = true;
    h->Navigate(In(">>frmOptions"));
    EXPECT_EQ(boxes.Boxes().size(), 4u);
    TimerRunning = false;
}

TEST_F(HelpWindow, TheSignInWindowOpenedForReadingNeverEndsTheProgram)
{
    auto *const savedEnd = frmLogin::EndProgram;
    frmLogin::EndProgram = [] { throw std::runtime_error("the program would end"); };
    frmHlp *h = OpenOn("hlp_Login");
    ASSERT_TRUE(FollowLink(h, QStringLiteral(">>frmLogin")));
    frmLogin *login = frmLogin::Peek();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(login->ForReading());
    EXPECT_FALSE(login->btnLogin->isEnabled());
    EXPECT_FALSE(login->btn[0]->isEnabled());
    EXPECT_EQ(login->btn[1]->text(), GetLangString(905));
    EXPECT_LT(forms::Left(login->frMsg), -10000);
    // Asked again while open: the same window.
    h->Navigate(In(">>frmLogin"));
    EXPECT_EQ(frmLogin::Peek(), login);

    // A language switch keeps its leave button a Close button, and leaving only closes it.
    SetLanguage(1);
    login->ApplyLang();
    EXPECT_EQ(login->btn[1]->text(), GetLangString(905));
    login->btn[0]->setEnabled(true);   // even if the button were reached
    EXPECT_NO_THROW(login->btn_Click(0));
    EXPECT_NO_THROW(login->btn_Click(1));
    EXPECT_EQ(frmLogin::Peek(), nullptr);
    EXPECT_FALSE(FormLoaded[fiLogin]);

    // Its close box the same way.
    h->Navigate(In(">>frmLogin"));
    ASSERT_NE(frmLogin::Peek(), nullptr);
    EXPECT_NO_THROW(frmLogin::Peek()->close());
    EXPECT_EQ(frmLogin::Peek(), nullptr);
    EXPECT_EQ(Ended(), 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmLogin::EndProgram = savedEnd;
}

TEST_F(HelpWindow, BackForwardAndHome)
{
    frmHlp *h = OpenOn("hlp_index");
    // Back on the first page stays there.
    h->btnLeft_Click();
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_index_0.htm"));
    EXPECT_EQ(h->CurrentURL(), In("hlp_index_0.htm"));

    ASSERT_TRUE(FollowLink(h, QStringLiteral("hlp_WhatIs.htm")));
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_WhatIs_0.htm"));
    ASSERT_TRUE(FollowLink(h, QStringLiteral("hlp_frmDaily.htm")));
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_frmDaily_0.htm"));

    frametest::Click(h->btnLeft);
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_WhatIs_0.htm"));
    EXPECT_EQ(h->CurrentURL(), In("hlp_WhatIs_0.htm"));
    h->btnLeft_Click();
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_index_0.htm"));
    frametest::Click(h->btnRight);
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_WhatIs_0.htm"));
    EXPECT_EQ(h->CurrentURL(), In("hlp_WhatIs_0.htm"));
    EXPECT_EQ(h->WBr->toPlainText(), TextOf(In("hlp_WhatIs_0.htm")));

    SetLanguage(1);
    frametest::Click(h->btnHome);
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_index_1.htm"));
    // Refresh shows the same page again; Stop leaves it as it is.
    frametest::Click(h->btnRefresh);
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_index_1.htm"));
    frametest::Click(h->btnStop);
    EXPECT_EQ(h->WBr->LocationPath(), In("hlp_index_1.htm"));
    EXPECT_FALSE(h->lProg->isVisible());
}

TEST_F(HelpWindow, TheMenuOpensTheMainPagesAndCloses)
{
    SetLanguage(3);
    frmHlp *h = OpenOn("hlp_index");
    const std::pair<QAction *, const char *> entries[] = {
        {h->mnuHelp_Tarv, "hlp_WhatIs"},         {h->mnuHelp_Firsttime, "hlp_Login"},
        {h->mnuHelp_frmStart, "hlp_frmStart"},   {h->mnuHelp_frmDaily, "hlp_frmDaily"},
        {h->mnuHelp_frmDailyExp, "hlp_frmDailyExp"}, {h->mnuHelp_frmSynch, "hlp_frmSynch"},
        {h->mnuHelp_frmOptions, "hlp_frmOptions"},
    };
    for (const auto &[action, page] : entries) {
        action->trigger();
        EXPECT_EQ(h->WBr->LocationPath(), In(QString::fromLatin1(page) + QStringLiteral("_3.htm")));
    }
    // Captions in the language.
    EXPECT_EQ(h->mnuHelp->title(), GetLangString(500));
    EXPECT_EQ(h->mnuHelp_frmDaily->text(), GetLangString(504));
    EXPECT_EQ(h->mnuHelp_Close->text(), GetLangString(502));
    SetLanguage(1);
    EXPECT_EQ(h->mnuHelp_Close->text(), GetLangString(502));
    EXPECT_EQ(h->HelpLang(), 1);

    h->mnuHelp_Close->trigger();
    EXPECT_EQ(frmHlp::Peek(), nullptr);
    EXPECT_FALSE(FormLoaded[fiHlp]);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(HelpWindow, HintsAndProgressInTheStatusStripWithoutBlocking)
{
    frmHlp *h = OpenOn("hlp_index");
    const std::pair<forms::Label *, int> hints[] = {
        {h->btnLeft, 510}, {h->btnRight, 511}, {h->btnHome, 512}, {h->btnStop, 513}, {h->btnRefresh, 514},
    };
    for (const auto &[button, id] : hints) {
        MouseMove(button);
        EXPECT_EQ(h->lblMsg->text(), GetLangString(int16_t(id)));
        EXPECT_FALSE(button->pixmap().isNull());
    }
    MouseMove(h->picBar);
    EXPECT_EQ(h->lblMsg->text(), h->Status());
    MouseMove(h->btnHome);
    MouseMove(h->lblMsg);
    EXPECT_EQ(h->lblMsg->toolTip(), GetLangString(512));

    // A page shown: the progress shows complete a moment, and the window answers meanwhile.
    h->Navigate(In("hlp_WhatIs.htm"));
    EXPECT_TRUE(h->lProg->isVisibleTo(h));
    EXPECT_EQ(h->lblProg->text().remove(QRegularExpression(QStringLiteral("[.,]"))), QStringLiteral("10000%"));
    EXPECT_EQ(h->lProg->width(), forms::TwipsToPixels(1000));
    EXPECT_EQ(h->lblMsg->text(), QStringLiteral("Start downloading..."));
    // A timer set now fires while the progress still shows: the event loop turns meanwhile
    // (timers fire in the order they fall due, however slow the machine).
    bool answered = false, progressShownThen = false;
    QTimer::singleShot(50, [&] {
        answered = true;
        progressShownThen = h->lProg->isVisibleTo(h);
    });
    EXPECT_TRUE(testenv::WaitFor([&] { return answered; }, 5000));
    EXPECT_TRUE(progressShownThen) << "the progress hid before the window answered";
    EXPECT_TRUE(testenv::WaitFor([&] { return !h->lProg->isVisibleTo(h); }, 5000));
    EXPECT_EQ(h->lblMsg->text(), h->Status());
}

TEST_F(HelpWindow, StandsRightOfTheMainWindowOnTop)
{
    frmMain *main = frmMain::Get();
    main->show();
    main->move(40, 30);
    QApplication::processEvents();
    frmHlp *h = OpenOn("hlp_index");
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isWindow());
    EXPECT_TRUE(h->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(h->windowTitle(), QStringLiteral("Tarvelo Desktop help"));
    // Right of the main window, or against the screen's right edge where it would not fit.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int right = main->frameGeometry().right() + 1;
    const int width = h->frameGeometry().width();
    EXPECT_EQ(h->frameGeometry().left(), std::min(right, screen.right() + 1 - width));
    EXPECT_EQ(h->frameGeometry().top(), main->frameGeometry().top());
    EXPECT_EQ(h->frameGeometry().height(), main->frameGeometry().height());
    EXPECT_EQ(h->width(), forms::TwipsToPixels(4770));
}

TEST_F(HelpWindow, TheWindowsHelpEntriesOpenTheirPages)
{
    frmMain::Get()->show();
    SetLanguage(2);
    frmStart *t = frmStart::Get();
    t->ShowForm();
    t->mnuHelp_Form->trigger();
    ASSERT_NE(frmHlp::Peek(), nullptr);
    EXPECT_EQ(frmHlp::Peek()->WBr->LocationPath(), In("hlp_frmStart_2.htm"));
    frmHlp::Unload();
    t->mnuHelp_Help->trigger();
    ASSERT_NE(frmHlp::Peek(), nullptr);
    EXPECT_EQ(frmHlp::Peek()->WBr->LocationPath(), In("hlp_index_2.htm"));
    frmHlp::Unload();

    frmSynch::Get()->mnuHelp_Frm->trigger();
    ASSERT_NE(frmHlp::Peek(), nullptr);
    EXPECT_EQ(frmHlp::Peek()->WBr->LocationPath(), In("hlp_frmSynch_2.htm"));
    frmHlp::Unload();

    frmLogin *login = frmLogin::Get();
    login->mnuHelp_AddUser->trigger();
    ASSERT_NE(frmHlp::Peek(), nullptr);
    EXPECT_EQ(frmHlp::Peek()->WBr->LocationPath(), In("hlp_Login_2.htm"));
    frmHlp::Unload();
    frmLogin::Unload();

    // The message box's Help button.
    BoxWatcher boxes;
    boxes.Answer(QStringLiteral("btnHelp"));
    boxes.Answer(QStringLiteral("btnOK"));
    EXPECT_EQ(ShowMsg(QStringLiteral("Help?"), 16384), 1);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    ASSERT_NE(frmHlp::Peek(), nullptr);
    EXPECT_EQ(frmHlp::Peek()->WBr->LocationPath(), In("hlp_index_2.htm"));
}

} // namespace
