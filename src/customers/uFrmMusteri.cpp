/*
 * Builds and runs the customer screen: a record panel of grouped editors for the current customer
 * sits above a page control whose pages list the customer's persons, addresses and bank accounts,
 * plus a page of service calls. The constructor builds only widgets and signal links;
 * VeriModulleriniBagla must run afterwards to tie the editors, grids and look-ups to the DmGenel
 * and DmKod datasets and to install the save check on the customer query. A customer is saved
 * through the dataset's post, guarded by musteriKaydiTamam, while addresses and bank accounts are
 * stored by INSERT statements built from the entry panels and run through GetKayitEkle. The group
 * arrangement of the record panel is kept per logged-in user in the registry, loaded on binding or
 * on the first show after login, and every later programmatic show re-reads the shown customer and
 * its lists.
 */
#include "uFrmMusteri.h"

#include "app/uAna.h"
#include "common/uDogrulama.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LayoutCustomizer.h"
#include "controls/widgets/Navigator.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/VerticalGrid.h"
#include "data/kvVeyRegistry.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "servis/uServisKancalari.h"
#include "login/User.h"
#include "login/uGiris.h"
#include "staff/ufrmGenel.h"

#include <QAction>
#include <QCommandLinkButton>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Statement heads, as the program's text resources hold them.
const QString AdresEkleSql =
    QStringLiteral("INSERT INTO ADRES(MUSTERI_ID, ADRES_TUR_ID, IL_ID, ILCE_ID, ADRES_AD,\r\n"
                   "POSTA_KODU, ADRES_KODU) VALUES (");
// Values must follow this column order: the bank builder supplies the first eight columns and six
// literal Nulls for the account holder and bank contact columns, 14 in all.
const QString BankaEkleSql =
    QStringLiteral("INSERT INTO BANKA(MUSTERI_ID, IL_ID, ILCE_ID, BANKA_ID, SUBE_ADI, SUBE_KODU,\r\n"
                   "HESAP_NO, IBAN, HESAP_SAHIP_ID, BANKA_YET_ADI, BANKA_YET_TLF, BANKA_YET_DAHILI,\r\n"
                   "BANKA_YET_GSM, BANKA_YET_EMAIL)VALUES (");
// Like the heads above, it ends where the value goes; the customer's ID is passed beside it to
// SetVeyKayitSil.
const QString MusteriSilSql = QStringLiteral("DELETE FROM MUSTERI WHERE ID =");
// The customer's own rows go with it, in the same transaction.
const QStringList MusteriBagliSilSql = {QStringLiteral("DELETE FROM KISI WHERE MUSTERI_ID ="),
                                        QStringLiteral("DELETE FROM ADRES WHERE MUSTERI_ID ="),
                                        QStringLiteral("DELETE FROM BANKA WHERE MUSTERI_ID =")};
// The caption shown with the error when a customer save or an address or bank insert fails.
const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");

// Lists what musteriKaydiTamam demands: name, group and responsible person, plus at least one of
// the three phones and one of the three e-mails.
const QString MusteriEksikMesaji =
    QStringLiteral("Müşteri Adı, Müşteri Grubu, Müşteri Sorumlusu\r\nEn Az Bir Telefon ve En Az Bir E-Mail "
                   "Adresi\r\nAlanları Dolu Olmalıdır.");
// Shown when the address type, province, district or address text is left empty.
const QString AdresEksikMesaji = QStringLiteral("Adres Türü, İl, İlçe ve Adres Alanları Dolu Olmalıdır.");
// Accepts either a bank together with an account number, or an IBAN alone.
const QString BankaEksikMesaji =
    QStringLiteral("Banka Adı, Hesap Numarası veya IBAN\r\nNumarasından En Az Biri\r\nDolu Olmalıdır.");

// Both the caption of the last radio item and the text rgbUlasmaPropertiesEditValueChanged
// compares against, so the two cannot drift apart.
const QString ReferansIle = QStringLiteral("Referans ile");
// Quotes the customer's name in the success notices, e.g. "ABC Ltd" Kaydedildi.
const QChar Tirnak = QLatin1Char('"');
// Separates the values inside the INSERT builders.
const QString Virgul = QStringLiteral(",");

// The object name given here is the same key later passed to lytMusteriDuzen->addGroup for the
// box.
QGroupBox *grup(const char *name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Every look-up in this form keys on the list's ID column and shows a single text field of it.
void listeBagla(LookupComboBox *lookup, DataSet *list, const QString &listField)
{
    lookup->setKeyField(QStringLiteral("ID"));
    lookup->setListFields({listField});
    lookup->setListSource(list);
}

// Every record editor and label is bound to dsMusteri, the source over the customer query.
void alanBagla(DbControl *editor, const char *field)
{
    editor->setDataSource(&DmGenel->dsMusteri);
    editor->setDataField(QLatin1String(field));
}

// Detail lists are short: columns take their contents' width, a long address at most a third of the grid.

// The persons-add button's picture: a person with a plus sign.
QIcon kisiEkleSimgesi()
{
    // 24 by 24 to match the icon size set on the button; the transparent fill leaves only the
    // drawn shapes visible.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Blue head and shoulders first, then a green disc painted over their lower right, then the
    // white plus on the disc.
    painter.setBrush(QColor(0x2b, 0x57, 0x9a));
    painter.drawEllipse(QRectF(4, 2, 9, 9));
    painter.drawRoundedRect(QRectF(1, 12, 15, 10), 5, 5);
    painter.setBrush(QColor(0x2e, 0x7d, 0x32));
    painter.drawEllipse(QRectF(12, 10, 12, 12));
    painter.setPen(QPen(Qt::white, 2));
    // Both strokes cross at (18, 16), the centre of the green disc drawn at (12, 10) with size 12.
    painter.drawLine(QPointF(18, 12.5), QPointF(18, 19.5));
    painter.drawLine(QPointF(14.5, 16), QPointF(21.5, 16));
    painter.end();
    return QIcon(pixmap);
}

// A caption and its editor side by side in a row of an entry panel.
void satirEkle(QGridLayout *layout, const QString &caption, QWidget *editor, int row, int column)
{
    // The buddy lets the label's mnemonic move focus to the editor; each pair takes two grid
    // columns, caption at column and editor at column + 1.
    auto *label = new QLabel(caption, layout->parentWidget());
    label->setBuddy(editor);
    layout->addWidget(label, row, column);
    layout->addWidget(editor, row, column + 1);
}

} // namespace

// The registry value name under the per-user key from FormDuzeniAnahtari.
const QString TfrmMusteri::FormDuzeniDegeri = QStringLiteral("lytMusteri");

// The three builders run first because the connections below need the button and editor pointers
// they create.
TfrmMusteri::TfrmMusteri(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMusteri"));

    QWidget *araclar = araclariKur();
    QWidget *kayit = kayitPaneliKur();
    QWidget *sayfalar = sayfalariKur();

    // The record panel keeps its height (stretch 0) while the pages take any extra; neither side
    // can be collapsed to nothing.
    splMusteri = yeni<QSplitter>("splMusteri", this);
    splMusteri->setOrientation(Qt::Vertical);
    splMusteri->setChildrenCollapsible(false);
    splMusteri->addWidget(kayit);
    splMusteri->addWidget(sayfalar);
    splMusteri->setStretchFactor(0, 0);
    splMusteri->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(araclar);
    layout->addWidget(splMusteri, 1);

    connect(btnMusteriYeni, &QPushButton::clicked, this, &TfrmMusteri::btnMusteriYeniClick);
    connect(btnMusteriDuzenle, &QPushButton::clicked, this, &TfrmMusteri::btnMusteriDuzenleClick);
    connect(btnMusteriKaydet, &QPushButton::clicked, this, &TfrmMusteri::btnMusteriKaydetClick);
    connect(btnMusteriIptal, &QPushButton::clicked, this, &TfrmMusteri::btnMusteriIptalClick);
    connect(btnMusteriSil, &QPushButton::clicked, this, &TfrmMusteri::btnMusteriSilClick);
    connect(btnMusteriBul, &QPushButton::clicked, this, &TfrmMusteri::btnMusteriBulClick);
    connect(btnMusteriFD, &QPushButton::clicked, this, &TfrmMusteri::btnMusteriFDClick);
    connect(btnKaydetMusteriAdr, &QPushButton::clicked, this, &TfrmMusteri::btnKaydetMusteriAdrClick);
    connect(btnMusteriBankaKayit, &QPushButton::clicked, this, &TfrmMusteri::btnMusteriBankaKayitClick);
    connect(btnKayitMusteriKisi, &QPushButton::clicked, this, &TfrmMusteri::btnKayitPerClick);
    // Connected after sayfalariKur has already made the persons sheet active, so that first
    // activation does not reach the handler.
    connect(SayfaMusteri, &PageControl::activeSheetChanged, this, &TfrmMusteri::SayfaMusteriPageChanging);
    // The bound group writes the field on the "edited" signal, after "changed": both run
    // the handler, so a reference is cleared in the record the user is editing too.
    connect(rgbUlasma, &RadioGroup::itemIndexChanged, this,
            &TfrmMusteri::rgbUlasmaPropertiesEditValueChanged);
    connect(rgbUlasma, &RadioGroup::itemIndexEdited, this, &TfrmMusteri::rgbUlasmaPropertiesEditValueChanged);
    connect(lcSektor, &LookupComboBox::editValueChanged, this, &TfrmMusteri::lcSektorPropertiesChange);
    // The district list is reloaded when the province drop-down closes, not on every change of its
    // value.
    connect(lcIl, &LookupComboBox::closeUp, this, &TfrmMusteri::lcIlPropertiesCloseUp);
    connect(lcBankaIl, &LookupComboBox::closeUp, this, &TfrmMusteri::lcBankaIlPropertiesCloseUp);
    // Typing writes the field (and so the label) only after "textChanged": the handler
    // also runs on "textEdited", which comes after the write.
    connect(edtAdi, &QLineEdit::textChanged, this, &TfrmMusteri::edtAdiPropertiesEditValueChanged);
    connect(edtAdi, &QLineEdit::textEdited, this, &TfrmMusteri::edtAdiPropertiesEditValueChanged);
    // The filter opens the group's list as soon as the editor gets focus; see eventFilter.
    lcMusteriGrubu->installEventFilter(this);
    // Applied last, once the address and bank entry editors exist.
    GirisSinirlariniUygula();
}

