#include "uFrmUrun.h"

#include "app/uAna.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "common/uTamEkran.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlStatement.h"
#include "controls/data/TurkishText.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PictureView.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"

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
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Statement heads and texts of the view.
const QString UrunSql = QStringLiteral("SELECT * FROM URUN WHERE ID = :ID");
const QString UrunOzellikEkleSql =
    QStringLiteral("INSERT INTO URUN_OZELLIK (URUN_ID, OZELLIK_ID)\r\nSELECT ");
const QString UrunOzellikKaynakSql = QStringLiteral(", ID FROM KOD_OZELLIK WHERE ID IN (");
const QString UrunSilSql = QStringLiteral("DELETE FROM URUN WHERE ID =");
const QString UrunFotoEkleSql =
    QStringLiteral("INSERT INTO DOSYALAR(URUN_ID, DOSYA, AD, BOYUT) VALUES (?, ?, ?, ?)");
const QString UrunIdUreteci = QStringLiteral("URUN_ID_GEN");

const QString GrupFiltresi = QStringLiteral("URUN_GRUP_ID = ");
const QString AdBenzer = QStringLiteral("AD LIKE ");
const QString KacisKarakteri = QStringLiteral(" ESCAPE '\\'");

const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");
const QString UrunEksikMesaji = QStringLiteral("Ürün Adı ve Ürün Grubu Alanları Dolu Olmalıdır.");
const QString OzellikKaydedilemedi =
    QStringLiteral("Ürünün özellikleri ve fotoğrafı kaydedilemediği için ürün de kaydedilmedi.");
const QString OzellikKaydedilemediUrunKaldi = QStringLiteral(
    "Ürün kaydedildi; ancak özellikleri ve fotoğrafı kaydedilemedi. Özellikleri ürün listesinden kontrol ediniz.");
const QString UrunKayitBasligi = QStringLiteral("Ürün Kayıt İşlemi");
const QString UrunKaydedildi = QStringLiteral(" Ürünü Kaydedildi");
const QString OzellikEklemeBasligi = QStringLiteral("Özellik Ekleme");
const QString OzellikZatenVar = QStringLiteral("Seçmiş olduğunuz özellik daha önceden eklenmiştir!");
const QString OzellikCikarmaBasligi = QStringLiteral("Ürün Özellik Çıkarma");
const QString OzellikCikarildi = QStringLiteral(" özelliği çıkarıldı!");
const QString FiyatBicimi = QStringLiteral(",0.00 %1;-,0.00 %1");

const QChar Tirnak = QLatin1Char('"');

