#include "uYetkiVer.h"

#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/Editors.h"
#include "data/uDmGenel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString YetkiVerSql = QStringLiteral("UPDATE PERSONEL SET\r\nKULLANICI_ADI = ");
const QString EksikMesaji = QStringLiteral("Kullanıcı Adı, Şifre ve Şifre Tekrarı Alanları Dolu Olmalıdır.");
const QString SifreFarkliMesaji = QStringLiteral("Şifre ve Şifre Tekrarı Aynı Olmalıdır.");
const QString YetkiVerilemedi = QStringLiteral("Bir hatadan dolayı\r\nPersonel Yetki Verilemedi.");
const QChar Tirnak = QLatin1Char('"');

} // namespace

TfrmYetkiVer::TfrmYetkiVer(qint32 personelId, const QString &adSoyad, const QString &kullaniciAdi,
                           bool yonetici, QWidget *parent)
    : QDialog(parent), m_personelId(personelId)
{
    setObjectName(QStringLiteral("frmYetkiVer"));
    setWindowTitle(QStringLiteral("Kullanıcı Yetkisi Ver"));
    setModal(true);

    lblPersonel = new QLabel(Tirnak + adSoyad + Tirnak +
                                 QStringLiteral(" personelinin programa giriş bilgilerini belirleyin."),
                             this);
    lblPersonel->setObjectName(QStringLiteral("lblPersonel"));
    lblPersonel->setWordWrap(true);
    edtKullaniciAdi = new TextEdit(this);
    edtKullaniciAdi->setObjectName(QStringLiteral("edtKullaniciAdi"));
    edtKullaniciAdi->setText(kullaniciAdi);
    edtSifre = new TextEdit(this);
    edtSifre->setObjectName(QStringLiteral("edtSifre"));
    edtSifreTekrar = new TextEdit(this);
    edtSifreTekrar->setObjectName(QStringLiteral("edtSifreTekrar"));
    for (TextEdit *sifre : {edtSifre, edtSifreTekrar})
        sifre->setEchoMode(QLineEdit::Password);
    cbYonetici = new CheckBox(QStringLiteral("Yönetici Yetkisi"), this);
    cbYonetici->setObjectName(QStringLiteral("cbYonetici"));
    cbYonetici->setChecked(yonetici);
    SetAlanSiniri(edtKullaniciAdi, QStringLiteral("PERSONEL"), QStringLiteral("KULLANICI_ADI"));
    SetAlanSiniri(edtSifre, QStringLiteral("PERSONEL"), QStringLiteral("SIFRE"));
    SetAlanSiniri(edtSifreTekrar, QStringLiteral("PERSONEL"), QStringLiteral("SIFRE"));

    auto *dugmeler = new QDialogButtonBox(this);
    btnKaydet = dugmeler->addButton(QStringLiteral("Kaydet"), QDialogButtonBox::ActionRole);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    btnKaydet->setDefault(true);
    btnIptal = dugmeler->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı Adı"), edtKullaniciAdi);
    form->addRow(QStringLiteral("Şifre"), edtSifre);
    form->addRow(QStringLiteral("Şifre Tekrarı"), edtSifreTekrar);
    form->addRow(QString(), cbYonetici);
    auto *sayfa = new QVBoxLayout(this);
    sayfa->addWidget(lblPersonel);
    sayfa->addLayout(form);
    sayfa->addWidget(dugmeler);

    connect(btnKaydet, &QPushButton::clicked, this, &TfrmYetkiVer::btnKaydetClick);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmYetkiVer::btnKaydetClick()
{
    // The login takes the name as typed: blanks around it would only lock the user out.
    const QString kullaniciAdi = edtKullaniciAdi->text().trimmed();
    const QString sifre = edtSifre->text();
    if (kullaniciAdi.isEmpty() || sifre.trimmed().isEmpty() || edtSifreTekrar->text().isEmpty()) {
        SetMesajGoster(EksikMesaji);
        return;
    }
    if (sifre != edtSifreTekrar->text()) {
        SetMesajGoster(SifreFarkliMesaji);
        return;
    }
    try {
        // The login finds a user by lower(KULLANICI_ADI): two staff members with one name
        // would let one of them in with the other's record.
        const QVariant sahibi = DmGenel->con.scalar(
            QStringLiteral(
                "SELECT FIRST 1 AD_SOYAD FROM PERSONEL WHERE LOWER(KULLANICI_ADI) = LOWER(CAST(? AS "
                "VARCHAR(50) CHARACTER SET UTF8)) AND ID <> ?"),
            {kullaniciAdi, m_personelId});
        if (sahibi.isValid() && !sahibi.isNull()) {
            SetMesajGoster(
                Tirnak + kullaniciAdi + Tirnak + QStringLiteral(" Kullanıcı Adı ") + Tirnak +
                sahibi.toString().trimmed() + Tirnak +
                QStringLiteral(" Personelinde Kullanılıyor.\r\nFarklı Bir Kullanıcı Adı Giriniz."));
            return;
        }
    } catch (const std::exception &error) {
        SetHataGoster(error, YetkiVerilemedi);
        return;
    }
    const QString sql = YetkiVerSql + SqlMetni(kullaniciAdi) + QStringLiteral(",\r\nSIFRE = ") +
                        SqlMetni(sifre) + QStringLiteral(",\r\nYONETICI_YETKI = ") +
                        (cbYonetici->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) +
                        QStringLiteral("\r\nWHERE ID = ") + QString::number(m_personelId);
    if (!GetSqlCalistir(sql, &DmGenel->qryPersonel)) {
        SetSonSqlHatasiGoster(YetkiVerilemedi);
        return;
    }
    if (DmGenel->sqlCalistir.rowsAffected() != 1) {
        // Deleted on another desktop while the dialog was open.
        SetMesajGoster(YetkiVerilemedi + QStringLiteral("\r\nPersonel kaydı bulunamadı; başka bir kullanıcı "
                                                        "tarafından silinmiş olabilir."));
        return;
    }
    accept();
}
