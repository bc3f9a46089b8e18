#pragma once

#include "foundation/settings/propSaver.h"
#include "windows/edit/formaEDYCJA.h"
#include "windows/statements/RejOperZest.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QShowEvent;

// The settings saver of a statement window; it keeps nothing beyond the base saver.
class TpropSaverZestawienie : public TpropSaver {
    Q_OBJECT

public:
    using TpropSaver::TpropSaver;
};

// The base of statement windows: the user's right to the statement, the window's settings and the
// statement's operation log. Descendants add their parameter controls and their work around the OK button.
class TfRE_formaZestawienie : public TformaEDYCJA {
    Q_OBJECT

public:
    // AWindowId is the statement's id, known before the right is checked: without the right (action 0) the
    // no-access window is shown and the construction ends in a silent abort.
    explicit TfRE_formaZestawienie(QWidget* AOwner = nullptr, int32_t AWindowId = 0);
    ~TfRE_formaZestawienie() override;

    virtual int32_t GetWindowId() const { return FWindowId; }
    void SetWindowId(int32_t Value) { FWindowId = Value; }
    int32_t UserId() const { return FUserId; }
    void SetUserId(int32_t Value) { FUserId = Value; }
    const QString& StoreDirectory() const { return FStoreDirectory; }
    void SetStoreDirectory(const QString& Value) { FStoreDirectory = Value; }
    TpropSaver* PropSaver() const { return FPropSaver; }

    // Loads the window's settings through its saver, made on first use.
    virtual void OdczytajOkno();
    // Saves them; a failure gives "Błąd zapisu ustawień okna".
    virtual void ZapiszOkno();
    void BBzapiszClick(QObject* Sender) override;
    // Calls ZestawienieOnShow with the window when it is set.
    void FormShow();

    std::unique_ptr<TRejOperZest> RejOperZest;

protected:
    void showEvent(QShowEvent* event) override;

    int32_t FWindowId = 0;
    int32_t FUserId = 0;
    QString FStoreDirectory;
    // Owned by the window.
    TpropSaver* FPropSaver = nullptr;
};

// Told of every statement window being shown; unset in this system.
extern std::function<void(TfRE_formaZestawienie* AWindow)> ZestawienieOnShow;
