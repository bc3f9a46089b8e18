#pragma once

#include "print/devices/tests/PdfTestTools.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <stdexcept>

namespace pdftest {

// Certificates made by openssl for the tests: a CA, a signer it issued (PEM with key, DER, PKCS#12 with
// the password "tajne"), a certificate whose key usage does not allow signing, and a PEM pairing the
// signer's certificate with another key. The store folder holds the signer's and the CA's PKCS#12 files.
class TTestCertificates {
public:
    explicit TTestCertificates(const QString& folder) : FFolder(folder)
    {
        QDir().mkpath(Store());
        Openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", File("ca.key"), "-out", File("ca.pem"),
                 "-days", "30", "-subj", "/CN=Test CA/O=Varnholt"});
        Issue("signer", "/CN=Jan Kowalski/O=Varnholt", "keyUsage=digitalSignature,nonRepudiation");
        Issue("cakeys", "/CN=Only Certificates", "keyUsage=keyCertSign");
        Openssl({"x509", "-in", File("signer.pem"), "-outform", "DER", "-out", File("signer.der")});
        Openssl({"pkcs12", "-export", "-inkey", File("signer.key"), "-in", File("signer.pem"), "-certfile",
                 File("ca.pem"), "-out", File("signer.pfx"), "-passout", "pass:tajne"});
        Openssl({"pkcs12", "-export", "-inkey", File("signer.key"), "-in", File("signer.pem"), "-out",
                 Store() + "/signer.p12", "-passout", "pass:"});
        Openssl({"pkcs12", "-export", "-inkey", File("ca.key"), "-in", File("ca.pem"), "-out", Store() + "/ca.p12",
                 "-passout", "pass:"});
        Join({"signer.pem", "signer.key"}, "signer-with-key.pem");
        Join({"signer.pem", "cakeys.key"}, "wrong-key.pem");
        QFile garbage(File("garbage.pfx"));
        garbage.open(QIODevice::WriteOnly);
        garbage.write("not a certificate at all");
    }

    QString File(const QString& name) const { return FFolder + QLatin1Char('/') + name; }
    QString Store() const { return File(QStringLiteral("store")); }

private:
    void Issue(const QString& name, const QString& subject, const QString& usage)
    {
        QFile ext(File(name + ".ext"));
        ext.open(QIODevice::WriteOnly);
        ext.write(usage.toUtf8() + '\n');
        ext.close();
        Openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", File(name + ".key"), "-out", File(name + ".csr"),
                 "-subj", subject});
        Openssl({"x509", "-req", "-in", File(name + ".csr"), "-CA", File("ca.pem"), "-CAkey", File("ca.key"),
                 "-CAcreateserial", "-out", File(name + ".pem"), "-days", "30", "-extfile", File(name + ".ext")});
    }

    void Join(const QStringList& parts, const QString& name) const
    {
        QFile out(File(name));
        out.open(QIODevice::WriteOnly);
        for (const QString& part : parts) {
            QFile in(File(part));
            in.open(QIODevice::ReadOnly);
            out.write(in.readAll());
        }
    }

    static void Openssl(const QStringList& arguments)
    {
        const TToolRun run = RunTool(QStringLiteral("openssl"), arguments);
        if (run.ExitCode != 0)
            throw std::runtime_error(("openssl " + arguments.join(' ') + ": " + run.Err).toStdString());
    }

    QString FFolder;
};

// A suite whose tests share one set of test certificates, made once before its first test: openssl takes
// seconds for them.
class TCertificatesSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Dir = new vhtest::TempDir;
        Certs = new TTestCertificates(Dir->Path());
    }
    static void TearDownTestSuite()
    {
        delete Certs;
        Certs = nullptr;
        delete Dir;
        Dir = nullptr;
    }

    static inline vhtest::TempDir* Dir = nullptr;
    static inline TTestCertificates* Certs = nullptr;
};

} // namespace pdftest