// The currencies in the order of their codes 1, 2 and 3.
const QStringList ParaBirimleri = {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR")};

QGroupBox *grup(const char *name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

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
    lookup->setListSource(list);
    lookup->setKeyField(QStringLiteral("ID"));
    lookup->setListFields({QStringLiteral("AD")});
}

// A typed text searched for literally: LIKE's own characters are escaped.
QString likeDeseni(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return SqlMetni(QLatin1Char('%') + text + QLatin1Char('%'));
}

// A chosen key, or null.
QVariant secilen(const LookupComboBox *lookup)
{
    return lookup->currentIndex() >= 0 ? lookup->editValue() : QVariant();
}

QVariant fiyat(const CurrencyEdit *editor)
{
    const std::optional<Currency> value = editor->currency();
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

TfrmUrunKayit::TfrmUrunKayit(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUrunKayit"));
    arayuzKur();
    alanSinirlariniKur();

    qryUrun.setObjectName(QStringLiteral("qryUrun"));
    qryUrun.setSql(UrunSql);
    qryUrun.setParam(QStringLiteral("ID"), -1);
    qryUrun.setKeyField(QStringLiteral("ID"));
    qryUrun.setKeyGenerator(UrunIdUreteci);
    qryUrun.setBeforePost([this] { return kaydiTamam(); });

    connect(edtUrunGrubu, &LookupComboBox::editValueChanged, this,
            &TfrmUrunKayit::edtUrunGrubuPropertiesEditValueChanged);
    connect(edtMarka, &LookupComboBox::editValueChanged, this,
            &TfrmUrunKayit::edtMarkaPropertiesEditValueChanged);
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
}

TfrmUrunKayit::~TfrmUrunKayit() = default;

void TfrmUrunKayit::arayuzKur()
{
    // On a low screen the entries scroll; the main window never grows past the screen.
    auto *kaydirma = yeni<QScrollArea>("sclUrun", this);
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

    gbGaranti = yeni<CheckGroupBox>("gbGaranti", this);
    gbGaranti->setTitle(QStringLiteral("Garantisi var"));
    gbGaranti->setCheckable(true);
    gbGaranti->setChecked(false);
    auto *garanti = new QGridLayout(gbGaranti);
    edtGarantiTarihi = yeni<DateEdit>("edtGarantiTarihi", gbGaranti);
    edtGarantiSuresi = yeni<SpinEdit>("edtGarantiSuresi", gbGaranti);
    edtGarantiSuresi->setRange(0, 99);
    edtGarantiSuresi->setValue(2);
    garanti->addWidget(new QLabel(QStringLiteral("Garanti Başlangıç Tarihi"), gbGaranti), 0, 0);
    garanti->addWidget(edtGarantiTarihi, 0, 1);
    garanti->addWidget(new QLabel(QStringLiteral("Garanti Süresi"), gbGaranti), 1, 0);
    garanti->addWidget(edtGarantiSuresi, 1, 1);
    garanti->addWidget(new QLabel(QStringLiteral("Yıl"), gbGaranti), 1, 2);
    sol->addWidget(gbGaranti);

    gbUrunFiyat = grup("gbUrunFiyat", QStringLiteral("Ürün Fiyat Bilgileri"), this);
    auto *fiyatlar = new QGridLayout(gbUrunFiyat);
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
    edtOzellik->setDefaultButton(1);
    tvOzellik = yeni<DataTree>("tvOzellik", AdvGroupBox1);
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

    btnKaydetUrun = dugme("btnKaydetUrun", QStringLiteral("Ürün Kayıt"),
                          QStringLiteral("Ürün,Fatura ve Garanti\nBilgilerini Kaydeder"), this);
    sag->addWidget(btnKaydetUrun);
    kaydirma->setWidget(icerik);
}

void TfrmUrunKayit::alanSinirlariniKur()
{
    const QString urun = QStringLiteral("URUN");
    SetAlanSiniri(edtUrunAdi, urun, QStringLiteral("URUN_ADI"));
    SetAlanSiniri(edtBarkodNo, urun, QStringLiteral("BARKOD"));
    SetAlanSiniri(edtSeriNo, urun, QStringLiteral("SERI_NO"));
    SetAlanSiniri(edtFiyatSatis, urun, QStringLiteral("FIYAT_SATIS"));
    SetAlanSiniri(edtFiyatAlis, urun, QStringLiteral("FIYAT_ALIS"));
    SetAlanSiniri(edtFiyatBakim, urun, QStringLiteral("FIYAT_BAKIM"));
    SetAlanSiniri(edtOzellik, QStringLiteral("KOD_OZELLIK"), QStringLiteral("AD"));
}

void TfrmUrunKayit::VeriModulleriniBagla()
{
    if (m_bagli || !DmKod || !DmGenel)
        return;
    m_bagli = true;
    qryUrun.setConnection(&DmGenel->con);
    adListesi(edtUrunGrubu, &DmKod->qryUrunGrubu);
    adListesi(edtUrunGrubuAlt, &DmKod->qryUrunGrubuAlt);
    adListesi(edtMarka, &DmKod->qryMarka);
    adListesi(cxLookupComboBox1, &DmKod->qryModel);
    edtTedFirmaAdi->setListSource(&DmKod->qryTedarikciFirma);
    edtTedFirmaAdi->setKeyField(QStringLiteral("ID"));
    edtTedFirmaAdi->setListColumns({{QStringLiteral("AD"), QStringLiteral("Firma Adı")},
                                    {QStringLiteral("ADRESI"), QStringLiteral("Adresi")}});
    tvOzellik->setDataSource(&DmKod->dsKodOzellik);
}

void TfrmUrunKayit::edtUrunGrubuPropertiesEditValueChanged()
{
    if (edtUrunGrubu->currentIndex() < 0)
        return;
    const QString anahtar = edtUrunGrubu->editValue().toString();
    try {
        DmKod->qryUrunGrubuAlt.close();
        DmKod->qryUrunGrubuAlt.setParam(QStringLiteral("PARENT_ID"), anahtar);
        DmKod->qryUrunGrubuAlt.open();
        DmKod->qryKodOzellik.setFilter(GrupFiltresi + anahtar);
        FOzellikFilitreKriteri = DmKod->qryKodOzellik.filter();
        DmKod->qryKodOzellik.setFiltered(true);
    } catch (const std::exception &hata) {
        SetHataGoster(hata);
    }
    tvOzellik->expandAll();
}

void TfrmUrunKayit::edtMarkaPropertiesEditValueChanged()
{
    if (edtMarka->currentIndex() < 0)
        return;
    try {
        SetAltListeYukle(edtMarka, &DmKod->qryModel);
    } catch (const std::exception &hata) {
        SetHataGoster(hata);
    }
}

void TfrmUrunKayit::cmbParaBirimiPropertiesCloseUp()
{
    if (cmbParaBirimi->currentIndex() < 0)
        return;
    const QString bicim = FiyatBicimi.arg(cmbParaBirimi->currentText());
    for (CurrencyEdit *editor :
         gbUrunFiyat->findChildren<CurrencyEdit *>(QString(), Qt::FindDirectChildrenOnly))
        editor->setDisplayFormat(bicim);
}

void TfrmUrunKayit::edtOzellikPropertiesChange()
{
    if (!DmKod)
        return;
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
    frmAna->SetVeyButtonEditIslet(buttonIndex, edtOzellik, &DmKod->qryKodOzellik, tvOzellik->view(),
                                  QStringLiteral("AD"));
}

void TfrmUrunKayit::tvOzellikDblClick()
{
    if (!DmKod || tvOzellik->currentDataSetRow() < 0)
        return;
    DataSet &katalog = DmKod->qryKodOzellik;
    // A heading is no feature of a product.
    if (katalog.fieldByName(QStringLiteral("PARENT_ID")).asInteger() == -1)
        return;
    const QString metin = tvOzellik->view()->currentIndex().data().toString();
    for (int i = 0; i < lbOzellik->count(); ++i) {
        if (TurkishText::equals(lbOzellik->item(i)->text(), metin, true)) {
            frmAna->VeyMsg->show(OzellikEklemeBasligi, OzellikZatenVar);
            return;
        }
    }
    auto *item = new QListWidgetItem(metin, lbOzellik);
    item->setData(Qt::UserRole, katalog.fieldByName(QStringLiteral("ID")).value());
}

void TfrmUrunKayit::btnKaydetOzellikClick()
{
    tvOzellikDblClick();
}

void TfrmUrunKayit::btnSilOzellikClick()
{
    QListWidgetItem *item = lbOzellik->currentItem();
    if (!item || !item->isSelected())
        return;
    frmAna->VeyMsg->show(OzellikCikarmaBasligi, Tirnak + item->text() + Tirnak + OzellikCikarildi);
    delete item;
}

void TfrmUrunKayit::btnUrunGrubuEkleClick()
{
    // The main window's own command: it selects the group page of the code tables view
    // and shows that view, where the group is defined.
    frmAna->btnBarUrunGrubuTClick();
}

void TfrmUrunKayit::btnUrunGrubuEkleAltClick()
{
    frmAna->btnBarUrunAltGrubuTClick();
}

void TfrmUrunKayit::cxButton1Click()
{
    frmAna->btnBarModelTClick();
}

void TfrmUrunKayit::btnKaydetFotoClick()
{
    // An unreadable file leaves the picture as it was, without a message.
    imgUrun->openWithDialog();
}

void TfrmUrunKayit::btnSilFotoClick()
{
    imgUrun->clear();
    imgUrun->update();
}

void TfrmUrunKayit::imgUrunDblClick()
{
    SetTamEkranGoster(imgUrun);
}

bool TfrmUrunKayit::kaydiTamam()
{
    const bool adVar = dolu(qryUrun.fieldByName(QStringLiteral("URUN_ADI")).asString());
    const bool grupVar = !qryUrun.fieldByName(QStringLiteral("URUN_GRUP_ID")).isNull();
    if (adVar && grupVar)
        return true;
    SetMesajGoster(UrunEksikMesaji);
    return false;
}

void TfrmUrunKayit::satiraYaz()
{
    auto yaz = [this](const char *alan, const QVariant &deger) {
        qryUrun.fieldByName(QLatin1String(alan)).setValue(deger);
    };
    auto metin = [](const QString &text) { return dolu(text) ? QVariant(text.trimmed()) : QVariant(); };
    const int paraBirimi = cmbParaBirimi->currentIndex();
    yaz("URUN_ADI", metin(edtUrunAdi->text()));
    yaz("URUN_GRUP_ID", secilen(edtUrunGrubu));
    yaz("MARKA_ID", secilen(edtMarka));
    yaz("MODEL_ID", secilen(cxLookupComboBox1));
    yaz("BAYI_ID", secilen(edtTedFirmaAdi));
    yaz("SERI_NO", metin(edtSeriNo->text()));
    yaz("BARKOD", metin(edtBarkodNo->text()));
    yaz("FIYAT_ALIS", fiyat(edtFiyatAlis));
    yaz("FIYAT_SATIS", fiyat(edtFiyatSatis));
    yaz("FIYAT_BAKIM", fiyat(edtFiyatBakim));
    yaz("PARA_BIRIMI", paraBirimi >= 0 ? QVariant(paraBirimi + 1) : QVariant());
    yaz("MUADILLI", cbMuadil->isChecked() ? 1 : 0);
    // A product entered here is one the firm has: in stock, not a fixture, active.
    yaz("STOKTA", 1);
    yaz("DEMIRBAS", 0);
    yaz("AKTIF", 1);
    yaz("ACIKLAMA", metin(aciklamaMetni()));
}

QString TfrmUrunKayit::aciklamaMetni() const
{
    // Entries without a column of their own are kept, labelled, under the description.
    QStringList satirlar;
    if (dolu(edtAciklama->text()))
        satirlar << edtAciklama->text().trimmed();
    if (dolu(cxTextEdit2->text()))
        satirlar << QStringLiteral("Ürün Kodu: ") + cxTextEdit2->text().trimmed();
    if (dolu(edtTedFirmaKodu->text()))
        satirlar << QStringLiteral("Tedarikçi Firma Kodu: ") + edtTedFirmaKodu->text().trimmed();
    if (edtAlisTarihi->date().isValid())
        satirlar << QStringLiteral("Alış Tarihi: ") + DateEdit::format(edtAlisTarihi->date());
    if (gbGaranti->isChecked()) {
        QString garanti = QStringLiteral("Garanti: ");
        if (edtGarantiTarihi->date().isValid())
            garanti += DateEdit::format(edtGarantiTarihi->date()) + QStringLiteral(" başlangıçlı ");
        if (const std::optional<qint64> sure = edtGarantiSuresi->value())
            garanti += QString::number(*sure) + QStringLiteral(" Yıl");
        satirlar << garanti;
    }
    return satirlar.join(QLatin1Char('\n'));
}

std::exception_ptr TfrmUrunKayit::ekleriKaydet(const QVariant &urunId)
{
    QStringList anahtarlar;
    for (int i = 0; i < lbOzellik->count(); ++i)
        anahtarlar << SqlTamSayi(lbOzellik->item(i)->data(Qt::UserRole));
    try {
        // The features and the photo go in together, or neither does.
        SqlTransaction yazma(DmGenel->con);
        if (!anahtarlar.isEmpty()) {
            SqlStatement ozellikler(yazma);
            ozellikler.prepare(UrunOzellikEkleSql + SqlTamSayi(urunId) + UrunOzellikKaynakSql +
                               anahtarlar.join(QLatin1Char(',')) + QLatin1Char(')'));
            ozellikler.execute();
        }
        if (!imgUrun->isEmpty()) {
            const QByteArray bayt = imgUrun->imageData();
            const QString ad = imgUrun->fileName().isEmpty() ? QStringLiteral("urun.png")
                                                             : QFileInfo(imgUrun->fileName()).fileName();
            SqlStatement foto(yazma);
            foto.prepare(UrunFotoEkleSql);
            foto.bind(0, urunId);
            foto.bind(1, bayt);
            foto.bind(2, ad.left(255));
            foto.bind(3, qint64(bayt.size()));
            foto.execute();
        }
        yazma.commit();
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

void TfrmUrunKayit::btnKaydetUrunClick()
{
    VeriModulleriniBagla();
    const QString urunAdi = edtUrunAdi->text().trimmed();
    QVariant urunId;
    try {
        SetSorguAc(&qryUrun, false);
        if (!qryUrun.isEditing())
            qryUrun.append();
        satiraYaz();
        qryUrun.post();
        urunId = qryUrun.fieldByName(QStringLiteral("ID")).value();
    } catch (const PostAborted &) {
        // The check has said what is missing; the entries stay as typed.
        qryUrun.cancel();
        return;
    } catch (const std::exception &hata) {
        if (qryUrun.isEditing())
            qryUrun.cancel();
        SetHataGoster(hata, KayitYapilamadi);
        return;
    }

    if (const std::exception_ptr neden = ekleriKaydet(urunId)) {
        // A product without the features the user picked is taken back, so a second
        // press does not store it twice.
        const bool geriAlindi = GetSqlCalistir(UrunSilSql + SqlTamSayi(urunId));
        try {
            if (neden)
                std::rethrow_exception(neden);
        } catch (const std::exception &hata) {
            SetHataGoster(hata, KayitYapilamadi + QLatin1Char('\n') +
                                    (geriAlindi ? OzellikKaydedilemedi : OzellikKaydedilemediUrunKaldi));
        }
        if (!geriAlindi)
            girisleriTemizle();
        return;
    }

    // The lists showing products follow; a list that cannot be read now does not undo the save.
    for (DataSet *liste : {&DmGenel->qryUrunStokta, &DmGenel->qryUrunDemirbas}) {
        try {
            if (liste->isActive())
                liste->refresh();
        } catch (const std::exception &) {
        }
    }
    frmAna->VeyMsg->show(UrunKayitBasligi, Tirnak + urunAdi + Tirnak + UrunKaydedildi);
    girisleriTemizle();
}

bool TfrmUrunKayit::kaydedilmemisGirisVar() const
{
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
    gbGaranti->setChecked(false);
    edtGarantiSuresi->setValue(2);
    lbOzellik->clear();
}
