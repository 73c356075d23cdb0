/*
 * Runs the system installation screen: an institution tree with that institution's active systems,
 * a checklist of system types, install and guarantee entries, an end page with the delivering and
 * receiving staff, and a product area where in-stock products are picked into the installation's
 * product lines. The entries describe either a new system or one opened by double-clicking the
 * institution's list, and m_acikSistemId tells which. Signatures of the entries (m_bosImza for
 * blank, m_acikImza for an opened system) tell whether anything typed would be lost before the
 * form is cleared or another system is opened. Saving builds every SQL statement first, then runs
 * them in one transaction after locking the opened row and checking that its products still exist.
 * The grids, tree and lookups get their data sources only in VeriModulleriniBagla.
 */
#include "uFrmSistem.h"

#include "app/uAna.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "common/uUrunListesi.h"
#include "controls/data/DataSet.h"
#include "controls/data/MemoryTable.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/EntryEditor.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/MemoryGrid.h"
#include "controls/widgets/Navigator.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/OfficePager.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

// Statement heads, as the program's text resources hold them. The installation's own rows
// are written in one transaction, so a refused part leaves nothing half stored.
const QString SistemEkleSql = QStringLiteral(
    "INSERT INTO SISTEM(ID, KURUM_ID, TESLIM_ALAN_ID, TESLIM_EDEN_ID, BAS_TARIH, BIT_TARIH,\r\n"
    "FATURA_VAR, SURE, CAGRI_SAYISI, ACIKLAMA, AKTIF, FIRMA_TABELASI) VALUES (");
// An opened system is written over; its invoice mark and active flag stay as they are.
const QString SistemGuncelleSql = QStringLiteral("UPDATE SISTEM SET ");
// Closes the UPDATE built in sistemKaydiSql; the system's ID is appended right after the equals
// sign.
const QString SistemGuncelleSonu = QStringLiteral(" WHERE ID =");
// One row per checked type: the system ID, then the type key taken from the list item's
// Qt::UserRole data.
const QString SistemlerEkleSql = QStringLiteral("INSERT INTO SISTEMLER(SISTEM_ID, KOD_SISTEM_ID) VALUES (");
// GARANTI_BIT_TARIH is not typed by the user; sistemKaydiSql derives it as the start date plus the
// whole years of GARANTI_SURESI.
const QString GarantiEkleSql =
    QStringLiteral("INSERT INTO GARANTI(SISTEM_ID, GARANTI_BAS_TARIH, GARANTI_BIT_TARIH, GARANTI_SURESI,\r\n"
                   "ACIKLAMA) VALUES (");
// Each product line becomes one row. SERI_NO is written as Null when the line has no serial
// number, so an empty text is never stored.
const QString SistemUrunEkleSql =
    QStringLiteral("INSERT INTO SISTEM_URUN(SISTEM_ID, URUN_ID, MIKTAR, SERI_NO) VALUES (");
// Written over: the types the list offers (a type made passive since stays), the guarantee
// and the products are replaced by what the entries show.
const QString SistemlerSilSql = QStringLiteral("DELETE FROM SISTEMLER WHERE SISTEM_ID =");
// Together with the product delete below, this clears the opened system's guarantee and product
// lines so that the inserts that follow are the only ones left.
const QString GarantiSilSql = QStringLiteral("DELETE FROM GARANTI WHERE SISTEM_ID =");
// Runs after the UPDATE and before the re-inserts, all in the same transaction, so a failure
// part-way restores the old product lines.
const QString SistemUrunSilSql = QStringLiteral("DELETE FROM SISTEM_URUN WHERE SISTEM_ID =");
// Taken for writing first: a system another desktop deleted (or is writing) is not stored over.
const QString SistemKilitSql = QStringLiteral("SELECT ID FROM SISTEM WHERE ID = ? WITH LOCK");
// Completed with a comma-joined list of the line's product keys and a closing parenthesis. Any key
// missing from the result belongs to a product deleted since it was picked.
const QString UrunVarSql = QStringLiteral("SELECT ID FROM URUN WHERE ID IN (");
// Used by SetVeyKayitSil together with SistemBagliSilSql, which removes the system's own dependent
// rows.
const QString SistemSilSql = QStringLiteral("DELETE FROM SISTEM WHERE ID =");
// The installation's own rows go with it (its products by the table's cascade); an invoice
// of it is refused before (it is the firm's record).
const QStringList SistemBagliSilSql = {QStringLiteral("DELETE FROM SISTEMLER WHERE SISTEM_ID ="),
                                       QStringLiteral("DELETE FROM GARANTI WHERE SISTEM_ID ="),
                                       QStringLiteral("DELETE FROM DOSYALAR WHERE SISTEM_ID =")};
// Lists an institution's active systems, newest install first. TANIM reads as institution name, "
// - ", the comma-separated type names, then the start date in parentheses with day and month
// padded to two digits. When there are no types, the COALESCE leaves the type part empty. With no
// start date the whole parenthesis collapses to an empty string, because concatenating a NULL
// yields NULL.
const QString KurumSistemSql = QStringLiteral(
    "SELECT S.ID, K.AD, S.BAS_TARIH, S.BIT_TARIH, S.CAGRI_SAYISI, S.FATURA_VAR,\r\n"
    "  (SELECT LIST(KS.AD, ', ') FROM SISTEMLER SL\r\n"
    "     INNER JOIN KOD_SISTEM KS ON (SL.KOD_SISTEM_ID = KS.ID)\r\n"
    "   WHERE SL.SISTEM_ID = S.ID) AS SISTEMLER,\r\n"
    "  K.AD || ' - ' || COALESCE((SELECT CAST(LIST(KS.AD, ', ') AS VARCHAR(2000)) FROM SISTEMLER SL\r\n"
    "     INNER JOIN KOD_SISTEM KS ON (SL.KOD_SISTEM_ID = KS.ID)\r\n"
    "   WHERE SL.SISTEM_ID = S.ID), '') ||\r\n"
    "  COALESCE(' (' || LPAD(EXTRACT(DAY FROM S.BAS_TARIH), 2, '0') || '.' ||\r\n"
    "    LPAD(EXTRACT(MONTH FROM S.BAS_TARIH), 2, '0') || '.' || EXTRACT(YEAR FROM S.BAS_TARIH) || ')', "
    "'')\r\n"
    "    AS TANIM\r\n"
    "FROM SISTEM S\r\n"
    "  INNER JOIN KURUM K ON (S.KURUM_ID = K.ID)\r\n"
    "WHERE (S.AKTIF = 1) AND (S.KURUM_ID = :KURUM_ID)\r\n"
    "ORDER BY S.BAS_TARIH DESC, S.ID DESC");
// The generator that hands out the ID of a new system before its INSERT is built.
const char *const SistemUretecAdi = "SISTEM_ID_GEN";

// A stored system read back into the entries.
const QString SistemOkuSql =
    QStringLiteral("SELECT S.KURUM_ID, K.AD AS KURUM_AD, S.TESLIM_ALAN_ID, S.TESLIM_EDEN_ID, S.BAS_TARIH,\r\n"
                   "  S.BIT_TARIH, S.CAGRI_SAYISI, S.ACIKLAMA, S.FIRMA_TABELASI\r\n"
                   "FROM SISTEM S\r\n"
                   "  LEFT JOIN KURUM K ON (K.ID = S.KURUM_ID)\r\n"
                   "WHERE S.ID = :ID");
// Every stored type key of the system; sistemAc checks the matching list items.
const QString SistemTurleriSql = QStringLiteral("SELECT KOD_SISTEM_ID FROM SISTEMLER WHERE SISTEM_ID = :ID");
// Only the first guarantee row by ID is read back. Saving deletes all guarantee rows and writes at
// most one, so a system stored through this screen has one at most.
const QString SistemGarantiSql =
    QStringLiteral("SELECT FIRST 1 GARANTI_BAS_TARIH, GARANTI_SURESI, ACIKLAMA FROM GARANTI\r\n"
                   "WHERE SISTEM_ID = :ID ORDER BY ID");
// Ordered by SISTEM_URUN.ID so that the lines come back in the order they were inserted, which is
// the order of m_urunler at save time.
const QString SistemUrunleriSql = QStringLiteral("SELECT SU.URUN_ID, U.URUN_ADI, SU.MIKTAR, SU.SERI_NO\r\n"
                                                 "FROM SISTEM_URUN SU\r\n"
                                                 "  INNER JOIN URUN U ON (U.ID = SU.URUN_ID)\r\n"
                                                 "WHERE SU.SISTEM_ID = :ID\r\n"
                                                 "ORDER BY SU.ID");

