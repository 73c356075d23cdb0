/*
 * Product entry view: it builds the form, binds its look-ups to the code data sets once, and
 * writes the entries into the single row of qryUrun. Features are picked from a catalogue filtered
 * by the chosen group and by typed name into a list that keeps each feature's ID. A save posts the
 * product row first and then replaces the product's features and photo in one transaction; if that
 * step fails, a new product is deleted again. m_acikUrunId separates editing an opened product
 * from entering a new one, and a snapshot of the entries taken on opening tells whether anything
 * is unsaved. The "+" buttons record the highest existing ID before switching views, so that the
 * next showEvent can choose the row added meanwhile.
 */
#include "uFrmUrun.h"

#include "app/uAna.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "common/uTamEkran.h"
#include "controls/data/TurkishText.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlStatement.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "products/uKodTablolari.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Statement heads and texts of the view.
const QString UrunSql = QStringLiteral("SELECT * FROM URUN WHERE ID = :ID");
// Completed in ekleriKaydet as head + product id + UrunOzellikKaynakSql + keys + ")"; e.g. id 42
// with keys 3 and 7 gives "... SELECT 42, ID FROM KOD_OZELLIK WHERE ID IN (3,7)", one row per key
// still present in KOD_OZELLIK.
const QString UrunOzellikEkleSql =
    QStringLiteral("INSERT INTO URUN_OZELLIK (URUN_ID, OZELLIK_ID)\r\nSELECT ");
const QString UrunOzellikKaynakSql = QStringLiteral(", ID FROM KOD_OZELLIK WHERE ID IN (");
// Completed by appending the id's text; it takes back a new product in btnKaydetUrunClick and is
// handed to the delete command in btnSilUrunClick.
const QString UrunSilSql = QStringLiteral("DELETE FROM URUN WHERE ID =");
// The product's own rows, deleted with it.
const QStringList UrunBagliSilmeler = {QStringLiteral("DELETE FROM URUN_OZELLIK WHERE URUN_ID ="),
                                       QStringLiteral("DELETE FROM DOSYALAR WHERE URUN_ID =")};
// urunAc reads the two columns by position (0 = ID, 1 = AD), so the order of the select list
// matters.
const QString UrunOzellikleriSql =
    QStringLiteral("SELECT KOD_OZELLIK.ID, KOD_OZELLIK.AD FROM URUN_OZELLIK\r\n"
                   "INNER JOIN KOD_OZELLIK ON (URUN_OZELLIK.OZELLIK_ID = KOD_OZELLIK.ID)\r\n"
                   "WHERE URUN_OZELLIK.URUN_ID = :ID ORDER BY KOD_OZELLIK.ID");
// Only the newest photo is shown; ekleriKaydet deletes all of a product's DOSYALAR rows before
// adding one.
const QString UrunFotoSql =
    QStringLiteral("SELECT FIRST 1 DOSYA, AD FROM DOSYALAR WHERE URUN_ID = :ID ORDER BY ID DESC");
// Databases made before installations listed their products have no such table.
const QString SistemUrunTablosuSql =
    QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SISTEM_URUN'");
// Positional parameter, bound through the list given to scalar in urunAc.
const QString GrupUstuSql = QStringLiteral("SELECT PARENT_ID FROM KOD_URUN_GRUBU WHERE ID = ?");
const QString UrunFotoEkleSql =
    QStringLiteral("INSERT INTO DOSYALAR(URUN_ID, DOSYA, AD, BOYUT) VALUES (?, ?, ?, ?)");
// Used by qryUrun to give appended rows their ID, which btnKaydetUrunClick reads after post.
const QString UrunIdUreteci = QStringLiteral("URUN_ID_GEN");

// Group key appended to make e.g. "URUN_GRUP_ID = 5"; edtOzellikPropertiesChange may add a name
// condition after it.
const QString GrupFiltresi = QStringLiteral("URUN_GRUP_ID = ");
const QString AdBenzer = QStringLiteral("AD LIKE ");
// Declares the backslash as the escape character, the same one likeDeseni puts before %, _ and
// itself.
const QString KacisKarakteri = QStringLiteral(" ESCAPE '\\'");

// The three "not saved" texts below are chosen in btnKaydetUrunClick by whether the product was
// being edited and whether a new row could be taken back.
const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");
const QString UrunEksikMesaji = QStringLiteral("Ürün Adı ve Ürün Grubu Alanları Dolu Olmalıdır.");
const QString OzellikKaydedilemedi =
    QStringLiteral("Ürünün özellikleri ve fotoğrafı kaydedilemediği için ürün de kaydedilmedi.");
const QString OzellikKaydedilemediUrunKaldi =
    QStringLiteral("Ürün kaydedildi; ancak özellikleri ve fotoğrafı kaydedilemedi. Özellikleri ürün "
                   "listesinden kontrol ediniz.");
const QString UrunKayitBasligi = QStringLiteral("Ürün Kayıt İşlemi");
const QString UrunKaydedildi = QStringLiteral(" Ürünü Kaydedildi");
const QString UrunAcilamadi = QStringLiteral("Ürün Açılamadı!");
const QString UrunBulunamadi =
    QStringLiteral(" ürünü bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir.");
const QString OzellikKaydedilemediDegisiklikKaldi = QStringLiteral(
    "Ürün bilgileri kaydedildi; ancak özellikleri ve fotoğrafı kaydedilemedi. Girişler ekranda duruyor, "
    "yeniden kaydedebilirsiniz.");
const QString YeniUrunMetni = QStringLiteral("Yeni Ürün");
const QString DuzenlenenUrunMetni = QStringLiteral("Kayıtlı Ürün: %1");
const QString OzellikEklemeBasligi = QStringLiteral("Özellik Ekleme");
const QString OzellikZatenVar = QStringLiteral("Seçmiş olduğunuz özellik daha önceden eklenmiştir!");
const QString OzellikCikarmaBasligi = QStringLiteral("Ürün Özellik Çıkarma");
const QString OzellikCikarildi = QStringLiteral(" özelliği çıkarıldı!");
// %1 is filled with the currency code; the part before ';' formats positive amounts and the part
// after it negative ones, e.g. arg("USD") gives ",0.00 USD;-,0.00 USD".
const QString FiyatBicimi = QStringLiteral(",0.00 %1;-,0.00 %1");

// Wraps product and feature names in the messages.
const QChar Tirnak = QLatin1Char('"');

