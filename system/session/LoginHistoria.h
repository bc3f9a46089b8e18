#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class TvhDatabase;
class TvhTransaction;
namespace systemdb {
class TQLOGOWANIE;
}

// The station's first IPv4 address as dotted text; empty when it has none.
QString PobierzAdresIP();

// The login history: one LOGOWANIE row per login, status 1 and locked by its own transaction while the
// user works, status 2 once the user logs out or changes. The system data module sets the station and
// then the user through the two properties.
class TLoginHistoria : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Id_Uzytkownik READ AktUser WRITE SetAktUser)
    Q_PROPERTY(int Id_Stanowiska READ AktStanowiskoId WRITE SetAktStanowiskoId)

public:
    explicit TLoginHistoria(TvhDatabase* ASystemDatabase, QObject* AOwner = nullptr);
    ~TLoginHistoria() override;

    int32_t AktUser() const { return FAktUser; }
    // Closes the open row and opens one for the new user (none for 0).
    void SetAktUser(int32_t value);
    int32_t AktStanowiskoId() const { return FAktStanowiskoId; }
    void SetAktStanowiskoId(int32_t value) { FAktStanowiskoId = value; }
    // The open row; 0 when none is.
    int32_t ID_Logowanie() const { return FID_Logowanie; }

private:
    void Otworz(int32_t AUser);
    void Zamknij();

    std::unique_ptr<TvhTransaction> FTransactionLogin;
    std::unique_ptr<systemdb::TQLOGOWANIE> FQLogow;
    int32_t FAktUser = 0;
    int32_t FID_Logowanie = 0;
    int32_t FAktStanowiskoId = 0;
};

// Makes the system data module keep the login history while the system database is connected.
void ZainstalujHistorieLogowan();
