// The string table lookup and the two text helpers under it.
#include "base/modMain.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace modMain;

namespace {

// Rows are "<id;English;Greek;French;German;id>". Row 7 marks a line break with '~', row 8 lacks
// its closing "8>", and row 300 has a padded English text and a Greek field of spaces only.
const char16_t *const kFixture =
    u"<5;Five;;Cinq;Fünf;5>\r\n"
    u"<7;Line one~line two;;;Zeile eins~Zeile zwei;7>\r\n"
    u"<8;Eight without its end marker;;;;\r\n"
    u"<12;Twelve;Δώδεκα;Douze;Zwölf;12>\r\n"
    u"<120;One hundred twenty;;Cent vingt;;120>\r\n"
    u"<300; Padded ;   ;;;300>\r\n";

// LangTableText and LangID are globals that the lookup reads, so each test starts from the fixture
// table and restores both values afterwards.
class LangTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedText = LangTableText;
        savedLang = LangID;
        LangTableText = QString::fromUtf16(kFixture);
    }
    void TearDown() override
    {
        LangTableText = savedText;
        LangID = savedLang;
    }
    QString savedText;
    int16_t savedLang = 0;
};

} // namespace

// The lookup finds the first "<id" and the end marker "id>", then picks the field for LangID (0
// English, 1 Greek, 2 French, 3 German). An empty or spaces-only field falls back to English, and
// the result is trimmed. '~' becomes "\r\n", or a space when oneLine is true.
TEST_F(LangTable, LooksUpTheCurrentLanguageAndFallsBackToEnglish)
{
    struct Case { int16_t id; int16_t lang; bool oneLine; QString text; } cases[] = {
        {5, 0, false, u"Five"_qs},
        {5, 1, false, u"Five"_qs}, // no Greek text
        {5, 2, false, u"Cinq"_qs},
        {5, 3, false, u"Fünf"_qs},
        {7, 0, true, u"Line one line two"_qs},
        {7, 0, false, u"Line one\r\nline two"_qs},
        {7, 3, true, u"Zeile eins Zeile zwei"_qs},
        {7, 2, false, u"Line one\r\nline two"_qs},
        {12, 1, false, u"Δώδεκα"_qs},
        {12, 3, false, u"Zwölf"_qs},
        {120, 0, false, u"One hundred twenty"_qs}, // "<12" is in row 120 too: row 12 comes first
        {120, 2, false, u"Cent vingt"_qs},
        {120, 3, false, u"One hundred twenty"_qs},
        {300, 0, false, u"Padded"_qs},
        {300, 1, false, u"Padded"_qs}, // a text of spaces is no text
        {99, 0, false, QString()},    // no row
        {1, 0, false, QString()},     // "<1" starts row 12, but "1>" never follows
        {8, 0, false, QString()},     // the end marker is missing and never comes
    };
    for (const auto &c : cases) {
        LangID = c.lang;
        EXPECT_EQ(GetLangString(c.id, c.oneLine), c.text) << "id " << c.id << " lang " << c.lang;
    }
}

TEST_F(LangTable, RowsOutOfOrderReadIntoTheWrongRow)
{
    // Why the file keeps its ids ascending: the first "<12" found is the start of row 120.
    LangTableText = u"<120;One hundred twenty;;;;120>\r\n<12;Twelve;;;;12>\r\n"_qs;
    // The returned text is row 120's English text for both ids, so a table with its rows out of
    // order gives no error, only wrong captions.
    EXPECT_EQ(GetLangString(12), "One hundred twenty");
    EXPECT_EQ(GetLangString(120), "One hundred twenty");
}

// A LangID with no field of its own does not return a neighbouring language's text; it falls back
// to English.
TEST_F(LangTable, LanguagePastTheLastFieldFallsBackToEnglish)
{
    LangID = 7;
    EXPECT_EQ(GetLangString(5), "Five");
}

// With no table loaded, every lookup gives an empty text rather than failing.
TEST_F(LangTable, EmptyTableGivesEmptyTexts)
{
    LangTableText.clear();
    for (int16_t id : {5, 7, 12, 120})
        EXPECT_TRUE(GetLangString(id).isEmpty());
}