// The currencies in the order of their codes 1, 2 and 3.
const QStringList ParaBirimleri = {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR")};

// A group box with an object name, so it can be found by that name like the other controls.
QGroupBox *grup(const char *name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// A button with an object name, caption and tool tip; most "+" and arrow buttons are made through
// it.
QPushButton *dugme(const char *name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = yeni<QPushButton>(name, parent);
    button->setText(caption);
    button->setToolTip(hint);
    return button;
}

// A look-up showing AD of a code list.
void adListesi(LookupComboBox *lookup, DataSet *list)
{
    // Rows are keyed by ID and only AD is listed, so editValue() gives the ID of the chosen row.
    lookup->setListSource(list);
    lookup->setKeyField(QStringLiteral("ID"));
    lookup->setListFields({QStringLiteral("AD")});
}

// A typed text searched for literally: LIKE's own characters are escaped.
QString likeDeseni(QString text)
{
    // The backslash is doubled first; done last, it would also double the backslashes just put
    // before % and _. Example: 10%_a becomes 10\%\_a, then %10\%\_a% before SqlMetni.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return SqlMetni(QLatin1Char('%') + text + QLatin1Char('%'));
}

// A chosen key, or null.
QVariant secilen(const LookupComboBox *lookup)
{
    // currentIndex -1 means nothing chosen; the null then goes to the database as null and into
    // girisOzeti as an empty string.
    return lookup->currentIndex() >= 0 ? lookup->editValue() : QVariant();
}

QVariant fiyat(const CurrencyEdit *editor)
{
    // An empty editor gives null, so the column is stored empty rather than as zero.
    const std::optional<Currency> value = editor->currency();
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

TfrmUrunKayit::TfrmUrunKayit(QWidget *parent) : QWidget(parent)
{
    // The editors must exist before alanSinirlariniKur pairs them with their columns.
    setObjectName(QStringLiteral("frmUrunKayit"));
    arayuzKur();
    alanSinirlariniKur();

    qryUrun.setObjectName(QStringLiteral("qryUrun"));
    qryUrun.setSql(UrunSql);
    // -1 is the same value yeniUrunModu sets back, marking that no product is open.
    qryUrun.setParam(QStringLiteral("ID"), -1);
    qryUrun.setKeyField(QStringLiteral("ID"));
    qryUrun.setKeyGenerator(UrunIdUreteci);
    // kaydiTamam checks the row before each post of qryUrun.
    qryUrun.setBeforePost([this] { return kaydiTamam(); });

    connect(edtUrunGrubu, &LookupComboBox::editValueChanged, this,
            &TfrmUrunKayit::edtUrunGrubuPropertiesEditValueChanged);
    connect(edtMarka, &LookupComboBox::editValueChanged, this,
            &TfrmUrunKayit::edtMarkaPropertiesEditValueChanged);
    // activated is sent only on the user's choice, not on setCurrentIndex; urunAc therefore calls
    // this handler itself after setting the currency.
    connect(cmbParaBirimi, &QComboBox::activated, this, &TfrmUrunKayit::cmbParaBirimiPropertiesCloseUp);
    connect(edtOzellik, &QLineEdit::textChanged, this, &TfrmUrunKayit::edtOzellikPropertiesChange);
    connect(edtOzellik, &ButtonEdit::buttonClicked, this, &TfrmUrunKayit::edtOzellikPropertiesButtonClick);
    connect(tvOzellik, &DataTree::rowDoubleClicked, this, &TfrmUrunKayit::tvOzellikDblClick);
    connect(btnKaydetOzellik, &QPushButton::clicked, this, &TfrmUrunKayit::btnKaydetOzellikClick);
    connect(btnSilOzellik, &QPushButton::clicked, this, &TfrmUrunKayit::btnSilOzellikClick);
    connect(btnUrunGrubuEkle, &QPushButton::clicked, this, &TfrmUrunKayit::btnUrunGrubuEkleClick);
    connect(btnUrunGrubuEkleAlt, &QPushButton::clicked, this, &TfrmUrunKayit::btnUrunGrubuEkleAltClick);
    connect(cxButton1, &QPushButton::clicked, this, &TfrmUrunKayit::cxButton1Click);
    connect(btnKaydetFoto, &QPushButton::clicked, this, &TfrmUrunKayit::btnKaydetFotoClick);
    connect(btnSilFoto, &QPushButton::clicked, this, &TfrmUrunKayit::btnSilFotoClick);
    connect(imgUrun, &PictureView::doubleClicked, this, &TfrmUrunKayit::imgUrunDblClick);
    connect(btnKaydetUrun, &QPushButton::clicked, this, &TfrmUrunKayit::btnKaydetUrunClick);
    connect(btnYeniUrun, &QPushButton::clicked, this, &TfrmUrunKayit::btnYeniUrunClick);
    connect(btnSilUrun, &QPushButton::clicked, this, &TfrmUrunKayit::btnSilUrunClick);
}

TfrmUrunKayit::~TfrmUrunKayit() = default;

// Lays out two columns stretched 3:2: product data, warranty, prices and notes on the left,
// features and the record buttons on the right.
void TfrmUrunKayit::arayuzKur()
{
    // On a low screen the entries scroll; the main window never grows past the screen.
    auto *kaydirma = yeni<QScrollArea>("sclUrun", this);
    // The content widget follows the scroll area's width, so only height scrolls.
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->addWidget(kaydirma);
    auto *icerik = new QWidget(kaydirma);
    icerik->setObjectName(QStringLiteral("pnlUrun"));
    auto *ana = new QHBoxLayout(icerik);
    ana->setContentsMargins(4, 4, 4, 4);

    auto *sol = new QVBoxLayout;
    ana->addLayout(sol, 3);

    // Product, group, brand and supplier.
    QGroupBox *gbUrun = grup("gbUrun", QStringLiteral("Ürün Bilgileri"), this);
    auto *form = new QGridLayout(gbUrun);
    int satir = 0;
    // Captures satir by reference: each call fills one row (label, editor, optional button in
    // column 2) and moves to the next.
    auto ekle = [&](const QString &caption, QWidget *editor, QWidget *yan = nullptr) {
        form->addWidget(new QLabel(caption, gbUrun), satir, 0);
        form->addWidget(editor, satir, 1);
        if (yan)
            form->addWidget(yan, satir, 2);
        ++satir;
    };
    edtUrunAdi = yeni<TextEdit>("edtUrunAdi", gbUrun);
    edtUrunGrubu = yeni<LookupComboBox>("edtUrunGrubu", gbUrun);
    edtUrunGrubuAlt = yeni<LookupComboBox>("edtUrunGrubuAlt", gbUrun);
    btnUrunGrubuEkle =
        dugme("btnUrunGrubuEkle", QStringLiteral("+"), QStringLiteral("Ürün Grubu Tanımla"), gbUrun);
    btnUrunGrubuEkleAlt =
        dugme("btnUrunGrubuEkleAlt", QStringLiteral("+"), QStringLiteral("Ürün Alt Grubu Tanımla"), gbUrun);
    edtMarka = yeni<LookupComboBox>("edtMarka", gbUrun);
    cxLookupComboBox1 = yeni<LookupComboBox>("cxLookupComboBox1", gbUrun);
    cxButton1 = dugme("cxButton1", QStringLiteral("+"), QStringLiteral("Model Tanımla"), gbUrun);
    cxTextEdit2 = yeni<TextEdit>("cxTextEdit2", gbUrun);
    edtBarkodNo = yeni<TextEdit>("edtBarkodNo", gbUrun);
    // Digits only; kept as text so that a bar code's leading zeros survive.
    edtBarkodNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtBarkodNo));
    edtSeriNo = yeni<TextEdit>("edtSeriNo", gbUrun);
    edtTedFirmaAdi = yeni<LookupComboBox>("edtTedFirmaAdi", gbUrun);
    edtTedFirmaKodu = yeni<TextEdit>("edtTedFirmaKodu", gbUrun);
    edtAlisTarihi = yeni<DateEdit>("edtAlisTarihi", gbUrun);
    ekle(QStringLiteral("Ürün Adı"), edtUrunAdi);
    ekle(QStringLiteral("Ürün Grubu"), edtUrunGrubu, btnUrunGrubuEkle);
    ekle(QStringLiteral("Ürün Alt Grubu"), edtUrunGrubuAlt, btnUrunGrubuEkleAlt);
    ekle(QStringLiteral("Marka"), edtMarka);
    ekle(QStringLiteral("Model"), cxLookupComboBox1, cxButton1);
    ekle(QStringLiteral("Ürün Kodu"), cxTextEdit2);
    ekle(QStringLiteral("Barkod No"), edtBarkodNo);
    ekle(QStringLiteral("Seri No"), edtSeriNo);
    ekle(QStringLiteral("Tedarikçi Firma Adı"), edtTedFirmaAdi);
    ekle(QStringLiteral("Tedarikçi Firma Kodu"), edtTedFirmaKodu);
    ekle(QStringLiteral("Alış Tarihi"), edtAlisTarihi);
    form->setColumnStretch(1, 1);
    sol->addWidget(gbUrun);

    // Unchecked at start; its check decides whether satiraYaz writes the warranty date and
    // duration and whether the save checks the warranty date.
    gbGaranti = yeni<CheckGroupBox>("gbGaranti", this);
    gbGaranti->setTitle(QStringLiteral("Garantisi var"));
    gbGaranti->setCheckable(true);
    gbGaranti->setChecked(false);
    auto *garanti = new QGridLayout(gbGaranti);
    edtGarantiTarihi = yeni<DateEdit>("edtGarantiTarihi", gbGaranti);
    edtGarantiSuresi = yeni<SpinEdit>("edtGarantiSuresi", gbGaranti);
    edtGarantiSuresi->setRange(0, 99);
    // Two years is the default here, in girisleriTemizle and in urunAc when the stored duration is
    // null.
    edtGarantiSuresi->setValue(2);
    garanti->addWidget(new QLabel(QStringLiteral("Garanti Başlangıç Tarihi"), gbGaranti), 0, 0);
    garanti->addWidget(edtGarantiTarihi, 0, 1);
    garanti->addWidget(new QLabel(QStringLiteral("Garanti Süresi"), gbGaranti), 1, 0);
    garanti->addWidget(edtGarantiSuresi, 1, 1);
    garanti->addWidget(new QLabel(QStringLiteral("Yıl"), gbGaranti), 1, 2);
    sol->addWidget(gbGaranti);

    gbUrunFiyat = grup("gbUrunFiyat", QStringLiteral("Ürün Fiyat Bilgileri"), this);
    auto *fiyatlar = new QGridLayout(gbUrunFiyat);
    // Every price editor starts in the format of the first currency, TL, matching cmbParaBirimi's
    // start index 0.
    auto paraEditoru = [this](const char *name) {
        auto *editor = yeni<CurrencyEdit>(name, gbUrunFiyat);
        editor->setDecimals(2);
        editor->setGrouping(true);
        editor->setDisplayFormat(FiyatBicimi.arg(ParaBirimleri.first()));
        return editor;
    };
    edtFiyatSatis = paraEditoru("edtFiyatSatis");
    edtFiyatAlis = paraEditoru("edtFiyatAlis");
    edtFiyatBakim = paraEditoru("edtFiyatBakim");
    cbMuadil = yeni<CheckBox>("cbMuadil", gbUrunFiyat);
    cbMuadil->setText(QStringLiteral("Bakım Bedeli vardır"));
    cmbParaBirimi = yeni<QComboBox>("cmbParaBirimi", gbUrunFiyat);
    cmbParaBirimi->addItems(ParaBirimleri);
    cmbParaBirimi->setMaxVisibleItems(4);
    // The prices start in the TL form: the currency they are stored with says the same.
    cmbParaBirimi->setCurrentIndex(0);
    fiyatlar->addWidget(new QLabel(QStringLiteral("Satış Fiyatı"), gbUrunFiyat), 0, 0);
    fiyatlar->addWidget(edtFiyatSatis, 0, 1);
    fiyatlar->addWidget(new QLabel(QStringLiteral("Para Birimi"), gbUrunFiyat), 0, 2);
    fiyatlar->addWidget(cmbParaBirimi, 0, 3);
    fiyatlar->addWidget(new QLabel(QStringLiteral("Alış Fiyatı"), gbUrunFiyat), 1, 0);
    fiyatlar->addWidget(edtFiyatAlis, 1, 1);
    fiyatlar->addWidget(new QLabel(QStringLiteral("Bakım Fiyatı"), gbUrunFiyat), 2, 0);
    fiyatlar->addWidget(edtFiyatBakim, 2, 1);
    fiyatlar->addWidget(cbMuadil, 2, 2, 1, 2);
    sol->addWidget(gbUrunFiyat);

    gbDiger = grup("gbDiger", QString(), this);
    auto *diger = new QGridLayout(gbDiger);
    edtAciklama = yeni<MemoEdit>("edtAciklama", gbDiger);
    imgUrun = yeni<PictureView>("imgUrun", gbDiger);
    imgUrun->setAutoFillBackground(true);
    // With autoFillBackground the Window colour fills the picture area, so its size shows even
    // with no photo.
    QPalette renk = imgUrun->palette();
    renk.setColor(QPalette::Window, QColor(242, 248, 255));
    imgUrun->setPalette(renk);
    imgUrun->setMinimumSize(160, 120);
    btnKaydetFoto = dugme("btnKaydetFoto", QStringLiteral("Ekle"), QStringLiteral("Fotoğraf Ekle"), gbDiger);
    btnSilFoto = dugme("btnSilFoto", QStringLiteral("Sil"), QStringLiteral("Fotoğraf Sil"), gbDiger);
    diger->addWidget(new QLabel(QStringLiteral("Açıklama"), gbDiger), 0, 0);
    diger->addWidget(edtAciklama, 1, 0, 2, 1);
    diger->addWidget(imgUrun, 0, 1, 2, 2);
    diger->addWidget(btnKaydetFoto, 2, 1);
    diger->addWidget(btnSilFoto, 2, 2);
    diger->setColumnStretch(0, 2);
    diger->setColumnStretch(1, 1);
    // Stretch 1 gives spare height to the notes and photo box.
    sol->addWidget(gbDiger, 1);

    // Features: the catalogue of the chosen group and the product's own list.
    auto *sag = new QVBoxLayout;
    ana->addLayout(sag, 2);
    AdvGroupBox1 = grup("AdvGroupBox1", QStringLiteral("Özellikler"), this);
    auto *katalog = new QVBoxLayout(AdvGroupBox1);
    edtOzellik = yeni<ButtonEdit>("edtOzellik", AdvGroupBox1);
    edtOzellik->addButton(QStringLiteral("Sil"), {}, Qt::AlignLeft);
    edtOzellik->addButton(QStringLiteral("Ara"));
    edtOzellik->addButton(QStringLiteral("Aç"));
    // The buttons' indices are passed on unchanged by edtOzellikPropertiesButtonClick to the main
    // window.
    edtOzellik->setDefaultButton(1);
    tvOzellik = yeni<DataTree>("tvOzellik", AdvGroupBox1);
    // The catalogue is shown as a tree built from ID and PARENT_ID, with AD as the shown text;
    // rows with PARENT_ID -1 act as headings.
    tvOzellik->setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"),
                             QStringLiteral("Özellik"));
    tvOzellik->setSorted(true);
    katalog->addWidget(edtOzellik);
    katalog->addWidget(tvOzellik, 1);
    sag->addWidget(AdvGroupBox1, 3);

    auto *oklar = new QHBoxLayout;
    btnKaydetOzellik = dugme("btnKaydetOzellik", QStringLiteral("▼"), QStringLiteral("Özellik Ekle"), this);
    btnSilOzellik = dugme("btnSilOzellik", QStringLiteral("▲"), QStringLiteral("Özellik Çıkar"), this);
    oklar->addStretch();
    oklar->addWidget(btnKaydetOzellik);
    oklar->addWidget(btnSilOzellik);
    oklar->addStretch();
    sag->addLayout(oklar);

    AdvGroupBox2 = grup("AdvGroupBox2", QStringLiteral("Ürüne Ait Özellikler"), this);
    auto *liste = new QVBoxLayout(AdvGroupBox2);
    lbOzellik = yeni<QListWidget>("lbOzellik", AdvGroupBox2);
    liste->addWidget(lbOzellik);
    sag->addWidget(AdvGroupBox2, 2);

    lblUrunDurumu = yeni<QLabel>("lblUrunDurumu", this);
    lblUrunDurumu->setText(YeniUrunMetni);
    lblUrunDurumu->setWordWrap(true);
    sag->addWidget(lblUrunDurumu);
    auto *kayitDugmeleri = new QHBoxLayout;
    btnYeniUrun = dugme("btnYeniUrun", QStringLiteral("Yeni Ürün"),
                        QStringLiteral("Açık ürünü bırakıp yeni bir ürün girer"), this);
    btnSilUrun = dugme("btnSilUrun", QStringLiteral("Ürün Sil"), QStringLiteral("Açık ürünü siler"), this);
    // Enabled by urunAc and disabled again by yeniUrunModu, so it is usable only while a stored
    // product is open.
    btnSilUrun->setEnabled(false);
    btnKaydetUrun = dugme("btnKaydetUrun", QStringLiteral("Ürün Kayıt"),
                          QStringLiteral("Ürün,Fatura ve Garanti\nBilgilerini Kaydeder"), this);
    kayitDugmeleri->addWidget(btnYeniUrun);
    kayitDugmeleri->addWidget(btnSilUrun);
    kayitDugmeleri->addWidget(btnKaydetUrun, 1);
    sag->addLayout(kayitDugmeleri);
    // Set after the content is complete, so the scroll area takes its full size hint.
    kaydirma->setWidget(icerik);
}