// User-facing message texts. The ones with %1 and %2 are filled through QString::arg at the point
// of use.
const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");
const QString SistemEksikMesaji =
    QStringLiteral("Kurum, Sistemler ve Kurum Tarih Saati Alanları Dolu Olmalıdır.");
const QString GarantiEksikMesaji = QStringLiteral(
    "Garantisi var İşaretliyken\r\nGaranti Başlangıç Tarihi ve Garanti Süresi\r\nAlanları Dolu Olmalıdır.");
const QString TarihSirasiMesaji = QStringLiteral("Bitiş Tarih Saati, Kurum Tarih Saatinden Önce Olamaz.");
const QString GecersizTarihMesaji = QStringLiteral("Geçerli Bir Tarih Giriniz.");
const QString SilinecekYokMesaji = QStringLiteral("Silinecek Kayıt Bulunamadı!");
const QString SistemKayitBasligi = QStringLiteral("Sistem Kayıt İşlemi");
const QString SistemKaydedildi = QStringLiteral(" Sistem Bilgisi Kaydedildi");
const QString SistemGuncellendi = QStringLiteral(" Sistem Bilgisi Güncellendi");
const QString SistemBulunamadi =
    QStringLiteral("Sistem Bulunamadı! Başka bir kullanıcı tarafından silinmiş olabilir.");
// %1 receives the quoted, comma-joined names of the lines whose product no longer exists.
const QString SilinmisUrunMesaji =
    QStringLiteral("Kullanılan ürünlerden %1 artık kayıtlı değil (başka bir ekranda ya da bilgisayarda "
                   "silinmiş). Satırını \"Ürün Çıkar\" ile çıkarıp yeniden kaydedin.");
const QString UrunSecilmediMesaji = QStringLiteral("Eklenecek Ürünü Ürün Listesinden Seçiniz.");
const QString MiktarEksikMesaji = QStringLiteral("Miktar Alanı Dolu Olmalıdır.");
const QString MiktarGecersizMesaji = QStringLiteral("Miktar Kabul Edilmedi: ");
const QString MiktarSifirMesaji = QStringLiteral("Miktar Sıfırdan Büyük Olmalıdır.");
const QString AyniSeriMesaji = QStringLiteral("Bu Ürün Bu Seri No İle Zaten Eklendi.");
const QString CikarilacakYokMesaji = QStringLiteral("Çıkarılacak Ürün Satırını Seçiniz.");
const QString YeniSistemDurumu = QStringLiteral("Yeni Sistem");
const QString AcikSistemDurumu = QStringLiteral("Açık Sistem: ");
const QString GirisSoruBasligi = QStringLiteral("Kaydedilmemiş Bilgiler");
const QString AcmaSorusu =
    QStringLiteral("Ekrandaki kaydedilmemiş sistem bilgileri bırakılıp seçilen sistem açılsın mı?");
const QString YeniSorusu = QStringLiteral("Ekrandaki kaydedilmemiş sistem bilgileri temizlensin mi?");
const QString TasimaBasligi = QStringLiteral("Sistemi Başka Kuruma Taşıma");
// %1 is the opened system's institution, %2 the institution now chosen in the tree.
const QString TasimaSorusu =
    QStringLiteral("Açık sistem \"%1\" kurumuna ait. Sistem \"%2\" kurumuna taşınarak kaydedilsin mi?");
const QString NotMetni = QStringLiteral("Ürün,Fatura ve Garanti\nBilgilerini Kaydeder");
const QString YeniNotMetni = QStringLiteral("Alanları Temizler");
// Placeholders filled in by the grid navigator with the focused record's position and the record
// count.
const QString NavigatorBilgisi = QStringLiteral("[RecordIndex] / [RecordCount]");
const QChar Tirnak = QLatin1Char('"');
const QString Virgul = QStringLiteral(", ");
// Written unquoted into statements as the SQL NULL literal wherever an entry is empty.
const QString Null = QStringLiteral("Null");

// Returns the memo text as an SQL string literal, or Null when dolu rejects the text. A blank note
// is therefore stored as NULL, never as an empty string.
QString metinDegeri(const MemoEdit *memo)
{
    const QString text = memo->toPlainText();
    return dolu(text) ? SqlMetni(text) : Null;
}

// An empty spin edit has no value and becomes Null; a value of 0 is written as "0".
QString sayiDegeri(const SpinEdit *spin)
{
    return spin->value() ? QString::number(*spin->value()) : Null;
}

// Stacks the caption and its note on two lines of the button text and repeats the note as the
// tooltip. NotMetni is the default note for the save and delete buttons; the clear button passes
// its own.
QPushButton *notluDugme(const char *name, const QString &caption, QStyle::StandardPixmap icon,
                        QWidget *parent, const QString &not_ = NotMetni)
{
    auto *button = yeni<QPushButton>(name, parent);
    button->setText(caption + QLatin1Char('\n') + not_);
    button->setToolTip(not_);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setMinimumHeight(56);
    return button;
}

// A quantity as the lines show it: "2", "2,5", "12,75".
QString miktarMetni(const QVariant &value)
{
    // An unset or NULL quantity shows as an empty cell rather than "0".
    if (!value.isValid() || value.isNull())
        return {};
    // The memory table stores MIKTAR as Currency, while other sources may hand over a plain
    // number, so both kinds are converted to double.
    const double miktar = value.metaType() == QMetaType::fromType<Currency>()
                              ? value.value<Currency>().toDouble()
                              : value.toDouble();
    // Always formats with exactly two decimals and a Turkish decimal comma, then trims. 2 gives
    // "2,00", which loses ",00" and becomes "2". 2.5 gives "2,50", which loses one zero and
    // becomes "2,5". 12.75 stays "12,75". The comma check keeps a whole number that ends in zero,
    // such as "10", intact.
    QString text = QLocale(QLocale::Turkish).toString(miktar, 'f', 2);
    if (text.endsWith(QLatin1String(",00")))
        text.chop(3);
    else if (text.endsWith(QLatin1Char('0')) && text.contains(QLatin1Char(',')))
        text.chop(1);
    return text;
}

// Reading back from SISTEM_URUN may give either a Currency or a plain number; a plain number is
// converted with Currency::fromDouble.
Currency miktarDegeri(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    return Currency::fromDouble(value.toDouble());
}

} // namespace

