/*
 * Backs up the open database into a file, or restores a backup into a new database file, each from
 * its own window. TYedekIsi runs the job on a QThread and passes it a progress callback. The
 * callback stores the done and total counts in atomics and returns false once a stop has been
 * asked. Any caught exception becomes a YedekHatasi, handed back through the bitti signal.
 * TYedekPenceresi locks the entries, polls the progress every 100 ms through the subclass's
 * ilerlemeyiGoster, and at the end unlocks them and either shows the error or calls basarili.
 */
#include "uYedekleme.h"

#include "common/uHata.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/TaskDialog.h"
#include "data/kvVeyRegistry.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString YedeklemeBasligi = QStringLiteral("Yedekleme");
const QString GeriYuklemeBasligi = QStringLiteral("Geri Yükleme");
const QString YedekFiltresi = QStringLiteral("Veritabanı yedeği (*.fbk *.FBK);;Tüm dosyalar (*)");
const QString YedekAlindiMesaji = QStringLiteral("Yedek alındı.\r\nDosya: %1\r\nBoyut: %2");
const QString YedekYazilanMetni = QStringLiteral("%1 yazıldı…");
const QString GeriYuklenenMetni = QStringLiteral("%1 / %2 yüklendi…");
const QString IptalEdiliyorMetni = QStringLiteral("İptal ediliyor…");
const QString DosyaSecilmediMesaji = QStringLiteral("Yedek dosyasını seçiniz.");
const QString YeniVeritabaniGirilmediMesaji =
    QStringLiteral("Geri yüklenecek yeni veritabanı dosyasının yolunu giriniz.");
const QString AcikVeritabaniMesaji = QStringLiteral(
    "Açık olan veritabanının üzerine geri yükleme yapılamaz. Yeni bir veritabanı dosyası adı giriniz.");
const QString KlasorOlusmadiMesaji = QStringLiteral("Yedek klasörü oluşturulamadı: %1");
const QString GeriYuklendiMetni = QStringLiteral("Geri yüklendi ve denetlendi: %1 (%2 tablo, %3 kayıt).");
const QString CevirSorusu = QStringLiteral("Program bundan sonra geri yüklenen veritabanıyla mı açılsın?");
const QString CevirAciklamasi = QStringLiteral(
    "Bağlantı ayarları %1 olarak değiştirilir. Değişiklik programı yeniden başlattığınızda geçerli olur; "
    "şu an açık olan veritabanıyla çalışmaya devam edersiniz.");
const QString CevrildiMesaji = QStringLiteral(
    "Bağlantı ayarları değiştirildi: %1\r\nProgramı yeniden başlattığınızda bu veritabanı açılacak.");
const QString AyarYazilamadiMesaji = QStringLiteral("Bağlantı ayarları kaydedilemedi; ayarlar değişmedi.");

void hatayiGoster(const Yedekleme::YedekHatasi &hata)
{
    // Stopping is what the user asked for: said plainly, with nothing under it.
    SetAyrintiliMesajGoster(hata.mesaj(),
                            hata.tur() == Yedekleme::YedekHatasi::Tur::Iptal ? QString() : hata.ayrinti());
}

// Picks whichever separator the path uses last. A backslash after every slash gives a backslash,
// so "C:\\Data\\a.fdb" gives "\\". "/srv/a.fdb" or a bare name gives "/".
QString ayirac(const QString &yol)
{
    return yol.lastIndexOf(QLatin1Char('\\')) > yol.lastIndexOf(QLatin1Char('/')) ? QStringLiteral("\\")
                                                                                  : QStringLiteral("/");
}

// Beside the open database: "<name>-geri-<date and time>.fdb", for a file on this
// machine and a path on the server alike.
QString geriYuklemeYolu(const QString &acik, const QDateTime &zaman)
{
    const QString ayir = ayirac(acik);
    const qsizetype kesme = acik.lastIndexOf(ayir);
    const QString klasor = kesme >= 0 ? acik.left(kesme + 1) : QString();
    QString ad = kesme >= 0 ? acik.mid(kesme + 1) : acik;
    // The extension is cut only after a dot at position 1 or later. For "C:\\Data\\servis.fdb" the
    // result is "C:\\Data\\servis-geri-<time>.fdb", while ".fdb" stays whole as the name.
    const qsizetype nokta = ad.lastIndexOf(QLatin1Char('.'));
    if (nokta > 0)
        ad.truncate(nokta);
    // An empty database path would otherwise give a name that starts with "-geri-".
    if (ad.isEmpty())
        ad = QStringLiteral("teknik-servis");
    return klasor + ad + QStringLiteral("-geri-") + zaman.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) +
           QStringLiteral(".fdb");
}

