// The one preparation of the stored credentials for the service's requests, and the settings'
// load that uses it: a name or a password that decrypts to nothing is never signed with.
#include "base/CCrypto.h"
#include "base/Credentials.h"
#include "base/modMain.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace modMain;

namespace {

// Each test gets its own configuration folder through XDG_CONFIG_HOME. Crypto is a global, made
// once and kept across tests. The URL globals start as a marker so a test can see whether they
// were overwritten.
class CredentialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", testenv::MakeTempDir("config").toUtf8());
        // Crypto is only made when it is absent, so a Crypto made earlier in the same run is kept.
        if (!Crypto)
            Crypto = std::make_unique<CCrypto>();
        UserNameURL = PasswordURL = QStringLiteral("earlierURL");
    }
    // Uses the same pass phrase, flag and cipher type as the Decrypt check below, so these values
    // are the ones that check reads back.
    static QString Encrypted(const QString &plain)
    {
        return Crypto->Encrypt(plain, CryptoPassPhrase, false, CCrypto::TypeRC2);
    }
};

} // namespace

TEST_F(CredentialsTest, BothReadableAreURLEncodedAndAnythingElseLeavesTheEarlierOnes)
{
    // A text that is no cipher of the pass phrase decrypts to nothing.
    const QString unreadable = QStringLiteral("not encrypted text");
    // An ASSERT, so the rows that rely on text "decrypting to nothing" rest on a checked fact.
    ASSERT_EQ(Crypto->Decrypt(unreadable, CryptoPassPhrase, false, CCrypto::TypeRC2), QString());
    const struct {
        const char *what;
        QString user, password;
        bool ok;
    } cases[] = {
        {"both readable", Encrypted(QStringLiteral("anna o")), Encrypted(QStringLiteral("p&ss wörd")), true},
        {"a password that decrypts to nothing", Encrypted(QStringLiteral("anna")), unreadable, false},
        {"a name that decrypts to nothing", unreadable, Encrypted(QStringLiteral("pw")), false},
        {"no stored password", Encrypted(QStringLiteral("anna")), QString(), false},
        {"no stored name", QString(), Encrypted(QStringLiteral("pw")), false},
        {"nothing stored", QString(), QString(), false},
    };
    // The markers are reset before every case, so a case that wrongly writes them cannot make the
    // next case pass.
    for (const auto &c : cases) {
        UserNameURL = PasswordURL = QStringLiteral("earlierURL");
        StoredUserName = c.user;
        StoredPassword = c.password;
        // why starts as "stale" and must be empty afterwards in every case, successful or not.
        QString why = QStringLiteral("stale");
        EXPECT_EQ(PrepareCredentials(&why), c.ok) << c.what;
        EXPECT_EQ(why, QString()) << c.what;
        // On success the name is encoded to "anna+o". The password's ö goes as the single byte
        // %F6, unlike the UTF-8 %XX bytes of request comments.
        EXPECT_EQ(UserNameURL, c.ok ? QStringLiteral("anna+o") : QStringLiteral("earlierURL")) << c.what;
        EXPECT_EQ(PasswordURL, c.ok ? QStringLiteral("p%26ss+w%F6rd") : QStringLiteral("earlierURL")) << c.what;
    }
}

// SetUp leaves both URL globals at the marker. A load with one unreadable value must leave both of
// them there.
TEST_F(CredentialsTest, TheSettingsLoadSignsWithNoHalfReadCredentials)
{
    // The name is stored under section "user", key "user"; the password is under key "passw".
    registry::SaveSetting(SettingsApp, QStringLiteral("user"), QStringLiteral("user"), Encrypted(QStringLiteral("anna")));
    registry::SaveSetting(SettingsApp, QStringLiteral("user"), QStringLiteral("passw"), QStringLiteral("not encrypted text"));
    LoadSettings();
    EXPECT_EQ(UserNameURL, QStringLiteral("earlierURL"));
    EXPECT_EQ(PasswordURL, QStringLiteral("earlierURL"));

    registry::SaveSetting(SettingsApp, QStringLiteral("user"), QStringLiteral("passw"), Encrypted(QStringLiteral("pw")));
    // With both values readable the load sets both URL texts. "anna" and "pw" need no encoding, so
    // they appear unchanged.
    LoadSettings();
    EXPECT_EQ(UserNameURL, QStringLiteral("anna"));
    EXPECT_EQ(PasswordURL, QStringLiteral("pw"));
}
