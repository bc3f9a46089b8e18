#include "controls/edits/QEdit.h"
#include "foundation/forms/ModalResult.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/UstawieniaDrukarza.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/ui/fUstawieniaPodpisPDF.h"
#include "print/devices/ui/tests/Instalacja.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A printer of one workstation; the workstation stands in for the program's configuration.
class TDrukarzStanowiska : public TDrukarz {
public:
    explicit TDrukarzStanowiska(TAllPrinter* d) : TDrukarz(d, 77) { ZEW_OdczytajUstawienia(); }
    int32_t IdStanowiska() const override { return 7; }
    bool UstawieniaStanowiskowe() const override { return false; }
};

class OknaDrukarza : public uitest::Instalacja {
protected:
    TAllPrinter Urzadzenie;
};

// The signing settings window the devices' windows install starts from the printer's settings; only OK
// takes its data back, while the box of the visible signature is read back however it closes.
TEST_F(OknaDrukarza, TheWindowWorksOnThePrintersSigningSettings)
{
    TDrukarzStanowiska d(&Urzadzenie);
    ASSERT_NE(d.PropSaver(), nullptr);
    d.Ustaw.PodpisAutor = QStringLiteral("Jan");
    d.Ustaw.PodpisRodzaj = 1;
    d.PropSaver()->setProperty("PodpisElSygnX", 10);
    for (const int wynik : {int(mrCancel), int(mrOk)}) {
        SCOPED_TRACE(wynik);
        QString autor;
        int x = -1;
        QTimer::singleShot(0, [&] {
            auto* okno = qobject_cast<TfUstawieniaPodpisPDF*>(QApplication::activeModalWidget());
            ASSERT_NE(okno, nullptr);
            autor = okno->E_Autor->text();
            x = okno->QE_X->Value().toInt();
            okno->E_Autor->setText(QStringLiteral("Anna"));
            okno->QE_X->SetValue(x + 140);
            okno->done(wynik);
        });
        EXPECT_EQ(d.UstawieniaPodpisPDF(), wynik == mrOk);
        EXPECT_EQ(autor, u"Jan"_qs);
        EXPECT_EQ(d.Ustaw.PodpisAutor, wynik == mrOk ? u"Anna"_qs : u"Jan"_qs);
        EXPECT_EQ(d.PropSaver()->property("PodpisElSygnX").toInt(), x + 140);
    }
    EXPECT_EQ(d.PropSaver()->property("PodpisElSygnX").toInt(), 290);
}

} // namespace
