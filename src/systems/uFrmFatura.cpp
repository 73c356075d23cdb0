/*
 * Runs a modal dialog that records one purchase or sales invoice, with an optional picture. The
 * kind radio group shows the matching page and opens that page's lookup lists. Choosing a customer
 * loads that institution's active systems, and choosing a system loads its products into the grid.
 * Saving checks the date, the required fields and a nonzero amount, asks before storing a negative
 * one, then writes the invoice row, the picture row and the system's invoice mark in one
 * transaction under a generator-made ID. Afterwards it refreshes dependent lists, announces the
 * number and clears the entries.
 */
#include "uFrmFatura.h"

#include "app/uAna.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "common/uTamEkran.h"
#include "controls/data/Currency.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/OfficePager.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "systems/uFrmSistem.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The constructor stores itself here, and the destructor clears it only while it still points at
// that instance.
TIlkKullanimdaPencere<TfrmFatura> frmFatura;

namespace {

// Statement heads, as the program's text resources hold them.
const QString FaturaEkleSql = QStringLiteral(
    "INSERT INTO FATURA(ID, SISTEM_ID, FATURA_NO, FATURA_TARIHI, FATURA_BEDELI, ACIKLAMA, FATURA_TURU, "
    "FIRMA_TEDARIKCI_ID, KURUM_ID, FATURA_ISLEM_TURU_ID) VALUES (");
// The invoice's picture is kept as the file it was loaded from, byte for byte.
const QString FaturaDosyaEkleSql =
    QStringLiteral("INSERT INTO DOSYALAR(FATURA_ID, DOSYA, AD, BOYUT) VALUES (?, ?, ?, ?)");
// The system ID text is appended directly after "WHERE ID =" to complete the statement.
const QString SistemFaturaVarSql = QStringLiteral("UPDATE SISTEM SET FATURA_VAR = 1 WHERE ID =");
// Active systems of one institution, newest start date first, with ID breaking ties. SISTEMLER
// joins each system's kind names with commas and is the column the system lookup shows.
const QString KurumSistemSql = QStringLiteral("SELECT S.ID, S.BAS_TARIH,\r\n"
                                              "  (SELECT LIST(K.AD, ', ') FROM SISTEMLER SL\r\n"
                                              "     INNER JOIN KOD_SISTEM K ON (SL.KOD_SISTEM_ID = K.ID)\r\n"
                                              "   WHERE SL.SISTEM_ID = S.ID) AS SISTEMLER\r\n"
                                              "FROM SISTEM S\r\n"
                                              "WHERE (S.AKTIF = 1) AND (S.KURUM_ID = :KURUM_ID)\r\n"
                                              "ORDER BY S.BAS_TARIH DESC, S.ID DESC");
// The products used at a system, listed with its invoice.
const QString SistemUrunSql = QStringLiteral("SELECT SU.ID, U.URUN_ADI, SU.MIKTAR, SU.SERI_NO\r\n"
                                             "FROM SISTEM_URUN SU\r\n"
                                             "  INNER JOIN URUN U ON (U.ID = SU.URUN_ID)\r\n"
                                             "WHERE SU.SISTEM_ID = :SISTEM_ID\r\n"
                                             "ORDER BY SU.ID");
// Name of the generator that nextGeneratorValue reads once for each new invoice ID.
const char *const FaturaUretecAdi = "FATURA_ID_GEN";

const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");
const QString FaturaEksikMesaji =
    QStringLiteral("Fatura Türü, Fatura Tarihi, Fatura Numarası ve Fatura Bedeli Alanları Dolu Olmalıdır.");
const QString AlisEksikMesaji = QStringLiteral("Alış Faturasında Ürün Alınan Firma Alanı Dolu Olmalıdır.");
const QString SatisEksikMesaji =
    QStringLiteral("Satış Faturasında Satış Yapılan Müşteri ve Fatura İşlem Türü Alanları Dolu Olmalıdır.");
// A credit note carries a negative amount; nothing carries none.
const QString BedelMesaji =
    QStringLiteral("Fatura Bedeli Sıfır Olamaz. İade Faturası İçin Eksi Tutar Giriniz.");
const QString IadeBasligi = QStringLiteral("İade Faturası");
const QString IadeSorusu =
    QStringLiteral("Fatura Bedeli eksi (%1): fatura İade Faturası olarak kaydedilsin mi?");
const QString IadeAciklamasi = QStringLiteral(
    "Eksi tutarlı fatura, önceki bir faturanın iadesidir. Tutar yanlış yazıldıysa \"Düzelt\"i seçin.");
const QString IadeKaydedildi = QStringLiteral(" Numaralı İade Faturası Kaydedildi");
const QString TarihMesaji = QStringLiteral("Geçerli Bir Fatura Tarihi Giriniz.");
const QString FaturaKayitBasligi = QStringLiteral("Fatura Kayıt İşlemi");
const QString FaturaKaydedildi = QStringLiteral(" Numaralı Fatura Kaydedildi");
// Wraps the invoice number in the message shown after saving.
const QChar Tirnak = QLatin1Char('"');
const QString Virgul = QStringLiteral(", ");
// Written into the statement wherever a value is absent, and compared with sistem to decide
// whether a system gets marked.
const QString Null = QStringLiteral("Null");

// The values follow the radio group's item order, with Alış first, and are written to FATURA_TURU.
enum FaturaTuru
{
    Alis = 0,
    Satis = 1
};

// The icon comes from the parent's style, so the parent must not be null.
QPushButton *dugme(const char *name, const QString &caption, const QString &hint, QStyle::StandardPixmap icon,
                   QWidget *parent)
{
    auto *button = yeni<QPushButton>(name, parent);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    return button;
}

} // namespace