// The institution-systems dataset and its data source are created here but get their connection
// only in VeriModulleriniBagla. Until then kurumSistemleriniYukle cannot open it.
TfrmSistem::TfrmSistem(QWidget *parent)
    : QWidget(parent), m_urunSatirlari(new MemoryTable(this)), m_kurumSistem(new DataSet(this))
{
    setObjectName(QStringLiteral("frmSistemKayit"));
    m_kurumSistem->setObjectName(QStringLiteral("qryKurumSistem"));
    m_kurumSistem->setSql(KurumSistemSql);
    // The data source is built before the pages, so it already exists when VeriModulleriniBagla
    // hands it to grSisKurumSistem.
    m_kurumSistemKaynagi = new DataSource(m_kurumSistem, this);

    SayfaSistem = yeni<OfficePager>("SayfaSistem", this);
    syfSistemKayit =
        new PagerPage(QStringLiteral("syfSistemKayit"), QStringLiteral("Sistem Kurulum Montaj Kayıt"));
    syfSistemSonlandirma = new PagerPage(QStringLiteral("syfSistemSonlandirma"),
                                         QStringLiteral("Sistem Kurulum Montaj Sonlandırma"));
    syfSistemEksik =
        new PagerPage(QStringLiteral("syfSistemEksik"), QStringLiteral("Tamamlanmayan Eksik Kalan İşlemler"));
    auto *kayitDuzeni = new QVBoxLayout(syfSistemKayit);
    kayitDuzeni->setContentsMargins(0, 0, 0, 0);
    // The entry widgets are created inside these builder functions. Every member pointer used
    // below, and by durumGoster and girisImzasi at the end of the constructor, is valid only after
    // all three have run.
    kayitDuzeni->addWidget(kayitSayfasiKur());
    auto *sonDuzeni = new QVBoxLayout(syfSistemSonlandirma);
    sonDuzeni->setContentsMargins(0, 0, 0, 0);
    sonDuzeni->addWidget(sonlandirmaSayfasiKur());
    SayfaSistem->addPage(syfSistemKayit);
    SayfaSistem->addPage(syfSistemSonlandirma);
    SayfaSistem->addPage(syfSistemEksik);

    // The pages sit above the product browser, and both panes stretch equally. Neither pane can be
    // collapsed to zero height.
    auto *bolme = yeni<QSplitter>("splSistem", this);
    bolme->setOrientation(Qt::Vertical);
    bolme->setChildrenCollapsible(false);
    bolme->addWidget(SayfaSistem);
    bolme->addWidget(urunTarayicisiKur());
    bolme->setStretchFactor(0, 1);
    bolme->setStretchFactor(1, 1);
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(bolme);

    // The name and group chosen here narrow the stock list it shares with the product search,
    // whenever this view is shown.
    new StoktakiUrunSecimi(this, edtUrunGrubu, tvUrunGrubu);

    // AdvGlowButton1 is the delete button, as its caption in kayitSayfasiKur shows.
    connect(btnKaydetUrun, &QPushButton::clicked, this, &TfrmSistem::btnKaydetUrunClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmSistem::AdvGlowButton1Click);
    // Presses on both product grids go to the same handler with the grid that was pressed.
    connect(grUrunAra, &DataGrid::pressed, this,
            [this](const QPoint &pos) { vUrunAraMouseDown(grUrunAra, pos); });
    connect(grOzellik, &DataGrid::pressed, this,
            [this](const QPoint &pos) { vUrunAraMouseDown(grOzellik, pos); });
    connect(btnSisYeni, &QPushButton::clicked, this, &TfrmSistem::btnSisYeniClick);
    connect(btnSisUrunEkle, &QPushButton::clicked, this, &TfrmSistem::btnSisUrunEkleClick);
    connect(btnSisUrunCikar, &QPushButton::clicked, this, &TfrmSistem::btnSisUrunCikarClick);
    // A double-click on an in-stock product adds it as "Ürün Ekle" does.
    connect(grUrunAra, &DataGrid::rowDoubleClicked, this, [this](int) { btnSisUrunEkleClick(); });
    connect(grSisKurumSistem, &DataGrid::rowDoubleClicked, this, &TfrmSistem::grSisKurumSistemDblClick);

    // With m_acikSistemId still 0, the status label shows the new-system text.
    durumGoster();
    // The blank-form signature is taken after every default is set. clbKodSistem is still empty
    // here, but unchecked items add nothing to a signature, so filling the list later does not
    // make the blank form count as changed.
    m_bosImza = girisImzasi();
}

QWidget *TfrmSistem::kayitSayfasiKur()
{
    auto *sayfa = new QWidget;
    auto *izgara = new QGridLayout(sayfa);
    izgara->setContentsMargins(6, 6, 6, 6);

    // The institution tree takes three parts of the group's height and the institution's system
    // list two.
    auto *kurum = yeni<QGroupBox>("grpSisKurum", sayfa);
    kurum->setTitle(QStringLiteral("Kurum"));
    auto *kurumDuzeni = new QVBoxLayout(kurum);
    tvSisKurumAltKurum = yeni<DataTree>("tvSisKurumAltKurum", kurum);
    kurumDuzeni->addWidget(tvSisKurumAltKurum, 3);
    grSisKurumSistem = yeni<DataGrid>("grSisKurumSistem", kurum);
    grSisKurumSistem->setNavigatorVisible(true);
    grSisKurumSistem->navigator()->setTextFormat(NavigatorBilgisi);
    kurumDuzeni->addWidget(new QLabel(QStringLiteral("Kurumun Sistemleri"), kurum));
    kurumDuzeni->addWidget(grSisKurumSistem, 2);

    auto *sistemler = yeni<QGroupBox>("grpSisSistemler", sayfa);
    sistemler->setTitle(QStringLiteral("Sistemler"));
    auto *sistemDuzeni = new QVBoxLayout(sistemler);
    clbKodSistem = yeni<QListWidget>("clbKodSistem", sistemler);
    sistemDuzeni->addWidget(clbKodSistem);

    auto *tarihler = yeni<QGroupBox>("grpSisTarihler", sayfa);
    tarihler->setTitle(QStringLiteral("Sistem Kurulum Tarihleri"));
    auto *tarihDuzeni = formDuzeni(tarihler);
    edtSisBasTarSa = yeni<DateEdit>("edtSisBasTarSa", tarihler);
    // The call count starts at 3 and the guarantee length at 2 years. alanlariTemizle restores the
    // same values; if the two ever differed, a freshly cleared form would not match m_bosImza and
    // would count as unsaved.
    edtSisCagriSayisi = yeni<SpinEdit>("edtSisCagriSayisi", tarihler);
    edtSisCagriSayisi->setRange(0, 9999);
    edtSisCagriSayisi->setValue(3);
    edtSisAciklama = yeni<MemoEdit>("edtSisAciklama", tarihler);
    tarihDuzeni->addRow(QStringLiteral("Kurum Tarih Saati"), edtSisBasTarSa);
    tarihDuzeni->addRow(QStringLiteral("Çağrı Sayısı"), edtSisCagriSayisi);
    tarihDuzeni->addRow(QStringLiteral("Açıklama"), edtSisAciklama);

    // A checkable group: its check mark is what makes the guarantee entries count in validation,
    // in the save and in the signature.
    gbGaranti = yeni<CheckGroupBox>("gbGaranti", sayfa);
    gbGaranti->setTitle(QStringLiteral("Garantisi var"));
    gbGaranti->setChecked(false);
    auto *garantiDuzeni = formDuzeni(gbGaranti);
    edtGarantiBasTar = yeni<DateEdit>("edtGarantiBasTar", gbGaranti);
    edtGarantiSuresi = yeni<SpinEdit>("edtGarantiSuresi", gbGaranti);
    edtGarantiSuresi->setRange(0, 99);
    edtGarantiSuresi->setValue(2);
    // Room for two digits and the spin buttons; the form would otherwise squeeze it to a sliver.
    edtGarantiSuresi->setMinimumWidth(80);
    auto *sure = new QWidget(gbGaranti);
    auto *sureDuzeni = new QHBoxLayout(sure);
    sureDuzeni->setContentsMargins(0, 0, 0, 0);
    sureDuzeni->addWidget(edtGarantiSuresi);
    sureDuzeni->addWidget(new QLabel(QStringLiteral("Yıl"), sure));
    sureDuzeni->addStretch();
    edtGarantiAciklama = yeni<MemoEdit>("edtGarantiAciklama", gbGaranti);
    // The label text is kept exactly as written here.
    garantiDuzeni->addRow(QStringLiteral("Garanti Başlangıç Traihi"), edtGarantiBasTar);
    garantiDuzeni->addRow(QStringLiteral("Garanti Süresi"), sure);
    garantiDuzeni->addRow(QStringLiteral("Açıklama"), edtGarantiAciklama);

    btnKaydetUrun =
        notluDugme("btnKaydetUrun", QStringLiteral("Sistem Kayıt"), QStyle::SP_DialogSaveButton, sayfa);
    AdvGlowButton1 = notluDugme("AdvGlowButton1", QStringLiteral("Sistem Sil"), QStyle::SP_TrashIcon, sayfa);
    btnSisYeni =
        notluDugme("btnSisYeni", QStringLiteral("Yeni Sistem"), QStyle::SP_FileIcon, sayfa, YeniNotMetni);
    // With auto-default off, pressing Enter in an entry cannot trigger a save, delete or clear
    // when the screen is hosted in a dialog.
    for (QPushButton *button : {btnKaydetUrun, AdvGlowButton1, btnSisYeni})
        button->setAutoDefault(false);
    // Shows whether the entries describe a new system or an opened one. The width limit and word
    // wrap keep a long TANIM from widening the button column.
    lblSisDurum = yeni<QLabel>("lblSisDurum", sayfa);
    lblSisDurum->setWordWrap(true);
    lblSisDurum->setMaximumWidth(220);
    auto *dugmeler = new QVBoxLayout;
    dugmeler->addWidget(lblSisDurum);
    dugmeler->addWidget(btnKaydetUrun);
    dugmeler->addWidget(AdvGlowButton1);
    dugmeler->addWidget(btnSisYeni);
    dugmeler->addStretch();

    // The institution and type groups span both rows. The dates group sits above the guarantee
    // group in column 2, and the buttons fill column 3.
    izgara->addWidget(kurum, 0, 0, 2, 1);
    izgara->addWidget(sistemler, 0, 1, 2, 1);
    izgara->addWidget(tarihler, 0, 2);
    izgara->addWidget(gbGaranti, 1, 2);
    izgara->addLayout(dugmeler, 0, 3, 2, 1);
    // The institution's column carries the systems grid too: wide enough to read its rows.
    izgara->setColumnStretch(0, 3);
    izgara->setColumnStretch(1, 2);
    izgara->setColumnStretch(2, 3);
    return sayfa;
}