bool ayniVeritabani(const ConnectionParams &a, const ConnectionParams &b)
{
    // Servers are compared after trimming. With no server, both paths are made absolute against
    // the working folder; on a server the trimmed paths are compared as text.
    if (a.server.trimmed() != b.server.trimmed())
        return false;
    if (a.server.trimmed().isEmpty())
        return QFileInfo(a.database).absoluteFilePath() == QFileInfo(b.database).absoluteFilePath();
    return a.database.trimmed() == b.database.trimmed();
}

QProgressBar *ilerlemeCubugu(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("pbIlerleme"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(true);
    return bar;
}

} // namespace

TYedekIsi::TYedekIsi(QObject *parent) : QObject(parent)
{
}

// Waits for a running job because the thread's lambda points at this object.
TYedekIsi::~TYedekIsi()
{
    bekle();
}

void TYedekIsi::baslat(Is is)
{
    // A second call while a job runs is ignored. The counters and error are reset before the
    // thread exists, so the timer never shows the previous job's numbers.
    if (m_thread)
        return;
    m_iptal = false;
    m_yapilan = 0;
    m_toplam = 0;
    m_hata.reset();
    m_thread = QThread::create([this, is = std::move(is)] {
        try {
            // The job calls this from its own thread. It writes the atomics the GUI timer reads
            // and answers whether to go on.
            is([this](qint64 yapilan, qint64 toplam) {
                m_yapilan = yapilan;
                m_toplam = toplam;
                return !m_iptal.load();
            });
        } catch (const Yedekleme::YedekHatasi &hata) {
            m_hata = std::make_shared<Yedekleme::YedekHatasi>(hata);
        } catch (const std::exception &hata) {
            // Any other std::exception becomes a Diger error, with its what() text as the detail.
            m_hata = std::make_shared<Yedekleme::YedekHatasi>(Yedekleme::YedekHatasi::Tur::Diger,
                                                              QStringLiteral("İşlem yapılamadı."),
                                                              QString::fromUtf8(hata.what()));
        }
    });
    // The lambda's context is this object, so the handler runs in this object's thread. m_thread
    // is cleared there and bitti is emitted there. deleteLater is used because the thread is still
    // emitting finished.
    connect(m_thread, &QThread::finished, this, [this] {
        QThread *biten = std::exchange(m_thread, nullptr);
        biten->deleteLater();
        // std::exchange hands the error over and leaves m_hata empty for the next job.
        Q_EMIT bitti(std::exchange(m_hata, {}));
    });
    m_thread->start();
}

void TYedekIsi::bekle()
{
    if (!m_thread)
        return;
    // Blocks until the thread ends, then deletes it directly instead of waiting for the finished
    // handler.
    m_thread->wait();
    QThread *biten = std::exchange(m_thread, nullptr);
    delete biten;
}

// --- What both windows share -------------------------------------------------------

TYedekPenceresi::TYedekPenceresi(const QString &ad, const QString &baslik, const QString &gozatIpucu,
                                 QWidget *parent)
    : QDialog(parent)
{
    // A subclass adds its own form rows after this and then calls duzenle to lay the window out.
    setObjectName(ad);
    setWindowTitle(baslik);
    edtYedekDosyasi = new QLineEdit(this);
    edtYedekDosyasi->setObjectName(QStringLiteral("edtYedekDosyasi"));
    edtYedekDosyasi->setMinimumWidth(420);
    btnGozat = new QToolButton(this);
    btnGozat->setObjectName(QStringLiteral("btnGozat"));
    btnGozat->setText(QStringLiteral("…"));
    btnGozat->setToolTip(gozatIpucu);
    pbIlerleme = ilerlemeCubugu(this);
    lblDurum = new QLabel(this);
    lblDurum->setObjectName(QStringLiteral("lblDurum"));
    isi = new TYedekIsi(this);
    m_zamanlayici = new QTimer(this);
    // Polls the progress every 100 ms, so the job's thread never touches the widgets.
    m_zamanlayici->setInterval(100);

    auto *dosya = new QHBoxLayout;
    dosya->addWidget(edtYedekDosyasi);
    dosya->addWidget(btnGozat);
    m_form = new QFormLayout;
    m_form->addRow(QStringLiteral("Yedek Dosyası"), dosya);

    connect(m_zamanlayici, &QTimer::timeout, this, [this] { ilerlemeyiGoster(); });
    connect(isi, &TYedekIsi::bitti, this, &TYedekPenceresi::isBitti);
}