// Builds the widgets, then the two local datasets and the signal links. The lookups get their data
// only when both data modules exist.
TfrmFatura::TfrmFatura(QWidget *parent) : QDialog(parent), m_kurumSistem(new DataSet(this))
{
    setObjectName(QStringLiteral("frmFatura"));
    setWindowTitle(QStringLiteral("Fatura Kayıt"));
    setModal(true);
    frmFatura = this;

    // The two kinds, one page each.
    SayfaFatura = yeni<OfficePager>("SayfaFatura", this);
    syfFatAlis = new PagerPage(QStringLiteral("syfFatAlis"), QStringLiteral("Alış Faturası"));
    syfFatSatis = new PagerPage(QStringLiteral("syfFatSatis"), QStringLiteral("Satış Faturası"));
    {
        auto *form = formDuzeni(syfFatAlis);
        lcFatFirma = yeni<LookupComboBox>("lcFatFirma", syfFatAlis);
        form->addRow(QStringLiteral("Ürün Alınan Firma"), lcFatFirma);
        form->addRow(new QLabel(QStringLiteral("Ürünler"), syfFatAlis));
    }
    {
        auto *form = formDuzeni(syfFatSatis);
        lcFatMusteri = yeni<LookupComboBox>("lcFatMusteri", syfFatSatis);
        lcFatIslemTuru = yeni<LookupComboBox>("lcFatIslemTuru", syfFatSatis);
        lcFatSistem = yeni<LookupComboBox>("lcFatSistem", syfFatSatis);
        form->addRow(QStringLiteral("Satış Yapılan Müşteri"), lcFatMusteri);
        form->addRow(QStringLiteral("Fatura İşlem Türü"), lcFatIslemTuru);
        form->addRow(QStringLiteral("Kurulan Sistem"), lcFatSistem);
        auto *bolumler = new QHBoxLayout;
        for (const QString &bolum :
             {QStringLiteral("Ürünler"), QStringLiteral("Bakım"), QStringLiteral("Tamir Onarım")})
            bolumler->addWidget(new QLabel(bolum, syfFatSatis));
        form->addRow(bolumler);
        // Under "Ürünler": what was used at the system the invoice is for.
        grFatSistemUrun = yeni<DataGrid>("grFatSistemUrun", syfFatSatis);
        grFatSistemUrun->setMinimumHeight(110);
        grFatSistemUrun->setFitColumnsOnReset(true);
        form->addRow(grFatSistemUrun);
    }
    SayfaFatura->addPage(syfFatAlis);
    SayfaFatura->addPage(syfFatSatis);

    auto *bilgiler = yeni<QGroupBox>("grpFatBilgi", this);
    bilgiler->setTitle(QStringLiteral("Fatura Bilgileri"));
    auto *form = formDuzeni(bilgiler);
    edtFatTarihi = yeni<DateEdit>("edtFatTarihi", bilgiler);
    edtFatNo = yeni<TextEdit>("edtFatNo", bilgiler);
    edtFatBedeli = yeni<CurrencyEdit>("edtFatBedeli", bilgiler);
    edtFatBedeli->setDecimals(2);
    edtFatBedeli->setGrouping(true);
    edtFatBedeli->setDisplayFormat(QStringLiteral(",0.00 TL;-,0.00 TL"));
    edtFatAciklama = yeni<MemoEdit>("edtFatAciklama", bilgiler);
    rgbFatTuru = yeni<RadioGroup>("rgbFatTuru", bilgiler);
    rgbFatTuru->setTitle(QStringLiteral("Fatura Türü"));
    rgbFatTuru->setItems({QStringLiteral("Alış"), QStringLiteral("Satış")});
    rgbFatTuru->setColumns(2);
    form->addRow(rgbFatTuru);
    form->addRow(QStringLiteral("Fatura Tarihi"), edtFatTarihi);
    form->addRow(QStringLiteral("Fatura Numarası"), edtFatNo);
    form->addRow(QStringLiteral("Fatura Bedeli"), edtFatBedeli);
    form->addRow(QStringLiteral("Açıklama"), edtFatAciklama);

    auto *foto = yeni<QGroupBox>("grpFatFoto", this);
    foto->setTitle(QStringLiteral("Fatura Fotoğrafı"));
    imgFatura = yeni<PictureView>("imgFatura", foto);
    imgFatura->setAutoFillBackground(true);
    QPalette zemin = imgFatura->palette();
    zemin.setColor(QPalette::Window, QColor(242, 248, 255));
    imgFatura->setPalette(zemin);
    imgFatura->setMinimumSize(220, 220);
    btnFotoEkle = dugme("btnFotoEkle", QStringLiteral("Fotoğraf Ekle"), QStringLiteral("Fotoğraf Ekle"),
                        QStyle::SP_DialogOpenButton, foto);
    btnFotoSil = dugme("btnFotoSil", QStringLiteral("Fotoğraf Sil"), QStringLiteral("Fotoğraf Sil"),
                       QStyle::SP_DialogDiscardButton, foto);
    auto *fotoDuzeni = new QHBoxLayout(foto);
    fotoDuzeni->addWidget(imgFatura, 1);
    auto *fotoDugmeleri = new QVBoxLayout;
    fotoDugmeleri->addWidget(btnFotoEkle);
    fotoDugmeleri->addWidget(btnFotoSil);
    fotoDugmeleri->addStretch();
    fotoDuzeni->addLayout(fotoDugmeleri);

    btnKayitFatura = dugme("btnKayitFatura", QStringLiteral("Kaydet"), QStringLiteral("Fatura Kayıt"),
                           QStyle::SP_DialogSaveButton, this);
    BtnTemFatura = dugme("BtnTemFatura", QStringLiteral("Temizle"),
                         QStringLiteral("Yeni Kayıt/Alanları Temizle"), QStyle::SP_FileIcon, this);
    // Auto-default is off on all three buttons so Enter in an editor does not press Save or close
    // the dialog.
    btnGeriFat = dugme("btnGeriFat", QString(), QStringLiteral("Geri"), QStyle::SP_ArrowBack, this);
    btnKayitFatura->setAutoDefault(false);
    BtnTemFatura->setAutoDefault(false);
    btnGeriFat->setAutoDefault(false);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(btnGeriFat);
    dugmeler->addStretch();
    dugmeler->addWidget(BtnTemFatura);
    dugmeler->addWidget(btnKayitFatura);

    auto *orta = new QHBoxLayout;
    orta->addWidget(bilgiler, 1);
    orta->addWidget(foto, 1);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(SayfaFatura);
    duzen->addLayout(orta, 1);
    duzen->addLayout(dugmeler);

    resize(820, 580);

    m_kurumSistem->setObjectName(QStringLiteral("qryKurumSistem"));
    m_kurumSistem->setSql(KurumSistemSql);
    m_sistemUrun = new DataSet(this);
    m_sistemUrun->setObjectName(QStringLiteral("qrySistemUrun"));
    m_sistemUrun->setSql(SistemUrunSql);
    // The products grid reads m_sistemUrun through this source. The dataset stays closed until a
    // system is chosen.
    m_sistemUrunKaynagi = new DataSource(m_sistemUrun, this);
    grFatSistemUrun->setDataSource(m_sistemUrunKaynagi);
    grFatSistemUrun->setColumns({{QStringLiteral("URUN_ADI"), QStringLiteral("Sistemin Ürünleri")},
                                 {QStringLiteral("MIKTAR"), QStringLiteral("Miktar")},
                                 {QStringLiteral("SERI_NO"), QStringLiteral("Seri No")}});

    connect(rgbFatTuru, &RadioGroup::itemIndexChanged, this,
            &TfrmFatura::rgbFatTuruPropertiesEditValueChanged);
    connect(lcFatMusteri, &LookupComboBox::editValueChanged, this,
            &TfrmFatura::lcFatMusteriPropertiesEditValueChanged);
    connect(lcFatSistem, &LookupComboBox::editValueChanged, this,
            &TfrmFatura::lcFatSistemPropertiesEditValueChanged);
    connect(btnFotoEkle, &QPushButton::clicked, this, &TfrmFatura::btnFotoEkleClick);
    connect(btnFotoSil, &QPushButton::clicked, this, &TfrmFatura::btnFotoSilClick);
    connect(imgFatura, &PictureView::doubleClicked, this, &TfrmFatura::imgFaturaDblClick);
    connect(BtnTemFatura, &QPushButton::clicked, this, &TfrmFatura::BtnTemFaturaClick);
    connect(btnGeriFat, &QPushButton::clicked, this, &TfrmFatura::btnGeriFatClick);
    connect(btnKayitFatura, &QPushButton::clicked, this, &TfrmFatura::btnKayitFaturaClick);

    alanSinirlariniKur();
    if (DmGenel && DmKod)
        VeriModulleriniBagla();
}