TfrmMusteri::~TfrmMusteri() = default;

void TfrmMusteri::GirisSinirlariniUygula()
{
    // The address and bank entries feed their INSERTs: each takes only what its column stores.
    SetAlanSiniri(edtAdres, QStringLiteral("ADRES"), QStringLiteral("ADRES_AD"));
    SetAlanSiniri(edtPostaKodu, QStringLiteral("ADRES"), QStringLiteral("POSTA_KODU"));
    SetAlanSiniri(edtAdresKodu, QStringLiteral("ADRES"), QStringLiteral("ADRES_KODU"));
    SetAlanSiniri(edtBankaSubeAdi, QStringLiteral("BANKA"), QStringLiteral("SUBE_ADI"));
    SetAlanSiniri(edtSubeKodu, QStringLiteral("BANKA"), QStringLiteral("SUBE_KODU"));
    SetAlanSiniri(edtHesapNo, QStringLiteral("BANKA"), QStringLiteral("HESAP_NO"));
    SetAlanSiniri(edtIBAN, QStringLiteral("BANKA"), QStringLiteral("IBAN"));
}

QWidget *TfrmMusteri::araclariKur()
{
    // The strip above the record: phone, customer name, navigator and the record buttons in one
    // row.
    auto *serit = yeni<QFrame>("lytMusteriAraclar");
    serit->setFrameShape(QFrame::StyledPanel);
    serit->setAutoFillBackground(true);
    lytMusteriAraclar = serit;

    auto *telefonBaslik = new QLabel(QStringLiteral("Telefon:"), lytMusteriAraclar);
    // Bound later to the TEL field and selectable so the number can be copied.
    lblTelefon = yeni<DbLabel>("lblTelefon", lytMusteriAraclar);
    lblTelefon->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMusteri = yeni<DbLabel>("lblMusteri", lytMusteriAraclar);
    // Bold and 15 percent larger, e.g. a 9 pt font becomes 10.35 pt.
    QFont kalin = lblMusteri->font();
    kalin.setBold(true);
    kalin.setPointSizeF(kalin.pointSizeF() * 1.15);
    lblMusteri->setFont(kalin);
    // A long trade name gives way instead of widening the view.
    lblMusteri->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblMusteri->setMinimumWidth(120);

    navMusteri = yeni<Navigator>("navMusteri", lytMusteriAraclar);
    navMusteri->setTextFormat(QStringLiteral("[RecordIndex] / [RecordCount]"));

    // Each button is parented to the strip and takes its picture from the current style's standard
    // icons.
    auto dugme = [this](const char *name, const QString &caption, QStyle::StandardPixmap icon) {
        auto *button = yeni<QPushButton>(name, lytMusteriAraclar);
        button->setText(caption);
        button->setIcon(style()->standardIcon(icon));
        return button;
    };
    btnMusteriFD = dugme("btnMusteriFD", QStringLiteral("Form Düzenle"), QStyle::SP_FileDialogListView);
    btnMusteriBul = dugme("btnMusteriBul", QStringLiteral("Müşteri Bul"), QStyle::SP_FileDialogContentsView);
    btnMusteriYeni = dugme("btnMusteriYeni", QStringLiteral("Yeni Kayıt"), QStyle::SP_FileIcon);
    btnMusteriKaydet =
        dugme("btnMusteriKaydet", QStringLiteral("Müşteri Kaydet"), QStyle::SP_DialogSaveButton);
    // Starts disabled; VeriModulleriniBagla then sets it from DmGenel and follows its change
    // signal.
    btnMusteriKaydet->setEnabled(false);
    btnMusteriIptal = dugme("btnMusteriIptal", QStringLiteral("İptal"), QStyle::SP_DialogCancelButton);
    btnMusteriSil = dugme("btnMusteriSil", QStringLiteral("Kayıt Sil"), QStyle::SP_TrashIcon);
    btnMusteriDuzenle =
        dugme("btnMusteriDuzenle", QStringLiteral("Kayıt Düzenle"), QStyle::SP_FileDialogDetailedView);
    // Checkable so its checked state stands for an edit in progress; btnMusteriDuzenleClick reads
    // that state after the click has already toggled it.
    btnMusteriDuzenle->setCheckable(true);

    auto *layout = new QHBoxLayout(lytMusteriAraclar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    layout->addWidget(telefonBaslik);
    layout->addWidget(lblTelefon);
    layout->addSpacing(16);
    layout->addWidget(lblMusteri, 1);
    layout->addWidget(navMusteri);
    layout->addSpacing(8);
    // The buttons are laid out in this order, after the name label that takes the stretch.
    for (QPushButton *button : {btnMusteriFD, btnMusteriBul, btnMusteriYeni, btnMusteriKaydet,
                                btnMusteriIptal, btnMusteriSil, btnMusteriDuzenle})
        layout->addWidget(button);
    return lytMusteriAraclar;
}

QWidget *TfrmMusteri::kayitPaneliKur()
{
    // The record panel itself; at the end it is put inside a scroll area, which is what this
    // builder returns.
    lytMusteri = yeni<QWidget>("lytMusteri");
    // Owned by the form; it is fed each group's layout below and later restores or saves the
    // arrangement.
    lytMusteriDuzen = new LayoutCustomizer(this);
    lytMusteriDuzen->setObjectName(QStringLiteral("lytMusteriDuzen"));

    // Who the customer is.
    QGroupBox *grpGenel = grup("lytMusteriGenel", QStringLiteral("Müşteri Bilgileri"), lytMusteri);
    QFormLayout *genel = formDuzeni(grpGenel);
    // Shows the customer number from the ID field, selectable so it can be copied.
    cxDBLabel1 = yeni<DbLabel>("cxDBLabel1");
    cxDBLabel1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    edtAdiKisa = yeni<DbTextEdit>("edtAdiKisa");
    edtAdi = yeni<DbTextEdit>("edtAdi");
    lcMusteriGrubu = yeni<DbLookupComboBox>("lcMusteriGrubu");
    lcSektor = yeni<DbLookupComboBox>("lcSektor");
    lcSektorAlt = yeni<DbLookupComboBox>("lcSektorAlt");
    lcPotansiyel = yeni<DbLookupComboBox>("lcPotansiyel");
    lcMusteriSorumlusu = yeni<DbLookupComboBox>("lcMusteriSorumlusu");
    genel->addRow(QStringLiteral("Müşteri No"), cxDBLabel1);
    genel->addRow(QStringLiteral("Müşteri Kısa Adı"), edtAdiKisa);
    genel->addRow(QStringLiteral("Müşteri Ticari Adı"), edtAdi);
    genel->addRow(QStringLiteral("Müşteri Grubu"), lcMusteriGrubu);
    genel->addRow(QStringLiteral("Sektör"), lcSektor);
    genel->addRow(QStringLiteral("Alt Sektör"), lcSektorAlt);
    genel->addRow(QStringLiteral("Potansiyel Durumu"), lcPotansiyel);
    genel->addRow(QStringLiteral("Müşteri Sorumlusu"), lcMusteriSorumlusu);

    // Tax, prices and where the customer is.
    QGroupBox *grpVergi = grup("lytMusteriVergi", QStringLiteral("Vergi ve Fiyat Bilgileri"), lytMusteri);
    QFormLayout *vergi = formDuzeni(grpVergi);
    edtVergiDairesi = yeni<DbTextEdit>("edtVergiDairesi");
    // A currency edit with no decimals and no digit grouping holds digits only, at most 11
    // characters.
    edtVergiNo = yeni<DbCurrencyEdit>("edtVergiNo");
    edtVergiNo->setDecimals(0);
    edtVergiNo->setGrouping(false);
    edtVergiNo->setMaxLength(11);
    edtVergiNo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A tax number of ten digits may start with 0, which its number column drops.
    edtVergiNo->setZeroPaddedWidth(VergiNoUzunlugu);
    edtKarOrani = yeni<DbCurrencyEdit>("edtKarOrani");
    edtIndirimOrani = yeni<DbCurrencyEdit>("edtIndirimOrani");
    // The two rates share one display format and the same length limit.
    for (DbCurrencyEdit *oran : {edtKarOrani, edtIndirimOrani}) {
        oran->setDisplayFormat(QStringLiteral("% ,0.00;-% ,0.00"));
        oran->setMaxLength(11);
    }
    edtKarOrani->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edtIndirimOrani->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vergi->addRow(QStringLiteral("Vergi Dairesi"), edtVergiDairesi);
    vergi->addRow(QStringLiteral("Vergi No"), edtVergiNo);
    vergi->addRow(QStringLiteral("Ek Kar Oranı"), edtKarOrani);
    vergi->addRow(QStringLiteral("İndirim Oranı"), edtIndirimOrani);

    QGroupBox *grpKonum = grup("lytMusteriKonum", QStringLiteral("Konum"), lytMusteri);
    QFormLayout *konum = formDuzeni(grpKonum);
    edtEnlem = yeni<DbCurrencyEdit>("edtEnlem");
    edtBoylam = yeni<DbCurrencyEdit>("edtBoylam");
    edtMesafe = yeni<DbCurrencyEdit>("edtMesafe");
    // Latitude and longitude show four decimals; the distance shows two with a Km suffix.
    edtEnlem->setDisplayFormat(QStringLiteral(",0.0000;-,0.0000"));
    edtBoylam->setDisplayFormat(QStringLiteral(",0.0000;-,0.0000"));
    edtMesafe->setDisplayFormat(QStringLiteral(",0.00 Km;-,0.00 Km"));
    konum->addRow(QStringLiteral("Enlem"), edtEnlem);
    konum->addRow(QStringLiteral("Boylam"), edtBoylam);
    konum->addRow(QStringLiteral("Mesafe"), edtMesafe);

    // How the customer is reached.
    QGroupBox *grpIletisim = grup("lytIletisim", QStringLiteral("İletişim Bilgileri"), lytMusteri);
    // Two tab pages inside one box; each page has its own form layout and becomes its own
    // customizer group, without a box widget.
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
    edtEMail2 = yeni<DbTextEdit>("edtEMail2");
    edtEMail3 = yeni<DbTextEdit>("edtEMail3");
    edtWebAdresi = yeni<DbHyperlinkEdit>("edtWebAdresi");
    telefon->addRow(QStringLiteral("Telefon 1"), edtTlf1);
    telefon->addRow(QStringLiteral("Telefon 2"), edtTlf2);
    telefon->addRow(QStringLiteral("Telefon 3"), edtTlf3);
    telefon->addRow(QStringLiteral("Fax 1"), edtFax1);
    telefon->addRow(QStringLiteral("Fax 2"), edtFax2);
    eposta->addRow(QStringLiteral("E-Mail 1"), edtEMail1);
    eposta->addRow(QStringLiteral("E-Mail 2"), edtEMail2);
    eposta->addRow(QStringLiteral("E-Mail 3"), edtEMail3);
    eposta->addRow(QStringLiteral("Web Adresi"), edtWebAdresi);
    auto *iletisim = new QVBoxLayout(grpIletisim);
    iletisim->setContentsMargins(6, 6, 6, 6);
    iletisim->addWidget(tabIletisim);
    iletisim->addStretch();

    // How the customer came to us, and who sent them.
    auto *lytUlasma = yeni<QWidget>("lytUlasma", lytMusteri);
    QFormLayout *ulasma = formDuzeni(lytUlasma);
    ulasma->setContentsMargins(0, 0, 0, 0);
    rgbUlasma = yeni<DbRadioGroup>("rgbUlasma");
    rgbUlasma->setTitle(QStringLiteral("Müşterinin Bize Ulaşma Şekli"));
    // The index of each item is stored as its value, so ULASMA_SEKLI holds 0 to 5 and the
    // reference choice is 5; reordering this list changes what stored values mean.
    const QStringList yollar{QStringLiteral("İnternet Aracılığı ile"),
                             QStringLiteral("Reklam (Web Reklamı)"),
                             QStringLiteral("Reklam (Tv/Radyo)"),
                             QStringLiteral("Reklam (Broşür / El İlanı)"),
                             QStringLiteral("Çevreden"),
                             ReferansIle};
    for (int i = 0; i < yollar.size(); ++i)
        rgbUlasma->addItem(yollar.at(i), i);
    // The six choices are laid out in two columns of three.
    rgbUlasma->setColumns(2);
    lcMusteriRef = yeni<DbLookupComboBox>("lcMusteriRef");
    ulasma->addRow(rgbUlasma);
    ulasma->addRow(QStringLiteral("Referans Müşteri"), lcMusteriRef);

    QGroupBox *grpNot = grup("lytNot", QStringLiteral("Not"), lytMusteri);
    QFormLayout *notDuzeni = formDuzeni(grpNot);
    edtAciklama = yeni<DbMemoEdit>("edtAciklama");
    // The note keeps at least 54 pixels of height.
    edtAciklama->setMinimumHeight(54);
    // The note fills what its column leaves; it does not make the record taller.
    edtAciklama->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    notDuzeni->addRow(edtAciklama);

    // Four columns share width 5:4:4:5, e.g. 180 spare pixels go 50, 40, 40, 50.
    auto *kolon1 = new QVBoxLayout;
    kolon1->addWidget(grpGenel);
    kolon1->addStretch();
    auto *kolon2 = new QVBoxLayout;
    kolon2->addWidget(grpVergi);
    kolon2->addWidget(grpKonum);
    kolon2->addStretch();
    auto *kolon3 = new QVBoxLayout;
    kolon3->addWidget(grpIletisim);
    kolon3->addStretch();
    auto *kolon4 = new QVBoxLayout;
    kolon4->addWidget(lytUlasma);
    // Stretch 1 gives the note all of the fourth column's height left below the reference block.
    kolon4->addWidget(grpNot, 1);
    auto *kolonlar = new QHBoxLayout(lytMusteri);
    kolonlar->setContentsMargins(0, 0, 0, 0);
    kolonlar->setSpacing(10);
    kolonlar->addLayout(kolon1, 5);
    kolonlar->addLayout(kolon2, 4);
    kolonlar->addLayout(kolon3, 4);
    kolonlar->addLayout(kolon4, 5);

    // Keys match the object names set on the boxes; the two tab pages and the referral block have
    // no box, so no widget is passed for them.
    lytMusteriDuzen->addGroup(QStringLiteral("lytMusteriGenel"), grpGenel->title(), genel, grpGenel);
    lytMusteriDuzen->addGroup(QStringLiteral("lytMusteriVergi"), grpVergi->title(), vergi, grpVergi);
    lytMusteriDuzen->addGroup(QStringLiteral("lytMusteriKonum"), grpKonum->title(), konum, grpKonum);
    lytMusteriDuzen->addGroup(QStringLiteral("lytTelefonFax"), QStringLiteral("Telefon ve Fax"), telefon);
    lytMusteriDuzen->addGroup(QStringLiteral("lytEMailWeb"), QStringLiteral("E-Mail ve Web"), eposta);
    lytMusteriDuzen->addGroup(QStringLiteral("lytUlasma"), QStringLiteral("Ulaşma Şekli ve Referans"),
                              ulasma);
    lytMusteriDuzen->addGroup(QStringLiteral("lytNot"), grpNot->title(), notDuzeni, grpNot);
    // The note is added without a form caption, so the customizer is told which caption to show
    // for it.
    lytMusteriDuzen->setItemCaption(QStringLiteral("edtAciklama"), QStringLiteral("Not"));
    // A name longer than its box is read from its beginning when a record shows, not from its end.
    for (QLineEdit *edit : lytMusteri->findChildren<QLineEdit *>()) {
        // Only data-bound line edits, and only when the change came from the record rather than
        // from typing (not modified, not focused).
        if (dynamic_cast<DbControl *>(edit))
            connect(edit, &QLineEdit::textChanged, edit, [edit] {
                if (!edit->isModified() && !edit->hasFocus())
                    edit->setCursorPosition(0);
            });
    }
    // The reference customer only shows for customers who came by a reference.
    lytMusteriDuzen->setItemVisible(QStringLiteral("lcMusteriRef"), false);

    // Resizable so the record follows the splitter's height and scrolls only when the splitter
    // leaves it less than it needs.
    sclMusteri = yeni<QScrollArea>("sclMusteri");
    sclMusteri->setWidget(lytMusteri);
    sclMusteri->setWidgetResizable(true);
    sclMusteri->setFrameShape(QFrame::NoFrame);
    return sclMusteri;
}

QWidget *TfrmMusteri::sayfalariKur()
{
    // The persons, addresses and banks sheets come first; the service calls page is added after
    // them.
    SayfaMusteri = yeni<PageControl>("SayfaMusteri");
    syfPersonel = new TabSheet(QStringLiteral("syfPersonel"), QStringLiteral("Müşteri Personel Listesi"));
    syfAdres = new TabSheet(QStringLiteral("syfAdres"), QStringLiteral("Müşteri Adress Listesi"));
    syfBanka = new TabSheet(QStringLiteral("syfBanka"), QStringLiteral("Müşteri Banka Bilgi Listesi"));
    SayfaMusteri->addSheet(syfPersonel);
    SayfaMusteri->addSheet(syfAdres);
    SayfaMusteri->addSheet(syfBanka);
    // The customer's service calls, a page of their own.
    MusteriCagriSayfasiEkle(SayfaMusteri, [] { return DmGenel ? &DmGenel->qryMusteri : nullptr; });
    // Their return values are not needed: each builder fills the sheet it was given.
    personelSayfasiKur();
    adresSayfasiKur();
    bankaSayfasiKur();

    btnKayitMusteriKisi = yeni<QPushButton>("btnKayitMusteriKisi");
    btnKayitMusteriKisi->setIcon(kisiEkleSimgesi());
    btnKayitMusteriKisi->setIconSize(QSize(24, 24));
    btnKayitMusteriKisi->setFlat(true);
    btnKayitMusteriKisi->setToolTip(QStringLiteral("Müşteriye Kişi Ekle"));
    // The tag starts at 0; btnKayitPerClick clears the shared photo on the first click only and
    // then sets it to 1.
    btnKayitMusteriKisi->setProperty("tag", 0);
    // At the right edge of the tabs, for the persons page only.
    SayfaMusteri->setCornerWidget(btnKayitMusteriKisi, Qt::TopRightCorner);
    // The corner button is visible from the start, which matches the persons sheet shown first.
    SayfaMusteri->setActiveSheet(syfPersonel);
    return SayfaMusteri;
}

QWidget *TfrmMusteri::personelSayfasiKur()
{
    // Each pair is a field name and its column caption.
    grMusteriKisi = yeni<DataGrid>("grMusteriKisi", syfPersonel);
    grMusteriKisi->setColumns({{QStringLiteral("MUSTERI_ID"), QStringLiteral("Müşteri Numarası")},
                               {QStringLiteral("ADI"), QStringLiteral("Adı")},
                               {QStringLiteral("SOYADI"), QStringLiteral("Soyadı")},
                               {QStringLiteral("DOGUM_TARIHI"), QStringLiteral("Doğum Tarihi")},
                               {QStringLiteral("MUSTERI_SAHIP_ID"), QStringLiteral("Müşteri Sorumlusu")},
                               {QStringLiteral("YETKILIDIR"), QStringLiteral("Yetkili")},
                               {QStringLiteral("IRTIBAT_GOREVLISI"), QStringLiteral("İrtibat Görevlisi")},
                               {QStringLiteral("UNVAN_ID"), QStringLiteral("Pozisyonu")},
                               {QStringLiteral("GOREVI"), QStringLiteral("Görevi")},
                               {QStringLiteral("TEL"), QStringLiteral("Telefonu")},
                               {QStringLiteral("CEP_TEL"), QStringLiteral("Cep Telefonu")},
                               {QStringLiteral("FAKS"), QStringLiteral("Fax")},
                               {QStringLiteral("VERGI_DAIRESI"), QStringLiteral("Vergi Dairesi")},
                               {QStringLiteral("VERGI_NO"), QStringLiteral("Vergi Numarası")},
                               {QStringLiteral("ADRESI"), QStringLiteral("Adresi")},
                               {QStringLiteral("EMAIL"), QStringLiteral("E-Mail Adresi")},
                               {QStringLiteral("INDIRIM_ORANI"), QStringLiteral("İndirim Oranı")},
                               {QStringLiteral("EK_KAR_ORANI"), QStringLiteral("Kar Oranı")},
                               {QStringLiteral("ACIKLAMA"), QStringLiteral("Not")},
                               {QStringLiteral("AKTIF"), QStringLiteral("Aktif mi?")}});
    for (const char *onay : {"YETKILIDIR", "IRTIBAT_GOREVLISI", "AKTIF"})
        grMusteriKisi->setCheckColumn(QLatin1String(onay));
    // The tax number column is padded to the same width as edtVergiNo.
    grMusteriKisi->setZeroPaddedWidth(QStringLiteral("VERGI_NO"), VergiNoUzunlugu);

    // Shows the person selected in the grid, as both use dsMusteriKisi; held between 300 and 380
    // pixels wide.
    vgMusteriKisi = yeni<VerticalGrid>("vgMusteriKisi", syfPersonel);
    vgMusteriKisi->addCategory(QStringLiteral("Personel Bilgileri"));
    vgMusteriKisi->addPictureRow(QStringLiteral("FOTO"), QStringLiteral("Fotoğraf"));
    vgMusteriKisi->addRow(QStringLiteral("TC_KIMLIK_NO"), QStringLiteral("TC Kimlik Numarası"));
    vgMusteriKisi->addRow(QStringLiteral("AD_SOYAD"), QStringLiteral("Adı Soyadı"));
    vgMusteriKisi->addRow(QStringLiteral("DOGUM_TARIHI"), QStringLiteral("Doğum Tarihi"));
    vgMusteriKisi->addRow(QStringLiteral("ACIKLAMA"), QStringLiteral("Not"));
    vgMusteriKisi->addCheckRow(QStringLiteral("AKTIF"), QStringLiteral("Aktif mi?"));
    vgMusteriKisi->addCategory(QStringLiteral("İletişim Bilgileri"));
    vgMusteriKisi->addRow(QStringLiteral("CEP_TEL"), QStringLiteral("Cep Telefonu"));
    vgMusteriKisi->addRow(QStringLiteral("CEP_TEL2"), QStringLiteral("Cep Telefonu 2"));
    vgMusteriKisi->addRow(QStringLiteral("TEL"), QStringLiteral("Telefonu"));
    vgMusteriKisi->addRow(QStringLiteral("EMAIL"), QStringLiteral("E-Mail Adresi"));
    vgMusteriKisi->addRow(QStringLiteral("ADRESI"), QStringLiteral("İkamet Adresi"));
    vgMusteriKisi->setMinimumWidth(300);
    vgMusteriKisi->setMaximumWidth(380);

    auto *layout = new QHBoxLayout(syfPersonel);
    layout->setContentsMargins(6, 6, 6, 6);
    // The grid takes all extra width; the vertical grid stays within its width bounds.
    layout->addWidget(grMusteriKisi, 1);
    layout->addWidget(vgMusteriKisi);
    return syfPersonel;
}

QWidget *TfrmMusteri::adresSayfasiKur()
{
    // The entry editors stand directly in the panel, which is how SetAlanTemizle finds them.
    auto *panel = grup("lytMusteriAdres", QStringLiteral("Yeni Adres"), syfAdres);
    lytMusteriAdres = panel;
    lcAdresTuru = yeni<LookupComboBox>("lcAdresTuru", panel);
    lcIl = yeni<LookupComboBox>("lcIl", panel);
    lcIlce = yeni<LookupComboBox>("lcIlce", panel);
    edtAdres = yeni<MemoEdit>("edtAdres", panel);
    edtAdres->setMinimumHeight(60);
    // Codes are whole digits: no decimals, no grouping, aligned left like text.
    edtAdresKodu = yeni<CurrencyEdit>("edtAdresKodu", panel);
    edtPostaKodu = yeni<CurrencyEdit>("edtPostaKodu", panel);
    for (CurrencyEdit *kod : {edtAdresKodu, edtPostaKodu}) {
        kod->setDecimals(0);
        kod->setGrouping(false);
        kod->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Postal codes are padded to PostaKoduUzunlugu, as is the POSTA_KODU column of the grid below.
    edtPostaKodu->setZeroPaddedWidth(PostaKoduUzunlugu);
    btnKaydetMusteriAdr = new QCommandLinkButton(
        QStringLiteral("Kaydet"), QStringLiteral("Adres Bilgilerinin\nKaydedilmesini Sağlar"), panel);
    btnKaydetMusteriAdr->setObjectName(QStringLiteral("btnKaydetMusteriAdr"));

    auto *layout = new QGridLayout(panel);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);
    satirEkle(layout, QStringLiteral("Adres Türü"), lcAdresTuru, 0, 0);
    satirEkle(layout, QStringLiteral("İl"), lcIl, 1, 0);
    satirEkle(layout, QStringLiteral("İlçe"), lcIlce, 2, 0);
    auto *adresEtiketi = new QLabel(QStringLiteral("Adres"), panel);
    adresEtiketi->setBuddy(edtAdres);
    layout->addWidget(adresEtiketi, 0, 2, Qt::AlignTop);
    // The address memo spans rows 0 to 2 of column 3, beside the three look-ups.
    layout->addWidget(edtAdres, 0, 3, 3, 1);
    satirEkle(layout, QStringLiteral("Posta Kodu"), edtPostaKodu, 0, 4);
    satirEkle(layout, QStringLiteral("Adres Kodu"), edtAdresKodu, 1, 4);
    // The save button spans all three rows in column 6, to the right of the code pair.
    layout->addWidget(btnKaydetMusteriAdr, 0, 6, 3, 1, Qt::AlignVCenter);
    // Columns 1, 3 and 5 hold the editors; extra width goes to them 2:4:1, the address taking
    // most.
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(3, 4);
    layout->setColumnStretch(5, 1);

    grMusteriAdres = yeni<DataGrid>("grMusteriAdres", syfAdres);
    grMusteriAdres->setColumns({{QStringLiteral("ADRES_TUR_ID"), QStringLiteral("Adres Türü")},
                                {QStringLiteral("IL_ID"), QStringLiteral("İli")},
                                {QStringLiteral("ILCE_ID"), QStringLiteral("İlçesi")},
                                {QStringLiteral("ADRES_AD"), QStringLiteral("Adresi")},
                                {QStringLiteral("POSTA_KODU"), QStringLiteral("Posta Kodu")},
                                {QStringLiteral("ADRES_KODU"), QStringLiteral("Adres Kodu")},
                                {QStringLiteral("AKTIF"), QStringLiteral("Aktif")}});
    grMusteriAdres->setCheckColumn(QStringLiteral("AKTIF"));
    grMusteriAdres->setZeroPaddedWidth(QStringLiteral("POSTA_KODU"), PostaKoduUzunlugu);

    auto *sayfa = new QVBoxLayout(syfAdres);
    sayfa->setContentsMargins(6, 6, 6, 6);
    sayfa->addWidget(panel);
    sayfa->addWidget(grMusteriAdres, 1);
    return syfAdres;
}

QWidget *TfrmMusteri::bankaSayfasiKur()
{
    auto *panel = grup("lytMusteriBanka", QStringLiteral("Yeni Banka Hesabı"), syfBanka);
    lytMusteriBanka = panel;
    lcBanka = yeni<LookupComboBox>("lcBanka", panel);
    lcBankaIl = yeni<LookupComboBox>("lcBankaIl", panel);
    lcBankaIlce = yeni<LookupComboBox>("lcBankaIlce", panel);
    edtBankaSubeAdi = yeni<TextEdit>("edtBankaSubeAdi", panel);
    edtSubeKodu = yeni<TextEdit>("edtSubeKodu", panel);
    edtHesapNo = yeni<TextEdit>("edtHesapNo", panel);
    edtIBAN = yeni<TextEdit>("edtIBAN", panel);
    // The placeholder shows the expected grouping; the width is measured on that same text plus a
    // space so a full IBAN fits without scrolling.
    edtIBAN->setPlaceholderText(QStringLiteral("TR00 0000 0000 0000 0000 0000 00"));
    edtIBAN->setMinimumWidth(
        edtIBAN->fontMetrics().horizontalAdvance(QStringLiteral("TR00 0000 0000 0000 0000 0000 00 ")));
    btnMusteriBankaKayit = new QCommandLinkButton(
        QStringLiteral("Kaydet"), QStringLiteral("Banka Bilgilerinin\nKaydedilmesini Sağlar"), panel);
    btnMusteriBankaKayit->setObjectName(QStringLiteral("btnMusteriBankaKayit"));

    auto *layout = new QGridLayout(panel);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);
    satirEkle(layout, QStringLiteral("Banka Adı"), lcBanka, 0, 0);
    satirEkle(layout, QStringLiteral("İli"), lcBankaIl, 1, 0);
    satirEkle(layout, QStringLiteral("İlçesi"), lcBankaIlce, 2, 0);
    satirEkle(layout, QStringLiteral("Banka Şubesi"), edtBankaSubeAdi, 0, 2);
    satirEkle(layout, QStringLiteral("Şube Kodu"), edtSubeKodu, 1, 2);
    satirEkle(layout, QStringLiteral("Hesap No"), edtHesapNo, 0, 4);
    satirEkle(layout, QStringLiteral("IBAN"), edtIBAN, 1, 4);
    // Same arrangement as the address panel: editors in columns 1, 3 and 5, the save button
    // spanning three rows in column 6.
    layout->addWidget(btnMusteriBankaKayit, 0, 6, 3, 1, Qt::AlignVCenter);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(3, 2);
    layout->setColumnStretch(5, 3);

    grMusteriBanka = yeni<DataGrid>("grMusteriBanka", syfBanka);
    grMusteriBanka->setColumns({{QStringLiteral("BANKA_ID"), QStringLiteral("Banka")},
                                {QStringLiteral("IL_ID"), QStringLiteral("İli")},
                                {QStringLiteral("ILCE_ID"), QStringLiteral("İlçesi")},
                                {QStringLiteral("HESAP_NO"), QStringLiteral("Hesap No")},
                                {QStringLiteral("IBAN"), QStringLiteral("IBAN")},
                                {QStringLiteral("SUBE_ADI"), QStringLiteral("Şube Adı")},
                                {QStringLiteral("SUBE_KODU"), QStringLiteral("Şube Kodu")},
                                {QStringLiteral("AKTIF"), QStringLiteral("Aktif")}});
    grMusteriBanka->setCheckColumn(QStringLiteral("AKTIF"));

    auto *sayfa = new QVBoxLayout(syfBanka);
    sayfa->setContentsMargins(6, 6, 6, 6);
    sayfa->addWidget(panel);
    sayfa->addWidget(grMusteriBanka, 1);
    return syfBanka;
}

