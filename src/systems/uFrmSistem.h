#pragma once

#include "controls/data/Currency.h"

#include <QList>
#include <QString>
#include <QWidget>

class ButtonEdit;
class CurrencyEdit;
class MemoryGrid;
class MemoryTable;
class QLabel;
class TextEdit;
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
// the hand-over, the guarantee, the in-stock products with their features and the
// products used at the installation. A saved system is opened again from its
// institution's list (double-click), changed and saved over.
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
    // Empties the entries for a new system (asks first when something typed would be lost).
    QPushButton *btnSisYeni;
    // Which system the entries belong to: a new one, or the one opened from the list.
    QLabel *lblSisDurum;

    LookupComboBox *lcTeslimEden;
    LookupComboBox *lcTeslimAlan;
    CheckBox *cbMuadil;
    DateEdit *cxDateEdit1;

    ButtonEdit *edtUrunGrubu;
    LookupComboBox *tvUrunGrubu;
    DataGrid *grUrunAra;
    DataGrid *grOzellik;

    // The products used: the product focused in grUrunAra with its quantity and serial number.
    CurrencyEdit *edtSisUrunMiktar;
    TextEdit *edtSisUrunSeriNo;
    QPushButton *btnSisUrunEkle;
    QPushButton *btnSisUrunCikar;
    MemoryGrid *grSisUrun;

    // The system-type check list from the active KOD_SISTEM rows; kept, marks and all,
    // while the number of types is unchanged.
    void SistemListesiDoldur();

    void vUrunAraFocusedRecordChanged();
    void btnKaydetUrunClick();
    void AdvGlowButton1Click();
    void btnSisYeniClick();
    void btnSisUrunEkleClick();
    void btnSisUrunCikarClick();
    // Opens the double-clicked system of the institution's list into the entries.
    void grSisKurumSistemDblClick(int row);
    // A press on either grid makes it the target of the grid export and copy commands.
    void vUrunAraMouseDown(DataGrid *grid, const QPoint &pos);

    // Whether the installation entries hold anything not yet saved (the institution
    // chosen in the tree is where it goes, not an entry of its own).
    bool kaydedilmemisGirisVar() const;

    // The installed system saved last from this view; 0 for none.
    qint32 sonSistemId() const { return m_sonSistemId; }
    // The saved system the entries show (opened from the list); 0 while a new one is entered.
    qint32 acikSistemId() const { return m_acikSistemId; }
    // The product lines entered for the system, as its grid shows them.
    MemoryTable *urunSatirlari() const { return m_urunSatirlari; }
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
    // The statements storing the entries as system `sistemId`: a new one, or the opened
    // one written over (its types shown in the list, guarantee and products replaced).
    QStringList sistemKaydiSql(qint32 sistemId, bool mevcut) const;
    void alanlariTemizle();
    void urunOdagiDegisti();
    // Reads the stored system into the entries; false (and a word why) when it is gone.
    bool sistemAc(qint32 id);
    // Whether the entries may be replaced: nothing would be lost, or the user agreed.
    bool girisBirakilsinMi(const QString &soru);
    // Every entry as one text: a change shows as a different text.
    QString girisImzasi() const;
    void durumGoster(const QString &tanim = {});
    void urunSatirlariniGoster();

    struct UrunSatiri
    {
        qint32 urunId = 0;
        QString urunAdi;
        Currency miktar;
        QString seriNo;
    };
    QList<UrunSatiri> m_urunler;
    MemoryTable *m_urunSatirlari;

    QMetaObject::Connection m_urunOdagi;
    QMetaObject::Connection m_kurumOdagi;
    DataSet *m_kurumSistem;
    DataSource *m_kurumSistemKaynagi;
    qint32 m_sonSistemId = 0;
    qint32 m_acikSistemId = 0;
    // The institution the opened system was stored under.
    qint32 m_acikKurumId = 0;
    QString m_acikKurumAdi;
    // The entries as they were when the view was empty, and when the open system was read.
    QString m_bosImza;
    QString m_acikImza;
};