// Clears the global only while it still points here, so a newer instance stays registered.
TfrmFatura::~TfrmFatura()
{
    if (frmFatura == this)
        frmFatura = nullptr;
}

// Passes the invoice number and amount editors together with the FATURA columns they are stored
// in.
void TfrmFatura::alanSinirlariniKur()
{
    SetAlanSiniri(edtFatNo, QStringLiteral("FATURA"), QStringLiteral("FATURA_NO"));
    SetAlanSiniri(edtFatBedeli, QStringLiteral("FATURA"), QStringLiteral("FATURA_BEDELI"));
}

void TfrmFatura::VeriModulleriniBagla()
{
    // Both local datasets use the general module's connection. The lookups use the code module's
    // datasets, except the system list, which is the local m_kurumSistem.
    m_kurumSistem->setConnection(&DmGenel->con);
    m_sistemUrun->setConnection(&DmGenel->con);

    lcFatFirma->setKeyField(QStringLiteral("ID"));
    lcFatFirma->setListColumns({{QStringLiteral("AD"), QStringLiteral("Firma Adı/Ünvanı")}});
    lcFatFirma->setListSource(&DmKod->qryTedarikciFirma);

    lcFatMusteri->setKeyField(QStringLiteral("ID"));
    lcFatMusteri->setListColumns({{QStringLiteral("AD"), QStringLiteral("Müşteri Adı")},
                                  {QStringLiteral("ADRESI"), QStringLiteral("Adresi")}});
    lcFatMusteri->setListSource(&DmKod->qryKurumAltKurum);

    lcFatIslemTuru->setKeyField(QStringLiteral("ID"));
    lcFatIslemTuru->setListColumns({{QStringLiteral("AD"), QStringLiteral("Fatura İşlem Türü")}});
    lcFatIslemTuru->setListSource(&DmKod->qryKodFatIslemTuru);

    lcFatSistem->setKeyField(QStringLiteral("ID"));
    lcFatSistem->setListColumns({{QStringLiteral("SISTEMLER"), QStringLiteral("Sistemler")},
                                 {QStringLiteral("BAS_TARIH"), QStringLiteral("Kurulum Tarihi")}});
    lcFatSistem->setListSource(m_kurumSistem);
}

