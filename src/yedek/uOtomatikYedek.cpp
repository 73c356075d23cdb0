/*
 * Takes the automatic backup when the program closes, and keeps its settings in the current user's
 * program key of the settings store. The settings box below writes each change straight back.
 * kapanirken asks yedekGerekli whether this close needs a backup, makes the folder and runs the
 * job in a modal window driven by a TYedekIsi. On success it records the day, clears any stored
 * error and trims old backups. A failure other than a user stop is stored as a message and detail,
 * which baslarkenBildir shows and clears at the next start.
 */
#include "uOtomatikYedek.h"

#include "uYedekleme.h"

#include "common/uHata.h"
#include "data/kvVeyRegistry.h"
#include "yedek/veri/Yedekleme.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Values of the settings store, beside the connection settings.
const QString KipDegeri = QStringLiteral("OtomatikYedekleme");
const QString SayiDegeri = QStringLiteral("OtomatikYedekSayisi");
const QString SonYedekDegeri = QStringLiteral("SonOtomatikYedek");
const QString HataDegeri = QStringLiteral("OtomatikYedekHatasi");
const QString HataAyrintisiDegeri = QStringLiteral("OtomatikYedekHataAyrintisi");
// Used when the stored count is missing, is not a number, or is not above zero.
constexpr int VarsayilanSayi = 10;

const QString PencereBasligi = QStringLiteral("Otomatik Yedekleme");
const QString AliniyorMetni = QStringLiteral("Otomatik yedek alınıyor: %1");
const QString HataBildirimi =
    QStringLiteral("%1 tarihinde program kapanırken otomatik yedek alınamadı.\r\n%2");

// An absent value comes back as the empty default, which kip reads as Kapali, saklanacakSayi as 10
// and sonYedekGunu as an invalid day.
QString oku(const QString &ad)
{
    return RegistryOku(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari, ad, QString());
}

void yaz(const QString &ad, const QString &deger)
{
    try {
        RegistryYaz(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari, ad, deger);
    } catch (const RegistryError &) {
        // The automatic backup's own bookkeeping; a refused write only loses the note.
    }
}

// A small window that shows the close is waiting for the backup and lets it go.
class TOtomatikYedekPenceresi : public QDialog
{
public:
    // The job starts at once. The bar's 0..0 range makes it a busy bar, because no size is shown
    // here. The window closes itself through accept only when the job ends, with or without an
    // error.
    TOtomatikYedekPenceresi(const ConnectionParams &kaynak, const QString &hedef, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("frmOtomatikYedek"));
        setWindowTitle(PencereBasligi);
        auto *etiket = new QLabel(AliniyorMetni.arg(QDir::toNativeSeparators(hedef)), this);
        etiket->setWordWrap(true);
        auto *cubuk = new QProgressBar(this);
        cubuk->setRange(0, 0);
        btnIptal = new QPushButton(QStringLiteral("İptal"), this);
        btnIptal->setObjectName(QStringLiteral("btnIptal"));
        auto *dugmeler = new QHBoxLayout;
        dugmeler->addStretch();
        dugmeler->addWidget(btnIptal);
        auto *duzen = new QVBoxLayout(this);
        duzen->addWidget(etiket);
        duzen->addWidget(cubuk);
        duzen->addLayout(dugmeler);

        isi = new TYedekIsi(this);
        // İptal only raises the stop flag; the window stays open until the job reports its end.
        // The button is disabled so the request is made once.
        connect(btnIptal, &QPushButton::clicked, this, [this] {
            isi->iptalEt();
            btnIptal->setEnabled(false);
        });
        // The result is kept for kapanirken to read after exec returns. QDialog::accept is called
        // directly, not through this class.
        connect(isi, &TYedekIsi::bitti, this, [this](std::shared_ptr<Yedekleme::YedekHatasi> sonuc) {
            hata = std::move(sonuc);
            QDialog::accept();
        });
        // The connection and the target are captured by value because the lambda runs in the job's
        // thread.
        isi->baslat([kaynak, hedef](const Yedekleme::Ilerleme &ilerleme) {
            Yedekleme::yedekle(kaynak, hedef, ilerleme);
        });
    }

    // Esc and the title-bar button go through reject. Routing them to İptal means they can only
    // ask the job to stop; they never close the window before the job ends.
    void reject() override { btnIptal->click(); }

    QPushButton *btnIptal;
    TYedekIsi *isi;
    std::shared_ptr<Yedekleme::YedekHatasi> hata;
};

} // namespace

