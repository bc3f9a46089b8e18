/*
 * Builds a modal window for PDF signing settings and carries its values in and out through plain
 * arguments. The constructor creates the controls and fills the certificate list from FPodpisPDF,
 * SetStartData puts the stored values in, and GetEndData reads them back after an accepted close.
 * Two small refresh methods keep the controls' enabled state in step with the chosen signature
 * kind and certificate source; they run after clicks, after loading and on activation. The
 * position in the certificate list is also the number given to CertyfikatNr, so the list must keep
 * the order in which FPodpisPDF describes its certificates.
 */
#include "print/devices/ui/fUstawieniaPodpisPDF.h"

#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/lists/vhComboBox.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/pdf/PodpisPDF.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

namespace {

// The default width suits the main column: a caption at 12 ends at 122, clear of the edits that
// start at 130. The indented captions start at 30 and pass 90, which ends them at 120. The height
// of 21 equals that of the edits beside them.
QLabel* Caption(const QString& text, QWidget* parent, int left, int top, int width = 110)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(left, top, width, 21);
    return label;
}

// Makes a whole-number edit for one measure of the signature box; the caller adds the unit as a
// separate caption to its right.
TQEdit* IntegerEdit(const QString& name, QWidget* parent, int left, int top)
{
    auto* edit = new TQEdit(parent);
    edit->setObjectName(name);
    edit->Settypdanych(TINTEGER);
    edit->setGeometry(left, top, 50, 21);
    return edit;
}

} // namespace

// The store object is created before the body runs, because the certificate list and the report of
// skipped files are both read from it. BuildControls has to come first in the body, since the
// later steps write into CB_Cert and L_Pominiete.
TfUstawieniaPodpisPDF::TfUstawieniaPodpisPDF(const QString& aKatalogMagazynu)
    : TformaEDYCJAWsp(nullptr), FPodpisPDF(std::make_unique<TPodpisPDF>(
                                    aKatalogMagazynu.isEmpty() ? TPodpisPDF::KatalogMagazynu() : aKatalogMagazynu))
{
    setObjectName(QStringLiteral("fUstawieniaPodpisPDF"));
    setWindowTitle(QStringLiteral("Konfiguracja podpisu PDF"));
    BBzapiszModalResult = mrOk;
    // The file question is a replaceable function, so a caller can answer it without opening a
    // dialog. It must hold a callable when the button is clicked, because calling an empty
    // std::function throws.
    WybierzPlik = [](QWidget* parent, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    };
    BuildControls();
    for (const QString& opis : FPodpisPDF->OpisyCertyfikatow())
        CB_Cert->AddItem(opis, nullptr);
    PokazPominiete();
}

// Reports the store's files that gave no certificate and makes room for the report. With nothing
// skipped it returns early, leaving the label hidden and the layout as BuildControls set it.
void TfUstawieniaPodpisPDF::PokazPominiete()
{
    const QList<TCertificateFolder::TSkipped>& pominiete = FPodpisPDF->PominieteWMagazynie();
    if (pominiete.isEmpty())
        return;
    QStringList linie{QStringLiteral("Pominięte pliki magazynu certyfikatów:")};
    bool haslo = false;
    for (const TCertificateFolder::TSkipped& plik : pominiete) {
        linie << plik.FileName + QStringLiteral(": ") + plik.Reason;
        // One password-protected file is enough to add the closing hint, and the hint appears once
        // however many such files there are.
        haslo = haslo || plik.Password;
    }
    if (haslo)
        linie << QStringLiteral("Plik chroniony hasłem można wskazać jako certyfikat z pliku, z jego hasłem.");
    L_Pominiete->setText(linie.join(u'\n'));
    // The height can be measured only now, when the whole text is set, because the wrapped lines
    // depend on it and on the label's width of 430.
    const int wysokosc = L_Pominiete->heightForWidth(L_Pominiete->width());
    L_Pominiete->resize(L_Pominiete->width(), wysokosc);
    L_Pominiete->show();
    // The panel grows but does not shrink. The label starts at 340, so a text 60 high needs 340 +
    // 60 + 6 = 406 and raises the panel from 390 to 406; a text of up to 44 fits as it is. The
    // buttons then follow the panel's new bottom edge.
    Pedycja->setFixedHeight(std::max(Pedycja->height(), L_Pominiete->y() + wysokosc + 6));
    for (QWidget* button : std::initializer_list<QWidget*>{BBzapisz, BBanuluj, BBpomoc, BBTranslate})
        button->move(button->x(), Pedycja->height() + 3);
}