// Needs DmGenel and DmKod to exist; the unique connection keeps a second call from enabling the
// save button twice per signal.
void TfrmMusteri::VeriModulleriniBagla()
{
    // Takes the current state first, since the signal only reports later changes.
    btnMusteriKaydet->setEnabled(DmGenel->btnMusteriKaydetEnabled());
    connect(DmGenel, &TDmGenel::btnMusteriKaydetEnabledChanged, btnMusteriKaydet, &QPushButton::setEnabled,
            Qt::UniqueConnection);

    // The labels first: on a move they show the new row before the handlers that read them run.
    alanBagla(lblMusteri, "MUSTERI_AD");
    alanBagla(lblTelefon, "TEL");
    alanBagla(cxDBLabel1, "ID");
    alanBagla(edtAdiKisa, "MUSTERI_AD_KISA");
    alanBagla(edtAdi, "MUSTERI_AD");
    alanBagla(lcMusteriGrubu, "MUSTERI_GRUP_ID");
    alanBagla(lcSektor, "SEKTOR_ID");
    alanBagla(lcSektorAlt, "ALT_SEKTOR_ID");
    alanBagla(lcPotansiyel, "POTANSIYEL_DURUMU");
    alanBagla(lcMusteriSorumlusu, "MUSTERI_SAHIP_ID");
    alanBagla(edtVergiDairesi, "VERGI_DAIRESI");
    alanBagla(edtVergiNo, "VERGI_NO");
    alanBagla(edtKarOrani, "EK_KAR_ORANI");
    alanBagla(edtIndirimOrani, "INDIRIM_ORANI");
    alanBagla(edtEnlem, "ENLEM");
    alanBagla(edtBoylam, "BOYLAM");
    alanBagla(edtMesafe, "MESAFE");
    alanBagla(edtTlf1, "TEL");
    alanBagla(edtTlf2, "TEL2");
    alanBagla(edtTlf3, "TEL3");
    alanBagla(edtFax1, "FAKS");
    alanBagla(edtFax2, "FAKS2");
    alanBagla(edtEMail1, "EMAIL");
    alanBagla(edtEMail2, "EMAIL2");
    alanBagla(edtEMail3, "EMAIL3");
    alanBagla(edtWebAdresi, "WEB");
    alanBagla(edtAciklama, "ACIKLAMA");
    alanBagla(lcMusteriRef, "REF_MUSTERI_ID");
    // Item values 0 to 5 from kayitPaneliKur are what this field stores.
    alanBagla(rgbUlasma, "ULASMA_SEKLI");

    listeBagla(lcMusteriGrubu, &DmKod->qryMusteriGrubu, QStringLiteral("AD"));
    listeBagla(lcSektor, &DmKod->qrySektor, QStringLiteral("AD"));
    listeBagla(lcSektorAlt, &DmKod->qrySektorAlt, QStringLiteral("AD"));
    listeBagla(lcPotansiyel, &DmKod->qryPotansiyel, QStringLiteral("AD"));
    // The responsible person is chosen from the staff list and shown by full name.
    listeBagla(lcMusteriSorumlusu, &DmGenel->qryPerMusteriSor, QStringLiteral("AD_SOYAD"));
    listeBagla(lcMusteriRef, &DmGenel->qryMusteriRef, QStringLiteral("MUSTERI_AD"));
    listeBagla(lcAdresTuru, &DmKod->qryAdresTuru, QStringLiteral("AD"));
    listeBagla(lcIl, &DmKod->qryIl, QStringLiteral("AD"));
    // One district list serves both pages, as the province last closed up left it.
    listeBagla(lcIlce, &DmKod->qryIlce, QStringLiteral("AD"));
    listeBagla(lcBanka, &DmKod->qryBanka, QStringLiteral("AD"));
    listeBagla(lcBankaIl, &DmKod->qryIl, QStringLiteral("AD"));
    listeBagla(lcBankaIlce, &DmKod->qryIlce, QStringLiteral("AD"));

    // The strip's navigator moves the same source the record editors are bound to.
    navMusteri->setDataSource(&DmGenel->dsMusteri);
    // Every post of the customer runs the save button's check: the navigator,
    // leaving the row and closing store nothing the button would refuse.
    DmGenel->qryMusteri.setBeforePost([this] { return musteriKaydiTamam(); });
    // The reference list offers the customers stored now: one just saved, none just deleted.
    SetListeTakibi(&DmGenel->qryMusteri, &DmGenel->qryMusteriRef);

    grMusteriKisi->setDataSource(&DmGenel->dsMusteriKisi);
    // Look-up columns turn stored IDs into names from the given list, by its ID and text fields.
    grMusteriKisi->setLookupColumn(QStringLiteral("MUSTERI_SAHIP_ID"), &DmGenel->qryPerMusteriSor,
                                   QStringLiteral("ID"), QStringLiteral("AD_SOYAD"));
    grMusteriKisi->setLookupColumn(QStringLiteral("UNVAN_ID"), &DmKod->qryUnvan, QStringLiteral("ID"),
                                   QStringLiteral("AD"));
    grMusteriAdres->setDataSource(&DmGenel->dsMusteriAdres);
    grMusteriAdres->setLookupColumn(QStringLiteral("ADRES_TUR_ID"), &DmKod->qryAdresTuru,
                                    QStringLiteral("ID"), QStringLiteral("AD"));
    // Province and district of both detail grids are looked up in the same combined
    // province-district list.
    grMusteriAdres->setLookupColumn(QStringLiteral("IL_ID"), &DmKod->qryililce, QStringLiteral("ID"),
                                    QStringLiteral("AD"));
    grMusteriAdres->setLookupColumn(QStringLiteral("ILCE_ID"), &DmKod->qryililce, QStringLiteral("ID"),
                                    QStringLiteral("AD"));
    grMusteriBanka->setDataSource(&DmGenel->dsMusteriBanka);
    grMusteriBanka->setLookupColumn(QStringLiteral("BANKA_ID"), &DmKod->qryBanka, QStringLiteral("ID"),
                                    QStringLiteral("AD"));
    grMusteriBanka->setLookupColumn(QStringLiteral("IL_ID"), &DmKod->qryililce, QStringLiteral("ID"),
                                    QStringLiteral("AD"));
    grMusteriBanka->setLookupColumn(QStringLiteral("ILCE_ID"), &DmKod->qryililce, QStringLiteral("ID"),
                                    QStringLiteral("AD"));
    // The context menu is attached only when the main form exists.
    for (DataGrid *grid : {grMusteriKisi, grMusteriAdres, grMusteriBanka}) {
        grid->setIncrementalSearch(true);
        grid->setNavigatorVisible(true);
        grid->navigator()->setTextFormat(QStringLiteral("[RecordIndex] / [RecordCount]"));
        if (frmAna)
            grid->setContextMenu(frmAna->menGenel);
    }
    vgMusteriKisi->setDataSource(&DmGenel->dsMusteriKisi);
    // Each grid sizes its columns to their contents whenever its data is reset.
    for (DataGrid *grid : {grMusteriKisi, grMusteriAdres, grMusteriBanka})
        grid->setFitColumnsOnReset(true);

    // Returns at once if no user is logged in; showEvent then tries again on the next showing.
    FormDuzeniniYukle();
}

