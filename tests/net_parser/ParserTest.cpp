// The reply reader: classification of replies into reply codes, the walk of tag-structured
// replies with its events and what it leaves in the caller's text, the texts of the codes,
// and random and cut replies that must never crash, hang or grow without bound.
#include "base/clsTagParser.h"
#include "base/modHttp.h"
#include "base/modMain.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// One signal of a walk, flattened into a value so that a whole walk can be checked by comparing
// two lists; the kind letter tells which of the three signals raised it.
struct Event {
    char kind;   // 'I' interior, 'L' leaf, 'E' parse error
    QString name, content;
    // For 'I' and 'L' this is the element's depth, counted from 0 at the outermost element; for
    // 'E' it carries the code ParseError passed, and name and content stay empty.
    int level;
    // All four fields take part, so a walk that differs only in a trimmed content or in a level
    // still fails the comparison.
    bool operator==(const Event &o) const
    {
        return kind == o.kind && name == o.name && content == o.content && level == o.level;
    }
};

// Lets gtest print a mismatching Event as, for example, L(A, "1", 0) instead of raw bytes, so a
// failed list comparison can be read.
std::ostream &operator<<(std::ostream &os, const Event &e)
{
    return os << e.kind << '(' << e.name.toStdString() << ", \"" << e.content.toStdString() << "\", " << e.level << ')';
}

// Records every event of a walk.
struct Recorder {
    // The parser is a member, so the connections made in the constructor last as long as the
    // recorder; each case builds a fresh Recorder, and the events of one case never mix with the
    // next.
    clsTagParser parser;
    // Events in the order the signals were emitted, which is the order the expected lists are
    // written in.
    QList<Event> events;
    Recorder()
    {
        QObject::connect(&parser, &clsTagParser::InteriorTag, [this](const QString &n, const QString &c, int16_t l) {
            events << Event{'I', n, c, l};
        });
        QObject::connect(&parser, &clsTagParser::LeafTag, [this](const QString &n, const QString &v, int16_t l) {
            events << Event{'L', n, v, l};
        });
        // ParseError has no name or content; its code goes into the level field, matching what E
        // builds.
        QObject::connect(&parser, &clsTagParser::ParseError,
                         [this](int16_t code) { events << Event{'E', QString(), QString(), code}; });
    }
};

// Short builders for expected events; they take UTF-8 literals so that expectations with non-ASCII
// text compare equal to the QString values the parser emits.
Event I(const char *n, const char *c, int l) { return {'I', QString::fromUtf8(n), QString::fromUtf8(c), l}; }
Event L(const char *n, const char *v, int l) { return {'L', QString::fromUtf8(n), QString::fromUtf8(v), l}; }
Event E(int code) { return {'E', QString(), QString(), code}; }

} // namespace

