#pragma once
// The reader of the two download replies of the reference tables: the projects reply (projects
// with their tasks and each task's activity categories) and the expenses reply (expense
// categories). Both the daily download of the main window and the synchronisation window's
// receive read the replies here, so they agree on what a reply holds.
//
// A reply is first classified as a whole (clsTagParser::CheckInput), so that a web server's
// error page or the service's error is told by its own code; then its head of 22 characters is
// dropped and the rest must be one whole tag tree. Every element at level 1 is one item, whatever
// the order of its leaves:
//  - projects reply: an element per project with the leaves ID, NAME and one more leaf, the
//    project's expenses flag; each element inside it is a task with NAME, EXPENSES (its flag) and
//    its id in any other leaf; each element inside a task is a category with NAME and its id in
//    any other leaf;
//  - expenses reply: an element per expense category with ID and NAME (other leaves ignored).
// A leaf CODE at level 1 is an error the service reports inside an otherwise readable reply.
// The service names each reply's tree (PROJECTS of PROJECT items, EXPENSECATEGORIES of
// EXPCATEGORY items): a reply whose tree or items carry the other reply's names answers another
// request and is refused whole, and a task or a category standing as an item of the projects
// reply (outside any project) makes it unreadable. A reply that holds, where the items belong,
// what the other requests are answered with (a USER or VERSION element, a FULLNAME, VERSION or
// OK leaf) answers another request too and is refused whole: the name reply would otherwise
// read as a download that lists nothing, and a download that sweeps would empty the tables.
// The enclosing element's own name is free, and an empty one is a reply that lists nothing (the
// person has no projects); one that holds a text in place of items is unreadable.
//
// Every id is a whole number the tables hold exactly (rowtypes::IdFromText), and a reply must
// agree with itself: the same project, the same task of one project, the same category or
// expense category may come more than once, but always with the same name and flag.
#include "base/ReceivedBatch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace reference {

// Characters of the head before the tag tree of a download reply.
inline constexpr int ReplyHeadLength = 22;

// The service's answers by request, and the names of the elements each is built of (its tree
// and what stands in it): a reply that holds another answer's names answers another request.
enum class Answer { Name, Version, Projects, ExpCategories, Upload };
const QStringList &AnswerNames(Answer answer);

struct ReplyRead {
    enum Outcome {
        Read,           // a whole tree; the items are in the caller's list
        Rejected,       // the reply's code is not 0 (100 for no reply at all): see code
        Unreadable,     // too short, no whole tag tree, a text in place of the items, an item
                        // without a readable id, or one id given two names or two flags
        ErrorReported,  // the tree holds error reports (CODE leaves): see reports
        Mismatched,     // a whole tree, but of the other download (projects for expense
                        // categories, or the other way round) or of another request (the
                        // person's name, the version, an upload)
    };
    // An error report of the service inside the tree, in document order.
    struct Report {
        QString code;    // the CODE leaf's value as sent
        int before = 0;  // how many items of the reply came before it
    };

    Outcome outcome = Unreadable;
    int16_t code = 0;
    QList<Report> reports;

    bool Ok() const { return outcome == Read; }
};

// Reads a whole reply as the service sent it (head included) into the list (emptied first). The
// list holds what could be read; only a reply that is Read is complete and may be stored.
ReplyRead ReadProjects(const QString &reply, QList<ReceivedProject> &projects);
ReplyRead ReadExpenses(const QString &reply, QList<ReceivedExpCategory> &categories);

// What the person is told of a reply that is not Read: the text of its code for an error of the
// service or a web server's error page, and the program's own words for a reply that cannot be
// read or answers another request. "" for a reply that was read.
QString ReadFailureText(const ReplyRead &read);

// The reply code of an error report's value (999 when it is no number of the code range).
int16_t ReportCode(const QString &value);

} // namespace reference
