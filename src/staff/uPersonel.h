#pragma once

#include "app/uIlkKullanim.h"

#include <QDialog>
#include <QString>
#include <QVariant>

class DataGrid;
class DataSet;
class DateEdit;
class DbCurrencyEdit;
class DbDateEdit;
class DbHyperlinkEdit;
class DbLookupComboBox;
class DbMemoEdit;
class DbTextEdit;
class LayoutCustomizer;
class LookupComboBox;
class PageControl;
class PictureView;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;
class SpinEdit;
class TabSheet;
class TextEdit;

// Staff record: the bound staff row with its photo, and below it the detail
// pages of that staff member (service form books, surveys, asset assignments).
class TfrmPersonel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPersonel(QWidget *parent = nullptr);
    ~TfrmPersonel() override;

    // --- The staff record ------------------------------------------------------------
    // A picture view bound to PERSONEL.FOTO (stored as PNG when the row is posted).
    PictureView *imgFoto = nullptr;

    QPushButton *btnFD = nullptr;
    QPushButton *btnYeni = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnIptal = nullptr;
    QPushButton *btnSil = nullptr;
    QPushButton *btnDuzenle = nullptr;
    QPushButton *btnCik = nullptr;
    QPushButton *AdvGlowButton2 = nullptr; // "Fotoğraf Ekle"
    QPushButton *AdvGlowButton3 = nullptr; // "Fotoğraf Sil"

    QWidget *lytPersonel = nullptr;
    LayoutCustomizer *lytPersonelDuzen = nullptr;
    DbTextEdit *edtAdi = nullptr;
    DbTextEdit *edtSoyadi = nullptr;
    DbTextEdit *edtGSM1 = nullptr;
    DbTextEdit *edtGSM2 = nullptr;
    DbDateEdit *edtDogumTarihi = nullptr;
    DbLookupComboBox *edtDepartman = nullptr;
    DbLookupComboBox *edtUnvani = nullptr;
    DbHyperlinkEdit *edtEmail = nullptr;
    DbCurrencyEdit *edtTCKimlikNo = nullptr;
    DbDateEdit *edtIseBaslama = nullptr;
    DbDateEdit *edtIstenAyrilis = nullptr;
    QTabWidget *tabMaasPirim = nullptr;
    DbCurrencyEdit *edtMaas = nullptr;
    DbCurrencyEdit *edtMaasArtisOrani = nullptr;
    DbLookupComboBox *edtMaasArtisZamani = nullptr;
    DbCurrencyEdit *edtPuanKotasi = nullptr;
    DbMemoEdit *edtNot = nullptr;
    DbMemoEdit *edtAdresi = nullptr;

    PageControl *SayfaPersonel = nullptr;
    TabSheet *syfServisFormu = nullptr;
    TabSheet *syfAnket = nullptr;
    TabSheet *syfZimmet = nullptr;

    void btnYeniClick();
    void btnDuzenleClick();
    void btnKaydetClick();
    void btnIptalClick();
    void btnSilClick();
    void btnFDClick();
    void btnCikClick();
    void AdvGlowButton2Click();
    void AdvGlowButton3Click();
    void SayfaPersonelPageChanging(TabSheet *newPage);

    // The save button's check, also run before every other post of the staff row.
    bool personelKaydiTamam();
    // The ID of the staff member on the form; null while that member is not saved yet.
    QVariant kayitliPersonelId() const;
    // Reads the detail pages (books, survey answers, assets) of the member on the form:
    // empty for a member not saved yet. The form keeps them so while it is shown.
    void DetaylariYukle();
    // Whether the form may close; asks about the staff row's unsaved changes.
    bool FormCloseQuery();

    // --- Servis Form Defteri ----------------------------------------------------------
    QWidget *lytSFD = nullptr;
    SpinEdit *edtSFDBaslangicSay = nullptr;
    SpinEdit *edtSFDBitisSay = nullptr;
    DateEdit *edtSFDTarih = nullptr;
    TextEdit *edtSFDNot = nullptr;
    QPushButton *btnKaydetSFD = nullptr;
    QSplitter *splSFD = nullptr;
    DataGrid *vSFD = nullptr;
    DataGrid *vSF = nullptr;

    void btnKaydetSFDClick();
    // The "Sayı" cell of a form row: its position in the view, counting from 1.
    static QString vSFColumn1GetDisplayText(int row);

    // --- Anket Bilgileri ----------------------------------------------------------------
    QWidget *lytAnket = nullptr;
    LookupComboBox *edtAnketSoru = nullptr;
    QLabel *lblPuanSoru = nullptr;
    LookupComboBox *edtAnkAktivite = nullptr;
    LookupComboBox *edtAnkMusteriKurum = nullptr;
    LookupComboBox *edtAnkMusteriKisi = nullptr;
    LookupComboBox *edtAnkCevap = nullptr;
    QPushButton *btnKayitAnket = nullptr;
    QWidget *bntAnket = nullptr; // the band captions above the answer grid
    DataGrid *vAnket = nullptr;
    // Every contact person's name, so that the answer grid names the persons of any customer.
    DataSet *kisiAdlari = nullptr;
    // The persons of the customer chosen in "Kurumsal Müşteri", offered in "Müşteri Kişi".
    DataSet *anketKisileri = nullptr;
    // The points of the last chosen question, as text.
    QString AnketSonPuan;

    void edtAnketSoruPropertiesCloseUp();
    void edtAnkMusteriKurumPropertiesChange();
    void btnKayitAnketClick();
    // The points an answer stores: the question's points, negated for the first answer of the list.
    static QString AnketPuani(const QVariant &soruPuani, int cevapSirasi);

    // The record's arrangement is kept per user under this value of the settings store.
    static const QString FormDuzeniDegeri;
    void FormDuzeniniYukle();

