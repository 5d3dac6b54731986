// The arrows between the layers, read from the tree itself: the layer order comes from the one
// list layers.txt; the includes and the statements from every source file of our folders; the
// links from the folders' CMakeLists.txt. A failure names the file, the line and the arrow that
// must not exist. The checks run on the real tree and, to show that each one bites, on a
// planted arrow of each kind.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kRoot = QStringLiteral(TARV_SOURCE_DIR);

// ---- the layers -----------------------------------------------------------------------------

struct Layers {
    QStringList names;                 // from the top down
    QMap<QString, int> rankOfFolder;   // 0 is the top layer
    QString windowLayer = QStringLiteral("windows");

    int Rank(const QString &folder) const { return rankOfFolder.value(folder, -1); }
    bool IsWindow(const QString &folder) const
    {
        const int r = Rank(folder);
        return r >= 0 && names.at(r) == windowLayer;
    }
    QStringList Folders() const { return rankOfFolder.keys(); }
};

Layers ParseLayers(const QString &text)
{
    Layers layers;
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")));
        const QString name = words.takeFirst();
        for (const QString &folder : words)
            layers.rankOfFolder.insert(folder, int(layers.names.size()));
        layers.names << name;
    }
    return layers;
}

const Layers &TheLayers()
{
    static const Layers layers = [] {
        QFile f(kRoot + QStringLiteral("/layers.txt"));
        return f.open(QIODevice::ReadOnly | QIODevice::Text) ? ParseLayers(QString::fromUtf8(f.readAll())) : Layers();
    }();
    return layers;
}

// ---- the sources ----------------------------------------------------------------------------

struct Source {
    QString path;          // relative to the source root, e.g. "base/modHttp.cpp"
    QString folder;        // "base", "platform", ...
    QStringList lines;     // the text with comments and string literals blanked
    QStringList rawLines;  // the text as it stands
    QStringList withTexts; // the text with comments blanked, string literals kept
    QStringList includes;  // the quoted includes, in order
    QList<int> includeLines;
};

// Blanks comments and the contents of string and character literals (the literals kept with
// keepTexts), keeping the lines, so that a word in a comment or a text is not taken for code.
// The quoted includes are read before that.
QString StripCode(const QString &text, bool keepTexts = false)
{
    QString out;
    out.reserve(text.size());
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar n = i + 1 < text.size() ? text[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == u'/' && n == u'/') {
                state = Line;
                out += u' ';
            } else if (c == u'/' && n == u'*') {
                state = Block;
                out += u' ';
            } else if (c == u'"') {
                state = Str;
                out += c;
            } else if (c == u'\'') {
                state = Chr;
                out += c;
            } else {
                out += c;
            }
            break;
        case Line:
            if (c == u'\n') {
                state = Code;
                out += c;
            }
            break;
        case Block:
            if (c == u'*' && n == u'/') {
                state = Code;
                ++i;
            } else if (c == u'\n') {
                out += c;
            }
            break;
        case Str:
        case Chr:
            if (c == u'\\') {
                if (keepTexts)
                    out += c, out += n;
                ++i;
            } else if ((state == Str && c == u'"') || (state == Chr && c == u'\'')) {
                state = Code;
                out += c;
            } else if (c == u'\n' || keepTexts) {
                out += c;
            }
            break;
        }
    }
    return out;
}

Source ParseSource(const QString &path, const QString &text)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    Source s;
    s.path = path;
    s.folder = path.section(u'/', 0, 0);
    const QStringList raw = text.split(u'\n');
    for (int k = 0; k < raw.size(); ++k) {
        const auto m = include.match(raw[k]);
        if (m.hasMatch()) {
            s.includes << m.captured(1);
            s.includeLines << k + 1;
        }
    }
    s.lines = StripCode(text).split(u'\n');
    s.rawLines = raw;
    s.withTexts = StripCode(text, true).split(u'\n');
    return s;
}

QList<Source> ReadSources(const Layers &layers)
{
    QList<Source> sources;
    for (const QString &folder : layers.Folders()) {
        QDirIterator it(kRoot + u'/' + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            if (f.open(QIODevice::ReadOnly | QIODevice::Text))
                sources << ParseSource(QDir(kRoot).relativeFilePath(file), QString::fromUtf8(f.readAll()));
        }
    }
    return sources;
}

// ---- the links --------------------------------------------------------------------------------

// Our libraries with the folder that declares them and what each links, as the folders'
// CMakeLists.txt write it (tarv_library(NAME ... LIBS ...) and target_link_libraries).
struct LinkGraph {
    QMap<QString, QString> folderOf;        // tarv_base -> base
    QMap<QString, QStringList> links;       // tarv_base -> {tarv_platform_dao, Qt6::Network, ...}
};

