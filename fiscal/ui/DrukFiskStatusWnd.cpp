/*
 * Builds the printer status dialog and fills it for a driver. The constructor stacks four pages
 * and an OK button; while the pages are built, Etykiety files each value label in FEtykiety under
 * its field, and UstawTekst later finds it there, while the two memos are reached through their
 * own pointers. A caller picks a page with PokazStrone, sets the texts and hands over to
 * ShowModal, which returns once the dialog closes. The Spark buttons act on the driver stored by
 * UstawDrukFisk. The installer at the end gives the drivers a factory for this window.
 */
#include "fiscal/ui/DrukFiskStatusWnd.h"

#include "fiscal/drivers/Spark.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The key of FEtykiety. Filing and lookup both go through here, so the two cannot drift apart.
int Klucz(TPoleStatusu pole)
{
    return static_cast<int>(pole);
}

// Gives a field's widget the object name under which findChild can reach it. The switch has no
// default, so a compiler with switch warnings on can point at an enumerator added without a case.
QString NazwaKomponentu(TPoleStatusu pole)
{
    switch (pole) {
    case TPoleStatusu::L_KodBleduWykonania:
        return QStringLiteral("L_KodBleduWykonania");
    case TPoleStatusu::L_TrybPracy:
        return QStringLiteral("L_TrybPracy");
    case TPoleStatusu::L_LiczbaZerowanRAM:
        return QStringLiteral("L_LiczbaZerowanRAM");
    case TPoleStatusu::L_DataZapisu:
        return QStringLiteral("L_DataZapisu");
    case TPoleStatusu::L_LiczbaParagonow:
        return QStringLiteral("L_LiczbaParagonow");
    case TPoleStatusu::L_StanGotowki:
        return QStringLiteral("L_StanGotowki");
    case TPoleStatusu::L_NumerUnikatowy:
        return QStringLiteral("L_NumerUnikatowy");
    case TPoleStatusu::L_TotalizerZ:
        return QStringLiteral("L_TotalizerZ");
    case TPoleStatusu::M_StawkiVAT:
        return QStringLiteral("M_StawkiVAT");
    case TPoleStatusu::M_Totalizer:
        return QStringLiteral("M_Totalizer");
    case TPoleStatusu::L_NrParagonu:
        return QStringLiteral("L_NrParagonu");
    case TPoleStatusu::L_PTUA:
        return QStringLiteral("L_PTUA");
    case TPoleStatusu::L_PTUB:
        return QStringLiteral("L_PTUB");
    case TPoleStatusu::L_PTUC:
        return QStringLiteral("L_PTUC");
    case TPoleStatusu::L_PTUD:
        return QStringLiteral("L_PTUD");
    case TPoleStatusu::L_NrUnikatowyElzab:
        return QStringLiteral("L_NrUnikatowyElzab");
    case TPoleStatusu::L_NrKasjera:
        return QStringLiteral("L_NrKasjera");
    case TPoleStatusu::L_Sprzedaz:
        return QStringLiteral("L_Sprzedaz");
    case TPoleStatusu::L_NrPar:
        return QStringLiteral("L_NrPar");
    case TPoleStatusu::L_NrFisk:
        return QStringLiteral("L_NrFisk");
    case TPoleStatusu::L_TAXKod:
        return QStringLiteral("L_TAXKod");
    case TPoleStatusu::L_NrUnikatowySPARK:
        return QStringLiteral("L_NrUnikatowySPARK");
    }
    // Reached only by a value outside the cases above; the widget would then get an empty name.
    return QString();
}

// The parent owns the memo. The scroll bar is always on, so the width left for text is the same
// whether or not the text overflows.
QPlainTextEdit* Memo(QWidget* parent, const QString& nazwa)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(nazwa);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

} // namespace

