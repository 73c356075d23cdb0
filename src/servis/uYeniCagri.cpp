/*
 * Entry form for a new service call: a customer tree with a search box on the left, the call's
 * details on the right. Its own data sets run on DmGenel's connection. The master lists are read
 * again each time the form is shown. Choosing a customer reloads the contacts and may fill in the
 * phone; choosing an institution reloads its systems and the warranty line; choosing a fault group
 * reloads the fault types. m_otomatikTelefon remembers the number the form wrote itself, so a
 * number the user typed is never overwritten. Saving gathers every field into a Servis::YeniCagri,
 * opens the call through Servis::cagriAc, clears the form and emits cagriKaydedildi with the new
 * ID.
 */
#include "uYeniCagri.h"

#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/LookupComboBox.h"
#include "data/uDmGenel.h"
#include "servis/uServisOrtak.h"
#include "servis/veri/ServisVeri.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString MusteriListeSql = QStringLiteral("SELECT ID, PARENT_ID, MUSTERI_AD, TEL FROM MUSTERI WHERE AKTIF = 1");
const QString KisiSql = QStringLiteral("SELECT ID, AD_SOYAD, COALESCE(CEP_TEL, TEL) AS TELEFON FROM KISI "
                                       "WHERE MUSTERI_ID = :MUSTERI_ID AND AKTIF = 1 ORDER BY AD_SOYAD");
const QString KurumSql = QStringLiteral("SELECT ID, AD FROM KURUM WHERE AKTIF = 1 ORDER BY AD");
// Labels each system "Sistem <id>", followed by ": " and its code systems' names joined by ", ".
// With no names, COALESCE drops the suffix, giving for example "Sistem 7".
const QString SistemSql = QStringLiteral(
    "SELECT S.ID, 'Sistem ' || S.ID || COALESCE(': ' || (SELECT CAST(LIST(KS.AD, ', ') AS VARCHAR(400)) "
    "FROM SISTEMLER SS JOIN KOD_SISTEM KS ON KS.ID = SS.KOD_SISTEM_ID WHERE SS.SISTEM_ID = S.ID), '') AS AD "
    "FROM SISTEM S WHERE S.KURUM_ID = :KURUM_ID AND S.AKTIF = 1 ORDER BY S.ID");
// Groups are the rows whose PARENT_ID is -1; the fault types are their children.
const QString ArizaGrubuSql =
    QStringLiteral("SELECT ID, AD FROM KOD_ARIZA_TURU WHERE AKTIF = 1 AND PARENT_ID = -1 ORDER BY AD");
const QString ArizaTuruSql =
    QStringLiteral("SELECT ID, AD FROM KOD_ARIZA_TURU WHERE AKTIF = 1 AND PARENT_ID = :PARENT_ID ORDER BY AD");
const QString TeknisyenSql = QStringLiteral("SELECT ID, AD_SOYAD FROM PERSONEL WHERE AKTIF = 1 ORDER BY AD_SOYAD");
const QString MusteriBulunamadi = QStringLiteral("Aranan Müşteri Bulunamadı.");
const QString ListeOkunamadi = QStringLiteral("Çağrı Listeleri Okunamadı!");

// A combo box keyed on the ID field of the given data set, listing one of its fields.
LookupComboBox *secim(QWidget *parent, const char *name, DataSet *liste, const QString &alan)
{
    auto *lc = yeni<LookupComboBox>(name, parent);
    lc->setKeyField(QStringLiteral("ID"));
    lc->setListFields({alan});
    lc->setListSource(liste);
    return lc;
}

bool anahtarVar(const QVariant &anahtar)
{
    // An invalid QVariant and a null one both count as no key.
    return anahtar.isValid() && !anahtar.isNull();
}

QVariant secilen(const LookupComboBox *lc)
{
    // An empty text reads as no choice, so a cleared box gives an invalid QVariant.
    return lc->text().isEmpty() ? QVariant() : lc->editValue();
}

} // namespace