// GetField counts fields from 1 and trims each one, and a field number past the end gives the last
// field. With no separator present, field 1 is the whole text untouched, while field 2, being past
// the end, comes back trimmed. Field 0 is empty, and the separator matches regardless of case.
TEST(TextHelpers, FieldsOfASeparatedText)
{
    struct Case { const char *text; int16_t n; const char *sep; const char *field; } cases[] = {
        {"a;b;c", 1, ";", "a"},
        {"a;b;c", 2, ";", "b"},
        {"a;b;c", 3, ";", "c"},
        {"a;b;c", 5, ";", "c"},           // past the last: the last
        {"  whole  ", 1, ";", "  whole  "}, // no separator: unchanged, not trimmed
        {"  whole  ", 2, ";", "whole"},
        {" a ; b ;c", 1, ";", "a"},
        {"a; b ;c", 2, ";", "b"},
        {"a;   ;c", 2, ";", ""},          // only spaces
        {"a;;c", 2, ";", ""},
        {";x;", 1, ";", ""},
        {";x;", 3, ";", ""},
        {"09:30:15", 2, ":", "30"},
        {"fooXbarxbaz", 2, "x", "bar"},   // the separator matches either case
        {"a;b", 0, ";", ""},              // no field 0
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetField(QString::fromLatin1(c.text), c.n, QString::fromLatin1(c.sep)),
                  QString::fromLatin1(c.field))
            << c.text << " field " << c.n;
}

// GetBetween finds the first start tag, then looks for the end tag only after that tag ends, and
// trims the text between them. In "<5>" the "5" is shared by both tags, so the end tag is not
// found and the result is empty. A missing tag or a difference in case also gives an empty result.
TEST(TextHelpers, TextBetweenTags)
{
    struct Case { const char *text; const char *start; const char *end; const char *out; } cases[] = {
        {"<FULLNAME> Jo Ann </FULLNAME>", "<FULLNAME>", "</FULLNAME>", "Jo Ann"},
        {"x<A>1</A><A>2</A>", "<A>", "</A>", "1"},
        {"</A>no<A>yes</A>", "<A>", "</A>", "yes"},  // the end tag is looked for after the start
        {"<A>open only", "<A>", "</A>", ""},
        {"close only</A>", "<A>", "</A>", ""},
        {"<5>", "<5", "5>", ""},                      // start and end tag may not overlap
        {"<a>case</a>", "<A>", "</A>", ""},           // tags match exactly
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetBetween(QString::fromLatin1(c.text), QString::fromLatin1(c.start),
                             QString::fromLatin1(c.end), false),
                  QString::fromLatin1(c.out))
            << c.text;
}

// With true, every CR LF pair is removed from the caller's own string before the text is cut out,
// so the variable itself changes. With false, the string is left as it was.
TEST(TextHelpers, StrippingLineBreaksChangesTheCallersText)
{
    QString reply = u"<VERSION>1.\r\n2\r\n</VERSION>\n"_qs;
    EXPECT_EQ(GetBetween(reply, u"<VERSION>"_qs, u"</VERSION>"_qs, true), "1.2");
    EXPECT_EQ(reply, "<VERSION>1.2</VERSION>\n"); // a lone LF stays

    QString kept = u"<V>a\r\nb</V>"_qs;
    EXPECT_EQ(GetBetween(kept, u"<V>"_qs, u"</V>"_qs, false), "a\r\nb");
    EXPECT_EQ(kept, "<V>a\r\nb</V>");
}

