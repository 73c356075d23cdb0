// The main window's grid menu menGenel: exporting and copying the grid it was opened
// on, and the user-rights items, offered only on a grid that shows the staff list.
#include "uAna.h"

#include "common/uGridDisaAktar.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "common/uYetkiVer.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"

#include <QAction>
#include <QMenu>

namespace {

const QString YetkiKaldirSql = QStringLiteral("UPDATE PERSONEL SET\r\nKULLANICI_ADI = '',\r\nSIFRE = '',\r\n"
                                              "YONETICI_YETKI =0 \r\nWHERE ID = ");
const QString YetkiSatirlariSilSql = QStringLiteral("DELETE FROM KOD_KULLANICI_YETKI WHERE KULLANICI_ID =");
const QString YetkiDuzenlendi = QStringLiteral("Personel Yetkisi Düzenlendi");
const QString YetkiVerilemedi = QStringLiteral("Bir hatadan dolayı\r\nPersonel Yetki Verilemedi.");
const QString YetkiSatirlariSilinemedi =
    QStringLiteral("Kullanıcı adı, şifre ve yönetici yetkisi kaldırıldı;\r\n"
                   "ancak personelin yetki tanımları silinemedi.");
const QString PersonelBulunamadi =
    QStringLiteral("Personel kaydı bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir.");
const QString YetkiPersoneliYok = QStringLiteral("Yetki Verilecek Personel Seçili Değil.\r\n"
                                                 "Önce Personel Kaydını Seçiniz veya Kaydediniz.");
const QString YetkiKaldirmaOnayBasligi = QStringLiteral("Kullanıcı Yetkisi Kaldırma Onayı");
const QString YetkiKaldirmaSorusu =
    QStringLiteral(" Personelinin Kullanıcı Yetkisini Kaldırmak İstediğinizden "
                   "Emin misiniz?");
const QString YetkiKaldirmaAciklamasi =
    QStringLiteral("Kullanıcı adı, şifre ve yönetici yetkisi silinir; personel programa giremez.");
const char *const YetkiOgeleri[] = {"menYetkiVer", "menYetkiYok"};

QString tirnakla(const QString &text)
{
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

// Whether the menu was opened on a record of a grid showing the staff list, whose row
// (made current by the press) is a saved staff member the user sees chosen.
bool personelSatiriSecili()
{
    const DataGrid *grid = GetMenuGrid();
    if (!grid || !DmGenel || grid->dataSet() != &DmGenel->qryPersonel || !grid->isVisible())
        return false;
    const DataGrid::Hit tiklama = GetMenuGridTiklama();
    DataSet &personel = DmGenel->qryPersonel;
    return tiklama.isCell() && tiklama.row == personel.recordIndex() &&
           GetYetkiPersoneli(personel).has_value();
}

bool yetkiKaldirmaOnayi(const QString &adSoyad)
{
    TaskDialog dialog(frmAna);
    dialog.setTitle(YetkiKaldirmaOnayBasligi);
    dialog.setCommandLinks(true);
    dialog.setInstruction(tirnakla(adSoyad) + YetkiKaldirmaSorusu);
    dialog.setContent(YetkiKaldirmaAciklamasi);
    dialog.addButton(QStringLiteral("Yetkiyi Kaldır"));
    dialog.addButton(QStringLiteral("İptal"));
    // Enter keeps the access: taking it away is the step to think over.
    dialog.setDefaultResult(101);
    dialog.setFooterIcon(TaskDialog::FooterIcon::Warning);
    dialog.setPosition(TaskDialog::Position::CenterOnOwner);
    return dialog.execute() == 100;
}

} // namespace

void TfrmAna::gridMenusunuKur()
{
    auto oge = [this](const char *name, const QString &caption, void (TfrmAna::*handler)()) {
        // Children of the menu, found there by name.
        auto *a = new QAction(caption, menGenel);
        a->setObjectName(QLatin1String(name));
        menGenel->addAction(a);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    oge("ExceleGnder1", QStringLiteral("Excel'e Aktar"), &TfrmAna::ExceleGnder1Click);
    oge("ExceleAktarxlsx1", QStringLiteral("Excel'e Aktar (xlsx)"), &TfrmAna::ExceleAktarxlsx1Click);
    oge("HtmleGnder1", QStringLiteral("Html'e Aktar"), &TfrmAna::HtmleGnder1Click);
    oge("exteGnder1", QStringLiteral("Text'e Aktar"), &TfrmAna::exteGnder1Click);
    oge("XmleGnder1", QStringLiteral("Xml'e Aktar"), &TfrmAna::XmleGnder1Click);
    oge("PDFeAktar1", QStringLiteral("PDF'e Aktar"), &TfrmAna::PDFeAktar1Click)->setVisible(false);
    menGenel->addSeparator()->setObjectName(QStringLiteral("N4"));
    oge("Kopyala1", QStringLiteral("Hücre Kopyala"), &TfrmAna::Kopyala1Click);
    oge("SatrKopyala1", QStringLiteral("Satır Kopyala"), &TfrmAna::SatrKopyala1Click);
    oge("mnKopyala1", QStringLiteral("Tümünü Kopyala"), &TfrmAna::mnKopyala1Click);
    menGenel->addSeparator()->setObjectName(QStringLiteral("N5"));
    oge("menYetkiVer", QStringLiteral("Kullanıcı Yetkisi Ver"), &TfrmAna::menYetkiVerClick);
    oge("menYetkiYok", QStringLiteral("Kullanıcı Yetkisini Kaldır"), &TfrmAna::menYetkiYokClick);
    // Decided each time the menu opens, from the grid it opens on: a press in another
    // grid earlier never takes them away for good.
    connect(menGenel, &QMenu::aboutToShow, this, &TfrmAna::menGenelPopup);
    // Every read-only grid offers this menu, unless it brings its own.
    SetGridMenusuKur(menGenel);
}

void TfrmAna::menGenelPopup()
{
    const bool personel = personelSatiriSecili();
    for (const char *name : YetkiOgeleri) {
        if (QAction *item = menGenel->findChild<QAction *>(QLatin1String(name)))
            item->setVisible(personel);
    }
    // The separator before them goes with them.
    if (QAction *ayirac = menGenel->findChild<QAction *>(QStringLiteral("N5")))
        ayirac->setVisible(personel);
}

void TfrmAna::ExceleGnder1Click()
{
    SetMenuGridDisaAktar(0);
}

void TfrmAna::ExceleAktarxlsx1Click()
{
    SetMenuGridDisaAktar(1);
}

void TfrmAna::HtmleGnder1Click()
{
    SetMenuGridDisaAktar(2);
}

void TfrmAna::exteGnder1Click()
{
    SetMenuGridDisaAktar(4);
}

void TfrmAna::XmleGnder1Click()
{
    SetMenuGridDisaAktar(3);
}

void TfrmAna::PDFeAktar1Click()
{
    SetMenuGridDisaAktar(5);
}

// The cell under the pointer when the menu was opened.
void TfrmAna::Kopyala1Click()
{
    SetGridHucreKopyala();
}

// The selected records.
void TfrmAna::SatrKopyala1Click()
{
    SetGridSatirKopyala(false);
}

// Every record of the grid.
void TfrmAna::mnKopyala1Click()
{
    SetGridSatirKopyala(true);
}

void TfrmAna::menYetkiVerClick()
{
    const std::optional<YetkiPersoneli> personel = GetYetkiPersoneli(DmGenel->qryPersonel);
    if (!personel) {
        SetMesajGoster(YetkiPersoneliYok);
        return;
    }
    TfrmYetkiVer dialog(personel->id, personel->adSoyad, personel->kullaniciAdi, personel->yonetici, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    VeyMsg->show(QStringLiteral("Kullanıcı Yetki İşlemi"),
                 tirnakla(personel->adSoyad) + QStringLiteral(" için Kullanıcı Yetkisi Verildi."));
}

void TfrmAna::menYetkiYokClick()
{
    DataSet &liste = DmGenel->qryPersonel;
    // An empty list has no staff member: no statement without an ID is sent.
    const std::optional<YetkiPersoneli> personel = GetYetkiPersoneli(liste);
    if (!personel) {
        SetMesajGoster(YetkiVerilemedi);
        return;
    }
    QString engel;
    try {
        engel = GetYetkiKaldirmaEngeli(personel->id, personel->adSoyad);
    } catch (const std::exception &error) {
        SetHataGoster(error, YetkiVerilemedi);
        return;
    }
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    if (!yetkiKaldirmaOnayi(personel->adSoyad))
        return;
    // The same ID for both statements: re-reading the list may move its current row.
    const QString idMetni = QString::number(personel->id);
    if (!GetSqlCalistir(YetkiKaldirSql + idMetni, &liste)) {
        SetSonSqlHatasiGoster(YetkiVerilemedi);
        return;
    }
    if (DmGenel->sqlCalistir.rowsAffected() != 1) {
        SetMesajGoster(YetkiVerilemedi + QStringLiteral("\r\n") + PersonelBulunamadi);
        return;
    }
    if (!GetSqlCalistir(YetkiSatirlariSilSql + idMetni, &liste)) {
        SetSonSqlHatasiGoster(YetkiSatirlariSilinemedi);
        return;
    }
    SetMesajGoster(YetkiDuzenlendi);
}