// The table follows the rule order: an empty reply gives 100, and pages with 404 Not Found, HTTP
// Status 404 or a 500 marker give 404, 410 and 500. An error element gives the number inside CODE,
// with blanks trimmed, or 999 for anything else there. '99999' is refused because CheckInput
// returns an int16_t, which holds at most 32767. A no-break space is not trimmed. An unclosed CODE
// still yields its digits, as in '<ERROR><CODE>42'.
TEST(CheckInput, ClassifiesRepliesByTheFirstRuleThatMatches)
{
    const struct {
        const char *reply;
        int code;
    } cases[] = {
        {"", 100},
        {"<USER><FULLNAME>Anna</FULLNAME></USER>", 0},
        {"<html><title>404 Not Found</title></html>", 404},
        {"<h1>HTTP Status 404 - /tarv/XMLServer</h1>", 410},
        {"<title>500 Internal Server Error</title>", 500},
        {"<title>Servlet container - Error report</title>", 500},
        {"<ERROR><CODE>5</CODE></ERROR>", 5},
        {"   <ERROR><CODE>7</CODE></ERROR>", 7},
        {"<?xml version=\"1.0\" ?>\n<ERROR><CODE>2</CODE><MESSAGE>Wrong password</MESSAGE></ERROR>", 2},
        // The whole number is read: two-digit codes keep both digits.
        {"<ERROR><CODE>12</CODE></ERROR>", 12},
        {"<ERROR><CODE>10</CODE></ERROR>", 10},
        {"<ERROR><CODE>0</CODE></ERROR>", 0},
        {"<ERROR><CODE>007</CODE></ERROR>", 7},
        {"<ERROR><CODE>42", 42},
        {"<ERROR><CODE>x</CODE></ERROR>", 999},
        // White space around the code inside CODE is no part of it.
        {"<ERROR><CODE> 5</CODE></ERROR>", 5},
        {"<ERROR><CODE>5 </CODE></ERROR>", 5},
        {"<ERROR><CODE>\r\n\t 12 \n</CODE></ERROR>", 12},
        {"<ERROR><CODE> </CODE></ERROR>", 999},
        {"<ERROR><CODE>5 5</CODE></ERROR>", 999},
        {"<ERROR><CODE>\u00a05</CODE></ERROR>", 999},
        {"<ERROR><CODE></CODE></ERROR>", 999},
        {"<ERROR><CODE>", 999},
        {"<ERROR><CODE>-1</CODE></ERROR>", 999},
        {"<ERROR><CODE>99999</CODE></ERROR>", 999},
        {"<ERROR><CODE>1e3</CODE></ERROR>", 999},
        // Earlier rules win, wherever the patterns stand.
        {"404 Not Found <ERROR><CODE>3</CODE></ERROR>", 404},
        {"<ERROR><CODE>3</CODE><M>HTTP Status 404</M></ERROR>", 410},
        {"<P><NAME>Error report of May</NAME></P>", 500},
        // Case matters, and a mere "Error" is no error.
        {"<ERROR><code>3</code></ERROR>", 0},
        {"404 not found", 0},
        {"<NAME>Error</NAME>", 0},
    };
    // One parser serves every case, so the test relies on CheckInput keeping nothing from one
    // reply to the next.
    clsTagParser parser;
    for (const auto &c : cases)
        EXPECT_EQ(parser.CheckInput(QString::fromUtf8(c.reply)), c.code) << c.reply;
}

// ParseTags takes the text by reference and removes what it walked; the rest column is what it
// leaves. Complete empties the text. StoppedEarly leaves the first stretch that is no element,
// with leading blanks trimmed, as in 'tail <B>2</B>'. Malformed at the outermost level leaves the
// text from the broken element on, as in '<B>2', while a broken child leaves the whole original
// text.
TEST(ParseTags, RaisesTheEventsInDocumentOrderAndConsumesTheText)
{
    const struct {
        const char *what;
        const char *text;
        QList<Event> events;
        clsTagParser::ParseResult result;
        const char *rest;
    } cases[] = {
        {"one leaf after blanks", "  <A>1</A>", {L("A", "1", 0)}, clsTagParser::Complete, ""},
        {"children and an empty element", "<A><B>x</B><C></C></A>",
         {I("A", "<B>x</B><C></C>", 0), L("B", "x", 1), L("C", "", 1)}, clsTagParser::Complete, ""},
        {"text between siblings stops the level", "<A>1</A> tail <B>2</B>", {L("A", "1", 0)},
         clsTagParser::StoppedEarly, "tail <B>2</B>"},
        {"an element holding its own name", "<A><A>1</A></A>", {I("A", "<A>1", 0)}, clsTagParser::Malformed,
         "<A><A>1</A></A>"},
        {"white space of every kind is trimmed", "\t\r\n<A>\v\f x y \r\n</A>\n", {L("A", "x y", 0)},
         clsTagParser::Complete, ""},
        {"a no-break space is no white space", "<A>\u00a0x</A>", {L("A", "\u00a0x", 0)}, clsTagParser::Complete, ""},
        {"text inside an element stops only that level", "<A><B>1</B>junk<C>2</C></A><D>3</D>",
         {I("A", "<B>1</B>junk<C>2</C>", 0), L("B", "1", 1), L("D", "3", 0)}, clsTagParser::Complete, ""},
        {"no closing tag", "<A>1</A><B>2", {L("A", "1", 0)}, clsTagParser::Malformed, "<B>2"},
        {"no end of the opening tag", "<A>1</A><B", {L("A", "1", 0)}, clsTagParser::Malformed, "<B"},
        {"a malformed child stops the whole walk", "<A><B>1</B><C>2</A><D>3</D>",
         {I("A", "<B>1</B><C>2", 0), L("B", "1", 1)}, clsTagParser::Malformed, "<A><B>1</B><C>2</A><D>3</D>"},
        {"no element at all", "hello", {}, clsTagParser::StoppedEarly, "hello"},
        {"names are taken as they stand", "<A B>v</A B><>w</>", {L("A B", "v", 0), L("", "w", 0)},
         clsTagParser::Complete, ""},
        {"an empty enclosing element", "<PROJECTS>\n</PROJECTS>\n", {L("PROJECTS", "", 0)}, clsTagParser::Complete, ""},
        {"the first closing tag ends an element", "<A>1</A>2</A>", {L("A", "1", 0)}, clsTagParser::StoppedEarly, "2</A>"},
    };
    // Stray text inside an element ends only that element's walk: in
    // '<A><B>1</B>junk<C>2</C></A><D>3</D>' C raises nothing, yet D follows and the result is
    // Complete. An element's content runs to the first closing tag of its name, which gives
    // '<A><A>1</A></A>' the content '<A>1'.
    for (const auto &c : cases) {
        Recorder r;
        // A copy of the literal, so the removal done by ParseTags can be compared with the rest
        // column.
        QString text = QString::fromUtf8(c.text);
        const clsTagParser::ParseResult result = r.parser.ParseTags(text);
        EXPECT_EQ(r.events, c.events) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(text, QString::fromUtf8(c.rest)) << c.what;
    }
}

