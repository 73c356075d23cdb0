#pragma once

#include "servis/veri/ServisIs.h"
#include "servis/veri/ServisVeri.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class DateEdit;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// One call: its details, the state history as a timeline, and what can be done with it:
// "Durum Değiştir" (a new state and a note; due at now + the state's duration),
// "Teknisyen Ata", "Çağrıyı Kapat" (a closing state and "Yapılan İşlem") and "Yeniden Aç".
// A change the call does not allow is refused with the reason, entries kept; a call
// another desktop changed meanwhile is asked about as any record is.
// Its pages beside the history: "Servis Formu" (the paper form's number from the
// technician's books), "Malzeme ve İşçilik" (parts and labour, written together),
// "Kargo" (shipments out and back) and "Müşteri Bilgilendirme" (the customer's text);
// "Servis Formu Yazdır" writes the printed form as a PDF.
class TfrmCagri : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmCagri(QWidget *parent = nullptr);
    ~TfrmCagri() override;

    // Reads the call and shows it; false (and a message) when it cannot be read.
    bool goster(int servisId);
    // Reads the shown call again.
    void yenile();
    const Servis::Cagri &cagri() const { return m_cagri; }

    void btnDurumDegistirClick();
    void btnTeknisyenAtaClick();
    void btnKapatClick();
    void btnYenidenAcClick();
    void btnServisFormuClick();
    void btnMalzemeEkleClick();
    void btnIscilikEkleClick();
    void btnKalemSilClick();
    void btnKalemKaydetClick();
    void btnKargoEkleClick();
    void btnTeslimAlClick();
    void btnYazdirClick();
    void btnBilgiKopyalaClick();
    void btnBilgiPdfClick();
    // The parts and labour as the table holds them; false (and the reason) for a cell
    // that is no number.
    bool tablodakiKalemler(QList<Servis::Kalem> &kalemler, QString &neden) const;
    // A row of the parts and labour table as typed: the amounts kept as text, numbers or not.
    struct KalemSatiri
    {
        Servis::Kalem kalem;
        QString miktar;
        QString birimFiyat;
    };
    QList<KalemSatiri> tablodakiSatirlar() const;

    QLabel *lblBaslik;
    QLabel *lblDurum;
    QLabel *lblDetay;
    QListWidget *lstGecmis;
    QComboBox *cbYeniDurum;
    QLineEdit *edtDurumNotu;
    QPushButton *btnDurumDegistir;
    QComboBox *cbTeknisyen;
    QPushButton *btnTeknisyenAta;
    QComboBox *cbKapanisDurumu;
    QPlainTextEdit *edtYapilanIslem;
    QPushButton *btnKapat;
    QLineEdit *edtYenidenAcNotu;
    QPushButton *btnYenidenAc;
    QLineEdit *edtKapanisSfNo;

    QTabWidget *sayfalar;
    // "Servis Formu"
    QLabel *lblFormlar;
    QLabel *lblKalanFormlar;
    QLineEdit *edtSfNo;
    QPushButton *btnServisFormu;
    // "Malzeme ve İşçilik": Tür, Malzeme / İşçilik, Miktar, Birim Fiyat, Para Birimi, Tutar
    QTableWidget *twKalemler;
    QComboBox *cbUrun;
    QDoubleSpinBox *edtMiktar;
    QPushButton *btnMalzemeEkle;
    QDoubleSpinBox *edtIscilikSaat;
    QPushButton *btnIscilikEkle;
    QPushButton *btnKalemSil;
    QPushButton *btnKalemKaydet;
    QLabel *lblToplam;
    // "Kargo"
    QTableWidget *twKargo;
    QComboBox *cbKargoFirmasi;
    QLineEdit *edtTakipNo;
    QComboBox *cbYon;
    DateEdit *edtGonderim;
    QLabel *lblTahminiVaris;
    QPushButton *btnKargoEkle;
    DateEdit *edtTeslim;
    QPushButton *btnTeslimAl;
    // "Müşteri Bilgilendirme"
    QPlainTextEdit *edtMusteriBilgi;
    QPushButton *btnBilgiKopyala;
    QPushButton *btnBilgiPdf;
    QPushButton *btnYazdir;

Q_SIGNALS:
    // A change of the call was saved.
    void cagriDegisti(int servisId);

private:
    QWidget *formSayfasiKur();
    QWidget *kalemSayfasiKur();
    QWidget *kargoSayfasiKur();
    QWidget *bilgiSayfasiKur();
    void secimleriDoldur();
    void isSayfalariniGoster();
    void kalemleriGoster(const QList<Servis::Kalem> &kalemler);
    void satirlariGoster(const QList<KalemSatiri> &satirlar);
    void kalemEkle(const Servis::Kalem &kalem);
    void toplamiGoster();
    void tahminiVarisiGoster();
    void hataGoster(const QString &neden);
    // Runs a change on the call as read; asks about a conflict and repeats after
    // "Benim Değişikliklerimi Kaydet" on the call as stored. True when it was saved.
    // The change returns false when the user gave it up on a question (nothing saved).
    bool degistir(const std::function<bool(const Servis::Cagri &)> &degisiklik);
    // Another call comes on show: what was typed for the one leaving is kept for it, and
    // what was typed for the one coming (if anything) comes back; never one call's text on another.
    void girdileriDegistir(int giden, int gelen);

    Servis::Cagri m_cagri;
    // A call's unsaved entries, by call, while another call is on show.
    struct Taslak
    {
        QStringList metinler;
        // Rows as typed: a cell that is no number yet travels with its call all the same.
        std::optional<QList<KalemSatiri>> kalemler;
    };
    QHash<int, Taslak> m_taslaklar;
    // The parts and labour table holds rows or changes not saved yet: showing the call
    // again (after another change is saved) keeps them.
    bool m_kalemlerDegisti = false;
};
