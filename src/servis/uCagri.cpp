#include "uCagri.h"

#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "controls/data/DataSet.h"
#include "data/uDmGenel.h"
#include "servis/uServisOrtak.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString CagriOkunamadi = QStringLiteral("Çağrı Okunamadı!");

QString tarihSaat(const QDateTime &an)
{
    return an.isValid() ? an.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

QIcon islemSimgesi(QWidget *w, int islem)
{
    switch (islem) {
    case Servis::IslemAcildi:
        return w->style()->standardIcon(QStyle::SP_FileIcon);
    case Servis::IslemTeknisyen:
        return w->style()->standardIcon(QStyle::SP_DirHomeIcon);
    case Servis::IslemKapandi:
        return w->style()->standardIcon(QStyle::SP_DialogApplyButton);
    case Servis::IslemYenidenAcildi:
        return w->style()->standardIcon(QStyle::SP_BrowserReload);
    default:
        return w->style()->standardIcon(QStyle::SP_ArrowRight);
    }
}

QGroupBox *grup(QWidget *parent, const QString &baslik)
{
    auto *g = new QGroupBox(baslik, parent);
    return g;
}

} // namespace

TfrmCagri::TfrmCagri(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCagri"));
    auto *yatay = new QHBoxLayout(this);

    auto *sol = new QVBoxLayout;
    lblBaslik = yeni<QLabel>("lblBaslik", this);
    QFont kalin = lblBaslik->font();
    kalin.setBold(true);
    kalin.setPointSizeF(kalin.pointSizeF() * 1.3);
    lblBaslik->setFont(kalin);
    lblDurum = yeni<QLabel>("lblDurum", this);
    lblDurum->setWordWrap(true);
    lblDetay = yeni<QLabel>("lblDetay", this);
    lblDetay->setWordWrap(true);
    lblDetay->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDetay->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    sol->addWidget(lblBaslik);
    sol->addWidget(lblDurum);
    sol->addWidget(lblDetay);
    sol->addWidget(new QLabel(QStringLiteral("Durum Geçmişi"), this));
    lstGecmis = yeni<QListWidget>("lstGecmis", this);
    lstGecmis->setWordWrap(true);
    lstGecmis->setAlternatingRowColors(true);
    sol->addWidget(lstGecmis, 1);
    yatay->addLayout(sol, 3);

    auto *sag = new QVBoxLayout;
    QGroupBox *durum = grup(this, QStringLiteral("Durum Değiştir"));
    QFormLayout *durumFormu = formDuzeni(durum);
    cbYeniDurum = yeni<QComboBox>("cbYeniDurum", durum);
    edtDurumNotu = yeni<QLineEdit>("edtDurumNotu", durum);
    edtDurumNotu->setMaxLength(1000);
    btnDurumDegistir = dugme(durum, "btnDurumDegistir", QStringLiteral("Durum Değiştir"), QStyle::SP_ArrowRight);
    durumFormu->addRow(QStringLiteral("Yeni Durum"), cbYeniDurum);
    durumFormu->addRow(QStringLiteral("Not"), edtDurumNotu);
    durumFormu->addRow(btnDurumDegistir);
    sag->addWidget(durum);

    QGroupBox *teknisyen = grup(this, QStringLiteral("Teknisyen Ata"));
    QFormLayout *teknisyenFormu = formDuzeni(teknisyen);
    cbTeknisyen = yeni<QComboBox>("cbTeknisyen", teknisyen);
    btnTeknisyenAta = dugme(teknisyen, "btnTeknisyenAta", QStringLiteral("Teknisyen Ata"), QStyle::SP_DirHomeIcon);
    teknisyenFormu->addRow(QStringLiteral("Teknisyen"), cbTeknisyen);
    teknisyenFormu->addRow(btnTeknisyenAta);
    sag->addWidget(teknisyen);

    QGroupBox *kapat = grup(this, QStringLiteral("Çağrıyı Kapat"));
    QFormLayout *kapatFormu = formDuzeni(kapat);
    cbKapanisDurumu = yeni<QComboBox>("cbKapanisDurumu", kapat);
    edtYapilanIslem = yeni<QPlainTextEdit>("edtYapilanIslem", kapat);
    edtYapilanIslem->setTabChangesFocus(true);
    edtYapilanIslem->setMaximumHeight(90);
    btnKapat = dugme(kapat, "btnKapat", QStringLiteral("Çağrıyı Kapat"), QStyle::SP_DialogApplyButton);
    kapatFormu->addRow(QStringLiteral("Kapanış Durumu"), cbKapanisDurumu);
    kapatFormu->addRow(QStringLiteral("Yapılan İşlem"), edtYapilanIslem);
    kapatFormu->addRow(btnKapat);
    sag->addWidget(kapat);

    QGroupBox *yeniden = grup(this, QStringLiteral("Yeniden Aç"));
    QFormLayout *yenidenFormu = formDuzeni(yeniden);
    edtYenidenAcNotu = yeni<QLineEdit>("edtYenidenAcNotu", yeniden);
    edtYenidenAcNotu->setMaxLength(1000);
    btnYenidenAc = dugme(yeniden, "btnYenidenAc", QStringLiteral("Yeniden Aç"), QStyle::SP_BrowserReload);
    yenidenFormu->addRow(QStringLiteral("Not"), edtYenidenAcNotu);
    yenidenFormu->addRow(btnYenidenAc);
    sag->addWidget(yeniden);
    sag->addStretch(1);
    yatay->addLayout(sag, 2);

    connect(btnDurumDegistir, &QPushButton::clicked, this, &TfrmCagri::btnDurumDegistirClick);
    connect(btnTeknisyenAta, &QPushButton::clicked, this, &TfrmCagri::btnTeknisyenAtaClick);
    connect(btnKapat, &QPushButton::clicked, this, &TfrmCagri::btnKapatClick);
    connect(btnYenidenAc, &QPushButton::clicked, this, &TfrmCagri::btnYenidenAcClick);
}

