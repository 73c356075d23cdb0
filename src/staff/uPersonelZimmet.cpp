// The "Zimmet Takibi" page of the staff form: handing fixtures and vehicles over to
// the staff member, and the list of what was handed over. Closing and reopening an
// assignment are the main window's "Zimmet Düşüm" commands (uAna.cpp).
#include "uPersonel.h"

#include "app/uAna.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/Navigator.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Statement head, as the program's text resources hold it.
const QString ZimmetEkleSql = QStringLiteral(
    "INSERT INTO ZIMMET(AD, PERSONEL_ID, ZIMMET_TUR_ID, URUN_ID, ARAC_ID,\r\nACIKLAMA) VALUES (");

const QString ZimmetEksikMesaji =
    QStringLiteral("Malzeme Adı, Zimmet Türü ve Malzeme/Araç Alanları Dolu Olmalıdır.");
// A row with no staff member behind it would belong to nobody.
const QString PersonelYokMesaji =
    QStringLiteral("Zimmet Yapılacak Personel Kaydı Bulunamadı.\r\nÖnce Personel Kaydını Tamamlayınız.");
const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");
const QString ZimmetGuncellenemedi = QStringLiteral("Bir Hatadan Dolayı, Zimmet güncelleme yapılamadı");
// Said of a record another desktop removed, as the record operations say it.
const QString BaskasiSilmis =
    QStringLiteral(" kaydı bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir.");
const QChar Tirnak = QLatin1Char('"');
const QString Virgul = QStringLiteral(",");

// The vehicle type is the second entry of the type list.
constexpr int AracTuruSirasi = 1;

QString evetHayir(const QVariant &value)
{
    return value.toString().trimmed() == QLatin1String("1") ? QStringLiteral("Evet")
                                                            : QStringLiteral("Hayır");
}

// "Ford Transit 34 TKS 102": a vehicle as the entry list and the grid show it.
QString aracMetni(const QVariant &id)
{
    if (!DmGenel || id.isNull() || !DmGenel->qryArac.isActive())
        return {};
    DataSet &arac = DmGenel->qryArac;
    const int row = arac.find(QStringLiteral("ID"), id);
    if (row < 0)
        return {};
    QStringList parcalar;
    for (const char *alan : {"MARKA", "MODEL", "PLAKA"}) {
        const QString parca = arac.valueAt(row, arac.fieldIndex(QLatin1String(alan))).toString().trimmed();
        if (!parca.isEmpty())
            parcalar << parca;
    }
    return parcalar.join(QLatin1Char(' '));
}

void listeBagla(LookupComboBox *lookup, DataSet *list, const QStringList &listFields)
{
    lookup->setKeyField(QStringLiteral("ID"));
    lookup->setListFields(listFields);
    lookup->setListSource(list);
}

} // namespace