void TfrmFatura::rgbFatTuruPropertiesEditValueChanged()
{
    try {
        // No kind (-1) does nothing. Errors from opening a list are shown, not passed on.
        switch (rgbFatTuru->itemIndex()) {
        case Alis:
            SetOfisSayfaGoster(syfFatAlis);
            SetSorguAc(&DmKod->qryTedarikciFirma, false);
            break;
        case Satis:
            SetOfisSayfaGoster(syfFatSatis);
            SetSorguAc(&DmKod->qryKodFatIslemTuru, false);
            // The customers are the institutions; the sales page needs them as much as the operation types.
            SetSorguAc(&DmKod->qryKurumAltKurum, false);
            break;
        default:
            break;
        }
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Fatura Listeleri Açılamadı!"));
    }
}

void TfrmFatura::lcFatMusteriPropertiesEditValueChanged()
{
    // The systems offered are the chosen institution's; a system of another one is never kept.
    lcFatSistem->clear();
    // The products are closed first, since they depend on the system, then the systems. Both
    // reopen only when a customer is shown.
    m_sistemUrun->close();
    m_kurumSistem->close();
    if (!dolu(lcFatMusteri->text()))
        return;
    try {
        m_kurumSistem->setParam(QStringLiteral("KURUM_ID"), lcFatMusteri->editValue());
        m_kurumSistem->open();
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Kurulan Sistemler Okunamadı!"));
    }
}

