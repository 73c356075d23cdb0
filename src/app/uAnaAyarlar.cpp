// The main window's settings page ("Ayarlar"): built when first chosen, bound to the
// settings row, with the update check and its address.

#include "uAna.h"

#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/Backstage.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/Updater.h"
#include "data/kvVeyRegistry.h"
#include "data/uDmGenel.h"
#include "login/uGiris.h"
#include "servis/uServisAyarlari.h"
#include "yedek/uOtomatikYedek.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The settings-store value holding the update-information file's address.
const QString GuncellemeAdresiDegeri = QStringLiteral("GuncellemeAdresi");
const QString GuncelSurumMesaji = QStringLiteral("Programın en güncel sürümünü kullanıyorsunuz (Sürüm %1).");
const QString YeniSurumMesaji = QStringLiteral(
    "Programın yeni bir sürümü var: %1 (kullandığınız sürüm %2).\r\nYeni sürümü buradan edinebilirsiniz: %3");
const QString GuncellemeBilgisiYokMesaji = QStringLiteral("Güncelleme kontrolü yapılamadı.\r\n%1");
const QString BakilanAdresMesaji = QStringLiteral("Bakılan adres: %1");
// The information file's place under the program's folder (build tree) or its share/ (install).
const QString GuncellemeDosyasi = QStringLiteral("share/teknik-servis/guncelleme.ini");

} // namespace

// Builds the settings page at most once. A non-null cxPageControl1 marks it as built. The order
// matters: the widgets are created first, then bound to the settings row, and only then is the
// address field filled from the settings store.
void TfrmAna::ayarlarSayfasiniHazirla()
{
    // ayarlarSayfasiKur creates cxPageControl1 before anything else, so a second call returns here
    // instead of building a second page on the same tab.
    if (cxPageControl1)
        return;
    ayarlarSayfasiKur();
    // ayarlarBagla binds the editors only when cxPageControl1 exists, so it has to run after the
    // page is built or the editors stay unbound.
    ayarlarBagla();
    // Runs last because edtGuncellemeAdresi is null until ayarlarSayfasiKur has created it.
    guncellemeAdresiniGoster();
}