// The end page holds who delivered and who received the system, the sign check box (stored as
// FIRMA_TABELASI) and the end date, which is checked against the start date on save.
QWidget *TfrmSistem::sonlandirmaSayfasiKur()
{
    auto *sayfa = new QWidget;
    auto *form = formDuzeni(sayfa);
    lcTeslimEden = yeni<LookupComboBox>("lcTeslimEden", sayfa);
    lcTeslimAlan = yeni<LookupComboBox>("lcTeslimAlan", sayfa);
    cbMuadil = yeni<CheckBox>("cbMuadil", sayfa);
    cbMuadil->setText(QStringLiteral("Firma Tabelası Takıldı"));
    cxDateEdit1 = yeni<DateEdit>("cxDateEdit1", sayfa);
    form->addRow(QStringLiteral("Teslim Eden"), lcTeslimEden);
    form->addRow(QStringLiteral("Teslim Alan"), lcTeslimAlan);
    form->addRow(QString(), cbMuadil);
    form->addRow(QStringLiteral("Bitiş Tarih Saati"), cxDateEdit1);
    return sayfa;
}

QWidget *TfrmSistem::urunTarayicisiKur()
{
    auto *alan = new QWidget;
    auto *duzen = new QVBoxLayout(alan);
    duzen->setContentsMargins(0, 0, 0, 0);

    auto *ust = new QHBoxLayout;
    // A name search box with a "Sil" button on the left and "Ara" as its default button.
    // StoktakiUrunSecimi, created in the constructor, uses it with the group lookup to filter the
    // stock list.
    edtUrunGrubu = yeni<ButtonEdit>("edtUrunGrubu", alan);
    edtUrunGrubu->addButton(QStringLiteral("Sil"), {}, Qt::AlignLeft);
    edtUrunGrubu->setDefaultButton(edtUrunGrubu->addButton(QStringLiteral("Ara")));
    tvUrunGrubu = yeni<LookupComboBox>("tvUrunGrubu", alan);
    tvUrunGrubu->setPlaceholderText(QStringLiteral("Kamera Güvenlik Sistemi"));
    tvUrunGrubu->setMaxVisibleItems(12);
    ust->addWidget(new QLabel(QStringLiteral("Ürün Adı"), alan));
    ust->addWidget(edtUrunGrubu, 2);
    ust->addWidget(new QLabel(QStringLiteral("Ürün Grubu"), alan));
    ust->addWidget(tvUrunGrubu, 1);
    duzen->addLayout(ust);

    auto *izgaralar = yeni<QSplitter>("splSistemUrun", alan);
    grUrunAra = yeni<DataGrid>("grUrunAra", izgaralar);
    grOzellik = yeni<DataGrid>("grOzellik", izgaralar);
    // Both product grids search as the user types and show their position in the navigator.
    for (DataGrid *grid : {grUrunAra, grOzellik}) {
        grid->setIncrementalSearch(true);
        grid->setNavigatorVisible(true);
        grid->navigator()->setTextFormat(NavigatorBilgisi);
    }
    izgaralar->addWidget(grUrunAra);
    izgaralar->addWidget(grOzellik);

    // The products used at the installation: picked from the list on the left.
    auto *kullanilan = yeni<QGroupBox>("grpSisUrun", izgaralar);
    kullanilan->setTitle(QStringLiteral("Kullanılan Ürünler"));
    auto *kullanilanDuzeni = new QVBoxLayout(kullanilan);
    auto *giris = new QHBoxLayout;
    // Quantities are whole or two-decimal numbers without thousands grouping, starting at 1.
    // btnSisUrunEkleClick validates the typed text, not this value.
    edtSisUrunMiktar = yeni<CurrencyEdit>("edtSisUrunMiktar", kullanilan);
    edtSisUrunMiktar->setDecimals(2);
    edtSisUrunMiktar->setGrouping(false);
    edtSisUrunMiktar->setValue(1);
    edtSisUrunMiktar->setMaximumWidth(90);
    edtSisUrunSeriNo = yeni<TextEdit>("edtSisUrunSeriNo", kullanilan);
    giris->addWidget(new QLabel(QStringLiteral("Miktar"), kullanilan));
    giris->addWidget(edtSisUrunMiktar);
    giris->addWidget(new QLabel(QStringLiteral("Seri No"), kullanilan));
    giris->addWidget(edtSisUrunSeriNo, 1);
    kullanilanDuzeni->addLayout(giris);
    auto *komutlar = new QHBoxLayout;
    btnSisUrunEkle = dugme(kullanilan, "btnSisUrunEkle", QStringLiteral("Ürün Ekle"), QStyle::SP_ArrowDown);
    btnSisUrunEkle->setToolTip(QStringLiteral("Listede seçili ürünü miktarı ve seri numarasıyla ekler"));
    btnSisUrunCikar =
        dugme(kullanilan, "btnSisUrunCikar", QStringLiteral("Ürün Çıkar"), QStyle::SP_DialogDiscardButton);
    komutlar->addWidget(btnSisUrunEkle);
    komutlar->addWidget(btnSisUrunCikar);
    komutlar->addStretch();
    kullanilanDuzeni->addLayout(komutlar);
    // The memory table only mirrors m_urunler for display. urunSatirlariniGoster rebuilds it from
    // the list every time, and the save reads m_urunler, never this table.
    m_urunSatirlari->setObjectName(QStringLiteral("mdSistemUrun"));
    m_urunSatirlari->addField(QStringLiteral("URUN_ID"), MemoryTable::FieldType::Integer);
    m_urunSatirlari->addField(QStringLiteral("URUN_ADI"), MemoryTable::FieldType::String, 150);
    m_urunSatirlari->addField(QStringLiteral("MIKTAR"), MemoryTable::FieldType::Currency);
    m_urunSatirlari->addField(QStringLiteral("SERI_NO"), MemoryTable::FieldType::String, 60);
    grSisUrun = yeni<MemoryGrid>("grSisUrun", kullanilan);
    grSisUrun->setTable(m_urunSatirlari);
    // Quantities are shown through miktarMetni and right-aligned.
    grSisUrun->setColumns({{QStringLiteral("URUN_ADI"), QStringLiteral("Ürün Adı")},
                           {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), &miktarMetni, false,
                            Qt::AlignRight | Qt::AlignVCenter},
                           {QStringLiteral("SERI_NO"), QStringLiteral("Seri No")}});
    kullanilanDuzeni->addWidget(grSisUrun, 1);
    izgaralar->addWidget(kullanilan);

    // The stock list, its features and the used-product area share the width in a 3 : 1 : 2 ratio.
    izgaralar->setStretchFactor(0, 3);
    izgaralar->setStretchFactor(1, 1);
    izgaralar->setStretchFactor(2, 2);
    duzen->addWidget(izgaralar, 1);
    return alan;
}