void TfrmFatura::lcFatSistemPropertiesEditValueChanged()
{
    m_sistemUrun->close();
    const QVariant sistem = lcFatSistem->editValue();
    // A system needs both visible text and a non-null key; otherwise the products stay closed.
    if (!dolu(lcFatSistem->text()) || !sistem.isValid() || sistem.isNull())
        return;
    try {
        m_sistemUrun->setParam(QStringLiteral("SISTEM_ID"), sistem);
        m_sistemUrun->open();
    } catch (const std::exception &hata) {
        SetHataGoster(hata, QStringLiteral("Sistemin Ürünleri Okunamadı!"));
    }
}

void TfrmFatura::showEvent(QShowEvent *event)
{
    // The entries outlive the window, the institution's systems may not: one saved or deleted
    // meanwhile is offered or dropped, and a chosen system still there stays chosen.
    if (m_kurumSistem->isActive()) {
        const QVariant secili = lcFatSistem->editValue();
        lcFatMusteriPropertiesEditValueChanged();
        if (secili.isValid() && !secili.isNull() && m_kurumSistem->isActive() &&
            m_kurumSistem->find(QStringLiteral("ID"), secili) >= 0)
            lcFatSistem->setEditValue(secili);
        // The products as they are now, even when the chosen system stayed the same.
        lcFatSistemPropertiesEditValueChanged();
    }
    QDialog::showEvent(event);
}

