// tarvelo-service: the reference web service for tests and the local demo. Speaks the
// program's service conversation at /tarv/XMLServer on 127.0.0.1 only, over HTTPS (or plain
// HTTP with --http), and can be made slow or broken so that the client's failure paths meet a
// real server.
#include "Accounts.h"
#include "Certificate.h"
#include "Protocol.h"

#include <httplib.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>

namespace {

// Options after validation. A truncate or stallAfter of -1, an empty errorPage and an unset
// fixedReply each mean the option is off.
struct Settings {
    bool plainHttp = false;
    int port = 8443;
    QString dataFile;
    QString dataDir;
    QString certFile;
    QString keyFile;
    QString receivedFile;
    QString requestsFile;
    int delayMs = 0;
    QByteArray errorPage;
    // This is optional so that --reply with empty text still replaces every reply with an empty
    // body.
    std::optional<QByteArray> fixedReply;
    bool garbage = false;
    int truncate = -1;
    // When empty, the faults apply to every request, including one with no readable action.
    QList<QByteArray> only;
    int stallAfter = -1;
};

// Serializes appends from concurrent handlers so that lines from two requests never interleave.
std::mutex g_fileMutex;
std::mutex g_stopMutex;
// Together with g_stopping under g_stopMutex, this lets the stop thread cut short any delay in
// progress.
std::condition_variable g_stopCv;
bool g_stopping = false;
// Counts entries accepted since start, compared with --stall-after.
std::atomic<int> g_accepted{0};
// Requests being answered; a stop lets them finish before the process ends.
std::atomic<int> g_busy{0};

// Opens, appends and closes on each call. Compact JSON has no line breaks, so each record is
// exactly one line. An empty path means the option is off, and a file that cannot be opened is
// skipped without a word.
void AppendLine(const QString &path, const QJsonObject &line)
{
    if (path.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(g_fileMutex);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        f.write(QJsonDocument(line).toJson(QJsonDocument::Compact));
        f.write("\n");
    }
}

// Creates the file if it is missing without truncating it, so the file exists from startup even
// before the first request.
void Touch(const QString &path)
{
    if (path.isEmpty())
        return;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Append);
}