namespace OtomatikYedek {

QString klasoru()
{
    // Apart from the backups taken by hand, which are never removed by the program.
    return QDir(Yedekleme::varsayilanKlasor()).filePath(QStringLiteral("Otomatik"));
}

Kip kip()
{
    const int deger = oku(KipDegeri).toInt();
    // Any stored value other than 1 or 2 reads as Kapali, including an empty or non-numeric one.
    return deger == 1 ? Kip::ProgramKapanirken : deger == 2 ? Kip::GundeBirKez : Kip::Kapali;
}

void setKip(Kip yeni)
{
    // Stored as the enum's number, the same 0, 1 or 2 that kip reads back.
    yaz(KipDegeri, QString::number(static_cast<int>(yeni)));
}

int saklanacakSayi()
{
    bool ok = false;
    const int sayi = oku(SayiDegeri).toInt(&ok);
    // A stored "0", "-3" or "abc" gives 10; a stored "5" gives 5.
    return ok && sayi > 0 ? sayi : VarsayilanSayi;
}

void setSaklanacakSayi(int sayi)
{
    // Values below 1 are stored as 1; for example 0 is stored as "1".
    yaz(SayiDegeri, QString::number(qMax(1, sayi)));
}

QDate sonYedekGunu()
{
    // An empty or malformed value gives an invalid QDate, which never equals a real day, so
    // GundeBirKez then asks for a backup.
    return QDate::fromString(oku(SonYedekDegeri), Qt::ISODate);
}

bool yedekGerekli(const QDate &bugun)
{
    switch (kip()) {
    case Kip::Kapali:
        return false;
    case Kip::ProgramKapanirken:
        return true;
    case Kip::GundeBirKez:
        return sonYedekGunu() != bugun;
    }
    // kip only yields the three listed modes; this return satisfies the compiler.
    return false;
}

QString kapanirken(const ConnectionParams &acik, QWidget *parent)
{
    const QDateTime simdi = QDateTime::currentDateTime();
    // With no database name there is nothing to back up. Both early exits return empty without
    // touching the stored error.
    if (acik.database.trimmed().isEmpty() || !yedekGerekli(simdi.date()))
        return {};
    const QString klasor = klasoru();
    // The file name, the stored day and the error time all come from the same clock reading.
    const QString hedef = QDir(klasor).filePath(Yedekleme::dosyaAdi(simdi));
    std::shared_ptr<Yedekleme::YedekHatasi> hata;
    // A folder that cannot be made becomes the same kind of error object as a failed job, so it is
    // stored and told at the next start in the same way.
    if (!QDir().mkpath(klasor)) {
        hata = std::make_shared<Yedekleme::YedekHatasi>(
            Yedekleme::YedekHatasi::Tur::YetkiYok,
            QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(klasor));
    } else {
        // exec holds up the close until the job ends; the window's hata is empty on success.
        TOtomatikYedekPenceresi pencere(acik, hedef, parent);
        pencere.exec();
        hata = pencere.hata;
    }
    if (hata) {
        // Stopped by the user: nothing to tell; the next close tries again.
        if (hata->tur() != Yedekleme::YedekHatasi::Tur::Iptal) {
            yaz(HataDegeri,
                HataBildirimi.arg(simdi.toString(QStringLiteral("dd.MM.yyyy HH:mm")), hata->mesaj()));
            yaz(HataAyrintisiDegeri, hata->ayrinti());
        }
        return {};
    }
    // Only a success moves the stored day. Under GundeBirKez, a failed or stopped backup is
    // therefore tried again at the next close the same day.
    yaz(SonYedekDegeri, simdi.date().toString(Qt::ISODate));
    // Clears an earlier failure not yet shown, since this close succeeded.
    yaz(HataDegeri, QString());
    yaz(HataAyrintisiDegeri, QString());
    // Old backups are trimmed only after a success, using the stored count.
    Yedekleme::eskileriSil(klasor, saklanacakSayi());
    return hedef;
}

void baslarkenBildir()
{
    const QString hata = oku(HataDegeri);
    if (hata.isEmpty())
        return;
    const QString ayrinti = oku(HataAyrintisiDegeri);
    // Cleared before it is shown, so the next start does not show it again.
    yaz(HataDegeri, QString());
    yaz(HataAyrintisiDegeri, QString());
    SetAyrintiliMesajGoster(hata, ayrinti);
}

} // namespace OtomatikYedek

