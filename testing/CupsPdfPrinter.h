#pragma once

#include "testing/FirebirdFixture.h"

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace vhtest {

// The virtual PDF printer of CUPS (cups-pdf) that print tests print on. Make starts the scheduler and
// adds the printer through scripts/start-cups.sh when it is not installed yet.
class CupsPdfPrinter {
public:
    static QString Name() { return QStringLiteral("TalvoRB_PDF"); }
    // False with the reason when CUPS or cups-pdf cannot be had here.
    static bool Make(QString& whyNot);
    // The PDF files cups-pdf has written for this user so far.
    static QStringList Outputs();
    // Waits for a PDF that is not among `before`, whose file name holds `titlePart` (cups-pdf names the
    // file after the job title), and returns its text (pdftotext -layout); empty when none arrived in time.
    static QString WaitForNewOutput(const QStringList& before, const QString& titlePart = QString(), int timeoutMs = 60000);
    // The raw queue "TalvoRB_Raw" sends to one loopback port: a test that listens there holds this lock
    // while it does, since the test programs run side by side.
    static std::unique_ptr<QLockFile> LockRawQueue();
};

} // namespace vhtest

// Ends the test when the PDF printer cannot be had: it fails under CI and is skipped elsewhere.
#define VH_CUPS_PDF_PRINTER()                                                                        \
    do {                                                                                             \
        QString cupsWhyNot;                                                                          \
        if (!vhtest::CupsPdfPrinter::Make(cupsWhyNot)) {                                             \
            if (vhtest::InCI())                                                                      \
                FAIL() << "CUPS PDF printer needed: " << cupsWhyNot.toStdString();                   \
            GTEST_SKIP() << "CUPS PDF printer not available: " << cupsWhyNot.toStdString();          \
        }                                                                                            \
    } while (false)
