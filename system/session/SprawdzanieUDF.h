#pragma once

#include <QString>
#include <cstdint>

class TvhTransaction;

enum TFBServerKind : uint8_t { fbskLocal = 0, fbskRemote = 1 };

// The server-side function library (it exports GETVER) and where the database server runs.
class TCheckingVersionUdfLibrary {
public:
    // An empty file name reads the installation's location file beside the executable.
    explicit TCheckingVersionUdfLibrary(const QString& APlikLokalizacji = QString());

    // "NOT_REGISTERED" without GETVER, "0" when it cannot be called, else its answer. Without a
    // transaction a private system connection is used.
    QString GetCurrentUDFVersion(TvhTransaction* aTransaction);
    TFBServerKind GetFBServerKind();
    // The library folder of the local server's installation ("UDF/" under it); the user picks the server
    // folder (WybierzKatalogSerwera) when no installation is found. Empty when nobody picked one.
    QString GetFireBird_UDFDir();
    // True without GETVER; otherwise true only for that version.
    bool UdfVersionOK(const QString& aUdfVersionAvailable);

private:
    QString FPlikLokalizacji;
};

// True when the library is not registered or answers "1"; otherwise false, told to the user with
// WithMessage.
bool SprawdzWersjeUDF(TvhTransaction* aTransaction, bool WithMessage);
