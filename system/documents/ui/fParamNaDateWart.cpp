/*
 * Runs a browse window of three linked grids: parameters on the left, the dated values of the
 * current parameter at the top right and the document definitions tied to the current value below.
 * Control passes down through two timers: a new parameter row restarts one that reopens the
 * values, and a new value row restarts another that reopens the definitions, so quick scrolling
 * costs one read instead of many. The constructor only builds and wires the controls; MyCreate
 * stores the caller's choice and then prepares the queries, so it has to run before the window is
 * shown. The three queries read in one transaction, the caller's or else the global one.
 */
#include "system/documents/ui/fParamNaDateWart.h"

#include "controls/grids/KrDBGrid.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "system/documents/ui/DMParamNaDateWart.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "tables/generated/Registry.h"
#include "controls/grids/DataSetTableModel.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

constexpr int32_t kOknoParamNaDateWart = 63600;

// Shows a column's number as its text from the parameters' descriptions.
class TOpisDelegate : public QStyledItemDelegate {
public:
    // The function runs each time a cell is drawn or measured, so whatever it captures has to live
    // as long as the delegate.
    TOpisDelegate(QObject* parent, std::function<QString(const QString&)> opis)
        : QStyledItemDelegate(parent), FOpis(std::move(opis))
    {
    }
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        // An empty cell skips the function: text turned into a number would give 0 there, and the
        // description of 0 would appear beside a missing value.
        const QString text = value.toString();
        return text.isEmpty() ? QString() : FOpis(text);
    }

private:
    std::function<QString(const QString&)> FOpis;
};

// Shows each row's parameter number as the description of that row's own parameter: the description depends
// on the row's field kind as well, which the number alone does not give.
class TOpisWierszaDelegate : public TOpisDelegate {
public:
    // Two functions are needed because displayText gets no index and can only describe the current
    // record, while initStyleOption knows the row being drawn.
    TOpisWierszaDelegate(QObject* parent, std::function<QString(const QString&)> opisBiezacego,
                         std::function<QString(int)> opisWiersza)
        : TOpisDelegate(parent, std::move(opisBiezacego)), FOpisWiersza(std::move(opisWiersza))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the whole option first, text included, so the row's own description has
        // to be put in afterwards or it would be overwritten.
        TOpisDelegate::initStyleOption(option, index);
        if (!index.data().toString().isEmpty())
            option->text = FOpisWiersza(index.row());
    }

private:
    std::function<QString(int)> FOpisWiersza;
};

// Each column as wide as its title and the values it shows, up to sixty average characters or its field's
// display width when that is larger.
void DopasujKolumny(QTableView* grid)
{
    // The natural widths are taken first and then only cut down, so a narrow column is not
    // stretched to the limit.
    grid->resizeColumnsToContents();
    const auto* model = qobject_cast<const TDataSetTableModel*>(grid->model());
    for (int i = 0; i < grid->model()->columnCount(); ++i) {
        const TField* field = model != nullptr ? model->Columns().value(i).Field : nullptr;
        const int znaki = std::max(60, field != nullptr ? field->DisplayWidth() : 0);
        // With an average character of 7 pixels the usual limit is 60 * 7 + 12 = 432, and a field
        // with a display width of 120 may reach 852. A column that needs 200 stays at 200.
        grid->setColumnWidth(i, std::min(znaki * grid->fontMetrics().averageCharWidth() + 12, grid->columnWidth(i)));
    }
}

// Fits a list's columns again when its font changes: values fitted in the former font may be cut in a larger one.
class TDopasujPoZmianieCzcionki : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            if (auto* grid = qobject_cast<QTableView*>(watched); grid != nullptr && grid->model() != nullptr)
                DopasujKolumny(grid);
        // False lets the event go on, so the grid still handles the font change itself.
        return false;
    }
};

