/*
 * Builds the window that asks for the reason of a corrected declaration, and opens the same window
 * again to show a reason already given. Saving goes through the base window's handler and is then
 * undone here when the text is blank. For viewing, the edit key F2 is set before the window runs,
 * and the memo is the one control handled here when the base locks its controls.
 */
#include "declarations/edeklaracje/fZalacznikORD_ZU.h"
#include "declarations/edeklaracje/ZalacznikORD_ZU.h"

#include "foundation/messages/komunikaty.h"

#include <QLabel>
#include <QPlainTextEdit>

TfZalacznikORD_ZU::TfZalacznikORD_ZU(QWidget* AOwner) : TformaEDYCJAWsp(AOwner)
{
    setObjectName(QStringLiteral("fZalacznikORD_ZU"));
    setWindowTitle(QStringLiteral("Załącznik ORD-ZU"));
    BBzapiszModalResult = mrOk;
    resize(480, 300);
    Pedycja->setGeometry(0, 0, 480, 260);
    Pedycja->setFixedHeight(260);
    auto* pytanie = new QLabel(QStringLiteral("Składasz korektę deklaracji. Czy chcesz do niej dodać uzasadnienie "
                                              "przyczyny korekty deklaracji (załącznik ORD-ZU)?"),
                               Pedycja);
    pytanie->setWordWrap(true);
    pytanie->setGeometry(12, 8, 456, 40);
    auto* etykieta = new QLabel(QStringLiteral("Uzasadnienie przyczyny korekty deklaracji:"), Pedycja);
    etykieta->setGeometry(12, 52, 456, 21);
    Memo1 = new QPlainTextEdit(Pedycja);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(12, 76, 456, 176);
}

QString TfZalacznikORD_ZU::Uzasadnienie() const { return Memo1->toPlainText(); }

void TfZalacznikORD_ZU::SetUzasadnienie(const QString& value) { Memo1->setPlainText(value); }

// The base handler must run first: the check sets the result back to mrNone afterwards, and in the
// reverse order the base could overwrite that refusal. Spaces and line breaks alone count as
// blank, but an accepted text is not trimmed.
void TfZalacznikORD_ZU::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    if (Uzasadnienie().trimmed().isEmpty()) {
        Inf(QStringLiteral("Musisz podać uzasadnienie"), 100);
        Memo1->setFocus();
        setResult(mrNone);
    }
}

bool TfZalacznikORD_ZU::CanSetReadOnly(QObject* Component) const { return Component == Memo1; }

void TfZalacznikORD_ZU::SetControlReadOnly(QObject* Component, bool ReadOnly)
{
    if (Component == Memo1)
        Memo1->setReadOnly(ReadOnly);
    else
        TformaEDYCJAWsp::SetControlReadOnly(Component, ReadOnly);
}

void PokazUzasadnienieORD_ZU(const QString& aUzasadnienie)
{
    // The window lives for this call alone and its result is ignored, since a view has nothing to
    // save.
    TfZalacznikORD_ZU okno;
    okno.SetklEdycji(Global::F2);
    okno.SetUzasadnienie(aUzasadnienie);
    okno.exec();
}
