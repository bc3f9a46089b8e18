/*
 * Measures the time between successive points of a program and shows the results in a window or
 * appends them to a log. Start opens a series, Stop and StopS each record the time since the
 * previous point, and Show or AppendToLog closes it. Starts may nest: a counter makes the
 * outermost one clear the results and, unless forced, the matching last close deliver them. While
 * fRejestruj is off these calls do nothing.
 */
#include "foundation/forms/stoper.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString RadaLogu = QStringLiteral("pomiary nie zostały zapisane. Wskaż własny katalog w zmiennej TMPDIR.");

int64_t Milisekundy(TDateTime aCzas)
{
    // The span is a fraction of a day in a double, so half a second comes out only near 500;
    // rounding keeps it from being cut to 499.
    return std::llround(double(aCzas) * double(TDateTime::MsPerDay));
}

QString Dwie(int64_t value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

// "hh:nn:ss:zzz" of a span.
QString FormatCzasu(TDateTime aCzas)
{
    const int64_t ms = Milisekundy(aCzas);
    // 3723045 ms gives 01:02:03:045. Hours are taken modulo 24, so whole days do not show.
    return QStringLiteral("%1:%2:%3:%4")
        .arg(Dwie(ms / 3600000 % 24), Dwie(ms / 60000 % 60), Dwie(ms / 1000 % 60))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

} // namespace

Tstoper& Stoper()
{
    static Tstoper stoper;
    return stoper;
}

void Tstoper::Start(bool aNowyStart)
{
    if (!fRejestruj)
        return;
    // Forgets any series still open, so that this call counts as the outermost one.
    if (aNowyStart)
        fCallCount = 0;
    ++fCallCount;
    // A nested Start only raises the counter; the results and the starting moment of the outer
    // series stay.
    if (fCallCount != 1)
        return;
    FPomiary.clear();
    FNastepny = 1;
    FStart = TDateTime::Now();
}

TDateTime Tstoper::Zmierz(const QString& aOpis)
{
    const TDateTime teraz = TDateTime::Now();
    const TDateTime czas(double(teraz) - double(FStart));
    // Once MaxPomiarow results are stored, further ones are dropped, but the time is still
    // returned and the next span still starts here.
    if (FNastepny <= MaxPomiarow) {
        FPomiary.push_back({czas, aOpis});
        ++FNastepny;
    }
    // Uses the moment read above, not a new reading, so no time is lost between two spans.
    FStart = teraz;
    return czas;
}

TDateTime Tstoper::Stop()
{
    if (!fRejestruj)
        return TDateTime(0.0);
    return Zmierz(QStringLiteral("-"));
}

void Tstoper::StopS(const QString& opis)
{
    if (fRejestruj)
        Zmierz(opis);
}

QString Tstoper::czasToStr(TDateTime aCzas)
{
    const int64_t ms = Milisekundy(aCzas);
    const int64_t godziny = ms / 3600000;
    const int64_t minuty = ms / 60000 % 60;
    const int64_t sekundy = ms / 1000 % 60;
    QString wynik;
    // Leading units that are zero are left out, and a unit after a larger one gets two digits.
    // 5040 ms gives "5,040 s.", 65250 ms gives "1 m 05,250 s." and 3605000 ms gives "01 g 00 m
    // 05,000 s.".
    if (godziny != 0)
        wynik += Dwie(godziny) + QStringLiteral(" g ");
    if (minuty != 0 || godziny != 0)
        wynik += (minuty > 9 || godziny != 0 ? Dwie(minuty) : QString::number(minuty)) + QStringLiteral(" m ");
    wynik += sekundy > 9 || minuty != 0 || godziny != 0 ? Dwie(sekundy) : QString::number(sekundy);
    return wynik + QStringLiteral(",%1 s.").arg(ms % 1000, 3, 10, QChar(u'0'));
}

void Tstoper::Show(bool aWymus)
{
    if (!fRejestruj)
        return;
    --fCallCount;
    // After two Starts, an unforced Show lowers the counter to 1 and returns, and the second one
    // reaches 0 and opens the window. A forced Show opens it already at the inner level, but not
    // when no Start is open.
    if ((fCallCount < 0 && aWymus) || (fCallCount > 0 && !aWymus))
        return;
    fCallCount = 0;
    TfStoperWyniki okno(FPomiary);
    okno.exec();
}

QString Tstoper::TekstLogu() const
{
    QString tekst;
    for (const TPomiar& pomiar : FPomiary) {
        // The tab counts among the 30 characters: a shorter description is padded after it, a
        // longer one is cut and loses it.
        const QString opis = (pomiar.Opis + u'\t').leftJustified(30, u' ', true);
        tekst += QStringLiteral("\r\n%1-%2\t-%3\t%4")
                     .arg(QString::number(NrLog), opis, FormatCzasu(pomiar.Czas), QString::number(Milisekundy(pomiar.Czas)));
    }
    return tekst;
}

void Tstoper::AppendToLog(const QString& ALogFileName, int32_t AStopAfterSteps)
{
    if (!fRejestruj)
        return;
    --fCallCount;
    if (fCallCount >= 1)
        return;
    fCallCount = 0;
    // Raised before writing, since TekstLogu puts it in front of each line of the series. If the
    // write fails the number stays used.
    ++NrLog;
    try {
        // Without a name the log is the program's own, kept in the user's own folder, not in the shared one.
        const bool wlasny = ALogFileName.isEmpty();
        const QString nazwa =
            wlasny ? QDir(KatalogUzytkownika::Wlasny(RadaLogu)).filePath(QStringLiteral("StoperLog.txt")) : ALogFileName;
        TWholeFile plik(nazwa, wlasny ? TWholeFile::TAccess::Private : TWholeFile::TAccess::Usual,
                        TWholeFile::TMode::Append);
        plik.Write(TekstLogu().toUtf8());
        plik.Commit();
    } catch (const Exception& e) {
        Blad(e.Message());
        throw;
    }
    // With 5 it stops after logs 5, 10 and so on. Zero or a negative value never stops, and the
    // first test also keeps zero out of the division.
    if (AStopAfterSteps >= 1 && NrLog % AStopAfterSteps == 0)
        InfOk(QStringLiteral("Stop : ") + QString::number(NrLog));
}

TfStoperWyniki::TfStoperWyniki(const std::vector<TPomiar>& aPomiary, QWidget* parent) : TXPForm(parent)
{
    setWindowTitle(QStringLiteral("Rezultaty pomiarów"));
    setFixedSize(515, 409);

    // The table's own headers are hidden and row 0 holds the headings, so result i goes to row i +
    // 1.
    StringGrid1 = new QTableWidget(int(aPomiary.size()) + 1, 3, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->setColumnWidth(0, 27);
    StringGrid1->setColumnWidth(1, 98);
    StringGrid1->setColumnWidth(2, 367);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    const QStringList naglowek{QStringLiteral("Lp"), QStringLiteral("Czas"), QStringLiteral("Opis")};
    for (int kolumna = 0; kolumna < 3; ++kolumna)
        StringGrid1->setItem(0, kolumna, new QTableWidgetItem(naglowek[kolumna]));
    double razem = 0;
    QStringList linie;
    for (size_t i = 0; i < aPomiary.size(); ++i) {
        const TPomiar& pomiar = aPomiary[i];
        const QString numer = QString::number(i + 1);
        const QString czas = Tstoper::czasToStr(pomiar.Czas);
        const int wiersz = int(i) + 1;
        StringGrid1->setItem(wiersz, 0, new QTableWidgetItem(numer));
        StringGrid1->setItem(wiersz, 1, new QTableWidgetItem(czas));
        StringGrid1->setItem(wiersz, 2, new QTableWidgetItem(pomiar.Opis));
        linie.append(numer + QStringLiteral("   -   ") + czas + QStringLiteral("    -    ") + pomiar.Opis);
        // Adds the unrounded spans, so the total may differ from the sum of the rows: two spans of
        // 1.4 ms each show as 0,001 but total 0,003.
        razem += double(pomiar.Czas);
    }
    const QString suma = Tstoper::czasToStr(TDateTime(razem));
    linie.append(QStringLiteral("Razem ") + suma);
    Memo1->setPlainText(linie.join(u'\n'));

    Label2 = new QLabel(QStringLiteral("Razem"), this);
    Label1 = new QLabel(suma, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    Button1 = new QPushButton(QStringLiteral("Memo / Grid"), this);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // The table and the text version are never shown together. A hidden widget takes no room
        // in the layout, so the visible one fills the space of both.
        const bool siatka = StringGrid1->isHidden();
        StringGrid1->setVisible(siatka);
        Memo1->setVisible(!siatka);
    });

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(StringGrid1);
    uklad->addWidget(Memo1);
    auto* dol = new QHBoxLayout;
    dol->addWidget(Button1);
    dol->addStretch();
    dol->addWidget(Label2);
    dol->addWidget(Label1);
    dol->addWidget(BitBtn1);
    uklad->addLayout(dol);
}