void TfrmAna::ayarlarSayfasiKur()
{
    auto *ayarlar = new QVBoxLayout(tabSAyarlar);
    cxPageControl1 = new PageControl(tabSAyarlar);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    ayarlar->addWidget(cxPageControl1, 1);

    cxTabSheet1 = new TabSheet(QStringLiteral("cxTabSheet1"), QStringLiteral("Genel"));
    cxPageControl1->addSheet(cxTabSheet1);
    auto *genel = new QVBoxLayout(cxTabSheet1);
    auto *puanlar = new QFormLayout;
    edtAyarAnketPuan = new DbSpinEdit(cxTabSheet1);
    edtAyarAnketPuan->setObjectName(QStringLiteral("edtAyarAnketPuan"));
    cxDBSpinEdit1 = new DbSpinEdit(cxTabSheet1);
    cxDBSpinEdit1->setObjectName(QStringLiteral("cxDBSpinEdit1"));
    // Points cannot go below zero, and the upper bound is simply the largest 32-bit value.
    for (DbSpinEdit *puan : {edtAyarAnketPuan, cxDBSpinEdit1})
        puan->setRange(0, std::numeric_limits<qint32>::max());
    puanlar->addRow(QStringLiteral("Personelin Anketten En Fazla Alabileceği Puan"), edtAyarAnketPuan);
    puanlar->addRow(QStringLiteral("Personel Hedef Tutturma Puanı"), cxDBSpinEdit1);
    genel->addLayout(puanlar);

    // Each item's second argument is the value paired with its caption. ayarlarBagla binds this
    // group to HEDEF_TURU.
    cxDBRadioGroup1 = new DbRadioGroup(QStringLiteral("Pirim hesabına esas alınacak işlem"), cxTabSheet1);
    cxDBRadioGroup1->setObjectName(QStringLiteral("cxDBRadioGroup1"));
    cxDBRadioGroup1->addItem(QStringLiteral("İş Sayısı"), QStringLiteral("0"));
    cxDBRadioGroup1->addItem(QStringLiteral("İş Karşılığı Kâr Tutarı"), QStringLiteral("1"));
    genel->addWidget(cxDBRadioGroup1);

    auto *katsayilar = new QGroupBox(QStringLiteral("Puan/Pirim dönüşüm katsayısı"), cxTabSheet1);
    auto *katsayiFormu = new QFormLayout(katsayilar);
    cxDBCurrencyEdit1 = new DbCurrencyEdit(katsayilar);
    cxDBCurrencyEdit1->setObjectName(QStringLiteral("cxDBCurrencyEdit1"));
    cxDBCurrencyEdit2 = new DbCurrencyEdit(katsayilar);
    cxDBCurrencyEdit2->setObjectName(QStringLiteral("cxDBCurrencyEdit2"));
    // The columns keep four decimals.
    for (DbCurrencyEdit *katsayi : {cxDBCurrencyEdit1, cxDBCurrencyEdit2})
        katsayi->setDecimals(4);
    katsayiFormu->addRow(QStringLiteral("İş Sayısı için"), cxDBCurrencyEdit1);
    katsayiFormu->addRow(QStringLiteral("İş Karşılığı Gelir Tutarı için"), cxDBCurrencyEdit2);
    genel->addWidget(katsayilar);
    genel->addStretch();

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    btnKayitPer = new QPushButton(QStringLiteral("Değişiklikleri Kaydet"), cxTabSheet1);
    btnKayitPer->setObjectName(QStringLiteral("btnKayitPer"));
    cxButton1 = new QPushButton(QStringLiteral("Versiyon Kontroü"), cxTabSheet1);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    dugmeler->addWidget(btnKayitPer);
    dugmeler->addWidget(cxButton1);
    auto *guncelleme = new QFormLayout;
    edtGuncellemeAdresi = new QLineEdit(cxTabSheet1);
    edtGuncellemeAdresi->setObjectName(QStringLiteral("edtGuncellemeAdresi"));
    // The default address is worked out once, when the page is built. While the field is empty,
    // the placeholder shows where the check will look.
    edtGuncellemeAdresi->setPlaceholderText(varsayilanGuncellemeAdresi());
    edtGuncellemeAdresi->setToolTip(
        QStringLiteral("Güncelleme bilgi dosyasının yolu ya da http(s) adresi; boş bırakılırsa programla "
                       "kurulan dosyaya bakılır."));
    guncelleme->addRow(QStringLiteral("Güncelleme Adresi"), edtGuncellemeAdresi);
    genel->addLayout(guncelleme);
    // The automatic-backup and service settings sit between the address field and the buttons.
    genel->addWidget(new TOtomatikYedekAyari(cxTabSheet1));
    genel->addWidget(new TServisAyarlari(cxTabSheet1));
    genel->addLayout(dugmeler);

    cxTabSheet2 = new TabSheet(QStringLiteral("cxTabSheet2"), QStringLiteral("Tasarım"));
    cxPageControl1->addSheet(cxTabSheet2);
    auto *tasarim = new QVBoxLayout(cxTabSheet2);
    // Restoring the defaults has no action yet.
    BtnAyarMusteri = new QPushButton(QStringLiteral("Varsayılan Ayarları Geri Yükle"), cxTabSheet2);
    BtnAyarMusteri->setObjectName(QStringLiteral("BtnAyarMusteri"));
    BtnAyarMusteri->setToolTip(QStringLiteral("Varsayılan Ayarlar"));
    BtnAyarMusteri->setFlat(true);
    tasarim->addWidget(BtnAyarMusteri, 0, Qt::AlignLeft);
    cbAyarFormTasarimi =
        new DbCheckBox(QStringLiteral("Form ve Nesne Tasarımı Düzenlenebilir Olsun"), cxTabSheet2);
    cbAyarFormTasarimi->setObjectName(QStringLiteral("cbAyarFormTasarimi"));
    tasarim->addWidget(cbAyarFormTasarimi);
    cbMenuAyarKaydet = new QCheckBox(QStringLiteral("Sekme Menüsü ve Buton Ayarlarını Kaydet"), cxTabSheet2);
    cbMenuAyarKaydet->setObjectName(QStringLiteral("cbMenuAyarKaydet"));
    tasarim->addWidget(cbMenuAyarKaydet);
    tasarim->addStretch();
    // The "Genel" sheet is the one shown when the page first opens.
    cxPageControl1->setActiveSheet(cxTabSheet1);

    connect(cbMenuAyarKaydet, &QCheckBox::clicked, this, &TfrmAna::cbMenuAyarKaydetClick);
    connect(btnKayitPer, &QPushButton::clicked, this, &TfrmAna::btnKayitPerClick);
    connect(cxButton1, &QPushButton::clicked, this, &TfrmAna::cxButton1Click);
    // editingFinished fires on Enter or when focus leaves the field. The slot writes only if the
    // text was edited.
    connect(edtGuncellemeAdresi, &QLineEdit::editingFinished, this, &TfrmAna::guncellemeAdresiniKaydet);
}

