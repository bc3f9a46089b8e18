#pragma once

#include "platform/reportengine/vhRBInterfaces.h"
#include "windows/dialogs/RE_Frame.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QLabel;
class TGetIDNumer;
class TdefPola;

namespace RE_Filtr {
// The value of the attribute-kind field of the last search dialog; kept for the process's lifetime.
extern QString WartoscDotyczy;
// Table "CECHA" with field "DOTYCZY" or table "DEFKBI" with field "TYPKBI", in any case.
bool IsAttributeKindField(const QString& table, const QString& field);
// The operator text of a code (its high bit ignored); "warunek" for any other code.
QString OperatorText(int code);
// The definition of a table's column in the table-definition registry; null when there is none.
const TdefPola* FieldDefinition(const QString& table, const QString& field);
// The caption of a field: its definition's label, else the name with blanks for "_".
QString FieldCaption(const QString& table, const QString& field);
} // namespace RE_Filtr

// A filter frame bound to one auto-search field of a report: binding reads the field into the controls,
// CommitValidate writes the user's condition back.
class TreFiltr : public TreFrame {
    Q_OBJECT

public:
    explicit TreFiltr(QWidget* AOwner = nullptr);
    ~TreFiltr() override;

    QCheckBox* CB_All = nullptr;
    QLabel* L_Opis = nullptr;
    TGetIDNumer* GetIDNumer = nullptr;

    bool All() const;
    void SetAll(bool value);
    iTvhAutoSearchField* Field() const { return FField.Get(); }
    void SetField(iTvhAutoSearchField* value);

    void AlignHeader() override {}
    virtual void ShowOperator();
    virtual void SetValues(const QString& Value1, const QString& Value2);
    virtual void UpdateEnabled();
    virtual void ShowCaption();
    // Writes the condition into the field; every frame accepts.
    virtual bool CommitValidate();
    virtual void CB_AllClick();

    QString FieldName() const;
    QString TableName() const;
    int OperatorCode() const;
    void SetExpression(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The focus went from a control of the frame to one outside it.
    virtual void FrameExit() {}
    // Leaving the attribute-kind field's frame remembers the kind typed, for the attribute frames after it.
    void RememberAttributeKind(const QString& value);

private:
    TvhIntf<iTvhAutoSearchField> FField;
    QMetaObject::Connection FFocusWatch;
};

// A filter frame over a dictionary field: ids picked from the field's dictionary table.
class TreFiltrID : public TreFiltr {
    Q_OBJECT

public:
    using TreFiltr::TreFiltr;

    void SetValues(const QString& Value1, const QString& Value2) override;
    void ShowCaption() override;
    void CB_AllClick() override;
    virtual int32_t PickID(const QString& table, QString& text);
    // Picks a row of the dictionary; text gets its display text.
    int32_t SelectFromDictionary(QString& text);
    QString IdText(int32_t id) const;

protected:
    QString FTableName;
};