void AddCMakeText(LinkGraph &graph, const QString &folder, const QString &text)
{
    static const QRegularExpression library(QStringLiteral(R"re(tarv_library\(\s*(\w+)([^)]*)\))re"));
    static const QRegularExpression linking(QStringLiteral(R"re(target_link_libraries\(\s*(\w+)([^)]*)\))re"));
    const QString code = QString(text).replace(QRegularExpression(QStringLiteral("#[^\n]*")), QString());
    for (auto it = library.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        graph.folderOf.insert(m.captured(1), folder);
        const QStringList words = m.captured(2).simplified().split(u' ', Qt::SkipEmptyParts);
        const qsizetype libs = words.indexOf(QStringLiteral("LIBS"));
        if (libs >= 0)
            graph.links[m.captured(1)] << words.mid(libs + 1);
    }
    for (auto it = linking.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        if (!graph.folderOf.contains(m.captured(1)))
            continue;   // a program or a test, not a library of a layer
        for (const QString &w : m.captured(2).simplified().split(u' ', Qt::SkipEmptyParts))
            if (w != u"PUBLIC" && w != u"PRIVATE" && w != u"INTERFACE")
                graph.links[m.captured(1)] << w;
    }
}

LinkGraph ReadLinkGraph(const Layers &layers)
{
    LinkGraph graph;
    for (const QString &folder : layers.Folders()) {
        QDirIterator it(kRoot + u'/' + folder, {"CMakeLists.txt"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly | QIODevice::Text))
                AddCMakeText(graph, folder, QString::fromUtf8(f.readAll()));
        }
    }
    return graph;
}

// Everything a library reaches through the libraries it links, with the one it links
// directly on the way: reached -> through.
QMap<QString, QString> Reach(const LinkGraph &graph, const QString &library)
{
    QMap<QString, QString> reached;
    QList<QPair<QString, QString>> todo;
    for (const QString &lib : graph.links.value(library))
        todo << qMakePair(lib, lib);
    while (!todo.isEmpty()) {
        const auto [lib, through] = todo.takeFirst();
        if (reached.contains(lib))
            continue;
        reached.insert(lib, through);
        for (const QString &next : graph.links.value(lib))
            todo << qMakePair(next, through);
    }
    return reached;
}

// ---- the checks -------------------------------------------------------------------------------
// Each returns every forbidden arrow of its kind, as "file:line: what".
using Offences = QStringList;

QString TopFolder(const QString &include)
{
    return include.section(u'/', 0, 0);
}

// An include of a layer above the file's own, or of another window folder.
Offences IncludesUpOrAcross(const QList<Source> &sources, const Layers &layers)
{
    Offences out;
    for (const Source &s : sources) {
        const int own = layers.Rank(s.folder);
        for (int k = 0; k < s.includes.size(); ++k) {
            const QString top = TopFolder(s.includes[k]);
            const int target = layers.Rank(top);
            QString why;
            if (target >= 0 && target < own)
                why = QStringLiteral("%1/ is in the layer \"%2\", above \"%3\"").arg(top, layers.names[target], layers.names[own]);
            else if (top != s.folder && layers.IsWindow(s.folder) && layers.IsWindow(top))
                why = QStringLiteral("another window; ask the frame (ui::Frame)");
            if (!why.isEmpty())
                out << QStringLiteral("%1:%2: includes \"%3\": %4").arg(s.path).arg(s.includeLines[k]).arg(s.includes[k], why);
        }
    }
    return out;
}

// The window classes by the folder that declares them: a header frm*.h of a window folder or
// the frame declares the class of its name.
QMap<QString, QString> WindowClasses(const QList<Source> &sources, const Layers &layers)
{
    QMap<QString, QString> folderOfWindow;
    for (const Source &s : sources) {
        const QString name = QFileInfo(s.path).completeBaseName();
        if (s.path.endsWith(u".h") && name.startsWith(u"frm") && (layers.IsWindow(s.folder) || s.folder == u"frame"))
            folderOfWindow.insert(name, s.folder);
    }
    return folderOfWindow;
}

// A window that names another window's class or the frame's main window, or a widget of the
// frame: it asks the frame through ui::Frame instead.
Offences WindowsReachingOthers(const QList<Source> &sources, const Layers &layers)
{
    const QMap<QString, QString> folderOfWindow = WindowClasses(sources, layers);
    static const QRegularExpression word(QStringLiteral(R"(\b(frm\w+)\b)"));
    static const QRegularExpression frameWidget(
        QStringLiteral(R"((?:->|\.)\s*(shMenu|picCover|tmrIcon|lblMsg|mdi|imgLst|btn|PgB)\b)"));
    Offences out;
    for (const Source &s : sources) {
        if (!layers.IsWindow(s.folder))
            continue;
        for (int k = 0; k < s.lines.size(); ++k) {
            for (auto it = word.globalMatch(s.lines[k]); it.hasNext();) {
                const QString name = it.next().captured(1);
                const QString folder = folderOfWindow.value(name);
                if (!folder.isEmpty() && folder != s.folder)
                    out << QStringLiteral("%1:%2: names %3 of %4/").arg(s.path).arg(k + 1).arg(name, folder);
            }
            if (const auto m = frameWidget.match(s.lines[k]); m.hasMatch() && s.lines[k].contains(QStringLiteral("main")))
                out << QStringLiteral("%1:%2: reaches the frame's %3").arg(s.path).arg(k + 1).arg(m.captured(1));
        }
    }
    return out;
}