TfrmYeniCagri::TfrmYeniCagri(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmYeniCagri"));
    // Without DmGenel the connection is null. ac then returns early, and every list stays closed.
    SqlConnection *con = DmGenel ? &DmGenel->con : nullptr;
    for (DataSet *q : {&qryMusteriListe, &qryKisi, &qryKurum, &qrySistem, &qryArizaGrubu, &qryArizaTuru, &qryTeknisyen})
        q->setConnection(con);
    qryMusteriListe.setSql(MusteriListeSql);
    qryKisi.setSql(KisiSql);
    qryKurum.setSql(KurumSql);
    qrySistem.setSql(SistemSql);
    qryArizaGrubu.setSql(ArizaGrubuSql);
    qryArizaTuru.setSql(ArizaTuruSql);
    qryTeknisyen.setSql(TeknisyenSql);

    auto *yatay = new QHBoxLayout(this);
    auto *sol = new QVBoxLayout;
    auto *ara = new QHBoxLayout;
    edtMusteriAra = yeni<QLineEdit>("edtMusteriAra", this);
    edtMusteriAra->setPlaceholderText(QStringLiteral("Müşteri adı ya da telefon numarası"));
    btnMusteriBul = dugme(this, "btnMusteriBul", QStringLiteral("Bul"), QStyle::SP_FileDialogContentsView);
    btnYeniMusteri = dugme(this, "btnYeniMusteri", QStringLiteral("Yeni Müşteri"), QStyle::SP_FileDialogNewFolder);
    // The search box keeps room for a number in a narrow window; "Yeni Müşteri" sits under the tree.
    edtMusteriAra->setMinimumWidth(150);
    ara->addWidget(edtMusteriAra, 1);
    ara->addWidget(btnMusteriBul);
    sol->addLayout(ara);
    tvMusteri = yeni<DataTree>("tvMusteri", this);
    tvMusteri->setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("MUSTERI_AD"));
    tvMusteri->setSorted(true);
    tvMusteri->view()->setHeaderHidden(true);
    tvMusteri->setDataSource(&dsMusteriListe);
    sol->addWidget(tvMusteri, 1);
    sol->addWidget(btnYeniMusteri, 0, Qt::AlignLeft);
    yatay->addLayout(sol, 2);

    auto *sag = new QWidget(this);
    QFormLayout *form = formDuzeni(sag);
    edtMusteri = yeni<QLineEdit>("edtMusteri", sag);
    edtMusteri->setReadOnly(true);
    edtMusteri->setPlaceholderText(QStringLiteral("Soldaki listeden seçin ya da arayın"));
    lcKisi = secim(sag, "lcKisi", &qryKisi, QStringLiteral("AD_SOYAD"));
    edtTelefon = yeni<QLineEdit>("edtTelefon", sag);
    edtTelefon->setMaxLength(30);
    lcKurum = secim(sag, "lcKurum", &qryKurum, QStringLiteral("AD"));
    lcSistem = secim(sag, "lcSistem", &qrySistem, QStringLiteral("AD"));
    lblGaranti = yeni<QLabel>("lblGaranti", sag);
    lcArizaGrubu = secim(sag, "lcArizaGrubu", &qryArizaGrubu, QStringLiteral("AD"));
    lcArizaTuru = secim(sag, "lcArizaTuru", &qryArizaTuru, QStringLiteral("AD"));
    edtAciklama = yeni<QPlainTextEdit>("edtAciklama", sag);
    edtAciklama->setTabChangesFocus(true);
    cbOncelik = yeni<QComboBox>("cbOncelik", sag);
    cbOncelik->addItems(Servis::oncelikler());
    // Index 1 is the default priority; temizle resets to the same index.
    cbOncelik->setCurrentIndex(1);
    lcTeknisyen = secim(sag, "lcTeknisyen", &qryTeknisyen, QStringLiteral("AD_SOYAD"));
    form->addRow(QStringLiteral("Müşteri"), edtMusteri);
    form->addRow(QStringLiteral("İlgili Kişi"), lcKisi);
    form->addRow(QStringLiteral("Telefon"), edtTelefon);
    form->addRow(QStringLiteral("Kurum"), lcKurum);
    form->addRow(QStringLiteral("Sistem"), lcSistem);
    form->addRow(QStringLiteral("Garanti"), lblGaranti);
    form->addRow(QStringLiteral("Arıza Grubu"), lcArizaGrubu);
    form->addRow(QStringLiteral("Arıza Türü"), lcArizaTuru);
    form->addRow(QStringLiteral("Açıklama"), edtAciklama);
    form->addRow(QStringLiteral("Öncelik"), cbOncelik);
    form->addRow(QStringLiteral("Teknisyen"), lcTeknisyen);
    auto *dugmeler = new QHBoxLayout;
    btnKaydet = dugme(sag, "btnKaydet", QStringLiteral("Çağrıyı Kaydet"), QStyle::SP_DialogSaveButton);
    btnTemizle = dugme(sag, "btnTemizle", QStringLiteral("Temizle"), QStyle::SP_DialogResetButton);
    dugmeler->addStretch(1);
    dugmeler->addWidget(btnTemizle);
    dugmeler->addWidget(btnKaydet);
    form->addRow(dugmeler);
    yatay->addWidget(sag, 3);

    connect(btnMusteriBul, &QPushButton::clicked, this, &TfrmYeniCagri::btnMusteriBulClick);
    connect(edtMusteriAra, &QLineEdit::returnPressed, this, &TfrmYeniCagri::btnMusteriBulClick);
    // A customer is chosen by a click or Enter on their node; until then nothing is.
    const auto agactanSec = [this] {
        // -1 when no node is current, and then no customer is chosen.
        const int row = tvMusteri->currentDataSetRow();
        if (row >= 0)
            musteriSec(qryMusteriListe.valueAt(row, qryMusteriListe.fieldIndex(QStringLiteral("ID"))));
    };
    connect(tvMusteri->view(), &QTreeView::clicked, this, agactanSec);
    connect(tvMusteri->view(), &QTreeView::activated, this, agactanSec);
    connect(btnYeniMusteri, &QPushButton::clicked, this, [] {
        // The customer screen of the main window; back here, the new customer is in the tree.
        if (frmAna) {
            frmAna->dxBarSubItem5Click();
            frmAna->dxBarButton25Click();
        }
    });
    connect(lcKisi, &LookupComboBox::editValueEdited, this, [this] {
        // Choosing a contact writes their number, but only over an empty or auto-filled phone.
        const int row = lcKisi->rowOfKey(lcKisi->editValue());
        if (row >= 0)
            telefonuYaz(qryKisi.valueAt(row, qryKisi.fieldIndex(QStringLiteral("TELEFON"))).toString());
    });
    // Changing the institution reloads its systems, and sistemleriOku refreshes the warranty as
    // well.
    connect(lcKurum, &LookupComboBox::editValueChanged, this, &TfrmYeniCagri::sistemleriOku);
    connect(lcSistem, &LookupComboBox::editValueChanged, this, &TfrmYeniCagri::garantiGoster);
    connect(lcArizaGrubu, &LookupComboBox::editValueChanged, this, &TfrmYeniCagri::arizaTurleriniOku);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmYeniCagri::btnKaydetClick);
    connect(btnTemizle, &QPushButton::clicked, this, &TfrmYeniCagri::temizle);
}

