#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class TvhQuery;

// Brings a connected company database up to what the program expects: a numbered series of patches,
// each guarded by a mark the patch itself leaves, so it runs once per database; patch 17 records the
// connection on every run.
class TSystemUtils : public QObject {
    Q_OBJECT

public:
    explicit TSystemUtils(QObject* AOwner = nullptr);
    ~TSystemUtils() override;

    void Run(bool ACheckVersion);
    void SetOnUserChange(std::function<void(QObject*)> event) { FOnUserChange = std::move(event); }

    static constexpr int32_t LiczbaPoprawek = 22;

private:
    void RunPatches();
    bool PatchApplies(int32_t n) const;
    void RunPatch(int32_t n);
    // True when the test statement returns no row.
    bool BrakWierszy(const QString& test);
    // Runs the statements in a transaction of their own on the company database; with retaining the
    // transaction is commit-retained between them (DDL needs it).
    static void Wykonaj(const QStringList& statements, bool retaining);

    void Poprawka3();
    void Poprawka5();
    void Poprawka7();
    void Poprawka9();
    void Poprawka11();
    void Poprawka12();
    void Poprawka13();
    void Poprawka14();
    void Poprawka15();
    void Poprawka16();
    static void Poprawka17();
    void Poprawka18();
    void Poprawka19();
    static void Poprawka21();
    void Poprawka22();

    bool FCheckVersion = false;
    TvhQuery* FQrFirma1;
    TvhQuery* FQrFirma2;
    TvhQuery* FQrSystem1;
    TvhQuery* FQrSystem2;
    std::function<void(QObject*)> FOnUserChange;
};

// Makes the session's company connect run the start-up patches.
void ZainstalujPoprawkiStartowe();