// A layer below the windows that names a window's class, even only to declare it, or tells a
// window by its object name (a text that is a window's class name): what the windows share
// knows none of them.
Offences WindowsNamedBelowTheWindows(const QList<Source> &sources, const Layers &layers)
{
    const QMap<QString, QString> folderOfWindow = WindowClasses(sources, layers);
    const int windows = int(layers.names.indexOf(layers.windowLayer));
    static const QRegularExpression word(QStringLiteral(R"(\b(frm\w+)\b)"));
    static const QRegularExpression text(QStringLiteral(R"re("(frm\w+)")re"));
    Offences out;
    const auto find = [&](const Source &s, const QStringList &lines, const QRegularExpression &re, const QString &what) {
        for (int k = 0; k < lines.size(); ++k)
            for (auto it = re.globalMatch(lines[k]); it.hasNext();) {
                const QString name = it.next().captured(1);
                if (folderOfWindow.contains(name))
                    out << what.arg(s.path).arg(k + 1).arg(name, folderOfWindow.value(name));
            }
    };
    for (const Source &s : sources) {
        if (layers.Rank(s.folder) <= windows)
            continue;
        find(s, s.lines, word, QStringLiteral("%1:%2: names %3 of %4/"));
        find(s, s.withTexts, text, QStringLiteral("%1:%2: tells %3 of %4/ by its name"));
    }
    return out;
}

// The member functions each header declares, by name: a return type (or a qualifier) before
// the name and a parameter list after it. Calls in inline bodies are no declarations, and an
// override is its base class's method, not the header's own.
QSet<QString> DeclaredMethods(const Source &header)
{
    static const QRegularExpression declaration(QStringLiteral(R"((?:[\w>]\s+[*&]*|[*&]\s*)(~?\w+)\s*\()"));
    static const QSet<QString> notNames{"return", "new", "delete", "throw", "case", "else", "co_return",
                                        "if", "while", "for", "switch", "sizeof", "decltype", "requires"};
    QSet<QString> names;
    static const QRegularExpression override(QStringLiteral(R"(\)\s*(const\s*)?override\b)"));
    for (const QString &line : header.lines)
        for (auto it = declaration.globalMatch(line); it.hasNext() && !override.match(line).hasMatch();) {
            const QString name = it.next().captured(1);
            if (!notNames.contains(name))
                names.insert(name);
        }
    return names;
}

// A layer below the windows that calls a window's own method, one that a single window or a few
// declare (fewer than half of them: the two day windows, say) and nothing below the windows does: the
// shared layers reach a window only through hooks they declare themselves (ui::Frame,
// ui::ListsInLanguage, ChildWindow::QueryUnload, ui::DayHooks).
Offences WindowMethodsNamedBelowTheWindows(const QList<Source> &sources, const Layers &layers)
{
    const QMap<QString, QString> folderOfWindow = WindowClasses(sources, layers);
    const int windows = int(layers.names.indexOf(layers.windowLayer));
    QMap<QString, QStringList> windowsDeclaring;   // method -> the windows whose header declares it
    QSet<QString> declaredBelow;
    QSet<QString> windowHeaders;
    for (const Source &s : sources) {
        const QString name = QFileInfo(s.path).completeBaseName();
        if (folderOfWindow.value(name) == s.folder && s.path.endsWith(u".h")) {
            windowHeaders.insert(name);
            for (const QString &method : DeclaredMethods(s))
                windowsDeclaring[method] << name;
        } else if (layers.Rank(s.folder) > windows) {
            declaredBelow.unite(DeclaredMethods(s));
        }
    }
    static const QRegularExpression call(QStringLiteral(R"((?:->|\.)\s*(\w+)\s*\()"));
    Offences out;
    for (const Source &s : sources) {
        if (layers.Rank(s.folder) <= windows)
            continue;
        for (int k = 0; k < s.lines.size(); ++k)
            for (auto it = call.globalMatch(s.lines[k]); it.hasNext();) {
                const QString method = it.next().captured(1);
                const QStringList owners = windowsDeclaring.value(method);
                if (owners.isEmpty() || owners.size() * 2 >= windowHeaders.size() || declaredBelow.contains(method))
                    continue;
                if (owners.size() == 1)
                    out << QStringLiteral("%1:%2: calls %3, a method of %4 alone").arg(s.path).arg(k + 1).arg(method, owners[0]);
                else
                    out << QStringLiteral("%1:%2: calls %3, a method of %4 only").arg(s.path).arg(k + 1).arg(method, owners.join(QStringLiteral(", ")));
            }
    }
    return out;
}