// Defined here, where TPodpisPDF is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete its object.
TfUstawieniaPodpisPDF::~TfUstawieniaPodpisPDF() = default;

// Runs one editing session on the caller's structures. A window closed without OK leaves aUstaw
// untouched, because GetEndData is reached only through mrOk.
bool TfUstawieniaPodpisPDF::Edytuj(TUstaw& aUstaw, TRamkaPodpisuPDF& aRamka)
{
    TfUstawieniaPodpisPDF okno;
    TUstaw& u = aUstaw;
    okno.SetStartData(u.PodpisAutor, u.PodpisPowod, u.PodpisRodzaj, u.PodpisCertZPlik, u.PodpisCertZPlikPath,
                      u.PodpisCertZPlikHaslo, u.PodpisCertZKlucz, u.PodpisCertZKluczPath);
    // The two arrays run in parallel: position i of the edits belongs to position i of the box
    // fields. Both loops below depend on the same X, Y, S, W order.
    TQEdit* const edycje[] = {okno.QE_X, okno.QE_Y, okno.QE_S, okno.QE_W};
    int* const pola[] = {&aRamka.X, &aRamka.Y, &aRamka.S, &aRamka.W};
    for (int i = 0; i < 4; ++i)
        edycje[i]->SetValue(*pola[i]);
    const bool zatwierdzone = okno.ShowModal() == mrOk;
    if (zatwierdzone)
        okno.GetEndData(u.PodpisAutor, u.PodpisPowod, u.PodpisRodzaj, u.PodpisCertZPlik, u.PodpisCertZPlikPath,
                        u.PodpisCertZPlikHaslo, u.PodpisCertZKlucz, u.PodpisCertZKluczPath);
    for (int i = 0; i < 4; ++i)
        *pola[i] = edycje[i]->Value().toInt();
    return zatwierdzone;
}

// Turns pairs of description and patterns separated by "|" into Qt's list. "Certyfikat
// PKCS#12|*.pfx;*.p12|Wszystkie|*.*" becomes "Certyfikat PKCS#12 (*.pfx *.p12);;Wszystkie (*.*)".
QString TfUstawieniaPodpisPDF::FiltrDialogu(const QString& aFiltr)
{
    const QStringList parts = aFiltr.split(QLatin1Char('|'));
    QStringList filters;
    // Steps over whole pairs, so a last description without patterns is dropped and an empty
    // filter gives an empty result.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                       + QLatin1Char(')');
    return filters.join(QStringLiteral(";;"));
}