// --- The customer record ---------------------------------------------------------

void TfrmMusteri::btnMusteriYeniClick()
{
    // The customer query is opened if needed and a new row appended; a database error is shown and
    // nothing else happens.
    try {
        SetSorguAc(&DmGenel->qryMusteri, false);
        DmGenel->qryMusteri.append();
    } catch (const SqlError &error) {
        SetHataGoster(error);
    }
}

void TfrmMusteri::btnMusteriDuzenleClick()
{
    DataSet &musteri = DmGenel->qryMusteri;
    // The click arrives after the toggle, so unchecked means the user released the button: the
    // edit is given up.
    if (!btnMusteriDuzenle->isChecked()) {
        musteri.cancel();
        return;
    }
    try {
        musteri.edit();
    } catch (const SqlError &error) {
        // Nothing to edit (no customer, or the list is not open): the toggle does not stay down.
        btnMusteriDuzenle->setChecked(false);
        SetHataGoster(error);
    }
}

bool TfrmMusteri::musteriKaydiTamam()
{
    // Reads the editors' texts, not the record's fields; each phone and e-mail triple needs only
    // one filled entry.
    const bool tamam = dolu(edtAdi->text()) && dolu(lcMusteriGrubu->text()) &&
                       dolu(lcMusteriSorumlusu->text()) &&
                       (dolu(edtTlf1->text()) || dolu(edtTlf2->text()) || dolu(edtTlf3->text())) &&
                       (dolu(edtEMail1->text()) || dolu(edtEMail2->text()) || dolu(edtEMail3->text()));
    if (!tamam)
        SetMesajGoster(MusteriEksikMesaji);
    return tamam;
}

