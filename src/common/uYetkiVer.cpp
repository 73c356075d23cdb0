/*
 * Grants, changes and guards one staff member's login rights. GetYetkiPersoneli takes the member
 * from the staff list's current saved row. GetYetkiKaldirmaEngeli and GetYetkiDegistirmeEngeli ask
 * the database whether withdrawing or changing that member's rights would leave the program
 * without its logged-in user, its start-up user or any administrator. Each returns the message to
 * show, or an empty string when nothing stands in the way. The dialog collects the new name,
 * password and flag, runs the change check and a duplicate-name check, then writes the row with
 * one UPDATE and closes only when exactly one row changed.
 */
#include "uYetkiVer.h"

#include "app/uAna.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/Editors.h"
#include "data/uDmGenel.h"
#include "login/User.h"
#include "login/uGiris.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The UPDATE's opening: btnKaydetClick appends the name, the password, the flag and a WHERE on the
// member's ID to it.
const QString YetkiVerSql = QStringLiteral("UPDATE PERSONEL SET\r\nKULLANICI_ADI = ");
const QString EksikMesaji = QStringLiteral("Kullanıcı Adı, Şifre ve Şifre Tekrarı Alanları Dolu Olmalıdır.");
const QString SifreFarkliMesaji = QStringLiteral("Şifre ve Şifre Tekrarı Aynı Olmalıdır.");
const QString YetkiVerilemedi = QStringLiteral("Bir hatadan dolayı\r\nPersonel Yetki Verilemedi.");
const QChar Tirnak = QLatin1Char('"');
const QString KaldirilamadiBasligi = QStringLiteral("Kullanıcı Yetkisi Kaldırılamadı.");
const QString DegistirilemediBasligi = QStringLiteral("Kullanıcı Yetkisi Değiştirilemedi.");

// A member who can log in as administrator: the flag, a user name and a password.
const QString YoneticiGirebilir = QStringLiteral(
    "YONETICI_YETKI = 1 AND COALESCE(TRIM(KULLANICI_ADI), '') <> '' AND COALESCE(SIFRE, '') <> ''");

// Puts the double quote on both sides of a name, as every message here shows member names.
QString tirnakla(const QString &text)
{
    return Tirnak + text + Tirnak;
}

// True only when the login form and its user object exist, a login has happened and that user's Id
// equals the member's ID; with nobody logged in, nobody counts as the current user.
bool girisYapanMi(qint32 personelId)
{
    if (!FGiris || !FGiris->NorvaleKullanici1 || !FGiris->NorvaleKullanici1->Giris())
        return false;
    return FGiris->NorvaleKullanici1->KullaniciBilgileri().Id == personelId;
}

// The row the start-up login finds, compared as the login compares.
bool baslangicKullanicisiMi(qint32 personelId)
{
    // Counts rows with this ID whose lowered user name equals BaslangicKullaniciAdi, which is cast
    // to a UTF8 VARCHAR(50); any count above zero means the member is the start-up user.
    return DmGenel->con
               .scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE ID = ? AND LOWER(KULLANICI_ADI) = "
                                      "CAST(? AS VARCHAR(50) CHARACTER SET UTF8)"),
                       {personelId, BaslangicKullaniciAdi})
               .toInt() > 0;
}

// Whether the member can log in as administrator now and nobody else can.
bool sonYoneticiMi(qint32 personelId)
{
    // The member must meet the administrator-login condition first: a member who cannot log in as
    // administrator is never the last one, so the second query is skipped.
    const QVariant kendisi = DmGenel->con.scalar(
        QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE ID = ? AND ") + YoneticiGirebilir, {personelId});
    if (kendisi.toInt() == 0)
        return false;
    // Then no other row may meet it: a count of zero means that without this member nobody could
    // log in as administrator.
    return DmGenel->con
               .scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE ID <> ? AND ") + YoneticiGirebilir,
                       {personelId})
               .toInt() == 0;
}

QString sonYoneticiNedeni(const QString &adSoyad)
{
    return tirnakla(adSoyad) +
           QStringLiteral(
               " programa yönetici olarak girebilen son kullanıcıdır; yetkisi kaldırılırsa programa "
               "yönetici olarak kimse giremez.\r\nÖnce başka bir personele yönetici yetkisi verin.");
}

} // namespace

// The list must be open, hold a row and not be inserting one; any other case gives none.
std::optional<YetkiPersoneli> GetYetkiPersoneli(DataSet &personel)
{
    if (!personel.isActive() || personel.isEmpty() || personel.state() == DataSetState::Insert)
        return std::nullopt;
    const QVariant id = personel.fieldByName(QStringLiteral("ID")).value();
    // A row with a null ID also gives none, so the database checks never run without a key.
    if (id.isNull())
        return std::nullopt;
    // The display name is trimmed for messages, the user name is kept as stored, and the flag
    // counts only when it is exactly 1.
    return YetkiPersoneli{id.toInt(), personel.fieldByName(QStringLiteral("AD_SOYAD")).asString().trimmed(),
                          personel.fieldByName(QStringLiteral("KULLANICI_ADI")).asString(),
                          personel.fieldByName(QStringLiteral("YONETICI_YETKI")).asInteger() == 1};
}