void TfrmFatura::btnFotoEkleClick()
{
    // A cancelled dialog or an unreadable file leaves the picture as it was.
    imgFatura->openWithDialog();
}

void TfrmFatura::btnFotoSilClick()
{
    // With no picture, saving writes no file row.
    imgFatura->clear();
}

void TfrmFatura::imgFaturaDblClick()
{
    SetTamEkranGoster(imgFatura);
}

void TfrmFatura::BtnTemFaturaClick()
{
    alanlariTemizle();
}

void TfrmFatura::alanlariTemizle()
{
    // Every entry of both pages and of the invoice itself; the kind stays, so the page shown still fits it.
    const int tur = rgbFatTuru->itemIndex();
    // The two kind pages, the invoice details box and the picture box.
    for (QWidget *panel : {static_cast<QWidget *>(syfFatAlis), static_cast<QWidget *>(syfFatSatis),
                           edtFatNo->parentWidget(), imgFatura->parentWidget()})
        SetAlanTemizle(panel);
    // The system choice was just cleared, so its products are closed too.
    m_sistemUrun->close();
    rgbFatTuru->setItemIndex(tur);
}

void TfrmFatura::btnGeriFatClick()
{
    close();
}

QString TfrmFatura::kayitEksigi() const
{
    // Returns the first missing-field message, or an empty string when nothing is missing. Common
    // fields are checked first, then the supplier for purchases or the customer and operation type
    // for sales; a sales invoice with no operation type gets SatisEksikMesaji.
    const int tur = rgbFatTuru->itemIndex();
    if ((tur != Alis && tur != Satis) || edtFatTarihi->isEmpty() || !dolu(edtFatNo->text()) ||
        !dolu(edtFatBedeli->text()))
        return FaturaEksikMesaji;
    if (tur == Alis && !dolu(lcFatFirma->text()))
        return AlisEksikMesaji;
    if (tur == Satis && (!dolu(lcFatMusteri->text()) || !dolu(lcFatIslemTuru->text())))
        return SatisEksikMesaji;
    return {};
}