// Pairs each editor with the URUN column it is saved to, and the feature search box with
// KOD_OZELLIK.AD, for SetAlanSiniri.
void TfrmUrunKayit::alanSinirlariniKur()
{
    const QString urun = QStringLiteral("URUN");
    SetAlanSiniri(edtUrunAdi, urun, QStringLiteral("URUN_ADI"));
    SetAlanSiniri(edtBarkodNo, urun, QStringLiteral("BARKOD"));
    SetAlanSiniri(edtSeriNo, urun, QStringLiteral("SERI_NO"));
    SetAlanSiniri(cxTextEdit2, urun, QStringLiteral("URUN_KODU"));
    SetAlanSiniri(edtTedFirmaKodu, urun, QStringLiteral("TEDARIKCI_KODU"));
    SetAlanSiniri(edtFiyatSatis, urun, QStringLiteral("FIYAT_SATIS"));
    SetAlanSiniri(edtFiyatAlis, urun, QStringLiteral("FIYAT_ALIS"));
    SetAlanSiniri(edtFiyatBakim, urun, QStringLiteral("FIYAT_BAKIM"));
    SetAlanSiniri(edtOzellik, QStringLiteral("KOD_OZELLIK"), QStringLiteral("AD"));
}

void TfrmUrunKayit::VeriModulleriniBagla()
{
    // m_bagli is set only once both data modules exist, so an early call does nothing and a later
    // save or open does the binding.
    if (m_bagli || !DmKod || !DmGenel)
        return;
    m_bagli = true;
    qryUrun.setConnection(&DmGenel->con);
    adListesi(edtUrunGrubu, &DmKod->qryUrunGrubu);
    adListesi(edtUrunGrubuAlt, &DmKod->qryUrunGrubuAlt);
    adListesi(edtMarka, &DmKod->qryMarka);
    adListesi(cxLookupComboBox1, &DmKod->qryModel);
    // Brands and models are looked for by name: in the order of the Turkish alphabet.
    edtMarka->setSorted(true);
    cxLookupComboBox1->setSorted(true);
    // The supplier list shows two columns (name and address) but is keyed by ID like the others.
    edtTedFirmaAdi->setListSource(&DmKod->qryTedarikciFirma);
    edtTedFirmaAdi->setKeyField(QStringLiteral("ID"));
    edtTedFirmaAdi->setListColumns({{QStringLiteral("AD"), QStringLiteral("Firma Adı")},
                                    {QStringLiteral("ADRESI"), QStringLiteral("Adresi")}});
    // The tree is bound to dsKodOzellik, while the filters in this view are set on qryKodOzellik.
    tvOzellik->setDataSource(&DmKod->dsKodOzellik);
}

