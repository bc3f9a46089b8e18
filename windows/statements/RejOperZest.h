#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The kind of a statement, which decides the place code its log entries carry in the register.
enum TRejOperZestTyp : uint8_t { roztInne, roztGM, roztFK, roztRR, roztST, roztWP };

// The operation log of a statement: a "Start: " and a "Koniec: " entry in the company operation register.
// A log freed while started writes its "Koniec: " entry, so every started statement is closed in the register.
class TRejOperZest {
public:
    explicit TRejOperZest(TRejOperZestTyp ARejOperZestTyp);
    ~TRejOperZest();
    TRejOperZest(const TRejOperZest&) = delete;
    TRejOperZest& operator=(const TRejOperZest&) = delete;

    static constexpr int MaxOpis = 2048;

    bool IsStarted() const { return FIsStarted; }
    int32_t WindowID_Zest() const { return FWindowID_Zest; }
    TRejOperZestTyp RejOperZestTyp() const { return FRejOperZestTyp; }

    void StartZest(TRejOperZestTyp ARejOperZestTyp, int32_t AWindowID_Zest, const QString& AOpisZest);
    void EndZest(const QString& AOpisZest);
    // The non-empty texts, in order, joined by ";".
    static QString MakeMultiOpis(const QStringList& AStrArray);
    // The register's place code of a kind.
    static int32_t Gdzie(TRejOperZestTyp ARejOperZestTyp);

private:
    // Writes the text, cut to MaxOpis characters, into the company register; false when it is not written.
    bool ZapiszOperacje(const QString& AOpis) const;

    bool FIsStarted = false;
    int32_t FWindowID_Zest = 0;
    TRejOperZestTyp FRejOperZestTyp;
};
