/*
 * Shows which identifiers stand behind the current row of a data set and, for some users, the SQL
 * of its query. ShowValuesOfFields goes through one shared window, whose Run refills it and then
 * blocks in exec until it is closed. Because the window outlives each showing, Fill has to replace
 * everything the previous call left in it.
 */
#include "windows/dialogs/oKrDbgValuesOfFields.h"

#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/DataSet.h"
#include "system/config/Konfiguracja.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

bool PokazSQLUzytkownika()
{
    // Every user kind but the ordinary one is a service login.
    return Konfig != nullptr && (Konfig->AktUserType() != utZwykly || Konfig->PokazSQL());
}

TfKrDbgValuesOfFields::TfKrDbgValuesOfFields(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fKrDbgValuesOfFields"));
    setWindowTitle(QStringLiteral("Wartości identyfikatorów"));
    resize(301, 287);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SG_Main = new QTableWidget(30, 2, this);
    SG_Main->verticalHeader()->hide();
    SG_Main->verticalHeader()->setDefaultSectionSize(18);
    SG_Main->setColumnWidth(0, 188);
    SG_Main->setColumnWidth(1, 83);
    SG_Main->setHorizontalHeaderLabels({QStringLiteral("Nazwa kolumny"), QStringLiteral("Wartość")});
    M_Sql = new QPlainTextEdit(this);
    M_Sql->setFixedHeight(15);
    layout->addWidget(SG_Main);
    layout->addWidget(M_Sql);
}

void TfKrDbgValuesOfFields::keyPressEvent(QKeyEvent* event)
{
    // Only the key is compared, so Escape closes the window with modifiers held too; other keys
    // keep QDialog's handling.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfKrDbgValuesOfFields::Fill(TDataSet* ADataSet, const QString& aWindow_ID, const QString& aStoredDir)
{
    SG_Main->clearContents();
    // An earlier call may have grown the table, so it shrinks back to 30 rows here; clearContents
    // keeps the column headers.
    SG_Main->setRowCount(30);
    const auto set = [this](int row, const QString& name, const QString& value) {
        if (row >= SG_Main->rowCount())
            SG_Main->setRowCount(row + 1);
        SG_Main->setItem(row, 0, new QTableWidgetItem(name));
        SG_Main->setItem(row, 1, new QTableWidgetItem(value));
    };
    // Row 0 of the platform's grid is the header, which the table widget keeps apart.
    set(0, QStringLiteral("w_ID"), aWindow_ID);
    set(1, QStringLiteral("profil"), aStoredDir);
    // The row advances only on a match, so skipped fields leave no gaps: with matches at fields 0
    // and 5 the values land in rows 2 and 3.
    int row = 2;
    for (int i = 0; i < ADataSet->FieldCount(); ++i) {
        const TField* field = ADataSet->Fields()[i];
        if (Global::PosNoCase(QStringLiteral("id_"), field->FieldName()) > 0)
            set(row++, field->FieldName(), field->AsString());
    }
    // The cast gives null for a data set that is not a TvhQuery, and then there is no statement to
    // show.
    auto* query = qobject_cast<TvhQuery*>(ADataSet);
    const bool showSql = query != nullptr && PokazSQLUzytkownika();
    M_Sql->setVisible(showSql);
    if (showSql) {
        M_Sql->setPlainText(query->TextSQL());
        M_Sql->setFixedHeight(200);
        resize(500, 500);
    } else {
        resize(305, 312);
    }
}

void TfKrDbgValuesOfFields::Run(TDataSet* ADataSet, const QString& aWindow_ID, const QString& aStoredDir)
{
    Fill(ADataSet, aWindow_ID, aStoredDir);
    exec();
}

TfKrDbgValuesOfFields& ValuesOfFieldsWindow()
{
    static TfKrDbgValuesOfFields* window = [] {
        auto* made = new TfKrDbgValuesOfFields;
        // The window has no parent to delete it, so its end is tied to the application's. The
        // first call therefore needs an existing qApp.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, made, &QObject::deleteLater);
        return made;
    }();
    return *window;
}

void ShowValuesOfFields(TDataSet* ADataSet, const QString& aWindow_ID, const QString& aStoredDir)
{
    ValuesOfFieldsWindow().Run(ADataSet, aWindow_ID, aStoredDir);
}
