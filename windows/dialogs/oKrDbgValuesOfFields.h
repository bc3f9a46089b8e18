#pragma once

#include <QDialog>

class QPlainTextEdit;
class QTableWidget;
class TDataSet;

// "Wartości identyfikatorów": the window's id, its settings file and the values of every id field of the
// current row; for service users also the query's statement.
class TfKrDbgValuesOfFields : public QDialog {
    Q_OBJECT

public:
    explicit TfKrDbgValuesOfFields(QWidget* AOwner = nullptr);

    QTableWidget* SG_Main = nullptr;
    QPlainTextEdit* M_Sql = nullptr;

    // Fills the window and shows it modally.
    void Run(TDataSet* ADataSet, const QString& aWindow_ID, const QString& aStoredDir);
    // Fills the window without showing it.
    void Fill(TDataSet* ADataSet, const QString& aWindow_ID, const QString& aStoredDir);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Whether the logged-in user may see statements: a service user, or the user setting "PokazSQL" on; never
// in a program without a configuration.
bool PokazSQLUzytkownika();

// Shows the program's one identifier-values window, made at first use.
void ShowValuesOfFields(TDataSet* ADataSet, const QString& aWindow_ID, const QString& aStoredDir);
TfKrDbgValuesOfFields& ValuesOfFieldsWindow();