TfDrukFiskStatus::TfDrukFiskStatus(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fDrukFiskStatus"));
    setWindowTitle(QStringLiteral("Status drukarki fiskalnej"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The window has no layout of its own: the stack and OK are placed by fixed coordinates, which
    // fit only this size. The stack ends at 173, and OK runs from 176 to 200 of the 202 pixels.
    setFixedSize(441, 202);

    N_Drukarki = new QStackedWidget(this);
    N_Drukarki->setObjectName(QStringLiteral("N_Drukarki"));
    N_Drukarki->setGeometry(0, 0, 441, 173);
    // The order of these four calls sets the page indexes, from 0 for Posnet to 3 for Giga.
    // PokazStrone casts TStronaStatusu straight to an index, so a page moved or inserted here
    // needs the same change in the enum. The pages are created without a parent; the stack takes
    // ownership of them.
    N_Drukarki->addWidget(StronaPosnet());
    N_Drukarki->addWidget(StronaElzab());
    N_Drukarki->addWidget(StronaSpark());
    N_Drukarki->addWidget(StronaGiga());

    BB_OK = new QPushButton(QStringLiteral("OK"), this);
    BB_OK->setObjectName(QStringLiteral("BB_OK"));
    BB_OK->setDefault(true);
    // Left edge at 441 - 80 = 361 and width 75, so the button ends at 436, 5 pixels short of the
    // window's edge.
    BB_OK->setGeometry(441 - 80, 176, 75, 24);
    connect(BB_OK, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns a panel without a parent, so the caller must put it into a layout or the stack, which
// then owns it. The panel owns its labels, and FEtykiety only points at them. Each field may
// appear once in the whole window: a second insert under the same key would replace the first
// label, which would then get no more text.
QWidget* TfDrukFiskStatus::Etykiety(const QList<QPair<QString, TPoleStatusu>>& pary)
{
    auto* panel = new QWidget;
    auto* uklad = new QFormLayout(panel);
    uklad->setContentsMargins(6, 6, 6, 6);
    uklad->setVerticalSpacing(2);
    for (const auto& [podpis, pole] : pary) {
        auto* wartosc = new QLabel(panel);
        wartosc->setObjectName(NazwaKomponentu(pole));
        uklad->addRow(podpis, wartosc);
        FEtykiety.insert(Klucz(pole), wartosc);
    }
    return panel;
}

// Two halves side by side: Panel2 with the labelled values on the left, Panel3 with the two memos
// on the right.
QWidget* TfDrukFiskStatus::StronaPosnet()
{
    auto* strona = new QWidget;
    strona->setObjectName(QStringLiteral("Posnet"));
    auto* uklad = new QVBoxLayout(strona);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* Panel1 = new QWidget(strona);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panele = new QHBoxLayout(Panel1);
    panele->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(Panel1);

    QWidget* Panel2 = Etykiety({{QStringLiteral("Kod błędu wykonania:"), TPoleStatusu::L_KodBleduWykonania},
                                {QStringLiteral("Tryb pracy:"), TPoleStatusu::L_TrybPracy},
                                {QStringLiteral("Liczba zerowań RAM:"), TPoleStatusu::L_LiczbaZerowanRAM},
                                {QStringLiteral("Data ostatniego zapisu:"), TPoleStatusu::L_DataZapisu},
                                {QStringLiteral("Liczba paragonów:"), TPoleStatusu::L_LiczbaParagonow},
                                {QStringLiteral("Stan gotówki w kasie:"), TPoleStatusu::L_StanGotowki},
                                {QStringLiteral("Numer unikatowy:"), TPoleStatusu::L_NumerUnikatowy},
                                {QStringLiteral("Totalizer Z:"), TPoleStatusu::L_TotalizerZ}});
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // The Z totalizer's value is never shown.
    L_TotalizerZ = FEtykiety.value(Klucz(TPoleStatusu::L_TotalizerZ));
    // An explicit hide outlasts the showing of the parent, so the label stays hidden when the
    // dialog opens. It remains in FEtykiety, and UstawTekst can still write to it.
    L_TotalizerZ->setVisible(false);
    L_TotalizerZ->setEnabled(false);
    panele->addWidget(Panel2);

    auto* Panel3 = new QWidget(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* prawy = new QVBoxLayout(Panel3);
    prawy->setContentsMargins(4, 4, 4, 4);
    prawy->addWidget(new QLabel(QStringLiteral("Stawki VAT"), Panel3));
    // The memos are not QLabels and so are not in FEtykiety; UstawTekst has a branch for each of
    // them.
    M_StawkiVAT = Memo(Panel3, NazwaKomponentu(TPoleStatusu::M_StawkiVAT));
    prawy->addWidget(M_StawkiVAT);
    prawy->addWidget(new QLabel(QStringLiteral("Totalizer"), Panel3));
    M_Totalizer = Memo(Panel3, NazwaKomponentu(TPoleStatusu::M_Totalizer));
    prawy->addWidget(M_Totalizer);
    panele->addWidget(Panel3);
    return strona;
}

// The label panel itself serves as the page, with no wrapper around it.
QWidget* TfDrukFiskStatus::StronaElzab()
{
    QWidget* strona = Etykiety({{QStringLiteral("Numer paragonu:"), TPoleStatusu::L_NrParagonu},
                                {QStringLiteral("Stawka podatkowa PTU A:"), TPoleStatusu::L_PTUA},
                                {QStringLiteral("Stawka podatkowa PTU B:"), TPoleStatusu::L_PTUB},
                                {QStringLiteral("Stawka podatkowa PTU C:"), TPoleStatusu::L_PTUC},
                                {QStringLiteral("Stawka podatkowa PTU D:"), TPoleStatusu::L_PTUD},
                                {QStringLiteral("Numer unikatowy:"), TPoleStatusu::L_NrUnikatowyElzab}});
    strona->setObjectName(QStringLiteral("Elzab"));
    return strona;
}

QWidget* TfDrukFiskStatus::StronaSpark()
{
    auto* strona = new QWidget;
    strona->setObjectName(QStringLiteral("Spark"));
    auto* uklad = new QHBoxLayout(strona);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(Etykiety({{QStringLiteral("Numer kasjera:"), TPoleStatusu::L_NrKasjera},
                               {QStringLiteral("Sprzedaż dzienna:"), TPoleStatusu::L_Sprzedaz},
                               {QStringLiteral("Dzienny nr par.:"), TPoleStatusu::L_NrPar},
                               {QStringLiteral("Dzienny nr fisk.:"), TPoleStatusu::L_NrFisk},
                               {QStringLiteral("NIP:"), TPoleStatusu::L_TAXKod},
                               {QStringLiteral("Nr unikatowy"), TPoleStatusu::L_NrUnikatowySPARK}}));
    auto* przyciski = new QVBoxLayout;
    przyciski->setContentsMargins(4, 6, 6, 6);
    // Creates one button, wires its click to the given member function and adds it below the
    // earlier ones. The local references are used only during this call; the connection keeps just
    // the window and the member pointer.
    const auto przycisk = [&](const QString& nazwa, const QString& podpis, void (TfDrukFiskStatus::*akcja)()) {
        auto* button = new QPushButton(podpis, strona);
        button->setObjectName(nazwa);
        // In a dialog a push button is auto-default and takes over Enter when focused. Turned off
        // here, so that Enter does not send a printer command by way of the default button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, akcja);
        przyciski->addWidget(button);
        return button;
    };
    Button1 = przycisk(QStringLiteral("Button1"), QStringLiteral("Otwarcie drukarki"), &TfDrukFiskStatus::Button1Click);
    Button2 = przycisk(QStringLiteral("Button2"), QStringLiteral("Zalogowanie kasjera"), &TfDrukFiskStatus::Button2Click);
    Button3 =
        przycisk(QStringLiteral("Button3"), QStringLiteral("Wylogowanie kasjera "), &TfDrukFiskStatus::Button3Click);
    Button4 = przycisk(QStringLiteral("Button4"), QStringLiteral("Zamknięcie drukarki"), &TfDrukFiskStatus::Button4Click);
    // The stretch takes up the spare height and keeps the buttons at the top.
    przyciski->addStretch();
    uklad->addLayout(przyciski);
    return strona;
}

QWidget* TfDrukFiskStatus::StronaGiga()
{
    auto* strona = new QWidget;
    strona->setObjectName(QStringLiteral("Giga"));
    auto* uklad = new QVBoxLayout(strona);
    uklad->setContentsMargins(0, 0, 0, 0);
    LB_GigaStatus = new QListWidget(strona);
    LB_GigaStatus->setObjectName(QStringLiteral("LB_GigaStatus"));
    // A fixed-pitch font keeps columns aligned with spaces in line from row to row.
    LB_GigaStatus->setFont(QFont(QStringLiteral("Courier New"), 8));
    uklad->addWidget(LB_GigaStatus);
    return strona;
}

// The page of the field need not be the current one. A field without a label gives null from the
// hash, and its text is dropped silently.
void TfDrukFiskStatus::UstawTekst(TPoleStatusu pole, const QString& tekst)
{
    if (pole == TPoleStatusu::M_StawkiVAT)
        M_StawkiVAT->setPlainText(tekst);
    else if (pole == TPoleStatusu::M_Totalizer)
        M_Totalizer->setPlainText(tekst);
    else if (QLabel* etykieta = FEtykiety.value(Klucz(pole)))
        etykieta->setText(tekst);
}

// Replaces the whole list, so lines of an earlier call do not stay; an empty list leaves it blank.
void TfDrukFiskStatus::UstawLinieGiga(const QStringList& linie)
{
    LB_GigaStatus->clear();
    LB_GigaStatus->addItems(linie);
}

void TfDrukFiskStatus::PokazStrone(TStronaStatusu strona)
{
    N_Drukarki->setCurrentIndex(static_cast<int>(strona));
}

// Keeps a plain pointer without owning it. The driver must outlive the window's use, because the
// button handlers run dynamic_cast on it, which needs a live object.
void TfDrukFiskStatus::UstawDrukFisk(TdrukFisk* drukFisk)
{
    pDrukFisk = drukFisk;
}

// Runs an event loop of its own, in which the Spark buttons are served while the caller waits. OK
// gives QDialog::Accepted; Escape or closing the window gives Rejected.
int TfDrukFiskStatus::ShowModal()
{
    return exec();
}

// Only the Spark driver sets itself as the target; for any other window the buttons do nothing.
void TfDrukFiskStatus::Button1Click()
{
    // The cast gives null both for a null pointer and for a driver of another class, so one test
    // covers both cases. The other three handlers rely on the same.
    if (auto* spark = dynamic_cast<TdfSpark*>(pDrukFisk))
        spark->OtworzDrukarke();
}

void TfDrukFiskStatus::Button2Click()
{
    if (auto* spark = dynamic_cast<TdfSpark*>(pDrukFisk))
        spark->ZalogujKasjera();
}

void TfDrukFiskStatus::Button3Click()
{
    if (auto* spark = dynamic_cast<TdfSpark*>(pDrukFisk))
        spark->WylogujKasjera();
}

void TfDrukFiskStatus::Button4Click()
{
    if (auto* spark = dynamic_cast<TdfSpark*>(pDrukFisk))
        spark->ZamknjiDrukarke();
}

// Must run before a driver asks for the window. Each call of the hook makes a new dialog without a
// parent, owned by the caller through the unique_ptr.
void ZainstalujOknoStatusuDrukFisk()
{
    UtworzOknoStatusuDrukFisk = [] { return std::make_unique<TfDrukFiskStatus>(); };
}
