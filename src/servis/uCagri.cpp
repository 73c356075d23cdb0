/*
 * Shows one service call and changes it. goster reads the call and fills the header, the state
 * history and the tabs for service forms, parts and labour lines, cargo shipments and the customer
 * notice. Every action runs through degistir: it applies a change to the call as last read,
 * settles save conflicts with the user, then shows the call again and emits cagriDegisti. Entries
 * not yet saved (the note fields and an edited item table) are kept per call id in m_taslaklar
 * while another call is shown, and are put back when that call returns. The choice lists are
 * filled by secimleriDoldur when the state list is still empty.
 */
#include "uCagri.h"

#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "controls/data/DataSet.h"
#include "data/uDmGenel.h"
#include "servis/uServisFormu.h"
#include "servis/uServisOrtak.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/TaskDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>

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
    // An invalid moment gives empty text, and the detail rows built in goster leave out empty
    // values.
    return an.isValid() ? an.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

// Picks a standard style icon for a history action; any other action gets an arrow.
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
    // The left column (title, state, details, tabs) and the right column (the action groups) share
    // the width 3:2. The page-building helpers create the buttons and tables of the tabs here,
    // before the connections below use them.
    auto *yatay = new QHBoxLayout(this);

    auto *sol = new QVBoxLayout;
    lblBaslik = yeni<QLabel>("lblBaslik", this);
    QFont kalin = lblBaslik->font();
    kalin.setBold(true);
    // The title is 1.3 times the default point size.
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
    sayfalar = yeni<QTabWidget>("sayfalar", this);
    lstGecmis = yeni<QListWidget>("lstGecmis", this);
    lstGecmis->setWordWrap(true);
    lstGecmis->setAlternatingRowColors(true);
    sayfalar->addTab(lstGecmis, QStringLiteral("Durum Geçmişi"));
    sayfalar->addTab(formSayfasiKur(), QStringLiteral("Servis Formu"));
    sayfalar->addTab(kalemSayfasiKur(), QStringLiteral("Malzeme ve İşçilik"));
    sayfalar->addTab(kargoSayfasiKur(), QStringLiteral("Kargo"));
    sayfalar->addTab(bilgiSayfasiKur(), QStringLiteral("Müşteri Bilgilendirme"));
    sol->addWidget(sayfalar, 1);
    yatay->addLayout(sol, 3);

    auto *sag = new QVBoxLayout;
    btnYazdir = dugme(this, "btnYazdir", QStringLiteral("Servis Formu Yazdır"), QStyle::SP_FileDialogDetailedView);
    sag->addWidget(btnYazdir);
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
    // Tab moves focus instead of typing a tab, so the keyboard can leave the box.
    edtYapilanIslem->setTabChangesFocus(true);
    edtYapilanIslem->setMaximumHeight(90);
    btnKapat = dugme(kapat, "btnKapat", QStringLiteral("Çağrıyı Kapat"), QStyle::SP_DialogApplyButton);
    kapatFormu->addRow(QStringLiteral("Kapanış Durumu"), cbKapanisDurumu);
    kapatFormu->addRow(QStringLiteral("Yapılan İşlem"), edtYapilanIslem);
    edtKapanisSfNo = yeni<QLineEdit>("edtKapanisSfNo", kapat);
    // Nine characters keep any all-digit entry within int range, so toInt fails only on text that
    // is not a number.
    edtKapanisSfNo->setMaxLength(9);
    edtKapanisSfNo->setPlaceholderText(QStringLiteral("Kağıt formun numarası"));
    kapatFormu->addRow(QStringLiteral("Servis Formu No"), edtKapanisSfNo);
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
    connect(btnServisFormu, &QPushButton::clicked, this, &TfrmCagri::btnServisFormuClick);
    connect(btnMalzemeEkle, &QPushButton::clicked, this, &TfrmCagri::btnMalzemeEkleClick);
    connect(btnIscilikEkle, &QPushButton::clicked, this, &TfrmCagri::btnIscilikEkleClick);
    connect(btnKalemSil, &QPushButton::clicked, this, &TfrmCagri::btnKalemSilClick);
    connect(btnKalemKaydet, &QPushButton::clicked, this, &TfrmCagri::btnKalemKaydetClick);
    // Any edit in the item table marks the items as changed, so goster does not reload them over
    // the edit and girdileriDegistir keeps them as a draft; then the totals are worked out again.
    // Code that fills the table blocks signals, so filling does not count as an edit.
    connect(twKalemler, &QTableWidget::itemChanged, this, [this] {
        m_kalemlerDegisti = true;
        toplamiGoster();
    });
    connect(btnKargoEkle, &QPushButton::clicked, this, &TfrmCagri::btnKargoEkleClick);
    connect(btnTeslimAl, &QPushButton::clicked, this, &TfrmCagri::btnTeslimAlClick);
    // A new carrier or send date changes the estimated arrival.
    connect(cbKargoFirmasi, &QComboBox::currentIndexChanged, this, [this] { tahminiVarisiGoster(); });
    connect(edtGonderim, &DateEdit::dateChanged, this, [this] { tahminiVarisiGoster(); });
    connect(btnYazdir, &QPushButton::clicked, this, &TfrmCagri::btnYazdirClick);
    connect(btnBilgiKopyala, &QPushButton::clicked, this, &TfrmCagri::btnBilgiKopyalaClick);
    connect(btnBilgiPdf, &QPushButton::clicked, this, &TfrmCagri::btnBilgiPdfClick);
}

TfrmCagri::~TfrmCagri() = default;