// A group choice reopens the sub-group list with that group as PARENT_ID and limits the feature
// catalogue to the group.
void TfrmUrunKayit::edtUrunGrubuPropertiesEditValueChanged()
{
    if (edtUrunGrubu->currentIndex() < 0)
        return;
    // The key is used as text, both as parameter and inside the filter; e.g. key 5 gives the
    // filter "URUN_GRUP_ID = 5".
    const QString anahtar = edtUrunGrubu->editValue().toString();
    try {
        DmKod->qryUrunGrubuAlt.close();
        DmKod->qryUrunGrubuAlt.setParam(QStringLiteral("PARENT_ID"), anahtar);
        DmKod->qryUrunGrubuAlt.open();
        DmKod->qryKodOzellik.setFilter(GrupFiltresi + anahtar);
        // Kept so that a later name search can combine with the group condition instead of
        // replacing it.
        FOzellikFilitreKriteri = DmKod->qryKodOzellik.filter();
        DmKod->qryKodOzellik.setFiltered(true);
    } catch (const std::exception &hata) {
        SetHataGoster(hata);
    }
    // Runs even after an error, so whatever rows the tree holds are shown unfolded.
    tvOzellik->expandAll();
}

void TfrmUrunKayit::edtMarkaPropertiesEditValueChanged()
{
    if (edtMarka->currentIndex() < 0)
        return;
    try {
        // The model list is narrowed to the chosen brand; with no brand chosen it is left as it
        // was.
        SetAltListeYukle(edtMarka, &DmKod->qryModel);
    } catch (const std::exception &hata) {
        SetHataGoster(hata);
    }
}

// Changes only the shown currency of the three prices; the stored code follows from
// cmbParaBirimi's index in satiraYaz, not from this format.
void TfrmUrunKayit::cmbParaBirimiPropertiesCloseUp()
{
    if (cmbParaBirimi->currentIndex() < 0)
        return;
    const QString bicim = FiyatBicimi.arg(cmbParaBirimi->currentText());
    // Only direct children of gbUrunFiyat are reached; the three price editors are laid out in
    // that box.
    for (CurrencyEdit *editor :
         gbUrunFiyat->findChildren<CurrencyEdit *>(QString(), Qt::FindDirectChildrenOnly))
        editor->setDisplayFormat(bicim);
}

// Each change of the search text rebuilds the whole filter, e.g. group 5 and text vida give
// "URUN_GRUP_ID = 5and AD LIKE" plus the pattern for %vida% and the ESCAPE clause.
void TfrmUrunKayit::edtOzellikPropertiesChange()
{
    if (!DmKod)
        return;
    // An empty box gives the pattern %%, which leaves the group condition as the only narrowing.
    const QString desen = AdBenzer + likeDeseni(edtOzellik->text()) + KacisKarakteri;
    // The group's filter and the name's are written without a blank between them, as
    // the filter has always been kept; the evaluator reads the number and "and" apart.
    const QString filtre =
        FOzellikFilitreKriteri.isEmpty() ? desen : FOzellikFilitreKriteri + QStringLiteral("and ") + desen;
    try {
        DmKod->qryKodOzellik.setFilter(filtre);
        DmKod->qryKodOzellik.setFiltered(true);
    } catch (const std::exception &hata) {
        SetHataGoster(hata);
    }
    tvOzellik->expandAll();
}

void TfrmUrunKayit::edtOzellikPropertiesButtonClick(int buttonIndex)
{
    if (!DmKod)
        return;
    // The main window gets the box, the catalogue data set, the tree's view and the name field,
    // and handles the pressed button's index.
    frmAna->SetVeyButtonEditIslet(buttonIndex, edtOzellik, &DmKod->qryKodOzellik, tvOzellik->view(),
                                  QStringLiteral("AD"));
}