namespace {

// An ASSERT inside a helper returning void only leaves this helper, so the calling test goes on.
// The file is flushed and closed when f is destroyed at the end of the helper.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each UTF-16 code unit is written as two bytes, in the order bigEndian chooses, and no byte-order
// mark is added: '<' becomes 3C 00 little-endian and 00 3C big-endian.
QByteArray Utf16(const QString &s, bool bigEndian)
{
    QByteArray out;
    for (QChar ch : s) {
        const char hi = char(ch.unicode() >> 8), lo = char(ch.unicode() & 0xff);
        out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return out;
}

} // namespace

// Setting LangTableText to "stale" first shows each load replaces the old text. Reading the Greek
// text back proves the non-ASCII characters were decoded in the right byte order, including the
// file with no byte-order mark.
TEST_F(LangTable, LoadsTheFileAsUtf16)
{
    const QString dir = testenv::MakeTempDir(u"lang"_qs);
    const QString fixture = QString::fromUtf16(kFixture);
    struct Case { const char *name; QByteArray bytes; } cases[] = {
        {"little-endian with BOM", QByteArray("\xFF\xFE", 2) + Utf16(fixture, false)},
        {"big-endian with BOM", QByteArray("\xFE\xFF", 2) + Utf16(fixture, true)},
        {"no BOM", Utf16(fixture, false)},
    };
    for (const auto &c : cases) {
        WriteFile(dir + "/t.csv", c.bytes);
        LangTableText = u"stale"_qs;
        EXPECT_TRUE(LoadLangTable(dir + "/t.csv")) << c.name;
        EXPECT_EQ(LangTableText, fixture) << c.name; // no BOM character in front
        LangID = 1;
        EXPECT_EQ(GetLangString(12), "Δώδεκα") << c.name;
    }
}

TEST_F(LangTable, AFileThatIsNoUtf16TableIsRefusedAndTold)
{
    const QString dir = testenv::MakeTempDir(u"lang"_qs);
    const QString fixture = QString::fromUtf16(kFixture);
    QByteArray random;
    // A fixed seed with a linear congruential step gives the same bytes on every run, taking bits
    // 16 to 23 of each state.
    quint32 seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        random.append(char(seed >> 16));
    }
    // Only real UTF-16 holding at least one whole row counts as Loaded. UTF-8 with or without its
    // mark, an empty file, NUL bytes, random bytes and UTF-16 without a closed row all count as
    // Unusable.
    struct Case { const char *name; QByteArray bytes; LangTableLoad outcome; } cases[] = {
        {"UTF-8, as most editors save it", fixture.toUtf8(), LangTableLoad::Unusable},
        {"UTF-8 with its BOM", QByteArray("\xEF\xBB\xBF") + fixture.toUtf8(), LangTableLoad::Unusable},
        {"empty", QByteArray(), LangTableLoad::Unusable},
        {"NUL bytes", QByteArray(8192, '\0'), LangTableLoad::Unusable},
        {"random bytes", random, LangTableLoad::Unusable},
        {"UTF-16 without one whole row", QByteArray("\xFF\xFE", 2) + Utf16(u"<5;Five;;;;\r\nhello"_qs, false),
         LangTableLoad::Unusable},
        {"UTF-16", QByteArray("\xFF\xFE", 2) + Utf16(fixture, false), LangTableLoad::Loaded},
    };
    for (const auto &c : cases) {
        WriteFile(dir + "/t.csv", c.bytes);
        // Starting from a stale text shows that a refused file clears the table instead of keeping
        // the old one.
        LangTableText = u"stale"_qs;
        EXPECT_EQ(ReadLangTable(dir + "/t.csv"), c.outcome) << c.name;
        EXPECT_EQ(LoadLangTable(dir + "/t.csv"), c.outcome == LangTableLoad::Loaded) << c.name;
        if (c.outcome == LangTableLoad::Loaded) {
            EXPECT_EQ(LangTableText, fixture) << c.name;
        } else {
            // No half-read table: the lookups and the flag click see no table at all.
            EXPECT_TRUE(LangTableText.isEmpty()) << c.name;
            EXPECT_FALSE(LangTableMessage(c.outcome).isEmpty()) << c.name;
        }
    }
    // A path that does not exist is reported as Missing, which has its own message that differs
    // from the Unusable one.
    EXPECT_EQ(ReadLangTable(dir + "/none.csv"), LangTableLoad::Missing);
    EXPECT_EQ(LangTableMessage(LangTableLoad::Missing), u"Cannot find the Language file!\r\nI will Default to English"_qs);
    EXPECT_NE(LangTableMessage(LangTableLoad::Unusable), LangTableMessage(LangTableLoad::Missing));
}

