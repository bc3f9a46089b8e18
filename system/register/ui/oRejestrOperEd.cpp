/*
 * Lays out a small window of read-only widgets once, in the constructor, and fills it each time
 * FormActivate runs. The values come from two data sources that start without a data set, so the
 * caller has to attach the entry to DS_historia and its user to DS_uzytkownik before activation. A
 * source that is not attached or not open just gives blank text.
 */
#include "system/register/ui/oRejestrOperEd.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "system/register/RejestrOperOpis.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

QLabel* Napis(QWidget* AParent, const QString& AText, int AX, int AY, const QString& AName = QString())
{
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    label->move(AX, AY);
    return label;
}

QLineEdit* Pole(QWidget* AParent, const QRect& AGeometry, const QString& AName)
{
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    edit->setGeometry(AGeometry);
    edit->setReadOnly(true);
    return edit;
}

// Gives an empty text when the source, its data set or the field is missing, or the data set is
// closed, so FormActivate needs no checks of its own.
QString Tekst(TDataSource* ASource, const char* AField)
{
    TDataSet* dataSet = ASource ? ASource->DataSet() : nullptr;
    TField* field = dataSet && dataSet->Active() ? dataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return field ? field->AsString() : QString();
}

} // namespace

TfRejestrOperEd::TfRejestrOperEd(QWidget* AOwner)
    : TformaEDYCJA(AOwner), DS_historia(new TDataSource(this)), DS_uzytkownik(new TDataSource(this))
{
    setObjectName(QStringLiteral("fRejestrOperEd"));
    setWindowTitle(QStringLiteral("Operacja"));
    Pedycja->setGeometry(0, 0, 560, 330);
    resize(560, 360);
    Napis(Pedycja, QStringLiteral("Data i czas"), 8, 12);
    E_DataGodz = Pole(Pedycja, QRect(110, 8, 160, 24), QStringLiteral("E_DataGodz"));
    Napis(Pedycja, QStringLiteral("Użytkownik"), 8, 42);
    E_Uzytkownik = Pole(Pedycja, QRect(110, 38, 440, 24), QStringLiteral("E_Uzytkownik"));
    Napis(Pedycja, QStringLiteral("Miejsce"), 8, 72);
    L_Miejsce = Napis(Pedycja, QString(), 110, 72, QStringLiteral("L_Miejsce"));
    // The text arrives only in FormActivate and no layout resizes the label, so its width is fixed
    // here; longer text is cut off.
    L_Miejsce->resize(440, 20);
    Napis(Pedycja, QStringLiteral("Klawisz"), 8, 98);
    L_klawisz = Napis(Pedycja, QString(), 110, 98, QStringLiteral("L_klawisz"));
    L_klawisz->resize(200, 20);
    Napis(Pedycja, QStringLiteral("Wartości pól (Opis) "), 8, 124);
    M_zmiany = new QPlainTextEdit(Pedycja);
    M_zmiany->setObjectName(QStringLiteral("M_zmiany"));
    M_zmiany->setGeometry(8, 146, 544, 178);
    M_zmiany->setReadOnly(true);
    // Without wrapping, a long value stays on the single line of its field and is reached by
    // scrolling.
    M_zmiany->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_zmiany->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TfRejestrOperEd::FormActivate()
{
    TformaEDYCJA::FormActivate();
    E_DataGodz->setText(Tekst(DS_historia, "DATAGODZ"));
    E_Uzytkownik->setText(Tekst(DS_uzytkownik, "NAZWISKOIMIE"));
    L_Miejsce->setText(Tekst(DS_historia, "NAZWA_GRUPA") + QStringLiteral(" - ") + Tekst(DS_historia, "NAZWA_ZRODLO"));
    // COROBIONO holds the key and the changes in one text; Opis splits it, and the two parts go to
    // separate widgets.
    const TOpisOperacji opis = RejestrOperOpis::Opis(Tekst(DS_historia, "COROBIONO"));
    L_klawisz->setText(opis.Klawisz);
    M_zmiany->setPlainText(opis.Linie.join(u'\n'));
}
