/*
 * Shows a dialog with one edit per column set and converts between those edits and one separated
 * string of names. SetSelectedColumnsNames spreads the string over the edits by position, and
 * saving collects them back into it; until then the getter returns the string as it was set.
 */
#include "windows/info/SelectedColumnsNames.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "windows/info/ColumnSets.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

TfSelectedColumnsNames::TfSelectedColumnsNames(QWidget* AOwner) : TformaEDYCJAWsp(AOwner)
{
    setObjectName(QStringLiteral("fSelectedColumnsNames"));
    setWindowTitle(QStringLiteral("Nazwy zestawów kolumn"));
    BBzapiszModalResult = mrOk;
    constexpr int wiersz = 26;
    const int wysokosc = 34 + wiersz * int(E.size());
    resize(330, wysokosc + 40);
    Pedycja->setGeometry(0, 0, 330, wysokosc);
    Pedycja->setFixedHeight(wysokosc);
    auto* nr = new QLabel(QStringLiteral("Nr zestawu"), Pedycja);
    nr->setGeometry(8, 8, 70, 17);
    auto* nazwa = new QLabel(QStringLiteral("Nazwa"), Pedycja);
    nazwa->setGeometry(86, 8, 230, 17);
    for (int n = 1; n <= int(E.size()); ++n) {
        // Row 10 gets top 30 + 9 * 26 = 264 and its edit ends at 286, inside the panel height of
        // 34 + 260 = 294.
        const int top = 30 + (n - 1) * wiersz;
        auto* label = new QLabel(QString::number(n), Pedycja);
        label->setGeometry(8, top + 3, 70, 17);
        QLineEdit*& edit = E[size_t(n - 1)];
        edit = new QLineEdit(QStringLiteral("Zestaw kolumn %1").arg(n), Pedycja);
        edit->setObjectName(QStringLiteral("E_%1").arg(n));
        edit->setGeometry(86, top, 230, 22);
    }
}

void TfSelectedColumnsNames::SetSelectedColumnsNames(const QString& ANames)
{
    FSelectedColumnsNames = ANames;
    for (int n = 1; n <= int(E.size()); ++n)
        E[size_t(n - 1)]->setText(ColumnSetName(Global::GetNazwaPola(ANames, n), n));
}

void TfSelectedColumnsNames::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    // The loop adds the names one at a time to this string, so the old ones have to go first.
    FSelectedColumnsNames.clear();
    for (const QLineEdit* edit : E)
        Global::DodajPole(edit->text(), FSelectedColumnsNames);
}
