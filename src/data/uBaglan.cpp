/*
 * Implements the connection dialog and the reader of its stored settings. In start-up mode the
 * Bağlan button puts the typed user, password and server on DmGenel's main connection, writes all
 * four fields to the settings store, reads the path back from it and connects. The new-database
 * button creates a file in the data folder and then takes that same path. In settings mode,
 * entered through AyarlariDuzenle, the button tests changed values on a separate connection and
 * stores them for the next start. All handlers share NormalKapandi and m_ayarKipi: in start-up
 * mode, closing before NormalKapandi is set calls ProcessExit::now(1).
 */
#include "uBaglan.h"

#include "DatabaseSetup.h"
#include "kvVeyRegistry.h"
#include "uDmGenel.h"

#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/ProcessExit.h"
#include "controls/widgets/TaskDialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

// The constructor sets this to the dialog as its last step; the destructor clears it only while it
// still names that dialog.
Tfbaglan *fbaglan = nullptr;

// Each read goes through RegistryOku, so even a read that finds nothing may leave an empty program
// key behind.
std::optional<ConnectionParams> KayitliBaglanti()
{
    using namespace kvVeyRegistry;
    const RegistryRoot root = RegistryRoot::CurrentUser;
    // A fresh machine reads the empty default here and gets nullopt; any value other than exactly
    // "1", even "true", counts as nothing stored.
    if (RegistryOku(root, ProgramAnahtari, VarMi, QString()) != QLatin1String("1"))
        return std::nullopt;
    ConnectionParams params;
    params.userName = RegistryOku(root, ProgramAnahtari, KullaniciAdi, QString());
    params.password = RegistryOku(root, ProgramAnahtari, Sifre, QString());
    params.server = RegistryOku(root, ProgramAnahtari, Sunucu, QString());
    params.database = RegistryOku(root, ProgramAnahtari, VeriTabaniYolu, QString());
    return params;
}

// A Firebird server on this machine; a single blank in its place opens the
// database file with the embedded engine, without a server.
const QString Tfbaglan::VarsayilanSunucu = QStringLiteral("127.0.0.1");

namespace {

// Deletes the whole program key with its subkeys, so KayitliBaglanti returns nullopt afterwards; a
// missing key is left alone.
void ayarlariSil()
{
    if (RegistryAnahtarVarMi(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari))
        RegistryAnahtarSil(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari);
}

} // namespace

