#pragma once

#include <QFrame>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class TSlownikBtn;

// The owner's choice or clearing of a dictionary group: it gets the current group and gives the new one.
using TGrupaBtnClick = std::function<void(QObject* Sender, int32_t id_rodzaj, int32_t& id_Grupa, QString& kodGrupy,
                                          QString& nazwaGrupy, bool& Zerowa)>;

// One row of the groups panel: the kind's caption, a rule, the dictionary buttons and the chosen group.
class TPanelGrupa : public QFrame {
    Q_OBJECT

public:
    static constexpr int RowHeight = 54;

    TPanelGrupa(QWidget* Aowner, int32_t id_rodzaj, const QString& NazwaRodzaj, bool Wymagany);

    int32_t IdRodzaj() const { return Fid_rodzaj; }
    int32_t IdGrupa() const { return Fid_Grupa; }
    bool ZerowaGrupa() const { return FZerowaGrupa; }
    TSlownikBtn* SlownikBtn() const { return FSlownikBtn; }
    QLineEdit* LabelRodzaj() const { return FlabelRodzaj; }
    QString Kod() const;
    QString Nazwa() const;
    TGrupaBtnClick OnBtnClick;
    TGrupaBtnClick OnClearClick;

    void SetGrupa(int32_t id_Grupa, const QString& kodGrupy, const QString& nazwaGrupy, bool Zerowa);
    bool CheckRequiredData(bool WithMessage, bool WithSetFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunButton(const TGrupaBtnClick& event);

    QLineEdit* FlabelRodzaj;
    QFrame* FShape;
    TSlownikBtn* FSlownikBtn;
    QLabel* FlabelKod;
    QLabel* FlabelNazwa;
    int32_t Fid_rodzaj;
    bool FWymagany;
    int32_t Fid_Grupa = 0;
    bool FZerowaGrupa = false;
};

// A scrolling panel with one group picker per kind of dictionary group; it checks that every required
// kind has a group.
class TGrupyPanel : public QScrollArea {
    Q_OBJECT

public:
    explicit TGrupyPanel(QWidget* parent = nullptr);

    const std::vector<TPanelGrupa*>& PanelsList() const { return FpanelsList; }
    TPanelGrupa* AddRodzaj(int32_t id_rodzaj, const QString& NazwaRodzaj, bool Wymagany);
    bool CheckRequiredData(bool WithMessage, bool WithSetFocus);
    void SetControlsEnable(bool aEnable);
    void SetFocusFirst();

private:
    QWidget* FRows;
    std::vector<TPanelGrupa*> FpanelsList;
};