TYedekPenceresi::~TYedekPenceresi()
{
    // Asks the job to stop and waits for it, so closing the window during a job does not leave its
    // thread running.
    isi->iptalEt();
    isi->bekle();
}

QPushButton *TYedekPenceresi::duzenle(const char *eylemAdi, const QString &eylemMetni, QWidget *liste)
{
    m_eylem = new QPushButton(eylemMetni, this);
    m_eylem->setObjectName(QLatin1String(eylemAdi));
    m_eylem->setDefault(true);
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(m_eylem);
    dugmeler->addWidget(btnIptal);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(m_form);
    duzen->addWidget(pbIlerleme);
    duzen->addWidget(lblDurum);
    if (liste)
        duzen->addWidget(liste, 1);
    duzen->addLayout(dugmeler);

    // Only İptal is connected here; each subclass connects its action button through the returned
    // pointer.
    connect(btnIptal, &QPushButton::clicked, this, &TYedekPenceresi::btnIptalClick);
    return m_eylem;
}

void TYedekPenceresi::baslat(TYedekIsi::Is is, const QList<QWidget *> &girisler)
{
    // The locked list is kept so that isBitti unlocks exactly the same widgets. İptal stays
    // enabled so the job can be stopped.
    m_girisler = QList<QWidget *>{m_eylem, edtYedekDosyasi, btnGozat} + girisler;
    for (QWidget *giris : std::as_const(m_girisler))
        giris->setEnabled(false);
    isi->baslat(std::move(is));
    m_zamanlayici->start();
}

void TYedekPenceresi::btnIptalClick()
{
    // With no job running, İptal closes the window. During a job it only raises the stop flag,
    // disables itself and shows that it is stopping, so the window stays until bitti arrives.
    if (!isi->calisiyor()) {
        QDialog::reject();
        return;
    }
    isi->iptalEt();
    btnIptal->setEnabled(false);
    lblDurum->setText(IptalEdiliyorMetni);
}

void TYedekPenceresi::reject()
{
    // Esc or the title-bar button while it runs: the same as "İptal".
    btnIptalClick();
}

void TYedekPenceresi::isBitti(std::shared_ptr<Yedekleme::YedekHatasi> hata)
{
    // Runs when bitti arrives. The bar goes back to 0..100 because the backup used a busy bar, and
    // İptal, disabled by a stop, is enabled again. The entries are unlocked before the error is
    // shown or basarili runs.
    m_zamanlayici->stop();
    pbIlerleme->setRange(0, 100);
    btnIptal->setEnabled(true);
    for (QWidget *giris : std::as_const(m_girisler))
        giris->setEnabled(true);
    if (hata) {
        pbIlerleme->setValue(0);
        lblDurum->setText(hata->mesaj());
        hatayiGoster(*hata);
        return;
    }
    pbIlerleme->setValue(100);
    basarili();
}

// --- Yedekleme ---------------------------------------------------------------------

TfrmYedekleme::TfrmYedekleme(const ConnectionParams &acikVeritabani, QWidget *parent)
    : TYedekPenceresi(QStringLiteral("frmYedekleme"), YedeklemeBasligi,
                      QStringLiteral("Yedeğin kaydedileceği yeri seçin"), parent),
      m_kaynak(acikVeritabani)
{
    // Proposes a file named after the current moment in the default backup folder.
    edtYedekDosyasi->setText(
        QDir(Yedekleme::varsayilanKlasor()).filePath(Yedekleme::dosyaAdi(QDateTime::currentDateTime())));
    lblDurum->setText(QStringLiteral("Veritabanı: %1")
                          .arg(SqlConnection::connectionString(m_kaynak.server, m_kaynak.database)));
    btnYedekle = duzenle("btnYedekle", QStringLiteral("Yedekle"));

    connect(btnGozat, &QToolButton::clicked, this, &TfrmYedekleme::btnGozatClick);
    connect(btnYedekle, &QPushButton::clicked, this, &TfrmYedekleme::btnYedekleClick);
}

TfrmYedekleme::~TfrmYedekleme() = default;

void TfrmYedekleme::btnGozatClick()
{
    const QString yol =
        FileDialog::getSaveFileName(this, YedeklemeBasligi, edtYedekDosyasi->text(), YedekFiltresi);
    if (!yol.isEmpty())
        edtYedekDosyasi->setText(yol);
}

