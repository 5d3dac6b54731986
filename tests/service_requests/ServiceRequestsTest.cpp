// The parameter strings of the six service requests: order, encodings, the form each goes in,
// the date-time values with their minute rounding, and the expense amount; and what a reply to
// an add request means for the entry.
#include "base/ServiceRequests.h"
#include "base/modHttp.h"
#include "base/modMain.h"

#include <gtest/gtest.h>
#include "tests/support/SendStates.h"

using namespace modHttp;

namespace {

// Fixture that swaps the global credentials and separators that every request builder reads, so
// the expected parameter strings are fixed. TearDown puts the saved values back for later tests.
class ServiceRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The four globals are saved before being overwritten, so TearDown restores whatever the
        // program or an earlier test had set.
        m_user = modMain::UserNameURL;
        m_pass = modMain::PasswordURL;
        m_dec = modMain::DecimalSep;
        m_group = modMain::GroupSep;
        // The globals hold text that is already URL-encoded. The builders append it unchanged, as
        // Creds shows: "anna o" arrives as "anna+o" and "p&ss" as "p%26ss".
        modMain::UserNameURL = URLEncode(QStringLiteral("anna o"));
        modMain::PasswordURL = URLEncode(QStringLiteral("p&ss"));
        // A point decimal and a comma group separator are the starting locale. The locale test
        // sets both globals itself for each of its two runs.
        modMain::DecimalSep = QStringLiteral(".");
        modMain::GroupSep = QStringLiteral(",");
    }
    void TearDown() override
    {
        modMain::UserNameURL = m_user;
        modMain::PasswordURL = m_pass;
        modMain::DecimalSep = m_dec;
        modMain::GroupSep = m_group;
    }
    // The tail that ends every request. Each expected string adds it last, so the tests also pin
    // that the credentials come after all other parameters.
    static QString Creds() { return QStringLiteral("&username=anna+o&password=p%26ss"); }

    // The values saved in SetUp and restored in TearDown.
    QString m_user, m_pass, m_dec, m_group;
};

// Project, task and category are fixed at 3, 31 and 100, so only the comment and the times vary
// between cases. day is a yyyymmdd key and start is seconds since that day's midnight.
AddTimeValues Entry(const QString &comment, int32_t day, double start, double secs)
{
    AddTimeValues v;
    v.comment = comment;
    v.projID = 3;
    v.taskID = 31;
    v.catID = 100;
    v.dayKey = day;
    v.startSecs = start;
    v.durationSecs = secs;
    return v;
}

// The four reading requests take no parameters beyond their action and the credentials.
TEST_F(ServiceRequestsTest, ReadingRequestsAreGetsWithCredentialsLast)
{
    struct Case {
        ServiceRequest request;
        const char *params;
    } cases[] = {
        {NameRequest(), "action=name"},
        {VersionRequest(), "action=version"},
        {ProjectsRequest(), "action=projects"},
        {ExpensesRequest(), "action=expenses"},
    };
    // Each request must be a GET, carry exactly its action followed by Creds, and never include a
    // tstmp parameter.
    for (const Case &c : cases) {
        EXPECT_FALSE(c.request.isPost) << c.params;
        EXPECT_EQ(c.request.params, QLatin1String(c.params) + Creds());
        EXPECT_FALSE(c.request.params.contains(QLatin1String("tstmp")));
    }
}

// Traced: the start is 23*3600+45*60 = 85500 s, which gives "2345". The end is 85500+1800 = 87300
// s, which is 24:15 on the same day key, so it reads "2415" and is not carried into the next day.
TEST_F(ServiceRequestsTest, AddTimeCarriesItsParametersInOrder)
{
    const ServiceRequest r = AddTimeRequest(Entry(QStringLiteral("a&b c"), 20061231, 23 * 3600 + 45 * 60, 1800));
    EXPECT_TRUE(r.isPost);
    EXPECT_EQ(r.params, QStringLiteral("action=addTime&cmt=a%26b+c&prj=3&task=31&tc=100"
                                       "&start=200612312345&end=200612312415")
                            + Creds());
}

