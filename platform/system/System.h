#pragma once
// What the program needs of the operating system: the logon name, the beep, the connection
// state, and the single running instance per person.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
namespace fsys { class FileLock; }

namespace sysplat {

// The person's logon name (getpwuid of the real user id), or the name set in its place
// (SetLogonName: tests play several people on one account).
QString LogonName();
// The name LogonName gives from now on; an empty name gives the system's again.
void SetLogonName(const QString &name);

// Sounds the desktop's beep.
void Beep();

// Whether the machine is connected: a default route on an interface other than loopback in
// the kernel's routing table, or the state set in its place (SetOnlineOverride). flags
// receives 1 (a LAN connection) when connected, else 0.
bool InternetConnected(int16_t &flags);
// The connection state InternetConnected gives from now on whatever the routing table says;
// without a value the routing table decides again.
void SetOnlineOverride(std::optional<bool> online);

// One running instance per person. The first instance holds a lock file and a local server in
// a folder only the person can write: the runtime folder (XDG_RUNTIME_DIR) when it is the
// person's own and closed to others, else the private folder "TarveloPC" (mode 0700) in the
// person's cache folder, never the temporary folder that every user shares. A later start
// finds the lock held, asks the first to bring its window back when it is minimised, and
// learns that it must end.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the program ("TarveloPC"): the files are <key>-<uid>.lock and .sock.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        First,      // no other instance: this one holds the lock and listens for later starts
        Answered,   // another instance runs and was asked to restore its window: end quietly
        NoAnswer,   // the lock is held (a live process holds it) but nobody answered the request
        Unusable,   // the lock could not be made or taken (LockPath(), Problem() tell why)
    };
    // Claims the instance lock; on Answered the request to restore the window titled
    // windowTitle when minimised has been sent and handled.
    Claim ClaimFirst(const QString &windowTitle);
    // True when another instance of this person already runs (Answered or NoAnswer).
    bool PrevInstance(const QString &windowTitle);

    // The lock file of the last claim, and the system's words for what kept it from being
    // used (Unusable), such as "Permission denied" or "the folder belongs to another user".
    QString LockPath() const { return m_lockPath; }
    QString Problem() const { return m_problem; }

    // In the first instance: what to do when a later start asks for the window with that
    // title. The default restores and raises the top-level window with that title when it is
    // minimised, and leaves it as it is otherwise.
    std::function<void(const QString &title)> onRestoreRequest;

    // The default handling, as its own function for reuse.
    static void RestoreIfMinimised(const QString &windowTitle);

    // The folder the lock lives in, made when needed; "" with *problem set when there is no
    // folder that only this user can write.
    static QString LockFolder(QString *problem = nullptr);

private:
    void Listen(const QString &serverName);

    QString m_key;
    QString m_lockPath;
    QString m_problem;
    std::unique_ptr<fsys::FileLock> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace sysplat
