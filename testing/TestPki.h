#pragma once

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vhtest {

// A test PKI made by the openssl program in a folder, with RSA keys of 1024 bits that are quick to make:
// a CA ("ca/ca.pem") and signers it issued, each as
// "<name>.pem" with "<name>.key". The store folder ("store/") holds the PKCS#12 files (no password) of
//   signer  - digital signature and non-repudiation, valid for 30 days;
//   plain   - digital signature only;
//   nousage - no key-usage extension;
//   expired - non-repudiation, valid in 2020 only;
// and "nokey.pem", the certificate of a signer with non-repudiation without its key. "stranger" is a
// signer with non-repudiation issued by a CA that the CA folder does not hold. Throws std::runtime_error
// when openssl fails.
class TestPki {
public:
    explicit TestPki(const QString& folder);

    QString File(const QString& name) const { return FFolder + QLatin1Char('/') + name; }
    QString Store() const { return File(QStringLiteral("store")); }
    QString CaFolder() const { return File(QStringLiteral("ca")); }
    QString CaPem() const { return File(QStringLiteral("ca/ca.pem")); }

    // xmlsec1's verdict on a signed XML file, with the CA as the only trusted certificate and "Id" as the
    // id attribute of ds:Object and xades:SignedProperties.
    bool XmlsecVerifies(const QString& path, QByteArray* output = nullptr) const;
    // openssl's verdict on DER PKCS#7 signed data, with the CA trusted; the content goes to contentPath.
    bool CmsVerifies(const QString& path, const QString& contentPath, QByteArray* output = nullptr) const;

    // Runs a program; its exit code and its standard output and error together.
    static int Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

private:
    void Openssl(const QStringList& arguments) const;
    void Issue(const QString& name, const QString& usage, const QString& ca, bool expired = false) const;
    void Export(const QString& name) const;

    QString FFolder;
};

// A test suite sharing one test PKI in a temporary folder, made once before its first test: openssl takes
// seconds for it.
class TestPkiSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static inline TempDir* FDir = nullptr;
    static inline TestPki* FPki = nullptr;
};

} // namespace vhtest