// Checks in this order and returns the first obstacle: logged-in user, start-up user, last
// administrator. Each message starts with the title on its own line, then the quoted name and the
// reason.
QString GetYetkiKaldirmaEngeli(qint32 personelId, const QString &adSoyad)
{
    if (girisYapanMi(personelId))
        return KaldirilamadiBasligi + QStringLiteral("\r\n") + tirnakla(adSoyad) +
               QStringLiteral(
                   " şu an programı kullanan kullanıcıdır; kendi kullanıcı yetkinizi kaldıramazsınız.");
    if (baslangicKullanicisiMi(personelId))
        return KaldirilamadiBasligi + QStringLiteral("\r\n") + tirnakla(adSoyad) +
               QStringLiteral(" programın açılışta giriş yaptığı kullanıcıdır; yetkisi kaldırılırsa program "
                              "açılamaz.");
    // Reached only when the member is neither the current nor the start-up user.
    if (sonYoneticiMi(personelId))
        return KaldirilamadiBasligi + QStringLiteral("\r\n") + sonYoneticiNedeni(adSoyad);
    return {};
}

// Unlike withdrawal, the logged-in user may change their own grant here; only the start-up user
// and the last administrator are guarded.
QString GetYetkiDegistirmeEngeli(qint32 personelId, const QString &adSoyad, const QString &kullaniciAdi,
                                 const QString &sifre, bool yonetici)
{
    // The start-up user may be saved again only with the same name (letter case ignored) and
    // exactly the same password; any other name or password is refused.
    if (baslangicKullanicisiMi(personelId) &&
        (kullaniciAdi.compare(BaslangicKullaniciAdi, Qt::CaseInsensitive) != 0 || sifre != BaslangicSifresi))
        return DegistirilemediBasligi + QStringLiteral("\r\n") + tirnakla(adSoyad) +
               QStringLiteral(" programın açılışta giriş yaptığı kullanıcıdır; kullanıcı adı ya da şifresi "
                              "değiştirilirse program açılamaz.");
    // Clearing the flag is refused for the last administrator; keeping or granting it is never
    // refused here.
    if (!yonetici && sonYoneticiMi(personelId))
        return DegistirilemediBasligi + QStringLiteral("\r\n") + sonYoneticiNedeni(adSoyad);
    return {};
}

// The name and flag start with what the member holds now; both password boxes start empty, so
// every save sets the password anew.
TfrmYetkiVer::TfrmYetkiVer(qint32 personelId, const QString &adSoyad, const QString &kullaniciAdi,
                           bool yonetici, QWidget *parent)
    : QDialog(parent), m_personelId(personelId), m_adSoyad(adSoyad)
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
    // Kaydet is an action button wired only to btnKaydetClick, so the dialog closes through it
    // only by the accept() there.
    btnKaydet = dugmeler->addButton(QStringLiteral("Kaydet"), QDialogButtonBox::ActionRole);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    // Enter in any box presses Kaydet.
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
    // A password of only blanks is refused, while a non-blank one is kept with its blanks; the
    // repeat only has to be non-empty here because equality is checked next.
    if (kullaniciAdi.isEmpty() || sifre.trimmed().isEmpty() || edtSifreTekrar->text().isEmpty()) {
        SetMesajGoster(EksikMesaji);
        return;
    }
    if (sifre != edtSifreTekrar->text()) {
        SetMesajGoster(SifreFarkliMesaji);
        return;
    }
    // Both database checks share this block: an exception from either shows the error under
    // YetkiVerilemedi, and nothing is written.
    try {
        const QString engel =
            GetYetkiDegistirmeEngeli(m_personelId, m_adSoyad, kullaniciAdi, sifre, cbYonetici->isChecked());
        if (!engel.isEmpty()) {
            SetMesajGoster(engel);
            return;
        }
        // The login finds a user by lower(KULLANICI_ADI): two staff members with one name
        // would let one of them in with the other's record.
        const QVariant sahibi = DmGenel->con.scalar(
            QStringLiteral(
                "SELECT FIRST 1 AD_SOYAD FROM PERSONEL WHERE LOWER(KULLANICI_ADI) = LOWER(CAST(? AS "
                "VARCHAR(50) CHARACTER SET UTF8)) AND ID <> ?"),
            {kullaniciAdi, m_personelId});
        // Only a valid, non-null name counts as another owner; an empty result means the name is
        // free.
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
    // For member 7 with the box checked, the statement ends with YONETICI_YETKI = 1 and WHERE ID =
    // 7; name and password pass through SqlMetni.
    const QString sql = YetkiVerSql + SqlMetni(kullaniciAdi) + QStringLiteral(",\r\nSIFRE = ") +
                        SqlMetni(sifre) + QStringLiteral(",\r\nYONETICI_YETKI = ") +
                        (cbYonetici->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) +
                        QStringLiteral("\r\nWHERE ID = ") + QString::number(m_personelId);
    // A failing statement shows the last SQL error and leaves the dialog open with what was typed.
    if (!GetSqlCalistir(sql, &DmGenel->qryPersonel)) {
        SetSonSqlHatasiGoster(YetkiVerilemedi);
        return;
    }
    // Only exactly one changed row counts as stored; the count is read from DmGenel->sqlCalistir
    // right after the statement.
    if (DmGenel->sqlCalistir.rowsAffected() != 1) {
        // Deleted on another desktop while the dialog was open.
        SetMesajGoster(YetkiVerilemedi + QStringLiteral("\r\nPersonel kaydı bulunamadı; başka bir kullanıcı "
                                                        "tarafından silinmiş olabilir."));
        return;
    }
    // accept() tells the caller the row now holds the new name, password and flag.
    accept();
}