// The environment read below the top layer: main() reads it once and hands it down. Only the
// platform reads variables of the desktop itself (its configuration and runtime folders, the
// user, the language), and never one of the program's own (TARV_...).
Offences EnvironmentReadBelowTheTop(const QList<Source> &sources, const Layers &layers)
{
    static const QRegularExpression read(
        QStringLiteral(R"(\b(qgetenv|qEnvironmentVariable\w*|getenv|secure_getenv|QProcessEnvironment)\b)"));
    Offences out;
    for (const Source &s : sources) {
        if (layers.Rank(s.folder) <= 0)
            continue;
        for (int k = 0; k < s.lines.size(); ++k) {
            const auto m = read.match(s.lines[k]);
            if (!m.hasMatch())
                continue;
            if (s.folder != u"platform")
                out << QStringLiteral("%1:%2: %3: the environment is read once in app/").arg(s.path).arg(k + 1).arg(m.captured(1));
            else if (s.rawLines.value(k).contains(QStringLiteral("\"TARV_")))
                out << QStringLiteral("%1:%2: %3 of a TARV_ variable: the environment is read once in app/").arg(s.path).arg(k + 1).arg(m.captured(1));
        }
    }
    return out;
}

// A statement on the database, or the database engine itself, outside store/ and platform/dao.
Offences StatementsOutsideTheStore(const QList<Source> &sources)
{
    static const QRegularExpression statement(QStringLiteral(
        R"((OpenRecordset|dao::OpenDatabase|dao::CompactDatabase|(?<![\w.>])DB\b|(?:->|\.)\s*Execute\s*\())"));
    // The declaration of the open database in base/modMain.h names it without using it.
    static const QRegularExpression declaration(QStringLiteral(R"(^\s*extern\b)"));
    Offences out;
    for (const Source &s : sources) {
        if (s.folder == u"store" || s.path.startsWith(u"platform/dao/"))
            continue;
        for (int k = 0; k < s.includes.size(); ++k)
            if (s.includes[k].startsWith(u"platform/dao/"))
                out << QStringLiteral("%1:%2: includes \"%3\": the engine belongs to store/").arg(s.path).arg(s.includeLines[k]).arg(s.includes[k]);
        for (int k = 0; k < s.lines.size(); ++k)
            if (const auto m = statement.match(s.lines[k]); m.hasMatch() && !declaration.match(s.lines[k]).hasMatch())
                out << QStringLiteral("%1:%2: %3: statements belong to store/").arg(s.path).arg(k + 1).arg(m.captured(1).simplified());
    }
    return out;
}

// The store fails one way: a failure is caught only by its one wrapper (and the quiet
// reads beside it) in store/StoreUtil.h and store/StoreUtil.cpp; any other catch in store/
// would be a procedure answering in a shape of its own.
Offences CatchesOutsideTheStoresWrapper(const QList<Source> &sources)
{
    static const QRegularExpression catchWord(QStringLiteral(R"(\bcatch\s*\()"));
    Offences out;
    for (const Source &s : sources) {
        if (s.folder != u"store" || s.path.startsWith(u"store/StoreUtil."))
            continue;
        for (int k = 0; k < s.lines.size(); ++k)
            if (catchWord.match(s.lines[k]).hasMatch())
                out << QStringLiteral("%1:%2: catches a failure: a store procedure fails through detail::Guarded").arg(s.path).arg(k + 1);
    }
    return out;
}

// A library that links a layer above its own, or a window library that links another.
Offences LinksUpOrAcross(const LinkGraph &graph, const Layers &layers)
{
    Offences out;
    for (auto lib = graph.folderOf.cbegin(); lib != graph.folderOf.cend(); ++lib) {
        const QString &folder = lib.value();
        const QMap<QString, QString> reached = Reach(graph, lib.key());
        for (auto r = reached.cbegin(); r != reached.cend(); ++r) {
            const QString other = graph.folderOf.value(r.key());
            if (other.isEmpty() || other == folder)
                continue;
            const int own = layers.Rank(folder), target = layers.Rank(other);
            if ((target >= 0 && target < own) || (layers.IsWindow(folder) && layers.IsWindow(other)))
                out << QStringLiteral("%1 (%2/) links %3 of %4/ (through %5)")
                           .arg(lib.key(), folder, r.key(), other, r.value());
        }
    }
    return out;
}

// base/ and store/ know no widget: neither links the widget library, not even through one of
// our libraries.
Offences WidgetsBelowTheWindows(const LinkGraph &graph)
{
    Offences out;
    for (auto lib = graph.folderOf.cbegin(); lib != graph.folderOf.cend(); ++lib) {
        if (lib.value() != u"base" && lib.value() != u"store")
            continue;
        const QMap<QString, QString> reached = Reach(graph, lib.key());
        if (reached.contains(QStringLiteral("Qt6::Widgets")))
            out << QStringLiteral("%1 (%2/) links Qt6::Widgets (through %3)")
                       .arg(lib.key(), lib.value(), reached.value(QStringLiteral("Qt6::Widgets")));
    }
    return out;
}