public Q_SLOTS:
    // Closing by "Çıkış", the window's button or Escape asks first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *araclariKur();
    QWidget *kayitPaneliKur();
    QWidget *sayfalariKur();
    void sfdSayfasiKur();
    void anketSayfasiKur();
    void veriModulleriniBagla();
    void girisSinirlariniUygula();
    void FormDuzeniniKaydet();
    void anketBirlesikHucreleriKur();
    void FormShow();
    // Another desktop's changes to the shown member, read when the form is shown again.
    void kaydiYenidenOku();
    // The member on the form changed (moved, started, saved, given up): the pages follow.
    void personelDegisti();

    bool m_duzenYuklendi = false;
    // The member whose detail pages are loaded, and whether they were read for this showing.
    QVariant m_detayPersonelId;
    bool m_detayYuklendi = false;
    bool m_gosteriliyor = false;

public:
    // --- Zimmet Takibi (asset assignments; built in uPersonelZimmet.cpp) --------------
    // Builds the page's controls into `page` and connects their handlers.
    void zimmetSayfasiKur(QWidget *page);

    QWidget *lytZimmet = nullptr;
    LookupComboBox *edtZmTuru = nullptr;
    TextEdit *edtZmMalzemeAdi = nullptr;
    LookupComboBox *edtZmMalzeme = nullptr; // offered for fixtures (layout item lytConMalzeme)
    LookupComboBox *edtZmArac = nullptr;    // offered for vehicles (layout item lytConArac)
    TextEdit *edtZmNot = nullptr;
    QPushButton *btnKaydetPerZimmet = nullptr;
    QToolButton *btnIade = nullptr; // "Zimmet Düşümü": the main window's menZimmetDusum
    DataGrid *vZimmet = nullptr;

    void edtZmTuruPropertiesCloseUp();
    void btnKaydetPerZimmetClick();
    // The main window's "Zimmet Düşüm" commands: `sql` on the focused assignment of the
    // member on the form, re-read first; the alert names the member.
    void ZimmetGuncelle(const QString &sql, const QString &baslik, const QString &metin);
    static QString vZimmetIADEGetDisplayText(const QVariant &value);
    static QString vZimmetKULLANILDIGetDisplayText(const QVariant &value);
    // Whether the fixture / vehicle entry is offered now.
    bool lytConMalzemeVisible() const;
    bool lytConAracVisible() const;

private:
    void zimmetGirisSinirlariniUygula();
    void lytConGoster(LookupComboBox *editor, bool goster);
};

extern TIlkKullanimdaPencere<TfrmPersonel> frmPersonel;