// Creates the controls at fixed positions and connects them. The two refresh calls stand at the
// end because they touch controls from the whole window, which must exist by then.
void TfUstawieniaPodpisPDF::BuildControls()
{
    resize(480, 420);
    Pedycja->setGeometry(0, 0, 480, 390);
    Pedycja->setFixedHeight(390);
    // The buttons under the taller panel, not over its settings.
    for (QWidget* button : std::initializer_list<QWidget*>{BBzapisz, BBanuluj, BBpomoc, BBTranslate})
        button->move(button->x(), Pedycja->height() + 3);

    Caption(QStringLiteral("Autor"), Pedycja, 12, 12);
    E_Autor = new QLineEdit(Pedycja);
    E_Autor->setObjectName(QStringLiteral("E_Autor"));
    E_Autor->setGeometry(130, 12, 330, 21);
    Caption(QStringLiteral("Powód podpisu"), Pedycja, 12, 40);
    E_powod = new QLineEdit(Pedycja);
    E_powod->setObjectName(QStringLiteral("E_powod"));
    E_powod->setGeometry(130, 40, 330, 21);
    Caption(QStringLiteral("Rodzaj podpisu"), Pedycja, 12, 68);
    CB_Rodzaj = new TvhComboBox(Pedycja);
    CB_Rodzaj->setObjectName(QStringLiteral("CB_Rodzaj"));
    CB_Rodzaj->SetStyle(csDropDownList);
    CB_Rodzaj->setGeometry(130, 68, 150, 21);
    // The order of these items is the stored signature kind: 0, 1 and 2. CB_RodzajChange tests for
    // position 1, so a new kind inserted before it would change the meaning of saved settings.
    for (const QString& kind : {QStringLiteral("Niewidoczny"), QStringLiteral("Widoczny"), QStringLiteral("MDP")})
        CB_Rodzaj->AddItem(kind, nullptr);
    CB_Rodzaj->SetItemIndex(0);
    // Attached after the first item is selected, because the handler uses the box groups and edits
    // created further down.
    CB_Rodzaj->OnChange = [this](QObject*) { CB_RodzajChange(); };

    GB_Ustawienia = new QGroupBox(QStringLiteral("Ustawienia"), Pedycja);
    GB_Ustawienia->setGeometry(12, 96, 448, 92);
    GB_Przesuniecie = new QGroupBox(QStringLiteral(" Przesunięcie względem "), GB_Ustawienia);
    GB_Przesuniecie->setGeometry(8, 20, 212, 64);
    Caption(QStringLiteral("lewej krawędzi"), GB_Przesuniecie, 8, 16, 100);
    QE_X = IntegerEdit(QStringLiteral("QE_X"), GB_Przesuniecie, 110, 16);
    Caption(QStringLiteral("mm"), GB_Przesuniecie, 166, 16, 30);
    Caption(QStringLiteral("górnej krawędzi"), GB_Przesuniecie, 8, 40, 100);
    QE_Y = IntegerEdit(QStringLiteral("QE_Y"), GB_Przesuniecie, 110, 40);
    Caption(QStringLiteral("mm"), GB_Przesuniecie, 166, 40, 30);
    GB_Rozmiar = new QGroupBox(QStringLiteral(" Rozmiar "), GB_Ustawienia);
    GB_Rozmiar->setGeometry(228, 20, 212, 64);
    Caption(QStringLiteral("szerokość"), GB_Rozmiar, 8, 16, 100);
    QE_S = IntegerEdit(QStringLiteral("QE_S"), GB_Rozmiar, 110, 16);
    Caption(QStringLiteral("mm"), GB_Rozmiar, 166, 16, 30);
    Caption(QStringLiteral("wysokość"), GB_Rozmiar, 8, 40, 100);
    QE_W = IntegerEdit(QStringLiteral("QE_W"), GB_Rozmiar, 110, 40);
    Caption(QStringLiteral("mm"), GB_Rozmiar, 166, 40, 30);

    RB_Cert_Plik = new QRadioButton(QStringLiteral("Użyj certyfikatu z pliku"), Pedycja);
    RB_Cert_Plik->setObjectName(QStringLiteral("RB_Cert_Plik"));
    RB_Cert_Plik->setGeometry(12, 198, 300, 21);
    RB_Cert_Plik->setChecked(true);
    L_Plik = Caption(QStringLiteral("Plik"), Pedycja, 30, 224, 90);
    E_PlikCert = new QLineEdit(Pedycja);
    E_PlikCert->setObjectName(QStringLiteral("E_PlikCert"));
    E_PlikCert->setGeometry(130, 224, 306, 21);
    SB_Plik_Cert = new TSlownikBtn(Pedycja);
    SB_Plik_Cert->setObjectName(QStringLiteral("SB_Plik_Cert"));
    SB_Plik_Cert->setGeometry(438, 224, 22, 21);
    SB_Plik_Cert->OnClick = [this](QObject*) { SB_Plik_CertClick(); };
    L_Haslo = Caption(QStringLiteral("Hasło"), Pedycja, 30, 252, 90);
    E_Haslo = new QLineEdit(Pedycja);
    E_Haslo->setObjectName(QStringLiteral("E_Haslo"));
    E_Haslo->setEchoMode(QLineEdit::Password);
    E_Haslo->setGeometry(130, 252, 150, 21);

    RB_Cert_klucz = new QRadioButton(QStringLiteral("Użyj certyfikatu z klucza USB"), Pedycja);
    RB_Cert_klucz->setObjectName(QStringLiteral("RB_Cert_klucz"));
    RB_Cert_klucz->setGeometry(12, 286, 300, 21);
    L_Urzadzenie = Caption(QStringLiteral("Urządzenie"), Pedycja, 30, 312, 90);
    CB_Cert = new TvhComboBox(Pedycja);
    CB_Cert->setObjectName(QStringLiteral("CB_Cert"));
    CB_Cert->SetStyle(csDropDownList);
    CB_Cert->setGeometry(130, 312, 330, 21);
    L_Pominiete = new QLabel(Pedycja);
    L_Pominiete->setObjectName(QStringLiteral("L_Pominiete"));
    L_Pominiete->setWordWrap(true);
    // The height stays zero until PokazPominiete measures the text; only the position and the
    // width matter here.
    L_Pominiete->setGeometry(30, 340, 430, 0);
    L_Pominiete->hide();

    // The clicked signal comes from the user, not from setChecked, so code that sets the buttons
    // itself has to call UstawZrodlo afterwards, as SetStartData and FormActivate do.
    connect(RB_Cert_Plik, &QRadioButton::clicked, this, [this] { RB_Cert_PlikClick(); });
    connect(RB_Cert_klucz, &QRadioButton::clicked, this, [this] { RB_Cert_kluczClick(); });
    UstawZrodlo();
    CB_RodzajChange();
}

