#pragma once

#include <QString>
#include <QWidget>

class ButtonEdit;
class DataSet;
class DataSource;
class CheckBox;
class CheckGroupBox;
class DataGrid;
class DataTree;
class DateEdit;
class LookupComboBox;
class MemoEdit;
class OfficePager;
class PagerPage;
class QListWidget;
class QPoint;
class QPushButton;
class SpinEdit;

// Installed systems view: an institution, its kinds of system, the installation dates,
// the hand-over, the guarantee, and the in-stock products with their features.
class TfrmSistem : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmSistem(QWidget *parent = nullptr);

    // Binds the lists of the data modules, which exist only after this view.
    void VeriModulleriniBagla();

    OfficePager *SayfaSistem;
    PagerPage *syfSistemKayit;
    PagerPage *syfSistemSonlandirma;
    PagerPage *syfSistemEksik;

    DataTree *tvSisKurumAltKurum;
    // The chosen institution's installed systems; "Sistem Sil" removes the focused one.
    DataGrid *grSisKurumSistem;
    QListWidget *clbKodSistem;
    MemoEdit *edtSisAciklama;
    DateEdit *edtSisBasTarSa;
    SpinEdit *edtSisCagriSayisi;
    CheckGroupBox *gbGaranti;
    DateEdit *edtGarantiBasTar;
    SpinEdit *edtGarantiSuresi;
    MemoEdit *edtGarantiAciklama;
    QPushButton *btnKaydetUrun;
    QPushButton *AdvGlowButton1;

    LookupComboBox *lcTeslimEden;
    LookupComboBox *lcTeslimAlan;
    CheckBox *cbMuadil;
    DateEdit *cxDateEdit1;

    ButtonEdit *edtUrunGrubu;
    LookupComboBox *tvUrunGrubu;
    DataGrid *grUrunAra;
    DataGrid *grOzellik;

    // The system-type check list from the active KOD_SISTEM rows; kept, marks and all,
    // while the number of types is unchanged.
    void SistemListesiDoldur();

    void vUrunAraFocusedRecordChanged();
    void btnKaydetUrunClick();
    void AdvGlowButton1Click();
    // A press on either grid makes it the target of the grid export and copy commands.
    void vUrunAraMouseDown(DataGrid *grid, const QPoint &pos);

    // Whether the installation entries hold anything not yet saved (the institution
    // chosen in the tree is where it goes, not an entry of its own).
    bool kaydedilmemisGirisVar() const;

    // The installed system saved last from this view; 0 for none.
    qint32 sonSistemId() const { return m_sonSistemId; }
    DataSet *qryKurumSistem() const { return m_kurumSistem; }
    // Reads the chosen institution's systems again, keeping the focused one.
    void kurumSistemleriniYukle();

private:
    QWidget *kayitSayfasiKur();
    QWidget *sonlandirmaSayfasiKur();
    QWidget *urunTarayicisiKur();
    // The institution chosen in the tree: its ID, 0 when none.
    qint32 seciliKurumId(QString *ad = nullptr) const;
    QString kayitEksigi() const;
    QString sistemKaydiSql(qint32 sistemId) const;
    void alanlariTemizle();
    void urunOdagiDegisti();

    QMetaObject::Connection m_urunOdagi;
    QMetaObject::Connection m_kurumOdagi;
    DataSet *m_kurumSistem;
    DataSource *m_kurumSistemKaynagi;
    qint32 m_sonSistemId = 0;
};