// Keeps a grid tall enough for its titles and a few rows, in whatever font it is given: a panel squeezed by a
// small window would otherwise show no row at all.
class TWierszeSiatki : public QObject {
public:
    // The grid is the parent, so the filter is deleted with it and nobody has to keep a pointer to
    // it.
    TWierszeSiatki(QTableView* grid, int wiersze) : QObject(grid), FWiersze(wiersze)
    {
        grid->installEventFilter(this);
        // The first height is set here, because the filter hears only of later font and style
        // changes.
        Ustaw(grid);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            if (auto* grid = qobject_cast<QTableView*>(watched))
                Ustaw(grid);
        return false;
    }

private:
    void Ustaw(QTableView* grid) const
    {
        // The horizontal scroll bar is counted even while hidden, so its appearance does not cover
        // a row. With titles of 25, three rows of 30, a bar of 15 and a frame of 1 the minimum is
        // 25 + 90 + 15 + 2 = 132.
        grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height()
                               + FWiersze * grid->verticalHeader()->defaultSectionSize()
                               + grid->horizontalScrollBar()->sizeHint().height() + 2 * grid->frameWidth());
    }
    int FWiersze;
};

// Makes a read-only grid that selects one whole row at a time, so a selection stands for a single
// record. The caller sets the model and connects to the selection afterwards.
QTableView* NowaSiatka(QWidget* parent, const QString& name)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->installEventFilter(new TDopasujPoZmianieCzcionki(grid));
    return grid;
}

} // namespace

