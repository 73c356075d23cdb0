#pragma once

#include "controls/sql/SqlConnection.h"
#include "yedek/veri/Yedekleme.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>

class QFormLayout;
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

// What the backup and restore windows share: the backup file with its "…" button, the
// progress, the status line, the action button and "İptal", and the job in its thread.
// While the job runs the entries are locked; "İptal", Esc and the title-bar button stop
// it; its end gives the entries back and tells an error, or hands over to `basarili`.
class TYedekPenceresi : public QDialog
{
    Q_OBJECT

public:
    ~TYedekPenceresi() override;

    QLineEdit *edtYedekDosyasi;
    QToolButton *btnGozat;
    QProgressBar *pbIlerleme;
    QLabel *lblDurum;
    QPushButton *btnIptal = nullptr;
    TYedekIsi *isi;

    void btnIptalClick();

protected:
    TYedekPenceresi(const QString &ad, const QString &baslik, const QString &gozatIpucu, QWidget *parent);

    // Adds the action button and "İptal" and lays the window out: `form` (its first row
    // the backup file; the window adds its own rows before this), the progress, the
    // status line, `liste` when given (taking the spare height), the buttons.
    QPushButton *duzenle(const char *eylemAdi, const QString &eylemMetni, QWidget *liste = nullptr);
    // Locks the entries (the backup file, "…", the action and `girisler`) and starts the job.
    void baslat(TYedekIsi::Is is, const QList<QWidget *> &girisler = {});

    void reject() override;
    virtual void ilerlemeyiGoster() = 0;
    // The job ended without an error.
    virtual void basarili() = 0;

    QFormLayout *m_form;

private:
    void isBitti(std::shared_ptr<Yedekleme::YedekHatasi> hata);

    QPushButton *m_eylem = nullptr;
    QList<QWidget *> m_girisler;
    QTimer *m_zamanlayici;
};

// "Yedekleme": backs up the open database into a file of the user's choice.
class TfrmYedekleme : public TYedekPenceresi
{
    Q_OBJECT

public:
    explicit TfrmYedekleme(const ConnectionParams &acikVeritabani, QWidget *parent = nullptr);
    ~TfrmYedekleme() override;

    QPushButton *btnYedekle;

    void btnGozatClick();
    void btnYedekleClick();

protected:
    void ilerlemeyiGoster() override;
    void basarili() override;

private:
    ConnectionParams m_kaynak;
    QString m_hedef;
};

// "Geri Yükleme": restores a backup into a new database file, checks it, shows its
// row counts and offers to make it the database the program opens next time.
class TfrmGeriYukleme : public TYedekPenceresi
{
    Q_OBJECT

public:
    explicit TfrmGeriYukleme(const ConnectionParams &acikVeritabani, QWidget *parent = nullptr);
    ~TfrmGeriYukleme() override;

    QLineEdit *edtYeniVeritabani;
    QTreeWidget *lstSatirSayilari;
    QPushButton *btnGeriYukle;

    void btnGozatClick();
    void btnGeriYukleClick();

protected:
    void ilerlemeyiGoster() override;
    void basarili() override;

private:
    void baglantiyiCevirSor();

    ConnectionParams m_acik;
    ConnectionParams m_hedef;
    QString m_yedek;
    std::shared_ptr<Yedekleme::SatirSayilari> m_sayilar;
};