// Adds the catalogue's current row to the product's list; fieldByName reads the data set's current
// record, which is the row current in the tree.
void TfrmUrunKayit::tvOzellikDblClick()
{
    if (!DmKod || tvOzellik->currentDataSetRow() < 0)
        return;
    DataSet &katalog = DmKod->qryKodOzellik;
    // A heading is no feature of a product.
    if (katalog.fieldByName(QStringLiteral("PARENT_ID")).asInteger() == -1)
        return;
    // The shown text is taken from the tree rather than from AD, and duplicates are found by that
    // text, not by ID.
    const QString metin = tvOzellik->view()->currentIndex().data().toString();
    for (int i = 0; i < lbOzellik->count(); ++i) {
        if (TurkishText::equals(lbOzellik->item(i)->text(), metin, true)) {
            frmAna->VeyMsg->show(OzellikEklemeBasligi, OzellikZatenVar);
            return;
        }
    }
    auto *item = new QListWidgetItem(metin, lbOzellik);
    // The feature ID travels in UserRole; ekleriKaydet saves it and girisOzeti compares it.
    item->setData(Qt::UserRole, katalog.fieldByName(QStringLiteral("ID")).value());
}

void TfrmUrunKayit::btnKaydetOzellikClick()
{
    // The down arrow adds the same way as a double click on the catalogue.
    tvOzellikDblClick();
}

void TfrmUrunKayit::btnSilOzellikClick()
{
    QListWidgetItem *item = lbOzellik->currentItem();
    // A current item that is not selected is left alone, so the arrow removes only what is visibly
    // marked.
    if (!item || !item->isSelected())
        return;
    // The message is built before the item is deleted, as it needs its text; the database changes
    // only at the next save.
    frmAna->VeyMsg->show(OzellikCikarmaBasligi, Tirnak + item->text() + Tirnak + OzellikCikarildi);
    delete item;
}

void TfrmUrunKayit::btnUrunGrubuEkleClick()
{
    // The main window's own command: it selects the group page of the code tables view
    // and shows that view, where the group is defined. Back here, the new group is chosen.
    ekleBekle(Ekleme::Grup);
    frmAna->btnBarUrunGrubuTClick();
}

void TfrmUrunKayit::btnUrunGrubuEkleAltClick()
{
    // The highest ID is taken before the other view is shown, so anything added there has a larger
    // ID.
    ekleBekle(Ekleme::AltGrup);
    // Read before switching views, and passed on so the sub-group form starts under the same
    // group.
    const QVariant grup = secilen(edtUrunGrubu);
    frmAna->btnBarUrunAltGrubuTClick();
    // The sub-group goes under the group chosen here unless the user picks another.
    if (!grup.isNull() && frmAna->frmKodTablolari.kurulan())
        frmAna->frmKodTablolari->lcUrunGrubu->setEditValue(grup);
}

void TfrmUrunKayit::cxButton1Click()
{
    ekleBekle(Ekleme::Model);
    const QVariant marka = secilen(edtMarka);
    frmAna->btnBarModelTClick();
    if (!marka.isNull() && frmAna->frmKodTablolari.kurulan())
        frmAna->frmKodTablolari->lcMarka->setEditValue(marka);
}

// Records the table's highest ID and the kind of addition; bekleyenEklemeyiSec later looks for
// rows above it. Cleared first, so a failed query leaves no earlier pending choice.
void TfrmUrunKayit::ekleBekle(Ekleme ekleme)
{
    m_bekleyenEkleme = Ekleme::Yok;
    if (!DmGenel)
        return;
    const QString tablo =
        ekleme == Ekleme::Model ? QStringLiteral("KOD_MARKA_MODEL") : QStringLiteral("KOD_URUN_GRUBU");
    try {
        m_eklemeOncekiEnBuyuk =
            DmGenel->con.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ") + tablo).toLongLong();
        m_bekleyenEkleme = ekleme;
    } catch (const std::exception &) {
        // Without the mark the lists are still re-read on return; only the choosing is lost.
    }
}

void TfrmUrunKayit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, e.g. restoring a minimized window; only a
    // show by the program, as when returning from another view, re-reads the lists.
    if (!event->spontaneous())
        listeleriYenile();
}

void TfrmUrunKayit::listeleriYenile()
{
    if (!m_bagli || !DmKod)
        return;
    // Re-read in place: the chosen rows stay chosen where they still exist.
    try {
        // Only lists already open are refreshed; closed ones are opened by their users later.
        for (DataSet *liste :
             {&DmKod->qryUrunGrubu, &DmKod->qryUrunGrubuAlt, &DmKod->qryMarka, &DmKod->qryModel}) {
            if (liste->isActive())
                liste->refresh();
        }
    } catch (const std::exception &hata) {
        SetHataGoster(hata);
        // The pending addition stays set here, so the next show tries the re-read and the choosing
        // again.
        return;
    }
    bekleyenEklemeyiSec();
}

void TfrmUrunKayit::bekleyenEklemeyiSec()
{
    // Taken and cleared at once, so each recorded addition is chosen at most once, even if the
    // query below fails.
    const Ekleme ekleme = std::exchange(m_bekleyenEkleme, Ekleme::Yok);
    if (ekleme == Ekleme::Yok)
        return;
    const QString tablo =
        ekleme == Ekleme::Model ? QStringLiteral("KOD_MARKA_MODEL") : QStringLiteral("KOD_URUN_GRUBU");
    // Groups and sub-groups share KOD_URUN_GRUBU and are told apart by level: a group has
    // PARENT_ID -1, a sub-group or a model has a parent.
    const QString seviye =
        ekleme == Ekleme::Grup ? QStringLiteral("PARENT_ID = -1") : QStringLiteral("PARENT_ID <> -1");
    QVariant id;
    QVariant ust;
    try {
        DataSet yeniler;
        yeniler.setConnection(&DmGenel->con);
        // Only active rows count, and of several added the newest is chosen.
        yeniler.setSql(
            QStringLiteral("SELECT FIRST 1 ID, PARENT_ID FROM %1 WHERE ID > %2 AND AKTIF = 1 AND %3 "
                           "ORDER BY ID DESC")
                .arg(tablo, QString::number(m_eklemeOncekiEnBuyuk), seviye));
        yeniler.open();
        if (yeniler.isEmpty())
            return; // nothing was added: the lists stay as chosen
        id = yeniler.value(QStringLiteral("ID"));
        ust = yeniler.value(QStringLiteral("PARENT_ID"));
    } catch (const std::exception &hata) {
        SetHataGoster(hata);
        return;
    }
    LookupComboBox *ustListe = ekleme == Ekleme::Model ? edtMarka : edtUrunGrubu;
    LookupComboBox *altListe = ekleme == Ekleme::Model ? cxLookupComboBox1 : edtUrunGrubuAlt;
    if (ekleme == Ekleme::Grup) {
        // A new top-level group has no parent to adjust; its sub-group list follows from the
        // group's change handler.
        edtUrunGrubu->setEditValue(id);
        return;
    }
    // A child added under another parent brings that parent along.
    if (ustListe->editValue() != ust)
        ustListe->setEditValue(ust);
    // The parent is set before the child, as the child lists are the ones reloaded from a parent's
    // change handler.
    altListe->setEditValue(id);
}

void TfrmUrunKayit::btnKaydetFotoClick()
{
    // An unreadable file leaves the picture as it was, without a message.
    imgUrun->openWithDialog();
}

void TfrmUrunKayit::btnSilFotoClick()
{
    // Only the view is emptied; the stored photo goes at the next save, as ekleriKaydet first
    // deletes the product's DOSYALAR rows.
    imgUrun->clear();
    imgUrun->update();
}

void TfrmUrunKayit::imgUrunDblClick()
{
    SetTamEkranGoster(imgUrun);
}

// Checks the values already written to the row, so it depends on satiraYaz having run before post.
// A missing name or group shows one message and refuses the post.
bool TfrmUrunKayit::kaydiTamam()
{
    const bool adVar = dolu(qryUrun.fieldByName(QStringLiteral("URUN_ADI")).asString());
    const bool grupVar = !qryUrun.fieldByName(QStringLiteral("URUN_GRUP_ID")).isNull();
    if (adVar && grupVar)
        return true;
    SetMesajGoster(UrunEksikMesaji);
    return false;
}

