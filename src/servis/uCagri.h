#pragma once

#include "servis/veri/ServisVeri.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// One call: its details, the state history as a timeline, and what can be done with it:
// "Durum Değiştir" (a new state and a note; due at now + the state's duration),
// "Teknisyen Ata", "Çağrıyı Kapat" (a closing state and "Yapılan İşlem") and "Yeniden Aç".
// A change the call does not allow is refused with the reason, entries kept; a call
// another desktop changed meanwhile is asked about as any record is.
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

Q_SIGNALS:
    // A change of the call was saved.
    void cagriDegisti(int servisId);

private:
    void secimleriDoldur();
    // Runs a change on the call as read; asks about a conflict and repeats after
    // "Benim Değişikliklerimi Kaydet" on the call as stored. True when it was saved.
    bool degistir(const std::function<void(const Servis::Cagri &)> &degisiklik);

    Servis::Cagri m_cagri;
};
