#pragma once
// The service checks of the main module (namespace modMain): the sign-in check of a user name
// and password, and the version check.
#include <QString>
#include <cstdint>

namespace modMain {

class Progress;

// What a check of credentials found: the full name the service knows, or the failure to tell.
struct NameCheck {
    QString fullName;   // trimmed, never empty after a success; "" after a failure
    QString failure;    // the text told of a failure (the reply code's text, an unreadable reply,
                        // a reply of another request); "" after a success
    bool Ok() const { return !fullName.isEmpty(); }
};

// Checks the credentials with the service, showing the request's lines on progress (none
// without one; kind says who asks, as for modHttp::HttpRequest). Sets UserNameURL and
// PasswordURL to their URL encodings whatever the outcome. Succeeds only on a name reply that
// holds a full name: no reply, an error of the service, a web server's page or any other page,
// unreadable bytes, a reply of another request, a missing or empty full name, and a full name
// that reads as a number (taken for a reply code) are failures.
NameCheck CheckName(const QString &user, const QString &password, int32_t kind, Progress *progress = nullptr);

// Asks the service for the newest program version, showing the request's lines on progress
// (the main window's status line, when its caller hands it in). Returns the version of a reply
// that names one when it differs from the running one (and stores it as "updates"/"versionNew"),
// "-1" when it is the same (status line 1001), or "#" and the text of the failure otherwise (no
// reply, an error, a page, unreadable bytes, a reply of another request, no version). Only a
// reply that names a version stores today's day key as "updates"/"DateCheckedforUpdates".
QString CheckVersion(Progress *progress = nullptr);

} // namespace modMain