// Copies the editors into the current row of qryUrun: blank texts become null after trimming,
// invalid dates null, unchosen look-ups null.
void TfrmUrunKayit::satiraYaz()
{
    auto yaz = [this](const char *alan, const QVariant &deger) {
        qryUrun.fieldByName(QLatin1String(alan)).setValue(deger);
    };
    auto metin = [](const QString &text) { return dolu(text) ? QVariant(text.trimmed()) : QVariant(); };
    auto tarih = [](const DateEdit *editor) {
        return editor->date().isValid() ? QVariant(editor->date()) : QVariant();
    };
    // The stored code is index + 1: TL is 1, USD 2, EUR 3.
    const int paraBirimi = cmbParaBirimi->currentIndex();
    const bool yeni = qryUrun.state() == DataSetState::Insert;
    yaz("URUN_ADI", metin(edtUrunAdi->text()));
    yaz("URUN_GRUP_ID", secilen(edtUrunGrubu));
    yaz("URUN_ALT_GRUP_ID", secilen(edtUrunGrubuAlt));
    yaz("URUN_KODU", metin(cxTextEdit2->text()));
    yaz("TEDARIKCI_KODU", metin(edtTedFirmaKodu->text()));
    yaz("ALIS_TARIHI", tarih(edtAlisTarihi));
    yaz("MARKA_ID", secilen(edtMarka));
    yaz("MODEL_ID", secilen(cxLookupComboBox1));
    yaz("BAYI_ID", secilen(edtTedFirmaAdi));
    yaz("SERI_NO", metin(edtSeriNo->text()));
    yaz("BARKOD", metin(edtBarkodNo->text()));
    yaz("FIYAT_ALIS", fiyat(edtFiyatAlis));
    yaz("FIYAT_SATIS", fiyat(edtFiyatSatis));
    yaz("FIYAT_BAKIM", fiyat(edtFiyatBakim));
    // A stored currency this list does not know is kept as it is.
    if (paraBirimi >= 0 || yeni)
        yaz("PARA_BIRIMI", paraBirimi >= 0 ? QVariant(paraBirimi + 1) : QVariant());
    yaz("BAKIM_BEDELI", cbMuadil->isChecked() ? 1 : 0);
    yaz("MUADILLI", muadilDegeri());
    const bool garanti = gbGaranti->isChecked();
    yaz("GARANTI", garanti ? 1 : 0);
    // With the warranty box unchecked, both warranty fields are cleared to null even if the
    // editors hold values.
    yaz("GARANTI_BASLANGIC", garanti ? tarih(edtGarantiTarihi) : QVariant());
    yaz("GARANTI_SURESI", garanti ? edtGarantiSuresi->variantValue() : QVariant());
    // Written only for new rows, so editing a product does not reset these flags.
    if (yeni) {
        // A product entered here is one the firm has: in stock, not a fixture, active.
        yaz("STOKTA", 1);
        yaz("DEMIRBAS", 0);
        yaz("AKTIF", 1);
    }
    yaz("ACIKLAMA", metin(edtAciklama->text()));
}

// Takes MUADILDIR from the group rows: the sub-group is asked first and the first chosen and found
// list decides; e.g. sub-group 0 under a group with 1 gives 0. With neither chosen, 0.
QVariant TfrmUrunKayit::muadilDegeri() const
{
    // Whether a product may be replaced by an equivalent is a property of its group.
    for (const LookupComboBox *liste : {static_cast<const LookupComboBox *>(edtUrunGrubuAlt),
                                        static_cast<const LookupComboBox *>(edtUrunGrubu)}) {
        // The row is looked up by ID in the list's own data set; a chosen value missing from it
        // counts as not chosen.
        const int satir = liste->currentIndex() >= 0
                              ? liste->listSource()->find(QStringLiteral("ID"), liste->editValue())
                              : -1;
        if (satir < 0)
            continue;
        DataSet *gruplar = liste->listSource();
        return gruplar->valueAt(satir, gruplar->fieldIndex(QStringLiteral("MUADILDIR"))).toInt() == 1 ? 1 : 0;
    }
    return 0;
}