void TfrmYedekleme::btnYedekleClick()
{
    if (isi->calisiyor())
        return;
    // Kept in a member so basarili can read the finished file's size.
    m_hedef = edtYedekDosyasi->text().trimmed();
    if (m_hedef.isEmpty()) {
        MessageBox::show(DosyaSecilmediMesaji, this);
        return;
    }
    // The default folder is made on first use; a folder the user picked must be there.
    const QString klasor = QFileInfo(m_hedef).absolutePath();
    if (klasor == QDir(Yedekleme::varsayilanKlasor()).absolutePath() && !QDir().mkpath(klasor)) {
        SetAyrintiliMesajGoster(KlasorOlusmadiMesaji.arg(klasor), QString());
        return;
    }
    pbIlerleme->setRange(0, 0); // the size of a backup is known only at its end
    // Copies for the lambda, so the job's thread does not read the window's members.
    const ConnectionParams kaynak = m_kaynak;
    const QString hedef = m_hedef;
    baslat([kaynak, hedef](const Yedekleme::Ilerleme &ilerleme) { Yedekleme::yedekle(kaynak, hedef, ilerleme); });
}

void TfrmYedekleme::ilerlemeyiGoster()
{
    // Only the amount written so far is shown; the total is not used here.
    lblDurum->setText(YedekYazilanMetni.arg(Yedekleme::boyutMetni(isi->yapilan())));
}

void TfrmYedekleme::basarili()
{
    // The size is read from the finished file. The status line keeps the path as typed, while the
    // message box shows it with native separators; accept closes the window after the box.
    const QString boyut = Yedekleme::boyutMetni(QFileInfo(m_hedef).size());
    lblDurum->setText(YedekAlindiMesaji.arg(m_hedef, boyut));
    MessageBox::show(YedekAlindiMesaji.arg(QDir::toNativeSeparators(m_hedef), boyut), this);
    accept();
}

// --- Geri Yükleme ------------------------------------------------------------------

TfrmGeriYukleme::TfrmGeriYukleme(const ConnectionParams &acikVeritabani, QWidget *parent)
    : TYedekPenceresi(QStringLiteral("frmGeriYukleme"), GeriYuklemeBasligi,
                      QStringLiteral("Geri yüklenecek yedeği seçin"), parent),
      m_acik(acikVeritabani)
{
    // The new file is proposed beside the open database, named by geriYuklemeYolu.
    edtYeniVeritabani = new QLineEdit(geriYuklemeYolu(m_acik.database, QDateTime::currentDateTime()), this);
    edtYeniVeritabani->setObjectName(QStringLiteral("edtYeniVeritabani"));
    edtYeniVeritabani->setToolTip(QStringLiteral("Yedek her zaman yeni bir veritabanı dosyasına yüklenir; "
                                                 "açık olan veritabanı değişmez."));
    lblDurum->setWordWrap(true);
    lstSatirSayilari = new QTreeWidget(this);
    lstSatirSayilari->setObjectName(QStringLiteral("lstSatirSayilari"));
    lstSatirSayilari->setHeaderLabels({QStringLiteral("Tablo"), QStringLiteral("Kayıt Sayısı")});
    lstSatirSayilari->setRootIsDecorated(false);
    lstSatirSayilari->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstSatirSayilari->setMinimumHeight(180);
    m_form->addRow(QStringLiteral("Yeni Veritabanı"), edtYeniVeritabani);
    // The target keeps the open connection's server, so this row shows where the typed path is
    // read.
    if (!m_acik.server.trimmed().isEmpty())
        m_form->addRow(QStringLiteral("Sunucu"), new QLabel(m_acik.server, this));
    btnGeriYukle = duzenle("btnGeriYukle", QStringLiteral("Geri Yükle"), lstSatirSayilari);

    connect(btnGozat, &QToolButton::clicked, this, &TfrmGeriYukleme::btnGozatClick);
    connect(btnGeriYukle, &QPushButton::clicked, this, &TfrmGeriYukleme::btnGeriYukleClick);
}

TfrmGeriYukleme::~TfrmGeriYukleme() = default;

void TfrmGeriYukleme::btnGozatClick()
{
    const QString baslangic =
        edtYedekDosyasi->text().isEmpty() ? Yedekleme::varsayilanKlasor() : edtYedekDosyasi->text();
    const QString yol = FileDialog::getOpenFileName(this, GeriYuklemeBasligi, baslangic, YedekFiltresi);
    if (!yol.isEmpty())
        edtYedekDosyasi->setText(yol);
}