void TfrmMusteri::btnMusteriKaydetClick()
{
    DataSet &musteri = DmGenel->qryMusteri;
    // Nothing to save outside edit or insert.
    if (!musteri.isEditing())
        return;
    if (!musteriKaydiTamam())
        return;
    // A tax number that fails the check only warns: the save goes on if the user confirms.
    if (const DogrulamaSonucu vergiNo = GirildiyseDogrula(edtVergiNo->text(), VergiNoDogrula);
        !vergiNo && !GetUyariOnayi(vergiNo.neden))
        return;
    try {
        // Set after every check; if post then throws, the record keeps this -1 along with what was
        // typed.
        musteri.setValue(QStringLiteral("PARENT_ID"), -1);
        musteri.post();
    } catch (const PostAborted &) {
        return; // refused by the check or given up by the user: already said
    } catch (const std::exception &error) {
        // The record keeps its state and what was typed; the user learns the reason.
        SetHataGoster(error, KayitYapilamadi);
        return;
    }
    // The notice quotes the name as typed, e.g. "ABC Ltd" Kaydedildi.
    frmAna->VeyMsg->show(QStringLiteral("Müşteri Kayıt İşlemi"),
                         Tirnak + edtAdi->text() + Tirnak + QStringLiteral(" Kaydedildi"));
    // setChecked emits no clicked signal, so btnMusteriDuzenleClick does not run and the
    // just-posted record is not cancelled.
    if (btnMusteriDuzenle->isChecked())
        btnMusteriDuzenle->setChecked(false);
}