TOtomatikYedekAyari::TOtomatikYedekAyari(QWidget *parent)
    : QGroupBox(QStringLiteral("Otomatik Yedekleme"), parent)
{
    // Each combo item carries its Kip number as data, so the item order need not match the enum.
    // goster fills the fields before the signals are connected.
    setObjectName(QStringLiteral("grpOtomatikYedekleme"));
    cbOtomatikYedekleme = new QComboBox(this);
    cbOtomatikYedekleme->setObjectName(QStringLiteral("cbOtomatikYedekleme"));
    cbOtomatikYedekleme->addItem(QStringLiteral("Kapalı"), static_cast<int>(OtomatikYedek::Kip::Kapali));
    cbOtomatikYedekleme->addItem(QStringLiteral("Program kapanırken"),
                                 static_cast<int>(OtomatikYedek::Kip::ProgramKapanirken));
    cbOtomatikYedekleme->addItem(QStringLiteral("Günde bir kez"),
                                 static_cast<int>(OtomatikYedek::Kip::GundeBirKez));
    edtYedekSayisi = new QSpinBox(this);
    edtYedekSayisi->setObjectName(QStringLiteral("edtYedekSayisi"));
    edtYedekSayisi->setRange(1, 999);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Otomatik Yedekleme"), cbOtomatikYedekleme);
    form->addRow(QStringLiteral("Saklanacak Yedek Sayısı"), edtYedekSayisi);
    auto *aciklama = new QLabel(QStringLiteral("Yedekler %1 klasörüne alınır; eskileri silinir.")
                                    .arg(QDir::toNativeSeparators(OtomatikYedek::klasoru())),
                                this);
    aciklama->setWordWrap(true);
    form->addRow(aciklama);
    goster();
    connect(cbOtomatikYedekleme, &QComboBox::currentIndexChanged, this, &TOtomatikYedekAyari::kaydet);
    connect(edtYedekSayisi, &QSpinBox::valueChanged, this, &TOtomatikYedekAyari::kaydet);
}

void TOtomatikYedekAyari::goster()
{
    // Blocks both signals so that loading the stored values does not call kaydet and write them
    // straight back.
    const QSignalBlocker b1(cbOtomatikYedekleme);
    const QSignalBlocker b2(edtYedekSayisi);
    cbOtomatikYedekleme->setCurrentIndex(
        cbOtomatikYedekleme->findData(static_cast<int>(OtomatikYedek::kip())));
    edtYedekSayisi->setValue(OtomatikYedek::saklanacakSayi());
}

void TOtomatikYedekAyari::kaydet()
{
    // Either field's change writes both settings.
    OtomatikYedek::setKip(static_cast<OtomatikYedek::Kip>(cbOtomatikYedekleme->currentData().toInt()));
    OtomatikYedek::setSaklanacakSayi(edtYedekSayisi->value());
}
