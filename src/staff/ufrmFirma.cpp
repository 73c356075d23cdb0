/*
 * Edits the single firm row of DmGenel->qryFirma through data-bound editors, and shows the firm's
 * staff, addresses and bank accounts on three pages under it, with a dockable staff detail panel
 * on the right. The constructor runs four builders that create every member widget, wires their
 * signals, then calls VeriModulleriniBagla, which binds widgets to DmGenel and DmKod data sets
 * only when both modules exist. The firm row is edited through a checkable toggle; the save
 * button, and the before-post hook, both require kaydiTamam to pass. New address and bank rows are
 * not edited in place: their panels build an INSERT with the firm's owner value and run it through
 * GetKayitEkle. Two free-floating icon buttons open the staff form and are repositioned by
 * ikonlariYerlestir on show, resize, page change and panel changes.
 */
#include "ufrmFirma.h"

#include "app/uAna.h"
#include "common/uDogrulama.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/data/DataSetModel.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LayoutCustomizer.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/Navigator.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/VerticalGrid.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "servis/uServisKancalari.h"
#include "staff/uKayitSorusu.h"
#include "staff/uPersonel.h"

#include <QCommandLinkButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Global handle to the form; the constructor points it at the new instance and the destructor
// resets it only while it still points at that instance.
TIlkKullanimdaPencere<TfrmFirma> frmFirma;