void TfrmFatura::btnKayitFaturaClick()
{
    // A typed date that does not convert stops the save. An empty date passes here and is caught
    // by kayitEksigi.
    if (!edtFatTarihi->text().trimmed().isEmpty() && !edtFatTarihi->commitText()) {
        SetMesajGoster(TarihMesaji);
        return;
    }
    const QString eksik = kayitEksigi();
    if (!eksik.isEmpty()) {
        SetMesajGoster(eksik);
        return;
    }
    const bool satis = rgbFatTuru->itemIndex() == Satis;
    bool iade = false;
    QString sistem = Null;
    try {
        // The amount's SQL text is taken before parsing, from the same editor whose text is then
        // checked.
        const QString bedel = GetSqlDegeri(edtFatBedeli);
        // The text as typed decides, as it does for the statement.
        const std::optional<Currency> tutar = edtFatBedeli->parse(edtFatBedeli->text());
        // An unparsable or zero amount stops the save with BedelMesaji.
        if (!tutar || *tutar == Currency()) {
            SetMesajGoster(BedelMesaji);
            return;
        }
        iade = *tutar < Currency();
        if (iade && !iadeFaturasiOnayi(edtFatBedeli->displayText(tutar)))
            return; // the user corrects the amount; everything typed stays
        // Only sales invoices carry a system. For purchases SISTEM_ID is written as Null and no
        // system is marked.
        sistem = satis ? GetSqlDegeri(lcFatSistem) : Null;
        // The ID is taken from the generator before the transaction and used for both the invoice
        // row and the picture row's FATURA_ID.
        const qint64 faturaId = DmGenel->con.nextGeneratorValue(QLatin1String(FaturaUretecAdi));
        const QString id = QString::number(faturaId);
        // Purchase rows fill FIRMA_TEDARIKCI_ID and write Null for KURUM_ID and
        // FATURA_ISLEM_TURU_ID; sales rows do the reverse. An empty description is written as Null
        // rather than as empty text.
        const QString faturaSql =
            FaturaEkleSql + id + Virgul + sistem + Virgul + GetSqlDegeri(edtFatNo) + Virgul +
            GetSqlDegeri(edtFatTarihi) + Virgul + bedel + Virgul +
            (dolu(edtFatAciklama->toPlainText()) ? SqlMetni(edtFatAciklama->toPlainText()) : Null) + Virgul +
            QString::number(satis ? Satis : Alis) + Virgul + (satis ? Null : secilenAnahtar(lcFatFirma)) +
            Virgul + (satis ? secilenAnahtar(lcFatMusteri) : Null) + Virgul +
            (satis ? secilenAnahtar(lcFatIslemTuru) : Null) + QStringLiteral(")");

        // The invoice, its picture and the system's invoice mark: all stored, or none.
        SqlTransaction yazma(DmGenel->con);
        {
            SqlStatement fatura(yazma);
            fatura.prepare(faturaSql);
            fatura.execute();
        }
        if (!imgFatura->isEmpty()) {
            // The file row is stored only when a picture is shown. Its name is the loaded file's
            // name without folders, or fatura.png when there is none, cut to 255 characters, and
            // BOYUT is the byte count.
            const QByteArray bayt = imgFatura->imageData();
            const QString ad = imgFatura->fileName().isEmpty() ? QStringLiteral("fatura.png")
                                                               : QFileInfo(imgFatura->fileName()).fileName();
            SqlStatement dosya(yazma);
            dosya.prepare(FaturaDosyaEkleSql);
            dosya.bind(0, faturaId);
            dosya.bind(1, bayt);
            dosya.bind(2, ad.left(255));
            dosya.bind(3, qint64(bayt.size()));
            dosya.execute();
        }
        // The system is marked as invoiced only when a system value was written.
        if (sistem != Null) {
            SqlStatement isaret(yazma);
            isaret.prepare(SistemFaturaVarSql + sistem);
            isaret.execute();
        }
        yazma.commit();
    } catch (const std::exception &hata) {
        // Nothing was stored; what was typed stays for correcting.
        SetHataGoster(hata, KayitYapilamadi);
        return;
    }
    // The list is refreshed only while it is open. A failed refresh is swallowed, since the
    // invoice is already stored.
    if (DmGenel->qrySistemler.isActive()) {
        try {
            DmGenel->qrySistemler.refresh();
        } catch (const std::exception &) {
            // Stored already; the list catches up when it is read again.
        }
    }
    // The systems view behind this window shows the institution's systems with their invoice mark.
    if (sistem != Null) {
        // The systems window is reloaded only if it has been created.
        if (TfrmSistem *sistemler = frmAna->frmSistemKayit.kurulan())
            sistemler->kurumSistemleriniYukle();
    }
    // The message reads the trimmed number in quotes followed by the saved text; a negative amount
    // uses the credit-note wording.
    frmAna->VeyMsg->show(FaturaKayitBasligi, Tirnak + edtFatNo->text().trimmed() + Tirnak +
                                                 (iade ? IadeKaydedildi : FaturaKaydedildi));
    // Entries are cleared only after a successful save.
    alanlariTemizle();
}

bool TfrmFatura::iadeFaturasiOnayi(const QString &bedel)
{
    // The amount text as displayed goes into the question. The function returns true only when the
    // dialog result is 100; any other result, closing included, keeps the entries for correcting.
    TaskDialog dialog(this);
    dialog.setTitle(IadeBasligi);
    dialog.setInstruction(IadeSorusu.arg(bedel));
    dialog.setContent(IadeAciklamasi);
    dialog.addButton(QStringLiteral("İade Faturası Olarak Kaydet"));
    dialog.addButton(QStringLiteral("Düzelt"));
    // Enter corrects: a stray minus sign is the likelier story.
    dialog.setDefaultResult(101);
    return dialog.execute() == 100;
}