void TfrmMusteri::btnMusteriIptalClick()
{
    DmGenel->qryMusteri.cancel();
}

void TfrmMusteri::btnMusteriSilClick()
{
    DataSet &musteri = DmGenel->qryMusteri;
    // A closed list has nothing to delete.
    if (!musteri.isActive())
        return;
    // A customer still being entered is not in the database: deleting it is giving it up.
    if (musteri.state() == DataSetState::Insert) {
        musteri.cancel();
        return;
    }
    // An open but empty list gets a message instead of a delete.
    if (musteri.isEmpty()) {
        SetMesajGoster(QStringLiteral("Silinecek Kayıt Bulunamadı!"));
        return;
    }
    // A non-empty text names what still refers to the customer; the delete is refused with that
    // text.
    const QString engel = musteriSilmeEngeli(musteri.fieldByName(QStringLiteral("ID")).asInteger());
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    // Passes the table caption, name field, statement head, customer ID, dataset and the linked
    // deletes to the main form, which carries out the delete.
    frmAna->SetVeyKayitSil(QStringLiteral("Müşteri"), QStringLiteral("MUSTERI_AD"), MusteriSilSql,
                           musteri.fieldByName(QStringLiteral("ID")).asInteger(), &musteri,
                           MusteriBagliSilSql);
    // A customer gone is no longer offered as a reference (nor one another desktop deleted).
    SetListeYenile(&DmGenel->qryMusteriRef);
}