// Builds the form with SYSDBA, masterkey and a sample database path filled in. The server field
// starts empty, and FormShow fills it each time the dialog appears in start-up mode. The
// new-database button's tooltip names the path that YeniVeritabaniYolu gives.
Tfbaglan::Tfbaglan(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fbaglan"));
    setWindowTitle(QStringLiteral("Bağlantı Ayar"));

    to1 = new QWidget(this);
    to1->setObjectName(QStringLiteral("to1"));
    e1 = new QLineEdit(QStringLiteral("SYSDBA"), to1);
    e1->setObjectName(QStringLiteral("e1"));
    e2 = new QLineEdit(QStringLiteral("masterkey"), to1);
    e2->setObjectName(QStringLiteral("e2"));
    e2->setEchoMode(QLineEdit::Password);
    e3 = new QLineEdit(to1);
    e3->setObjectName(QStringLiteral("e3"));
    e4 = new QLineEdit(QStringLiteral("D:\\Data\\Data.fdb"), to1);
    e4->setObjectName(QStringLiteral("e4"));
    e4->setMinimumWidth(320);
    e4Gozat = new QToolButton(to1);
    e4Gozat->setText(QStringLiteral("…"));
    e4Gozat->setToolTip(QStringLiteral("Veritabanı dosyasını seçin"));
    cxLabel1 = new QLabel(QStringLiteral("Örn: localhost, 192.168.1.10 veya sunucu/3050\n"
                                         "(Sunucusuz kullanım için tek bir boşluk yazın.)"),
                          to1);
    cxLabel2 = new QLabel(QStringLiteral("Not: Veritabanı Dosyası yolunu ve adını seçiniz. (fdb Dosyası)"), to1);
    AdvGlowButton2 = new QPushButton(QStringLiteral("Bağlan"), to1);
    AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));
    AdvGlowButton2->setCursor(Qt::PointingHandCursor);
    // Enter presses Bağlan.
    AdvGlowButton2->setDefault(true);
    btnYeniVeritabani = new QPushButton(QStringLiteral("Yeni Veritabanı Oluştur…"), to1);
    btnYeniVeritabani->setObjectName(QStringLiteral("btnYeniVeritabani"));
    btnYeniVeritabani->setToolTip(
        QStringLiteral("Veritabanınız yoksa kendi veri klasörünüzde yeni bir veritabanı oluşturur: %1")
            .arg(QDir::toNativeSeparators(YeniVeritabaniYolu())));

    auto *server = new QHBoxLayout;
    server->addWidget(e3);
    server->addWidget(cxLabel1);
    auto *path = new QHBoxLayout;
    path->addWidget(e4);
    path->addWidget(e4Gozat);
    auto *form = new QFormLayout(to1);
    form->addRow(QStringLiteral("Kullanıcı Adı"), e1);
    form->addRow(QStringLiteral("Şifre"), e2);
    form->addRow(QStringLiteral("Server"), server);
    form->addRow(QStringLiteral("Database"), path);
    form->addRow(QString(), cxLabel2);
    form->addRow(QString(), AdvGlowButton2);
    form->addRow(QString(), btnYeniVeritabani);

    auto *caption = new QLabel(QStringLiteral("Veritabanı Bağlantı ayarları"), this);
    caption->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(to1);
    layout->addWidget(caption);

    connect(AdvGlowButton2, &QPushButton::clicked, this, &Tfbaglan::AdvGlowButton2Click);
    connect(e4Gozat, &QToolButton::clicked, this, &Tfbaglan::e4GozatClick);
    connect(btnYeniVeritabani, &QPushButton::clicked, this, &Tfbaglan::btnYeniVeritabaniClick);
    // Published last, once every child widget and connection exists.
    fbaglan = this;
}

// FormShow runs before the base show handling, so the fields and NormalKapandi are reset each time
// the dialog appears.
void Tfbaglan::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void Tfbaglan::FormShow()
{
    // Editing the stored settings shows them as they are.
    if (!m_ayarKipi)
        e3->setText(VarsayilanSunucu);
    // Reset on every show: if the dialog is shown again after a successful close, closing it
    // without connecting ends the program once more.
    NormalKapandi = false;
}

void Tfbaglan::AyarlariDuzenle()
{
    // Prefers the stored settings, then those of the running main connection when DmGenel exists,
    // then default-constructed ones.
    ConnectionParams kayitli = KayitliBaglanti().value_or(DmGenel ? DmGenel->con.params() : ConnectionParams());
    e1->setText(kayitli.userName);
    e2->setText(kayitli.password);
    // The one blank that stands for the embedded engine, so the field is not empty.
    e3->setText(kayitli.server.isEmpty() ? QStringLiteral(" ") : kayitli.server);
    e4->setText(kayitli.database);
    // Set before exec, so FormShow, which runs from showEvent inside exec, keeps these values, and
    // reject or close does not end the program.
    m_ayarKipi = true;
    btnYeniVeritabani->hide();
    // Blocks until the dialog closes; the button and the mode are restored afterwards, whichever
    // way it closed.
    exec();
    btnYeniVeritabani->show();
    m_ayarKipi = false;
}

QString Tfbaglan::YeniVeritabaniYolu()
{
    // The folder is Qt's per-user application-local location, so the path differs by platform and
    // by user.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("teknik-servis.fdb"));
}