void TfrmPersonel::zimmetSayfasiKur(QWidget *page)
{
    auto *panel = new QGroupBox(QStringLiteral("Yeni Zimmet"), page);
    panel->setObjectName(QStringLiteral("lytZimmet"));
    lytZimmet = panel;
    // Every entry editor stands directly in the panel: clearing it after a save reaches them all.
    edtZmTuru = yeni<LookupComboBox>("edtZmTuru", panel);
    edtZmMalzemeAdi = yeni<TextEdit>("edtZmMalzemeAdi", panel);
    edtZmMalzeme = yeni<LookupComboBox>("edtZmMalzeme", panel);
    edtZmArac = yeni<LookupComboBox>("edtZmArac", panel);
    edtZmNot = yeni<TextEdit>("edtZmNot", panel);
    btnKaydetPerZimmet = yeni<QPushButton>("btnKaydetPerZimmet", panel);
    btnKaydetPerZimmet->setText(QStringLiteral("Kaydet"));
    btnKaydetPerZimmet->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnIade = yeni<QToolButton>("btnIade", panel);
    btnIade->setText(QStringLiteral("Zimmet Düşümü"));
    btnIade->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The face does nothing; the arrow opens the closing commands.
    btnIade->setPopupMode(QToolButton::MenuButtonPopup);
    if (frmAna)
        btnIade->setMenu(frmAna->menZimmetDusum);

    auto *form = new QFormLayout(panel);
    form->setObjectName(QStringLiteral("lytZimmetFormu"));
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(4);
    form->addRow(QStringLiteral("Zimmet Türü"), edtZmTuru);
    form->addRow(QStringLiteral("Malzeme Adı"), edtZmMalzemeAdi);
    form->addRow(QStringLiteral("Malzeme"), edtZmMalzeme);
    form->addRow(QStringLiteral("Araç"), edtZmArac);
    form->addRow(QStringLiteral("Not"), edtZmNot);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(btnKaydetPerZimmet);
    dugmeler->addWidget(btnIade);
    dugmeler->addStretch(1);
    form->addRow(dugmeler);
    // Neither is offered before a type is chosen.
    lytConGoster(edtZmMalzeme, false);
    lytConGoster(edtZmArac, false);

    vZimmet = yeni<DataGrid>("vZimmet", page);
    vZimmet->setColumns({{QStringLiteral("AD"), QStringLiteral("Zimmetlenen Mazlzeme Adı")},
                         {QStringLiteral("ZIMMET_TUR_ID"), QStringLiteral("Zimmet Türü")},
                         {QStringLiteral("URUN_ID"), QStringLiteral("Zimmetlenen Malzeme")},
                         {QStringLiteral("ARAC_ID"), QStringLiteral("Araç")},
                         {QStringLiteral("TARIH"), QStringLiteral("Zimmet Tarihi")},
                         {QStringLiteral("IADE"), QStringLiteral("İade Edildi")},
                         {QStringLiteral("IADE_TARIHI"), QStringLiteral("İade Tarihi")},
                         {QStringLiteral("KULLANILDI"), QStringLiteral("Sarf Olarak Kullanıldı")},
                         {QStringLiteral("ACIKLAMA"), QStringLiteral("Not")}});
    vZimmet->setDisplayMapper(QStringLiteral("IADE"), &TfrmPersonel::vZimmetIADEGetDisplayText);
    vZimmet->setDisplayMapper(QStringLiteral("KULLANILDI"), &TfrmPersonel::vZimmetKULLANILDIGetDisplayText);
    vZimmet->setDisplayMapper(QStringLiteral("ARAC_ID"), &aracMetni);
    vZimmet->setFitColumnsOnReset(true);
    vZimmet->setIncrementalSearch(true);
    vZimmet->setNavigatorVisible(true);
    vZimmet->navigator()->setTextFormat(QStringLiteral("[RecordIndex] / [RecordCount]"));

    auto *sayfa = new QVBoxLayout(page);
    sayfa->setContentsMargins(6, 6, 6, 6);
    sayfa->addWidget(lytZimmet);
    sayfa->addWidget(vZimmet, 1);

    if (DmGenel && DmKod) {
        listeBagla(edtZmTuru, &DmKod->qryZimmetTuru, {QStringLiteral("AD")});
        listeBagla(edtZmMalzeme, &DmGenel->qryUrunDemirbas, {QStringLiteral("URUN_ADI")});
        listeBagla(edtZmArac, &DmGenel->qryArac,
                   {QStringLiteral("MARKA"), QStringLiteral("MODEL"), QStringLiteral("PLAKA")});
        vZimmet->setDataSource(&DmGenel->dsZimmet);
        vZimmet->setLookupColumn(QStringLiteral("ZIMMET_TUR_ID"), &DmKod->qryZimmetTuru, QStringLiteral("ID"),
                                 QStringLiteral("AD"));
        vZimmet->setLookupColumn(QStringLiteral("URUN_ID"), &DmGenel->qryUrunDemirbas, QStringLiteral("ID"),
                                 QStringLiteral("URUN_ADI"));
        // The vehicle texts come from the vehicle list: shown again when it is read.
        connect(&DmGenel->qryArac, &DataSet::rowsReset, vZimmet,
                [this] { vZimmet->view()->viewport()->update(); });
    }

    connect(edtZmTuru, &LookupComboBox::closeUp, this, &TfrmPersonel::edtZmTuruPropertiesCloseUp);
    connect(btnKaydetPerZimmet, &QPushButton::clicked, this, &TfrmPersonel::btnKaydetPerZimmetClick);
    zimmetGirisSinirlariniUygula();
}

void TfrmPersonel::zimmetGirisSinirlariniUygula()
{
    SetAlanSiniri(edtZmMalzemeAdi, QStringLiteral("ZIMMET"), QStringLiteral("AD"));
    SetAlanSiniri(edtZmNot, QStringLiteral("ZIMMET"), QStringLiteral("ACIKLAMA"));
}

void TfrmPersonel::lytConGoster(LookupComboBox *editor, bool goster)
{
    if (auto *form = qobject_cast<QFormLayout *>(lytZimmet->layout()))
        form->setRowVisible(editor, goster);
}

bool TfrmPersonel::lytConMalzemeVisible() const
{
    auto *form = qobject_cast<QFormLayout *>(lytZimmet->layout());
    return form && form->isRowVisible(edtZmMalzeme);
}

bool TfrmPersonel::lytConAracVisible() const
{
    auto *form = qobject_cast<QFormLayout *>(lytZimmet->layout());
    return form && form->isRowVisible(edtZmArac);
}

QString TfrmPersonel::vZimmetIADEGetDisplayText(const QVariant &value)
{
    return evetHayir(value);
}

QString TfrmPersonel::vZimmetKULLANILDIGetDisplayText(const QVariant &value)
{
    return evetHayir(value);
}