TfrmYeniCagri::~TfrmYeniCagri() = default;

void TfrmYeniCagri::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Reading again on every show brings in customers, staff and codes added on other screens.
    listeleriYenile();
}

void TfrmYeniCagri::ac(DataSet &query, const QVariantHash &params)
{
    // Without a live connection the query is left as it is, and no error is shown.
    if (!query.connection() || !query.connection()->isConnected())
        return;
    try {
        // The query is closed before its parameters are set, then reopened with them. Failures are
        // shown rather than thrown.
        query.close();
        for (auto it = params.begin(); it != params.end(); ++it)
            query.setParam(it.key(), it.value());
        query.open();
    } catch (const std::exception &hata) {
        SetHataGoster(hata, ListeOkunamadi);
    }
}

void TfrmYeniCagri::listeleriYenile()
{
    // The contacts, systems and fault types depend on a choice, so their own readers open them.
    for (DataSet *q : {&qryMusteriListe, &qryKurum, &qryArizaGrubu, &qryTeknisyen})
        ac(*q);
    // Reopening moves the list's current row, so the tree is put back on the chosen customer.
    secimiGoster();
}

void TfrmYeniCagri::secimiGoster()
{
    // A data set always stands on a row; the tree shows it only when it is the chosen customer.
    if (anahtarVar(m_musteriId) && qryMusteriListe.isActive()
        && qryMusteriListe.locate(QStringLiteral("ID"), m_musteriId))
        return;
    // Reached when no customer is chosen or the customer is no longer in the list.
    tvMusteri->view()->selectionModel()->clear();
}