QString TfrmMusteri::musteriSilmeEngeli(qint32 musteriId)
{
    // Rows that are not the customer's own and would lose their customer.
    return GetSilmeEngeli(QStringLiteral("müşteri"), musteriId,
                          {{"SELECT COUNT(*) FROM MUSTERI WHERE PARENT_ID = ?", "%1 şubesi"},
                           {"SELECT COUNT(*) FROM ANKET WHERE MUSTERI_ID = ?", "%1 anket cevabı"},
                           {"SELECT COUNT(*) FROM SERVIS WHERE MUSTERI_ID = ?", "%1 servis çağrısı"}});
}

void TfrmMusteri::btnMusteriBulClick()
{
    // Marks the customer form as the one asking, so the find page knows whom to serve, then runs
    // the shared dialog modally.
    SetSayfaGoster(frmGenel->syfMusteriBul);
    AktifMusteriBul = mbMusteri;
    // The find page gives the whole list back itself when it closes.
    frmGenel->exec();
}

void TfrmMusteri::btnMusteriFDClick()
{
    // Saved only when the customizer reports the user accepted the new arrangement.
    if (lytMusteriDuzen->customize(this))
        FormDuzeniniKaydet();
}

void TfrmMusteri::rgbUlasmaPropertiesEditValueChanged()
{
    const QString ref = QStringLiteral("lcMusteriRef");
    // With no item selected (-1), the reference line keeps whatever visibility it had.
    const int secili = rgbUlasma->itemIndex();
    if (secili >= 0)
        lytMusteriDuzen->setItemVisible(ref, rgbUlasma->itemText(secili) == ReferansIle);
    // Trace: picking "Referans ile" (index 5) shows the reference line and opens its list; picking
    // index 2 hides it, and if the edited record has a reference, the "changed" call returns
    // because ULASMA_SEKLI still holds the old value, and the "edited" call, after the write,
    // clears the reference.
    if (lytMusteriDuzen->isItemVisible(ref)) {
        // The reference list reads the whole customer table again: only once it is
        // shown for a customer on the screen.
        const DataSet *kayit = lcMusteriRef->fieldLink()->dataSet();
        // No open record behind the editor means no customer on screen, so the list is not read.
        if (kayit && kayit->isActive()) {
            try {
                SetSorguAc(&DmGenel->qryMusteriRef, false);
            } catch (const std::exception &error) {
                SetHataGoster(error);
            }
        }
        return;
    }
    // Cleared in the record only while it is being edited: moving through customers changes nothing.
    DataSet *musteri = lcMusteriRef->fieldLink()->dataSet();
    // A record with no reference has nothing to clear.
    if (!musteri || !musteri->isEditing() || musteri->fieldByName(QStringLiteral("REF_MUSTERI_ID")).isNull())
        return;
    // A choice not yet written to the record would be undone by the record's redisplay;
    // the handler runs again once it is written.
    if (secili >= 0 &&
        !FieldLink::sameValue(rgbUlasma->itemValue(secili), musteri->value(QStringLiteral("ULASMA_SEKLI"))))
        return;
    musteri->setValue(QStringLiteral("REF_MUSTERI_ID"), QVariant());
}

bool TfrmMusteri::lytMusteriRefGorunur() const
{
    return lytMusteriDuzen->isItemVisible(QStringLiteral("lcMusteriRef"));
}

void TfrmMusteri::lcSektorPropertiesChange()
{
    try {
        // The sub-sector list is reloaded to match the chosen sector; a database error is shown
        // and the old list stays.
        SetAltListeYukle(lcSektor, &DmKod->qrySektorAlt);
    } catch (const SqlError &error) {
        SetHataGoster(error);
    }
}

void TfrmMusteri::edtAdiPropertiesEditValueChanged()
{
    // The general form's label is fetched once; if frmGenel does not exist yet the flag stays
    // false and the next call tries again.
    if (!m_genelEtiketAlindi && frmGenel) {
        m_genelMusteriEtiketi = frmGenel->lblMusteri;
        m_genelEtiketAlindi = true;
    }
    if (m_genelMusteriEtiketi)
        m_genelMusteriEtiketi->setText(lblMusteri->text());
}

// --- Addresses and bank accounts ---------------------------------------------------

void TfrmMusteri::lcIlPropertiesCloseUp()
{
    try {
        // Fills the shared district list used by both the address and the bank district look-ups.
        SetAltListeYukle(lcIl, &DmKod->qryIlce);
    } catch (const SqlError &error) {
        SetHataGoster(error);
    }
}

void TfrmMusteri::lcBankaIlPropertiesCloseUp()
{
    try {
        // Reloads the same district list as the address page, so the last province closed decides
        // it for both.
        SetAltListeYukle(lcBankaIl, &DmKod->qryIlce);
    } catch (const SqlError &error) {
        SetHataGoster(error);
    }
}