TfrmCagri::~TfrmCagri() = default;

void TfrmCagri::secimleriDoldur()
{
    // Keeps what the user chose when the lists are filled again.
    const QVariant durum = cbYeniDurum->currentData();
    const QVariant teknisyen = cbTeknisyen->currentData();
    const QVariant kapanis = cbKapanisDurumu->currentData();
    cbYeniDurum->clear();
    cbKapanisDurumu->clear();
    cbTeknisyen->clear();
    for (const Servis::Durum &d : Servis::durumlar(DmGenel->con)) {
        const QString metin = d.sure > 0 ? QStringLiteral("%1 (%2 sa)").arg(d.ad).arg(d.sure) : d.ad;
        (d.kapatir ? cbKapanisDurumu : cbYeniDurum)->addItem(metin, d.id);
    }
    SqlTransaction tr(DmGenel->con, SqlTransaction::Mode::ReadOnly);
    SqlStatement st(tr);
    st.prepare(QStringLiteral("SELECT ID, AD_SOYAD FROM PERSONEL WHERE AKTIF = 1 ORDER BY AD_SOYAD"));
    st.execute();
    cbTeknisyen->addItem(QString(), QVariant());
    while (st.next())
        cbTeknisyen->addItem(st.value(1).toString(), st.value(0));
    tr.commit();
    const auto geriSec = [](QComboBox *cb, const QVariant &deger) {
        const int i = deger.isValid() ? cb->findData(deger) : -1;
        if (i >= 0)
            cb->setCurrentIndex(i);
    };
    geriSec(cbYeniDurum, durum);
    geriSec(cbTeknisyen, teknisyen);
    geriSec(cbKapanisDurumu, kapanis);
}

bool TfrmCagri::goster(int servisId)
{
    if (!DmGenel)
        return false;
    try {
        m_cagri = Servis::cagriOku(DmGenel->con, servisId);
        if (cbYeniDurum->count() == 0)
            secimleriDoldur();
    } catch (const std::exception &hata) {
        SetHataGoster(hata, CagriOkunamadi);
        return false;
    }
    const Servis::Cagri &c = m_cagri;
    const QDateTime an = Servis::simdi();
    lblBaslik->setText(QStringLiteral("Çağrı No: %1").arg(c.no));
    QString durum = QStringLiteral("Durum: %1, %2 önce").arg(c.durumAdi, Servis::sureMetni(c.durumTarihi, an));
    if (c.kapali())
        durum = QStringLiteral("Kapalı (%1): %2").arg(tarihSaat(c.kapanis), c.durumAdi);
    else if (c.gecikmis(an))
        durum += QStringLiteral(" — Gecikmiş: %1 gecikti").arg(Servis::sureMetni(c.hedef, an));
    else if (c.hedef.isValid())
        durum += QStringLiteral(" — Hedef Tarih: %1").arg(tarihSaat(c.hedef));
    lblDurum->setText(durum);
    lblDurum->setStyleSheet(c.gecikmis(an) ? QStringLiteral("color: #b00000; font-weight: bold;") : QString());

    QString garanti;
    if (c.garantiBitis.isValid()) {
        Servis::Garanti g;
        g.kayitVar = true;
        g.kapsaminda = c.garantiKapsaminda.toInt() == 1;
        g.bitis = c.garantiBitis;
        garanti = Servis::garantiMetni(g);
    } else if (c.sistemId.isValid() && !c.sistemId.isNull()) {
        garanti = QStringLiteral("Garanti Kaydı Yok");
    }
    QStringList satirlar;
    const auto satir = [&satirlar](const QString &ad, const QString &deger) {
        if (!deger.trimmed().isEmpty())
            satirlar << QStringLiteral("<b>%1:</b> %2").arg(ad, deger.toHtmlEscaped());
    };
    satir(QStringLiteral("Açılış Tarihi"), tarihSaat(c.acilis));
    satir(QStringLiteral("Açan"), c.acanAdi);
    satir(QStringLiteral("Müşteri"), c.musteriAdi);
    satir(QStringLiteral("İlgili Kişi"), c.kisiAdi);
    satir(QStringLiteral("Telefon"), c.telefon);
    satir(QStringLiteral("Kurum"), c.kurumAdi);
    satir(QStringLiteral("Sistem"), c.sistemId.isValid() && !c.sistemId.isNull()
                                         ? QStringLiteral("Sistem %1").arg(c.sistemId.toInt())
                                         : QString());
    satir(QStringLiteral("Garanti"), garanti);
    satir(QStringLiteral("Arıza"), c.arizaGrubu.isEmpty() ? c.arizaTuru : c.arizaGrubu + QStringLiteral(" / ") + c.arizaTuru);
    satir(QStringLiteral("Öncelik"), Servis::oncelikMetni(c.oncelik));
    satir(QStringLiteral("Teknisyen"), c.teknisyenAdi);
    satir(QStringLiteral("Açıklama"), c.aciklama);
    satir(QStringLiteral("Yapılan İşlem"), c.yapilanIslem);
    lblDetay->setText(satirlar.join(QStringLiteral("<br>")));

    lstGecmis->clear();
    try {
        for (const Servis::GecmisSatiri &g : Servis::gecmisOku(DmGenel->con, c.id)) {
            QString metin = QStringLiteral("%1  %2").arg(tarihSaat(g.tarih), Servis::islemMetni(g.islem));
            if (!g.durum.isEmpty())
                metin += QStringLiteral(": ") + g.durum;
            if (!g.teknisyen.isEmpty())
                metin += QStringLiteral(" — Teknisyen: ") + g.teknisyen;
            if (!g.yapan.isEmpty())
                metin += QStringLiteral(" (") + g.yapan + QStringLiteral(")");
            if (!g.aciklama.isEmpty())
                metin += QStringLiteral("\n    ") + g.aciklama;
            lstGecmis->addItem(new QListWidgetItem(islemSimgesi(this, g.islem), metin));
        }
    } catch (const std::exception &hata) {
        SetHataGoster(hata, CagriOkunamadi);
    }
    return true;
}