// Can run more than once: each signal connection is dropped before it is made again, so a repeated
// call never loads the system list or the features twice per scroll.
void TfrmSistem::VeriModulleriniBagla()
{
    tvSisKurumAltKurum->setDataSource(&DmKod->dsKurumAltKurum);
    tvSisKurumAltKurum->setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"),
                                      QStringLiteral("Kurum"));
    tvSisKurumAltKurum->setSorted(true);

    m_kurumSistem->setConnection(&DmGenel->con);
    grSisKurumSistem->setDataSource(m_kurumSistemKaynagi);
    grSisKurumSistem->setColumns({{QStringLiteral("SISTEMLER"), QStringLiteral("Sistemler")},
                                  {QStringLiteral("BAS_TARIH"), QStringLiteral("Kurulum Tarihi")},
                                  {QStringLiteral("BIT_TARIH"), QStringLiteral("Bitiş Tarihi")},
                                  {QStringLiteral("CAGRI_SAYISI"), QStringLiteral("Çağrı Sayısı")},
                                  {QStringLiteral("FATURA_VAR"), QStringLiteral("Faturası Var")}});
    // FATURA_VAR is shown as a check box column; saves from this screen always write it as 0 for a
    // new system and leave it untouched on update.
    grSisKurumSistem->setCheckColumn(QStringLiteral("FATURA_VAR"));
    // The list follows the institution chosen in the tree.
    QObject::disconnect(m_kurumOdagi);
    // The tree's dataset is shared with other screens, so while this view is hidden its scrolling
    // does not reload this list.
    m_kurumOdagi = connect(&DmKod->qryKurumAltKurum, &DataSet::afterScroll, this, [this] {
        if (!isHidden())
            kurumSistemleriniYukle();
    });

    // Both staff lookups store the personnel ID and show the full name.
    for (LookupComboBox *lookup : {lcTeslimEden, lcTeslimAlan}) {
        lookup->setKeyField(QStringLiteral("ID"));
        lookup->setListColumns({{QStringLiteral("AD_SOYAD"), QStringLiteral("Adı Soyadı")}});
        lookup->setListSource(&DmGenel->qryPersonel);
    }
    tvUrunGrubu->setKeyField(QStringLiteral("ID"));
    tvUrunGrubu->setListFields({QStringLiteral("AD")});
    // Groups and sub-groups alike, as on the product search: a product is found under either.
    tvUrunGrubu->setListSource(&DmKod->qryUrunGrubuTum);

    grUrunAra->setDataSource(&DmGenel->dsUrunStokta);
    // The stock grid's columns, including its group lookup column, are set up by
    // StoktakiUrunSutunlariniKur from the full product-group list.
    StoktakiUrunSutunlariniKur(grUrunAra, &DmKod->qryUrunGrubuTum);

    grOzellik->setDataSource(&DmGenel->dsUrunOzellik);
    grOzellik->setColumns({{QStringLiteral("PARENT_ID"), QStringLiteral("Özellik Başlığı")},
                           {QStringLiteral("AD"), QStringLiteral("Ürün Özelliği")}});
    // The feature heading column shows the heading's name looked up by its parent ID.
    grOzellik->setLookupColumn(QStringLiteral("PARENT_ID"), &DmKod->qryKodOzellik, QStringLiteral("ID"),
                               QStringLiteral("AD"));
    // The quantity and serial number edits take their limits from the matching columns of
    // SISTEM_URUN.
    SetAlanSiniri(edtSisUrunMiktar, QStringLiteral("SISTEM_URUN"), QStringLiteral("MIKTAR"));
    SetAlanSiniri(edtSisUrunSeriNo, QStringLiteral("SISTEM_URUN"), QStringLiteral("SERI_NO"));

    // The product list is shared with the product search: only this view's own focus loads features here.
    QObject::disconnect(m_urunOdagi);
    m_urunOdagi = connect(&DmGenel->qryUrunStokta, &DataSet::afterScroll, this, [this] {
        if (!isHidden())
            urunOdagiDegisti();
    });
}

// Rebuilds the type checklist from the type dataset. A list that already has as many items as the
// dataset has records is left as it is, so its check marks survive repeated calls.
void TfrmSistem::SistemListesiDoldur()
{
    DataSet &sistemler = DmKod->qryKodSistem;
    SetSorguAc(&sistemler, true);
    if (sistemler.recordCount() == clbKodSistem->count())
        return;
    clbKodSistem->clear();
    for (int row = 0; row < sistemler.recordCount(); ++row) {
        // The dataset's cursor is moved for each row and set back to the first record at the end;
        // an empty dataset leaves it where it is.
        sistemler.moveTo(row);
        auto *item =
            new QListWidgetItem(sistemler.fieldByName(QStringLiteral("AD")).asString(), clbKodSistem);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The key goes with the text: the save records the types by ID.
        item->setData(Qt::UserRole, sistemler.fieldByName(QStringLiteral("ID")).value());
    }
    if (!sistemler.isEmpty())
        sistemler.first();
}

// Reopens the feature dataset for the focused stock product. A closed stock dataset or one without
// a current record leaves the features as they are.
void TfrmSistem::vUrunAraFocusedRecordChanged()
{
    DataSet &urunler = DmGenel->qryUrunStokta;
    if (!urunler.isActive() || urunler.recordIndex() < 0)
        return;
    DataSet &ozellikler = DmGenel->qryUrunOzellik;
    ozellikler.close();
    ozellikler.setParam(QStringLiteral("ID"), urunler.fieldByName(QStringLiteral("ID")).asString());
    ozellikler.open();
}

// A failed feature read is shown to the user instead of escaping from the scroll signal.
void TfrmSistem::urunOdagiDegisti()
{
    try {
        vUrunAraFocusedRecordChanged();
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Ürün Özellikleri Okunamadı!"));
    }
}

void TfrmSistem::vUrunAraMouseDown(DataGrid *grid, const QPoint &pos)
{
    SetGridTiklama(grid, pos.x(), pos.y());
}

// Returns 0 when the tree has no open dataset or no current row; every caller treats 0 as "no
// institution chosen". The name is written only when a destination is given.
qint32 TfrmSistem::seciliKurumId(QString *ad) const
{
    DataSet *kurumlar = tvSisKurumAltKurum->dataSet();
    if (!kurumlar || !kurumlar->isActive() || tvSisKurumAltKurum->currentDataSetRow() < 0)
        return 0;
    if (ad)
        *ad = kurumlar->fieldByName(QStringLiteral("AD")).asString();
    return kurumlar->fieldByName(QStringLiteral("ID")).asInteger();
}

// Returns the first failing rule's message, or an empty string when the entries may be saved.
// Order: institution, at least one checked type and a start date; then, with the guarantee
// checked, a start date and a length above 0; then an end date that is not before the start date.
QString TfrmSistem::kayitEksigi() const
{
    bool sistemVar = false;
    for (int i = 0; i < clbKodSistem->count(); ++i)
        sistemVar = sistemVar || clbKodSistem->item(i)->checkState() == Qt::Checked;
    if (seciliKurumId() == 0 || !sistemVar || edtSisBasTarSa->isEmpty())
        return SistemEksikMesaji;
    if (gbGaranti->isChecked() &&
        (edtGarantiBasTar->isEmpty() || !edtGarantiSuresi->value() || *edtGarantiSuresi->value() <= 0))
        return GarantiEksikMesaji;
    const QDate bas = DateEdit::parse(edtSisBasTarSa->text());
    const QDate bit = DateEdit::parse(cxDateEdit1->text());
    // The order is checked only when both texts parse as dates. An end on the same day as the
    // start passes.
    if (bas.isValid() && bit.isValid() && bit < bas)
        return TarihSirasiMesaji;
    return {};
}

