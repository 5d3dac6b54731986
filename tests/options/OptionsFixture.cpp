/*
 * Test fixture for the options window. SetUp builds on the frame fixture, stores a fixed user and
 * password, writes default settings and shows the main and start windows. Tests then call Open
 * through the start window's menu, drive the window with ClickNode, PickTime and PressKey, and end
 * with Close. The member w is set by Open and cleared by Close, while Node reads the live window
 * through frmOptions::Peek. Status, Setting, SavedUser and SavedPassword read back what the
 * program shows or has written.
 */
#include "tests/options/OptionsFixture.h"

#include "base/CCrypto.h"
#include "frame/frmMain.h"
#include "base/modMain.h"
#include "platform/forms/Label.h"
#include "platform/forms/TreeView.h"
#include "platform/registry/Registry.h"
#include "recorder/frmStart.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace modMain;

namespace optiontest {

void OptionsTest::SetUp()
{
    FrameTest::SetUp();
    // After a fatal failure in the base setup, the rest would run against a half-built frame, so
    // SetUp stops here.
    if (HasFatalFailure())
        return;
    // Crypto is created only while it is still null; otherwise the existing one is reused.
    if (!Crypto)
        Crypto = std::make_unique<CCrypto>();
    // The stored credentials and the ones in use are the same kUser/kPassword pair, which tests
    // compare against through SavedUser and SavedPassword.
    testenv::StoreCredentials(kUser, kPassword);
    UserNameURL = kUser;
    PasswordURL = kPassword;
    // The defaults are written to the registry before any window comes up, so each test starts
    // from the same stored settings.
    SetDefaultSettings();
    SaveSettings();
    frmMain *m = frmMain::Get();
    m->show();
    frmStart::Get()->ShowForm();
    ASSERT_TRUE(testenv::WaitFor([m] { return m->isVisible(); }));
}

void OptionsTest::TearDown()
{
    frmOptions::Unload();
    // Pending deferred deletions are processed here, so whatever Unload queued for deletion is
    // gone before the frame's own teardown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FrameTest::TearDown();
}

frmOptions *OptionsTest::Open()
{
    frmStart::Get()->mnuOptions_Form->trigger();
    // Peek gives null when the menu opened no window; Open returns that null so the caller's
    // ASSERT_TRUE fails.
    w = frmOptions::Peek();
    if (w)
        QApplication::processEvents();
    return w;
}

void OptionsTest::Close()
{
    ASSERT_NE(frmOptions::Peek(), nullptr);
    w->btnExit->click();
    // The window goes away through the event loop, so this waits until Peek reports none. w is
    // then cleared so that no later call uses the freed window.
    ASSERT_TRUE(testenv::WaitFor([] { return frmOptions::Peek() == nullptr; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = nullptr;
}

forms::Node *OptionsTest::Node(const QString &key) const
{
    return frmOptions::Peek() ? frmOptions::Peek()->lstOptions->Nodes(key) : nullptr;
}

void OptionsTest::ClickNode(const QString &key)
{
    ASSERT_NE(w, nullptr);
    // Tab 1 holds the tree, and it is made current before a node's rectangle is asked for.
    w->sTab->setCurrentIndex(1);
    QApplication::processEvents();
    forms::Node *node = Node(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    w->lstOptions->scrollToItem(node);
    const QRect r = w->lstOptions->visualItemRect(node);
    ASSERT_TRUE(r.isValid()) << key.toStdString();
    // On the text, past the expand sign and the picture.
    const QPoint at(r.left() + std::min(r.width() - 2, 40), r.center().y());
    QTest::mouseClick(w->lstOptions->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    // The selection changing to this node is the proof that the click landed on it.
    ASSERT_EQ(w->lstOptions->SelectedItem(), node) << key.toStdString();
}

void OptionsTest::PickTime(QWidget *label, const char *digits, bool enter)
{
    frametest::Click(label);
    auto *key = w->findChild<QLineEdit *>(QStringLiteral("txtKey"));
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(w->picPicker->isVisible());
    QTest::keyClicks(key, QLatin1String(digits));
    // Return confirms the typed digits, while lblExit closes the picker another way; in both cases
    // the picker must be hidden afterwards.
    if (enter) {
        QTest::keyClick(key, Qt::Key_Return);
    } else {
        auto *exit = w->findChild<forms::Label *>(QStringLiteral("lblExit"));
        ASSERT_NE(exit, nullptr);
        frametest::Click(exit);
    }
    QApplication::processEvents();
    EXPECT_FALSE(w->picPicker->isVisible());
}

void OptionsTest::PressKey(int qtKey, Qt::KeyboardModifiers mods)
{
    QTest::keyPress(w->txtHotKey, Qt::Key(qtKey), mods);
    QTest::keyRelease(w->txtHotKey, Qt::Key(qtKey), mods);
}

QString OptionsTest::Status() const
{
    // The label's first character is dropped before tests compare the text with a language string.
    return frmMain::Get()->lblMsg->text().mid(1);
}

QString OptionsTest::Setting(const QString &section, const QString &key)
{
    // A missing key comes back as "(none)", so an absent value is not mistaken for an empty one.
    return registry::GetSetting(SettingsApp, section, key, QStringLiteral("(none)"));
}

void OptionsTest::NewStart()
{
    StoredUserName.clear();
    StoredPassword.clear();
    UserNameURL.clear();
    PasswordURL.clear();
    UserFullName.clear();
    WorkDayStart = WorkDayEnd = 0;
    // Each value that LoadSettings fills is first emptied, zeroed or set to -1, so nothing left
    // over from the running test can pass for a value read back from the registry.
    AutoStart = AutoSynch = AutoCheck = ShowBalloons = -1;
    TimeOut = HotKeyCode = HotKeyMask = -1;
    LangID = -1;
    LoadSettings();
}

QString OptionsTest::SavedUser()
{
    // The stored user name is read back from section "user" and decrypted with RC2 and the
    // program's pass phrase.
    return Crypto->Decrypt(Setting("user", "user"), CryptoPassPhrase, false, CCrypto::TypeRC2);
}

QString OptionsTest::SavedPassword()
{
    return Crypto->Decrypt(Setting("user", "passw"), CryptoPassPhrase, false, CCrypto::TypeRC2);
}

} // namespace optiontest
