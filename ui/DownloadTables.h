#pragma once
// One download of the reference tables, whoever asks for it: the frame's daily download at
// start-up and the synchronisation window's receive send the same two requests here, read the
// replies with the one reader (base/ReferenceReader.h) and store what came with the one writer
// (modDBchr::SaveReferenceDownload), so that the same replies store the same rows. What stays
// with each caller is how it sends a request (its progress lines), how it tells the person
// (the status line and balloon, or the connection log and the received tree), and whether the
// stored download ends with the sweep that removes what the service no longer lists: only the
// synchronisation window sweeps; the daily download never removes a row.
#include "base/ReferenceReader.h"
#include "base/ServiceRequests.h"

#include <QString>
#include <cstdint>

namespace modDBchr {
struct DownloadSummary;
}

namespace reference {

// The two replies of a download, in the order they are asked for.
enum class Kind { Projects, ExpCategories };

// The request of a kind, signed with the prepared credentials (modMain::PrepareCredentials).
modHttp::ServiceRequest RequestOf(Kind kind);

// What a caller does at each step of a download.
class DownloadCaller {
public:
    virtual ~DownloadCaller() = default;
    // Sends the request of a kind and returns its reply, or "" when nothing usable came back
    // (the caller has told the person why).
    virtual QString Send(Kind kind, const modHttp::ServiceRequest &request) = 0;
    // A reply has been read: what it held (whole only when read.Ok(); for the projects the
    // batch holds no expense categories yet) and how it read. A reply that is not Ok is never
    // stored: the caller tells the person why.
    virtual void Read(Kind kind, const ReceivedBatch &batch, const ReplyRead &read) = 0;
    // The store refused what was read: the engine's number and text; nothing of it is stored.
    virtual void NotStored(int32_t error, const QString &why) = 0;
};

struct Replies {
    QString projects;
    QString expenses;
    // Both came: only then may they be stored, so that a sweep never runs on half a download.
    bool Whole() const { return !projects.isEmpty() && !expenses.isEmpty(); }
};

// Whether the expense categories are still asked for after the projects got no reply.
enum class AfterNoReply { Stop, AskNext };

// Sends the projects request and then the expense categories request through the caller.
Replies Fetch(DownloadCaller &caller, AfterNoReply afterNoReply);

// Reads both replies and stores them. A projects reply that is not read whole stores nothing;
// an expense categories reply that is not read whole stores the projects alone (they came
// whole), with no sweep. Both read whole are stored in one go, with the sweep when sweep is
// set; summary (when given) then holds what the download added and removed, and today's day key
// is recorded as the day of the last complete download ("CheckTablesDate" of the person).
// True only when both replies were read whole and stored.
bool Store(const Replies &replies, DownloadCaller &caller, bool sweep, modDBchr::DownloadSummary *summary = nullptr);

} // namespace reference