void TfrmGeriYukleme::btnGeriYukleClick()
{
    if (isi->calisiyor())
        return;
    m_yedek = edtYedekDosyasi->text().trimmed();
    if (m_yedek.isEmpty()) {
        MessageBox::show(DosyaSecilmediMesaji, this);
        return;
    }
    // The target copies the open connection (server, user, password) and replaces only the
    // database path.
    m_hedef = m_acik;
    m_hedef.database = edtYeniVeritabani->text().trimmed();
    if (m_hedef.database.isEmpty()) {
        MessageBox::show(YeniVeritabaniGirilmediMesaji, this);
        return;
    }
    if (m_hedef.server.trimmed().isEmpty())
        m_hedef.database = QFileInfo(m_hedef.database).absoluteFilePath();
    if (ayniVeritabani(m_hedef, m_acik)) {
        MessageBox::show(AcikVeritabaniMesaji, this);
        return;
    }
    lstSatirSayilari->clear();
    pbIlerleme->setValue(0);
    // A fresh shared list for each run. The job's thread fills it through its own copy of the
    // pointer, and basarili reads it only after bitti.
    m_sayilar = std::make_shared<Yedekleme::SatirSayilari>();
    const auto sayilar = m_sayilar;
    const ConnectionParams hedef = m_hedef;
    const QString yedek = m_yedek;
    baslat([sayilar, hedef, yedek](
               const Yedekleme::Ilerleme &ilerleme) { *sayilar = Yedekleme::geriYukle(yedek, hedef, ilerleme); },
           {edtYeniVeritabani});
}

void TfrmGeriYukleme::ilerlemeyiGoster()
{
    const qint64 toplam = isi->toplam();
    if (toplam > 0)
        pbIlerleme->setValue(static_cast<int>(qMin<qint64>(99, isi->yapilan() * 100 / toplam)));
    lblDurum->setText(
        GeriYuklenenMetni.arg(Yedekleme::boyutMetni(isi->yapilan()), Yedekleme::boyutMetni(toplam)));
}

void TfrmGeriYukleme::basarili()
{
    qint64 kayit = 0;
    // Lists each table with its count and adds the counts up. Two tables with 10 and 5 rows give
    // "2 tablo, 15 kayıt".
    for (const auto &[tablo, satir] : *m_sayilar) {
        auto *oge = new QTreeWidgetItem(lstSatirSayilari, {tablo, QString::number(satir)});
        oge->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        kayit += satir;
    }
    const QString nerede = SqlConnection::connectionString(m_hedef.server, m_hedef.database);
    lblDurum->setText(GeriYuklendiMetni.arg(nerede).arg(m_sayilar->size()).arg(kayit));
    baglantiyiCevirSor();
}

void TfrmGeriYukleme::baglantiyiCevirSor()
{
    TaskDialog soru(this);
    soru.setTitle(GeriYuklemeBasligi);
    soru.setInstruction(CevirSorusu);
    const QString nerede = SqlConnection::connectionString(m_hedef.server, m_hedef.database);
    // The restore's status text is repeated in the question, above the explanation of when the
    // change takes effect.
    soru.setContent(lblDurum->text() + QStringLiteral("\r\n\r\n") + CevirAciklamasi.arg(nerede));
    soru.addButton(QStringLiteral("Bağlantıyı Değiştir"));
    soru.addButton(QStringLiteral("Şimdilik Değiştirme"));
    soru.setDefaultResult(101);
    // Only a result of 100 writes the settings; the default 101 and any other result leave them as
    // they are.
    if (soru.execute() != 100)
        return;
    using namespace kvVeyRegistry;
    const RegistryRoot kok = RegistryRoot::CurrentUser;
    // All five values go into the current user's program key. The first RegistryError stops the
    // remaining writes and is shown as the detail.
    try {
        RegistryYaz(kok, ProgramAnahtari, VarMi, QStringLiteral("1"));
        RegistryYaz(kok, ProgramAnahtari, KullaniciAdi, m_hedef.userName);
        RegistryYaz(kok, ProgramAnahtari, Sifre, m_hedef.password);
        RegistryYaz(kok, ProgramAnahtari, Sunucu, m_hedef.server);
        RegistryYaz(kok, ProgramAnahtari, VeriTabaniYolu, m_hedef.database);
    } catch (const RegistryError &hata) {
        SetAyrintiliMesajGoster(AyarYazilamadiMesaji, hata.message());
        return;
    }
    MessageBox::show(CevrildiMesaji.arg(nerede), this);
}