// Exit status 2 marks a usage or startup failure, apart from the 1 of a failed listen.
int Fail(const QString &message)
{
    std::fprintf(stderr, "tarvelo-service: %s\n", message.toLocal8Bit().constData());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvelo-service"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Reference web service on 127.0.0.1 for tests and the local demo."));
    cli.addHelpOption();
    const QCommandLineOption optPort(QStringLiteral("port"), QStringLiteral("Port (0 picks a free one). Default 8443."), QStringLiteral("N"), QStringLiteral("8443"));
    const QCommandLineOption optHttp(QStringLiteral("http"), QStringLiteral("Plain HTTP instead of HTTPS."));
    const QCommandLineOption optData(QStringLiteral("data"), QStringLiteral("Accounts data file (JSON). Default: the demo file."), QStringLiteral("FILE"));
    const QCommandLineOption optDataDir(QStringLiteral("data-dir"), QStringLiteral("Folder of the self-made certificate."), QStringLiteral("DIR"));
    const QCommandLineOption optCert(QStringLiteral("cert"), QStringLiteral("Certificate (PEM) to serve instead of the self-made one."), QStringLiteral("FILE"));
    const QCommandLineOption optKey(QStringLiteral("key"), QStringLiteral("Private key (PEM) of --cert."), QStringLiteral("FILE"));
    const QCommandLineOption optReceived(QStringLiteral("received"), QStringLiteral("Append every accepted entry to FILE, one JSON line each."), QStringLiteral("FILE"));
    const QCommandLineOption optRequests(QStringLiteral("requests"), QStringLiteral("Append every request to FILE, one JSON line each."), QStringLiteral("FILE"));
    const QCommandLineOption optDelay(QStringLiteral("delay-ms"), QStringLiteral("Wait N ms before each reply."), QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption optErrorPage(QStringLiteral("error-page"), QStringLiteral("Answer with a web server's error page: 404, 500, 502, servlet-404, servlet-500, or a guest network's sign-in page with status 200: portal."), QStringLiteral("KIND"));
    const QCommandLineOption optReply(QStringLiteral("reply"), QStringLiteral("Answer with TEXT (status 200, as XML) in place of the service's own reply, accepting nothing."), QStringLiteral("TEXT"));
    const QCommandLineOption optGarbage(QStringLiteral("garbage"), QStringLiteral("Answer with bytes that are no reply."));
    const QCommandLineOption optTruncate(QStringLiteral("truncate"), QStringLiteral("Cut every reply body to its first N bytes."), QStringLiteral("N"));
    const QCommandLineOption optOnly(QStringLiteral("only"), QStringLiteral("Apply --delay-ms, --error-page, --reply, --garbage and --truncate only to these actions (comma-separated)."), QStringLiteral("ACTIONS"));
    const QCommandLineOption optStallAfter(QStringLiteral("stall-after"), QStringLiteral("Once N entries have been accepted, answer every later addTime and addExpense with an empty body after --delay-ms (which then delays nothing else), accepting nothing (a service that stops answering midway)."), QStringLiteral("N"));
    cli.addOptions({optPort, optHttp, optData, optDataDir, optCert, optKey, optReceived, optRequests, optDelay,
                    optErrorPage, optReply, optGarbage, optTruncate, optOnly, optStallAfter});
    cli.process(app);
    // Stray arguments are refused rather than ignored.
    if (!cli.positionalArguments().isEmpty())
        return Fail(QStringLiteral("unexpected argument %1").arg(cli.positionalArguments().first()));

    Settings s;
    bool ok = true;
    s.plainHttp = cli.isSet(optHttp);
    // Port 0 is resolved to a free port when binding below.
    s.port = cli.value(optPort).toInt(&ok);
    if (!ok || s.port < 0 || s.port > 65535)
        return Fail(QStringLiteral("--port wants 0 to 65535"));
    s.dataFile = cli.isSet(optData) ? cli.value(optData) : QStringLiteral(TARV_SERVICE_DEMO_FILE);
    s.dataDir = cli.isSet(optDataDir)
                    ? cli.value(optDataDir)
                    : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tarvelo-service");
    s.certFile = cli.value(optCert);
    s.keyFile = cli.value(optKey);
    // Both or neither: a certificate without its key, or a key without its certificate, is
    // refused.
    if (s.certFile.isEmpty() != s.keyFile.isEmpty())
        return Fail(QStringLiteral("--cert and --key go together"));
    s.receivedFile = cli.value(optReceived);
    s.requestsFile = cli.value(optRequests);
    s.delayMs = cli.value(optDelay).toInt(&ok);
    if (!ok || s.delayMs < 0)
        return Fail(QStringLiteral("--delay-ms wants a number of milliseconds"));
    s.errorPage = cli.value(optErrorPage).toLatin1();
    if (cli.isSet(optErrorPage) && !service::Protocol::IsErrorPageKind(s.errorPage))
        return Fail(QStringLiteral("--error-page wants 404, 500, 502, servlet-404, servlet-500 or portal"));
    if (cli.isSet(optReply))
        s.fixedReply = cli.value(optReply).toUtf8();
    s.garbage = cli.isSet(optGarbage);
    if (cli.isSet(optTruncate)) {
        // 0 is allowed and empties every real reply body.
        s.truncate = cli.value(optTruncate).toInt(&ok);
        if (!ok || s.truncate < 0)
            return Fail(QStringLiteral("--truncate wants a number of bytes"));
    }
    if (cli.isSet(optStallAfter)) {
        s.stallAfter = cli.value(optStallAfter).toInt(&ok);
        if (!ok || s.stallAfter < 0)
            return Fail(QStringLiteral("--stall-after wants a number of entries"));
    }
    // Names are trimmed and empty pieces dropped, so 'addTime, addExpense' works.
    if (cli.isSet(optOnly))
        for (const QString &a : cli.value(optOnly).split(u',', Qt::SkipEmptyParts))
            s.only << a.trimmed().toLatin1();

    QString error;
    std::optional<service::DataFile> data = service::LoadDataFile(s.dataFile, &error);
    if (!data)
        return Fail(error);

    // A self-made certificate is needed only for HTTPS without --cert, so plain HTTP never creates
    // the folder.
    if (!s.plainHttp && s.certFile.isEmpty()) {
        if (!QDir().mkpath(s.dataDir))
            return Fail(QStringLiteral("cannot make the data folder %1").arg(s.dataDir));
        s.certFile = s.dataDir + QStringLiteral("/cert.pem");
        s.keyFile = s.dataDir + QStringLiteral("/key.pem");
        if (!service::EnsureSelfSignedCertificate(s.certFile, s.keyFile, &error))
            return Fail(error);
    }
    // An empty path leaves these as no-ops.
    Touch(s.receivedFile);
    Touch(s.requestsFile);

    // Signals are taken by one thread of their own so that a stop never lands inside a
    // worker; the server threads inherit the blocked mask.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The mask is blocked before any server thread exists, so every thread made later inherits it
    // and only the sigwait below receives SIGINT and SIGTERM.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<httplib::Server> server;
    if (s.plainHttp) {
        server = std::make_unique<httplib::Server>();
    } else {
        server = std::make_unique<httplib::SSLServer>(QFile::encodeName(s.certFile).constData(),
                                                      QFile::encodeName(s.keyFile).constData());
    }
    // For HTTPS this is where an unusable certificate or key shows.
    if (!server->is_valid())
        return Fail(QStringLiteral("cannot use the certificate %1 with the key %2").arg(s.certFile, s.keyFile));
    // Without it a reused connection waits for the peer's delayed acknowledgement.
    server->set_tcp_nodelay(true);
    // A client sends many requests one after the other over one connection (a bulk upload).
    server->set_keep_alive_max_count(100000);

    // The data is moved into the protocol; later main reads it only through data().
    service::Protocol protocol(std::move(*data));

    // Runs on the server's worker threads, possibly several at once. s and protocol are captured
    // by reference, and they stay alive because main leaves only through _Exit.
    auto handler = [&](const httplib::Request &req, httplib::Response &res) {
        ++g_busy;
        // The guard lowers g_busy on every return, the early stall return included.
        struct Done {
            ~Done() { --g_busy; }
        } done;
        const QByteArray method = QByteArray::fromStdString(req.method);
        const QByteArray target = QByteArray::fromStdString(req.target);
        // Split at the first '?', leaving path and query undecoded.
        const qsizetype q = target.indexOf('?');
        const QByteArray path = q < 0 ? target : target.left(q);
        const QByteArray query = q < 0 ? QByteArray() : target.mid(q + 1);
        const QByteArray body = QByteArray::fromStdString(req.body);
        const QByteArray contentType = QByteArray::fromStdString(req.get_header_value("Content-Type"));

        // Every request is logged before any fault or check, including the ones that are later
        // refused or stalled. Reading the bytes as Latin-1 maps each byte to one character.
        AppendLine(s.requestsFile,
                   QJsonObject{{QStringLiteral("time"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
                               {QStringLiteral("method"), QString::fromLatin1(method)},
                               {QStringLiteral("path"), QString::fromLatin1(path)},
                               {QStringLiteral("query"), QString::fromLatin1(query)},
                               {QStringLiteral("body"), QString::fromLatin1(body)},
                               {QStringLiteral("contentType"), QString::fromLatin1(contentType)},
                               {QStringLiteral("remotePort"), req.remote_port}});

        const QByteArray action = service::Protocol::ActionOf(method, query, body);
        // The stall looks only at the action and the count, before --only is consulted. Example:
        // --stall-after 2 accepts two entries, and the third upload and every later one get status
        // 200 with an empty body and are never handled.
        if (s.stallAfter >= 0 && (action == "addTime" || action == "addExpense")
            && g_accepted.load() >= s.stallAfter) {
            if (s.delayMs > 0) {
                std::unique_lock<std::mutex> lock(g_stopMutex);
                // Waits out the delay but wakes at once on a stop.
                g_stopCv.wait_for(lock, std::chrono::milliseconds(s.delayMs), [] { return g_stopping; });
            }
            res.status = 200;
            res.set_content(std::string(), "text/xml; charset=UTF-8");
            return;
        }
        // The faults apply to every request when --only is not given, otherwise only to the listed
        // actions.
        const bool faulty = s.only.isEmpty() || s.only.contains(action);
        // With --stall-after the delay belongs to the stalled uploads alone.
        if (faulty && s.delayMs > 0 && s.stallAfter < 0) {
            std::unique_lock<std::mutex> lock(g_stopMutex);
            g_stopCv.wait_for(lock, std::chrono::milliseconds(s.delayMs), [] { return g_stopping; });
        }
        service::Reply reply;
        // Precedence is error page, then fixed reply, then garbage. Only a real reply goes through
        // the protocol, records an accepted entry and can be truncated.
        if (faulty && !s.errorPage.isEmpty()) {
            reply = service::Protocol::ErrorPage(s.errorPage);
        } else if (faulty && s.fixedReply) {
            // Keeps Reply's defaults, status 200 and XML content type.
            reply.body = *s.fixedReply;
        } else if (faulty && s.garbage) {
            reply = service::Protocol::Garbage();
        } else {
            service::Outcome outcome = protocol.handle(method, path, query, body, contentType);
            if (outcome.accepted) {
                AppendLine(s.receivedFile, outcome.entry);
                // Counted after the line is written, so the stall check sees only entries already
                // recorded.
                ++g_accepted;
            }
            reply = outcome.reply;
            if (faulty && s.truncate >= 0 && reply.body.size() > s.truncate)
                reply.body.truncate(s.truncate);
        }
        res.status = reply.status;
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    };
    // Every method reaches the handler, so handle answers anything but GET and POST with code 3.
    server->Get(".*", handler);
    server->Post(".*", handler);
    server->Put(".*", handler);
    server->Delete(".*", handler);
    server->Patch(".*", handler);
    server->Options(".*", handler);

    int port = s.port;
    if (port == 0) {
        // The chosen port is printed below so that a caller can read it.
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0)
            return Fail(QStringLiteral("cannot listen on 127.0.0.1"));
    } else if (!server->bind_to_port("127.0.0.1", port)) {
        return Fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
    }

    // These stdout lines give a caller the address, the endpoint, the certificate and each
    // account's name, password and full name.
    std::printf("listening %s://127.0.0.1:%d\n", s.plainHttp ? "http" : "https", port);
    std::printf("endpoint %s://127.0.0.1:%d/tarv/XMLServer\n", s.plainHttp ? "http" : "https", port);
    if (!s.plainHttp)
        std::printf("certificate %s\n", s.certFile.toLocal8Bit().constData());
    for (const service::Account &a : protocol.data().accounts)
        std::printf("account %s password %s (%s)\n", a.username.toLocal8Bit().constData(),
                    a.password.toLocal8Bit().constData(), a.fullname.toLocal8Bit().constData());
    // Flushed so that a reader on a pipe sees the lines before the first request.
    std::fflush(stdout);

    httplib::Server *raw = server.get();
    // Waits for SIGINT or SIGTERM, wakes any delayed handler and stops accepting. It then gives
    // the requests under way at most 500 × 10 ms = 5 seconds before ending the process.
    std::thread([raw, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        {
            std::lock_guard<std::mutex> lock(g_stopMutex);
            g_stopping = true;
        }
        g_stopCv.notify_all();
        raw->stop();
        // The server's own shutdown waits for every kept-alive connection to time out (seconds);
        // once the requests under way are answered there is nothing left to wait for.
        for (int i = 0; i < 500 && g_busy.load() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::fflush(stdout);
        // _Exit skips destructors and exit handlers, which is why stdout is flushed by hand just
        // before.
        std::_Exit(0);
    }).detach();

    // Blocks until stop() is called; false means listening failed.
    const bool listened = server->listen_after_bind();
    std::fflush(stdout);
    // The signal thread may still wait; leave without running the server's destructor under it.
    std::_Exit(listened || g_stopping ? 0 : 1);
}