bool TfrmYeniCagri::telefonKendiliginden() const
{
    const QString telefon = edtTelefon->text().trimmed();
    // True when the phone is empty or still exactly the auto-filled number, after trimming. A
    // single edited digit makes it false.
    return telefon.isEmpty() || telefon == m_otomatikTelefon;
}

void TfrmYeniCagri::telefonuYaz(const QString &telefon)
{
    // Only a number the form filled in itself gives way; a typed one stays.
    if (!telefonKendiliginden())
        return;
    m_otomatikTelefon = telefon.trimmed();
    edtTelefon->setText(m_otomatikTelefon);
}

void TfrmYeniCagri::musteriSec(const QVariant &musteriId)
{
    // A null or invalid ID means no customer.
    m_musteriId = anahtarVar(musteriId) ? musteriId : QVariant();
    edtMusteri->clear();
    QString telefon;
    if (m_musteriId.isValid()) {
        // The list may not be open yet, for example on a search before the first show.
        if (!qryMusteriListe.isActive())
            ac(qryMusteriListe);
        if (qryMusteriListe.isActive() && qryMusteriListe.locate(QStringLiteral("ID"), m_musteriId)) {
            edtMusteri->setText(qryMusteriListe.value(QStringLiteral("MUSTERI_AD")).toString());
            telefon = qryMusteriListe.value(QStringLiteral("TEL")).toString();
        }
    } else {
        secimiGoster();
    }
    // Contacts are read for every choice, including none, which clears the contact box.
    kisileriOku();
    // A customer with a single contact person: that person is the contact, with their number.
    if (m_musteriId.isValid() && qryKisi.isActive() && qryKisi.recordCount() == 1) {
        lcKisi->setEditValue(qryKisi.valueAt(0, qryKisi.fieldIndex(QStringLiteral("ID"))));
        const QString kisiTelefonu = qryKisi.valueAt(0, qryKisi.fieldIndex(QStringLiteral("TELEFON"))).toString();
        if (!kisiTelefonu.trimmed().isEmpty())
            telefon = kisiTelefonu;
    }
    // Called even with an empty number. This clears an auto-filled number left from the previous
    // customer, while a typed number stays.
    telefonuYaz(telefon);
}

void TfrmYeniCagri::kisileriOku()
{
    lcKisi->clear();
    // -1 is passed in place of an empty key.
    ac(qryKisi, {{QStringLiteral("MUSTERI_ID"), m_musteriId.isValid() ? m_musteriId : QVariant(-1)}});
}

void TfrmYeniCagri::sistemleriOku()
{
    lcSistem->clear();
    ac(qrySistem, {{QStringLiteral("KURUM_ID"), secilen(lcKurum).isValid() ? secilen(lcKurum) : QVariant(-1)}});
    garantiGoster();
}

void TfrmYeniCagri::arizaTurleriniOku()
{
    lcArizaTuru->clear();
    ac(qryArizaTuru,
       {{QStringLiteral("PARENT_ID"), secilen(lcArizaGrubu).isValid() ? secilen(lcArizaGrubu) : QVariant(-2)}});
}

