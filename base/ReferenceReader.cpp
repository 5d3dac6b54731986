#include "base/ReferenceReader.h"

#include "base/clsTagParser.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "base/RowTypes.h"

#include <QStringList>

#include <map>
#include <utility>

namespace reference {

namespace {

// A service id: a whole number the tables hold exactly (rowtypes::IdFromText), so that a row
// stored from it is sent back with the very id the service gave.
bool ReadId(const QString &text, double *id)
{
    const std::optional<rowtypes::RowId> value = rowtypes::IdFromText(text);
    if (!value)
        return false;
    *id = *value;
    return true;
}

// Whether every key met more than once came with the same contents each time: a reply that
// gives one id two names or two flags contradicts itself, and no row could say which is meant.
template <typename Key, typename Contents>
class SameEachTime {
public:
    void Meet(const Key &key, const Contents &contents)
    {
        const auto [at, added] = m_seen.emplace(key, contents);
        if (!added && at->second != contents)
            m_same = false;
    }
    bool Same() const { return m_same; }

private:
    std::map<Key, Contents> m_seen;
    bool m_same = true;
};

bool Consistent(const QList<ReceivedProject> &projects)
{
    SameEachTime<double, std::pair<QString, QString>> sameProjects;
    // A task is one task of one project: the same id under two projects is two tasks.
    SameEachTime<std::pair<double, double>, std::pair<QString, QString>> sameTasks;
    SameEachTime<double, QString> sameCategories;
    for (const ReceivedProject &p : projects) {
        sameProjects.Meet(p.id, {p.name, p.expFlag});
        for (const ReceivedTask &t : p.tasks) {
            sameTasks.Meet({p.id, t.id}, {t.name, t.expFlag});
            for (const ReceivedCategory &c : t.categories)
                sameCategories.Meet(c.id, c.name);
        }
    }
    return sameProjects.Same() && sameTasks.Same() && sameCategories.Same();
}

bool Consistent(const QList<ReceivedExpCategory> &categories)
{
    SameEachTime<double, QString> same;
    for (const ReceivedExpCategory &c : categories)
        same.Meet(c.id, c.name);
    return same.Same();
}

// The names the service gives the trees and items of the two replies.
struct Names {
    QStringList foreign;     // the other reply's tree and item names: the reply is Mismatched
    QStringList misplaced;   // names that never stand as an item of this reply: Unreadable
};
const Names kProjectsNames{AnswerNames(Answer::ExpCategories), {QStringLiteral("TASK"), QStringLiteral("CATEGORY")}};
const Names kExpensesNames{AnswerNames(Answer::Projects), {}};

// What the answers to the other requests are made of (the person's name, the program's version,
// an accepted upload). Where a download's items belong, such an element or leaf makes the reply
// the answer of another request, whatever its enclosing element is called; a name reply holds
// no item and would otherwise read as a download that lists nothing.
const QStringList kOtherAnswerElements{QStringLiteral("USER"), QStringLiteral("VERSION")};
const QStringList kOtherAnswerLeaves{QStringLiteral("FULLNAME"), QStringLiteral("VERSION"), QStringLiteral("OK")};

// The walk shared by both replies: classifies the whole reply, drops its head and walks the
// rest, handing each event at levels 1 to 4 to the reply's own reader. onItem is told of each
// level-1 element that holds elements; onLeaf of each leaf below level 1 (level, name, value);
// onInterior of each element that holds elements below level 1. Any of them may return false
// to mark the reply unreadable.
//
// The outcome: no whole tree is Unreadable; a tree that answers another request is Mismatched
// (even when its items could not be read either: what it answers is the first thing to tell);
// then an item that could not be read, or an enclosing element that holds a text in place of
// items, is Unreadable. An empty enclosing element is a reply that lists nothing.
template <typename Item, typename Leaf, typename Interior>
ReplyRead Walk(const QString &reply, int *items, const Names &names, Item onItem, Leaf onLeaf, Interior onInterior)
{
    ReplyRead read;
    clsTagParser parser;
    read.code = parser.CheckInput(reply);
    if (read.code != ReplyOk) {
        read.outcome = ReplyRead::Rejected;
        return read;
    }
    if (reply.size() < ReplyHeadLength) {
        read.outcome = ReplyRead::Unreadable;
        return read;
    }
    int topElements = 0;
    bool readable = true;
    bool foreign = false;
    QObject::connect(&parser, &clsTagParser::InteriorTag, [&](const QString &name, const QString &, int16_t level) {
        if (level <= 1 && names.foreign.contains(name))
            foreign = true;
        if (level == 1 && kOtherAnswerElements.contains(name))
            foreign = true;
        if (level == 1 && names.misplaced.contains(name))
            readable = false;
        if (level == 0)
            ++topElements;
        else if (level == 1)
            readable = onItem(name) && readable;
        else if (level <= 3)
            readable = onInterior(level, name) && readable;
    });
    QObject::connect(&parser, &clsTagParser::LeafTag, [&](const QString &name, const QString &value, int16_t level) {
        if (level <= 1 && kOtherAnswerLeaves.contains(name))
            foreign = true;
        if (level == 0) {
            ++topElements;
            if (!value.isEmpty())
                readable = false;
        } else if (level == 1) {
            if (name == u"CODE")
                read.reports << ReplyRead::Report{value, *items};
        } else if (level <= 4) {
            readable = onLeaf(level, name, value) && readable;
        }
    });
    QString text = reply.mid(ReplyHeadLength);
    const clsTagParser::ParseResult walked = parser.ParseTags(text);
    // The whole reply passed, so the walk can only refuse a reply that is nothing but its head.
    if (walked != clsTagParser::Complete || topElements == 0)
        read.outcome = ReplyRead::Unreadable;
    else if (foreign)
        read.outcome = ReplyRead::Mismatched;
    else if (!readable)
        read.outcome = ReplyRead::Unreadable;
    else if (!read.reports.isEmpty())
        read.outcome = ReplyRead::ErrorReported;
    else
        read.outcome = ReplyRead::Read;
    return read;
}

} // namespace

ReplyRead ReadProjects(const QString &reply, QList<ReceivedProject> &projects)
{
    projects.clear();
    int items = 0;
    // Whether the item being read has had its id; an item without one cannot be stored.
    bool projectId = true, taskId = true, categId = true;
    auto done = [&] { return projectId && taskId && categId; };
    ReceivedProject *project = nullptr;
    ReceivedTask *task = nullptr;
    ReceivedCategory *categ = nullptr;

    auto onItem = [&](const QString &) {
        const bool ok = done();
        projects.append(ReceivedProject());
        project = &projects.last();
        task = nullptr;
        categ = nullptr;
        projectId = false;
        items = int(projects.size());
        return ok;
    };
    auto onInterior = [&](int16_t level, const QString &) {
        const bool ok = done();
        if (level == 2 && project) {
            project->tasks.append(ReceivedTask());
            task = &project->tasks.last();
            categ = nullptr;
            taskId = false;
        } else if (level == 3 && task) {
            task->categories.append(ReceivedCategory());
            categ = &task->categories.last();
            categId = false;
        }
        return ok;
    };
    auto onLeaf = [&](int16_t level, const QString &name, const QString &value) {
        if (level == 2 && project) {
            if (name == u"ID")
                return projectId = ReadId(value, &project->id);
            if (name == u"NAME")
                project->name = value;
            else
                project->expFlag = value;
        } else if (level == 3 && task) {
            if (name == u"NAME")
                task->name = value;
            else if (name == u"EXPENSES")
                task->expFlag = value;
            else
                return taskId = ReadId(value, &task->id);
        } else if (level == 4 && categ) {
            if (name == u"NAME")
                categ->name = value;
            else
                return categId = ReadId(value, &categ->id);
        }
        return true;
    };
    ReplyRead read = Walk(reply, &items, kProjectsNames, onItem, onLeaf, onInterior);
    if (read.outcome == ReplyRead::Read && (!done() || !Consistent(projects)))
        read.outcome = ReplyRead::Unreadable;
    return read;
}

ReplyRead ReadExpenses(const QString &reply, QList<ReceivedExpCategory> &categories)
{
    categories.clear();
    int items = 0;
    bool hasId = true;
    ReceivedExpCategory *categ = nullptr;
    auto onItem = [&](const QString &) {
        const bool ok = hasId;
        categories.append(ReceivedExpCategory());
        categ = &categories.last();
        hasId = false;
        items = int(categories.size());
        return ok;
    };
    auto onInterior = [](int16_t, const QString &) { return true; };
    auto onLeaf = [&](int16_t level, const QString &name, const QString &value) {
        if (level == 2 && categ) {
            if (name == u"ID")
                return hasId = ReadId(value, &categ->id);
            if (name == u"NAME")
                categ->name = value;
        }
        return true;
    };
    ReplyRead read = Walk(reply, &items, kExpensesNames, onItem, onLeaf, onInterior);
    if (read.outcome == ReplyRead::Read && (!hasId || !Consistent(categories)))
        read.outcome = ReplyRead::Unreadable;
    return read;
}

const QStringList &AnswerNames(Answer answer)
{
    static const QStringList name{QStringLiteral("USER"), QStringLiteral("FULLNAME")};
    static const QStringList version{QStringLiteral("UPDATE"), QStringLiteral("VERSION")};
    static const QStringList projects{QStringLiteral("PROJECTS"), QStringLiteral("PROJECT"), QStringLiteral("TASK"),
                                      QStringLiteral("CATEGORY")};
    static const QStringList expCategories{QStringLiteral("EXPENSECATEGORIES"), QStringLiteral("EXPCATEGORY")};
    static const QStringList upload{QStringLiteral("RESULT"), QStringLiteral("OK")};
    switch (answer) {
    case Answer::Name:
        return name;
    case Answer::Version:
        return version;
    case Answer::Projects:
        return projects;
    case Answer::ExpCategories:
        return expCategories;
    case Answer::Upload:
        break;
    }
    return upload;
}

QString ReadFailureText(const ReplyRead &read)
{
    switch (read.outcome) {
    case ReplyRead::Read:
        return QString();
    case ReplyRead::Rejected:
        return modHttp::GetErrMsg(read.code);
    case ReplyRead::ErrorReported:
        return modHttp::GetErrMsg(ReportCode(read.reports.first().code));
    case ReplyRead::Unreadable:
        return modMain::GetLangString(1962);
    case ReplyRead::Mismatched:
        return modMain::GetLangString(1967);
    }
    return QString();
}

int16_t ReportCode(const QString &value)
{
    bool ok = false;
    const int code = value.trimmed().toInt(&ok);
    return ok && code >= -32768 && code <= 32767 ? int16_t(code) : int16_t(UnreadableCode);
}

} // namespace reference
