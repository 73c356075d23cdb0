#pragma once

#include "controls/data/DataSet.h"

#include <QModelIndex>
#include <QVariant>
#include <QWidget>

class DataGrid;
class DateEdit;
class LookupComboBox;
class QCheckBox;
class QLabel;
class QPushButton;

// "Çağrı Listesi": one grid of calls and the quick filters above it. Every filter change
// reads the calls again from the server (the list holds only what it shows); late calls
// come first, coloured and marked. Double-click or Enter opens a call (cagriSecildi).
// A list fixed to one customer or one technician (the customer view's page, a staff
// member's open calls) hides the filters that no longer apply.
class TCagriListesi : public QWidget
{
    Q_OBJECT

public:
    explicit TCagriListesi(QWidget *parent = nullptr);
    ~TCagriListesi() override;

    // Only this customer's calls, open and closed; an invalid key lifts it.
    void setSabitMusteri(const QVariant &musteriId);
    // Only this technician's calls.
    void setSabitTeknisyen(const QVariant &personelId);

    // Quick filters as the ribbon and the summary choose them.
    void setFiltre(bool acik, bool gecikenler, const QVariant &durumId);

    // Reads the calls again; keeps the current call when it is still listed.
    void yenile();
    // A row of the grid's model is a late call: painted red with a warning sign.
    static bool gecikmisSatir(const QModelIndex &index);
    // A row of a call with a shipment past its expected arrival: painted orange.
    static bool kargoGecikmisSatir(const QModelIndex &index);

    DataSet qryCagri{this};
    DataSource dsCagri{&qryCagri, this};
    DataSet qryTeknisyen{this};
    DataSet qryDurum{this};

    // The quick filters: they flow onto as many lines as the width needs.
    QWidget *pnlFiltre;
    QPushButton *btnAcik;
    QPushButton *btnBenim;
    QPushButton *btnGecikenler;
    QPushButton *btnBugun;
    QWidget *pnlTarih;
    QCheckBox *cbTarih;
    DateEdit *edtTarihBas;
    DateEdit *edtTarihBit;
    QWidget *pnlTeknisyen;
    LookupComboBox *lcTeknisyen;
    QWidget *pnlDurum;
    LookupComboBox *lcDurum;
    QPushButton *btnYenile;
    DataGrid *grCagri;
    QLabel *lblBilgi;

Q_SIGNALS:
    void cagriSecildi(int servisId);

private:
    void listeleriAc();
    void cagriAc(int row);

    QVariant m_sabitMusteri;
    QVariant m_sabitTeknisyen;
    bool m_dolduruluyor = false;
};
