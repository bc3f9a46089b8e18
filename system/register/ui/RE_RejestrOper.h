#pragma once

#include "foundation/system/biblStr.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include <QString>
#include <cstdint>
#include <memory>

class TDMrejestrOper;

// Administrators may browse the register; in a firm with parameter 2043 set to 1 the window's rights
// decide instead. A refusal is told to the user.
bool DostepDoRejestruOper(biblStr::TRodzajBazyOkna ARodzajBazy, const std::function<bool()>& APrawoOkna);

// Fills the windows' hook of the register of one row with this window, over the database the caller names.
void ZainstalujRejestrOper();

// "Rejestr operacji": the register entries of one record, optionally narrowed to the caller's windows
// and register sources; an edit key shows the current entry.
class TfRE_RejestrOper : public TfRE_formaBazyProsta {
    Q_OBJECT

public:
    explicit TfRE_RejestrOper(QWidget* AOwner = nullptr);
    ~TfRE_RejestrOper() override;

    void Mcreate(biblStr::TRodzajBazyOkna ARodzajBazyOkna, int32_t AWindowId, int64_t ARowId, bool Dictionary,
                 const QString& AZrodla);
    void McreateZWieluOkien(biblStr::TRodzajBazyOkna ARodzajBazyOkna, int32_t AWindowId, const QString& AWindowsIds,
                            int64_t ARowId, bool Dictionary, const QString& AZrodla);
    // Shows the list modally when the access check passes.
    bool Run();
    bool WywolajEdycje(Global::Tklawisz Key) override;

    TDMrejestrOper* DMrejestrOper() const { return FDMrejestrOper.get(); }
    int32_t FRO_WindowId = 0;
    int64_t FRO_RowId = 0;

protected:
    // The register cannot be changed: the add, edit and delete keys do nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Utworz(biblStr::TRodzajBazyOkna ARodzajBazyOkna, int32_t AWindowId, const QString& AWindowsIds, int64_t ARowId,
                bool Dictionary, const QString& AZrodla);

    biblStr::TRodzajBazyOkna FRodzajBazy = biblStr::rboFirma;
    std::unique_ptr<TDMrejestrOper> FDMrejestrOper;
};