TfParamNaDateWart::TfParamNaDateWart(QWidget* AOwner)
    : TfRE_formaBazyProsta(AOwner), FQ_ParametrNaDate(std::make_unique<TvhQuery>()),
      FQ_ParamNaDateDefDok(std::make_unique<TvhQuery>())
{
    setWindowTitle(QStringLiteral("Parametr"));
    DBG_ParametrNaDate = NowaSiatka(this, QStringLiteral("DBG_ParametrNaDate"));
    FModelParametry = new TDataSetTableModel(FQ_ParametrNaDate.get(), this);
    DBG_ParametrNaDate->setModel(FModelParametry);
    // Each reset of the model brings other texts, so the widths are fitted again after it; the
    // definitions' grid below does the same.
    connect(FModelParametry, &QAbstractItemModel::modelReset, this, [this] { DopasujKolumny(DBG_ParametrNaDate); });

    PC_Details = new QTabWidget(this);
    TS_DefDok = new QWidget(PC_Details);
    TS_DefDok->setObjectName(QStringLiteral("TS_DefDok"));
    PC_Details->addTab(TS_DefDok, QStringLiteral("Definicje dokumentów"));
    auto* details = new QHBoxLayout(TS_DefDok);
    DBG_DefDok = NowaSiatka(TS_DefDok, QStringLiteral("DBG_DefDok"));
    FModelDefDok = new TDataSetTableModel(FQ_ParamNaDateDefDok.get(), this);
    DBG_DefDok->setModel(FModelDefDok);
    connect(FModelDefDok, &QAbstractItemModel::modelReset, this, [this] { DopasujKolumny(DBG_DefDok); });
    details->addWidget(DBG_DefDok);

    AD_AddDefDok = new QAction(QStringLiteral("Dodaj definicję dokumentu"), this);
    AD_AddDefDok->setToolTip(QStringLiteral("Dodaj definicję dokumentu dla wartości"));
    AD_DeleteDefDok = new QAction(QStringLiteral("Usuń definicję dokumentu"), this);
    AD_DeleteDefDok->setToolTip(QStringLiteral("Usuń definicję dokumentu z wartości"));
    connect(AD_AddDefDok, &QAction::triggered, this, [this] { AD_AddDefDokExecute(); });
    connect(AD_DeleteDefDok, &QAction::triggered, this, [this] { AD_DeleteDefDokExecute(); });
    AkcjaPopraw = new QAction(QStringLiteral("Popraw"), this);
    // The action goes through WywolajEdycje, which checks the action's enabled state before it
    // lets F5 pass.
    connect(AkcjaPopraw, &QAction::triggered, this, [this] { WywolajEdycje(Global::F5); });

    MP_DefDok = new QFrame(TS_DefDok);
    MP_DefDok->setObjectName(QStringLiteral("MP_DefDok"));
    auto* buttons = new QVBoxLayout(MP_DefDok);
    for (QAction* action : {AD_AddDefDok, AD_DeleteDefDok}) {
        auto* button = new QToolButton(MP_DefDok);
        // The button takes its text, tooltip and enabled state from the action, so switching the
        // action off also greys the button and the menu items.
        button->setDefaultAction(action);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    details->addWidget(MP_DefDok);

    MenuOkna = new QMenu(QStringLiteral("Parametr"), this);
    MenuOkna->addActions({AkcjaPopraw, AD_AddDefDok, AD_DeleteDefDok});
    // The values grid keeps the list's one pop-up: the definitions' actions join its edit actions.
    const QList<QAction*> pozycje = PM_main()->actions();
    const auto poEdycji = std::find_if(pozycje.begin(), pozycje.end(), [](QAction* a) { return a->isSeparator(); });
    // A null position makes insertActions append, so a menu without a separator gets the two
    // actions at its end.
    PM_main()->insertActions(poEdycji != pozycje.end() ? *poEdycji : nullptr, {AD_AddDefDok, AD_DeleteDefDok});

    // The values grid of the base joins the parameters on the left and the details below; together they take
    // the grid's place in the browse panel. Each panel keeps the room for a few rows and its buttons; a window
    // too small for them all scrolls instead of squeezing them.
    new TWierszeSiatki(DBG_ParametrNaDate, 3);
    new TWierszeSiatki(DBGrid(), 2);
    new TWierszeSiatki(DBG_DefDok, 2);
    auto* przewijany = new QScrollArea(P_Browse());
    przewijany->setObjectName(QStringLiteral("SA_Browse"));
    przewijany->setFrameShape(QFrame::NoFrame);
    przewijany->setWidgetResizable(true);
    // replaceWidget hands back the layout item of the replaced grid, which the caller must delete.
    // The grid itself survives and moves into the values panel below.
    delete P_Browse()->layout()->replaceWidget(DBGrid(), przewijany);
    SP_Parametry = new QSplitter(Qt::Horizontal);
    auto* splitter = SP_Parametry;
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(DBG_ParametrNaDate);
    auto* right = new QSplitter(Qt::Vertical, splitter);
    right->setChildrenCollapsible(false);
    auto* values = new QWidget(right);
    auto* valuesLayout = new QVBoxLayout(values);
    valuesLayout->setContentsMargins(0, 0, 0, 0);
    L_Wartosci = new QLabel(QStringLiteral("Wartośc parametru"), values);
    valuesLayout->addWidget(L_Wartosci);
    valuesLayout->addWidget(DBGrid());
    right->addWidget(values);
    right->addWidget(PC_Details);
    splitter->addWidget(right);
    // The splitter was made without a parent and the scroll area takes ownership of it here, once
    // it holds its panels and their minimum sizes are known.
    przewijany->setWidget(splitter);

    Tdetails = new QTimer(this);
    Tdetails->setInterval(750);
    // Each start counts the 750 ms afresh, so while the user keeps moving through the values
    // nothing is read.
    Tdetails->setSingleShot(true);
    connect(Tdetails, &QTimer::timeout, this, [this] { TdetailsTimer(); });
    T_ParametrNaDate = new QTimer(this);
    // This timer repeats, so its handler has to stop it. Parameter changes at 0, 200 and 400 ms
    // lead to one reload at 900 ms.
    T_ParametrNaDate->setInterval(500);
    connect(T_ParametrNaDate, &QTimer::timeout, this, [this] { T_ParametrNaDateTimer(); });
    // The connection has to follow setModel, which gives the view a new selection model; one made
    // earlier would stay with the old one.
    connect(DBG_ParametrNaDate->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A model reset leaves no current row, and such a call must not move the query.
                if (!current.isValid() || !FQ_ParametrNaDate->Active())
                    return;
                // Grid rows count from 0 and records from 1: row 4 is record 5. The query has to
                // stand on the record before the handler below reads its fields.
                FQ_ParametrNaDate->SetRecNo(current.row() + 1);
                DS_ParametrNaDateDataChange();
            });
    connect(DBGrid()->selectionModel(), &QItemSelectionModel::currentRowChanged, Tdetails,
            qOverload<>(&QTimer::start));
    connect(PC_Details, &QTabWidget::currentChanged, Tdetails, qOverload<>(&QTimer::start));
    // A filter or a refresh may change the values without moving the grid's current row.
    DS_main()->OnDataChange = [this](TDataSource*, TField* AField) {
        // A call that names one field is passed over; only a call without a field refreshes the
        // actions and the definitions.
        if (AField == nullptr)
            DS_mainDataChange();
    };
}