void TfrmMusteri::btnKaydetMusteriAdrClick()
{
    // A true answer from the main form's check for the address case stops here, before any entry
    // is read.
    if (frmAna->GetVeyMusteriVarMi(mbAdres))
        return;
    // Type and address text must be filled; province and district must only be non-empty.
    if (!dolu(lcAdresTuru->text()) || !dolu(edtAdres->text()) || lcIl->text().isEmpty() ||
        lcIlce->text().isEmpty()) {
        SetMesajGoster(AdresEksikMesaji);
        return;
    }
    DataSet &musteri = DmGenel->qryMusteri;
    // A value refused while building, or a statement the server refuses, is told; nothing is stored.
    if (!GetKayitEkle(
            [&] {
                // Values follow AdresEkleSql's column order: customer ID, address type, province,
                // district, address text, postal code, address code. Built inside the lambda so
                // GetKayitEkle sees any value refused while building.
                return AdresEkleSql + SqlTamSayi(musteri.fieldByName(QStringLiteral("ID")).value()) + Virgul +
                       secilenAnahtar(lcAdresTuru) + Virgul + secilenAnahtar(lcIl) + Virgul +
                       secilenAnahtar(lcIlce) + Virgul + SqlMetni(edtAdres->text().trimmed()) + Virgul +
                       GetSqlDegeri(edtPostaKodu) + Virgul + GetSqlDegeri(edtAdresKodu) + QStringLiteral(")");
            },
            &DmGenel->qryMusteriAdres, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Adres Kayıt İşlemi"),
                         Tirnak + musteri.fieldByName(QStringLiteral("MUSTERI_AD")).asString() + Tirnak +
                             QStringLiteral(" Adres Bilgisi  Kaydedildi"));
    // Clears the entry panel only after a successful insert, so a failed one keeps what was typed.
    SetAlanTemizle(lytMusteriAdres);
}

void TfrmMusteri::btnMusteriBankaKayitClick()
{
    if (frmAna->GetVeyMusteriVarMi(mbBanka))
        return;
    // An IBAN alone passes; a bank with an account number passes; a bank without an account and
    // without an IBAN is refused.
    if (!((dolu(lcBanka->text()) && dolu(edtHesapNo->text())) || dolu(edtIBAN->text()))) {
        SetMesajGoster(BankaEksikMesaji);
        return;
    }
    if (dolu(edtIBAN->text())) {
        // Some firms keep partial numbers: a wrong-looking IBAN is a warning, not a refusal.
        const DogrulamaSonucu iban = IbanDogrula(edtIBAN->text());
        if (!iban && !GetUyariOnayi(iban.neden))
            return;
    }
    DataSet &musteri = DmGenel->qryMusteri;
    // A value refused while building, or a statement the server refuses, is told; nothing is stored.
    if (!GetKayitEkle(
            [&] {
                // An IBAN may come before the bank is known: no bank chosen is stored as Null.
                return BankaEkleSql + SqlTamSayi(musteri.fieldByName(QStringLiteral("ID")).value()) + Virgul +
                       GetSqlDegeri(lcBankaIl) + Virgul + GetSqlDegeri(lcBankaIlce) + Virgul +
                       secilenAnahtar(lcBanka) + Virgul + SqlMetni(edtBankaSubeAdi->text().trimmed()) +
                       Virgul + GetSqlDegeri(edtSubeKodu) + Virgul + SqlMetni(edtHesapNo->text().trimmed()) +
                       Virgul + SqlMetni(edtIBAN->text().trimmed()) +
                       QStringLiteral(",Null,Null,Null,Null,Null,Null") + QStringLiteral(")");
            },
            &DmGenel->qryMusteriBanka, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Banka Kayıt İşlemi"),
                         Tirnak + musteri.fieldByName(QStringLiteral("MUSTERI_AD")).asString() + Tirnak +
                             QStringLiteral(" Banka Bilgisi Kaydedildi"));
    // Cleared only on success, like the address panel.
    SetAlanTemizle(lytMusteriBanka);
}

// --- Persons and pages -------------------------------------------------------------

void TfrmMusteri::btnKayitPerClick()
{
    // Only the first click clears the shared photo; later clicks find the tag at 1 and leave it.
    if (btnKayitMusteriKisi->property("tag").toInt() == 0) {
        frmGenel->imgFoto->clear();
        btnKayitMusteriKisi->setProperty("tag", 1);
    }
    // A true answer from the main form's check for the persons case stops here, before the entry
    // page opens.
    if (frmAna->GetVeyMusteriVarMi(mbKisi))
        return;
    // The persons entry page of the general form opens modally.
    SetSayfaGoster(frmGenel->syfPersonelKayit);
    frmGenel->exec();
}

void TfrmMusteri::SayfaMusteriPageChanging(TabSheet *newPage)
{
    // The add-person corner button appears only on the persons sheet.
    btnKayitMusteriKisi->setVisible(newPage == syfPersonel);
    if (newPage != syfAdres && newPage != syfBanka)
        return;
    try {
        // The address page needs the address types, the bank page the banks; both need the
        // province-district list and the province list.
        SetSorguAc(newPage == syfAdres ? &DmKod->qryAdresTuru : &DmKod->qryBanka, true);
        SetSorguAc(&DmKod->qryililce, false);
        SetSorguAc(&DmKod->qryIl, false);
    } catch (const SqlError &error) {
        SetHataGoster(error);
    }
    // The look-up columns have their texts only now.
    (newPage == syfAdres ? grMusteriAdres : grMusteriBanka)->fitColumns();
}

// --- Arrangement of the record -------------------------------------------------------

QString TfrmMusteri::kullaniciAdi()
{
    // Empty when there is no login object or nobody is logged in; loading and saving then do
    // nothing.
    if (!FGiris || !FGiris->NorvaleKullanici1->Giris())
        return {};
    return FGiris->NorvaleKullanici1->KullaniciBilgileri().KullaniciAdi;
}

QString TfrmMusteri::FormDuzeniAnahtari(const QString &kullaniciAdi)
{
    return kvVeyRegistry::ProgramAnahtari + QStringLiteral("\\Duzen\\") + kullaniciAdi;
}

void TfrmMusteri::FormDuzeniniYukle()
{
    const QString kullanici = kullaniciAdi();
    if (kullanici.isEmpty())
        return;
    // Set before reading, so a missing or unreadable arrangement is not retried on every showing;
    // set only once a user is known.
    m_duzenYuklendi = true;
    const QString metin =
        RegistryOku(RegistryRoot::CurrentUser, FormDuzeniAnahtari(kullanici), FormDuzeniDegeri, QString());
    // An empty or unreadable saved text falls back to the default arrangement.
    if (metin.isEmpty() || !lytMusteriDuzen->restore(metin))
        lytMusteriDuzen->setArrangement(lytMusteriDuzen->defaultArrangement());
}

void TfrmMusteri::FormDuzeniniKaydet()
{
    const QString kullanici = kullaniciAdi();
    if (kullanici.isEmpty())
        return;
    try {
        // The customizer's text is what restore reads back; a registry failure is reported and the
        // arrangement on screen stays as it is.
        RegistryYaz(RegistryRoot::CurrentUser, FormDuzeniAnahtari(kullanici), FormDuzeniDegeri,
                    lytMusteriDuzen->text());
    } catch (const RegistryError &error) {
        SetMesajGoster(QStringLiteral("Form düzeni saklanamadı: ") + error.message());
    }
}

void TfrmMusteri::showEvent(QShowEvent *event)
{
    // The first showing after the login puts back the user's arrangement.
    if (!m_duzenYuklendi)
        FormDuzeniniYukle();
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system and are skipped; the first programmatic show
    // only sets the flag, later ones re-read the data.
    if (!event->spontaneous()) {
        if (m_gosterildi)
            gosterilenKaydiYenile();
        m_gosterildi = true;
    }
    // The splitter is sized on the first showing only, deferred to the event loop.
    if (!m_boyutlandi) {
        m_boyutlandi = true;
        // Once the skin has set the fonts: the whole record above, the lists below take the rest.
        QTimer::singleShot(0, this, [this] {
            // E.g. a record hint of 420 with no frame and a 700-pixel splitter gives sizes 420 and
            // 280; a 400-pixel splitter gives 420 and qMax(-20, 1) = 1.
            const int ust = lytMusteri->sizeHint().height() + 2 * sclMusteri->frameWidth();
            splMusteri->setSizes({ust, qMax(splMusteri->height() - ust, 1)});
        });
    }
}

void TfrmMusteri::gosterilenKaydiYenile()
{
    DataSet &musteri = DmGenel->qryMusteri;
    // What the user is typing is never replaced; the conflict check guards its save.
    if (!musteri.isActive() || musteri.isEditing())
        return;
    try {
        // Inside one try: a failure on the customer or any list stops the remaining refreshes and
        // is shown.
        musteri.refresh();
        // The persons are read once for every customer: they are read again as well.
        for (DataSet *liste :
             {&DmGenel->qryMusteriKisi, &DmGenel->qryMusteriAdres, &DmGenel->qryMusteriBanka}) {
            // A detail list is refreshed only if it is open and not being edited.
            if (liste->isActive() && !liste->isEditing())
                liste->refresh();
        }
        // The staff and reference customers offered, as stored now.
        SetListeYenile(&DmGenel->qryPerMusteriSor);
        SetListeYenile(&DmGenel->qryMusteriRef);
    } catch (const std::exception &error) {
        SetHataGoster(error);
    }
}

bool TfrmMusteri::eventFilter(QObject *watched, QEvent *event)
{
    // The customer group drops down as soon as it is entered.
    if (watched == lcMusteriGrubu && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus returning from the closed popup would reopen it at once, and window activation is
        // not entering the field; a read-only group never drops down.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !lcMusteriGrubu->isReadOnly())
            QTimer::singleShot(0, lcMusteriGrubu, [this] {
                if (lcMusteriGrubu->hasFocus())
                    lcMusteriGrubu->showPopup();
            });
    }
    // Every event still goes on to the base filter, so nothing is swallowed here.
    return QWidget::eventFilter(watched, event);
}
