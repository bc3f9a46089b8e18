#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// What the unzip routines report for one entry.
struct TUnzipReport {
    QString FileName;
    int64_t Size = 0;
    int64_t CompressedSize = 0;
};

// The progress callback (code 0 for an entry listed or extracted) and the overwrite question (true:
// replace the existing file; without a question an existing file is replaced).
using TUnzipReportProc = std::function<void(int32_t aKod, const TUnzipReport& aRaport)>;
using TUnzipQuestionProc = std::function<bool(const QString& aNazwaPliku)>;

// The ZIP extraction routines with their result codes (negative on failure) and Polish error texts.
// Entries whose names would leave the target folder ("..", absolute paths) are refused as a whole
// archive before anything is written.
class TUnzipInt {
public:
    static constexpr int32_t ZlyParametr = -500;

    // The number of entries extracted, or an error code.
    int32_t Unzip();
    // The number of entries listed through the progress callback, or an error code.
    int32_t View();
    // The uncompressed size of the matching entries, or an error code; the compressed size is kept.
    int64_t Size();
    int64_t CompressedSize() const { return CompSize; }

    void SetFileName(const QString& value) { FName = value; }
    void SetDirectoryName(const QString& value) { FDir = value; }
    void SetFileSpecs(const QString& value) { FSpec = value; }
    void SetReportProc(const TUnzipReportProc& value) { FReport = value; }
    void SetQuestionProc(const TUnzipQuestionProc& value) { FQuestion = value; }

    // The Polish text of an error code; other codes leave aTekst as it is.
    static void UnzipErrorText(int32_t aKod, QString& aTekst);

private:
    QString FName;
    QString FDir;
    QString FSpec = QStringLiteral("*.*");
    TUnzipReportProc FReport;
    TUnzipQuestionProc FQuestion;
    int64_t CompSize = 0;
};