// When CheckInput finds an error, ParseTags returns Rejected, raises exactly one ParseError
// carrying that code and no tree events, and leaves the text untouched.
TEST(ParseTags, AnErrorReplyRaisesOnlyParseErrorAndLeavesTheText)
{
    const struct {
        const char *text;
        int code;
    } cases[] = {
        {"", 100},
        {"<A><NAME>Error report</NAME></A>", 500},
        {"<ERROR><CODE>2</CODE></ERROR>", 2},
        {"<ERROR><CODE>x</CODE></ERROR>", 999},
    };
    for (const auto &c : cases) {
        Recorder r;
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(r.parser.ParseTags(text), clsTagParser::Rejected) << c.text;
        EXPECT_EQ(r.events, QList<Event>{E(c.code)}) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    // A code of 0 is no error: the reply is walked as a tree.
    Recorder r;
    // Code 0 is what CheckInput gives for no error, so the ERROR element is walked like any tree:
    // an interior event with its raw content, then a leaf at level 1.
    QString text = QStringLiteral("<ERROR><CODE>0</CODE></ERROR>");
    EXPECT_EQ(r.parser.ParseTags(text), clsTagParser::Complete);
    EXPECT_EQ(r.events, (QList<Event>{I("ERROR", "<CODE>0</CODE>", 0), L("CODE", "0", 1)}));
}

// A reply shaped like the project download: PROJECTS at level 0, PROJECT at 1, its leaves and TASK
// at 2, and a CATEGORY's leaves at 4. Names with an apostrophe, an ampersand and non-ASCII letters
// come out exactly as written, with no entity decoding.
TEST(ParseTags, ADownloadReplyWalksToLevelFour)
{
    Recorder r;
    QString text = QStringLiteral("<PROJECTS>\n<PROJECT><ID>101</ID><NAME>O'Neill & Söhne</NAME><EXPENSES>FALSE</EXPENSES>\n"
                                  "  <TASK><NAME>Τεστ</NAME><ID>1001</ID><EXPENSES>TRUE</EXPENSES>\n"
                                  "    <CATEGORY><ID>11</ID><NAME>Design</NAME></CATEGORY>\n  </TASK>\n</PROJECT>\n</PROJECTS>\n");
    EXPECT_EQ(r.parser.ParseTags(text), clsTagParser::Complete);
    // Each event becomes a line such as 'L2:ID=101'; interior events keep only their name, since
    // their content repeats their children's text.
    QStringList seen;
    for (const Event &e : r.events)
        seen << QStringLiteral("%1%2:%3=%4").arg(QChar(e.kind)).arg(e.level).arg(e.name, e.kind == 'L' ? e.content : QString());
    EXPECT_EQ(seen, (QStringList{"I0:PROJECTS=", "I1:PROJECT=", "L2:ID=101", "L2:NAME=O'Neill & Söhne",
                                 "L2:EXPENSES=FALSE", "I2:TASK=", "L3:NAME=Τεστ", "L3:ID=1001", "L3:EXPENSES=TRUE",
                                 "I3:CATEGORY=", "L4:ID=11", "L4:NAME=Design"}));
}

// 200000 nested elements with distinct names, so no closing tag ends an element early; the walk
// must refuse them as Malformed within ten seconds.
TEST(ParseTags, NestingBeyondItsLimitIsMalformedNotAStackOverflow)
{
    Recorder r;
    QString deep;
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        deep += QStringLiteral("<a%1>").arg(i);
    deep += u'x';
    for (int i = depth - 1; i >= 0; --i)
        deep += QStringLiteral("</a%1>").arg(i);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(r.parser.ParseTags(deep), clsTagParser::Malformed);
    EXPECT_LT(t.elapsed(), 10000);
    // The walk raises MaxDepth - 1 interior events, levels 0 to 62 when MaxDepth is 64 as the
    // check below requires, and nothing from the elements past the limit.
    EXPECT_EQ(r.events.size(), clsTagParser::MaxDepth - 1);

    // Just inside the limit the walk completes.
    Recorder ok;
    // Exactly MaxDepth elements: the innermost sits at level MaxDepth - 1 and is a leaf, so no
    // level beyond the limit is needed.
    QString fits;
    for (int i = 0; i < clsTagParser::MaxDepth; ++i)
        fits += QStringLiteral("<a%1>").arg(i);
    fits += u'x';
    for (int i = clsTagParser::MaxDepth - 1; i >= 0; --i)
        fits += QStringLiteral("</a%1>").arg(i);
    EXPECT_EQ(ok.parser.ParseTags(fits), clsTagParser::Complete);
    ASSERT_EQ(ok.events.size(), clsTagParser::MaxDepth);
    // The last event is the innermost leaf; a63 at level 63 holds only if MaxDepth is 64.
    EXPECT_EQ(ok.events.last(), L("a63", "x", 63));
}

// Twenty thousand replies, a quarter of each of four kinds, are classified and walked; each must
// finish within the bounds checked below, and all of them within a minute. The fixed seed makes a
// failing reply recur on every run.
TEST(ParseTags, RandomAndCutRepliesNeverCrashOrHang)
{
    const QString valid = QStringLiteral(
        "<PROJECTS>\n<PROJECT><ID>101</ID><NAME>Café</NAME><EXPENSES>TRUE</EXPENSES>\n"
        "  <TASK><NAME>T</NAME><ID>1001</ID><EXPENSES>FALSE</EXPENSES>\n"
        "    <CATEGORY><ID>11</ID><NAME>Design</NAME></CATEGORY>\n"
        "    <CATEGORY><ID>12</ID><NAME>Ανάπτυξη</NAME></CATEGORY>\n  </TASK>\n</PROJECT>\n"
        "<ERROR><CODE>0</CODE></ERROR></PROJECTS>\n");
    // The characters and tags the parser looks for, so random edits and runs often make or break
    // tags and error markers.
    const QString alphabet = QStringLiteral("<>/</ABCDE \t\r\n01x&;é<ERROR><CODE>");
    QRandomGenerator rng(20240611);
    QElapsedTimer t;
    t.start();
    qint64 events = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        switch (round % 4) {
        case 0: // cut anywhere
            // A prefix of any length from 0 to the whole reply, so every cut point can occur.
            text = valid.left(rng.bounded(valid.size() + 1));
            break;
        case 1: { // a few characters changed, dropped or doubled
            text = valid;
            const int edits = 1 + rng.bounded(6);
            // Stops early once removals have emptied the text, since no position would be left to
            // pick.
            for (int e = 0; e < edits && !text.isEmpty(); ++e) {
                const int at = rng.bounded(text.size());
                const QChar c = alphabet[rng.bounded(alphabet.size())];
                switch (rng.bounded(3)) {
                case 0: text[at] = c; break;
                case 1: text.remove(at, 1); break;
                default: text.insert(at, c); break;
                }
            }
            break;
        }
        case 2: { // random runs of the characters that matter
            const int n = rng.bounded(300);
            for (int i = 0; i < n; ++i)
                text += alphabet[rng.bounded(alphabet.size())];
            break;
        }
        default: { // random code units, surrogates and NULs included
            const int n = rng.bounded(200);
            for (int i = 0; i < n; ++i)
                text += QChar(char16_t(rng.bounded(0x10000)));
            break;
        }
        }
        // A fresh parser each round; its connections end with it, so the lambdas never outlive
        // text or here.
        clsTagParser parser;
        qint64 here = 0;
        // An ASSERT inside a lambda returns only from that lambda: it records the failure, but the
        // round goes on.
        QObject::connect(&parser, &clsTagParser::InteriorTag, [&](const QString &, const QString &c, int16_t l) {
            ++here;
            ASSERT_GE(l, 0);
            ASSERT_LT(l, clsTagParser::MaxDepth);
            // Content is cut from the input, so it can never be longer than the input.
            ASSERT_LE(c.size(), text.size());
        });
        QObject::connect(&parser, &clsTagParser::LeafTag, [&](const QString &, const QString &v, int16_t l) {
            ++here;
            ASSERT_GE(l, 0);
            ASSERT_LE(v.size(), text.size());
        });
        // Whatever the input, the code must be 0 or a positive value that fits an int16_t.
        const int16_t code = parser.CheckInput(text);
        EXPECT_TRUE(code == 0 || code == 100 || code == 404 || code == 410 || code == 500 || code == 999
                    || (code > 0 && code <= 32767));
        // The walk consumes a copy, so text keeps its original length for the bounds below.
        QString consumed = text;
        const clsTagParser::ParseResult result = parser.ParseTags(consumed);
        // Every element is at least "<x></x>"-ish: events can never outnumber the characters.
        EXPECT_LE(here, text.size());
        EXPECT_LE(consumed.size(), text.size());
        // Complete must mean the whole reply was consumed.
        if (result == clsTagParser::Complete) {
            EXPECT_TRUE(consumed.isEmpty());
        }
        events += here;
    }
    // Events over all rounds must number more than zero, so the bounds above were not met only by
    // walks that raised nothing.
    EXPECT_GT(events, 0);
    EXPECT_LT(t.elapsed(), 60000);
}