namespace {

// Statement heads, as the program's text resources hold them.
const QString AdresEkleSql =
    QStringLiteral("INSERT INTO ADRES(MUSTERI_ID, ADRES_TUR_ID, IL_ID, ILCE_ID, ADRES_AD,\r\n"
                   "POSTA_KODU, ADRES_KODU) VALUES (");
// Fourteen columns; the value list built in btnKayitBankaClick must follow this exact order, with
// the Null it supplies landing in HESAP_SAHIP_ID.
const QString BankaEkleSql =
    QStringLiteral("INSERT INTO BANKA(MUSTERI_ID, IL_ID, ILCE_ID, BANKA_ID, SUBE_ADI, SUBE_KODU,\r\n"
                   "HESAP_NO, IBAN, HESAP_SAHIP_ID, BANKA_YET_ADI, BANKA_YET_TLF, BANKA_YET_DAHILI,\r\n"
                   "BANKA_YET_GSM, BANKA_YET_EMAIL)VALUES (");
// The firm's own addresses and bank accounts are told apart from the customers' by this owner.
const QString FirmaSahibi = QStringLiteral("-1");

// Shared failure text for a refused firm post and for failed address and bank inserts.
const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");
// Names the same fields kaydiTamam checks, so the message and the rule must change together.
const QString FirmaEksikMesaji = QStringLiteral("Firma Adı, Vergi Dairesi, Vergi Numarası\r\n"
                                                "En Az Bir Telefon ve En Az Bir Fax Adresi\r\n"
                                                "Alanları Dolu Olmalıdır.");
// Shown by btnKayitAdrClick when its entry check fails.
const QString AdresEksikMesaji = QStringLiteral("Adres Türü, İl, İlçe ve Adres Alanları Dolu Olmalıdır.");
// Mirrors the check in btnKayitBankaClick: bank with account number, or an IBAN alone.
const QString BankaEksikMesaji =
    QStringLiteral("Banka Adı, Hesap Numarası veya IBAN\r\nNumarasından En Az Biri\r\nDolu Olmalıdır.");
const QString PersonelYokMesaji = QStringLiteral("Personel Bulunamadı!");
const QString PersonelAcilamadi = QStringLiteral("Personel Bilgileri Açılamadı!");

// Wraps the firm name in the success messages.
const QChar Tirnak = QLatin1Char('"');
// Separator placed between values when the INSERT statements are assembled.
const QString Virgul = QStringLiteral(",");

// Binds one editor to a column of the firm row via dsFirma, so every editor routed through here
// reads and writes that same row.
void alanBagla(DbControl *editor, const char *field)
{
    editor->setDataSource(&DmGenel->dsFirma);
    editor->setDataField(QLatin1String(field));
}

// The combo keeps the chosen row's ID and shows its AD, so each list given here must carry both
// columns.
void listeBagla(LookupComboBox *lookup, DataSet *list)
{
    lookup->setKeyField(QStringLiteral("ID"));
    lookup->setListFields({QStringLiteral("AD")});
    lookup->setListSource(list);
}

// Each call takes two grid columns: the label at column, the editor at column + 1; e.g. column 4
// puts the label in 4 and the editor in 5. The buddy link lets the label's mnemonic move focus to
// the editor.
void satirEkle(QGridLayout *layout, const QString &caption, QWidget *editor, int row, int column)
{
    auto *label = new QLabel(caption, layout->parentWidget());
    label->setBuddy(editor);
    layout->addWidget(label, row, column);
    layout->addWidget(editor, row, column + 1);
}

// Columns take their contents' width, a long address at most a third of the grid.

// A person with a sign: a magnifier for details, a plus for a new one.
QIcon personelSimgesi(bool yeniKayit)
{
    // 24 by 24 to match the icon size the buttons are given; the transparent fill leaves only the
    // drawn shapes visible.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Head and shoulders, drawn in the same blue for both icons.
    painter.setBrush(QColor(0x2b, 0x57, 0x9a));
    painter.drawEllipse(QRectF(4, 2, 9, 9));
    painter.drawRoundedRect(QRectF(1, 12, 15, 10), 5, 5);
    // New-record badge: a green disc of 12 px centred at (18, 16), with a white plus whose two 7
    // px strokes cross at that same centre.
    if (yeniKayit) {
        painter.setBrush(QColor(0x2e, 0x7d, 0x32));
        painter.drawEllipse(QRectF(12, 10, 12, 12));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(QPointF(18, 12.5), QPointF(18, 19.5));
        painter.drawLine(QPointF(14.5, 16), QPointF(21.5, 16));
    } else {
        // Detail badge: an outlined ring centred at (16, 14) with a handle drawn from (19, 17) to
        // (23, 21), giving a magnifier.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0xe6, 0x7e, 0x22), 2.2));
        painter.drawEllipse(QRectF(12, 10, 8, 8));
        painter.drawLine(QPointF(19, 17), QPointF(23, 21));
    }
    // Painting is finished before the pixmap is turned into the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// --- TfrmFirma -------------------------------------------------------------------------

TfrmFirma::TfrmFirma(QWidget *parent) : QDialog(parent)
{
    // Object names set here and by the builders are what the layout customizer and other lookups
    // go by.
    setObjectName(QStringLiteral("frmFirma"));
    setWindowTitle(QStringLiteral("Firma Yönetim"));
    // From here on the global handle reaches this form; the destructor clears it again.
    frmFirma = this;

    // The builders must run before the connects below: they create every button, the page control
    // and pnlPersonel that the signals and the maximize lambda use.
    QWidget *araclar = araclariKur();
    QWidget *kayit = kayitPaneliKur();
    QWidget *sayfalar = sayfalariKur();
    QWidget *panel = personelPaneliKur();

    // Record panel above, pages below; stretch 0 and 1 give any extra height to the pages, and
    // non-collapsible children keep either from being dragged to nothing.
    auto *ayirici = yeni<QSplitter>("splFirma");
    ayirici->setOrientation(Qt::Vertical);
    ayirici->setChildrenCollapsible(false);
    ayirici->addWidget(kayit);
    ayirici->addWidget(sayfalar);
    ayirici->setStretchFactor(0, 0);
    ayirici->setStretchFactor(1, 1);

    // Left column is the tool bar over the splitter; the outer layout puts the staff panel to its
    // right with no stretch, so it keeps its own width.
    auto *sol = yeni<QWidget>("lytFirmaAna", this);
    auto *solDuzen = new QVBoxLayout(sol);
    solDuzen->setContentsMargins(0, 0, 0, 0);
    solDuzen->setSpacing(6);
    solDuzen->addWidget(araclar);
    solDuzen->addWidget(ayirici, 1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(sol, 1);
    layout->addWidget(panel);

    // The two icon buttons stand over the tool bar's right end, beside the staff panel.
    btnDetayPer = yeni<QPushButton>("btnDetayPer", this);
    // The two buttons are parented to the form but not placed in any layout, so their position
    // comes only from ikonlariYerlestir.
    btnDetayPer->setToolTip(QStringLiteral("Personel Detay"));
    btnDetayPer->setIcon(personelSimgesi(false));
    btnKayitPer = yeni<QPushButton>("btnKayitPer", this);
    btnKayitPer->setToolTip(QStringLiteral("Personel Kayıt"));
    btnKayitPer->setIcon(personelSimgesi(true));
    // The 32 px fixed size matches the space the tool bar reserves; autoDefault off keeps Enter in
    // the dialog from pressing them, and raise keeps them above the left column.
    for (QPushButton *button : {btnDetayPer, btnKayitPer}) {
        button->setIconSize(QSize(24, 24));
        button->setFlat(true);
        button->setFixedSize(32, 32);
        button->setAutoDefault(false);
        button->raise();
    }

    // Maximized, the panel takes the form; the icon buttons come back with the record.
    connect(pnlPersonel, &DockPanel::maximizedChanged, this, [this, sol](bool maximized) {
        // The left column goes away while the panel is maximized and returns when it is restored.
        sol->setVisible(!maximized);
        // The buttons only return when the panel is restored and the staff page is the active one,
        // the same rule SayfaFirmaPageChanging applies.
        btnDetayPer->setVisible(!maximized && SayfaFirma->activeSheet() == syfPersonel);
        // isVisibleTo(this) reads the flag just set on btnDetayPer even when the form itself is
        // not yet shown.
        btnKayitPer->setVisible(btnDetayPer->isVisibleTo(this));
        ikonlariYerlestir();
    });
    connect(btnDuzenle, &QPushButton::clicked, this, &TfrmFirma::btnDuzenleClick);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmFirma::btnKaydetClick);
    connect(btnIptal, &QPushButton::clicked, this, &TfrmFirma::btnIptalClick);
    connect(btnFD, &QPushButton::clicked, this, &TfrmFirma::btnFDClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmFirma::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmFirma::AdvGlowButton2Click);
    connect(btnFotoEkle, &QPushButton::clicked, this, &TfrmFirma::btnFotoEkleClick);
    connect(btnFotoSil, &QPushButton::clicked, this, &TfrmFirma::btnFotoSilClick);
    connect(btnKayitAdr, &QPushButton::clicked, this, &TfrmFirma::btnKayitAdrClick);
    connect(btnKayitBanka, &QPushButton::clicked, this, &TfrmFirma::btnKayitBankaClick);
    // Closing the province list reloads the district list for the chosen province.
    connect(lcIl, &LookupComboBox::closeUp, this, &TfrmFirma::lcIlPropertiesCloseUp);
    connect(lcBankaIl, &LookupComboBox::closeUp, this, &TfrmFirma::lcBankaIlPropertiesCloseUp);
    connect(btnKayitPer, &QPushButton::clicked, this, &TfrmFirma::btnKayitPerClick);
    connect(btnDetayPer, &QPushButton::clicked, this, &TfrmFirma::btnDetayPerClick);
    // A double click on a staff row opens the same details as the detail button.
    connect(vPersonel, &DataGrid::rowDoubleClicked, this, &TfrmFirma::vPersonelCellDblClick);
    // Every change of the active sheet toggles the staff panel and icon buttons and, for the
    // address and bank pages, opens their data.
    connect(SayfaFirma, &PageControl::activeSheetChanged, this, &TfrmFirma::SayfaFirmaPageChanging);
    connect(pnlPersonel, &DockPanel::autoHideChanged, this, &TfrmFirma::pnlPersonelAutoHideChanged);

    // Length limits are applied before any data binding, on the plain entry editors.
    GirisSinirlariniUygula();
    // Without either data module the widgets are built but left unbound.
    if (DmGenel && DmKod)
        VeriModulleriniBagla();
    // Initial size; the layouts place everything inside it.
    resize(1280, 800);
}

TfrmFirma::~TfrmFirma()
{
    // The before-post hook captures this form and reads its editors, so it is removed before the
    // form goes away.
    if (DmGenel)
        DmGenel->qryFirma.setBeforePost({});
    // Clears the global only if no other instance has taken it over since.
    if (frmFirma == this)
        frmFirma = nullptr;
}

void TfrmFirma::GirisSinirlariniUygula()
{
    // The address and bank entries feed their INSERTs: each takes only what its column stores.
    SetAlanSiniri(edtAdres, QStringLiteral("ADRES"), QStringLiteral("ADRES_AD"));
    SetAlanSiniri(edtPostaKodu, QStringLiteral("ADRES"), QStringLiteral("POSTA_KODU"));
    SetAlanSiniri(edtAdresKodu, QStringLiteral("ADRES"), QStringLiteral("ADRES_KODU"));
    SetAlanSiniri(edtBankaSubeAdi, QStringLiteral("BANKA"), QStringLiteral("SUBE_ADI"));
    SetAlanSiniri(edtSubeKodu, QStringLiteral("BANKA"), QStringLiteral("SUBE_KODU"));
    SetAlanSiniri(edtHesapNo, QStringLiteral("BANKA"), QStringLiteral("HESAP_NO"));
    SetAlanSiniri(edtIBAN, QStringLiteral("BANKA"), QStringLiteral("IBAN"));
    SetAlanSiniri(edtYetAdi, QStringLiteral("BANKA"), QStringLiteral("BANKA_YET_ADI"));
    SetAlanSiniri(edtYetTlf, QStringLiteral("BANKA"), QStringLiteral("BANKA_YET_TLF"));
    SetAlanSiniri(edtYetDahili, QStringLiteral("BANKA"), QStringLiteral("BANKA_YET_DAHILI"));
    SetAlanSiniri(edtYetTlfGsm, QStringLiteral("BANKA"), QStringLiteral("BANKA_YET_GSM"));
    SetAlanSiniri(edtYetEmail, QStringLiteral("BANKA"), QStringLiteral("BANKA_YET_EMAIL"));
}

// Tool bar: form-layout, save, cancel and edit buttons, then the bold firm name, then empty room
// for the floating icon buttons.
QWidget *TfrmFirma::araclariKur()
{
    lytAracFirma = yeni<QFrame>("lytAracFirma");
    lytAracFirma->setFrameShape(QFrame::StyledPanel);
    lytAracFirma->setAutoFillBackground(true);

    // Helper creating a tool bar button with text and a standard style icon.
    auto dugme = [this](const char *name, const QString &caption, QStyle::StandardPixmap icon) {
        auto *button = yeni<QPushButton>(name, lytAracFirma);
        button->setText(caption);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoDefault(false);
        return button;
    };
    btnFD = dugme("btnFD", QStringLiteral("Form Düzenle"), QStyle::SP_FileDialogListView);
    btnKaydet = dugme("btnKaydet", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton);
    // Save starts disabled; once data is bound it follows DmGenel's enabled flag.
    btnKaydet->setEnabled(false);
    btnIptal = dugme("btnIptal", QStringLiteral("İptal"), QStyle::SP_DialogCancelButton);
    btnDuzenle =
        dugme("btnDuzenle", QStringLiteral("Kayıt Düzenle/Yeni Kayıt"), QStyle::SP_FileDialogDetailedView);
    // Checked means the firm row is being edited or appended; unchecking cancels, as
    // btnDuzenleClick shows.
    btnDuzenle->setCheckable(true);
    lblFirma = yeni<DbLabel>("lblFirma", lytAracFirma);
    QFont kalin = lblFirma->font();
    kalin.setBold(true);
    // The firm name label is bold and 15% larger than the default font.
    kalin.setPointSizeF(kalin.pointSizeF() * 1.15);
    lblFirma->setFont(kalin);
    // Ignored horizontal policy lets a long firm name be cut off instead of widening the tool bar;
    // it never shrinks below 120 px.
    lblFirma->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblFirma->setMinimumWidth(120);
    // FormShow focuses the tool bar, which passes focus on to the form-layout button.
    lytAracFirma->setFocusProxy(btnFD);

    auto *layout = new QHBoxLayout(lytAracFirma);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    for (QPushButton *button : {btnFD, btnKaydet, btnIptal, btnDuzenle})
        layout->addWidget(button);
    layout->addSpacing(16);
    // Stretch 1 gives all leftover tool bar width to the firm name.
    layout->addWidget(lblFirma, 1);
    // Room for the two icon buttons that stand over this end.
    layout->addSpacing(2 * 32 + 12);
    return lytAracFirma;
}

QWidget *TfrmFirma::kayitPaneliKur()
{
    lytFirma = yeni<QWidget>("lytFirma");
    // The customizer is handed the groups and form layouts registered at the end of this builder.
    lytFirmaDuzen = new LayoutCustomizer(this);
    lytFirmaDuzen->setObjectName(QStringLiteral("lytFirmaDuzen"));

    auto *grpGenel = new QGroupBox(QStringLiteral("Firma Bilgileri"), lytFirma);
    grpGenel->setObjectName(QStringLiteral("lytFirmaGenel"));
    QFormLayout *genel = formDuzeni(grpGenel);
    edtAdi = yeni<DbTextEdit>("edtAdi");
    cxDBTextEdit1 = yeni<DbTextEdit>("cxDBTextEdit1");
    edtTescilNo = yeni<DbTextEdit>("edtTescilNo");
    edtOdaKayitNo = yeni<DbTextEdit>("edtOdaKayitNo");
    edtKurulus = yeni<DbDateEdit>("edtKurulus");
    edtVergiDairesi = yeni<DbTextEdit>("edtVergiDairesi");
    // The tax number is a numeric editor with no decimals, no thousands grouping, at most 11
    // characters and left aligned.
    edtVergiNo = yeni<DbCurrencyEdit>("edtVergiNo");
    edtVergiNo->setDecimals(0);
    edtVergiNo->setGrouping(false);
    edtVergiNo->setMaxLength(11);
    edtVergiNo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A tax number of ten digits may start with 0, which its number column drops.
    edtVergiNo->setZeroPaddedWidth(VergiNoUzunlugu);
    genel->addRow(QStringLiteral("Firma Adı"), edtAdi);
    genel->addRow(QStringLiteral("Firma Kısa Adı"), cxDBTextEdit1);
    genel->addRow(QStringLiteral("Ticaret Sicil No"), edtTescilNo);
    genel->addRow(QStringLiteral("Oda Kayıt No"), edtOdaKayitNo);
    genel->addRow(QStringLiteral("Kuruluş Tarihi"), edtKurulus);
    genel->addRow(QStringLiteral("Vergi Dairesi"), edtVergiDairesi);
    genel->addRow(QStringLiteral("Vergi No"), edtVergiNo);

    auto *grpIletisim = new QGroupBox(QStringLiteral("İletişim Bilgileri"), lytFirma);
    grpIletisim->setObjectName(QStringLiteral("lytIletisim"));
    // Two tabs: phone and fax, then e-mail and web; the second is hidden further down.
    tabIletisim = yeni<QTabWidget>("tabIletisim", grpIletisim);
    tabIletisim->setDocumentMode(true);
    auto *syfTelefon = yeni<QWidget>("lytTelefonFax");
    auto *syfEMail = yeni<QWidget>("lytEMailWeb");
    tabIletisim->addTab(syfTelefon, QStringLiteral("Telefon ve Fax"));
    tabIletisim->addTab(syfEMail, QStringLiteral("E-Mail ve Web"));
    QFormLayout *telefon = formDuzeni(syfTelefon);
    QFormLayout *eposta = formDuzeni(syfEMail);
    edtTlf1 = yeni<DbTextEdit>("edtTlf1");
    edtTlf2 = yeni<DbTextEdit>("edtTlf2");
    edtTlf3 = yeni<DbTextEdit>("edtTlf3");
    edtFax1 = yeni<DbTextEdit>("edtFax1");
    edtFax2 = yeni<DbTextEdit>("edtFax2");
    edtEMail1 = yeni<DbTextEdit>("edtEMail1");
    edtWebSkype = yeni<DbTextEdit>("edtWebSkype");
    edtWebAdresi = yeni<DbTextEdit>("edtWebAdresi");
    edtWebTwitter = yeni<DbTextEdit>("edtWebTwitter");
    edtWebFaceBook = yeni<DbTextEdit>("edtWebFaceBook");
    telefon->addRow(QStringLiteral("Telefon 1"), edtTlf1);
    telefon->addRow(QStringLiteral("Telefon 2"), edtTlf2);
    telefon->addRow(QStringLiteral("Telefon 3"), edtTlf3);
    telefon->addRow(QStringLiteral("Fax 1"), edtFax1);
    telefon->addRow(QStringLiteral("Fax 2"), edtFax2);
    eposta->addRow(QStringLiteral("E-Mail"), edtEMail1);
    eposta->addRow(QStringLiteral("Skype"), edtWebSkype);
    eposta->addRow(QStringLiteral("Web Adresi"), edtWebAdresi);
    eposta->addRow(QStringLiteral("Twitter"), edtWebTwitter);
    eposta->addRow(QStringLiteral("FaceBook"), edtWebFaceBook);
    auto *iletisim = new QVBoxLayout(grpIletisim);
    iletisim->setContentsMargins(6, 6, 6, 6);
    iletisim->addWidget(tabIletisim);
    iletisim->addStretch();

    auto *grpLogo = new QGroupBox(QStringLiteral("Firma Logoları"), lytFirma);
    grpLogo->setObjectName(QStringLiteral("lytLogolar"));
    tabLogolar = yeni<QTabWidget>("tabLogolar", grpLogo);
    tabLogolar->setDocumentMode(true);
    // Takes the member pointers by reference and assigns them, so each call fills one picture view
    // and its add and delete buttons and returns the page holding them.
    auto logoSayfasi = [this](const char *name, DbPictureView *&view, const char *viewName,
                              QPushButton *&ekle, const char *ekleName, QPushButton *&sil,
                              const char *silName) {
        auto *page = yeni<QWidget>(name);
        view = yeni<DbPictureView>(viewName, page);
        // Keeps the logo visible even when the record panel is tight.
        view->setMinimumSize(110, 60);
        ekle = yeni<QPushButton>(ekleName, page);
        ekle->setText(QStringLiteral("Fotoğraf Ekle"));
        ekle->setToolTip(QStringLiteral("Fotoğraf Ekle"));
        ekle->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
        sil = yeni<QPushButton>(silName, page);
        sil->setText(QStringLiteral("Fotoğraf Sil"));
        sil->setToolTip(QStringLiteral("Fotoğraf Sil"));
        sil->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
        for (QPushButton *button : {ekle, sil})
            button->setAutoDefault(false);
        auto *dugmeler = new QVBoxLayout;
        dugmeler->addWidget(ekle);
        dugmeler->addWidget(sil);
        dugmeler->addStretch();
        auto *layout = new QHBoxLayout(page);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addWidget(view, 1);
        layout->addLayout(dugmeler);
        return page;
    };
    // Main-menu logo page: AdvGlowButton1 and AdvGlowButton2 become its add and delete buttons,
    // wired to imgLogoAnaMenu in the constructor.
    tabLogolar->addTab(logoSayfasi("lytLogoAnaMenu", imgLogoAnaMenu, "imgLogoAnaMenu", AdvGlowButton1,
                                   "AdvGlowButton1", AdvGlowButton2, "AdvGlowButton2"),
                       QStringLiteral("Ana Menü Logo (25x55)"));
    // Circle-menu logo page; it is created so its editor can be bound to LOGO3, then hidden below.
    tabLogolar->addTab(logoSayfasi("lytLogoCember", imgLogoCember, "imgLogoCember", btnFotoEkle,
                                   "btnFotoEkle", btnFotoSil, "btnFotoSil"),
                       QStringLiteral("Çember Menü Logosu (34x34)"));
    auto *logo = new QVBoxLayout(grpLogo);
    logo->setContentsMargins(6, 6, 6, 6);
    logo->addWidget(tabLogolar);

    auto *kolonlar = new QHBoxLayout(lytFirma);
    kolonlar->setContentsMargins(0, 0, 0, 0);
    kolonlar->setSpacing(10);
    // Widths share out 5:4:4 between general data, contact data and logos.
    kolonlar->addWidget(grpGenel, 5);
    kolonlar->addWidget(grpIletisim, 4);
    kolonlar->addWidget(grpLogo, 4);

    // Registers the three form layouts under their object names so the form-layout button can
    // rearrange them.
    lytFirmaDuzen->addGroup(QStringLiteral("lytFirmaGenel"), grpGenel->title(), genel, grpGenel);
    lytFirmaDuzen->addGroup(QStringLiteral("lytTelefonFax"), QStringLiteral("Telefon ve Fax"), telefon);
    lytFirmaDuzen->addGroup(QStringLiteral("lytEMailWeb"), QStringLiteral("E-Mail ve Web"), eposta);
    // E-mail, web and social media are kept in the record but not offered; the program
    // hides them, so arranging the form does not bring them back.
    for (const char *gizli : {"edtEMail1", "edtWebSkype", "edtWebAdresi", "edtWebTwitter", "edtWebFaceBook"})
        lytFirmaDuzen->setItemVisible(QLatin1String(gizli), false);
    // Tab index 1 is the e-mail and web tab whose editors were just hidden.
    tabIletisim->setTabVisible(1, false);
    // The circle-menu logo is not used by this program's menus.
    imgLogoCember->hide();
    btnFotoEkle->hide();
    btnFotoSil->hide();
    // Tab index 1 here is the circle-logo tab.
    tabLogolar->setTabVisible(1, false);

    // The record panel scrolls instead of being squashed.
    auto *kaydirma = yeni<QScrollArea>("sclFirma");
    kaydirma->setWidget(lytFirma);
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    // With the splitter's children not collapsible, this minimum keeps the record panel at its
    // full preferred height, so the pages absorb any lack of space.
    kaydirma->setMinimumHeight(lytFirma->sizeHint().height());
    return kaydirma;
}

// Creates the page control with its three sheets and fills each; the sheets must exist before the
// page builders, which parent their widgets to them.
QWidget *TfrmFirma::sayfalariKur()
{
    SayfaFirma = yeni<PageControl>("SayfaFirma");
    syfPersonel = new TabSheet(QStringLiteral("syfPersonel"), QStringLiteral("Personel Listesi"));
    syfAdres = new TabSheet(QStringLiteral("syfAdres"), QStringLiteral("Adress Listesi"));
    syfBanka = new TabSheet(QStringLiteral("syfBanka"), QStringLiteral("Banka Listesi"));
    SayfaFirma->addSheet(syfPersonel);
    SayfaFirma->addSheet(syfAdres);
    SayfaFirma->addSheet(syfBanka);
    personelSayfasiKur();
    adresSayfasiKur();
    bankaSayfasiKur();
    // Set before the constructor connects activeSheetChanged, so SayfaFirmaPageChanging does not
    // run for this first choice.
    SayfaFirma->setActiveSheet(syfPersonel);
    return SayfaFirma;
}

void TfrmFirma::personelSayfasiKur()
{
    vPersonel = yeni<DataGrid>("vPersonel", syfPersonel);
    // "Sıra" is the row's place in the list; the key column carries it, as it is not shown itself.
    vPersonel->setColumns({{QStringLiteral("ID"), QStringLiteral("Sıra")},
                           {QStringLiteral("ADI"), QStringLiteral("Adı")},
                           {QStringLiteral("SOYADI"), QStringLiteral("Soyadı")},
                           {QStringLiteral("GOREV_ID"), QStringLiteral("Departmanı")},
                           {QStringLiteral("UNVAN_ID"), QStringLiteral("Ünvanı")},
                           {QStringLiteral("CEP_TEL"), QStringLiteral("Cep Telefonu 1")},
                           {QStringLiteral("CEP_TEL2"), QStringLiteral("Cep Telefonu 2")},
                           {QStringLiteral("EMAIL"), QStringLiteral("E-Mail Adresi")},
                           {QStringLiteral("IS_BASLAMA"), QStringLiteral("İşe Başlama Tarihi")},
                           {QStringLiteral("DOGUM_TARIHI"), QStringLiteral("Doğum Tarihi")},
                           {QStringLiteral("IS_BITIS"), QStringLiteral("İşten Ayrılış Tarihi")},
                           {QStringLiteral("AKTIF"), QStringLiteral("Aktif mi?")}});
    // AKTIF is given to the grid as its check column.
    vPersonel->setCheckColumn(QStringLiteral("AKTIF"));
    auto *layout = new QVBoxLayout(syfPersonel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(vPersonel);
}

void TfrmFirma::adresSayfasiKur()
{
    // The entry editors stand directly in the panel, which is how SetAlanTemizle finds them.
    lytMusteriAdres = new QGroupBox(QStringLiteral("Yeni Adres"), syfAdres);
    lytMusteriAdres->setObjectName(QStringLiteral("lytMusteriAdres"));
    // Alias so the layout code below reads the same as on the bank page.
    QWidget *panel = lytMusteriAdres;
    lcAdresTuru = yeni<LookupComboBox>("lcAdresTuru", panel);
    lcIl = yeni<LookupComboBox>("lcIl", panel);
    lcIlce = yeni<LookupComboBox>("lcIlce", panel);
    edtAdres = yeni<MemoEdit>("edtAdres", panel);
    edtAdres->setMinimumHeight(60);
    // Postal and address codes are numeric editors without decimals or grouping, left aligned like
    // text.
    edtPostaKodu = yeni<CurrencyEdit>("edtPostaKodu", panel);
    edtAdresKodu = yeni<CurrencyEdit>("edtAdresKodu", panel);
    for (CurrencyEdit *kod : {edtAdresKodu, edtPostaKodu}) {
        kod->setDecimals(0);
        kod->setGrouping(false);
        kod->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The postal code keeps its leading zeros up to PostaKoduUzunlugu digits.
    edtPostaKodu->setZeroPaddedWidth(PostaKoduUzunlugu);
    btnKayitAdr = new QCommandLinkButton(QStringLiteral("Kaydet"),
                                         QStringLiteral("Adres Bilgilerinin\nKaydedilmesini Sağlar"), panel);
    btnKayitAdr->setObjectName(QStringLiteral("btnKayitAdr"));
    btnKayitAdr->setAutoDefault(false);

    auto *layout = new QGridLayout(panel);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);
    // Grid columns: 0 and 1 hold type, province and district; 2 and 3 the address memo spanning
    // three rows; 4 and 5 the codes; 6 the save button spanning all three rows.
    satirEkle(layout, QStringLiteral("Adres Türü"), lcAdresTuru, 0, 0);
    satirEkle(layout, QStringLiteral("İl"), lcIl, 1, 0);
    satirEkle(layout, QStringLiteral("İlçe"), lcIlce, 2, 0);
    auto *adresEtiketi = new QLabel(QStringLiteral("Adres"), panel);
    adresEtiketi->setBuddy(edtAdres);
    layout->addWidget(adresEtiketi, 0, 2, Qt::AlignTop);
    layout->addWidget(edtAdres, 0, 3, 3, 1);
    satirEkle(layout, QStringLiteral("Posta Kodu"), edtPostaKodu, 0, 4);
    satirEkle(layout, QStringLiteral("Adres Kodu"), edtAdresKodu, 1, 4);
    layout->addWidget(btnKayitAdr, 0, 6, 3, 1, Qt::AlignVCenter);
    // Extra width goes mostly to the address memo (4), then the combos (2), then the codes (1).
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(3, 4);
    layout->setColumnStretch(5, 1);

    grFirmaAdres = yeni<DataGrid>("grFirmaAdres", syfAdres);
    grFirmaAdres->setColumns({{QStringLiteral("ADRES_TUR_ID"), QStringLiteral("Adres Türü")},
                              {QStringLiteral("IL_ID"), QStringLiteral("İli")},
                              {QStringLiteral("ILCE_ID"), QStringLiteral("İlçesi")},
                              {QStringLiteral("ADRES_AD"), QStringLiteral("Adresi")},
                              {QStringLiteral("POSTA_KODU"), QStringLiteral("Posta Kodu")},
                              {QStringLiteral("ADRES_KODU"), QStringLiteral("Adres Kodu")},
                              {QStringLiteral("AKTIF"), QStringLiteral("Aktif")}});
    grFirmaAdres->setCheckColumn(QStringLiteral("AKTIF"));
    // The grid pads postal codes to the same width as the entry editor, so both show the same
    // digits.
    grFirmaAdres->setZeroPaddedWidth(QStringLiteral("POSTA_KODU"), PostaKoduUzunlugu);

    auto *sayfa = new QVBoxLayout(syfAdres);
    sayfa->setContentsMargins(6, 6, 6, 6);
    sayfa->addWidget(panel);
    // The list takes all height the entry panel leaves.
    sayfa->addWidget(grFirmaAdres, 1);
}

void TfrmFirma::bankaSayfasiKur()
{
    lytMusteriBanka = new QGroupBox(QStringLiteral("Yeni Banka Hesabı"), syfBanka);
    lytMusteriBanka->setObjectName(QStringLiteral("lytMusteriBanka"));
    QWidget *panel = lytMusteriBanka;
    lcBanka = yeni<LookupComboBox>("lcBanka", panel);
    edtHesapNo = yeni<TextEdit>("edtHesapNo", panel);
    edtIBAN = yeni<TextEdit>("edtIBAN", panel);
    // The placeholder shows the IBAN's grouped shape; the minimum width is that text plus one
    // space, measured in the editor's own font.
    edtIBAN->setPlaceholderText(QStringLiteral("TR00 0000 0000 0000 0000 0000 00"));
    edtIBAN->setMinimumWidth(
        edtIBAN->fontMetrics().horizontalAdvance(QStringLiteral("TR00 0000 0000 0000 0000 0000 00 ")));
    lcBankaIl = yeni<LookupComboBox>("lcBankaIl", panel);
    lcBankaIlce = yeni<LookupComboBox>("lcBankaIlce", panel);
    edtBankaSubeAdi = yeni<TextEdit>("edtBankaSubeAdi", panel);
    edtSubeKodu = yeni<TextEdit>("edtSubeKodu", panel);

    // The contact person's editors sit in this nested group, not directly in the panel, so after a
    // save this group is cleared by its own SetAlanTemizle call.
    lytBankaYetkili = new QGroupBox(QStringLiteral("Banka Yetkilisi"), panel);
    lytBankaYetkili->setObjectName(QStringLiteral("lytBankaYetkili"));
    edtYetAdi = yeni<TextEdit>("edtYetAdi", lytBankaYetkili);
    edtYetTlf = yeni<TextEdit>("edtYetTlf", lytBankaYetkili);
    edtYetDahili = yeni<TextEdit>("edtYetDahili", lytBankaYetkili);
    edtYetTlfGsm = yeni<TextEdit>("edtYetTlfGsm", lytBankaYetkili);
    edtYetEmail = yeni<TextEdit>("edtYetEmail", lytBankaYetkili);
    auto *yetkili = new QGridLayout(lytBankaYetkili);
    yetkili->setHorizontalSpacing(10);
    yetkili->setVerticalSpacing(6);
    satirEkle(yetkili, QStringLiteral("Adı Soyadı"), edtYetAdi, 0, 0);
    satirEkle(yetkili, QStringLiteral("Telefonu"), edtYetTlf, 1, 0);
    satirEkle(yetkili, QStringLiteral("Dahili"), edtYetDahili, 2, 0);
    satirEkle(yetkili, QStringLiteral("GSM"), edtYetTlfGsm, 0, 2);
    satirEkle(yetkili, QStringLiteral("E-Mail"), edtYetEmail, 1, 2);

    btnKayitBanka = new QCommandLinkButton(
        QStringLiteral("Kaydet"), QStringLiteral("Banka Bilgilerinin\nKaydedilmesini Sağlar"), panel);
    btnKayitBanka->setObjectName(QStringLiteral("btnKayitBanka"));
    btnKayitBanka->setAutoDefault(false);

    auto *layout = new QGridLayout(panel);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);
    satirEkle(layout, QStringLiteral("Banka Adı"), lcBanka, 0, 0);
    satirEkle(layout, QStringLiteral("Hesap No"), edtHesapNo, 1, 0);
    satirEkle(layout, QStringLiteral("IBAN"), edtIBAN, 2, 0);
    satirEkle(layout, QStringLiteral("İli"), lcBankaIl, 0, 2);
    satirEkle(layout, QStringLiteral("İlçesi"), lcBankaIlce, 1, 2);
    satirEkle(layout, QStringLiteral("Banka Şubesi"), edtBankaSubeAdi, 2, 2);
    satirEkle(layout, QStringLiteral("Şube Kodu"), edtSubeKodu, 3, 2);
    // The contact group spans rows 0 to 3 in column 4, with the save button in column 5 beside it.
    layout->addWidget(lytBankaYetkili, 0, 4, 4, 1);
    layout->addWidget(btnKayitBanka, 0, 5, 4, 1, Qt::AlignVCenter);
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(3, 2);
    layout->setColumnStretch(4, 3);

    // Bank accounts of the firm, with bank, province and district shown by name once bound.
    grFirmaBanka = yeni<DataGrid>("grFirmaBanka", syfBanka);
    grFirmaBanka->setColumns({{QStringLiteral("BANKA_ID"), QStringLiteral("Banka")},
                              {QStringLiteral("IL_ID"), QStringLiteral("İli")},
                              {QStringLiteral("ILCE_ID"), QStringLiteral("İlçesi")},
                              {QStringLiteral("HESAP_NO"), QStringLiteral("Hesap No")},
                              {QStringLiteral("IBAN"), QStringLiteral("IBAN")},
                              {QStringLiteral("SUBE_ADI"), QStringLiteral("Şube Adı")},
                              {QStringLiteral("SUBE_KODU"), QStringLiteral("Şube Kodu")},
                              {QStringLiteral("AKTIF"), QStringLiteral("Aktif")}});
    grFirmaBanka->setCheckColumn(QStringLiteral("AKTIF"));

    auto *sayfa = new QVBoxLayout(syfBanka);
    sayfa->setContentsMargins(6, 6, 6, 6);
    sayfa->addWidget(panel);
    sayfa->addWidget(grFirmaBanka, 1);
}

QWidget *TfrmFirma::personelPaneliKur()
{
    // Staff details shown for the focused staff row; rows are added in VeriModulleriniBagla.
    cxDBVerticalGrid1 = yeni<VerticalGrid>("cxDBVerticalGrid1");
    // Under the details, the staff member's open service calls.
    auto *ayrinti = new QSplitter(Qt::Vertical);
    ayrinti->addWidget(cxDBVerticalGrid1);
    // The open-calls view gets a getter, not a data set, so it reads DmGenel each time and gets
    // null while no module exists.
    ayrinti->addWidget(TeknisyenAcikCagrilari(ayrinti, [] { return DmGenel ? &DmGenel->qryPersonel : nullptr; }));
    // The panel's width of 330 is the pinned width that ikonlariYerlestir and
    // pnlPersonelAutoHideChanged measure from.
    pnlPersonel = new DockPanel(QStringLiteral("Personel Bilgileri"), ayrinti);
    pnlPersonel->setObjectName(QStringLiteral("pnlPersonel"));
    pnlPersonel->setPanelWidth(330);
    return pnlPersonel;
}

void TfrmFirma::VeriModulleriniBagla()
{
    // Takes the current state first, then follows every change of DmGenel's flag.
    btnKaydet->setEnabled(DmGenel->btnFirmaKaydetEnabled());
    connect(DmGenel, &TDmGenel::btnFirmaKaydetEnabledChanged, btnKaydet, &QPushButton::setEnabled);
    // The toggle stays down exactly while the firm row is being edited, however the edit ends.
    connect(&DmGenel->dsFirma, &DataSource::stateChanged, btnDuzenle, [this](DataSetState state) {
        if (state != DataSetState::Edit && state != DataSetState::Insert)
            btnDuzenle->setChecked(false);
    });

    // The tool bar label shares the AD column with the name editor, so it shows the firm name as
    // typed.
    alanBagla(lblFirma, "AD");
    alanBagla(edtAdi, "AD");
    alanBagla(cxDBTextEdit1, "AD_KISA");
    alanBagla(edtTescilNo, "TICARET_SICIL_NO");
    alanBagla(edtOdaKayitNo, "ODA_KAYIT_NO");
    alanBagla(edtKurulus, "KURULUS_TARIHI");
    alanBagla(edtVergiDairesi, "VERGI_DAIRESI");
    alanBagla(edtVergiNo, "VERGI_NO");
    alanBagla(edtTlf1, "TEL");
    alanBagla(edtTlf2, "TEL2");
    alanBagla(edtTlf3, "TEL3");
    alanBagla(edtFax1, "FAKS");
    alanBagla(edtFax2, "FAKS2");
    alanBagla(edtEMail1, "EMAIL");
    alanBagla(edtWebSkype, "SKYPE");
    alanBagla(edtWebAdresi, "WEB");
    alanBagla(edtWebTwitter, "TWITTER");
    alanBagla(edtWebFaceBook, "FACEBOOK");
    // Only LOGO2 is reachable on screen; LOGO3's editor is hidden.
    alanBagla(imgLogoAnaMenu, "LOGO2");
    alanBagla(imgLogoCember, "LOGO3");
    // Every post of the firm row runs the save button's check.
    DmGenel->qryFirma.setBeforePost([this] { return kaydiTamam(); });

    // The staff grid, the detail panel and the open-calls view all follow the same staff data.
    vPersonel->setDataSource(&DmGenel->dsPersonel);
    // Shows the row's 1-based place: find returns the 0-based row of this ID in qryPersonel, e.g.
    // an ID in the third row gives 2 and is shown as "3"; a null or unknown ID shows nothing.
    vPersonel->setDisplayMapper(QStringLiteral("ID"), [](const QVariant &id) {
        const int row = id.isNull() ? -1 : DmGenel->qryPersonel.find(QStringLiteral("ID"), id);
        return row < 0 ? QString() : vPersonelColumn1GetDisplayText(row);
    });
    // Department and title ids are shown by their AD from the code lists.
    vPersonel->setLookupColumn(QStringLiteral("GOREV_ID"), &DmKod->qryDepartman, QStringLiteral("ID"),
                               QStringLiteral("AD"));
    vPersonel->setLookupColumn(QStringLiteral("UNVAN_ID"), &DmKod->qryUnvan, QStringLiteral("ID"),
                               QStringLiteral("AD"));

    VerticalGrid *panel = cxDBVerticalGrid1;
    panel->addCategory(QStringLiteral("Personel Bilgileri"));
    panel->addPictureRow(QStringLiteral("FOTO"), QStringLiteral("Fotoğraf"));
    panel->addRow(QStringLiteral("TC_KIMLIK_NO"), QStringLiteral("TC Kimlik Numarası"));
    panel->addRow(QStringLiteral("AD_SOYAD"), QStringLiteral("Adı Soyadı"));
    panel->addRow(QStringLiteral("DOGUM_TARIHI"), QStringLiteral("Doğum Tarihi"));
    panel->addRow(QStringLiteral("EMAIL"), QStringLiteral("E-Mail Adresi"));
    panel->addRow(QStringLiteral("ADRESI"), QStringLiteral("İkamet Adresi"));
    panel->addRow(QStringLiteral("ACIKLAMA"), QStringLiteral("Not"));
    // Shown as Evet or Hayır through the static formatter below.
    panel->addRow(QStringLiteral("AKTIF"), QStringLiteral("Aktif mi?"),
                  &TfrmFirma::cxDBVerticalGrid1AKTIFPropertiesGetDisplayText);
    panel->addCategory(QStringLiteral("Kullanıcı Bilgileri"));
    panel->addRow(QStringLiteral("KULLANICI_ADI"), QStringLiteral("Kullanıcı Adı"));
    // Anyone looking at the firm card would read it: whether one is set is shown, never the password.
    panel->addRow(QStringLiteral("SIFRE"), QStringLiteral("Şifresi"), [](const QVariant &value) {
        return value.isNull() || value.toString().isEmpty() ? QString() : QStringLiteral("••••••");
    });
    panel->addRow(QStringLiteral("YONETICI_YETKI"), QStringLiteral("Proje Yöneticisi mi?"),
                  &TfrmFirma::cxDBVerticalGrid1YONETICI_YETKIPropertiesGetDisplayText);
    panel->addCategory(QStringLiteral("Maaş Bilgileri"));
    // The amount as the data model formats it, with " TL" added only when there is something to
    // show.
    panel->addRow(QStringLiteral("MAAS"), QStringLiteral("Maaş Tutarı"), [](const QVariant &value) {
        const QString tutar = DataSetModel::displayText(value);
        return tutar.isEmpty() ? tutar : tutar + QStringLiteral(" TL");
    });
    panel->addRow(QStringLiteral("MAAS_ARTIS_OR"), QStringLiteral("Maaş Artış Oranı (%)"));
    panel->addLookupRow(QStringLiteral("MAAS_ART_ZAMANI"), QStringLiteral("Maaş Artış Zamanı"), &DmKod->qryAy,
                        QStringLiteral("ID"), QStringLiteral("AD"));
    // Whole points with Turkish digit grouping, e.g. 12500 shows as "12.500 Puan"; null shows
    // nothing.
    panel->addRow(QStringLiteral("PUAN_KOTASI"), QStringLiteral("Puan Kotası"), [](const QVariant &value) {
        if (value.isNull())
            return QString();
        return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value.toLongLong()) +
               QStringLiteral(" Puan");
    });
    // Set after all rows exist, so every row shows the focused staff member's values.
    panel->setDataSource(&DmGenel->dsPersonel);

    // Province and district ids are both resolved by ID to AD against the one qryililce list.
    grFirmaAdres->setDataSource(&DmGenel->dsFirmaAdres);
    grFirmaAdres->setLookupColumn(QStringLiteral("ADRES_TUR_ID"), &DmKod->qryAdresTuru, QStringLiteral("ID"),
                                  QStringLiteral("AD"));
    grFirmaAdres->setLookupColumn(QStringLiteral("IL_ID"), &DmKod->qryililce, QStringLiteral("ID"),
                                  QStringLiteral("AD"));
    grFirmaAdres->setLookupColumn(QStringLiteral("ILCE_ID"), &DmKod->qryililce, QStringLiteral("ID"),
                                  QStringLiteral("AD"));
    grFirmaBanka->setDataSource(&DmGenel->dsFirmaBanka);
    grFirmaBanka->setLookupColumn(QStringLiteral("BANKA_ID"), &DmKod->qryBanka, QStringLiteral("ID"),
                                  QStringLiteral("AD"));
    grFirmaBanka->setLookupColumn(QStringLiteral("IL_ID"), &DmKod->qryililce, QStringLiteral("ID"),
                                  QStringLiteral("AD"));
    grFirmaBanka->setLookupColumn(QStringLiteral("ILCE_ID"), &DmKod->qryililce, QStringLiteral("ID"),
                                  QStringLiteral("AD"));
    // Common behaviour for all three grids: type-to-search, a navigator with "n / total", the main
    // form's context menu when one exists, and columns fitted on reset.
    for (DataGrid *grid : {vPersonel, grFirmaAdres, grFirmaBanka}) {
        grid->setIncrementalSearch(true);
        grid->setNavigatorVisible(true);
        grid->navigator()->setTextFormat(QStringLiteral("[RecordIndex] / [RecordCount]"));
        if (frmAna)
            grid->setContextMenu(frmAna->menGenel);
        grid->setFitColumnsOnReset(true);
    }

    // Entry combos store the ID of the picked row, which the INSERT builders then read.
    listeBagla(lcAdresTuru, &DmKod->qryAdresTuru);
    listeBagla(lcIl, &DmKod->qryIl);
    // One district list serves both pages, as the province last closed up left it.
    listeBagla(lcIlce, &DmKod->qryIlce);
    listeBagla(lcBanka, &DmKod->qryBanka);
    listeBagla(lcBankaIl, &DmKod->qryIl);
    listeBagla(lcBankaIlce, &DmKod->qryIlce);
}

// --- The firm record -------------------------------------------------------------------

void TfrmFirma::btnDuzenleClick()
{
    // The toggle's new state decides: unchecked cancels whatever edit is open, checked starts one.
    DataSet &firma = DmGenel->qryFirma;
    if (!btnDuzenle->isChecked()) {
        firma.cancel();
        return;
    }
    try {
        // The firm query is opened first so its emptiness can be tested.
        SetSorguAc(&firma, false);
        // A database without its firm row starts one.
        if (firma.isEmpty())
            firma.append();
        else
            firma.edit();
    } catch (const std::exception &error) {
        // The toggle pops back up so it does not show an edit that never started.
        btnDuzenle->setChecked(false);
        SetHataGoster(error, QStringLiteral("Kayıt Düzenlenemedi!"));
    }
}

// Shared by the save button and the before-post hook; it reads the editors' texts, not the row's
// values.
bool TfrmFirma::kaydiTamam()
{
    // Name, tax office and tax number are all required, plus at least one of three phones and one
    // of two faxes; e.g. only Telefon 2 and Fax 1 filled is enough.
    const bool tamam = dolu(edtAdi->text()) && dolu(edtVergiDairesi->text()) && dolu(edtVergiNo->text()) &&
                       (dolu(edtTlf1->text()) || dolu(edtTlf2->text()) || dolu(edtTlf3->text())) &&
                       (dolu(edtFax1->text()) || dolu(edtFax2->text()));
    if (!tamam)
        SetMesajGoster(FirmaEksikMesaji);
    return tamam;
}

void TfrmFirma::btnKaydetClick()
{
    DataSet &firma = DmGenel->qryFirma;
    // Nothing to save unless the firm row is being edited or appended.
    if (!firma.isEditing())
        return;
    if (!kaydiTamam())
        return;
    // Firms keep partial numbers: a wrong check digit is a warning, not a refusal.
    const DogrulamaSonucu vergiNo = VergiNoDogrula(edtVergiNo->text());
    // A failed check only asks: the user may accept the reason shown and save anyway.
    if (!vergiNo && !GetUyariOnayi(vergiNo.neden))
        return;
    try {
        // Posting runs the before-post hook, which repeats kaydiTamam.
        firma.post();
    } catch (const PostAborted &) {
        return; // refused by the check or given up by the user: already said
    } catch (const std::exception &error) {
        SetHataGoster(error, KayitYapilamadi);
        return;
    }
    // The success notice names the firm as typed in the name editor.
    frmAna->VeyMsg->show(QStringLiteral("Firma Kayıt İşlemi"),
                         Tirnak + edtAdi->text() + Tirnak + QStringLiteral(" Kaydedildi"));
    // Leaves edit mode on the toggle too; the state-change connection would also do this.
    if (btnDuzenle->isChecked())
        btnDuzenle->setChecked(false);
}

void TfrmFirma::btnIptalClick()
{
    // setChecked emits no clicked signal, so btnDuzenleClick does not run a second cancel.
    DmGenel->qryFirma.cancel();
    btnDuzenle->setChecked(false);
}

void TfrmFirma::btnFDClick()
{
    // Opens the customizer over the groups registered in kayitPaneliKur.
    lytFirmaDuzen->customize(this);
}

void TfrmFirma::AdvGlowButton1Click()
{
    // Loads a picture chosen from a dialog into the view bound to LOGO2.
    imgLogoAnaMenu->openWithDialog();
}

void TfrmFirma::AdvGlowButton2Click()
{
    // Empties the main-menu logo view.
    imgLogoAnaMenu->clear();
}

void TfrmFirma::btnFotoEkleClick()
{
    // Same pair of actions for the circle logo, whose buttons are hidden.
    imgLogoCember->openWithDialog();
}

void TfrmFirma::btnFotoSilClick()
{
    imgLogoCember->clear();
}

// --- Addresses and bank accounts ---------------------------------------------------------

void TfrmFirma::lcIlPropertiesCloseUp()
{
    // Only database errors are caught and shown here; any other exception goes on to the caller.
    try {
        SetAltListeYukle(lcIl, &DmKod->qryIlce);
    } catch (const SqlError &error) {
        SetHataGoster(error);
    }
}

void TfrmFirma::lcBankaIlPropertiesCloseUp()
{
    try {
        // Loads the same shared district list as the address page, so a choice here replaces that
        // page's districts too.
        SetAltListeYukle(lcBankaIl, &DmKod->qryIlce);
    } catch (const SqlError &error) {
        SetHataGoster(error);
    }
}

void TfrmFirma::btnKayitAdrClick()
{
    // Type and address must be dolu; province and district only need some text in their combos.
    if (!dolu(lcAdresTuru->text()) || !dolu(edtAdres->text()) || lcIl->text().isEmpty() ||
        lcIlce->text().isEmpty()) {
        SetMesajGoster(AdresEksikMesaji);
        return;
    }
    // A value refused while building, or a statement the server refuses, is told; nothing is stored.
    if (!GetKayitEkle(
            [&] {
                // Seven values for the seven columns in order: owner, type, province, district,
                // quoted address, postal code, address code.
                return AdresEkleSql + FirmaSahibi + Virgul + secilenAnahtar(lcAdresTuru) + Virgul +
                       secilenAnahtar(lcIl) + Virgul + secilenAnahtar(lcIlce) + Virgul +
                       SqlMetni(edtAdres->text().trimmed()) + Virgul + GetSqlDegeri(edtPostaKodu) + Virgul +
                       GetSqlDegeri(edtAdresKodu) + QStringLiteral(")");
            },
            &DmGenel->qryFirmaAdres, KayitYapilamadi))
        return;
    // Names the firm from the stored row, not from the editor.
    frmAna->VeyMsg->show(QStringLiteral("Adres Kayıt İşlemi"),
                         Tirnak + DmGenel->qryFirma.value(QStringLiteral("AD")).toString() + Tirnak +
                             QStringLiteral(" Adres Bilgisi  Kaydedildi"));
    // The entry panel is cleared only after a successful insert, so failed input stays for
    // correction.
    SetAlanTemizle(lytMusteriAdres);
}

void TfrmFirma::btnKayitBankaClick()
{
    // Passes with a bank and account number, or with an IBAN alone; e.g. a bank chosen with no
    // account number and no IBAN is refused.
    if (!((dolu(lcBanka->text()) && dolu(edtHesapNo->text())) || dolu(edtIBAN->text()))) {
        SetMesajGoster(BankaEksikMesaji);
        return;
    }
    // The IBAN is checked only when given; a failed check asks before going on.
    if (dolu(edtIBAN->text())) {
        const DogrulamaSonucu iban = IbanDogrula(edtIBAN->text());
        if (!iban && !GetUyariOnayi(iban.neden))
            return;
    }
    // A value refused while building, or a statement the server refuses, is told; nothing is stored.
    if (!GetKayitEkle(
            [&] {
                // An IBAN may come before the bank is known: no bank chosen is stored as Null.
                QString sql = BankaEkleSql + FirmaSahibi + Virgul + GetSqlDegeri(lcBankaIl) + Virgul +
                              GetSqlDegeri(lcBankaIlce) + Virgul + secilenAnahtar(lcBanka) + Virgul +
                              SqlMetni(edtBankaSubeAdi->text().trimmed()) + Virgul +
                              GetSqlDegeri(edtSubeKodu) + Virgul + SqlMetni(edtHesapNo->text().trimmed()) +
                              Virgul + SqlMetni(edtIBAN->text().trimmed()) + Virgul + QStringLiteral("Null");
                // The five contact fields follow the Null, in the order of the last five columns.
                for (const TextEdit *yetkili :
                     {edtYetAdi, edtYetTlf, edtYetDahili, edtYetTlfGsm, edtYetEmail})
                    sql += Virgul + SqlMetni(yetkili->text().trimmed());
                // Closes the value list opened by the statement head.
                return sql + QStringLiteral(")");
            },
            &DmGenel->qryFirmaBanka, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Banka Kayıt İşlemi"),
                         Tirnak + DmGenel->qryFirma.value(QStringLiteral("AD")).toString() + Tirnak +
                             QStringLiteral(" Banka Bilgisi Kaydedildi"));
    // The nested contact group is cleared separately from the panel.
    SetAlanTemizle(lytMusteriBanka);
    SetAlanTemizle(lytBankaYetkili);
}

// --- Staff ---------------------------------------------------------------------------------

void TfrmFirma::personelListeleriniAc()
{
    // Month, department and title lists used by the staff form and panel.
    SetSorguAc(&DmKod->qryAy, false);
    SetSorguAc(&DmKod->qryDepartman, false);
    SetSorguAc(&DmKod->qryUnvan, false);
}

// Modal; returns when the staff form is closed.
void TfrmFirma::personelFormunuGoster()
{
    if (frmPersonel)
        frmPersonel->exec();
}

void TfrmFirma::btnKayitPerClick()
{
    // No staff form, nothing happens.
    if (!frmPersonel)
        return;
    try {
        // A new staff record is begun before the form's lists are opened.
        frmPersonel->btnYeniClick();
        personelListeleriniAc();
    } catch (const std::exception &error) {
        SetHataGoster(error, PersonelAcilamadi);
        return;
    }
    // The photo view is emptied so no earlier picture appears on the new record.
    if (frmPersonel->imgFoto)
        frmPersonel->imgFoto->clear();
    personelFormunuGoster();
}

void TfrmFirma::btnDetayPerClick()
{
    DataSet &personel = DmGenel->qryPersonel;
    // No staff row to show: nothing to open the staff form for.
    if (!personel.isActive() || personel.recordIndex() < 0) {
        SetMesajGoster(PersonelYokMesaji);
        return;
    }
    try {
        personelListeleriniAc();
        // The detail pages are those of the focused member; the staff form keeps them so.
        if (frmPersonel)
            frmPersonel->DetaylariYukle();
    } catch (const std::exception &error) {
        SetHataGoster(error, PersonelAcilamadi);
        return;
    }
    personelFormunuGoster();
}

void TfrmFirma::vPersonelCellDblClick()
{
    // Same path as the detail button, including the check for a focused row.
    btnDetayPerClick();
}

QString TfrmFirma::vPersonelColumn1GetDisplayText(int row)
{
    // 0-based row made 1-based.
    return QString::number(row + 1);
}

QString TfrmFirma::cxDBVerticalGrid1AKTIFPropertiesGetDisplayText(const QVariant &value)
{
    // Only the text "1" counts as yes; null and any other value show Hayır.
    return value.toString() == QLatin1String("1") ? QStringLiteral("Evet") : QStringLiteral("Hayır");
}

QString TfrmFirma::cxDBVerticalGrid1YONETICI_YETKIPropertiesGetDisplayText(const QVariant &value)
{
    // Only "1" shows Yönetici; all else, null included, shows Kullanıcı.
    return value.toString() == QLatin1String("1") ? QStringLiteral("Yönetici") : QStringLiteral("Kullanıcı");
}

// --- Pages, panel and lifecycle ------------------------------------------------------------

void TfrmFirma::SayfaFirmaPageChanging(TabSheet *newPage)
{
    // The staff panel appears only with the staff page.
    const bool personelSayfasi = newPage == syfPersonel;
    pnlPersonel->setVisible(personelSayfasi);
    // The icon buttons also stay hidden while the panel is maximized.
    btnDetayPer->setVisible(personelSayfasi && !pnlPersonel->isMaximized());
    btnKayitPer->setVisible(personelSayfasi && !pnlPersonel->isMaximized());
    // The staff page needs no data opened here, only the buttons placed.
    if (newPage != syfAdres && newPage != syfBanka) {
        ikonlariYerlestir();
        return;
    }
    try {
        // Opens the page's own rows, then the province-district list, the province list, and last
        // the type or bank list with the flag set to true.
        SetSorguAc(newPage == syfAdres ? &DmGenel->qryFirmaAdres : &DmGenel->qryFirmaBanka, false);
        SetSorguAc(&DmKod->qryililce, false);
        SetSorguAc(&DmKod->qryIl, false);
        SetSorguAc(newPage == syfAdres ? &DmKod->qryAdresTuru : &DmKod->qryBanka, true);
    } catch (const std::exception &error) {
        // An error is shown but the columns are still fitted below.
        SetHataGoster(error);
    }
    // The look-up columns have their texts only now.
    (newPage == syfAdres ? grFirmaAdres : grFirmaBanka)->fitColumns();
}

void TfrmFirma::ikonlariYerlestir()
{
    // Beside the panel's visible edge: its pinned width, or the strip it leaves when hidden.
    const int panelGenisligi =
        pnlPersonel->isVisible()
            ? (pnlPersonel->autoHide() ? DockPanel::StripWidth : pnlPersonel->panelWidth()) + 6
            : 0;
    const QMargins kenar = layout()->contentsMargins();
    // Right-aligned from the panel edge; e.g. width 1280, margin 6, panel 336: 1280 - 6 - 336 - 6
    // - 32 = 900, and btnDetayPer lands at 866.
    int x = width() - kenar.right() - panelGenisligi - 6 - btnKayitPer->width();
    // Centred on the tool bar's preferred height; qMax keeps the buttons from rising above the
    // margin.
    const int y = kenar.top() + qMax(0, (lytAracFirma->sizeHint().height() - btnKayitPer->height()) / 2);
    btnKayitPer->move(x, y);
    x -= btnDetayPer->width() + 2;
    btnDetayPer->move(x, y);
}

void TfrmFirma::pnlPersonelAutoHideChanged(bool autoHide)
{
    // The panel's width change between pinned and strip; auto-hide moves the buttons right by it,
    // pinning moves them back left.
    const int kayma = pnlPersonel->panelWidth() - DockPanel::StripWidth;
    for (QPushButton *button : {btnDetayPer, btnKayitPer})
        button->move(button->x() + (autoHide ? kayma : -kayma), button->y());
}

bool TfrmFirma::FormCloseQuery()
{
    // With no data module there is nothing unsaved to ask about.
    if (!DmGenel)
        return true;
    // The helper is given the save action to run if the user chooses to save first.
    return GetKayitDegisikligiOnayi(DmGenel->qryFirma, [this] { btnKaydetClick(); });
}

void TfrmFirma::reject()
{
    // Escape and the close button come through here, so unsaved firm edits are always asked about.
    if (FormCloseQuery())
        QDialog::reject();
}

void TfrmFirma::FormShow()
{
    try {
        // The staff panel names the month of the pay rise.
        SetSorguAc(&DmKod->qryAy, false);
        // Shown again: what another desktop saved since is shown too; an edit is left as typed.
        for (DataSet *kayit : {&DmGenel->qryFirma, &DmGenel->qryPersonel}) {
            // Only open, non-editing data sets are reloaded.
            if (kayit->isActive() && !kayit->isEditing())
                kayit->refresh();
        }
    } catch (const std::exception &error) {
        SetHataGoster(error);
    }
    // Focus goes to the tool bar, whose proxy hands it to the form-layout button.
    lytAracFirma->setFocus(Qt::OtherFocusReason);
}

void TfrmFirma::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed on every show, since the form's size may have changed while hidden.
    ikonlariYerlestir();
    // Spontaneous shows come from the window system, such as restoring a minimized window; only
    // shows the program makes reload data.
    if (!event->spontaneous())
        FormShow();
}

void TfrmFirma::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The icon buttons hang off the right edge, so every resize moves them.
    ikonlariYerlestir();
}