// Tries three places in turn. First the build tree: <program
// folder>/share/teknik-servis/guncelleme.ini. Then an install: the same path under the parent
// folder, so /opt/x/bin gives /opt/x/share/teknik-servis/guncelleme.ini. Last, the system's
// generic data folders.
QString TfrmAna::varsayilanGuncellemeAdresi()
{
    const QDir programKlasoru(QCoreApplication::applicationDirPath());
    const QStringList yerler{programKlasoru.filePath(GuncellemeDosyasi),
                             QDir::cleanPath(programKlasoru.filePath(QStringLiteral("../") + GuncellemeDosyasi))};
    for (const QString &yer : yerler) {
        if (QFileInfo::exists(yer))
            return yer;
    }
    // locate returns an empty string when no generic data folder holds the file.
    const QString sistemde = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("teknik-servis/guncelleme.ini"));
    // Found nowhere: where an install puts it, so that the failure names that place.
    return sistemde.isEmpty() ? yerler.last() : sistemde;
}

void TfrmAna::guncellemeAdresiniGoster()
{
    // Does nothing before the page exists. The empty default leaves the field blank for a value
    // never stored, so the placeholder shows through.
    if (edtGuncellemeAdresi)
        edtGuncellemeAdresi->setText(RegistryOku(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari,
                                                 GuncellemeAdresiDegeri, QString()));
}

void TfrmAna::guncellemeAdresiniKaydet()
{
    // isModified becomes true only after the user edits the text, and setText clears it. So the
    // fill in guncellemeAdresiniGoster never causes a write, and a repeated editingFinished
    // without typing does nothing.
    if (!edtGuncellemeAdresi || !edtGuncellemeAdresi->isModified())
        return;
    // The text is trimmed, so an entry of only spaces is stored empty, and cxButton1Click treats
    // an empty value as the default address.
    RegistryYaz(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari, GuncellemeAdresiDegeri,
                edtGuncellemeAdresi->text().trimmed());
    // Cleared so that the next editingFinished does not write the same text again.
    edtGuncellemeAdresi->setModified(false);
}

