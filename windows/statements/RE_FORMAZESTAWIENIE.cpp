/*
 * Sets up the common part of a statement window: it checks the right, loads the settings through a
 * saver and creates the operation log. The OK button saves the settings, and each show event calls
 * the global hook if one is set.
 */
#include "windows/statements/RE_FORMAZESTAWIENIE.h"

#include "foundation/forms/WindowRights.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "windows/main/fRE_MNU.h"

#include <QApplication>

std::function<void(TfRE_formaZestawienie* AWindow)> ZestawienieOnShow;

namespace {

// Holds back the painting of the program's main window (the ERP's menu window) while the statement window is
// set up.
auto MainWindowPaintLock()
{
    TfRE_MNU* locked = nullptr;
    // Only a window that still accepts updates is locked, so a lock held elsewhere is not lifted
    // early by this one.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TfRE_MNU*>(widget); main != nullptr && main->updatesEnabled()) {
            locked = main;
            locked->setUpdatesEnabled(false);
            break;
        }
    return TFinally([locked] {
        if (locked != nullptr)
            locked->setUpdatesEnabled(true);
    });
}

} // namespace

TfRE_formaZestawienie::TfRE_formaZestawienie(QWidget* AOwner, int32_t AWindowId)
    : TformaEDYCJA(AOwner), FWindowId(AWindowId)
{
    setWindowTitle(QStringLiteral("fRE_formaZestawienie"));
    resize(472, 277);
    BBzapisz->setText(QStringLiteral("&Ok"));
    // During construction the virtual calls, here and to OdczytajOkno below, reach this class's
    // versions and not a descendant's override.
    if (!WindowRights::JestPrawo(GetWindowId(), 0, true))
        Abort();
    {
        Global::TKlepsydraScope klepsydra;
        const auto lock = MainWindowPaintLock();
        FUserId = zg_UstawieniaUserId;
        FStoreDirectory = zg_UstawieniaKatalog;
        OdczytajOkno();
    }
    RejOperZest = std::make_unique<TRejOperZest>(roztGM);
}

TfRE_formaZestawienie::~TfRE_formaZestawienie() = default;

void TfRE_formaZestawienie::OdczytajOkno()
{
    if (FPropSaver == nullptr)
        FPropSaver = new TpropSaverZestawienie(this);
    // The target and ids are handed over on every call, since the saver keeps its own copies; they
    // must be in place before loading runs the setters.
    FPropSaver->SavedClass = this;
    FPropSaver->SetWindowID(FWindowId);
    FPropSaver->SetUserId(FUserId);
    FPropSaver->SetDirectory(FStoreDirectory);
    FPropSaver->LoadFromFile(QStringLiteral("okna"));
}

void TfRE_formaZestawienie::ZapiszOkno()
{
    // A failed write has already been reported by the saver, so this message follows it; with an
    // id or folder missing, this is the only one.
    if (FPropSaver == nullptr || !FPropSaver->SaveToFile())
        BladOk(QStringLiteral("Błąd zapisu ustawień okna"), 100);
}

void TfRE_formaZestawienie::BBzapiszClick(QObject*)
{
    ZapiszOkno();
}

void TfRE_formaZestawienie::FormShow()
{
    if (ZestawienieOnShow)
        ZestawienieOnShow(this);
}

void TfRE_formaZestawienie::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    FormShow();
}
