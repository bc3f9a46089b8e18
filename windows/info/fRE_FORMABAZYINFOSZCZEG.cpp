#include "windows/info/fRE_FORMABAZYINFOSZCZEG.h"

#include "controls/pages/vhXPageControl.h"
#include "database/joinMaker.h"
#include "database/vhQuery.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSource.h"
#include "platform/data/Params.h"
#include "windows/info/DBfieldsInfo.h"
#include "windows/info/QueryFieldsWnd.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QTimer>

TfRE_FORMABAZYINFOSZCZEG::TfRE_FORMABAZYINFOSZCZEG(QWidget* AOwner)
    : TfRE_FORMABAZYINFO(AOwner), FQDetails(std::make_unique<TvhQuery>())
{
    FPC_dodinfo = new TvhXPageControl(P_dodInfo());
    FPC_dodinfo->setObjectName(QStringLiteral("PC_dodinfo"));
    FPC_dodinfo->setTabPosition(QTabWidget::South);
    P_dodInfo()->layout()->addWidget(FPC_dodinfo);
    FTS_details = new QWidget;
    FTS_details->setObjectName(QStringLiteral("TS_details"));
    auto* layout = new QVBoxLayout(FTS_details);
    layout->setContentsMargins(0, 0, 0, 3);
    FDBFI_details = new TDBfieldsInfo(FTS_details);
    FDBFI_details->setObjectName(QStringLiteral("DBFI_details"));
    layout->addWidget(FDBFI_details);
    FPC_dodinfo->addTab(FTS_details, QStringLiteral("Szczegóły"));
    FDS_details = new TDataSource(this);
    FDS_details->SetDataSet(FQDetails.get());
    FDBFI_details->SetDataSource(FDS_details);
    FDBFI_details->OnAcceptField = [this](const QString& FieldName, bool& Accept) {
        Accept = AkceptujKolumne(FDBFI_details, FieldName);
    };
    FTdetails = new QTimer(this);
    FTdetails->setObjectName(QStringLiteral("Tdetails"));
    FTdetails->setInterval(500);
    FTdetails->setSingleShot(true);
    connect(FTdetails, &QTimer::timeout, this, [this] { TdetailsTimer(); });
    DS_main()->OnDataChange = [this](TDataSource*, TField*) { DS_mainDataChange(); };
    AW_KolumnyDisp->setText(QStringLiteral("Kolumny w tabeli"));
    AW_KolumnySzczeg = new QAction(QStringLiteral("Kolumny w szczegółach"), this);
    AW_KolumnySzczeg->setObjectName(QStringLiteral("AW_KolumnySzczeg"));
    AW_KolumnySzczeg->setVisible(false);
    connect(AW_KolumnySzczeg, &QAction::triggered, this, [this] { KolumnySzczeg(); });
    PM_dodInfo()->addSeparator();
    PM_dodInfo()->addAction(AW_KolumnySzczeg);
    connect(AW_SzczLewa, &QAction::triggered, this, [this] { StartDetailsTimer(); });
    connect(AW_SzczDol, &QAction::triggered, this, [this] { StartDetailsTimer(); });
    connect(FPC_dodinfo, &QTabWidget::currentChanged, this, [this] {
        if (QueryMain()->Active())
            StartDetailsTimer();
    });
}

TfRE_FORMABAZYINFOSZCZEG::~TfRE_FORMABAZYINFOSZCZEG()
{
    DS_main()->OnDataChange = nullptr;
    FQDetails->Close();
}

QString TfRE_FORMABAZYINFOSZCZEG::DetailsWherePrefix() const
{
    const TvhQuery& query = *QueryMain();
    QString result;
    if (!query.SqlWhereProg().isEmpty())
        result = u'(' + query.SqlWhereProg() + u')';
    if (!query.SqlWhereUser().isEmpty())
        result += (result.isEmpty() ? QStringLiteral("(") : QStringLiteral(" and (")) + query.SqlWhereUser() + u')';
    return result.isEmpty() ? result : u'(' + result + QStringLiteral(") and ");
}

TJoinMaker* TfRE_FORMABAZYINFOSZCZEG::GetDetailsJoinMaker()
{
    TJoinMaker* maker = WndJoinMaker();
    if (maker != nullptr)
        maker->IsDetails = true;
    return maker;
}

void TfRE_FORMABAZYINFOSZCZEG::PrzygotujSzczegoly()
{
    FQDetails->Close();
    FQDetails->SetTransaction(QueryMain()->Transaction());
    GetDetailsJoinMaker()->PrepareQuery(FSzczegColumns, *FQDetails, true, false, QString());
    FDBFI_details->SetVisibleFields(GetDetailsJoinMaker()->SelectedToFields(FSzczegColumns));
}