// Builds, without running anything, every statement of one save. For a new system that is one
// INSERT; for an opened system it is an UPDATE plus deletes of its listed types, guarantee and
// products. Both end with inserts for each checked type, the guarantee when it is checked, and
// each product line.
QStringList TfrmSistem::sistemKaydiSql(qint32 sistemId, bool mevcut) const
{
    const QString id = QString::number(sistemId);
    const QString basTarih = GetSqlDegeri(edtSisBasTarSa);
    const QString bitTarih = GetSqlDegeri(cxDateEdit1);
    // The installation's length in days, once both of its dates are known.
    const QDate bas = edtSisBasTarSa->date();
    const QDate bit = cxDateEdit1->date();
    const QString sure = bas.isValid() && bit.isValid() ? QString::number(bas.daysTo(bit)) : Null;
    const QString kurum = QString::number(seciliKurumId());
    const QString teslimAlan = GetSqlDegeri(lcTeslimAlan);
    const QString teslimEden = GetSqlDegeri(lcTeslimEden);
    const QString tabela = cbMuadil->isChecked() ? QStringLiteral("1") : QStringLiteral("0");

    QStringList ifadeler;
    if (!mevcut) {
        // FATURA_VAR is written as 0 and AKTIF as 1; the values follow the column order of
        // SistemEkleSql.
        ifadeler << SistemEkleSql + id + Virgul + kurum + Virgul + teslimAlan + Virgul + teslimEden + Virgul +
                        basTarih + Virgul + bitTarih + Virgul + QStringLiteral("0") + Virgul + sure + Virgul +
                        sayiDegeri(edtSisCagriSayisi) + Virgul + metinDegeri(edtSisAciklama) + Virgul +
                        QStringLiteral("1") + Virgul + tabela + QStringLiteral(")");
    } else {
        // Neither FATURA_VAR nor AKTIF is assigned, so an opened system keeps both as stored.
        const QStringList atamalar = {QStringLiteral("KURUM_ID = ") + kurum,
                                      QStringLiteral("TESLIM_ALAN_ID = ") + teslimAlan,
                                      QStringLiteral("TESLIM_EDEN_ID = ") + teslimEden,
                                      QStringLiteral("BAS_TARIH = ") + basTarih,
                                      QStringLiteral("BIT_TARIH = ") + bitTarih,
                                      QStringLiteral("SURE = ") + sure,
                                      QStringLiteral("CAGRI_SAYISI = ") + sayiDegeri(edtSisCagriSayisi),
                                      QStringLiteral("ACIKLAMA = ") + metinDegeri(edtSisAciklama),
                                      QStringLiteral("FIRMA_TABELASI = ") + tabela};
        ifadeler << SistemGuncelleSql + atamalar.join(Virgul) + SistemGuncelleSonu + id;
        QStringList listelenen;
        // Only the type keys the list shows are deleted. With types 4 and 7 listed and a stored
        // row for type 9 that the list does not offer, the 9 row survives. The checked ones among
        // 4 and 7 are inserted again below.
        for (int i = 0; i < clbKodSistem->count(); ++i)
            listelenen << SqlTamSayi(clbKodSistem->item(i)->data(Qt::UserRole));
        if (!listelenen.isEmpty())
            ifadeler << SistemlerSilSql + id + QStringLiteral(" AND KOD_SISTEM_ID IN (") +
                            listelenen.join(Virgul) + QStringLiteral(")");
        ifadeler << GarantiSilSql + id << SistemUrunSilSql + id;
    }
    for (int i = 0; i < clbKodSistem->count(); ++i) {
        const QListWidgetItem *item = clbKodSistem->item(i);
        if (item->checkState() == Qt::Checked)
            ifadeler << SistemlerEkleSql + id + Virgul + SqlTamSayi(item->data(Qt::UserRole)) +
                            QStringLiteral(")");
    }
    if (gbGaranti->isChecked()) {
        const QString garantiBas = GetSqlDegeri(edtGarantiBasTar);
        // The end is the start date plus whole years. A length of 2 moves the start date forward
        // by two years on the same day and month.
        const qint64 yil = edtGarantiSuresi->value().value_or(0);
        const QDate bitis = edtGarantiBasTar->date().addYears(int(yil));
        ifadeler << GarantiEkleSql + id + Virgul + garantiBas + Virgul + SqlMetni(DateEdit::format(bitis)) +
                        Virgul + QString::number(yil) + Virgul + metinDegeri(edtGarantiAciklama) +
                        QStringLiteral(")");
    }
    // The lines are written in m_urunler order with their quantities formatted by
    // Currency::toSqlString.
    for (const UrunSatiri &satir : m_urunler)
        ifadeler << SistemUrunEkleSql + id + Virgul + QString::number(satir.urunId) + Virgul +
                        satir.miktar.toSqlString() + Virgul +
                        (dolu(satir.seriNo) ? SqlMetni(satir.seriNo) : Null) + QStringLiteral(")");
    return ifadeler;
}

// Stages of a save: commit typed dates, validate, confirm a move to another institution, take a
// new ID when needed, build the statements, then lock, check the products and write in one
// transaction. Only a commit clears the form.
void TfrmSistem::btnKaydetUrunClick()
{
    // Dates typed but not yet taken are taken now; one that is no date says so where it stands.
    for (DateEdit *tarih : {edtSisBasTarSa, cxDateEdit1, edtGarantiBasTar}) {
        // The guarantee's date counts only with the guarantee.
        if (tarih == edtGarantiBasTar && !gbGaranti->isChecked())
            continue;
        // An empty date text is allowed here; missing required dates are caught by kayitEksigi.
        if (!tarih->text().trimmed().isEmpty() && !tarih->commitText()) {
            SetMesajGoster(GecersizTarihMesaji);
            return;
        }
    }
    const QString eksik = kayitEksigi();
    if (!eksik.isEmpty()) {
        SetMesajGoster(eksik);
        return;
    }
    QString kurumAdi;
    const qint32 kurumId = seciliKurumId(&kurumAdi);
    // The tree can be moved to another institution after a system was opened. Saving then moves
    // the system, but only after the user picks the first button.
    const bool mevcut = m_acikSistemId != 0;
    // The tree may have been moved on since the system was opened: a move is said out loud.
    if (mevcut && kurumId != m_acikKurumId) {
        TaskDialog soru(frmAna);
        soru.setTitle(TasimaBasligi);
        soru.setInstruction(TasimaSorusu.arg(m_acikKurumAdi, kurumAdi));
        soru.addButton(QStringLiteral("Taşı ve Kaydet"));
        soru.addButton(QStringLiteral("İptal"));
        soru.setDefaultResult(101);
        soru.setPosition(TaskDialog::Position::CenterOnScreen);
        // The code takes 100 as the result of the first added button. The default of 101 means
        // Enter or closing the dialog counts as cancel.
        if (soru.execute() != 100)
            return;
    }
    qint32 sistemId = m_acikSistemId;
    try {
        if (!mevcut)
            sistemId = qint32(DmGenel->con.nextGeneratorValue(QLatin1String(SistemUretecAdi)));
        // Built before anything runs: a value refused here stores nothing.
        const QStringList ifadeler = sistemKaydiSql(sistemId, mevcut);
        // The system, its types, guarantee and products: all stored, or none.
        SqlTransaction yazma(DmGenel->con);
        if (mevcut) {
            // Locking the opened row first means a system deleted by another user fails with
            // SistemBulunamadi instead of running an UPDATE that matches no row and inserts lines
            // under a missing system. A row being written elsewhere blocks here.
            SqlStatement kilit(yazma);
            kilit.prepare(SistemKilitSql);
            kilit.bind(0, sistemId);
            kilit.execute();
            if (!kilit.next())
                throw SqlError(SistemBulunamadi);
        }
        // A product deleted since its line was picked is named here, not left to the key check.
        if (!m_urunler.isEmpty()) {
            QStringList anahtarlar;
            for (const UrunSatiri &satir : std::as_const(m_urunler))
                anahtarlar << QString::number(satir.urunId);
            SqlStatement var(yazma);
            // One query for every line's key. A line whose key is missing from the result is
            // reported by name, and duplicate names from several lines of one product are removed
            // from the message.
            var.prepare(UrunVarSql + anahtarlar.join(Virgul) + QStringLiteral(")"));
            var.execute();
            QSet<qint32> kayitli;
            while (var.next())
                kayitli.insert(var.value(0).toInt());
            QStringList silinmis;
            for (const UrunSatiri &satir : std::as_const(m_urunler)) {
                if (!kayitli.contains(satir.urunId))
                    silinmis << Tirnak + satir.urunAdi + Tirnak;
            }
            silinmis.removeDuplicates();
            if (!silinmis.isEmpty())
                throw SqlError(SilinmisUrunMesaji.arg(silinmis.join(QStringLiteral(", "))));
        }
        for (const QString &ifade : ifadeler) {
            SqlStatement komut(yazma);
            komut.prepare(ifade);
            komut.execute();
        }
        // Nothing above is kept unless this commit runs.
        yazma.commit();
    } catch (const std::exception &hata) {
        // Nothing was stored; what was typed stays for correcting.
        SetHataGoster(hata, KayitYapilamadi);
        return;
    }
    // The refreshes are best-effort: their failure does not undo or report the committed save.
    m_sonSistemId = sistemId;
    for (DataSet *liste : {&DmGenel->qrySistemler, &DmKod->qrySistem}) {
        if (!liste->isActive())
            continue;
        try {
            liste->refresh();
        } catch (const std::exception &) {
            // Stored already; the list catches up when it is read again.
        }
    }
    // The institution list is reloaded and focused on the saved system, so the delete button acts
    // on it without another click.
    kurumSistemleriniYukle();
    if (m_kurumSistem->isActive())
        m_kurumSistem->locate(QStringLiteral("ID"), sistemId);
    frmAna->VeyMsg->show(SistemKayitBasligi,
                         Tirnak + kurumAdi + Tirnak + (mevcut ? SistemGuncellendi : SistemKaydedildi));
    // Clearing also sets m_acikSistemId back to 0, so the next save starts a new system.
    alanlariTemizle();
}