void TfrmYeniCagri::garantiGoster()
{
    const QVariant sistem = secilen(lcSistem);
    // With no system, or no data module, the label is blank.
    if (!sistem.isValid() || !DmGenel) {
        lblGaranti->clear();
        return;
    }
    try {
        lblGaranti->setText(Servis::garantiMetni(Servis::garantiDurumu(DmGenel->con, sistem, Servis::simdi().date())));
    } catch (const std::exception &hata) {
        lblGaranti->clear();
        SetHataGoster(hata, ListeOkunamadi);
    }
}

void TfrmYeniCagri::btnMusteriBulClick()
{
    const QString aranan = edtMusteriAra->text().trimmed();
    if (aranan.isEmpty() || !DmGenel)
        return;
    // Seven or more digits means a phone search; anything else searches by name. For example,
    // "0532 123 45 67" has 11 digits and is looked up as a phone number, while "abc 12" has 2 and
    // is searched as a name.
    int rakam = 0;
    for (const QChar c : aranan)
        rakam += c.isDigit() ? 1 : 0;
    try {
        if (rakam >= 7) {
            const Servis::TelefonSahibi sahip = Servis::telefonlaBul(DmGenel->con, aranan);
            if (!sahip.musteriId.isValid()) {
                SetMesajGoster(MusteriBulunamadi);
                return;
            }
            // The list is reopened first, so the found customer can be located in it.
            ac(qryMusteriListe);
            musteriSec(sahip.musteriId);
            // Set after musteriSec, so the contact that matched the number replaces any single
            // contact musteriSec chose.
            if (sahip.kisiId.isValid())
                lcKisi->setEditValue(sahip.kisiId);
            // The number the caller was found by is the one to call back.
            telefonuYaz(aranan);
            return;
        }
        // The name search looks only in the customer list already loaded.
        if (!qryMusteriListe.locate(QStringLiteral("MUSTERI_AD"), aranan, LocateOptions{true, true})) {
            SetMesajGoster(MusteriBulunamadi);
            return;
        }
        musteriSec(qryMusteriListe.value(QStringLiteral("ID")));
    } catch (const std::exception &hata) {
        SetHataGoster(hata, ListeOkunamadi);
    }
}

void TfrmYeniCagri::btnKaydetClick()
{
    if (!DmGenel)
        return;
    Servis::YeniCagri cagri;
    cagri.musteriId = m_musteriId;
    cagri.kisiId = secilen(lcKisi);
    cagri.telefon = edtTelefon->text();
    cagri.kurumId = secilen(lcKurum);
    cagri.sistemId = secilen(lcSistem);
    cagri.arizaGrupId = secilen(lcArizaGrubu);
    cagri.arizaTurId = secilen(lcArizaTuru);
    cagri.aciklama = edtAciklama->toPlainText();
    // The priority is stored as the combo box's index.
    cagri.oncelik = cbOncelik->currentIndex();
    cagri.teknisyenId = secilen(lcTeknisyen);
    try {
        const Servis::AcilanCagri acilan = Servis::cagriAc(DmGenel->con, cagri, servisKullanicisi());
        cagriKaydedildiDe(acilan.no);
        // The form is cleared before the signal, so the view that opens the call leaves an empty
        // form behind.
        temizle();
        Q_EMIT cagriKaydedildi(acilan.id);
    } catch (const std::exception &hata) {
        // Every entry stays for correcting.
        SetHataGoster(hata, CagriKayitYapilamadi);
    }
}

void TfrmYeniCagri::temizle()
{
    edtMusteriAra->clear();
    // The phone and the remembered number are cleared before musteriSec, so its telefonuYaz also
    // blanks a typed number. musteriSec also clears the contact box through kisileriOku.
    edtTelefon->clear();
    m_otomatikTelefon.clear();
    musteriSec(QVariant());
    lcKurum->clear();
    lcSistem->clear();
    lblGaranti->clear();
    lcArizaGrubu->clear();
    lcArizaTuru->clear();
    edtAciklama->clear();
    cbOncelik->setCurrentIndex(1);
    lcTeknisyen->clear();
}