void TfrmPersonel::edtZmTuruPropertiesCloseUp()
{
    if (!dolu(edtZmTuru->text()))
        return;
    // A fixture chosen for another type never goes with the row.
    edtZmMalzeme->clearEntry();
    if (edtZmTuru->rowOfKey(edtZmTuru->editValue()) == AracTuruSirasi) {
        lytConGoster(edtZmMalzeme, false);
        lytConGoster(edtZmArac, true);
    } else {
        lytConGoster(edtZmMalzeme, true);
        lytConGoster(edtZmArac, false);
        edtZmArac->clearEntry();
    }
}

void TfrmPersonel::btnKaydetPerZimmetClick()
{
    if (!((dolu(edtZmMalzeme->text()) || dolu(edtZmArac->text())) && dolu(edtZmMalzemeAdi->text()) &&
          dolu(edtZmTuru->text()))) {
        SetMesajGoster(ZimmetEksikMesaji);
        return;
    }
    DataSet &personel = DmGenel->qryPersonel;
    const QVariant personelId = kayitliPersonelId();
    if (personelId.isNull()) {
        SetMesajGoster(PersonelYokMesaji);
        return;
    }
    // A value refused while building, or a statement the server refuses, is told; nothing is stored.
    if (!GetKayitEkle(
            [&] {
                return ZimmetEkleSql + SqlMetni(edtZmMalzemeAdi->text()) + Virgul + SqlTamSayi(personelId) +
                       Virgul + SqlTamSayi(edtZmTuru->editValue()) + Virgul + GetSqlDegeri(edtZmMalzeme) +
                       Virgul + GetSqlDegeri(edtZmArac) + Virgul + SqlMetni(edtZmNot->text()) +
                       QStringLiteral(")");
            },
            &DmGenel->qryZimmet, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Zimmet Kayıt İşlemi"),
                         Tirnak + personel.fieldByName(QStringLiteral("AD_SOYAD")).asString() + Tirnak +
                             QStringLiteral(" için Yeni Zimmet Yapıldı."));
    SetAlanTemizle(lytZimmet);
}

void TfrmPersonel::ZimmetGuncelle(const QString &sql, const QString &baslik, const QString &metin)
{
    DataSet &zimmet = DmGenel->qryZimmet;
    const QVariant personelId = kayitliPersonelId();
    const bool satirVar = zimmet.isActive() && !zimmet.isEmpty() && zimmet.state() != DataSetState::Insert;
    const QVariant id = satirVar ? zimmet.fieldByName(QStringLiteral("ID")).value() : QVariant();
    // Only an assignment of the member on the form: a list left from another member is read again.
    if (!personelId.isNull() && !id.isNull() &&
        zimmet.fieldByName(QStringLiteral("PERSONEL_ID")).value() != personelId) {
        try {
            DetaylariYukle();
        } catch (const std::exception &error) {
            SetHataGoster(error, ZimmetGuncellenemedi);
            return;
        }
        MessageBox::show(ZimmetGuncellenemedi);
        return;
    }
    // No focused assignment: a statement without a row ID has nothing to close.
    if (personelId.isNull() || id.isNull()) {
        MessageBox::show(ZimmetGuncellenemedi);
        return;
    }
    const QString ad = zimmet.fieldByName(QStringLiteral("AD")).asString();
    const auto bulunamadi = [&] { SetMesajGoster(Tirnak + ad + Tirnak + BaskasiSilmis); };
    int degisen = 0;
    try {
        // The list may be old: another desktop may have removed the row or given it to someone else.
        zimmet.refresh();
        if (!zimmet.locate(QStringLiteral("ID"), id)) {
            bulunamadi();
            return;
        }
        DmGenel->sqlCalistir.setSql(sql);
        DmGenel->sqlCalistir.setParam(QStringLiteral("ID"), id.toString());
        degisen = DmGenel->sqlCalistir.execute();
    } catch (const std::exception &error) {
        SetHataGoster(error, ZimmetGuncellenemedi);
        return;
    }
    if (degisen == 0) {
        // Removed between the reading and the writing: the list catches up.
        try {
            zimmet.refresh();
        } catch (const std::exception &) {
            // The message below is what matters.
        }
        if (!zimmet.isActive() || zimmet.find(QStringLiteral("ID"), id) < 0) {
            bulunamadi();
            return;
        }
    }
    if (degisen != 1) {
        MessageBox::show(ZimmetGuncellenemedi);
        return;
    }
    frmAna->VeyMsg->show(baslik, Tirnak +
                                     DmGenel->qryPersonel.fieldByName(QStringLiteral("AD_SOYAD")).asString() +
                                     Tirnak + metin);
    try {
        zimmet.refresh();
    } catch (const std::exception &error) {
        // The change is stored; only the list could not be read again.
        SetHataGoster(error);
    }
}
