/*
 * Shared scaffolding for the benchmark programs. BenchApp switches the designed pauses off and
 * defaults the Qt platform to offscreen. It then installs the main frame, runs the Google
 * Benchmark registrations and closes the database when it goes. BenchService writes the accounts
 * to a data file, starts the reference service and points the HTTP layer at the address and
 * certificate the service announces; its destructor stops the process. StoreBenchCredentials and
 * CloseDatabase set and clear the run-wide crypto, credentials and database.
 */
#include "bench/BenchSupport.h"

#include "base/CCrypto.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "frame/frmMain.h"
#include "platform/dao/dao.h"
#include "platform/http/XmlHttpRequest.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench {

namespace {

// Creation and the downloads pause once per progress step; the benchmarks measure the work alone.
bool PrepareEnvironment()
{
    modMain::SetPauseLength({true, {}});
    // Set only when unset, so a platform the caller chose stands; the true result just initialises
    // m_prepared.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
}

} // namespace

BenchApp::BenchApp(int &argc, char **argv)
    : m_argc(argc), m_argv(argv), m_prepared(PrepareEnvironment()), m_app(argc, argv)
{
    frmMain::InstallAsFrame();
}

BenchApp::~BenchApp()
{
    CloseDatabase();
}

void BenchApp::UseAsProgramDir()
{
    modMain::SetProgramFolder(m_dir.path());
}

void BenchApp::Run()
{
    benchmark::Initialize(&m_argc, m_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

BenchService::~BenchService()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Waits up to five seconds for the process to end after the request.
    m_process.waitForFinished(5000);
}

bool BenchService::Start(BenchApp &app, const QByteArray &accounts)
{
    const QString data = app.Path(QStringLiteral("bench.json"));
    QFile f(data);
    if (!f.open(QIODevice::WriteOnly) || f.write(accounts) < 0) {
        std::fprintf(stderr, "the service's data file could not be written\n");
        return false;
    }
    f.close();
    const QString serviceDir = app.Path(QStringLiteral("service"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 leaves the choice of port to the service; the address it really uses comes from its
    // first line of output.
    m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tarvelo-service"),
                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data,
                     QStringLiteral("--data-dir"), serviceDir});
    if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(15000)) {
        std::fprintf(stderr, "the reference service did not start\n");
        return false;
    }
    const QString first = QString::fromUtf8(m_process.readLine()).trimmed();
    const auto m = QRegularExpression(QStringLiteral("^listening (https://127\\.0\\.0\\.1:\\d+)$")).match(first);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "unexpected first line of the service: %s\n", qPrintable(first));
        return false;
    }
    modHttp::SetServiceAddress(m.captured(1));
    http::SetCaFile(serviceDir + QStringLiteral("/cert.pem"));
    return true;
}

void StoreBenchCredentials()
{
    modMain::Crypto = std::make_unique<CCrypto>();
    modMain::StoredUserName = modMain::Crypto->Encrypt(QStringLiteral("bench"), CryptoPassPhrase, false, CCrypto::TypeRC2);
    // The same encrypted text serves as both user name and password.
    modMain::StoredPassword = modMain::StoredUserName;
}

void CloseDatabase()
{
    if (modMain::DB)
        modMain::DB->Close();
    modMain::DB.reset();
}

} // namespace bench