// Sets the key field even when the page is not built yet, so a post of the settings row can find
// it again either way. The editors are bound only once the page exists.
void TfrmAna::ayarlarBagla()
{
    // Without the data module there is neither a query to key nor a source to bind to.
    if (!DmGenel)
        return;
    // AYARLAR is a single row without a key column: a written row is found again
    // by its survey maximum as read, which no other desktop's save can change unseen.
    DmGenel->qryAyarlar.setKeyField(QStringLiteral("ANKET_PUAN_MAX"));
    if (!cxPageControl1)
        return; // bound when the page is built
    // Each editor paired with its AYARLAR column. The settings-page editors that are not listed
    // stay unbound.
    const QList<QPair<DbControl *, const char *>> alanlar = {
        {edtAyarAnketPuan, "ANKET_PUAN_MAX"}, {cxDBSpinEdit1, "HEDEF_PUAN"},
        {cxDBRadioGroup1, "HEDEF_TURU"},      {cxDBCurrencyEdit1, "KATSAYI_IS"},
        {cxDBCurrencyEdit2, "KATSAYI_GELIR"}, {cbAyarFormTasarimi, "FORM_TASARIMI"}};
    for (const auto &[editor, alan] : alanlar) {
        // The source is set before the field, so that the field name is looked up in dsAyarlar.
        editor->setDataSource(&DmGenel->dsAyarlar);
        editor->setDataField(QLatin1String(alan));
    }
}

// Saves only when the settings row is in edit state. Pressed with nothing changed, the button does
// nothing.
void TfrmAna::btnKayitPerClick()
{
    DataSet &ayarlar = DmGenel->qryAyarlar;
    if (!ayarlar.isEditing())
        return;
    try {
        // A PostAborted is swallowed without a message. Any other std::exception is shown under
        // the "Kayıt İşlemi Yapılamadı!" title.
        ayarlar.post();
    } catch (const PostAborted &) {
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Kayıt İşlemi Yapılamadı!"));
    }
}

// Reads the current row, edits included even if not posted. It returns an invalid QVariant when
// there is no data module or the query is closed or empty, so callers can tell that a setting is
// missing.
QVariant TfrmAna::ayarDegeri(const QString &column) const
{
    if (!DmGenel || !DmGenel->qryAyarlar.isActive() || DmGenel->qryAyarlar.isEmpty())
        return {};
    return DmGenel->qryAyarlar.value(column);
}

void TfrmAna::cxButton1Click()
{
    Updater *guncelleyici = Guncelleyici();
    // The address lives in the settings store so it can be moved without a new build; a
    // change typed into its field counts even when the button is reached without leaving it.
    guncellemeAdresiniKaydet();
    // Refills the field from the store, so it shows the trimmed value just saved.
    guncellemeAdresiniGoster();
    // The address is read back from the store, not from the field, so the check uses exactly what
    // was saved. An empty value falls back to varsayilanGuncellemeAdresi.
    const QString adres = RegistryOku(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari,
                                      GuncellemeAdresiDegeri, QString())
                              .trimmed();
    guncelleyici->setInfoFileUrl(adres.isEmpty() ? varsayilanGuncellemeAdresi() : adres);
    Updater::Result sonuc;
    {
        // checkUpdate runs while this method waits for it, so the wait cursor covers the check and
        // is restored right after.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sonuc = guncelleyici->checkUpdate();
        QApplication::restoreOverrideCursor();
    }
    // The running program's version, used by both the up-to-date and the new-version messages.
    const QString surum = guncelleyici->versionNumber();
    switch (sonuc) {
    case Updater::Result::UpToDate:
        SetMesajGoster(GuncelSurumMesaji.arg(surum));
        break;
    case Updater::Result::UpdateAvailable: {
        // Without a download address the information file's own address is the lead.
        const QString nereden =
            guncelleyici->downloadUrl().isEmpty() ? guncelleyici->infoFileUrl() : guncelleyici->downloadUrl();
        SetMesajGoster(YeniSurumMesaji.arg(guncelleyici->availableVersion(), surum, nereden));
        break;
    }
    case Updater::Result::InfoUnavailable: {
        // Where it looked, unless the reason names it already.
        QString neden = guncelleyici->errorText();
        // The looked-at address is added on its own line only when the error text does not already
        // contain it, so it never appears twice.
        if (!neden.contains(guncelleyici->infoFileUrl()))
            neden += QStringLiteral("\r\n") + BakilanAdresMesaji.arg(guncelleyici->infoFileUrl());
        SetMesajGoster(GuncellemeBilgisiYokMesaji.arg(neden));
        break;
    }
    }
}