// The table pins the encoding of the comment. Letters and digits pass through and a space becomes
// "+". Every other byte of the UTF-8 form, including ". - _ ~", becomes %XX with capital hex
// digits. An empty comment still sends "cmt=".
TEST_F(ServiceRequestsTest, AddTimeCommentEncodings)
{
    struct Case {
        QString comment;
        const char *cmt;
    } cases[] = {
        {QStringLiteral("a&b c"), "a%26b+c"},
        {QStringLiteral("é"), "%C3%A9"},
        {QStringLiteral(""), ""},
        {QStringLiteral("O'Hara = 100%"), "O%27Hara+%3D+100%25"},
        {QStringLiteral("Ωμέγα"), "%CE%A9%CE%BC%CE%AD%CE%B3%CE%B1"},
        {QStringLiteral("x.y-z_~"), "x%2Ey%2Dz%5F%7E"},
        {QStringLiteral("line\r\nnext"), "line%0D%0Anext"},
    };
    for (const Case &c : cases) {
        // Only the prefix up to "&prj=" is compared, so the next parameter's name marks where the
        // encoded comment must end.
        const QString p = AddTimeRequest(Entry(c.comment, 20240102, 0, 60)).params;
        EXPECT_TRUE(p.startsWith(QStringLiteral("action=addTime&cmt=") + QLatin1String(c.cmt) + QStringLiteral("&prj=")))
            << p.toStdString();
    }
}

// Start and end are each rounded on their own, with 30 s rounding up. So 8:15:40 gives 0816 and
// 8:15:29 gives 0815. A start of 0 with 30 s gives 0000 to 0001, while 29 s stays at 0000.
// 23:59:30 becomes "2400" on the same day, and 9:00 plus 86400 s becomes "3300".
TEST_F(ServiceRequestsTest, StartAndEndRoundToTheNearestMinute)
{
    struct Case {
        int32_t day;
        double start, secs;
        const char *startText, *endText;
    } cases[] = {
        {20061231, 23 * 3600 + 45 * 60, 1800, "200612312345", "200612312415"}, // past midnight: hours above 23
        {20240301, 8 * 3600 + 15 * 60 + 40, 0, "202403010816", "202403010816"},
        {20240301, 8 * 3600 + 15 * 60 + 29, 0, "202403010815", "202403010815"},
        {20240301, 8 * 3600 + 59 * 60 + 30, 0, "202403010900", "202403010900"},
        {20240301, 0, 29, "202403010000", "202403010000"},
        {20240301, 0, 30, "202403010000", "202403010001"},
        {20240301, 23 * 3600 + 59 * 60 + 30, 0, "202403012400", "202403012400"},
        {20240301, 9 * 3600, 86400, "202403010900", "202403013300"},
    };
    for (const Case &c : cases) {
        const QString p = AddTimeRequest(Entry(QString(), c.day, c.start, c.secs)).params;
        // Matching from "&start=" through "&username=" also pins that end follows start directly
        // and comes right before the credentials.
        EXPECT_TRUE(p.contains(QStringLiteral("&start=") + QLatin1String(c.startText) + QStringLiteral("&end=")
                               + QLatin1String(c.endText) + QStringLiteral("&username=")))
            << p.toStdString();
    }
    // Called directly, the hour and the minute are each zero-padded to two digits: 7:05 gives
    // "0705".
    EXPECT_EQ(RequestDateTime(20240301, 7 * 3600 + 5 * 60), QStringLiteral("202403010705"));
}

// The amount 123450 is sent as "1234.50", so the field holds hundredths. The charge time 14:30:31
// rounds up to 14:31, which gives "1431".
AddExpenseValues Expense()
{
    AddExpenseValues v;
    v.comment = QStringLiteral("taxi & tip");
    v.projID = 3;
    v.taskID = 31;
    v.expCatID = 7;
    v.amount = 123450;
    v.dayKey = 20240315;
    v.timeSecs = 14 * 3600 + 30 * 60 + 31;
    v.payee = QStringLiteral("Café Ω");
    v.code = QStringLiteral("A1");
    return v;
}

// Parameter order: cmt, prj, task, ec, amount, charge, payee, code, then the credentials. The
// payee is encoded like the comment: é and Ω become their UTF-8 bytes in %XX form.
TEST_F(ServiceRequestsTest, AddExpenseCarriesItsParametersInOrder)
{
    const ServiceRequest r = AddExpenseRequest(Expense());
    EXPECT_TRUE(r.isPost);
    EXPECT_EQ(r.params, QStringLiteral("action=addExpense&cmt=taxi+%26+tip&prj=3&task=31&ec=7&amount=1234.50"
                                       "&charge=202403151431&payee=Caf%C3%A9+%CE%A9&code=A1")
                            + Creds());
}

// An empty code is still sent as "code=" with nothing after it, not left out.
TEST_F(ServiceRequestsTest, ExpenseWithoutCode)
{
    AddExpenseValues v = Expense();
    v.code.clear();
    EXPECT_TRUE(AddExpenseRequest(v).params.contains(QStringLiteral("&code=&username=")));
}