// Every send of a stored row goes through the one row upload (store/Synch.cpp): the two add
// requests are built there, once each, and their replies read there by the one reading of reply
// codes, once. A call anywhere else, or a second call there, is a send written twice. The
// declarations and definitions of the four (a return type before the name) are no calls.
const QString kRowUpload = QStringLiteral("store/Synch.cpp");

Offences RowSendsOutsideTheRowUpload(const QList<Source> &sources)
{
    static const QStringList names = {"AddTimeRequest", "AddExpenseRequest", "AddReplyCode", "SendStateOf"};
    Offences out;
    for (const QString &name : names) {
        const QRegularExpression use(QStringLiteral(R"(\b%1\s*\()").arg(name));
        const QRegularExpression declared(QStringLiteral(R"(^\s*(?!return\b)[\w:<>]+\s+(?:\w+::)?%1\s*\()").arg(name));
        int inTheUpload = 0;
        for (const Source &s : sources)
            for (int k = 0; k < s.lines.size(); ++k) {
                if (!use.match(s.lines[k]).hasMatch() || declared.match(s.lines[k]).hasMatch())
                    continue;
                if (s.path != kRowUpload)
                    out << QStringLiteral("%1:%2: %3 outside the row upload (%4)").arg(s.path).arg(k + 1).arg(name, kRowUpload);
                else if (++inTheUpload > 1)
                    out << QStringLiteral("%1:%2: %3 a second time: the row upload calls it once").arg(s.path).arg(k + 1).arg(name);
            }
    }
    return out;
}

std::string Report(const Offences &o)
{
    return o.join(u'\n').toStdString();
}

// ---- the real tree ------------------------------------------------------------------------------

class ArrowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sources = new QList<Source>(ReadSources(TheLayers()));
        s_graph = new LinkGraph(ReadLinkGraph(TheLayers()));
    }
    static void TearDownTestSuite()
    {
        delete s_sources;
        delete s_graph;
        s_sources = nullptr;
        s_graph = nullptr;
    }
    const QList<Source> &Sources() const { return *s_sources; }
    const LinkGraph &Graph() const { return *s_graph; }
    static inline QList<Source> *s_sources = nullptr;
    static inline LinkGraph *s_graph = nullptr;
};

TEST_F(ArrowsTest, TheLayersAndTheTreeAreRead)
{
    // Checks that found no layers, files or libraries would prove nothing.
    const Layers &layers = TheLayers();
    EXPECT_EQ(layers.names, (QStringList{"app", "frame", "windows", "ui", "store", "base", "platform"}));
    EXPECT_TRUE(layers.IsWindow("timelog"));
    EXPECT_FALSE(layers.IsWindow("ui"));
    EXPECT_LT(layers.Rank("frame"), layers.Rank("recorder"));
    QSet<QString> seen;
    for (const Source &s : Sources())
        seen.insert(s.path);
    for (const char *file : {"base/modHttp.cpp", "store/CreateDB.cpp", "platform/dao/dao.h", "recorder/frmStart.h",
                             "ui/FMessage.cpp", "frame/frmMain.cpp", "app/main.cpp"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(file))) << file;
    for (const char *lib : {"tarv_base", "tarv_store", "tarv_ui", "tarv_timelog", "tarv_frame", "tarv_platform_forms"})
        EXPECT_TRUE(Graph().folderOf.contains(QString::fromLatin1(lib))) << lib;
    EXPECT_TRUE(Graph().links.value("tarv_platform_forms").contains("Qt6::Widgets"));
    EXPECT_EQ(StripCode("a // DB\nb /* DB */ \"DB\" c"), QString("a  \nb   \"\" c"));
}

TEST_F(ArrowsTest, NoIncludePointsUpOrFromOneWindowToAnother)
{
    const Offences o = IncludesUpOrAcross(Sources(), TheLayers());
    EXPECT_TRUE(o.isEmpty()) << Report(o);
}

TEST_F(ArrowsTest, AWindowAsksTheFrameAndTouchesNoOtherWindow)
{
    const Offences o = WindowsReachingOthers(Sources(), TheLayers());
    EXPECT_TRUE(o.isEmpty()) << Report(o);
}

TEST_F(ArrowsTest, NoLayerBelowTheWindowsNamesAWindow)
{
    const Offences o = WindowsNamedBelowTheWindows(Sources(), TheLayers());
    EXPECT_TRUE(o.isEmpty()) << Report(o);
}

TEST_F(ArrowsTest, NoLayerBelowTheWindowsCallsAWindowsOwnMethod)
{
    const Offences o = WindowMethodsNamedBelowTheWindows(Sources(), TheLayers());
    EXPECT_TRUE(o.isEmpty()) << Report(o);
}

TEST_F(ArrowsTest, OnlyTheTopLayerReadsTheProgramsEnvironment)
{
    const Offences o = EnvironmentReadBelowTheTop(Sources(), TheLayers());
    EXPECT_TRUE(o.isEmpty()) << Report(o);
}

TEST_F(ArrowsTest, EveryStatementIsInTheStore)
{
    const Offences o = StatementsOutsideTheStore(Sources());
    EXPECT_TRUE(o.isEmpty()) << Report(o);
}

