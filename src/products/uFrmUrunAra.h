#pragma once

#include "controls/data/DataSet.h"

#include <QString>
#include <QVariant>
#include <QWidget>

class ButtonEdit;
class DataGrid;
class LookupComboBox;
class QPushButton;
class QStandardItemModel;
class QTreeView;
class StoktakiUrunSecimi;

// Product search view: the active products in stock, narrowed by group or name, and the
// features of the focused product under their headings. Only reads. Hosted in the main window.
class TfrmUrunAra : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmUrunAra(QWidget *parent = nullptr);
    ~TfrmUrunAra() override;

    ButtonEdit *edtUrunGrubu;
    LookupComboBox *tvUrunGrubu;
    // Opens the focused product in the product registration view (so does a double-click).
    QPushButton *btnUrunDuzenle;
    DataGrid *grUrunAra;
    // The feature grid: one group row per heading, its features below, all expanded.
    QTreeView *vOzellik;

    // Heading names of the feature grid, read from the whole catalogue: a filter another
    // view sets on the shared catalogue does not blank them.
    DataSet qryOzellikBaslik{this};

    // Binds to the data modules (once) and opens the lists the view itself uses.
    void hazirla();

    void vUrunAraFocusedRecordChanged();
    void vUrunAraMouseDown(QWidget *control, int x, int y);
    void btnUrunDuzenleClick();

    // Display rules of the product grid.
    static QString vUrunAraAKTIFGetDisplayText(const QVariant &value);
    static QString vUrunAraAKTIFGetFilterDisplayText(const QVariant &value);
    static QString vUrunAraPARA_BIRIMIGetDisplayText(const QVariant &value);
    static QString vUrunAraPARA_BIRIMIGetFilterDisplayText(const QVariant &value);

    // The features as shown: heading names with their features' names under them.
    QList<QPair<QString, QStringList>> gosterilenOzellikler() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arayuzKur();
    void ozellikleriGoster();

    QStandardItemModel *m_ozellikModel;
    // The group and name chosen above the list (common/uUrunListesi).
    StoktakiUrunSecimi *m_urunSecimi = nullptr;
    bool m_bagli = false;
};
