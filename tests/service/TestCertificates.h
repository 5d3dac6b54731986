#pragma once
// Certificates made with openssl for the refusals of an HTTPS client: an authority the test
// trusts, and server certificates for 127.0.0.1 that it signed (good, expired, for another host)
// or that nobody trusted signed.
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsvc {

struct TestCertificates {
    QString dir;
    QString ca;   // the authority's certificate: the file to trust
    // A certificate and its key, by name: "good", "expired", "otherhost", "stranger".
    QString cert(const QString &name) const { return dir + u'/' + name + QStringLiteral(".pem"); }
    QString key() const { return dir + QStringLiteral("/srv.key"); }
    QString strangerKey() const { return dir + QStringLiteral("/stranger.key"); }
    QString error;   // what openssl said when making them failed

    bool make()
    {
        dir = testenv::MakeTempDir(QStringLiteral("certs"));
        ca = dir + QStringLiteral("/ca.pem");
        const auto write = [&](const QString &name, const QByteArray &text) {
            QFile f(dir + u'/' + name);
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        if (!write(QStringLiteral("ip.ext"), "subjectAltName=IP:127.0.0.1\n")
            || !write(QStringLiteral("host.ext"), "subjectAltName=DNS:other.example\n"))
            return false;
        const QString d = dir + u'/';
        const QList<QStringList> steps{
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "ca.key", "-out", ca, "-days", "30", "-subj", "/CN=Test authority"},
            {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", key(), "-out", d + "srv.csr", "-subj", "/CN=127.0.0.1"},
            {"x509", "-req", "-in", d + "srv.csr", "-CA", ca, "-CAkey", d + "ca.key", "-CAcreateserial", "-out", cert("good"), "-days", "30", "-extfile", d + "ip.ext"},
            // Valid until yesterday.
            {"x509", "-req", "-in", d + "srv.csr", "-CA", ca, "-CAkey", d + "ca.key", "-CAcreateserial", "-out", cert("expired"), "-days", "-1", "-extfile", d + "ip.ext"},
            {"x509", "-req", "-in", d + "srv.csr", "-CA", ca, "-CAkey", d + "ca.key", "-CAcreateserial", "-out", cert("otherhost"), "-days", "30", "-extfile", d + "host.ext"},
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", strangerKey(), "-out", cert("stranger"), "-days", "30", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
        };
        for (const QStringList &args : steps) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral("openssl"), args);
            if (!p.waitForFinished(60000) || p.exitCode() != 0) {
                error = args.join(u' ') + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
                return false;
            }
        }
        return true;
    }
    // The options that make the reference service serve a certificate by name.
    QStringList serve(const QString &name) const
    {
        return {QStringLiteral("--cert"), cert(name), QStringLiteral("--key"), name == u"stranger" ? strangerKey() : key()};
    }
};

} // namespace testsvc