// Joins every value a save would write into one string, so two states can be compared by text.
// Parts are separated by U+001F, which keeps neighbouring fields from running together when
// joined. An empty spin edit gives -1, so it differs from 0. The guarantee entries count only
// while it is checked, and product lines count in order with key, quantity and serial number.
QString TfrmSistem::girisImzasi() const
{
    QStringList parcalar;
    for (int i = 0; i < clbKodSistem->count(); ++i) {
        if (clbKodSistem->item(i)->checkState() != Qt::Unchecked)
            parcalar << clbKodSistem->item(i)->data(Qt::UserRole).toString();
    }
    const auto anahtar = [](const LookupComboBox *lookup) {
        const QVariant value = lookup->editValue();
        return value.isValid() && !value.isNull() ? value.toString() : QString();
    };
    parcalar << edtSisAciklama->toPlainText().trimmed() << edtSisBasTarSa->text().trimmed()
             << QString::number(edtSisCagriSayisi->value().value_or(-1)) << cxDateEdit1->text().trimmed()
             << anahtar(lcTeslimEden) << anahtar(lcTeslimAlan) << QString::number(cbMuadil->isChecked());
    // The guarantee's entries count only with its mark.
    parcalar << QString::number(gbGaranti->isChecked());
    if (gbGaranti->isChecked())
        parcalar << edtGarantiBasTar->text().trimmed()
                 << QString::number(edtGarantiSuresi->value().value_or(-1))
                 << edtGarantiAciklama->toPlainText().trimmed();
    for (const UrunSatiri &satir : m_urunler)
        parcalar << QString::number(satir.urunId) + QLatin1Char('/') + satir.miktar.toSqlString() +
                        QLatin1Char('/') + satir.seriNo;
    return parcalar.join(QChar(0x1F));
}

// An opened system is compared with its signature taken right after loading; a new one with the
// signature of the blank form.
bool TfrmSistem::kaydedilmemisGirisVar() const
{
    // An opened system counts only what was changed since it was read.
    return girisImzasi() != (m_acikSistemId ? m_acikImza : m_bosImza);
}

// Returns true without asking when nothing would be lost. Otherwise "Devam Et" (result 100) lets
// the caller go on, and cancel or closing the dialog keeps the entries.
bool TfrmSistem::girisBirakilsinMi(const QString &soru)
{
    if (!kaydedilmemisGirisVar())
        return true;
    TaskDialog dialog(frmAna);
    dialog.setTitle(GirisSoruBasligi);
    dialog.setInstruction(soru);
    dialog.addButton(QStringLiteral("Devam Et"));
    dialog.addButton(QStringLiteral("İptal"));
    dialog.setDefaultResult(101);
    dialog.setPosition(TaskDialog::Position::CenterOnScreen);
    return dialog.execute() == 100;
}

// The description is shown only for an opened system; with no open system any text given is
// ignored.
void TfrmSistem::durumGoster(const QString &tanim)
{
    lblSisDurum->setText(m_acikSistemId ? AcikSistemDurumu + tanim : YeniSistemDurumu);
}

// Restores the construction defaults: call count 3, guarantee length 2 and quantity 1. It also
// forgets the opened system, so a later save inserts a new one.
void TfrmSistem::alanlariTemizle()
{
    for (int i = 0; i < clbKodSistem->count(); ++i)
        clbKodSistem->item(i)->setCheckState(Qt::Unchecked);
    edtSisAciklama->clear();
    edtSisBasTarSa->clear();
    edtSisCagriSayisi->setValue(3);
    gbGaranti->setChecked(false);
    edtGarantiBasTar->clear();
    edtGarantiSuresi->setValue(2);
    edtGarantiAciklama->clear();
    lcTeslimEden->clear();
    lcTeslimAlan->clear();
    cbMuadil->setChecked(false);
    cxDateEdit1->clear();
    m_urunler.clear();
    urunSatirlariniGoster();
    edtSisUrunMiktar->setValue(1);
    edtSisUrunSeriNo->clear();
    m_acikSistemId = 0;
    m_acikImza.clear();
    durumGoster();
}

void TfrmSistem::btnSisYeniClick()
{
    if (!girisBirakilsinMi(YeniSorusu))
        return;
    alanlariTemizle();
}

// Refills the display table from m_urunler and keeps the focus near where it was. With focus on
// row 3 and three lines left (rows 0 to 2), focus moves to row 2. With no lines it becomes -1.
void TfrmSistem::urunSatirlariniGoster()
{
    const int odak = grSisUrun->currentRow();
    m_urunSatirlari->close();
    m_urunSatirlari->open();
    for (const UrunSatiri &satir : m_urunler)
        m_urunSatirlari->append({{QStringLiteral("URUN_ID"), satir.urunId},
                                 {QStringLiteral("URUN_ADI"), satir.urunAdi},
                                 {QStringLiteral("MIKTAR"), QVariant::fromValue(satir.miktar)},
                                 {QStringLiteral("SERI_NO"), satir.seriNo}});
    grSisUrun->view()->resizeColumnsToContents();
    grSisUrun->setCurrentRow(qMin(odak, int(m_urunler.size()) - 1));
}

// Takes the focused stock product. Checks run in order: a product is focused, the quantity text is
// not empty, the text parses, the value is above 0, the edit raises no refusal. A quantity that
// parses but is refused is rejected only after the zero check.
void TfrmSistem::btnSisUrunEkleClick()
{
    DataSet &urunler = DmGenel->qryUrunStokta;
    if (!urunler.isActive() || urunler.isEmpty() || urunler.recordIndex() < 0) {
        SetMesajGoster(UrunSecilmediMesaji);
        return;
    }
    // The text as typed decides: a refused paste or a number still being typed is no quantity.
    const QString metin = edtSisUrunMiktar->text();
    if (!dolu(metin)) {
        SetMesajGoster(MiktarEksikMesaji);
        return;
    }
    const QString red = edtSisUrunMiktar->refusal(metin);
    const std::optional<Currency> miktar = edtSisUrunMiktar->parse(metin);
    if (!miktar) {
        // When the edit gives no reason of its own, InputNotice::notANumber explains why the text
        // is not a number.
        SetMesajGoster(MiktarGecersizMesaji + (red.isEmpty() ? InputNotice::notANumber(metin) : red));
        return;
    }
    if (*miktar <= Currency()) {
        SetMesajGoster(MiktarSifirMesaji);
        return;
    }
    if (!red.isEmpty()) {
        SetMesajGoster(MiktarGecersizMesaji + red);
        return;
    }
    UrunSatiri satir;
    satir.urunId = urunler.fieldByName(QStringLiteral("ID")).asInteger();
    satir.urunAdi = urunler.fieldByName(QStringLiteral("URUN_ADI")).asString();
    satir.miktar = *miktar;
    satir.seriNo = edtSisUrunSeriNo->text().trimmed();
    // A serial number names one piece: the same one twice is a slip.
    for (const UrunSatiri &var : m_urunler) {
        if (dolu(satir.seriNo) && var.urunId == satir.urunId &&
            var.seriNo.compare(satir.seriNo, Qt::CaseInsensitive) == 0) {
            SetMesajGoster(AyniSeriMesaji);
            return;
        }
    }
    m_urunler << satir;
    urunSatirlariniGoster();
    // The new line is focused, and the quantity and serial number reset for the next pick.
    grSisUrun->setCurrentRow(int(m_urunler.size()) - 1);
    edtSisUrunMiktar->setValue(1);
    edtSisUrunSeriNo->clear();
}

void TfrmSistem::btnSisUrunCikarClick()
{
    // The grid row index equals the index in m_urunler, because urunSatirlariniGoster appends the
    // lines in list order.
    const int satir = grSisUrun->currentRow();
    if (satir < 0 || satir >= m_urunler.size()) {
        SetMesajGoster(CikarilacakYokMesaji);
        return;
    }
    m_urunler.removeAt(satir);
    urunSatirlariniGoster();
}