// The data source comes from the base class, which is torn down after this class's members.
// Without the reset, a change reported in that time would call a handler that uses destroyed
// members.
TfParamNaDateWart::~TfParamNaDateWart() { DS_main()->OnDataChange = nullptr; }

// Adds up the room the three grids lack. If the parameters lack 40 by 10, the values 100 by 30 and
// the definitions 60 by 20, the result is 40 + 100 = 140 wide and 30 + 20 = 50 high.
QSize TfParamNaDateWart::BrakMiejscaKolumn() const
{
    const QSize lewa = BrakMiejscaSiatki(*DBG_ParametrNaDate);
    const QSize wartosci = TfRE_formaBazyProsta::BrakMiejscaKolumn();
    const QSize definicje = BrakMiejscaSiatki(*DBG_DefDok);
    // The values and the definitions share the right column's width and split its height.
    return {lewa.width() + std::max(wartosci.width(), definicje.width()),
            std::max(lewa.height(), wartosci.height() + definicje.height())};
}

// Counts only the width without which the parameters would be cut: with 300 for them, a handle of
// 5 and a right side of at least 250, a panel of 500 lacks 55. The height is reported as 0.
QSize TfParamNaDateWart::BrakMiejscaNiezbednego() const
{
    const int potrzeba = RozmiarSiatki(*DBG_ParametrNaDate).width() + SP_Parametry->handleWidth()
                         + SP_Parametry->widget(1)->minimumSizeHint().width();
    // The splitter lies in a scrolled panel: the room is what the panel shows of it.
    return {std::max(0, potrzeba - SP_Parametry->parentWidget()->width()), 0};
}

void TfParamNaDateWart::PoDopasowaniuRamki()
{
    // The splitter would share the frame's new width by its own rule: each side gets what it needs, and where
    // the room is short, a part in the measure of its need. The parameters' need counts their frame and their
    // vertical scroll bar: short of room they still show their columns whole while the right side keeps its
    // smallest width, for the values and the definitions scroll to the rest.
    const int razem = SP_Parametry->width() - SP_Parametry->handleWidth();
    const int lewa = RozmiarSiatki(*DBG_ParametrNaDate).width();
    QWidget* prawaStrona = SP_Parametry->widget(1);
    const int szerokoscPrawej = prawaStrona->width();
    // The right side's width less the grid's own is what surrounds the grid, such as margins, tab
    // frame and buttons. A right side of 500 with a definitions grid of 420 adds 80 to that grid's
    // need. These are current widths, so they hold only for panels already laid out.
    const int prawa = std::max(RozmiarSiatki(*DBGrid()).width() + szerokoscPrawej - DBGrid()->width(),
                               RozmiarSiatki(*DBG_DefDok).width() + szerokoscPrawej - DBG_DefDok->width());
    // Stops before a division by zero and before sharing out a splitter that has no width yet.
    if (razem <= 0 || lewa + prawa <= 0)
        return;
    // With needs of 300 and 500 and a room of 1000, the right side gets its 500 and the parameters
    // the other 500. In a room of 600 the parameters' share is 600 * 300 / 800 = 225. The product
    // is taken in 64 bits so that it cannot overflow.
    int czesc = lewa + prawa <= razem ? razem - prawa : int(qint64(razem) * lewa / (lewa + prawa));
    // Raises a short share to the parameters' full need as far as the right side's smallest width
    // allows: with that smallest width at 200, the 225 above becomes min(300, 400) = 300.
    czesc = std::max(czesc, std::min(lewa, razem - prawaStrona->minimumSizeHint().width()));
    SP_Parametry->setSizes({czesc, razem - czesc});
}