void TfUstawieniaPodpisPDF::CB_RodzajChange()
{
    // Only the plain visible signature takes its box from here.
    const bool box = CB_Rodzaj->ItemIndex() == 1;
    for (QWidget* control : std::initializer_list<QWidget*>{GB_Przesuniecie, GB_Rozmiar, QE_X, QE_Y, QE_S, QE_W})
        control->setEnabled(box);
}

// Both click handlers set the other button to the opposite state before refreshing, so the two
// sources stay exclusive.
void TfUstawieniaPodpisPDF::RB_Cert_PlikClick()
{
    RB_Cert_klucz->setChecked(!RB_Cert_Plik->isChecked());
    UstawZrodlo();
}

void TfUstawieniaPodpisPDF::RB_Cert_kluczClick()
{
    RB_Cert_Plik->setChecked(!RB_Cert_klucz->isChecked());
    UstawZrodlo();
}

// The file button decides alone: the state of RB_Cert_klucz is not read here, so the two buttons
// must already agree.
void TfUstawieniaPodpisPDF::UstawZrodlo()
{
    const bool plik = RB_Cert_Plik->isChecked();
    L_Plik->setEnabled(plik);
    SB_Plik_Cert->SetEnabled(plik);
    L_Haslo->setEnabled(plik);
    E_Haslo->setEnabled(plik);
    L_Urzadzenie->setEnabled(!plik);
    CB_Cert->setEnabled(!plik);
}

void TfUstawieniaPodpisPDF::SB_Plik_CertClick()
{
    const QString path = WybierzPlik(this, FiltrDialogu(FiltrCertyfikatow()));
    if (!path.isEmpty())
        E_PlikCert->setText(path);
}