// Opens the double-clicked system of the institution list. Reopening the already open system with
// no changes does nothing, and any unsaved entries must be given up through AcmaSorusu first.
void TfrmSistem::grSisKurumSistemDblClick(int row)
{
    if (!m_kurumSistem->isActive() || row < 0 || row >= m_kurumSistem->recordCount())
        return;
    m_kurumSistem->moveTo(row);
    const qint32 id = m_kurumSistem->fieldByName(QStringLiteral("ID")).asInteger();
    if (id == m_acikSistemId && !kaydedilmemisGirisVar())
        return;
    if (!girisBirakilsinMi(AcmaSorusu))
        return;
    sistemAc(id);
}

// Reads the system, its types, guarantee and products into local datasets, then fills the entries.
// Returns false without touching the entries when a read fails, and false after reloading the list
// when the system is gone. A read error leaves what was typed in place.
bool TfrmSistem::sistemAc(qint32 id)
{
    DataSet sistem, turler, garanti, urunler;
    try {
        for (auto [sorgu, sql] :
             {std::pair{&sistem, SistemOkuSql}, std::pair{&turler, SistemTurleriSql},
              std::pair{&garanti, SistemGarantiSql}, std::pair{&urunler, SistemUrunleriSql}}) {
            sorgu->setConnection(&DmGenel->con);
            sorgu->setSql(sql);
            sorgu->setParam(QStringLiteral("ID"), id);
            sorgu->open();
        }
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Sistem Okunamadı!"));
        return false;
    }
    if (sistem.isEmpty()) {
        SetMesajGoster(SistemBulunamadi);
        kurumSistemleriniYukle();
        return false;
    }

    // Clearing first empties the product lines and resets every entry, so fields absent from the
    // stored row show their defaults. It also sets m_acikSistemId to 0, which is restored further
    // down.
    alanlariTemizle();
    QSet<qint32> isaretli;
    const int turAlani = turler.fieldIndex(QStringLiteral("KOD_SISTEM_ID"));
    for (int row = 0; row < turler.recordCount(); ++row)
        isaretli.insert(turler.valueAt(row, turAlani).toInt());
    // Types stored for the system but missing from the list are not shown and are left in place by
    // a later save, which deletes only the types the list offers.
    for (int i = 0; i < clbKodSistem->count(); ++i) {
        QListWidgetItem *item = clbKodSistem->item(i);
        item->setCheckState(isaretli.contains(item->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                : Qt::Unchecked);
    }
    const auto tarih = [](DataSet &sorgu, const char *alan) {
        const QVariant value = sorgu.fieldByName(QLatin1String(alan)).value();
        return value.isValid() && !value.isNull() ? value.toDate() : QDate();
    };
    const auto anahtar = [](DataSet &sorgu, const char *alan) {
        const QVariant value = sorgu.fieldByName(QLatin1String(alan)).value();
        return value.isValid() && !value.isNull() ? value : QVariant();
    };
    edtSisBasTarSa->setDate(tarih(sistem, "BAS_TARIH"));
    cxDateEdit1->setDate(tarih(sistem, "BIT_TARIH"));
    const QVariant cagri = anahtar(sistem, "CAGRI_SAYISI");
    // A NULL call count leaves the spin edit empty rather than showing the default 3.
    edtSisCagriSayisi->setValue(cagri.isValid() ? std::optional<qint64>(cagri.toLongLong()) : std::nullopt);
    edtSisAciklama->setPlainText(sistem.fieldByName(QStringLiteral("ACIKLAMA")).asString());
    const QVariant teslimEden = anahtar(sistem, "TESLIM_EDEN_ID");
    const QVariant teslimAlan = anahtar(sistem, "TESLIM_ALAN_ID");
    // A NULL staff key leaves the lookup cleared by alanlariTemizle.
    if (teslimEden.isValid())
        lcTeslimEden->setEditValue(teslimEden);
    if (teslimAlan.isValid())
        lcTeslimAlan->setEditValue(teslimAlan);
    cbMuadil->setChecked(sistem.fieldByName(QStringLiteral("FIRMA_TABELASI")).asInteger() == 1);
    // With no guarantee row the group stays unchecked, and its entries keep the defaults.
    if (!garanti.isEmpty()) {
        gbGaranti->setChecked(true);
        edtGarantiBasTar->setDate(tarih(garanti, "GARANTI_BAS_TARIH"));
        const QVariant sure = anahtar(garanti, "GARANTI_SURESI");
        edtGarantiSuresi->setValue(sure.isValid() ? std::optional<qint64>(sure.toLongLong()) : std::nullopt);
        edtGarantiAciklama->setPlainText(garanti.fieldByName(QStringLiteral("ACIKLAMA")).asString());
    }
    const auto urunDegeri = [&urunler](int row, const char *alan) {
        return urunler.valueAt(row, urunler.fieldIndex(QLatin1String(alan)));
    };
    for (int row = 0; row < urunler.recordCount(); ++row) {
        UrunSatiri satir;
        satir.urunId = urunDegeri(row, "URUN_ID").toInt();
        satir.urunAdi = urunDegeri(row, "URUN_ADI").toString();
        satir.miktar = miktarDegeri(urunDegeri(row, "MIKTAR"));
        satir.seriNo = urunDegeri(row, "SERI_NO").toString();
        m_urunler << satir;
    }
    urunSatirlariniGoster();

    // The opened state and its signature are set last, after every entry is filled, so the
    // just-loaded system compares as unchanged.
    m_acikSistemId = id;
    m_acikKurumId = sistem.fieldByName(QStringLiteral("KURUM_ID")).asInteger();
    m_acikKurumAdi = sistem.fieldByName(QStringLiteral("KURUM_AD")).asString();
    m_acikImza = girisImzasi();
    // The status shows the system's TANIM when the list holds its row, otherwise its bare ID.
    const int satir = m_kurumSistem->isActive() ? m_kurumSistem->find(QStringLiteral("ID"), id) : -1;
    durumGoster(
        satir >= 0
            ? m_kurumSistem->valueAt(satir, m_kurumSistem->fieldIndex(QStringLiteral("TANIM"))).toString()
            : QString::number(id));
    return true;
}

// Reopens the institution's systems for the tree's current institution and focuses the previously
// focused ID again if it is still listed. With no institution chosen the list is left closed and
// empty.
void TfrmSistem::kurumSistemleriniYukle()
{
    const QVariant secili = m_kurumSistem->isActive() && !m_kurumSistem->isEmpty()
                                ? m_kurumSistem->fieldByName(QStringLiteral("ID")).value()
                                : QVariant();
    const qint32 kurumId = seciliKurumId();
    try {
        m_kurumSistem->close();
        if (kurumId == 0)
            return;
        m_kurumSistem->setParam(QStringLiteral("KURUM_ID"), kurumId);
        m_kurumSistem->open();
        if (secili.isValid())
            m_kurumSistem->locate(QStringLiteral("ID"), secili);
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Kurumun Sistemleri Okunamadı!"));
    }
}

// Deletes the focused row of the institution's system list, which need not be the opened system.
// Deletion is refused while any invoice refers to the system.
void TfrmSistem::AdvGlowButton1Click()
{
    DataSet &sistemler = *m_kurumSistem;
    if (!sistemler.isActive() || sistemler.isEmpty()) {
        SetMesajGoster(SilinecekYokMesaji);
        return;
    }
    const qint32 id = sistemler.fieldByName(QStringLiteral("ID")).asInteger();
    const QString engel = GetSilmeEngeli(
        QStringLiteral("sistem"), id, {{"SELECT COUNT(*) FROM FATURA WHERE SISTEM_ID = ?", "%1 faturası"}});
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    // Named by its institution, types and date: an institution may have several systems, and
    // its name alone would read as deleting the institution.
    frmAna->SetVeyKayitSil(QStringLiteral("Sistem"), QStringLiteral("TANIM"), SistemSilSql, id, &sistemler,
                           SistemBagliSilSql);
    // SetVeyKayitSil may end without deleting; the system counts as deleted only when its ID is no
    // longer found in the list.
    const bool silindi = sistemler.find(QStringLiteral("ID"), id) < 0;
    if (m_sonSistemId == id && silindi)
        m_sonSistemId = 0;
    // The entries of a deleted open system stay, as a new system that may be saved again.
    if (m_acikSistemId == id && silindi) {
        m_acikSistemId = 0;
        m_acikImza.clear();
        durumGoster();
    }
}
