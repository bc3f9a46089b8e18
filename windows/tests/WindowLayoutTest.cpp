/*
 * Opens dialogs with long Polish captions, saves a picture of each beside the test executable and
 * expects the layout check to report nothing. Two tables drive the two tests: one holds windows
 * that can be shown and handed back, the other routines that block until their modal dialog is
 * closed. For the second kind the check is scheduled with WhenModal before the routine is called,
 * because control comes back only after the dialog has been rejected.
 */
#include "windows/dialogs/fRE_sort.h"

#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "platform/data/StdFields.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/dialogs/oPytajTekstAsk.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Columns whose Polish captions are longer than the list used to show.
class TLongCaptionsQuery : public TvhQuery {
public:
    // The fields are created by hand and nothing here opens the query, so the sort dialog gets
    // columns to list without a database.
    TLongCaptionsQuery()
    {
        const struct {
            const char* Name;
            const char* Label;
        } fields[] = {{"KOD", "Kod"},
                      {"NAZWA", "Pełna nazwa kontrahenta"},
                      {"DATA", "Jako data wystawienia dokumentu"},
                      {"DATA2", "Jako data sprzedaży"}};
        for (const auto& f : fields) {
            auto* field = CreateField<TStringField>(QString::fromLatin1(f.Name));
            // The prefix is the alias that the FROM text below gives to KONTRAH, so an origin such
            // as K.DATA2 names the column as the query does.
            field->SetOrigin(QStringLiteral("K.") + QString::fromLatin1(f.Name));
            field->SetDisplayLabel(QString::fromUtf8(f.Label));
        }
        SqlSet(QStringLiteral("K.KOD, K.NAZWA, K.DATA, K.DATA2"), QStringLiteral("KONTRAH K"), QString(), QString(),
               QString(), QStringLiteral("K.KOD"), QStringLiteral("ASC"));
    }
};

// The dialog is given pointers to the other two members, so it must stay last: it is then built
// after them and destroyed before them.
struct TSortWindow {
    TLongCaptionsQuery Query;
    TKrDBGrid Grid;
    TfRE_sort Dialog{nullptr, &Grid, &Query};
};

// Each window as a person sees it: shown, with the choices that lengthen its captions made.
struct TWindowCase {
    const char* Name;
    // The picture written beside the test executable.
    const char* Picture;
    std::function<std::shared_ptr<QWidget>()> Show;
};

const TWindowCase Windows[] = {
    {"sort dialog, several columns marked", "sort-dialog",
     [] {
         auto window = std::make_shared<TSortWindow>();
         TfRE_sort& dialog = window->Dialog;
         dialog.LoadFields();
         dialog.show();
         dialog.CB_Jedna->setChecked(false);
         // Each click lands 6 pixels from the left edge at half height, where a check box draws
         // its indicator in a left-to-right layout.
         for (TmyCheckBox* box : dialog.Boxes())
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
         // The aliasing constructor: the result points at the dialog but owns the whole
         // TSortWindow, so the query and the grid live as long as the caller holds the window.
         return std::shared_ptr<QWidget>(window, &dialog);
     }},
};

TEST(WindowLayoutTest, EveryCaptionFitsAndNoControlCoversAnother)
{
    for (const TWindowCase& c : Windows) {
        SCOPED_TRACE(c.Name);
        const std::shared_ptr<QWidget> window = c.Show();
        window->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(c.Picture) + QStringLiteral(".png")));
        EXPECT_EQ(vhtest::LayoutFaults(*window), std::vector<std::string>());
    }
}

// A dialog that opens modally: the routine that opens it, with texts longer than its first sizes allowed.
struct TModalCase {
    const char* Name;
    const char* Picture;
    // Must not return before the dialog has closed, as the test compares the faults right after
    // the call.
    std::function<void()> Open;
};

const TModalCase ModalWindows[] = {
    {"value question, long label", "czytaj-string",
     [] {
         QString value;
         CzytajString(QStringLiteral("Numer rachunku bankowego kontrahenta"), value, 40);
     }},
    {"value question, label split in two", "czytaj-string-dlugi",
     [] {
         QString value;
         CzytajString(QStringLiteral("Podaj wartość, która zostanie wpisana do wszystkich zaznaczonych pozycji dokumentu. ")
                          + QStringLiteral("1 - pierwsza pozycja, pozostałe według kolejności zaznaczenia na liście"),
                      value, 80, false, true);
     }},
    {"date question", "czytaj-date",
     [] {
         TDateTime date;
         CzytajDate(QStringLiteral("Data obowiązywania zmiany"), date, TDateTime(), TDateTime());
     }},
    {"amount question", "czytaj-currency",
     [] {
         Currency value;
         CzytajCurrency(QStringLiteral("Kwota zaliczki na poczet należności"), value, 2, Currency(), Currency(),
                        tzmm_MinMax, false, true);
     }},
    {"text question of a report", "pytaj-tekst",
     [] {
         QString value;
         PodajTekstAsk(value, 40, QStringLiteral("Numer faktury korygowanej"));
     }},
    {"list question", "czytaj-liste",
     [] {
         QStringList checked;
         CzytajListe(QStringLiteral("Wybierz kolumny"), {QStringLiteral("Kod"), QStringLiteral("Nazwa")}, checked);
     }},
};

TEST(WindowLayoutTest, EveryModalQuestionShowsItsTextsWhole)
{
    for (const TModalCase& c : ModalWindows) {
        SCOPED_TRACE(c.Name);
        // Starts as a fault, so a routine that opens no dialog fails with "not shown" instead of
        // passing with an empty list.
        std::vector<std::string> faults{"not shown"};
        wintest::WhenModal([&faults, &c](QWidget* modal) {
            modal->grab().save(
                QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(c.Picture) + QStringLiteral(".png")));
            faults = vhtest::LayoutFaults(*modal);
            // Ends the modal loop, which lets Open return; the cast requires that each routine in
            // the table shows a QDialog.
            static_cast<QDialog*>(modal)->reject();
        });
        c.Open();
        EXPECT_EQ(faults, std::vector<std::string>());
    }
}

} // namespace