TEST_F(ArrowsTest, NoStoreProcedureFailsOutsideTheOneResultShape)
{
    const Offences o = CatchesOutsideTheStoresWrapper(Sources());
    EXPECT_TRUE(o.isEmpty()) << Report(o);
}

TEST_F(ArrowsTest, NoLibraryLinksUpOrFromOneWindowToAnother)
{
    const Offences o = LinksUpOrAcross(Graph(), TheLayers());
    EXPECT_TRUE(o.isEmpty()) << Report(o);
}

TEST_F(ArrowsTest, EveryRowIsSentByTheOneRowUpload)
{
    const Offences o = RowSendsOutsideTheRowUpload(Sources());
    EXPECT_TRUE(o.isEmpty()) << Report(o);
}

TEST_F(ArrowsTest, TheBaseAndTheStoreLinkNoWidgetLibrary)
{
    const Offences o = WidgetsBelowTheWindows(Graph());
    EXPECT_TRUE(o.isEmpty()) << Report(o);
}

// ---- planted arrows: each check bites ------------------------------------------------------------

TEST(PlantedArrows, EachKindIsFound)
{
    const Layers layers = ParseLayers(QStringLiteral(
        "# a comment\n"
        "app app\nframe frame\nwindows recorder timelog\nui ui\nstore store\nbase base\nplatform platform\n"));
    ASSERT_EQ(layers.names.size(), 7);

    const QList<Source> sources = {
        ParseSource("frame/frmMain.h", "class frmMain {};\n"),
        ParseSource("recorder/frmStart.h", "class frmStart {};\n"),
        ParseSource("timelog/frmDaily.h", "class frmDaily {};\n"),
        // Arrows that may exist: down, within a folder, to the layer below.
        ParseSource("frame/frmMain.cpp", "#include \"recorder/frmStart.h\"\n#include \"ui/Frame.h\"\n"),
        ParseSource("timelog/frmDaily.cpp",
                    "#include \"timelog/frmDaily.h\"\n#include \"ui/Frame.h\"\n"
                    "// frmStart in a comment, \"frmMain\" in a text\nvoid f() { main->MarkToolbarEntry(1); }\n"),
        // An arrow up: base includes the store.
        ParseSource("base/Up.cpp", "#include \"base/modMain.h\"\n#include \"store/modDBchr.h\"\n"),
        // A window reaching another window: by its header and by its class.
        ParseSource("recorder/Across.cpp", "#include \"timelog/frmDaily.h\"\nvoid g() { frmDaily::Get(); }\n"),
        // A window reaching the frame's widgets.
        ParseSource("timelog/Widgets.cpp", "void h() { frmMain *main = Get(); main->picCover->move(0, 0); }\n"),
        // A statement outside the store.
        ParseSource("ui/Query.cpp", "void q() { DB->OpenRecordset(sql); }\n"),
        ParseSource("base/modMain.h", "extern std::unique_ptr<dao::Database> DB;\n"),
        ParseSource("store/Fine.cpp", "#include \"platform/dao/dao.h\"\nvoid q() { DB->OpenRecordset(sql); }\n"),
    };
    EXPECT_EQ(IncludesUpOrAcross(sources, layers),
              (Offences{"base/Up.cpp:2: includes \"store/modDBchr.h\": store/ is in the layer \"store\", above \"base\"",
                        "recorder/Across.cpp:1: includes \"timelog/frmDaily.h\": another window; ask the frame (ui::Frame)"}));
    EXPECT_EQ(WindowsReachingOthers(sources, layers),
              (Offences{"recorder/Across.cpp:2: names frmDaily of timelog/",
                        "timelog/Widgets.cpp:1: names frmMain of frame/",
                        "timelog/Widgets.cpp:1: reaches the frame's picCover"}));
    EXPECT_EQ(StatementsOutsideTheStore(sources),
              (Offences{"ui/Query.cpp:1: DB: statements belong to store/"}));

    const QList<Source> store = {
        // The wrapper catches; a comment or a text naming a catch is no catch.
        ParseSource("store/StoreUtil.h", "int32_t Guarded() { try { body(); } catch (const dao::DaoError &e) {} }\n"),
        ParseSource("store/Fine.cpp", "// catch (const std::exception &)\nconst char *t = \"catch (\";\n"),
        // A procedure with its own way to fail.
        ParseSource("store/Own.cpp", "int32_t P()\n{\n    try { q(); } catch (const dao::DaoError &e) { return e.Number(); }\n}\n"),
        // Outside the store a catch is no concern of this rule.
        ParseSource("ui/Catches.cpp", "void u() { try { f(); } catch (...) {} }\n"),
    };
    EXPECT_EQ(CatchesOutsideTheStoresWrapper(store),
              (Offences{"store/Own.cpp:3: catches a failure: a store procedure fails through detail::Guarded"}));

    LinkGraph graph;
    AddCMakeText(graph, "platform", "tarv_library(tarv_platform_forms LIBS Qt6::Widgets)\n");
    AddCMakeText(graph, "base", "tarv_library(tarv_base LIBS tarv_platform_forms)  # a widget, below\n");
    AddCMakeText(graph, "store", "tarv_library(tarv_store LIBS tarv_base\n  Qt6::Core)\n"
                                 "target_link_libraries(tarv_store PUBLIC tarv_ui)\n");
    AddCMakeText(graph, "ui", "tarv_library(tarv_ui LIBS tarv_store Qt6::Widgets)\n");
    AddCMakeText(graph, "recorder", "tarv_library(tarv_recorder LIBS tarv_ui tarv_timelog)\n");
    AddCMakeText(graph, "timelog", "tarv_library(tarv_timelog LIBS tarv_ui)\n");
    EXPECT_EQ(LinksUpOrAcross(graph, layers),
              (Offences{"tarv_recorder (recorder/) links tarv_timelog of timelog/ (through tarv_timelog)",
                        "tarv_store (store/) links tarv_ui of ui/ (through tarv_ui)"}));
    EXPECT_EQ(WidgetsBelowTheWindows(graph),
              (Offences{"tarv_base (base/) links Qt6::Widgets (through tarv_platform_forms)",
                        "tarv_store (store/) links Qt6::Widgets (through tarv_ui)"}));
}