// 2000 projects, each with 3 leaves and 10 tasks of 5 leaves each (NAME, ID, EXPENSES and the
// category's ID and NAME), give 2000 × 53 = 106000 leaves in about two million characters; the
// time bound is what requires linear cost, and the size goes into the failure message.
TEST(ParseTags, ALargeReplyIsWalkedInLinearTime)
{
    QString big = QStringLiteral("<PROJECTS>");
    for (int p = 0; p < 2000; ++p) {
        big += QStringLiteral("<PROJECT><ID>%1</ID><NAME>P%1</NAME><EXPENSES>TRUE</EXPENSES>").arg(p);
        for (int t = 0; t < 10; ++t)
            big += QStringLiteral("<TASK><NAME>T</NAME><ID>%1</ID><EXPENSES>TRUE</EXPENSES><CATEGORY><ID>1</ID><NAME>C</NAME></CATEGORY></TASK>")
                       .arg(p * 10 + t);
        big += QStringLiteral("</PROJECT>");
    }
    big += QStringLiteral("</PROJECTS>");
    clsTagParser parser;
    qint64 leaves = 0;
    QObject::connect(&parser, &clsTagParser::LeafTag, [&](const QString &, const QString &, int16_t) { ++leaves; });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(parser.ParseTags(big), clsTagParser::Complete);
    EXPECT_EQ(leaves, 2000 * (3 + 10 * 5));
    EXPECT_LT(t.elapsed(), 5000) << big.size() << " characters";
}