void TfRE_FORMABAZYINFOSZCZEG::SetJoinTable(std::unique_ptr<TJoinTable> AMaster)
{
    TfRE_FORMABAZYINFO::SetJoinTable(std::move(AMaster));
    WndJoinMaker()->UzywajNazwytabeli = FJoinMakerZNaglowkamiTabel;
    PrzygotujSzczegoly();
    const QString id = QueryMain()->IdColumns();
    FQDetails->SetSqlWhereProg(DetailsWherePrefix() + u'(' + GetDetailsJoinMaker()->MasterJoinTable()->TablePrefix
                               + u'.' + id + QStringLiteral(" = :") + id + u')');
    AW_KolumnySzczeg->setVisible(true);
}

void TfRE_FORMABAZYINFOSZCZEG::DS_mainDataChange()
{
    if (AW_SzczHide->isChecked() || EditWindowActive() || !AW_KolumnySzczeg->isVisible() || FInTimer
        || FWindowInCloseProcess)
        return;
    FTdetails->stop();
    FTdetails->start();
    FDBFI_details->SetVisibleDataControls(false);
}

void TfRE_FORMABAZYINFOSZCZEG::StartDetailsTimer() { FTdetails->start(); }

bool TfRE_FORMABAZYINFOSZCZEG::CanShowDetails() const { return QueryMain()->Active(); }

int32_t TfRE_FORMABAZYINFOSZCZEG::GetDetailsId() const
{
    return CanShowDetails() ? QueryMain()->IdValue().toInt() : 0;
}

int64_t TfRE_FORMABAZYINFOSZCZEG::GetDetailsId64() const
{
    return CanShowDetails() ? QueryMain()->IdValue().toLongLong() : 0;
}

void TfRE_FORMABAZYINFOSZCZEG::TdetailsTimer()
{
    FTdetails->stop();
    if (AW_SzczHide->isChecked() || EditWindowActive())
        return;
    if (FPC_dodinfo->currentWidget() != FTS_details || !FPC_dodinfo->isTabVisible(FPC_dodinfo->indexOf(FTS_details))
        || !CanShowDetails() || FQDetails->SqlSelect().isEmpty())
        return;
    try {
        FQDetails->Close();
        // The repeated conditions take the main query's values; the row id goes into its own parameter.
        FQDetails->Params().AssignValues(QueryMain()->Params());
        TParam* id = FQDetails->Params().FindParam(QueryMain()->IdColumns());
        if (id == nullptr && FQDetails->Params().Count() > 0)
            id = &FQDetails->Params().Items(0);
        if (id != nullptr) {
            if (fID64)
                id->SetValue(QVariant::fromValue(GetDetailsId64()));
            else
                id->SetAsInteger(GetDetailsId());
        }
        Global::TKlepsydraScope klepsydra;
        if (!FQDetails->SqlSelect().isEmpty() && !FQDetails->SqlFrom().isEmpty()) {
            FQDetails->vhOpen(QString());
            FDBFI_details->SetVisibleDataControls(true);
        }
    } catch (...) {
        // The details stay hidden; the list itself is not disturbed.
    }
}

void TfRE_FORMABAZYINFOSZCZEG::KolumnySzczeg()
{
    if (!WindowRights::JestPrawo(PrawoKolumnSzczegolow, 0, true))
        return;
    TfQueryFieldsWnd wybor(this);
    wybor.WndJoinMaker = GetDetailsJoinMaker();
    wybor.SetSelectedColumns(FSzczegColumns);
    wybor.CB_DopasujSzczegoly()->show();
    if (wybor.RunColumnsJoin(nullptr, false, true)) {
        const QString old = FSzczegColumns;
        FSzczegColumns = wybor.FSelectedColumns;
        try {
            PrzygotujSzczegoly();
        } catch (...) {
            FSzczegColumns = old;
            PrzygotujSzczegoly();
        }
        StartDetailsTimer();
    }
    FDBFI_details->SetVisibleDataControls(false);
}

void TfRE_FORMABAZYINFOSZCZEG::FormShow()
{
    FWindowInCloseProcess = false;
    DS_mainDataChange();
    TfRE_FORMABAZYINFO::FormShow();
}

void TfRE_FORMABAZYINFOSZCZEG::FormClose()
{
    FWindowInCloseProcess = true;
    FTdetails->stop();
    TfRE_FORMABAZYINFO::FormClose();
}