// The two checks of what lies below: a window named where no window is known, and the
// environment read below the top layer.
TEST(PlantedArrows, AWindowNamedBelowTheWindowsAndTheEnvironmentReadBelowTheTopAreFound)
{
    const Layers layers = ParseLayers(QStringLiteral(
        "app app testhooks\nframe frame\nwindows recorder timelog\nui ui\nstore store\nbase base\nplatform platform\n"));
    const QList<Source> sources = {
        ParseSource("frame/frmMain.h", "class frmMain {};\n"),
        ParseSource("timelog/frmDaily.h", "class frmDaily {};\n"),
        ParseSource("ui/frmCal.h", "class frmCal {};\n"),
        // Fine: ui/ names its own calendar, and a window's name in a comment, or inside a longer text.
        ParseSource("ui/Fine.h", "// frmDaily \"frmDaily\"\nclass frmCal;\nconst char *n = \"the frmDaily window\";\n"),
        // A window told by its object name.
        ParseSource("ui/Calendar.cpp", "bool timeLog = caller->objectName() == QLatin1String(\"frmDaily\");\n"),
        // A forward declaration is a name all the same.
        ParseSource("ui/Registry.h", "class frmDaily;\nclass frmMain;\n"),
        ParseSource("store/Names.cpp", "void f(frmDaily *w);\n"),
        // The top layer reads the environment; the platform the desktop's own variables.
        ParseSource("app/main.cpp", "auto a = qgetenv(\"TARV_ONLINE\");\n"),
        ParseSource("testhooks/Environment.cpp", "auto b = qEnvironmentVariable(\"TARV_UI_MAP\");\n"),
        ParseSource("platform/fs/Fs.cpp", "auto c = qEnvironmentVariable(\"XDG_CONFIG_HOME\");\n"),
        ParseSource("platform/system/System.cpp", "auto d = qgetenv(\"TARV_ONLINE\");\n"),
        ParseSource("base/Helpers.cpp", "// qgetenv in a comment\nint e = qEnvironmentVariableIntValue(\"TARV_NO_PAUSES\");\n"),
        ParseSource("frame/StartUp.cpp", "const char *f = std::getenv(\"HOME\");\n"),
    };
    EXPECT_EQ(WindowsNamedBelowTheWindows(sources, layers),
              (Offences{"ui/Calendar.cpp:1: tells frmDaily of timelog/ by its name",
                        "ui/Registry.h:1: names frmDaily of timelog/", "ui/Registry.h:2: names frmMain of frame/",
                        "store/Names.cpp:1: names frmDaily of timelog/"}));
    EXPECT_EQ(EnvironmentReadBelowTheTop(sources, layers),
              (Offences{"platform/system/System.cpp:1: qgetenv of a TARV_ variable: the environment is read once in app/",
                        "base/Helpers.cpp:2: qEnvironmentVariableIntValue: the environment is read once in app/",
                        "frame/StartUp.cpp:1: getenv: the environment is read once in app/"}));
}

