/*
 * Edits one dated value in two ways: the date is bound to the module's query through a data
 * source, while the value is copied by hand. DmEdycjaAssigned attaches the query, BeforeRun loads
 * WARTOSC into a number edit or a combo box laid over the same place, and BeforePostDane writes it
 * back. When the module is not a TDMParamNaDateWart, the three steps do only the base class's
 * part.
 */
#include "system/documents/ui/fParamNaDateWartEd.h"

#include "controls/edits/DBDateEdit.h"
#include "controls/edits/QEdit.h"
#include "database/vhFields.h"
#include "platform/data/DataSource.h"
#include "system/documents/ui/DMParamNaDateWart.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "tables/generated/circulation-crm-service-settings.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

namespace {

constexpr int32_t ParamKpir = 2269;
constexpr int32_t ParamRyczalt = 2281;

} // namespace

TfParamNaDateWartEd::TfParamNaDateWartEd(QWidget* AOwner)
    : TformaEDYCJAv2(AOwner), FDefDokIParametryNaDate(std::make_unique<TDefDokIParametryNaDate>())
{
    FDefDokIParametryNaDate->CreateParameters();
    DS_ParamNaDateWart = new TDataSource(this);
    auto* lWartosc = new QLabel(QStringLiteral("Wartość"), Pedycja);
    lWartosc->setGeometry(12, 16, 90, 21);
    DBE_Wartosc = new TQEdit(Pedycja);
    DBE_Wartosc->setObjectName(QStringLiteral("DBE_Wartosc"));
    DBE_Wartosc->Settypdanych(TINTEGER);
    DBE_Wartosc->setGeometry(108, 16, 120, 21);
    CB_Wartosc = new QComboBox(Pedycja);
    CB_Wartosc->setObjectName(QStringLiteral("CB_Wartosc"));
    CB_Wartosc->setGeometry(108, 16, 360, 21);
    CB_Wartosc->hide();
    auto* lOd = new QLabel(QStringLiteral("Obowiązuje od"), Pedycja);
    lOd->setGeometry(12, 52, 90, 21);
    DBDateEdit1 = new TDBDateEdit(Pedycja);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setGeometry(108, 52, 120, 21);
    DBDateEdit1->SetDataField(QStringLiteral("DATAOBOWIAZYWANIA"));
    DBDateEdit1->SetDataSource(DS_ParamNaDateWart);
    Pedycja->setFixedHeight(90);
}

TfParamNaDateWartEd::~TfParamNaDateWartEd()
{
    // The link is cut while both objects still exist; the data source is a child of the form and
    // is deleted only later, by the base destructor.
    DBDateEdit1->SetDataSource(nullptr);
}

TDMParamNaDateWart* TfParamNaDateWartEd::Modul() const { return qobject_cast<TDMParamNaDateWart*>(GetDmEdycja()); }

void TfParamNaDateWartEd::DmEdycjaAssigned()
{
    TformaEDYCJAv2::DmEdycjaAssigned();
    if (TDMParamNaDateWart* modul = Modul())
        DS_ParamNaDateWart->SetDataSet(modul->QParamNaDateWart());
}

void TfParamNaDateWartEd::BeforeRun()
{
    TformaEDYCJAv2::BeforeRun();
    TDMParamNaDateWart* modul = Modul();
    if (!modul)
        return;
    const int32_t nr = modul->NrParam();
    const int32_t rodzaj = modul->RodzajPola();
    const int32_t wartosc = modul->QParamNaDateWart()->WARTOSC->AsInteger();
    // The number edit is loaded even when the list will cover it, because BeforePostDane falls
    // back on it when the list has no selection.
    DBE_Wartosc->SetValue(wartosc);
    const TOpisParam* opis = FDefDokIParametryNaDate->listaOpisParam.GetOpisParam(nr, rodzaj);
    const bool lista = opis && opis->ListaWartParam.Count() > 0;
    DBE_Wartosc->setVisible(!lista);
    CB_Wartosc->setVisible(lista);
    if (lista) {
        CB_Wartosc->clear();
        for (const TWartParam& value : FDefDokIParametryNaDate->LoadOpisWart(nr, rodzaj, modul->ID_DEFDOK()))
            CB_Wartosc->addItem(value.OPIS, value.WARTOSC);
        // Each entry is selected in turn until its data equals the stored value: with data 0, 1, 2
        // and a stored 1 the loop stops at index 1.
        for (int i = 0; i < CB_Wartosc->count(); ++i) {
            CB_Wartosc->setCurrentIndex(i);
            if (CB_Wartosc->itemData(i).toInt() == wartosc)
                break;
        }
    }
    if (nr == ParamKpir || nr == ParamRyczalt) {
        DBDateEdit1->SetMinDate(nr == ParamKpir ? modul->MinDataDlaParamKpir() : modul->MinDataDlaParamRyczalt());
        DBDateEdit1->SetCheckMinDate(true);
    }
}

void TfParamNaDateWartEd::BeforePostDane()
{
    TformaEDYCJAv2::BeforePostDane();
    TDMParamNaDateWart* modul = Modul();
    if (!modul)
        return;
    // isHidden reports the explicit hide or show made in BeforeRun, whereas isVisible would also
    // depend on the parent windows being shown. An empty list has index -1, so the number loaded
    // earlier is kept.
    if (!CB_Wartosc->isHidden() && CB_Wartosc->currentIndex() >= 0)
        DBE_Wartosc->SetValue(CB_Wartosc->currentData().toInt());
    modul->QParamNaDateWart()->WARTOSC->SetAsInteger(DBE_Wartosc->Value().toInt());
}