void TfrmCagri::secimleriDoldur()
{
    // Keeps what the user chose when the lists are filled again.
    const QVariant durum = cbYeniDurum->currentData();
    // Read before clear(), because clearing the combos loses their current data.
    const QVariant teknisyen = cbTeknisyen->currentData();
    const QVariant kapanis = cbKapanisDurumu->currentData();
    cbYeniDurum->clear();
    cbKapanisDurumu->clear();
    cbTeknisyen->clear();
    // States that close a call go only to the closing list; the others go to the new-state list. A
    // state with a positive duration shows its hours, e.g. "%1 (24 sa)" for a 24-hour state.
    for (const Servis::Durum &d : Servis::durumlar(DmGenel->con)) {
        const QString metin = d.sure > 0 ? QStringLiteral("%1 (%2 sa)").arg(d.ad).arg(d.sure) : d.ad;
        (d.kapatir ? cbKapanisDurumu : cbYeniDurum)->addItem(metin, d.id);
    }
    SqlTransaction tr(DmGenel->con, SqlTransaction::Mode::ReadOnly);
    SqlStatement st(tr);
    st.prepare(QStringLiteral("SELECT ID, AD_SOYAD FROM PERSONEL WHERE AKTIF = 1 ORDER BY AD_SOYAD"));
    st.execute();
    // An empty first entry with an invalid QVariant as data; that is what teknisyenAta receives
    // when it is chosen.
    cbTeknisyen->addItem(QString(), QVariant());
    while (st.next())
        cbTeknisyen->addItem(st.value(1).toString(), st.value(0));
    tr.commit();
    // Selects the entry with the remembered data again. When it is gone, or nothing was
    // remembered, the combo stays on its first entry, which addItem made current.
    const auto geriSec = [](QComboBox *cb, const QVariant &deger) {
        const int i = deger.isValid() ? cb->findData(deger) : -1;
        if (i >= 0)
            cb->setCurrentIndex(i);
    };
    geriSec(cbYeniDurum, durum);
    geriSec(cbTeknisyen, teknisyen);
    geriSec(cbKapanisDurumu, kapanis);

    // Products with their sale prices, and the carriers with their delivery days.
    const QVariant urun = cbUrun->currentData();
    const QVariant kargo = cbKargoFirmasi->currentData();
    cbUrun->clear();
    cbKargoFirmasi->clear();
    SqlTransaction liste(DmGenel->con, SqlTransaction::Mode::ReadOnly);
    {
        SqlStatement u(liste);
        // The price follows the product name only when the product has one, written in its own
        // currency.
        u.prepare(QStringLiteral("SELECT ID, URUN_ADI, FIYAT_SATIS, PARA_BIRIMI FROM URUN WHERE AKTIF = 1 "
                                 "ORDER BY URUN_ADI"));
        u.execute();
        while (u.next()) {
            QString metin = u.value(1).toString();
            if (!u.value(2).isNull())
                metin += QStringLiteral(" — ") + Servis::tutarMetni(u.value(2).toDouble(), u.value(3).toInt());
            cbUrun->addItem(metin, u.value(0));
        }
        SqlStatement k(liste);
        k.prepare(QStringLiteral("SELECT ID, AD, VARIS_SURESI FROM KOD_KARGO WHERE AKTIF = 1 ORDER BY AD"));
        k.execute();
        // Carriers with a delivery time show it in days after the name.
        while (k.next())
            cbKargoFirmasi->addItem(k.value(2).isNull() ? k.value(1).toString()
                                                        : QStringLiteral("%1 (%2 gün)").arg(k.value(1).toString())
                                                              .arg(k.value(2).toInt()),
                                    k.value(0));
    }
    liste.commit();
    geriSec(cbUrun, urun);
    geriSec(cbKargoFirmasi, kargo);
    // The carrier chosen may have changed, so the estimate is shown again.
    tahminiVarisiGoster();
}

