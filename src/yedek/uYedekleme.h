#pragma once

#include "controls/sql/SqlConnection.h"
#include "yedek/veri/Yedekleme.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;
class QToolButton;
class QTreeWidget;

// Runs one backup or restore in a thread of its own, so the window stays alive and
// "İptal" is heard; the window reads the progress with a timer.
class TYedekIsi : public QObject
{
    Q_OBJECT

public:
    using Is = std::function<void(const Yedekleme::Ilerleme &)>;

    explicit TYedekIsi(QObject *parent = nullptr);
    ~TYedekIsi() override;

    void baslat(Is is);
    void iptalEt() { m_iptal = true; }
    bool calisiyor() const { return m_thread != nullptr; }
    qint64 yapilan() const { return m_yapilan; }
    qint64 toplam() const { return m_toplam; }
    // Waits for a running job (the window is closing).
    void bekle();

Q_SIGNALS:
    // The job has ended; `hata` is empty on success.
    void bitti(std::shared_ptr<Yedekleme::YedekHatasi> hata);

private:
    QThread *m_thread = nullptr;
    std::atomic<bool> m_iptal{false};
    std::atomic<qint64> m_yapilan{0};
    std::atomic<qint64> m_toplam{0};
    std::shared_ptr<Yedekleme::YedekHatasi> m_hata;
};

// "Yedekleme": backs up the open database into a file of the user's choice.
class TfrmYedekleme : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmYedekleme(const ConnectionParams &acikVeritabani, QWidget *parent = nullptr);
    ~TfrmYedekleme() override;

    QLineEdit *edtYedekDosyasi;
    QToolButton *btnGozat;
    QProgressBar *pbIlerleme;
    QLabel *lblDurum;
    QPushButton *btnYedekle;
    QPushButton *btnIptal;
    TYedekIsi *isi;

    void btnGozatClick();
    void btnYedekleClick();
    void btnIptalClick();

protected:
    void reject() override;

private:
    void ilerlemeyiGoster();
    void isBitti(std::shared_ptr<Yedekleme::YedekHatasi> hata);

    ConnectionParams m_kaynak;
    QString m_hedef;
    QTimer *m_zamanlayici;
};

// "Geri Yükleme": restores a backup into a new database file, checks it, shows its
// row counts and offers to make it the database the program opens next time.
class TfrmGeriYukleme : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGeriYukleme(const ConnectionParams &acikVeritabani, QWidget *parent = nullptr);
    ~TfrmGeriYukleme() override;

    QLineEdit *edtYedekDosyasi;
    QToolButton *btnGozat;
    QLineEdit *edtYeniVeritabani;
    QProgressBar *pbIlerleme;
    QLabel *lblDurum;
    QTreeWidget *lstSatirSayilari;
    QPushButton *btnGeriYukle;
    QPushButton *btnIptal;
    TYedekIsi *isi;

    void btnGozatClick();
    void btnGeriYukleClick();
    void btnIptalClick();

protected:
    void reject() override;

private:
    void ilerlemeyiGoster();
    void isBitti(std::shared_ptr<Yedekleme::YedekHatasi> hata);
    void baglantiyiCevirSor();

    ConnectionParams m_acik;
    ConnectionParams m_hedef;
    QString m_yedek;
    std::shared_ptr<Yedekleme::SatirSayilari> m_sayilar;
    QTimer *m_zamanlayici;
};