// Returns the exception rather than throwing, so the caller can first take back a new product and
// then report the cause; a null pointer means success.
std::exception_ptr TfrmUrunKayit::ekleriKaydet(const QVariant &urunId)
{
    // Keys are gathered before the transaction so that only database work happens inside it.
    QStringList anahtarlar;
    for (int i = 0; i < lbOzellik->count(); ++i)
        anahtarlar << SqlTamSayi(lbOzellik->item(i)->data(Qt::UserRole));
    try {
        // The features and the photo go in together, or neither does.
        SqlTransaction yazma(DmGenel->con);
        // A stored product's features and photo are replaced by what the view shows.
        for (const QString &silme : UrunBagliSilmeler) {
            SqlStatement eskiler(yazma);
            eskiler.prepare(silme + SqlTamSayi(urunId));
            eskiler.execute();
        }
        if (!anahtarlar.isEmpty()) {
            SqlStatement ozellikler(yazma);
            ozellikler.prepare(UrunOzellikEkleSql + SqlTamSayi(urunId) + UrunOzellikKaynakSql +
                               anahtarlar.join(QLatin1Char(',')) + QLatin1Char(')'));
            ozellikler.execute();
        }
        if (!imgUrun->isEmpty()) {
            const QByteArray bayt = imgUrun->imageData();
            // A photo read back from the database keeps the name it was stored under.
            const QString saklanan = imgUrun->property("dosyaAdi").toString();
            // Name order: the last part of a file chosen now, else the name the photo was stored
            // under, else urun.png; cut to 255 characters.
            const QString ad = !imgUrun->fileName().isEmpty() ? QFileInfo(imgUrun->fileName()).fileName()
                               : !saklanan.isEmpty()          ? saklanan
                                                              : QStringLiteral("urun.png");
            SqlStatement foto(yazma);
            foto.prepare(UrunFotoEkleSql);
            foto.bind(0, urunId);
            foto.bind(1, bayt);
            foto.bind(2, ad.left(255));
            // BOYUT holds the byte count of the stored data.
            foto.bind(3, qint64(bayt.size()));
            foto.execute();
        }
        yazma.commit();
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

// Save order: check typed dates, write and post the product row, then store features and photo,
// then refresh lists and start a new product.
void TfrmUrunKayit::btnKaydetUrunClick()
{
    VeriModulleriniBagla();
    // Dates typed but not yet taken are taken now; one that is no date stops the save.
    const std::pair<DateEdit *, QString> tarihler[] = {
        {edtAlisTarihi, QStringLiteral("Alış Tarihi")},
        {edtGarantiTarihi, QStringLiteral("Garanti Başlangıç Tarihi")}};
    for (const auto &[tarih, ad] : tarihler) {
        if (tarih == edtGarantiTarihi && !gbGaranti->isChecked())
            continue;
        // An empty date box is allowed; only text that cannot be taken as a date stops the save,
        // before anything is written.
        if (!tarih->text().trimmed().isEmpty() && !tarih->commitText()) {
            SetMesajGoster(ad + QStringLiteral(": ") + InputNotice::notADate(tarih->text()));
            return;
        }
    }
    const QString urunAdi = edtUrunAdi->text().trimmed();
    // An open product's ID means editing; otherwise a new row is appended.
    const bool duzenleme = m_acikUrunId.isValid();
    QVariant urunId;
    try {
        if (duzenleme) {
            // Read again: a product another desktop deleted is not written back.
            SetSorguAc(&qryUrun, !qryUrun.isEditing());
            if (qryUrun.isEmpty()) {
                SetMesajGoster(Tirnak + urunAdi + Tirnak + UrunBulunamadi);
                return;
            }
            if (!qryUrun.isEditing())
                qryUrun.edit();
        } else {
            SetSorguAc(&qryUrun, false);
            if (!qryUrun.isEditing())
                qryUrun.append();
        }
        satiraYaz();
        qryUrun.post();
        // Read after post, when the row has its ID for the features and photo.
        urunId = qryUrun.fieldByName(QStringLiteral("ID")).value();
    } catch (const PostAborted &) {
        // The check has said what is missing; the entries stay as typed.
        qryUrun.cancel();
        return;
    } catch (const std::exception &hata) {
        // A row left in edit or insert state is dropped so the next save starts clean.
        if (qryUrun.isEditing())
            qryUrun.cancel();
        SetHataGoster(hata, KayitYapilamadi);
        return;
    }

    if (const std::exception_ptr neden = ekleriKaydet(urunId)) {
        // A new product without the features the user picked is taken back, so a second
        // press does not store it twice; a changed one keeps its row and the entries.
        const bool geriAlindi = !duzenleme && GetSqlCalistir(UrunSilSql + SqlTamSayi(urunId));
        try {
            std::rethrow_exception(neden);
        } catch (const std::exception &hata) {
            SetHataGoster(hata, KayitYapilamadi + QLatin1Char('\n') +
                                    (duzenleme    ? OzellikKaydedilemediDegisiklikKaldi
                                     : geriAlindi ? OzellikKaydedilemedi
                                                  : OzellikKaydedilemediUrunKaldi));
        }
        // A new row that could not be taken back exists in the database, so the view starts a new
        // product instead of offering to save it again; a taken-back row keeps its entries for
        // another try.
        if (!duzenleme && !geriAlindi)
            yeniUrunModu();
        return;
    }

    urunListeleriniYenile();
    frmAna->VeyMsg->show(UrunKayitBasligi, Tirnak + urunAdi + Tirnak + UrunKaydedildi);
    // After a successful save the view always returns to new-product mode, also after editing.
    yeniUrunModu();
}

void TfrmUrunKayit::urunListeleriniYenile()
{
    // The lists showing products follow; a list that cannot be read now does not undo the save.
    for (DataSet *liste : {&DmGenel->qryUrunStokta, &DmGenel->qryUrunDemirbas}) {
        // A failing refresh is ignored, as the product is already saved.
        try {
            if (liste->isActive())
                liste->refresh();
        } catch (const std::exception &) {
        }
    }
}

// Opens a stored product in the view; returns false, with a message, if it is missing or cannot be
// read, and then leaves the entries as they were.
bool TfrmUrunKayit::urunAc(const QVariant &urunId)
{
    VeriModulleriniBagla();
    QList<QPair<QVariant, QString>> ozellikler;
    QByteArray foto;
    QString fotoAdi;
    QVariant grup;
    QVariant altGrup;
    try {
        // The look-up lists are opened first, so the stored keys can be chosen in them below.
        for (DataSet *liste : {&DmKod->qryUrunGrubu, &DmKod->qryMarka, &DmKod->qryTedarikciFirma})
            SetSorguAc(liste, false);
        qryUrun.close();
        qryUrun.setParam(QStringLiteral("ID"), urunId);
        qryUrun.open();
        if (qryUrun.isEmpty()) {
            qryUrun.close();
            // Points qryUrun back at the product still open, or at -1, so a later re-read in a
            // save finds the right row.
            qryUrun.setParam(QStringLiteral("ID"), m_acikUrunId.isValid() ? m_acikUrunId : QVariant(-1));
            SetMesajGoster(Tirnak + urunId.toString() + Tirnak + UrunBulunamadi);
            return false;
        }
        DataSet ekler;
        ekler.setConnection(&DmGenel->con);
        ekler.setSql(UrunOzellikleriSql);
        ekler.setParam(QStringLiteral("ID"), urunId);
        ekler.open();
        // Features and photo are read into locals; no editor changes until everything has been
        // read.
        for (int satir = 0; satir < ekler.recordCount(); ++satir)
            ozellikler.append({ekler.valueAt(satir, 0), ekler.valueAt(satir, 1).toString()});
        ekler.setSql(UrunFotoSql);
        ekler.setParam(QStringLiteral("ID"), urunId);
        ekler.open();
        if (!ekler.isEmpty()) {
            foto = ekler.value(QStringLiteral("DOSYA")).toByteArray();
            fotoAdi = ekler.value(QStringLiteral("AD")).toString();
        }
        grup = qryUrun.value(QStringLiteral("URUN_GRUP_ID"));
        altGrup = qryUrun.value(QStringLiteral("URUN_ALT_GRUP_ID"));
        // Products stored before sub-groups had a column of their own may hold a sub-group
        // as their group: it is shown where it belongs.
        if (!grup.isNull() && DmKod->qryUrunGrubu.find(QStringLiteral("ID"), grup) < 0) {
            const QVariant ust = DmGenel->con.scalar(GrupUstuSql, {grup});
            if (ust.isValid() && !ust.isNull() && ust.toInt() != -1) {
                if (altGrup.isNull())
                    altGrup = grup;
                grup = ust;
            }
        }
    } catch (const std::exception &hata) {
        SetHataGoster(hata, UrunAcilamadi);
        return false;
    }

    // Cleared first so nothing from the previous product survives; the kept group, brand and
    // supplier are overwritten below.
    girisleriTemizle();
    m_acikUrunId = qryUrun.value(QStringLiteral("ID"));
    auto metin = [this](const char *alan) { return qryUrun.value(QLatin1String(alan)).toString(); };
    auto tarih = [this](const char *alan) { return qryUrun.value(QLatin1String(alan)).toDate(); };
    auto para = [this](const char *alan) {
        const Field field = qryUrun.fieldByName(QLatin1String(alan));
        return field.isNull() ? std::optional<Currency>() : std::optional<Currency>(field.asCurrency());
    };
    edtUrunAdi->setText(metin("URUN_ADI"));
    edtUrunGrubu->setEditValue(grup);
    edtUrunGrubuAlt->setEditValue(altGrup);
    edtMarka->setEditValue(qryUrun.value(QStringLiteral("MARKA_ID")));
    cxLookupComboBox1->setEditValue(qryUrun.value(QStringLiteral("MODEL_ID")));
    edtTedFirmaAdi->setEditValue(qryUrun.value(QStringLiteral("BAYI_ID")));
    cxTextEdit2->setText(metin("URUN_KODU"));
    edtBarkodNo->setText(metin("BARKOD"));
    edtSeriNo->setText(metin("SERI_NO"));
    edtTedFirmaKodu->setText(metin("TEDARIKCI_KODU"));
    edtAlisTarihi->setDate(tarih("ALIS_TARIHI"));
    gbGaranti->setChecked(qryUrun.value(QStringLiteral("GARANTI")).toInt() == 1);
    edtGarantiTarihi->setDate(tarih("GARANTI_BASLANGIC"));
    const QVariant sure = qryUrun.value(QStringLiteral("GARANTI_SURESI"));
    edtGarantiSuresi->setValue(sure.isNull() ? std::optional<qint64>(2)
                                             : std::optional<qint64>(sure.toLongLong()));
    edtFiyatSatis->setCurrency(para("FIYAT_SATIS"));
    edtFiyatAlis->setCurrency(para("FIYAT_ALIS"));
    edtFiyatBakim->setCurrency(para("FIYAT_BAKIM"));
    cbMuadil->setChecked(qryUrun.value(QStringLiteral("BAKIM_BEDELI")).toInt() == 1);
    const QVariant paraBirimi = qryUrun.value(QStringLiteral("PARA_BIRIMI"));
    // A null currency shows as TL; an unknown code such as 4 gives index 3, out of range, so
    // nothing is chosen and satiraYaz keeps the stored code.
    const int paraSirasi = paraBirimi.isNull() ? 0 : paraBirimi.toInt() - 1;
    cmbParaBirimi->setCurrentIndex(paraSirasi >= 0 && paraSirasi < ParaBirimleri.size() ? paraSirasi : -1);
    if (cmbParaBirimi->currentIndex() >= 0)
        cmbParaBirimiPropertiesCloseUp();
    // Texts saved by earlier versions under the description stay there, as written.
    edtAciklama->setText(metin("ACIKLAMA"));
    for (const auto &[id, ad] : std::as_const(ozellikler)) {
        auto *item = new QListWidgetItem(ad, lbOzellik);
        item->setData(Qt::UserRole, id);
    }
    // The stored name is kept only when the data could be shown as an image.
    if (!foto.isEmpty() && imgUrun->setImageData(foto))
        imgUrun->setProperty("dosyaAdi", fotoAdi);

    lblUrunDurumu->setText(DuzenlenenUrunMetni.arg(edtUrunAdi->text()));
    btnSilUrun->setEnabled(true);
    // The snapshot is taken after every editor is filled, so opening alone never counts as a
    // change.
    m_acilanGirisler = girisOzeti();
    return true;
}

// Asks what to do with unsaved entries: answer 100 saves, 101 lets them go, any other keeps them.
// True means the caller may clear the view.
bool TfrmUrunKayit::girislerBirakilabilir()
{
    if (!kaydedilmemisGirisVar())
        return true;
    switch (frmAna->tdKayit->execute()) {
    case 100:
        btnKaydetUrunClick();
        // A refused save keeps the entries: its message said why.
        return !kaydedilmemisGirisVar();
    case 101:
        return true;
    default:
        return false;
    }
}

void TfrmUrunKayit::btnYeniUrunClick()
{
    if (!girislerBirakilabilir())
        return;
    yeniUrunModu();
    edtUrunAdi->setFocus();
}

void TfrmUrunKayit::btnSilUrunClick()
{
    // Only a product opened from the database can be deleted.
    if (!m_acikUrunId.isValid() || !DmGenel)
        return;
    const qint32 id = m_acikUrunId.toInt();
    // A product given to a member of staff or installed in a system (and so listed with the
    // system's invoice) is part of their records.
    const SilmeEngeli zimmet{"SELECT COUNT(*) FROM ZIMMET WHERE URUN_ID = ?", "%1 zimmet kaydı"};
    const SilmeEngeli sistem{"SELECT COUNT(*) FROM SISTEM_URUN WHERE URUN_ID = ?", "%1 sistem kaydı"};
    bool sistemUrunleriVar = false;
    try {
        // SISTEM_URUN is counted only where the table exists; otherwise only staff assignments
        // block the delete.
        sistemUrunleriVar = DmGenel->con.scalar(SistemUrunTablosuSql).toInt() > 0;
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Silme İşlemi Yapılamadı!"));
        return;
    }
    // A non-empty text names what still refers to the product, and nothing is deleted.
    const QString engel = sistemUrunleriVar ? GetSilmeEngeli(QStringLiteral("ürün"), id, {zimmet, sistem})
                                            : GetSilmeEngeli(QStringLiteral("ürün"), id, {zimmet});
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    try {
        // The name asked about is the stored one, whatever is typed now.
        SetSorguAc(&qryUrun, true);
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Silme İşlemi Yapılamadı!"));
        return;
    }
    // The main window asks the user, with the name from qryUrun, and runs the delete together with
    // the dependent deletions of UrunBagliSilmeler.
    frmAna->SetVeyKayitSil(QStringLiteral("Ürün"), QStringLiteral("URUN_ADI"), UrunSilSql, id, &qryUrun,
                           UrunBagliSilmeler);
    // Success is read from the re-read query: the row is gone only after a delete.
    if (!qryUrun.isEmpty())
        return; // kept: the user said no, or the delete failed and said why
    urunListeleriniYenile();
    yeniUrunModu();
}

// One string per entry in a fixed order, so two snapshots compare element by element; dates go in
// as typed text, the photo by its image cache key, features by ID in list order.
QStringList TfrmUrunKayit::girisOzeti() const
{
    QStringList ozet;
    for (const TextEdit *yazi : {edtUrunAdi, cxTextEdit2, edtBarkodNo, edtSeriNo, edtTedFirmaKodu})
        ozet << yazi->text().trimmed();
    for (const LookupComboBox *liste :
         {edtUrunGrubu, edtUrunGrubuAlt, edtMarka, cxLookupComboBox1, edtTedFirmaAdi})
        ozet << secilen(liste).toString();
    for (const DateEdit *tarih : {edtAlisTarihi, edtGarantiTarihi})
        ozet << tarih->text();
    for (const CurrencyEdit *fiyat : {edtFiyatSatis, edtFiyatAlis, edtFiyatBakim})
        ozet << fiyat->value().toString();
    ozet << QString::number(gbGaranti->isChecked()) << edtGarantiSuresi->variantValue().toString()
         << QString::number(cbMuadil->isChecked()) << QString::number(cmbParaBirimi->currentIndex())
         << edtAciklama->toPlainText() << QString::number(imgUrun->image().cacheKey());
    for (int i = 0; i < lbOzellik->count(); ++i)
        ozet << lbOzellik->item(i)->data(Qt::UserRole).toString();
    return ozet;
}

// For an open product any difference from the snapshot counts; for a new one only entries that
// girisleriTemizle would clear, as the group, brand, supplier and currency stay from the last
// product.
bool TfrmUrunKayit::kaydedilmemisGirisVar() const
{
    if (m_acikUrunId.isValid())
        return girisOzeti() != m_acilanGirisler;
    for (const TextEdit *yazi : {edtUrunAdi, cxTextEdit2, edtBarkodNo, edtSeriNo, edtTedFirmaKodu}) {
        if (!yazi->text().trimmed().isEmpty())
            return true;
    }
    for (const CurrencyEdit *fiyat : {edtFiyatSatis, edtFiyatAlis, edtFiyatBakim}) {
        if (!fiyat->isEmpty())
            return true;
    }
    return !edtAlisTarihi->isEmpty() || gbGaranti->isChecked() || cbMuadil->isChecked() ||
           !edtAciklama->toPlainText().trimmed().isEmpty() || !imgUrun->isEmpty() || lbOzellik->count() > 0;
}

void TfrmUrunKayit::girisleriTemizle()
{
    // The group, brand, supplier and currency stay for the next product of the same kind.
    for (QWidget *editor : std::initializer_list<QWidget *>{
             edtUrunAdi, cxTextEdit2, edtBarkodNo, edtSeriNo, edtTedFirmaKodu, edtAlisTarihi,
             edtGarantiTarihi, edtFiyatSatis, edtFiyatAlis, edtFiyatBakim, cbMuadil, edtAciklama, imgUrun})
        qobject_cast<EntryEditor *>(editor)->clearEntry();
    // Clears the stored photo name so a new photo is not saved under it.
    imgUrun->setProperty("dosyaAdi", QVariant());
    gbGaranti->setChecked(false);
    edtGarantiSuresi->setValue(2);
    lbOzellik->clear();
}

void TfrmUrunKayit::yeniUrunModu()
{
    // With no open product, the next save appends a new row.
    m_acikUrunId = QVariant();
    m_acilanGirisler.clear();
    qryUrun.close();
    // Same value as in the constructor, so re-opening qryUrun before a product is opened reads no
    // stored product.
    qryUrun.setParam(QStringLiteral("ID"), -1);
    lblUrunDurumu->setText(YeniUrunMetni);
    btnSilUrun->setEnabled(false);
    girisleriTemizle();
}
