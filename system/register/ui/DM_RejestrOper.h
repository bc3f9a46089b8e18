#pragma once

#include "windows/edit/REDmEdycja.h"

#include <cstdint>
#include <memory>

class TfRejestrOperEd;
class TvhDatabase;
class TvhQuery;

// The register viewer's edit data module: one entry read by its id and shown in the detail window.
// The register cannot be edited.
class TDMrejestrOper : public TREDmEdycja {
    Q_OBJECT

public:
    // Bound to the system database until moved.
    explicit TDMrejestrOper(QObject* AOwner = nullptr);
    ~TDMrejestrOper() override;

    bool ObsKl(Global::Tklawisz AKl, int32_t& Id) override;
    // Shows the entry in the detail window.
    void ObsKlHis(int64_t Id_RejestrOper);
    // Moves the module to another database.
    void SetCurrDatabase(TvhDatabase* value);

    TvhQuery* QRejestrOper() const { return FQRejestrOper.get(); }
    TfRejestrOperEd* fRejestrOperEd() const { return FRejestrOperEd.get(); }

private:
    std::unique_ptr<TvhQuery> FQRejestrOper;
    std::unique_ptr<TfRejestrOperEd> FRejestrOperEd;
};