// The amount is handed over in the stored form and goes exactly so, whatever the run's locale:
// no conversion for the locale ever touches it (a comma-decimal run once sent 1234.50 as
// 123450).
TEST_F(ServiceRequestsTest, TheStoredAmountGoesAsItIsInEveryLocale)
{
    // Each stored text must come back exactly in the parameters, including "7.00", "0.05" and the
    // negative "-3.20", under both separator pairs.
    AddExpenseValues v = Expense();
    const struct {
        const char *decimal, *group;
    } locales[] = {{".", ","}, {",", "."}};
    const char *stored[] = {"1234.50", "1234567.89", "0.05", "7.00", "-3.20", "12.50"};
    // The first pair uses a point decimal and a comma group separator, the second swaps them. Both
    // are set through the same globals the fixture restores.
    for (const auto &l : locales) {
        modMain::DecimalSep = QString::fromLatin1(l.decimal);
        modMain::GroupSep = QString::fromLatin1(l.group);
        for (const char *amount : stored) {
            // The result of ReadStored is dereferenced without a check, so every listed text must
            // be one it accepts.
            v.amount = *amounts::ReadStored(QString::fromLatin1(amount));
            EXPECT_TRUE(AddExpenseRequest(v).params.contains(QStringLiteral("&amount=") + QLatin1String(amount)
                                                             + QStringLiteral("&charge=")))
                << amount << " with the decimal separator " << l.decimal;
        }
    }
}

// Every sender of an entry reads the reply through AddReplyCode: an error of the service in any
// form the tags may take is never an acceptance. The code of its CODE element decides the
// state as for the usual form; without a readable code the entry is to be sent again.
TEST(AddReplyCode, AnErrorElementInAnyFormIsNoAcceptance)
{
    // The table maps each reply to a code from AddReplyCode and a state from SendStateOf. Code 0
    // gives 1; codes 3, 4 and 999 give 2; codes 5, 6, 7, 8 and 12 give 3. 999 stands for every
    // reply without a readable code, including 99999, which is beyond int16_t.
    const struct {
        const char *what;
        const char *reply;
        int code;
        int state;
    } cases[] = {
        {"the usual form", "<?xml version=\"1.0\" ?>\n<ERROR><CODE>7</CODE><MESSAGE>x</MESSAGE></ERROR>", 7, 3},
        {"a blank between the tags", "<ERROR> <CODE>3</CODE></ERROR>", 3, 2},
        {"line breaks between the tags", "<?xml version=\"1.0\" ?>\n<ERROR>\r\n  <CODE>5</CODE>\r\n</ERROR>\n", 5, 3},
        {"small letters", "<error><code>7</code></error>", 7, 3},
        {"mixed letters and a two-digit code", "<Error><Code> 12 </Code></Error>", 12, 3},
        {"blanks inside the tags", "<ERROR ><CODE >4</CODE ></ERROR >", 4, 2},
        {"the code after a message", "<ERROR><MESSAGE>Unknown task</MESSAGE><CODE>6</CODE></ERROR>", 6, 3},
        {"inside another element", "<RESULT><error><code>8</code></error></RESULT>", 8, 3},
        {"no CODE inside", "<ERROR><DESC>x</DESC></ERROR>", 999, 2},
        {"a bare text", "<ERROR>Wrong password</ERROR>", 999, 2},
        {"empty", "<?xml version=\"1.0\" ?>\n<error></error>", 999, 2},
        {"a code that is no number", "<error><code>abc</code></error>", 999, 2},
        {"an empty code", "<ERROR> <CODE></CODE></ERROR>", 999, 2},
        {"a code beyond any code", "<error><code>99999</code></error>", 999, 2},
        // As the usual form with the code 0 says.
        {"code 0 in small letters", "<error><code>0</code></error>", 0, 1},
        // The service's own acceptance, even where a name or a value reads ERROR.
        {"an acceptance", "<?xml version=\"1.0\" ?>\n<RESULT><ID>4</ID></RESULT>", 0, 1},
        {"ERROR as a value", "<RESULT><NAME>ERROR</NAME></RESULT>", 0, 1},
        {"an element named otherwise", "<RESULT><ERRORS>0</ERRORS></RESULT>", 0, 1},
    };
    // Each reply goes through both calls, so a change to either the parser or the mapping shows
    // here.
    for (const auto &c : cases) {
        const int16_t code = AddReplyCode(QString::fromUtf8(c.reply));
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(SendStateOf(code), c.state) << c.what;
    }
}

} // namespace