// A window's own method called below the windows: only a hook that the shared layer declares
// itself may be called there, or a method every window shares.
TEST(PlantedArrows, AWindowsOwnMethodCalledBelowTheWindowsIsFound)
{
    const Layers layers = ParseLayers(QStringLiteral(
        "app app\nframe frame\nwindows options_help timelog expenses recorder sync\nui ui\nstore store\nbase base\nplatform platform\n"));
    const QList<Source> sources = {
        ParseSource("options_help/frmOptions.h",
                    "class frmOptions : public ui::ListsInLanguage {\npublic:\n    void LoadLstOptions();\n"
                    "    void ApplyLang();\n    void ListAgainInLanguage() override { LoadLstOptions(); }\n"
                    "    static QString GetLangIcon(int16_t langId);\n};\n"),
        ParseSource("timelog/frmDaily.h", "class frmDaily {\n    void ApplyLang();\n    bool QueryUnload() override;\n"
                                          "    void ShowSendStates();\n};\n"),
        ParseSource("expenses/frmDailyExp.h", "class frmDailyExp {\n    void ApplyLang();\n    bool QueryUnload() override;\n"
                                              "    void ShowSendStates();\n};\n"),
        ParseSource("recorder/frmStart.h", "class frmStart {\n    void ApplyLang();\n    QSize sizeHint() const override;\n};\n"),
        ParseSource("sync/frmSynch.h", "class frmSynch {\n    void ApplyLang();\n    QSize sizeHint() const override;\n};\n"),
        ParseSource("ui/FormInstance.h", "class ListsInLanguage {\n    virtual void ListAgainInLanguage() = 0;\n};\n"),
        ParseSource("ui/ChildWindow.h", "class ChildWindow {\n    virtual bool QueryUnload() { return true; }\n};\n"),
        // Fine: a hook ui/ declares, a method of every window, a name in a comment or a text,
        // and a window's own method called by the window itself.
        ParseSource("ui/Registry.cpp", "void a(T *w) {\n    w->ApplyLang();\n    w->ListAgainInLanguage();\n"
                                       "    w->QueryUnload();\n    // w->LoadLstOptions();\n"
                                       "    Log(\"w->LoadLstOptions()\");\n}\n"),
        ParseSource("options_help/frmOptions.cpp", "void frmOptions::init() { this->LoadLstOptions(); }\n"),
        // Arrows: a window's own method, even only asked for in a requires-expression.
        ParseSource("ui/Hooks.h", "if constexpr (requires { w->LoadLstOptions(); })\n    w->LoadLstOptions();\n"),
        ParseSource("store/Lang.cpp", "QString f(frmX &w) { return w.GetLangIcon(1); }\n"),
        // An arrow too: a method the two day windows declare and the options window does not.
        ParseSource("ui/Editors.cpp", "void r(T *w) { w->ShowSendStates(); }\n"),
        // Fine: a Qt method that two windows override.
        ParseSource("ui/Box.cpp", "QSize s(QWidget *w) { return w->sizeHint(); }\n"),
    };
    EXPECT_EQ(WindowMethodsNamedBelowTheWindows(sources, layers),
              (Offences{"ui/Hooks.h:1: calls LoadLstOptions, a method of frmOptions alone",
                        "ui/Hooks.h:2: calls LoadLstOptions, a method of frmOptions alone",
                        "store/Lang.cpp:1: calls GetLangIcon, a method of frmOptions alone",
                        "ui/Editors.cpp:1: calls ShowSendStates, a method of frmDaily, frmDailyExp only"}));
}

// The row upload's check: the add requests and the reading of their replies called outside it
// or twice in it.
TEST(PlantedArrows, ARowSentOutsideTheRowUploadIsFound)
{
    const QList<Source> sources = {
        // Fine: the declarations and definitions, a name in a comment or a text, and the one call
        // of each in the row upload.
        ParseSource("base/ServiceRequests.h", "ServiceRequest AddTimeRequest(const AddTimeValues &entry);\n"
                                              "int16_t AddReplyCode(const QString &reply);\n"),
        ParseSource("base/ServiceRequests.cpp", "ServiceRequest AddExpenseRequest(const AddExpenseValues &e)\n{\n"
                                                "    return {p, true};\n}\n"
                                                "int16_t modHttp::SendStateOf(int16_t replyCode)\n"),
        ParseSource("store/Synch.cpp", "out.request = modHttp::AddTimeRequest(UploadValuesOf(out.entry));\n"
                                       "out.request = modHttp::AddExpenseRequest(*values);\n"
                                       "o.state = modHttp::SendStateOf(replyCode);\n"
                                       "return UploadReplyOf(modHttp::AddReplyCode(reply));\n"
                                       "// AddReplyCode (again) in a comment\n"
                                       "const int16_t again = modHttp::AddReplyCode(other);\n"),
        ParseSource("timelog/DayModel.cpp", "const QString reply = m_send(modHttp::AddTimeRequest(values));\n"
                                            "const char *t = \"SendStateOf(\";\n"),
        ParseSource("sync/SynchRules.cpp", "    return modHttp::SendStateOf(code);\n"),
        ParseSource("base/ServiceChecks.cpp", "int16_t code = AddReplyCode (reply);\n"),
    };
    EXPECT_EQ(RowSendsOutsideTheRowUpload(sources),
              (Offences{"timelog/DayModel.cpp:1: AddTimeRequest outside the row upload (store/Synch.cpp)",
                        "store/Synch.cpp:6: AddReplyCode a second time: the row upload calls it once",
                        "base/ServiceChecks.cpp:1: AddReplyCode outside the row upload (store/Synch.cpp)",
                        "sync/SynchRules.cpp:1: SendStateOf outside the row upload (store/Synch.cpp)"}));
}

} // namespace