void TfrmCagri::yenile()
{
    if (m_cagri.id > 0)
        goster(m_cagri.id);
}

bool TfrmCagri::degistir(const std::function<void(const Servis::Cagri &)> &degisiklik)
{
    if (!DmGenel || m_cagri.id <= 0)
        return false;
    Servis::Cagri okunan = m_cagri;
    for (;;) {
        try {
            degisiklik(okunan);
            break;
        } catch (const RecordConflictError &cakisma) {
            const ConflictAnswer cevap = GetKayitCakismasiCevabi(cakisma);
            if (cevap == ConflictAnswer::Overwrite && !cakisma.rowDeleted()) {
                // The user has seen what the other desktop saved: the change goes on from there.
                try {
                    okunan = Servis::cagriOku(DmGenel->con, m_cagri.id);
                } catch (const std::exception &hata) {
                    SetHataGoster(hata, CagriKayitYapilamadi);
                    return false;
                }
                continue;
            }
            if (cevap == ConflictAnswer::Reload)
                yenile();
            return false;
        } catch (const std::exception &hata) {
            // The entries stay for correcting.
            SetHataGoster(hata, CagriKayitYapilamadi);
            return false;
        }
    }
    goster(m_cagri.id);
    cagriKaydedildiDe(m_cagri.no);
    Q_EMIT cagriDegisti(m_cagri.id);
    return true;
}

void TfrmCagri::btnDurumDegistirClick()
{
    const QVariant durum = cbYeniDurum->currentData();
    const QString notu = edtDurumNotu->text();
    if (degistir([&](const Servis::Cagri &okunan) {
            Servis::durumDegistir(DmGenel->con, okunan, durum.isValid() ? durum.toInt() : 0, notu,
                                  servisKullanicisi());
        }))
        edtDurumNotu->clear();
}

void TfrmCagri::btnTeknisyenAtaClick()
{
    const QVariant teknisyen = cbTeknisyen->currentData();
    degistir([&](const Servis::Cagri &okunan) {
        Servis::teknisyenAta(DmGenel->con, okunan, teknisyen, QString(), servisKullanicisi());
    });
}

void TfrmCagri::btnKapatClick()
{
    const QVariant durum = cbKapanisDurumu->currentData();
    const QString yapilan = edtYapilanIslem->toPlainText();
    if (degistir([&](const Servis::Cagri &okunan) {
            Servis::kapat(DmGenel->con, okunan, durum.isValid() ? durum.toInt() : 0, yapilan, servisKullanicisi());
        }))
        edtYapilanIslem->clear();
}

void TfrmCagri::btnYenidenAcClick()
{
    const QString notu = edtYenidenAcNotu->text();
    if (degistir([&](const Servis::Cagri &okunan) {
            Servis::yenidenAc(DmGenel->con, okunan, notu, servisKullanicisi());
        }))
        edtYenidenAcNotu->clear();
}