// Activation derives the key button from the file button, which settles stored settings that had
// both sources on or both off.
void TfUstawieniaPodpisPDF::FormActivate()
{
    TformaEDYCJAWsp::FormActivate();
    RB_Cert_klucz->setChecked(!RB_Cert_Plik->isChecked());
    UstawZrodlo();
    E_Autor->setFocus();
    CB_RodzajChange();
}

// Puts the stored values into the controls, then refreshes the enabled state, which setting the
// buttons from code does not do.
void TfUstawieniaPodpisPDF::SetStartData(const QString& aAutor, const QString& aPowod, int aRodzaj, bool aCertZPliku,
                                         const QString& aCertZPlikuPath, const QString& aCertZPlikuHaslo,
                                         bool aCertZKlucz, const QString& aCertZKluczPath)
{
    E_Autor->setText(aAutor);
    E_powod->setText(aPowod);
    CB_Rodzaj->SetItemIndex(aRodzaj);
    RB_Cert_Plik->setChecked(aCertZPliku);
    RB_Cert_klucz->setChecked(aCertZKlucz);
    E_PlikCert->setText(aCertZPlikuPath);
    E_Haslo->setText(aCertZPlikuHaslo);
    // Looks for the stored certificate by the hash of its public key, since its position may
    // change with the contents of the store. The selection moves along with the search and stays
    // where the hash matches.
    for (int i = 0; i < CB_Cert->Items().Count(); ++i) {
        CB_Cert->SetItemIndex(i);
        const TPdfCertificateRef cert = FPodpisPDF->CertyfikatNr(CB_Cert->ItemIndex());
        if (!cert || cert->PublicKeyHash() == aCertZKluczPath)
            break;
    }
    UstawZrodlo();
    CB_RodzajChange();
}

// Both sources are returned whichever one is chosen, so the path and password survive a switch to
// the key and the key's hash survives a switch to the file. An absent certificate gives an empty
// hash.
void TfUstawieniaPodpisPDF::GetEndData(QString& aAutor, QString& aPowod, int& aRodzaj, bool& aCertZPliku,
                                       QString& aCertZPlikuPath, QString& aCertZPlikuHaslo, bool& aCertZKlucz,
                                       QString& aCertZKluczPath) const
{
    aAutor = E_Autor->text();
    aPowod = E_powod->text();
    aRodzaj = CB_Rodzaj->ItemIndex();
    aCertZPliku = RB_Cert_Plik->isChecked();
    aCertZKlucz = RB_Cert_klucz->isChecked();
    aCertZPlikuPath = E_PlikCert->text();
    aCertZPlikuHaslo = E_Haslo->text();
    const TPdfCertificateRef cert = FPodpisPDF->CertyfikatNr(CB_Cert->ItemIndex());
    aCertZKluczPath = cert ? cert->PublicKeyHash() : QString();
}

// Checks the chosen source before accepting. The base handler runs first, so the result set below
// is the one that remains: mrNone after a message, mrOk otherwise.
void TfUstawieniaPodpisPDF::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    if (RB_Cert_Plik->isChecked()) {
        // An empty path is settled before the file is looked up; a path for which no file time can
        // be read counts as a missing file.
        if (E_PlikCert->text().isEmpty() || !Global::FileDosDateTime(E_PlikCert->text())) {
            Inf(QStringLiteral("Nie odnaleziono pliku certyfikatu!"), 100);
            E_PlikCert->setFocus();
            setResult(mrNone);
            return;
        }
    } else if (CB_Cert->ItemIndex() < 0) {
        Inf(QStringLiteral("Proszę wybrać urządzenie zawierające podpis!"), 100);
        CB_Cert->setFocus();
        setResult(mrNone);
        return;
    }
    setResult(mrOk);
}