// The arguments are stored before Mcreate because it reads them while preparing the queries.
// ANrParam 0 leaves the choice of parameter to the user, and an AID_DEFDOK above 0 narrows the
// values to that definition when the field kind is 1.
void TfParamNaDateWart::MyCreate(bool Dictionary, int32_t ANrParam, int32_t ARodzajPola, int32_t AID_DEFDOK,
                                 TvhTransaction* ATransactionEdit)
{
    FNrParam = ANrParam;
    FRodzajPola = ARodzajPola;
    FID_DEFDOK = AID_DEFDOK;
    FTransactionEdit = ATransactionEdit;
    Mcreate(Dictionary);
}

void TfParamNaDateWart::Mcreate(bool Dictionary)
{
    SetWindowId(kOknoParamNaDateWart);
    TfRE_formaBazyProsta::Mcreate(Dictionary);
    // Reading in the caller's transaction also shows rows changed there and not yet committed.
    TvhTransaction* browse = FTransactionEdit != nullptr ? FTransactionEdit : GlobalFirmaTransaction;
    TvhQuery& main = *QueryMain();
    main.SetPrimaryTableName(QStringLiteral("PARAMNADATEWART"));
    main.SetIdColumns(QStringLiteral("ID_PARAMNADATEWART"));
    main.SqlSet(QStringLiteral("PNW.ID_PARAMNADATEWART, PNW.ID_PARAMETRNADATE, PNW.WARTOSC, PNW.DATAOBOWIAZYWANIA"),
                QStringLiteral("PARAMNADATEWART PNW"), QString());
    main.AddFields(tables::DefId_T_PARAMNADATEWART,
                   QStringLiteral("ID_PARAMNADATEWART;ID_PARAMETRNADATE;WARTOSC;DATAOBOWIAZYWANIA"),
                   QStringLiteral("PNW"));
    JestWartosc = main.FieldByName(QStringLiteral("WARTOSC"));
    main.SetTransaction(browse);
    // The default way to make the edit module; InitEditDM replaces it when the caller gave a
    // transaction.
    DMedycjaClass = [this]() -> std::unique_ptr<QObject> { return TDmEdycjaV2::Create<TDMParamNaDateWart>(); };
    PrepareMark(&main);

    // A parameter named by the caller is fixed: the disabled grid still shows it, and the code
    // below can still move to it.
    DBG_ParametrNaDate->setEnabled(FNrParam == 0);
    FDefDokIParametryNaDate = std::make_unique<TDefDokIParametryNaDate>(FTransactionEdit);
    // The delegates set further down ask this object for their texts, so it is ready before they
    // are.
    FDefDokIParametryNaDate->CreateParameters();

    TvhQuery& params = *FQ_ParametrNaDate;
    params.SetPrimaryTableName(QStringLiteral("PARAMETRNADATE"));
    params.SetIdColumns(QStringLiteral("ID_PARAMETRNADATE"));
    params.SqlSet(QStringLiteral("p.ID_PARAMETRNADATE, p.NRPARAM, p.RODZAJPOLA"), QStringLiteral("PARAMETRNADATE p "),
                  QString());
    params.AddFields(tables::DefId_T_PARAMETRNADATE, QStringLiteral("*"), QStringLiteral("p"));
    FFieldNrParam = params.FieldByName(QStringLiteral("NRPARAM"));
    // Raises the limit that DopasujKolumny puts on this column, which shows long descriptions in
    // place of numbers.
    FFieldNrParam->SetDisplayWidth(120);
    params.SetTransaction(browse);
    params.vhOpen(QString());
    FModelParametry->Reset();
    // Finding the row makes it current, which runs the row handler from the constructor. When
    // nothing matches, no row is chosen here.
    if (params.Locate(QStringLiteral("NRPARAM;RODZAJPOLA"), QVariantList{FNrParam, FRodzajPola}))
        DBG_ParametrNaDate->selectionModel()->setCurrentIndex(
            FModelParametry->index(params.RecNo() - 1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    TvhQuery& defDok = *FQ_ParamNaDateDefDok;
    defDok.SetPrimaryTableName(QStringLiteral("PARAMNADATEDEFDOK"));
    defDok.SetIdColumns(QStringLiteral("ID_PARAMNADATEDEFDOK"));
    defDok.SqlSet(QStringLiteral("p.id_PARAMNADATEDEFDOK, p.ID_PARAMNADATEWART, p.ID_DEFDOK, d.SKROTDEFDOK, "
                                 "d.OPISDEFDOK"),
                  QStringLiteral("PARAMNADATEDEFDOK p join defdok d on d.id_defdok = p.id_defdok"),
                  QStringLiteral("p.ID_PARAMNADATEWART = :parID_PARAMNADATEWART"));
    defDok.SetSqlOrderBy(QStringLiteral("d.SKROTDEFDOK, d.OPISDEFDOK"));
    defDok.AddFields(tables::DefId_T_PARAMNADATEDEFDOK, QStringLiteral("*"), QStringLiteral("p"));
    defDok.AddFields(tables::DefId_T_DEFDOK, QStringLiteral("SKROTDEFDOK;OPISDEFDOK"), QStringLiteral("p"));
    // This query is only prepared here; TdetailsTimer fills in its parameter and opens it.
    defDok.SetTransaction(browse);

    // The parameter's number and kind are read at drawing time, because the same value number has
    // a different meaning under another parameter.
    const auto opisWart = [this](const QString& text) {
        return FDefDokIParametryNaDate->listaOpisParam.GetOpisWart(FNrParam, FRodzajPola, text.toInt());
    };
    const auto opisParam = [this](const QString&) {
        const TField* rodzaj = FQ_ParametrNaDate->FieldByName(QStringLiteral("RODZAJPOLA"));
        return FDefDokIParametryNaDate->listaOpisParam.GetOpisParamOpis(FFieldNrParam->AsInteger(),
                                                                          rodzaj->AsInteger());
    };
    DBGrid()->SetColumnDelegate(JestWartosc->FieldName(), new TOpisDelegate(this, opisWart));
    const auto opisWiersza = [this](int row) {
        // The fields are read inside the ReadRow callback because the row being drawn need not be
        // the current record. The text stays empty if the callback does not run.
        QString opis;
        FModelParametry->ReadRow(row, [&] {
            const TField* rodzaj = FQ_ParametrNaDate->FieldByName(QStringLiteral("RODZAJPOLA"));
            opis = FDefDokIParametryNaDate->listaOpisParam.GetOpisParamOpis(FFieldNrParam->AsInteger(),
                                                                            rodzaj->AsInteger());
        });
        return opis;
    };
    DBG_ParametrNaDate->setItemDelegateForColumn(FFieldNrParam->Index(),
                                                 new TOpisWierszaDelegate(this, opisParam, opisWiersza));
    // The reset after opening fitted the columns while they still showed bare numbers; with the
    // delegate in place they are measured again by the descriptions.
    DopasujKolumny(DBG_ParametrNaDate);

    // This call takes over the current parameter's number and kind and starts the timer. The next
    // one stops the timer and loads the values at once, so the window opens with them instead of
    // half a second later.
    DS_ParametrNaDateDataChange();
    T_ParametrNaDateTimer();
    setWindowTitle(QStringLiteral("Parametr na datę "));
}

// Gives 0 when the query is closed or empty, so callers need no check of their own.
int32_t TfParamNaDateWart::ID_PARAMETRNADATE() const
{
    if (!FQ_ParametrNaDate->Active() || FQ_ParametrNaDate->IsEmpty())
        return 0;
    return FQ_ParametrNaDate->FieldByName(QStringLiteral("ID_PARAMETRNADATE"))->AsInteger();
}

// As above, 0 stands for no current value; WlaczDefinicje relies on it to switch the definitions'
// actions off.
int32_t TfParamNaDateWart::IdWartosci() const
{
    return QueryMain()->Active() && !QueryMain()->IsEmpty() ? QueryMain()->IdValue().toInt() : 0;
}

// For parameter record 12, field kind 1 and definition 7 the condition is the parameter's id equal
// to 12 and the value's id among those tied to definition 7. With another kind, or no definition,
// only the first part remains. Only integers are joined into the text, so nothing needs quoting.
QString TfParamNaDateWart::WarunekWartosci() const
{
    QString where = QStringLiteral("PNW.ID_PARAMETRNADATE = ") + QString::number(ID_PARAMETRNADATE());
    if (FRodzajPola == 1 && FID_DEFDOK > 0)
        where += QStringLiteral(" and (pnw.ID_PARAMNADATEWART in (")
                 + QStringLiteral("select pwd.ID_PARAMNADATEWART from paramnadatedefdok pwd where pwd.id_defdok = ")
                 + QString::number(FID_DEFDOK) + QStringLiteral("))");
    return where;
}

void TfParamNaDateWart::InitEditDM()
{
    // Once a module exists a new factory would come too late, and without a caller's transaction
    // the default one from Mcreate serves.
    if (FTransactionEdit == nullptr || DmEdycjaV2() != nullptr) {
        TfRE_formaBazyProsta::InitEditDM();
        return;
    }
    TvhTransaction* outer = FTransactionEdit;
    // The factory has to be replaced before the base call that follows, so that the module works
    // in the caller's transaction and its changes stand or fall with it.
    DMedycjaClass = [outer]() -> std::unique_ptr<QObject> {
        return TDmEdycjaV2::Create<TDMParamNaDateWart>(nullptr, nullptr, outer);
    };
    TfRE_formaBazyProsta::InitEditDM();
}

void TfParamNaDateWart::PrzedObsKl(Global::Tklawisz Key)
{
    TfRE_formaBazyProsta::PrzedObsKl(Key);
    // The module is looked up after the base call and may still be missing. It is given the
    // parameter anew on each key, since the user may have moved to another row since the last
    // edit.
    if (auto* dm = qobject_cast<TDMParamNaDateWart*>(DmEdycjaV2())) {
        dm->SetID_PARAMETRNADATE(ID_PARAMETRNADATE());
        dm->SetID_DEFDOK(FID_DEFDOK);
    }
}

bool TfParamNaDateWart::WywolajEdycje(Global::Tklawisz Key)
{
    // Guards the edit key alone, so editing stays blocked where the action is disabled even if the
    // call does not come from the action; other keys go on to the base.
    if (Key == Global::F5 && !AkcjaPopraw->isEnabled())
        return false;
    return TfRE_formaBazyProsta::WywolajEdycje(Key);
}

// Follows the current parameter: number, kind and actions change at once, while the values wait
// for the timer. With no record the former number and kind stay.
void TfParamNaDateWart::DS_ParametrNaDateDataChange()
{
    T_ParametrNaDate->start();
    if (FQ_ParametrNaDate->Active() && !FQ_ParametrNaDate->IsEmpty()) {
        FRodzajPola = FQ_ParametrNaDate->FieldByName(QStringLiteral("RODZAJPOLA"))->AsInteger();
        FNrParam = FFieldNrParam->AsInteger();
    }
    WlaczDefinicje();
    // Two parameter numbers switch the edit action off, and through WywolajEdycje the F5 key too.
    AkcjaPopraw->setEnabled(FNrParam != 2269 && FNrParam != 2281);
}

void TfParamNaDateWart::DS_mainDataChange()
{
    WlaczDefinicje();
    Tdetails->start();
}

void TfParamNaDateWart::WlaczDefinicje()
{
    // Definitions can be changed only for field kind 1, when the caller did not fix a definition
    // and a value is current. Value 15 of such a parameter enables the actions; a window opened
    // for definition 7 keeps them off.
    const bool definicje = FRodzajPola == 1 && FID_DEFDOK == 0 && IdWartosci() != 0;
    MP_DefDok->setEnabled(definicje);
    AD_AddDefDok->setEnabled(definicje);
    AD_DeleteDefDok->setEnabled(definicje);
}

void TfParamNaDateWart::T_ParametrNaDateTimer()
{
    // The timer repeats, so without this stop the values would be reloaded every half second.
    T_ParametrNaDate->stop();
    const Global::TKlepsydraScope klepsydra;
    QueryMain()->vhClose(QString());
    // The condition is set between closing and opening, so the new read already uses the current
    // parameter.
    QueryMain()->SetSqlWhereProg(WarunekWartosci());
    QueryMain()->vhOpen(QString());
    RefreshGrid();
    // The definitions are asked for here as well, because the new values may leave the grid on the
    // same row number and give no row change.
    Tdetails->start();
}

void TfParamNaDateWart::TdetailsTimer()
{
    Tdetails->stop();
    // A page out of sight is not read; turning to it starts the timer again. The empty SELECT
    // check covers a timer that fires before Mcreate has prepared the query.
    if (PC_Details->currentWidget() != TS_DefDok || !PC_Details->isVisible()
        || FQ_ParamNaDateDefDok->SqlSelect().isEmpty())
        return;
    const Global::TKlepsydraScope klepsydra;
    try {
        FQ_ParamNaDateDefDok->vhClose(QString());
        FQ_ParamNaDateDefDok->ParamByName(QStringLiteral("parID_PARAMNADATEWART")).SetAsInteger(IdWartosci());
        FQ_ParamNaDateDefDok->vhOpen(QString());
    } catch (const std::exception&) {
        // The details follow the next row change; a failed read leaves the page empty meanwhile.
    }
    // The reset also follows a failed read, so the grid does not keep showing the former value's
    // definitions.
    FModelDefDok->Reset();
    // The exchange returns the old flag and sets it, so the frame is fitted after the first read
    // only and later row changes leave the window's size alone.
    if (!std::exchange(FRamkaPoSzczegolach, true))
        DopasujRamkePoWczytaniu();
}

void TfParamNaDateWart::AD_AddDefDokExecute()
{
    // The module may not exist yet if nothing has been edited, so it is prepared first; the cast
    // gives null when there is none of this type.
    InitEditDM();
    auto* dm = qobject_cast<TDMParamNaDateWart*>(DmEdycjaV2());
    if (dm != nullptr && dm->AddDefDok(ID_PARAMETRNADATE(), IdWartosci()))
        Tdetails->start();
}

void TfParamNaDateWart::AD_DeleteDefDokExecute()
{
    InitEditDM();
    auto* dm = qobject_cast<TDMParamNaDateWart*>(DmEdycjaV2());
    // The list is read again only when the module reports success, and through the timer, as after
    // a row change.
    if (dm != nullptr && dm->DeleteDefDok(ID_PARAMETRNADATE(), IdWartosci()))
        Tdetails->start();
}

int32_t PokazParamNaDateWart(QWidget* Aowner, int32_t ANrParam, int32_t ARodzajPola, TvhTransaction* ATransactionEdit,
                             int32_t AID_DEFDOK)
{
    TfParamNaDateWart okno(Aowner);
    // The queries have to be prepared before the window is shown. The window is a local object, so
    // it and its queries are gone once the result is returned.
    okno.MyCreate(true, ANrParam, ARodzajPola, AID_DEFDOK, ATransactionEdit);
    int32_t id = 0;
    return okno.ShowStdDictionaryWnd(QStringLiteral("ID_PARAMNADATEWART"), id);
}