TEST(GetErrMsg, GivesTheTextOfEachCodesString)
{
    // Without the string table nothing could be compared, so ASSERT ends the test here.
    ASSERT_TRUE(modMain::LoadLangTable(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv")));
    // Codes 1, 2, 5 and 11 map to 1399 plus the code; 100 maps to 1411, both 110 and 199 to 1412,
    // 404 to 1413, 410 to 1414, 999 to 1415 and 500 to 1417. Every other code here (0, 12, -1, 99,
    // 501) falls to 1416.
    const struct {
        int code, id;
    } cases[] = {{1, 1400}, {2, 1401}, {5, 1404}, {11, 1410}, {100, 1411}, {110, 1412}, {199, 1412}, {404, 1413},
                 {410, 1414}, {999, 1415}, {500, 1417}, {12, 1416}, {0, 1416}, {-1, 1416}, {99, 1416}, {501, 1416}};
    for (int lang = 0; lang < 4; ++lang) {
        // GetErrMsg is expected to follow the shared LangID; it is set back to 0 at the end so
        // later tests start from the first language.
        modMain::LangID = int16_t(lang);
        for (const auto &c : cases) {
            const QString text = modHttp::GetErrMsg(int16_t(c.code));
            EXPECT_FALSE(text.isEmpty()) << c.code;
            EXPECT_EQ(text, modMain::GetLangString(int16_t(c.id))) << c.code << " in language " << lang;
        }
    }
    modMain::LangID = 0;
}