void Tfbaglan::btnYeniVeritabaniClick()
{
    const QString yol = YeniVeritabaniYolu();
    // Only a missing file is created; an existing one skips straight to filling the fields.
    if (!QFileInfo::exists(yol)) {
        TaskDialog soru(this);
        soru.setTitle(QStringLiteral("Yeni Veritabanı"));
        soru.setInstruction(QStringLiteral("Veri klasörünüzde yeni bir veritabanı oluşturulsun mu?"));
        soru.setContent(QDir::toNativeSeparators(yol));
        soru.addButton(QStringLiteral("Örnek Firma Verileriyle Oluştur"));
        soru.addButton(QStringLiteral("Boş Veritabanı Oluştur"));
        soru.addButton(QStringLiteral("İptal"));
        // Result 100 is the default answer; only 100 and 101 go on, and any other result returns
        // with nothing created.
        soru.setDefaultResult(100);
        const int cevap = soru.execute();
        if (cevap != 100 && cevap != 101)
            return;
        ConnectionParams yeni;
        yeni.database = yol;
        try {
            // A failed folder creation is raised as SqlError, so the single catch below reports it
            // like a database error.
            if (!QDir().mkpath(QFileInfo(yol).absolutePath()))
                throw SqlError(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(QFileInfo(yol).absolutePath()));
            // The second argument is true only for answer 100.
            DatabaseSetup::createMainDatabase(yeni, cevap == 100);
        } catch (const SqlError &error) {
            // Shows the user text, with the details underneath, or the message when the error
            // carries no details.
            SetAyrintiliMesajGoster(QStringLiteral("Veritabanı oluşturulamadı.\r\n") + error.userText(),
                                    error.details().isEmpty() ? error.message() : error.details());
            return;
        }
    }
    // A database that is already there is used as it is, never made again.
    const ConnectionParams varsayilan;
    // User and password come from default-constructed parameters; the server is the single blank,
    // and the path is the one just created or found.
    e1->setText(varsayilan.userName);
    e2->setText(varsayilan.password);
    e3->setText(QStringLiteral(" ")); // the embedded engine: no server
    e4->setText(yol);
    // Runs the normal Bağlan path, which checks that every field is filled, connects, and stores
    // these settings.
    AdvGlowButton2Click();
}

void Tfbaglan::ayarlariSinaVeKaydet()
{
    ConnectionParams yeni;
    yeni.userName = e1->text();
    yeni.password = e2->text();
    yeni.server = e3->text();
    yeni.database = e4->text();
    // The server is compared trimmed, so a stored empty server and the single blank
    // AyarlariDuzenle shows for it count as the same: "" and " " both trim to "".
    const std::optional<ConnectionParams> eski = KayitliBaglanti();
    const bool degisti = !eski || eski->userName != yeni.userName || eski->password != yeni.password
                         || eski->server.trimmed() != yeni.server.trimmed() || eski->database != yeni.database;
    // Unchanged settings close the dialog at once, with no test and no message.
    if (degisti) {
        // Tested with an attachment of its own: the settings are stored only when the
        // program could start on them.
        try {
            // Besides logging in, checkMainSchema is run on this connection before it disconnects;
            // a failure in either step keeps the dialog open and the old settings stored.
            SqlConnection deneme;
            deneme.setParams(yeni);
            deneme.connect();
            DatabaseSetup::checkMainSchema(deneme);
            deneme.disconnect();
        } catch (const SqlError &error) {
            SetAyrintiliMesajGoster(QStringLiteral("Bu ayarlarla bağlanılamadı; ayarlar değiştirilmedi.\r\n")
                                        + error.userText(),
                                    error.details().isEmpty() ? error.message() : error.details());
            return;
        }
        using namespace kvVeyRegistry;
        const RegistryRoot root = RegistryRoot::CurrentUser;
        try {
            // KayitliBaglanti ignores the other values unless VarMi reads "1".
            RegistryYaz(root, ProgramAnahtari, VarMi, QStringLiteral("1"));
            RegistryYaz(root, ProgramAnahtari, KullaniciAdi, yeni.userName);
            RegistryYaz(root, ProgramAnahtari, Sifre, yeni.password);
            RegistryYaz(root, ProgramAnahtari, Sunucu, yeni.server);
            RegistryYaz(root, ProgramAnahtari, VeriTabaniYolu, yeni.database);
        } catch (const RegistryError &error) {
            // The store's own reason goes into the details.
            SetAyrintiliMesajGoster(QStringLiteral("Registrye yazma yetkiniz yok."), error.message());
            return;
        }
        MessageBox::show(QStringLiteral("Bağlantı Sağladı. Yeni bağlantı ayarları kaydedildi; programı yeniden "
                                        "başlattığınızda geçerli olur."),
                         this);
    }
    NormalKapandi = true;
    accept();
}