bool TfrmCagri::goster(int servisId)
{
    if (!DmGenel)
        return false;
    // Kept so the drafts are swapped only when a different call comes in.
    const int onceki = m_cagri.id;
    try {
        // A failure reading the call, or filling the lists on the first call, stops here: nothing
        // on screen changes and false is returned.
        m_cagri = Servis::cagriOku(DmGenel->con, servisId);
        if (cbYeniDurum->count() == 0)
            secimleriDoldur();
    } catch (const std::exception &hata) {
        SetHataGoster(hata, CagriOkunamadi);
        return false;
    }
    if (onceki != m_cagri.id)
        girdileriDegistir(onceki, m_cagri.id);
    const Servis::Cagri &c = m_cagri;
    const QDateTime an = Servis::simdi();
    lblBaslik->setText(QStringLiteral("Çağrı No: %1").arg(c.no));
    QString durum = QStringLiteral("Durum: %1, %2 önce").arg(c.durumAdi, Servis::sureMetni(c.durumTarihi, an));
    // Precedence: a closed call shows its closing time and state; an open late call shows how long
    // it is overdue; otherwise the target date is shown when there is one.
    if (c.kapali())
        durum = QStringLiteral("Kapalı (%1): %2").arg(tarihSaat(c.kapanis), c.durumAdi);
    else if (c.gecikmis(an))
        durum += QStringLiteral(" — Gecikmiş: %1 gecikti").arg(Servis::sureMetni(c.hedef, an));
    else if (c.hedef.isValid())
        durum += QStringLiteral(" — Hedef Tarih: %1").arg(tarihSaat(c.hedef));
    lblDurum->setText(durum);
    lblDurum->setStyleSheet(c.gecikmis(an) ? QStringLiteral("color: #b00000; font-weight: bold;") : QString());

    // A call on a system says what was recorded of its guarantee, even that there was none.
    const bool sistemli = c.sistemId.isValid() && !c.sistemId.isNull();
    // The guarantee row is shown when an end date is recorded or the call is on a system;
    // otherwise the text is empty and the row is dropped.
    const QString garanti = c.garantiBitis.isValid() || sistemli ? Servis::garantiMetni(c.garanti()) : QString();
    QStringList satirlar;
    // Adds a bold-labelled line only for values that are not blank. The value is HTML-escaped
    // because the label shows rich text.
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
    // "group / type", or the type alone when there is no group.
    satir(QStringLiteral("Arıza"), c.arizaGrubu.isEmpty() ? c.arizaTuru : c.arizaGrubu + QStringLiteral(" / ") + c.arizaTuru);
    satir(QStringLiteral("Öncelik"), Servis::oncelikMetni(c.oncelik));
    satir(QStringLiteral("Teknisyen"), c.teknisyenAdi);
    satir(QStringLiteral("Açıklama"), c.aciklama);
    satir(QStringLiteral("Yapılan İşlem"), c.yapilanIslem);
    lblDetay->setText(satirlar.join(QStringLiteral("<br>")));

    lstGecmis->clear();
    // A failure filling the tabs or the history is reported, but the call stays shown and goster
    // still returns true.
    try {
        isSayfalariniGoster();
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

void TfrmCagri::girdileriDegistir(int giden, int gelen)
{
    // The order of this list sets each text's index in Taslak::metinler; the work-done text is
    // stored after them, at index 5.
    const QList<QLineEdit *> satirlar{edtDurumNotu, edtKapanisSfNo, edtYenidenAcNotu, edtSfNo, edtTakipNo};
    Taslak birakilan;
    for (QLineEdit *e : satirlar)
        birakilan.metinler << e->text();
    birakilan.metinler << edtYapilanIslem->toPlainText();
    bool dolu = false;
    for (const QString &metin : std::as_const(birakilan.metinler))
        dolu = dolu || !metin.trimmed().isEmpty();
    if (m_kalemlerDegisti) {
        birakilan.kalemler = tablodakiSatirlar();
        dolu = true;
    }
    // A draft is kept only for a positive call id, and only when some text is not blank or the
    // item table was edited.
    if (giden > 0 && dolu)
        m_taslaklar.insert(giden, birakilan);
    // take removes the draft, so it is used once. With no draft, value() gives empty strings that
    // clear the fields, and kalemler stays empty, so isSayfalariniGoster loads the stored items.
    const Taslak donen = m_taslaklar.take(gelen);
    for (int i = 0; i < satirlar.size(); ++i)
        satirlar.at(i)->setText(donen.metinler.value(i));
    edtYapilanIslem->setPlainText(donen.metinler.value(satirlar.size()));
    m_kalemlerDegisti = donen.kalemler.has_value();
    if (donen.kalemler)
        satirlariGoster(*donen.kalemler);
}

void TfrmCagri::yenile()
{
    if (m_cagri.id > 0)
        goster(m_cagri.id);
}

// Runs `degisiklik` against the call as last read. On a record conflict the user decides:
// Overwrite (while the row still exists) reads the call again and retries the change from there;
// Reload shows the call as saved elsewhere; any other answer stops. Any other error is shown and
// the entries stay. A change returning false stops without a message. On success the call is shown
// again, the save is announced and cagriDegisti is emitted.
bool TfrmCagri::degistir(const std::function<bool(const Servis::Cagri &)> &degisiklik)
{
    if (!DmGenel || m_cagri.id <= 0)
        return false;
    // A copy, so m_cagri changes only through goster after a save.
    Servis::Cagri okunan = m_cagri;
    for (;;) {
        try {
            if (!degisiklik(okunan))
                return false;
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
    // Read again so the screen shows what was stored.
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
            // With no state chosen, 0 is passed; the note is cleared only after a successful
            // change.
            Servis::durumDegistir(DmGenel->con, okunan, durum.isValid() ? durum.toInt() : 0, notu,
                                  servisKullanicisi());
            return true;
        }))
        edtDurumNotu->clear();
}

void TfrmCagri::btnTeknisyenAtaClick()
{
    const QVariant teknisyen = cbTeknisyen->currentData();
    degistir([&](const Servis::Cagri &okunan) {
        Servis::teknisyenAta(DmGenel->con, okunan, teknisyen, QString(), servisKullanicisi());
        return true;
    });
}

void TfrmCagri::btnKapatClick()
{
    const QVariant durum = cbKapanisDurumu->currentData();
    const QString yapilan = edtYapilanIslem->toPlainText();
    const QString sfNoMetni = edtKapanisSfNo->text().trimmed();
    bool sayi = true;
    // An empty form number means 0, no form; a non-number or a negative is refused before anything
    // is saved.
    const int sfNo = sfNoMetni.isEmpty() ? 0 : sfNoMetni.toInt(&sayi);
    if (!sayi || sfNo < 0) {
        hataGoster(QStringLiteral("Servis Formu No bir sayı olmalıdır."));
        return;
    }
    if (degistir([&](const Servis::Cagri &okunan) {
            Servis::Kapanis kapanis;
            kapanis.sfNo = sfNo;
            // Read inside the change, so each retry after a conflict uses the current setting.
            kapanis.formZorunlu = Servis::kapanistaFormZorunlu(DmGenel->con);
            try {
                Servis::kapat(DmGenel->con, okunan, durum.isValid() ? durum.toInt() : 0, yapilan,
                              servisKullanicisi(), kapanis);
            } catch (const Servis::AcikKargoVar &soru) {
                TaskDialog dialog(this);
                dialog.setTitle(CagriKayitIslemi);
                dialog.setInstruction(soru.message());
                dialog.setContent(QStringLiteral("Kargo teslim alınmadan çağrı kapatılsın mı?"));
                dialog.addButton(QStringLiteral("Yine de Kapat"));
                dialog.addButton(QStringLiteral("Vazgeç"));
                // The code takes 100 as the first button, "Yine de Kapat", and makes 101,
                // "Vazgeç", the default.
                dialog.setDefaultResult(101);
                // Declining returns false: degistir shows nothing, and the entries stay.
                if (dialog.execute() != 100)
                    return false;
                kapanis.kargoOnaylandi = true;
                Servis::kapat(DmGenel->con, okunan, durum.isValid() ? durum.toInt() : 0, yapilan,
                              servisKullanicisi(), kapanis);
            }
            return true;
        })) {
        edtYapilanIslem->clear();
        edtKapanisSfNo->clear();
    }
}

void TfrmCagri::btnYenidenAcClick()
{
    const QString notu = edtYenidenAcNotu->text();
    if (degistir([&](const Servis::Cagri &okunan) {
            Servis::yenidenAc(DmGenel->con, okunan, notu, servisKullanicisi());
            return true;
        }))
        edtYenidenAcNotu->clear();
}

// --- The work on the call --------------------------------------------------------------

namespace {

enum KalemSutunu
{
    SutunAd = 0,
    SutunMiktar,
    SutunFiyat,
    SutunPara,
    SutunTutar,
    SutunGaranti,
    KalemSutunSayisi
};

// KargoSutunSayisi is used to colour every cell of a late shipment's row.
enum KargoSutunu
{
    SutunFirma = 0,
    SutunTakip,
    SutunYon,
    SutunGonderim,
    SutunTahmini,
    SutunTeslim,
    KargoSutunSayisi
};

const QString TarihBicimi = QStringLiteral("dd.MM.yyyy");

// Whole-row single selection, so currentRow names the row that btnKalemSil and btnTeslimAl act on.
QTableWidget *tablo(QWidget *parent, const char *ad, const QStringList &basliklar)
{
    auto *t = yeni<QTableWidget>(ad, parent);
    t->setColumnCount(int(basliklar.size()));
    t->setHorizontalHeaderLabels(basliklar);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setAlternatingRowColors(true);
    return t;
}

QTableWidgetItem *salt(const QString &metin)
{
    auto *item = new QTableWidgetItem(metin);
    // Every cell the user must not change is made this way, so in the item table only the quantity
    // and price cells can be edited.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString sayiYaz(double sayi)
{
    // Two decimals in Turkish style: 1250.5 becomes "1.250,50".
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(sayi, 'f', 2);
}

// "1.250,50", "1250,5" and "1250.5" are one number.
bool sayiOku(const QString &metin, double &sayi)
{
    // The Turkish reading is tried first; the C-locale reading is used only when it fails.
    const QString t = metin.trimmed();
    bool tamam = false;
    sayi = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(t, &tamam);
    if (!tamam)
        sayi = QLocale::c().toDouble(t, &tamam);
    return tamam;
}

} // namespace

QWidget *TfrmCagri::formSayfasiKur()
{
    auto *sayfa = new QWidget(this);
    QFormLayout *form = formDuzeni(sayfa);
    lblFormlar = yeni<QLabel>("lblFormlar", sayfa);
    lblFormlar->setWordWrap(true);
    lblKalanFormlar = yeni<QLabel>("lblKalanFormlar", sayfa);
    lblKalanFormlar->setWordWrap(true);
    edtSfNo = yeni<QLineEdit>("edtSfNo", sayfa);
    // The same nine-character limit as the form number when closing a call.
    edtSfNo->setMaxLength(9);
    btnServisFormu = dugme(sayfa, "btnServisFormu", QStringLiteral("Servis Formu"), QStyle::SP_FileDialogNewFolder);
    form->addRow(QStringLiteral("Çağrının Formları"), lblFormlar);
    form->addRow(QStringLiteral("Teknisyenin Defterleri"), lblKalanFormlar);
    form->addRow(QStringLiteral("Servis Formu No"), edtSfNo);
    form->addRow(btnServisFormu);
    return sayfa;
}

QWidget *TfrmCagri::kalemSayfasiKur()
{
    auto *sayfa = new QWidget(this);
    auto *dikey = new QVBoxLayout(sayfa);
    twKalemler = tablo(sayfa, "twKalemler",
                       {QStringLiteral("Malzeme / İşçilik"), QStringLiteral("Miktar / Saat"),
                        QStringLiteral("Birim Fiyat"), QStringLiteral("Para Birimi"), QStringLiteral("Tutar"),
                        QStringLiteral("Garanti")});
    // Quantity and price are edited in place, by double click or by just typing.
    twKalemler->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    dikey->addWidget(twKalemler, 1);
    auto *malzeme = new QHBoxLayout;
    cbUrun = yeni<QComboBox>("cbUrun", sayfa);
    cbUrun->setMinimumWidth(220);
    edtMiktar = yeni<QDoubleSpinBox>("edtMiktar", sayfa);
    // At least 0.001 of a product; labour at least a quarter hour, in half-hour steps.
    edtMiktar->setRange(0.001, 1000000);
    edtMiktar->setDecimals(3);
    edtMiktar->setValue(1);
    btnMalzemeEkle = dugme(sayfa, "btnMalzemeEkle", QStringLiteral("Malzeme Ekle"), QStyle::SP_FileDialogNewFolder);
    malzeme->addWidget(new QLabel(QStringLiteral("Ürün:"), sayfa));
    malzeme->addWidget(cbUrun, 1);
    malzeme->addWidget(new QLabel(QStringLiteral("Miktar:"), sayfa));
    malzeme->addWidget(edtMiktar);
    malzeme->addWidget(btnMalzemeEkle);
    dikey->addLayout(malzeme);
    auto *iscilik = new QHBoxLayout;
    edtIscilikSaat = yeni<QDoubleSpinBox>("edtIscilikSaat", sayfa);
    edtIscilikSaat->setRange(0.25, 1000);
    edtIscilikSaat->setSingleStep(0.5);
    edtIscilikSaat->setValue(1);
    btnIscilikEkle = dugme(sayfa, "btnIscilikEkle", QStringLiteral("İşçilik Ekle"), QStyle::SP_FileDialogNewFolder);
    btnKalemSil = dugme(sayfa, "btnKalemSil", QStringLiteral("Satırı Sil"), QStyle::SP_TrashIcon);
    btnKalemKaydet = dugme(sayfa, "btnKalemKaydet", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton);
    iscilik->addWidget(new QLabel(QStringLiteral("İşçilik (Saat):"), sayfa));
    iscilik->addWidget(edtIscilikSaat);
    iscilik->addWidget(btnIscilikEkle);
    iscilik->addStretch(1);
    iscilik->addWidget(btnKalemSil);
    iscilik->addWidget(btnKalemKaydet);
    dikey->addLayout(iscilik);
    lblToplam = yeni<QLabel>("lblToplam", sayfa);
    lblToplam->setWordWrap(true);
    dikey->addWidget(lblToplam);
    return sayfa;
}

QWidget *TfrmCagri::kargoSayfasiKur()
{
    auto *sayfa = new QWidget(this);
    auto *dikey = new QVBoxLayout(sayfa);
    twKargo = tablo(sayfa, "twKargo",
                    {QStringLiteral("Kargo Firması"), QStringLiteral("Takip No"), QStringLiteral("Yön"),
                     QStringLiteral("Gönderim Tarihi"), QStringLiteral("Tahmini Varış"),
                     QStringLiteral("Teslim Tarihi")});
    // The shipment list is read-only; shipments change only through the buttons below.
    twKargo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dikey->addWidget(twKargo, 1);
    auto *giris = new QWidget(sayfa);
    QFormLayout *form = formDuzeni(giris);
    cbKargoFirmasi = yeni<QComboBox>("cbKargoFirmasi", giris);
    edtTakipNo = yeni<QLineEdit>("edtTakipNo", giris);
    edtTakipNo->setMaxLength(60);
    cbYon = yeni<QComboBox>("cbYon", giris);
    // The data is the direction's value as int, read back by btnKargoEkleClick.
    cbYon->addItem(Servis::yonMetni(Servis::KargoGiden), int(Servis::KargoGiden));
    cbYon->addItem(Servis::yonMetni(Servis::KargoGelen), int(Servis::KargoGelen));
    edtGonderim = yeni<DateEdit>("edtGonderim", giris);
    // Both dates start at today as Servis::simdi gives it.
    edtGonderim->setDate(Servis::simdi().date());
    lblTahminiVaris = yeni<QLabel>("lblTahminiVaris", giris);
    btnKargoEkle = dugme(giris, "btnKargoEkle", QStringLiteral("Kargo Gönderimi Ekle"), QStyle::SP_ArrowRight);
    edtTeslim = yeni<DateEdit>("edtTeslim", giris);
    edtTeslim->setDate(Servis::simdi().date());
    btnTeslimAl = dugme(giris, "btnTeslimAl", QStringLiteral("Seçili Kargoyu Teslim Al"), QStyle::SP_DialogApplyButton);
    form->addRow(QStringLiteral("Kargo Firması"), cbKargoFirmasi);
    form->addRow(QStringLiteral("Takip No"), edtTakipNo);
    form->addRow(QStringLiteral("Yön"), cbYon);
    form->addRow(QStringLiteral("Gönderim Tarihi"), edtGonderim);
    form->addRow(QStringLiteral("Tahmini Varış"), lblTahminiVaris);
    form->addRow(btnKargoEkle);
    form->addRow(QStringLiteral("Teslim Tarihi"), edtTeslim);
    form->addRow(btnTeslimAl);
    dikey->addWidget(giris);
    return sayfa;
}

QWidget *TfrmCagri::bilgiSayfasiKur()
{
    auto *sayfa = new QWidget(this);
    auto *dikey = new QVBoxLayout(sayfa);
    edtMusteriBilgi = yeni<QPlainTextEdit>("edtMusteriBilgi", sayfa);
    edtMusteriBilgi->setReadOnly(true);
    dikey->addWidget(edtMusteriBilgi, 1);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    btnBilgiKopyala = dugme(sayfa, "btnBilgiKopyala", QStringLiteral("Kopyala"), QStyle::SP_DialogSaveButton);
    btnBilgiPdf = dugme(sayfa, "btnBilgiPdf", QStringLiteral("PDF Olarak Kaydet"), QStyle::SP_FileIcon);
    dugmeler->addWidget(btnBilgiKopyala);
    dugmeler->addWidget(btnBilgiPdf);
    dikey->addLayout(dugmeler);
    return sayfa;
}

void TfrmCagri::hataGoster(const QString &neden)
{
    // Every refusal is shown under the same save-failed title.
    SetAyrintiliMesajGoster(CagriKayitYapilamadi + QStringLiteral("\r\n") + neden, QString());
}

// Fills the tabs from the database for m_cagri. goster calls it inside a try block, so a failure
// here leaves the rest of the call shown.
void TfrmCagri::isSayfalariniGoster()
{
    SqlConnection &con = DmGenel->con;
    const QDate bugun = Servis::simdi().date();
    QStringList formlar;
    for (const Servis::ServisFormu &f : Servis::servisFormlari(con, m_cagri.id))
        formlar << QStringLiteral("%1 (%2)").arg(f.sfNo).arg(f.tarih.toString(TarihBicimi));
    // Each form is shown as its number with its date in brackets.
    lblFormlar->setText(formlar.isEmpty() ? QStringLiteral("Servis formu yazılmadı") : formlar.join(QStringLiteral(", ")));
    // The suggestion is this call's technician's next form, or none.
    edtSfNo->setPlaceholderText(QString());
    if (m_cagri.teknisyenId.isValid() && !m_cagri.teknisyenId.isNull()) {
        lblKalanFormlar->setText(Servis::kalanFormlarMetni(con, m_cagri.teknisyenId, bugun));
        const int ilk = Servis::ilkBosFormNo(con, m_cagri.teknisyenId, bugun);
        if (ilk > 0)
            edtSfNo->setPlaceholderText(QStringLiteral("Sıradaki boş form: %1").arg(ilk));
    } else {
        lblKalanFormlar->setText(QStringLiteral("Çağrıya teknisyen atanmadı"));
    }

    // Items edited but not saved, or put back from a draft, are not overwritten with the stored
    // ones.
    if (!m_kalemlerDegisti)
        kalemleriGoster(Servis::kalemler(con, m_cagri.id));

    const QList<Servis::Kargo> kargolar = Servis::kargolar(con, m_cagri.id);
    // Rebuilt each time. The firm cell of each row carries the shipment id for btnTeslimAlClick.
    twKargo->setRowCount(0);
    for (const Servis::Kargo &k : kargolar) {
        const int r = twKargo->rowCount();
        twKargo->insertRow(r);
        twKargo->setItem(r, SutunFirma, salt(k.kargoAdi));
        twKargo->item(r, SutunFirma)->setData(Qt::UserRole, k.id);
        twKargo->setItem(r, SutunTakip, salt(k.takipNo));
        twKargo->setItem(r, SutunYon, salt(Servis::yonMetni(k.yon)));
        twKargo->setItem(r, SutunGonderim, salt(k.gonderim.toString(TarihBicimi)));
        twKargo->setItem(r, SutunTahmini, salt(k.tahminiVaris.toString(TarihBicimi)));
        QString teslim = k.teslim.toString(TarihBicimi);
        // A late shipment shows the days since its estimated arrival (an estimate 3 days past
        // gives "Gecikti (3 gün)"), one on the way shows "Yolda", and any other shows its delivery
        // date.
        if (k.gecikmis(bugun))
            teslim = QStringLiteral("Gecikti (%1 gün)").arg(k.tahminiVaris.daysTo(bugun));
        else if (k.yolda())
            teslim = QStringLiteral("Yolda");
        twKargo->setItem(r, SutunTeslim, salt(teslim));
        if (k.gecikmis(bugun)) {
            for (int s = 0; s < KargoSutunSayisi; ++s)
                twKargo->item(r, s)->setBackground(QColor(255, 222, 222));
        }
    }

    edtMusteriBilgi->setPlainText(Servis::musteriBilgiMetni(Servis::musteriBilgisi(con, m_cagri.id)));
}

void TfrmCagri::kalemleriGoster(const QList<Servis::Kalem> &kalemler)
{
    // Filling the table must not count as an edit; the totals are worked out once, at the end.
    const QSignalBlocker engel(twKalemler);
    twKalemler->setRowCount(0);
    for (const Servis::Kalem &k : kalemler)
        kalemEkle(k);
    toplamiGoster();
}

void TfrmCagri::kalemEkle(const Servis::Kalem &k)
{
    const QSignalBlocker engel(twKalemler);
    const int r = twKalemler->rowCount();
    twKalemler->insertRow(r);
    // The name cell is read-only and carries the kind (UserRole) and product id (UserRole + 1);
    // the currency cell carries its code. tablodakiSatirlar reads them back.
    QTableWidgetItem *ad = salt(k.aciklama);
    ad->setData(Qt::UserRole, k.tur);
    ad->setData(Qt::UserRole + 1, k.urunId);
    twKalemler->setItem(r, SutunAd, ad);
    twKalemler->setItem(r, SutunMiktar, new QTableWidgetItem(sayiYaz(k.miktar)));
    twKalemler->setItem(r, SutunFiyat, new QTableWidgetItem(sayiYaz(k.birimFiyat)));
    QTableWidgetItem *para = salt(Servis::paraBirimiMetni(k.paraBirimi));
    para->setData(Qt::UserRole, k.paraBirimi);
    twKalemler->setItem(r, SutunPara, para);
    // Left empty here; toplamiGoster writes the amount.
    twKalemler->setItem(r, SutunTutar, salt(QString()));
    // Parts of a call under guarantee are the firm's; the list shows it before the save.
    const bool garanti = k.tur == Servis::KalemMalzeme && m_cagri.garantiKapsaminda.toInt() == 1;
    twKalemler->setItem(r, SutunGaranti, salt(garanti ? QStringLiteral("Garanti Kapsamında") : QString()));
}

// Puts a draft back: each row is rebuilt from its item, then the typed quantity and price text
// replace the numbers, even text that is not a number, so an unfinished entry comes back as it
// was.
void TfrmCagri::satirlariGoster(const QList<KalemSatiri> &satirlar)
{
    const QSignalBlocker engel(twKalemler);
    twKalemler->setRowCount(0);
    for (const KalemSatiri &s : satirlar) {
        kalemEkle(s.kalem);
        const int r = twKalemler->rowCount() - 1;
        twKalemler->item(r, SutunMiktar)->setText(s.miktar);
        twKalemler->item(r, SutunFiyat)->setText(s.birimFiyat);
    }
    toplamiGoster();
}

QList<TfrmCagri::KalemSatiri> TfrmCagri::tablodakiSatirlar() const
{
    QList<KalemSatiri> satirlar;
    for (int r = 0; r < twKalemler->rowCount(); ++r) {
        KalemSatiri s;
        Servis::Kalem &k = s.kalem;
        k.tur = twKalemler->item(r, SutunAd)->data(Qt::UserRole).toInt();
        k.urunId = twKalemler->item(r, SutunAd)->data(Qt::UserRole + 1);
        k.aciklama = twKalemler->item(r, SutunAd)->text();
        k.paraBirimi = twKalemler->item(r, SutunPara)->data(Qt::UserRole).toInt();
        // A row counts as under guarantee when its guarantee cell has any text.
        k.garantiKapsaminda = !twKalemler->item(r, SutunGaranti)->text().isEmpty();
        // Raw cell text, unparsed, so a draft keeps what the user typed.
        s.miktar = twKalemler->item(r, SutunMiktar)->text();
        s.birimFiyat = twKalemler->item(r, SutunFiyat)->text();
        satirlar.append(s);
    }
    return satirlar;
}

// Parses each row and stops at the first bad one with a 1-based message, e.g. the second row with
// "abc" as quantity gives "2. satır (…): Miktar bir sayı olmalıdır.". Callers use the list only
// when true is returned.
bool TfrmCagri::tablodakiKalemler(QList<Servis::Kalem> &kalemler, QString &neden) const
{
    kalemler.clear();
    const QList<KalemSatiri> satirlar = tablodakiSatirlar();
    for (int r = 0; r < satirlar.size(); ++r) {
        Servis::Kalem k = satirlar.at(r).kalem;
        if (!sayiOku(satirlar.at(r).miktar, k.miktar)) {
            neden = QStringLiteral("%1. satır (%2): Miktar bir sayı olmalıdır.").arg(r + 1).arg(k.aciklama);
            return false;
        }
        if (!sayiOku(satirlar.at(r).birimFiyat, k.birimFiyat)) {
            neden = QStringLiteral("%1. satır (%2): Birim fiyat bir sayı olmalıdır.").arg(r + 1).arg(k.aciklama);
            return false;
        }
        kalemler.append(k);
    }
    return true;
}

void TfrmCagri::toplamiGoster()
{
    QList<Servis::Kalem> kalemler;
    QString neden;
    // Writing the amount cells would otherwise fire itemChanged, which calls this method again.
    const QSignalBlocker engel(twKalemler);
    for (int r = 0; r < twKalemler->rowCount(); ++r) {
        double miktar = 0;
        double fiyat = 0;
        const bool tamam = sayiOku(twKalemler->item(r, SutunMiktar)->text(), miktar)
                           && sayiOku(twKalemler->item(r, SutunFiyat)->text(), fiyat);
        // Each row's amount is quantity times price in the row's currency (2 × 150 gives 300); "?"
        // when either cell cannot be read.
        twKalemler->item(r, SutunTutar)
            ->setText(tamam ? Servis::tutarMetni(miktar * fiyat,
                                                 twKalemler->item(r, SutunPara)->data(Qt::UserRole).toInt())
                            : QStringLiteral("?"));
    }
    // With a bad row, the label shows why instead of a total.
    if (!tablodakiKalemler(kalemler, neden)) {
        lblToplam->setText(neden);
        return;
    }
    const Servis::Toplamlar t = Servis::toplamlar(kalemler);
    QStringList satirlar;
    // With no paid rows the total is zero in currency 1; the guarantee total is added only when
    // there is one.
    satirlar << QStringLiteral("Toplam: %1").arg(t.ucretli.isEmpty() ? Servis::tutarMetni(0, 1)
                                                                     : Servis::toplamMetni(t.ucretli));
    if (!t.garanti.isEmpty())
        satirlar << QStringLiteral("Garanti Kapsamında: %1").arg(Servis::toplamMetni(t.garanti));
    lblToplam->setText(satirlar.join(QStringLiteral("   ")));
}

void TfrmCagri::tahminiVarisiGoster()
{
    // Returns when there is no data module or the label does not exist yet; a failure only empties
    // the label.
    if (!DmGenel || !lblTahminiVaris)
        return;
    try {
        const QDate varis = Servis::tahminiVaris(DmGenel->con, cbKargoFirmasi->currentData(), edtGonderim->date());
        lblTahminiVaris->setText(varis.isValid() ? varis.toString(TarihBicimi) : QString());
    } catch (const std::exception &) {
        lblTahminiVaris->clear();
    }
}

void TfrmCagri::btnServisFormuClick()
{
    bool sayi = false;
    const int sfNo = edtSfNo->text().trimmed().toInt(&sayi);
    // An empty number gets its own message; here the number must be positive, while when closing
    // an empty one means no form.
    if (edtSfNo->text().trimmed().isEmpty()) {
        hataGoster(QStringLiteral("Servis Formu No Alanı Dolu Olmalıdır."));
        return;
    }
    if (!sayi || sfNo <= 0) {
        hataGoster(QStringLiteral("Servis Formu No bir sayı olmalıdır."));
        return;
    }
    if (degistir([&](const Servis::Cagri &okunan) {
            Servis::servisFormuEkle(DmGenel->con, okunan, sfNo, servisKullanicisi());
            return true;
        }))
        edtSfNo->clear();
}

void TfrmCagri::btnMalzemeEkleClick()
{
    const QVariant urun = cbUrun->currentData();
    // An invalid value means no product is chosen.
    if (!urun.isValid()) {
        hataGoster(QStringLiteral("Ürün seçilmelidir."));
        return;
    }
    try {
        // The price comes from urunKalemi and the quantity from the spin box; the line stays only
        // in the table until Kaydet.
        Servis::Kalem k = Servis::urunKalemi(DmGenel->con, urun);
        k.miktar = edtMiktar->value();
        kalemEkle(k);
        m_kalemlerDegisti = true;
        toplamiGoster();
    } catch (const std::exception &hata) {
        SetHataGoster(hata, CagriKayitYapilamadi);
    }
}

void TfrmCagri::btnIscilikEkleClick()
{
    try {
        kalemEkle(Servis::iscilikKalemi(DmGenel->con, edtIscilikSaat->value()));
        m_kalemlerDegisti = true;
        toplamiGoster();
    } catch (const std::exception &hata) {
        SetHataGoster(hata, CagriKayitYapilamadi);
    }
}

void TfrmCagri::btnKalemSilClick()
{
    const int r = twKalemler->currentRow();
    if (r < 0) {
        SetMesajGoster(QStringLiteral("Silinecek Kayıt Bulunamadı!"));
        return;
    }
    // The row goes only from the table; the database changes when the items are saved.
    twKalemler->removeRow(r);
    m_kalemlerDegisti = true;
    toplamiGoster();
}

void TfrmCagri::btnKalemKaydetClick()
{
    QList<Servis::Kalem> kalemler;
    QString neden;
    // Every row is parsed before anything is saved, so one bad row stops the whole save.
    if (!tablodakiKalemler(kalemler, neden)) {
        hataGoster(neden);
        return;
    }
    degistir([&](const Servis::Cagri &okunan) {
        Servis::kalemleriKaydet(DmGenel->con, okunan, kalemler);
        // Saved: the table is read back as stored.
        m_kalemlerDegisti = false;
        return true;
    });
}

void TfrmCagri::btnKargoEkleClick()
{
    Servis::Kargo k;
    // Built before the change, so each retry after a conflict adds the same shipment; the tracking
    // number is cleared only on success.
    k.kargoId = cbKargoFirmasi->currentData();
    k.takipNo = edtTakipNo->text();
    k.yon = cbYon->currentData().toInt();
    k.gonderim = edtGonderim->date();
    if (degistir([&](const Servis::Cagri &okunan) {
            Servis::kargoEkle(DmGenel->con, okunan, k);
            return true;
        }))
        edtTakipNo->clear();
}

void TfrmCagri::btnTeslimAlClick()
{
    const int r = twKargo->currentRow();
    if (r < 0) {
        hataGoster(QStringLiteral("Teslim alınacak kargo listeden seçilmelidir."));
        return;
    }
    // The shipment id stored in the firm cell by isSayfalariniGoster.
    const int kargoId = twKargo->item(r, SutunFirma)->data(Qt::UserRole).toInt();
    const QDate gun = edtTeslim->date();
    degistir([&](const Servis::Cagri &okunan) {
        Servis::kargoTeslimAl(DmGenel->con, okunan, kargoId, gun);
        return true;
    });
}

void TfrmCagri::btnYazdirClick()
{
    if (!DmGenel || m_cagri.id <= 0)
        return;
    // Cancelling gives an empty name and nothing is written.
    const QString dosya = FileDialog::getSaveFileName(window(), QStringLiteral("Servis Formu Yazdır"),
                                                      QStringLiteral("Servis Formu %1.pdf").arg(m_cagri.no),
                                                      QStringLiteral("PDF Dosyası (*.pdf)"));
    if (dosya.isEmpty())
        return;
    try {
        if (!pdfYaz(DmGenel->con, servisFormuHtml(DmGenel->con, m_cagri.id), dosya,
                    QStringLiteral("Servis Formu %1").arg(m_cagri.no))) {
            SetMesajGoster(QStringLiteral("Servis Formu Yazdırılamadı!\r\n%1 dosyasına yazılamadı.").arg(dosya));
            return;
        }
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Servis Formu Yazdırılamadı!"));
        return;
    }
    // The confirmation is shown only when the main window and its message bar exist.
    if (frmAna && frmAna->VeyMsg)
        frmAna->VeyMsg->show(QStringLiteral("Servis Formu Yazdır"),
                             QStringLiteral("\"%1\" Numaralı Çağrının Servis Formu Kaydedildi").arg(m_cagri.no));
}

void TfrmCagri::btnBilgiKopyalaClick()
{
    // Copies the whole notice, as shown, to the clipboard.
    QApplication::clipboard()->setText(edtMusteriBilgi->toPlainText());
    if (frmAna && frmAna->VeyMsg)
        frmAna->VeyMsg->show(QStringLiteral("Müşteri Bilgilendirme"), QStringLiteral("Metin Panoya Kopyalandı"));
}

void TfrmCagri::btnBilgiPdfClick()
{
    if (!DmGenel || m_cagri.id <= 0)
        return;
    const QString dosya = FileDialog::getSaveFileName(window(), QStringLiteral("Müşteri Bilgilendirme"),
                                                      QStringLiteral("Çağrı %1.pdf").arg(m_cagri.no),
                                                      QStringLiteral("PDF Dosyası (*.pdf)"));
    if (dosya.isEmpty())
        return;
    try {
        // The same steps as the service form: a failed write names the file, an exception is
        // shown, and success is announced.
        if (!pdfYaz(DmGenel->con, musteriBilgiHtml(DmGenel->con, m_cagri.id), dosya,
                    QStringLiteral("Çağrı %1").arg(m_cagri.no))) {
            SetMesajGoster(QStringLiteral("PDF Kaydedilemedi!\r\n%1 dosyasına yazılamadı.").arg(dosya));
            return;
        }
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("PDF Kaydedilemedi!"));
        return;
    }
    if (frmAna && frmAna->VeyMsg)
        frmAna->VeyMsg->show(QStringLiteral("Müşteri Bilgilendirme"),
                             QStringLiteral("\"%1\" Numaralı Çağrının Bilgilendirmesi Kaydedildi").arg(m_cagri.no));
}