TEST_F(LangTable, MissingFileLeavesTheTableEmpty)
{
    const QString dir = testenv::MakeTempDir(u"lang"_qs);
    LangTableText = u"stale"_qs;
    EXPECT_FALSE(LoadLangTable(dir + "/StringTables.csv"));
    EXPECT_TRUE(LangTableText.isEmpty());
    // A failed load must not create the file, so a later run still finds it missing.
    EXPECT_FALSE(QFile::exists(dir + "/StringTables.csv")); // reading never creates it
    EXPECT_EQ(GetLangString(5), "");

    LangTableText = u"stale"_qs;
    // A path naming a folder is refused and clears the table as well.
    EXPECT_FALSE(LoadLangTable(dir)); // a folder is no table
    EXPECT_TRUE(LangTableText.isEmpty());
}

TEST_F(LangTable, DefaultPathIsTheProgramFolder)
{
    const QString dir = testenv::MakeTempDir(u"prog"_qs);
    WriteFile(dir + "/StringTables.csv", QByteArray("\xFF\xFE", 2) + Utf16(u"<5;Five;;;;5>"_qs, false));
    // qgetenv gives a null array when the variable is unset, so the variable can later be unset
    // again rather than set to an empty value. It is restored before the checks run.
    const QByteArray saved = qgetenv("TARV_PROGRAM_DIR");
    testenv::PutEnv("TARV_PROGRAM_DIR", dir.toLocal8Bit());
    const bool ok = LoadLangTable();
    if (saved.isNull())
        testenv::UnsetEnv("TARV_PROGRAM_DIR");
    else
        testenv::PutEnv("TARV_PROGRAM_DIR", saved);
    EXPECT_TRUE(ok);
    LangID = 0;
    EXPECT_EQ(GetLangString(5), "Five");
}

// A count of one takes its own sentence in every language (French and Greek put the whole
// sentence in the singular); other counts take the prefix, the count and the plural text.
TEST(CountedText, OneRowHasItsOwnSentenceInTheShippedTable)
{
    // This test uses no fixture, so it saves the globals itself and puts them back at the end.
    const QString saved = LangTableText;
    const int16_t savedLang = LangID;
    ASSERT_TRUE(LoadLangTable(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv")));
    // Each pair holds a plural text id and the id of its singular sentence, with 360 as the prefix
    // that goes before a count other than one.
    const struct { int16_t many, one; } pairs[] = {{361, 1880}, {1035, 1881}, {1712, 1882}};
    for (int16_t lang = 0; lang < 4; ++lang) {
        LangID = lang;
        for (const auto &p : pairs) {
            EXPECT_EQ(CountedText(1, 360, p.many, p.one), GetLangString(p.one)) << lang;
            EXPECT_EQ(CountedText(3, 360, p.many, p.one),
                      GetLangString(360) + QStringLiteral(" 3 ") + GetLangString(p.many)) << lang;
            EXPECT_EQ(CountedText(0, 360, p.many, p.one),
                      GetLangString(360) + QStringLiteral(" 0 ") + GetLangString(p.many)) << lang;
        }
        // With prefix id 0 no prefix is written, so a count of 2 gives "2 " followed by the
        // one-line plural text.
        EXPECT_EQ(CountedText(2, 0, 1036, 1883, true), QStringLiteral("2 ") + GetLangString(1036, true)) << lang;
        EXPECT_EQ(CountedText(1, 0, 1036, 1883, true), GetLangString(1883, true)) << lang;
    }
    LangID = 2;
    // In French the singular sentence is spot-checked: it holds the count 1 and no plural word.
    EXPECT_TRUE(CountedText(1, 360, 361, 1880).startsWith(QStringLiteral("Il y a 1 saisie modifiée non enregistrée.")));
    EXPECT_FALSE(CountedText(1, 360, 361, 1880).contains(QStringLiteral("saisies")));
    LangTableText = saved;
    LangID = savedLang;
}