void Tfbaglan::e4GozatClick()
{
    // Starts from the path already typed; an empty result means the choice was cancelled, and the
    // field keeps its text.
    const QString path = FileDialog::getOpenFileName(this, QStringLiteral("Veritabanı Dosyası"), e4->text(),
                                                     QStringLiteral("Firebird veritabanı (*.fdb *.FDB);;Tüm dosyalar (*)"));
    if (!path.isEmpty())
        e4->setText(path);
}

void Tfbaglan::AdvGlowButton2Click()
{
    // No trimming: a text of blanks counts as filled.
    if (e1->text().isEmpty() || e2->text().isEmpty() || e3->text().isEmpty() || e4->text().isEmpty()) {
        MessageBox::show(QStringLiteral("Tüm Alanlar Doldurulmalıdır."), this);
        return;
    }
    // In settings mode the running connection is not touched; testing and storing happen in
    // ayarlariSinaVeKaydet.
    if (m_ayarKipi) {
        ayarlariSinaVeKaydet();
        return;
    }
    // Start-up mode needs DmGenel to exist already: its main connection is used without a null
    // check and takes the typed user, password and server, a blank server included.
    SqlConnection &con = DmGenel->con;
    con.setUserName(e1->text());
    con.setPassword(e2->text());
    con.setServer(e3->text());

    using namespace kvVeyRegistry;
    const RegistryRoot root = RegistryRoot::CurrentUser;
    try {
        // Written before connecting, so the store holds the settings while they are still
        // untested; a failed connection below deletes them again.
        RegistryYaz(root, ProgramAnahtari, VarMi, QStringLiteral("1"));
        RegistryYaz(root, ProgramAnahtari, KullaniciAdi, e1->text());
        RegistryYaz(root, ProgramAnahtari, Sifre, e2->text());
        RegistryYaz(root, ProgramAnahtari, Sunucu, e3->text());
        RegistryYaz(root, ProgramAnahtari, VeriTabaniYolu, e4->text());
    } catch (const RegistryError &) {
        SetMesajGoster(QStringLiteral("Registrye yazma yetkiniz yok."));
        // Clears whatever was written, so no partial settings are left for KayitliBaglanti before
        // ProcessExit::now(1).
        ayarlariSil();
        ProcessExit::now(1);
    }

    // The path is read back from the store rather than from e4, so the connection uses exactly
    // what was stored.
    const QString yol = RegistryOku(root, ProgramAnahtari, VeriTabaniYolu, QString());
    // An empty stored path skips connecting, and isConnected below then decides on its own.
    if (!yol.isEmpty()) {
        try {
            con.setDatabase(yol);
            con.connect();
        } catch (const SqlError &error) {
            MessageBox::show(error.message(), this);
            // Settings that failed to connect are deleted, so they are not offered as stored ones
            // again.
            ayarlariSil();
            ProcessExit::now(1);
        }
    }

    // Only a connected main connection closes the dialog; otherwise it stays open for another try.
    if (con.isConnected()) {
        MessageBox::show(QStringLiteral("Bağlantı Sağladı"), this);
        NormalKapandi = true;
        accept();
    } else {
        MessageBox::show(QStringLiteral("Bağlantı Yok"), this);
    }
}

void Tfbaglan::closeEvent(QCloseEvent *event)
{
    // Settings mode and a normal close go on to the base handler; start-up mode without a
    // connection calls ProcessExit::now(1) first.
    if (!NormalKapandi && !m_ayarKipi)
        ProcessExit::now(1);
    QDialog::closeEvent(event);
}

void Tfbaglan::reject()
{
    // Esc or the title-bar button before a connection: the program cannot go on.
    if (!NormalKapandi && !m_ayarKipi)
        ProcessExit::now(1);
    QDialog::reject();
}

Tfbaglan::~Tfbaglan()
{
    // Clears the global only if it still names this dialog, so destroying an older dialog leaves a
    // newer one's pointer in place.
    if (fbaglan == this)
        fbaglan = nullptr;
}
