#pragma once
// Small helpers shared by the test suites.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace testenv {

// The other end of a cross-process test: a test binary started again with the argument
// --child=NAME runs the child entry of that name instead of its tests and exits with what it
// returns. A child entry is no test of its own: run alone it would assert nothing.
// Declared at namespace level with TARV_CHILD_ENTRY(Name) { ... return code; }.
using ChildEntry = int (*)();
bool RegisterChildEntry(const char *name, ChildEntry entry);
// The argument that starts this binary as the child entry name.
QString ChildArgument(const char *name);
// Called by the test main(): when argv asks for a child entry, runs it and returns true with
// its exit code in *code.
bool RunChildEntry(int argc, char **argv, int *code);

// Sets (PutEnv) or removes (UnsetEnv) a variable of the program's environment (TARV_ONLINE,
// TARV_PROGRAM_DIR, ...: testhooks/README.md) and hands the environment down to the program's
// layers as the program's main() does once at its start, so that the code the test calls in
// this process sees it; a program the test starts inherits it as well.
void PutEnv(const char *name, const QByteArray &value);
void UnsetEnv(const char *name);

// A fresh empty folder under TMPDIR, removed by the caller's fixture if it likes (the isolate
// wrapper removes the whole test root anyway).
QString MakeTempDir(const QString &prefix = QStringLiteral("dir"));

// Lets the event loop run until pred() is true or timeoutMs passes; returns pred().
bool WaitFor(const std::function<bool()> &pred, int timeoutMs = 5000);

// Presses the button named buttonName of the next modal window that appears within
// timeoutMs, from a single-shot timer, so the modal box itself runs for real.
void AnswerNextModal(const QString &buttonName, int timeoutMs = 5000);

// The files the build puts beside the program (build/bin): every file of data/ and, with
// withProgram, the program itself. A run of the program leaves more there (its database, a
// database set aside, a window map): none of that is shipped, and a test that took it into its
// own program folder would start as that run's person instead of the one it made.
QStringList ShippedFiles(bool withProgram);
// Copies the shipped files from the build's program folder `from` into dir, with their
// permissions. Returns "" once all are there, else the name of the first one that could not
// be copied (a build that has not put it there yet).
QString CopyShippedFiles(const QString &dir, bool withProgram, const QString &from = QStringLiteral(TARV_BIN_DIR));

// The permission bits of a file's mode (such as 0600), -1 when the file is not there.
int FileMode(const QString &path);

// The process's umask set for as long as the object lives, then the one before it again.
class Umask {
public:
    explicit Umask(unsigned mask);
    ~Umask();
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    unsigned m_before;
};

} // namespace testenv

#define TARV_CHILD_ENTRY(Name)                                                                  \
    static int Name##ChildEntry();                                                             \
    [[maybe_unused]] static const bool Name##ChildRegistered =                                 \
        testenv::RegisterChildEntry(#Name, &Name##ChildEntry);                                 \
    static int Name##ChildEntry()
