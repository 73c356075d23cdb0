/*
 * Maintains the code tables: product groups and sub-groups, brands and models, fault groups and
 * types, call states, cargo firms, supplier firms, and feature headings and features per product
 * group. Items in a folding left bar pick the outer page and inner sheet. Every item except the
 * supplier one first posts any supplier row being edited, then opens the page's lists. Additions
 * check name and parent, search a freshly read list for the name, may ask for confirmation, then
 * run an INSERT built from the statement heads below. Most deletions first ask GetSilmeEngeli for
 * dependent rows. Supplier firms are edited in place on DmKod's dataset, behind a before-post
 * check this view installs.
 */
#include "uKodTablolari.h"

#include "app/uAna.h"
#include "common/uDogrulama.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Statement heads, as the program's text resources hold them.
const QString UrunGrubuEkleSql =
    QStringLiteral("INSERT INTO KOD_URUN_GRUBU (PARENT_ID,AD,GRUP_KODU,MUADILDIR) VALUES (");
// Like the product group head above, each INSERT head stops right after the opening parenthesis of
// VALUES. The additions append their values in the column order named here and close the
// parenthesis themselves. A top-level row gets -1 as its PARENT_ID.
const QString MarkaModelEkleSql = QStringLiteral("INSERT INTO KOD_MARKA_MODEL(PARENT_ID,AD) VALUES (");
const QString ArizaTuruEkleSql = QStringLiteral("INSERT INTO KOD_ARIZA_TURU(PARENT_ID,AD) VALUES (");
// ISLEM_GRUBU receives the visibility tick of btnKaydetCagriDurumClick, written as 1 or 0.
const QString CagriDurumEkleSql =
    QStringLiteral("INSERT INTO KOD_CAGRI_DURUM(ISLEM_GRUBU, PARENT_ID, AD, SURE, ACIKLAMA) VALUES (");
// A state that ends a call carries its flag in the same statement.
const QString CagriDurumKapatirEkleSql =
    QStringLiteral("INSERT INTO KOD_CAGRI_DURUM(ISLEM_GRUBU, PARENT_ID, AD, SURE, ACIKLAMA, KAPATIR) VALUES (");
// Carries no PARENT_ID: cargo firms form a flat list shown in a grid rather than in a tree.
const QString KargoEkleSql =
    QStringLiteral("INSERT INTO KOD_KARGO(AD, TELEFONU, VARIS_SURESI, ACIKLAMA) VALUES (");
// Each delete head ends at the equals sign and is passed, together with the focused row's key, to
// frmAna->SetVeyKayitSil.
const QString UrunGrubuSilSql = QStringLiteral("DELETE FROM KOD_URUN_GRUBU WHERE ID =");
const QString MarkaModelSilSql = QStringLiteral("DELETE FROM KOD_MARKA_MODEL WHERE ID =");
const QString ArizaTuruSilSql = QStringLiteral("DELETE FROM KOD_ARIZA_TURU WHERE ID =");
const QString CagriDurumSilSql = QStringLiteral("DELETE FROM KOD_CAGRI_DURUM WHERE ID =");
const QString KargoSilSql = QStringLiteral("DELETE FROM KOD_KARGO WHERE ID =");
// Supplier firms are removed by statement too, although they are added and edited through the
// bound dataset.
const QString TedarikciSilSql = QStringLiteral("DELETE FROM FIRMA_TEDARIKCI WHERE ID =");
const QString OzellikEkleSql =
    QStringLiteral("INSERT INTO KOD_OZELLIK (PARENT_ID, AD, URUN_GRUP_ID) VALUES (");
const QString OzellikSilSql = QStringLiteral("DELETE FROM KOD_OZELLIK WHERE ID =");
// Filled with QString::arg: %1 takes the name as SqlMetni writes it, and %2 takes the key from
// SqlTamSayi.
const QString OzellikAdSql = QStringLiteral("UPDATE KOD_OZELLIK SET AD = %1 WHERE ID = %2");
// A heading goes passive with its features; anything comes back on its own.
const QString OzellikPasifSql =
    QStringLiteral("UPDATE KOD_OZELLIK SET AKTIF = 0 WHERE (ID = %1) OR (PARENT_ID = %1)");
// Only the row itself becomes active again. After a heading comes back, each of its features has
// to be made active one by one.
const QString OzellikAktifSql = QStringLiteral("UPDATE KOD_OZELLIK SET AKTIF = 1 WHERE ID = %1");
// Holds the headings and features of one product group, passive ones included, so the catalogue
// tree can show them greyed. The parameter is set when the group lookup changes.
const QString OzellikTanimSql =
    QStringLiteral("SELECT * FROM KOD_OZELLIK WHERE URUN_GRUP_ID = :URUN_GRUP_ID");
// Rows whose PARENT_ID is -1 are headings. Only active ones are offered as the parent of a new
// feature.
const QString OzellikBaslikSql = QStringLiteral(
    "SELECT * FROM KOD_OZELLIK WHERE (PARENT_ID = -1) AND (AKTIF = 1) AND (URUN_GRUP_ID = :URUN_GRUP_ID)");

const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");
// Only the product group addition checks two fields at once, so it has its own wording.
const QString UrunGrubuEksikMesaji =
    QStringLiteral("Kayıt Yapılamadı! Ürün Grubu ve Ürün Grup kodu alanlarının dolu olması gerekmektedir.");
// Names and parents the other additions need, in the product group message's words.
const QString AlanEksikMesaji = QStringLiteral("Kayıt Yapılamadı! %1 alanının dolu olması gerekmektedir.");

// There is one text per kind of addition. mukerrerMi or ozellikMukerrerMi shows it when the name
// is already taken.
const QString UrunGrubuMukerrer = QStringLiteral("Bu Ürün Grubu Daha Önceden Eklenmiştir");
const QString UrunAltGrubuMukerrer = QStringLiteral("Bu Ürün Alt Grubu Daha Önceden Eklenmiştir");
const QString MarkaMukerrer = QStringLiteral("Bu Marka Daha Önceden Eklenmiştir");
const QString ModelMukerrer = QStringLiteral("Bu Model Grubu Daha Önceden Eklenmiştir");
const QString ArizaGrubuMukerrer = QStringLiteral("Bu Arıza Grubu Daha Önceden Eklenmiştir");
const QString ArizaTuruMukerrer = QStringLiteral("Bu Arıza Türü Daha Önceden Eklenmiştir");
const QString CagriDurumMukerrer = QStringLiteral("Bu Çağrı Durumu Daha Önceden Eklenmiştir");
const QString KargoMukerrer = QStringLiteral("Bu Kargo Daha Önceden Eklenmiştir");
const QString TedarikciMukerrer = QStringLiteral("Bu Tedarikçi Firma Daha Önceden Eklenmiştir");
const QString OzellikBaslikMukerrer = QStringLiteral("Bu Özellik Başlığı Daha Önceden Eklenmiştir");
const QString OzellikMukerrer = QStringLiteral("Bu Özellik Daha Önceden Eklenmiştir");
// Shown when the rename, passive and delete commands of the catalogue find no focused row.
const QString OzellikSecilmedi = QStringLiteral("Listeden Bir Özellik Başlığı ya da Özellik Seçiniz.");
// PasifDelegate appends this to the shown text of passive rows; the stored names are not changed.
const QString PasifEki = QStringLiteral(" (Pasif)");

// Tirnak and tirnakla only dress names for notifications and questions; text placed in statements
// goes through SqlMetni instead.
const QChar Tirnak = QLatin1Char('"');
const QString Virgul = QStringLiteral(",");
// AD and ID are the name and key columns that every code table here shares.
const QString Ad = QStringLiteral("AD");
const QString Id = QStringLiteral("ID");

// A whole number typed in a spin editor: its digits, or Null while it is empty.
QString sayiDegeri(const SpinEdit *editor)
{
    return SqlTamSayi(editor->variantValue());
}

// Wraps a name in double quotes for the messages. For example, Yeni Kargo is shown as "Yeni
// Kargo".
QString tirnakla(const QString &text)
{
    return Tirnak + text + Tirnak;
}

QPushButton *dugme(const char *name, const QString &caption)
{
    // autoDefault is off, so these buttons do not take the Enter key the way a dialog's default
    // button would.
    auto *button = yeni<QPushButton>(name);
    button->setText(caption);
    button->setAutoDefault(false);
    return button;
}

// A name editor whose one button is the page's save command.
ButtonEdit *adEditoru(const char *name, const QString &text)
{
    // The button sends ButtonEdit::buttonClicked, which the constructor connects to the matching
    // addition. setDefaultButton(0) makes this first and only button the default one.
    auto *editor = yeni<ButtonEdit>(name);
    editor->addButton(QStringLiteral("Kaydet"), {});
    editor->setDefaultButton(0);
    editor->button(0)->setToolButtonStyle(Qt::ToolButtonTextOnly);
    editor->button(0)->setToolTip(QStringLiteral("Kaydet"));
    editor->setText(text);
    return editor;
}

DataTree *agac(const char *name, const QString &caption)
{
    // The caption is kept in the dynamic property baslik. agacBagla, which runs later in
    // VeriModulleriniBagla, reads it back and gives it to the tree as its title.
    auto *tree = yeni<DataTree>(name);
    tree->setProperty("baslik", caption);
    tree->setSorted(true);
    return tree;
}

void agacBagla(DataTree *tree, DataSource *source)
{
    // The hierarchy comes from ID and PARENT_ID. The additions write -1 as the PARENT_ID of a
    // top-level row, and a lookup's key as the PARENT_ID of a child.
    tree->setDataSource(source);
    tree->setTreeFields(Id, QStringLiteral("PARENT_ID"), Ad, tree->property("baslik").toString());
}

void listeBagla(LookupComboBox *lookup, DataSet *list, const QString &caption)
{
    // The lookup's edit value becomes the chosen row's ID, which ustSecili tests and the additions
    // insert as the parent. An empty caption leaves the list columns as they are.
    lookup->setKeyField(Id);
    lookup->setListFields({Ad});
    if (!caption.isEmpty())
        lookup->setListColumns({{Ad, caption}});
    lookup->setListSource(list);
}

// The product group tree shows a group's code after its name, five blanks apart.
class GrupKoduDelegate : public QStyledItemDelegate
{
public:
    // Parented to the tree, so it is freed together with it. The view pointer gives it access to
    // urunGrubuDugumMetni.
    GrupKoduDelegate(TfrmKodTablolari *view, DataTree *tree)
        : QStyledItemDelegate(tree), m_view(view), m_tree(tree)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // dataSetRow maps the tree index to a row of the bound list. A negative result means there
        // is no such row, and the default text is kept.
        const int row = m_tree->model()->dataSetRow(index);
        // Only the first column is replaced. Example: AD Yazıcı with GRUP_KODU YZ shows as Yazıcı,
        // then five blanks, then YZ.
        if (index.column() == 0 && row >= 0)
            option->text = m_view->urunGrubuDugumMetni(row);
    }

private:
    TfrmKodTablolari *m_view;
    DataTree *m_tree;
};

// A passive heading or feature stays in the catalogue's tree, marked and greyed.
class PasifDelegate : public QStyledItemDelegate
{
public:
    explicit PasifDelegate(DataTree *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int row = m_tree->model()->dataSetRow(index);
        DataSet *dataSet = m_tree->dataSet();
        // Nothing is marked outside the name column, for indexes with no dataset row, or while the
        // catalogue list is closed.
        if (index.column() != 0 || row < 0 || !dataSet || !dataSet->isActive())
            return;
        // Any AKTIF other than 1 counts as passive, including null, which converts to 0. Example:
        // a feature Renk with AKTIF 0 reads Renk (Pasif) in the disabled text colour.
        if (dataSet->valueAt(row, dataSet->fieldIndex(QStringLiteral("AKTIF"))).toInt() != 1) {
            option->text += PasifEki;
            option->palette.setColor(QPalette::Text,
                                     option->palette.color(QPalette::Disabled, QPalette::Text));
        }
    }

private:
    DataTree *m_tree;
};

// Centres a column's text. It is set on the cargo grid's arrival time column.
class OrtaliDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
};

} // namespace

// The building order matters. The navigation bar creates the nbe items, and each page builder
// creates its editors and buttons. All of these must exist before the connections below are made.
TfrmKodTablolari::TfrmKodTablolari(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmKodTablolari"));

    barTanimlama = navigasyonKur();

    SayfaTanimlamalar = yeni<PageControl>("SayfaTanimlamalar", this);
    syfUrunGrubuT = new TabSheet(QStringLiteral("syfUrunGrubuT"), QStringLiteral("Ürün Grubu"));
    syfMarkaModelT = new TabSheet(QStringLiteral("syfMarkaModelT"), QStringLiteral("Marka-Model"));
    syfArizaGrubuT = new TabSheet(QStringLiteral("syfArizaGrubuT"), QStringLiteral("Arıza Grubu"));
    syfCagriDurumT = new TabSheet(QStringLiteral("syfCagriDurumT"), QStringLiteral("Çağrı Durumu"));
    syfKargoT = new TabSheet(QStringLiteral("syfKargoT"), QStringLiteral("Kargo"));
    syfTedarikci = new TabSheet(QStringLiteral("syfTedarikci"), QStringLiteral("Tedarikçi Firma"));
    syfOzellikT = new TabSheet(QStringLiteral("syfOzellikT"), QStringLiteral("Özellikler"));
    // A braced initialiser is evaluated left to right, so the page builders run in this order. The
    // sheets are added in the same order, the product group sheet first.
    const std::pair<TabSheet *, QWidget *> sayfalar[] = {
        {syfUrunGrubuT, urunGrubuSayfasiKur()}, {syfMarkaModelT, markaModelSayfasiKur()},
        {syfArizaGrubuT, arizaSayfasiKur()},    {syfCagriDurumT, cagriDurumSayfasiKur()},
        {syfKargoT, kargoSayfasiKur()},         {syfTedarikci, tedarikciSayfasiKur()},
        {syfOzellikT, ozellikSayfasiKur()}};
    for (const auto &[sayfa, icerik] : sayfalar) {
        auto *duzen = new QVBoxLayout(sayfa);
        duzen->setContentsMargins(6, 6, 6, 6);
        duzen->addWidget(icerik);
        SayfaTanimlamalar->addSheet(sayfa);
    }
    // The product group sheet is the one shown when the view first appears.
    SayfaTanimlamalar->setActiveSheet(syfUrunGrubuT);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barTanimlama);
    layout->addWidget(SayfaTanimlamalar, 1);

    // Name editors report their button through buttonClicked. The call state, cargo, supplier and
    // catalogue commands use plain buttons instead.
    connect(edtUrunGrubu, &ButtonEdit::buttonClicked, this,
            &TfrmKodTablolari::edtUrunGrubuPropertiesButtonClick);
    connect(edtUrunGrubuAlt, &ButtonEdit::buttonClicked, this,
            &TfrmKodTablolari::edtUrunGrubuAltPropertiesButtonClick);
    connect(edtMarka, &ButtonEdit::buttonClicked, this, &TfrmKodTablolari::edtMarkaPropertiesButtonClick);
    connect(edtModel, &ButtonEdit::buttonClicked, this, &TfrmKodTablolari::edtModelPropertiesButtonClick);
    connect(edtArizaGrubu, &ButtonEdit::buttonClicked, this,
            &TfrmKodTablolari::edtAeizaGrubuPropertiesButtonClick);
    connect(edtArizaTuru, &ButtonEdit::buttonClicked, this,
            &TfrmKodTablolari::edtArizaTuruPropertiesButtonClick);
    connect(btnKaydetCagriDurum, &QPushButton::clicked, this, &TfrmKodTablolari::btnKaydetCagriDurumClick);
    connect(btnKaydetKargo, &QPushButton::clicked, this, &TfrmKodTablolari::btnKaydetKargoClick);
    connect(btnSilUrunGrubu, &QPushButton::clicked, this, &TfrmKodTablolari::btnSilUrunGrubuClick);
    connect(btnSilMarkaModel, &QPushButton::clicked, this, &TfrmKodTablolari::btnSilMarkaModelClick);
    connect(ntnSilArizaTuru, &QPushButton::clicked, this, &TfrmKodTablolari::ntnSilArizaTuruClick);
    connect(AdvGlowButton5, &QPushButton::clicked, this, &TfrmKodTablolari::AdvGlowButton5Click);
    connect(btnSilKargo, &QPushButton::clicked, this, &TfrmKodTablolari::btnSilKargoClick);
    connect(btnTedYeni, &QPushButton::clicked, this, &TfrmKodTablolari::btnTedYeniClick);
    connect(btnTedKaydet, &QPushButton::clicked, this, &TfrmKodTablolari::btnTedKaydetClick);
    connect(btnTedIptal, &QPushButton::clicked, this, &TfrmKodTablolari::btnTedIptalClick);
    connect(btnTedSil, &QPushButton::clicked, this, &TfrmKodTablolari::btnTedSilClick);
    connect(edtOzellikBaslik, &ButtonEdit::buttonClicked, this,
            &TfrmKodTablolari::edtOzellikBaslikPropertiesButtonClick);
    connect(edtOzellikAdi, &ButtonEdit::buttonClicked, this,
            &TfrmKodTablolari::edtOzellikAdiPropertiesButtonClick);
    connect(edtOzellikYeniAd, &ButtonEdit::buttonClicked, this,
            &TfrmKodTablolari::edtOzellikYeniAdPropertiesButtonClick);
    connect(btnOzellikPasif, &QPushButton::clicked, this, &TfrmKodTablolari::btnOzellikPasifClick);
    connect(btnSilOzellik, &QPushButton::clicked, this, &TfrmKodTablolari::btnSilOzellikClick);
    // Choosing a product group in the catalogue reopens both catalogue lists for that group.
    connect(lcOzellikUrunGrubu, &LookupComboBox::editValueChanged, this,
            &TfrmKodTablolari::lcOzellikUrunGrubuPropertiesEditValueChanged);
    // Every move of the catalogue list's focus goes through ozellikSecildi. It updates the rename
    // editor, the passive button's caption and the heading lookup.
    connect(&qryOzellikTanim, &DataSet::afterScroll, this, &TfrmKodTablolari::ozellikSecildi);

    // Pairs each bar item with its page handler; the loop below wires two signals for each pair.
    const std::pair<QToolButton *, void (TfrmKodTablolari::*)()> ogeler[] = {
        {nbeUrunGT, &TfrmKodTablolari::nbeUrunGTClick},
        {nbeUrunAGT, &TfrmKodTablolari::nbeUrunAGTClick},
        {nbeOzellikT, &TfrmKodTablolari::nbeOzellikTClick},
        {nbeMarkaT, &TfrmKodTablolari::nbeMarkaTClick},
        {nbeModelT, &TfrmKodTablolari::nbeModelTClick},
        {nbeArizaG, &TfrmKodTablolari::nbeArizaGClick},
        {nbeArizaAG, &TfrmKodTablolari::nbeArizaAGClick},
        {nbeCagriDurumu, &TfrmKodTablolari::nbeCagriDurumuClick},
        {nbeKargo, &TfrmKodTablolari::nbeKargoClick},
        {nbeTedarikci, &TfrmKodTablolari::nbeTedarikciClick}};
    for (const auto &[oge, islem] : ogeler) {
        // pressed retitles the page before clicked runs the handler. oge = oge copies the
        // structured binding into the lambda, because a lambda cannot capture a structured binding
        // by name before C++20.
        connect(oge, &QToolButton::pressed, this, [this, oge = oge] { barTanimlamaLinkPress(oge); });
        connect(oge, &QToolButton::clicked, this, islem);
    }

    // Length limits are set before any binding, so they hold even when the data modules are
    // absent.
    GirisSinirlariniUygula();
    // Binding here needs both modules. Without them the view is built unbound and m_bagli stays
    // false.
    if (DmGenel && DmKod)
        VeriModulleriniBagla();
}

TfrmKodTablolari::~TfrmKodTablolari()
{
    // The before-post hook captures this. It is removed only when the binding was made, so the
    // shared supplier dataset does not call back into a destroyed view.
    if (m_bagli && DmKod)
        DmKod->qryTedarikciFirma.setBeforePost({});
}

void TfrmKodTablolari::GirisSinirlariniUygula()
{
    // Each entry takes only what its column stores.
    SetAlanSiniri(edtUrunGrubu, QStringLiteral("KOD_URUN_GRUBU"), Ad);
    SetAlanSiniri(edtGrupkodu, QStringLiteral("KOD_URUN_GRUBU"), QStringLiteral("GRUP_KODU"));
    SetAlanSiniri(edtUrunGrubuAlt, QStringLiteral("KOD_URUN_GRUBU"), Ad);
    SetAlanSiniri(edtMarka, QStringLiteral("KOD_MARKA_MODEL"), Ad);
    SetAlanSiniri(edtModel, QStringLiteral("KOD_MARKA_MODEL"), Ad);
    SetAlanSiniri(edtArizaGrubu, QStringLiteral("KOD_ARIZA_TURU"), Ad);
    SetAlanSiniri(edtArizaTuru, QStringLiteral("KOD_ARIZA_TURU"), Ad);
    SetAlanSiniri(edtCagriDurum, QStringLiteral("KOD_CAGRI_DURUM"), Ad);
    SetAlanSiniri(edtCagriSure, QStringLiteral("KOD_CAGRI_DURUM"), QStringLiteral("SURE"));
    SetAlanSiniri(edtKargoAdi, QStringLiteral("KOD_KARGO"), Ad);
    SetAlanSiniri(edtKargoTlf, QStringLiteral("KOD_KARGO"), QStringLiteral("TELEFONU"));
    SetAlanSiniri(edtKargoVarisSuresi, QStringLiteral("KOD_KARGO"), QStringLiteral("VARIS_SURESI"));
}

QString TfrmKodTablolari::urunGrubuDugumMetni(int row) const
{
    // row is a row of the tree's list, as the delegate passed it. While that list is closed the
    // result is empty, so the delegate shows an empty text.
    DataSet *dataSet = tvUrunGrubu->dataSet();
    if (!dataSet || !dataSet->isActive())
        return {};
    return dataSet->valueAt(row, dataSet->fieldIndex(Ad)).toString() + QStringLiteral("     ") +
           dataSet->valueAt(row, dataSet->fieldIndex(QStringLiteral("GRUP_KODU"))).toString();
}

// --- Building ---------------------------------------------------------------------

QFrame *TfrmKodTablolari::navigasyonKur()
{
    // A fixed column, 230 pixels wide, of folding groups. The stretch at the bottom keeps the
    // groups at the top.
    auto *bar = yeni<QFrame>("barTanimlama", this);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFixedWidth(230);
    auto *duzen = new QVBoxLayout(bar);
    duzen->setContentsMargins(4, 4, 4, 4);
    duzen->setSpacing(2);

    // Items are flat, left-aligned buttons with a pointing-hand cursor. The left padding indents
    // them under their group's header.
    const auto oge = [bar](const char *name, const QString &caption) {
        auto *item = yeni<QToolButton>(name, bar);
        item->setText(caption);
        item->setAutoRaise(true);
        item->setCursor(Qt::PointingHandCursor);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        item->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px 3px 3px 16px; }"));
        return item;
    };
    // A group's header folds its items away and brings them back.
    const auto grup = [bar, duzen](const char *name, const QString &caption,
                                   std::initializer_list<QToolButton *> items) {
        auto *baslik = yeni<QToolButton>(name, bar);
        baslik->setText(caption);
        baslik->setCheckable(true);
        baslik->setChecked(true);
        baslik->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        baslik->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        baslik->setArrowType(Qt::DownArrow);
        QFont font = baslik->font();
        font.setBold(true);
        baslik->setFont(font);
        duzen->addWidget(baslik);
        // The initializer_list's array lives only for this call. The items are therefore copied
        // into a QList, which the toggle lambda keeps by value.
        QList<QToolButton *> liste(items);
        for (QToolButton *item : liste)
            duzen->addWidget(item);
        // The header is the connection's context, so the connection ends together with it. Headers
        // start checked, so every group starts open.
        QObject::connect(baslik, &QToolButton::toggled, baslik, [baslik, liste](bool acik) {
            baslik->setArrowType(acik ? Qt::DownArrow : Qt::RightArrow);
            for (QToolButton *item : liste)
                item->setVisible(acik);
        });
    };

    // Items are created before the groups, because grup places each header and then its items into
    // the layout in the order given.
    nbeUrunGT = oge("nbeUrunGT", QStringLiteral("Ürün Grubu Tanımla"));
    nbeUrunAGT = oge("nbeUrunAGT", QStringLiteral("Ürün Alt Grubu Tanımla"));
    nbeOzellikT = oge("nbeOzellikT", QStringLiteral("Ürün Özelliği Tanımla"));
    nbeMarkaT = oge("nbeMarkaT", QStringLiteral("Marka Tanımla"));
    nbeModelT = oge("nbeModelT", QStringLiteral("Model Tanımla"));
    nbeArizaG = oge("nbeArizaG", QStringLiteral("Arıza Grubu Tanımla"));
    nbeArizaAG = oge("nbeArizaAG", QStringLiteral("Arıza Alt Grubu Tanımla"));
    nbeCagriDurumu = oge("nbeCagriDurumu", QStringLiteral("Çağrı Durumu Tanımla"));
    nbeKargo = oge("nbeKargo", QStringLiteral("Kargo Tanımla"));
    nbeTedarikci = oge("nbeTedarikci", QStringLiteral("Tedarikçi Firma Tanımlama"));

    grup("barTanimlamaGroup1", QStringLiteral("Ürün Gruplandırma"), {nbeUrunGT, nbeUrunAGT, nbeOzellikT});
    grup("barTanimlamaGroup2", QStringLiteral("Marka Model"), {nbeMarkaT, nbeModelT});
    grup("barTanimlamaGroup3", QStringLiteral("Arıza"), {nbeArizaG, nbeArizaAG});
    grup("barTanimlamaGroup4", QStringLiteral("Diğer Tanımlamalar"),
         {nbeCagriDurumu, nbeKargo, nbeTedarikci});
    duzen->addStretch(1);
    return bar;
}

QWidget *TfrmKodTablolari::urunGrubuSayfasiKur()
{
    // Two inner sheets, one for groups and one for sub-groups, share the tree and the delete
    // button below them.
    auto *alan = new QWidget;
    SayfaUrunGrubu = yeni<PageControl>("SayfaUrunGrubu", alan);
    syfUrunGrubu = new TabSheet(QStringLiteral("syfUrunGrubu"), QStringLiteral("Ürün Grubu Tanımla"));
    syfUrunAltGrubu =
        new TabSheet(QStringLiteral("syfUrunAltGrubu"), QStringLiteral("Ürün Alt Grubu Tanımla"));

    // Each name editor starts filled with a sample name.
    edtUrunGrubu = adEditoru("edtUrunGrubu", QStringLiteral("Yeni Ürün"));
    cbMuadil = yeni<CheckBox>("cbMuadil");
    cbMuadil->setText(QStringLiteral("Muadil ürün Grubudur"));
    edtGrupkodu = yeni<TextEdit>("edtGrupkodu");
    QFormLayout *grupFormu = formDuzeni(syfUrunGrubu);
    grupFormu->addRow(QStringLiteral("Ürün Grubu"), edtUrunGrubu);
    // The tick is written as MUADILDIR, 1 or 0, in the group's INSERT.
    grupFormu->addRow(QString(), cbMuadil);
    grupFormu->addRow(QStringLiteral("Ürün Grup Kodu"), edtGrupkodu);

    edtUrunGrubuAlt = adEditoru("edtUrunGrubuAlt", QStringLiteral("Yeni Ürün"));
    cbMuadilAlt = yeni<CheckBox>("cbMuadilAlt");
    cbMuadilAlt->setText(QStringLiteral("Muadil ürün Grubudur"));
    lcUrunGrubu = yeni<LookupComboBox>("lcUrunGrubu");
    QFormLayout *altFormu = formDuzeni(syfUrunAltGrubu);
    altFormu->addRow(QStringLiteral("Ürün Grubu"), lcUrunGrubu);
    altFormu->addRow(QStringLiteral("Ürün Alt Grubu"), edtUrunGrubuAlt);
    altFormu->addRow(QString(), cbMuadilAlt);

    SayfaUrunGrubu->addSheet(syfUrunGrubu);
    SayfaUrunGrubu->addSheet(syfUrunAltGrubu);

    tvUrunGrubu = agac("tvUrunGrubu", QStringLiteral("Ürün Grupları"));
    // The tree shows each group's code after its name through GrupKoduDelegate.
    tvUrunGrubu->view()->setItemDelegate(new GrupKoduDelegate(this, tvUrunGrubu));
    btnSilUrunGrubu = dugme("btnSilUrunGrubu", QStringLiteral("Sil"));

    auto *duzen = new QVBoxLayout(alan);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(SayfaUrunGrubu);
    duzen->addWidget(tvUrunGrubu, 1);
    duzen->addWidget(btnSilUrunGrubu, 0, Qt::AlignRight);
    return alan;
}

QWidget *TfrmKodTablolari::markaModelSayfasiKur()
{
    // Same shape as the product group page: a brand sheet, a model sheet with its brand lookup,
    // and one tree for both.
    auto *alan = new QWidget;
    SayfaMarkaModel = yeni<PageControl>("SayfaMarkaModel", alan);
    syfMarka = new TabSheet(QStringLiteral("syfMarka"), QStringLiteral("Marka Tanımla"));
    syfModel = new TabSheet(QStringLiteral("syfModel"), QStringLiteral("Model Tanımla"));

    edtMarka = adEditoru("edtMarka", QStringLiteral("Yeni Axis"));
    formDuzeni(syfMarka)->addRow(QStringLiteral("Marka"), edtMarka);

    lcMarka = yeni<LookupComboBox>("lcMarka");
    edtModel = adEditoru("edtModel", QStringLiteral("Model1"));
    QFormLayout *modelFormu = formDuzeni(syfModel);
    modelFormu->addRow(QStringLiteral("Marka"), lcMarka);
    modelFormu->addRow(QStringLiteral("Model"), edtModel);

    SayfaMarkaModel->addSheet(syfMarka);
    SayfaMarkaModel->addSheet(syfModel);

    tvMarkaModel = agac("tvMarkaModel", QStringLiteral("Marka / Model"));
    btnSilMarkaModel = dugme("btnSilMarkaModel", QStringLiteral("Sil"));

    auto *duzen = new QVBoxLayout(alan);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(SayfaMarkaModel);
    duzen->addWidget(tvMarkaModel, 1);
    duzen->addWidget(btnSilMarkaModel, 0, Qt::AlignRight);
    return alan;
}

QWidget *TfrmKodTablolari::arizaSayfasiKur()
{
    // Fault groups and their types share one tree. The type sheet picks the parent group from
    // lcArizaGrubu.
    auto *alan = new QWidget;
    SayfaArizaGrubu = yeni<PageControl>("SayfaArizaGrubu", alan);
    syfArizaGrubu = new TabSheet(QStringLiteral("syfArizaGrubu"), QStringLiteral("Arıza Grubu Tanımla"));
    syfArizaAltGrubu =
        new TabSheet(QStringLiteral("syfArizaAltGrubu"), QStringLiteral("Arıza Alt Grubu Tanımla"));

    edtArizaGrubu = adEditoru("edtArizaGrubu", QStringLiteral("Sistemleri"));
    formDuzeni(syfArizaGrubu)->addRow(QStringLiteral("Arıza Grup Adı"), edtArizaGrubu);

    lcArizaGrubu = yeni<LookupComboBox>("lcArizaGrubu");
    edtArizaTuru = adEditoru("edtArizaTuru", QStringLiteral("Arızası"));
    QFormLayout *turFormu = formDuzeni(syfArizaAltGrubu);
    turFormu->addRow(QStringLiteral("Arıza Grubu"), lcArizaGrubu);
    turFormu->addRow(QStringLiteral("Arıza Türü"), edtArizaTuru);

    SayfaArizaGrubu->addSheet(syfArizaGrubu);
    SayfaArizaGrubu->addSheet(syfArizaAltGrubu);

    tvArizaTuru = agac("tvArizaTuru", QStringLiteral("Arıza Grupları / Türleri"));
    ntnSilArizaTuru = dugme("ntnSilArizaTuru", QStringLiteral("Sil"));

    auto *duzen = new QVBoxLayout(alan);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(SayfaArizaGrubu);
    duzen->addWidget(tvArizaTuru, 1);
    duzen->addWidget(ntnSilArizaTuru, 0, Qt::AlignRight);
    return alan;
}

QWidget *TfrmKodTablolari::cagriDurumSayfasiKur()
{
    // No inner sheets here: the state tree is on the left and the entry form on the right, each
    // taking half the width.
    auto *alan = new QWidget;
    tvCagriDurum = agac("tvCagriDurum", QStringLiteral("Çağrı Durumları"));
    edtCagriDurum = yeni<TextEdit>("edtCagriDurum");
    edtCagriDurum->setText(QStringLiteral("Yeni Durum"));
    cbCagriGorulebilir = yeni<CheckBox>("cbCagriGorulebilir");
    cbCagriGorulebilir->setText(QStringLiteral("Çağrı Oluşturan Tarafından Görülebilir"));
    // A state that ends a call (service calls close only through such a state).
    cbCagriKapatir = yeni<CheckBox>("cbCagriKapatir");
    cbCagriKapatir->setText(QStringLiteral("Çağrıyı Kapatır"));
    edtCagriSure = yeni<SpinEdit>("edtCagriSure");
    edtCagriAciklama = yeni<MemoEdit>("edtCagriAciklama");
    btnKaydetCagriDurum = dugme("btnKaydetCagriDurum", QStringLiteral("Kaydet"));
    // AdvGlowButton5 deletes the call state focused in the tree.
    AdvGlowButton5 = dugme("AdvGlowButton5", QStringLiteral("Sil"));

    auto *giris = new QWidget(alan);
    QFormLayout *form = formDuzeni(giris);
    form->addRow(QStringLiteral("Çağrı Durumu"), edtCagriDurum);
    form->addRow(QString(), cbCagriGorulebilir);
    form->addRow(QString(), cbCagriKapatir);
    form->addRow(QStringLiteral("Tahmini Süresi"), edtCagriSure);
    form->addRow(QStringLiteral("Açıklama"), edtCagriAciklama);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(btnKaydetCagriDurum);
    dugmeler->addWidget(AdvGlowButton5);
    form->addRow(dugmeler);

    auto *duzen = new QHBoxLayout(alan);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(tvCagriDurum, 1);
    duzen->addWidget(giris, 1);
    return alan;
}

QWidget *TfrmKodTablolari::kargoSayfasiKur()
{
    // Cargo firms form a flat list, so this page uses a grid instead of a tree.
    auto *alan = new QWidget;
    edtKargoAdi = yeni<TextEdit>("edtKargoAdi");
    edtKargoAdi->setText(QStringLiteral("Yeni Kargo"));
    edtKargoVarisSuresi = yeni<SpinEdit>("edtKargoVarisSuresi");
    // The arrival time starts at 3. sayiDegeri writes it into the statement as a whole number.
    edtKargoVarisSuresi->setValue(3);
    edtKargoTlf = yeni<TextEdit>("edtKargoTlf");
    edtKargoAciklama = yeni<MemoEdit>("edtKargoAciklama");
    edtKargoAciklama->setMaximumHeight(70);
    btnKaydetKargo = dugme("btnKaydetKargo", QStringLiteral("Kaydet"));
    btnSilKargo = dugme("btnSilKargo", QStringLiteral("Sil"));

    auto *giris = new QWidget(alan);
    QFormLayout *form = formDuzeni(giris);
    form->addRow(QStringLiteral("Kargo Adı"), edtKargoAdi);
    form->addRow(QStringLiteral("Tahmini Varış Süresi"), edtKargoVarisSuresi);
    form->addRow(QStringLiteral("Telefonu"), edtKargoTlf);
    form->addRow(QStringLiteral("Açıklama"), edtKargoAciklama);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(btnKaydetKargo);
    dugmeler->addWidget(btnSilKargo);
    form->addRow(dugmeler);

    grKargo = yeni<DataGrid>("grKargo");
    grKargo->setColumns({{Ad, QStringLiteral("Kargo")},
                         {QStringLiteral("TELEFONU"), QStringLiteral("Telefonu")},
                         {QStringLiteral("VARIS_SURESI"), QStringLiteral("Tahmini Varış Süresi")},
                         {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
    // Column 2 is VARIS_SURESI, the third of the columns set above.
    grKargo->view()->setItemDelegateForColumn(2, new OrtaliDelegate(grKargo));
    grKargo->setIncrementalSearch(true);
    grKargo->setFitColumnsOnReset(true);
    grKargo->setNavigatorVisible(true);
    auto *liste = new QGroupBox(QStringLiteral("Kargo Listesi"), alan);
    auto *listeDuzeni = new QVBoxLayout(liste);
    listeDuzeni->addWidget(grKargo);

    auto *duzen = new QVBoxLayout(alan);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(giris);
    duzen->addWidget(liste, 1);
    return alan;
}

QWidget *TfrmKodTablolari::tedarikciSayfasiKur()
{
    // The supplier editors are bound to the dataset instead of being filled by hand. Kaydet and
    // İptal start disabled and, once the view is bound, follow the dataset's state.
    auto *alan = new QWidget;
    grTedarikci = yeni<DataGrid>("grTedarikci");
    grTedarikci->setColumns({{Ad, QStringLiteral("Firma Adı")},
                             {QStringLiteral("TELEFONU"), QStringLiteral("Telefonu")},
                             {QStringLiteral("EMAIL"), QStringLiteral("E-Mail")},
                             {QStringLiteral("VERGI_DAIRESI"), QStringLiteral("Vergi Dairesi")},
                             {QStringLiteral("VERGI_NO"), QStringLiteral("Vergi No")}});
    grTedarikci->setNavigatorVisible(true);
    grTedarikci->setFitColumnsOnReset(true);
    // The grid and the tax number editor pad with zeros to the same width, VergiNoUzunlugu.
    grTedarikci->setZeroPaddedWidth(QStringLiteral("VERGI_NO"), VergiNoUzunlugu);

    edtTedAdi = yeni<DbTextEdit>("edtTedAdi");
    edtTedTlf = yeni<DbTextEdit>("edtTedTlf");
    edtTedTlf2 = yeni<DbTextEdit>("edtTedTlf2");
    edtTedFaks = yeni<DbTextEdit>("edtTedFaks");
    edtTedEmail = yeni<DbTextEdit>("edtTedEmail");
    edtTedVergiDairesi = yeni<DbTextEdit>("edtTedVergiDairesi");
    // A currency editor with no decimals and no grouping holds the tax number. It takes at most 11
    // characters and is left-aligned like the text editors.
    edtTedVergiNo = yeni<DbCurrencyEdit>("edtTedVergiNo");
    edtTedVergiNo->setDecimals(0);
    edtTedVergiNo->setGrouping(false);
    edtTedVergiNo->setMaxLength(11);
    edtTedVergiNo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edtTedVergiNo->setZeroPaddedWidth(VergiNoUzunlugu);
    edtTedAdres = yeni<DbMemoEdit>("edtTedAdres");
    edtTedAdres->setMaximumHeight(60);
    edtTedAciklama = yeni<DbMemoEdit>("edtTedAciklama");
    edtTedAciklama->setMaximumHeight(60);
    btnTedYeni = dugme("btnTedYeni", QStringLiteral("Yeni"));
    btnTedKaydet = dugme("btnTedKaydet", QStringLiteral("Kaydet"));
    btnTedKaydet->setEnabled(false);
    btnTedIptal = dugme("btnTedIptal", QStringLiteral("İptal"));
    btnTedIptal->setEnabled(false);
    btnTedSil = dugme("btnTedSil", QStringLiteral("Sil"));

    auto *giris = new QGroupBox(QStringLiteral("Tedarikçi Firma Bilgileri"), alan);
    giris->setObjectName(QStringLiteral("lytTedarikci"));
    QFormLayout *form = formDuzeni(giris);
    form->addRow(QStringLiteral("Firma Adı"), edtTedAdi);
    form->addRow(QStringLiteral("Telefonu"), edtTedTlf);
    form->addRow(QStringLiteral("Telefonu 2"), edtTedTlf2);
    form->addRow(QStringLiteral("Faks"), edtTedFaks);
    form->addRow(QStringLiteral("E-Mail"), edtTedEmail);
    form->addRow(QStringLiteral("Vergi Dairesi"), edtTedVergiDairesi);
    form->addRow(QStringLiteral("Vergi No"), edtTedVergiNo);
    form->addRow(QStringLiteral("Adresi"), edtTedAdres);
    form->addRow(QStringLiteral("Açıklama"), edtTedAciklama);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    for (QPushButton *button : {btnTedYeni, btnTedKaydet, btnTedIptal, btnTedSil})
        dugmeler->addWidget(button);
    form->addRow(dugmeler);

    auto *duzen = new QHBoxLayout(alan);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(grTedarikci, 3);
    duzen->addWidget(giris, 2);
    return alan;
}

QWidget *TfrmKodTablolari::ozellikSayfasiKur()
{
    // Headings and features share one tree, in which PasifDelegate greys the passive rows.
    auto *alan = new QWidget;
    lcOzellikUrunGrubu = yeni<LookupComboBox>("lcOzellikUrunGrubu");
    tvOzellikTanim = agac("tvOzellikTanim", QStringLiteral("Özellik Başlıkları / Özellikler"));
    tvOzellikTanim->view()->setItemDelegate(new PasifDelegate(tvOzellikTanim));
    edtOzellikBaslik = adEditoru("edtOzellikBaslik", QString());
    lcOzellikBaslik = yeni<LookupComboBox>("lcOzellikBaslik");
    edtOzellikAdi = adEditoru("edtOzellikAdi", QString());
    edtOzellikYeniAd = adEditoru("edtOzellikYeniAd", QString());
    // The third editor renames the focused row, so its button reads Değiştir instead of Kaydet.
    edtOzellikYeniAd->button(0)->setText(QStringLiteral("Değiştir"));
    edtOzellikYeniAd->button(0)->setToolTip(
        QStringLiteral("Seçili başlığın ya da özelliğin adını değiştirir"));
    btnOzellikPasif = dugme("btnOzellikPasif", QStringLiteral("Pasif Yap"));
    btnSilOzellik = dugme("btnSilOzellik", QStringLiteral("Sil"));

    // The view owns the passive confirmation. btnOzellikPasifClick sets its instruction each time
    // it is used.
    tdOzellikPasif = new TaskDialog(this);
    tdOzellikPasif->setObjectName(QStringLiteral("tdOzellikPasif"));
    tdOzellikPasif->setTitle(QStringLiteral("Özellik Pasif Yapma İşlemi"));
    tdOzellikPasif->addButton(QStringLiteral("Pasif Yap"));
    tdOzellikPasif->addButton(QStringLiteral("İptal"));
    // FirstButtonResult + 1 is the second button added, İptal, which becomes the default answer.
    tdOzellikPasif->setDefaultResult(TaskDialog::FirstButtonResult + 1);
    tdOzellikPasif->setExpandedText(
        QStringLiteral("Pasif özellikler yeni ürünlere seçilemez; kayıtlı ürünlerdeki özellikler korunur. "
                       "İstediğinizde yeniden aktif yapabilirsiniz."));
    tdOzellikPasif->setFooterIcon(TaskDialog::FooterIcon::Information);

    auto *giris = new QGroupBox(QStringLiteral("Özellik Tanımla"), alan);
    QFormLayout *form = formDuzeni(giris);
    form->addRow(QStringLiteral("Ürün Grubu"), lcOzellikUrunGrubu);
    form->addRow(QStringLiteral("Yeni Özellik Başlığı"), edtOzellikBaslik);
    form->addRow(QStringLiteral("Özellik Başlığı"), lcOzellikBaslik);
    form->addRow(QStringLiteral("Yeni Özellik"), edtOzellikAdi);
    auto *secili = new QGroupBox(QStringLiteral("Seçili Başlık / Özellik"), alan);
    QFormLayout *seciliForm = formDuzeni(secili);
    seciliForm->addRow(QStringLiteral("Adı"), edtOzellikYeniAd);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(btnOzellikPasif);
    dugmeler->addWidget(btnSilOzellik);
    seciliForm->addRow(dugmeler);

    // As on the other pages: the entries above, the tree below them.
    auto *duzen = new QVBoxLayout(alan);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(giris);
    duzen->addWidget(secili);
    duzen->addWidget(tvOzellikTanim, 1);
    return alan;
}

void TfrmKodTablolari::VeriModulleriniBagla()
{
    // Guarded so a second call binds nothing twice. tedarikcidenCikilabilir and the destructor
    // test the same flag.
    if (m_bagli || !DmKod)
        return;
    m_bagli = true;

    agacBagla(tvUrunGrubu, &DmKod->dsUrunGrubuTum);
    agacBagla(tvMarkaModel, &DmKod->dsMarkaModel);
    agacBagla(tvArizaTuru, &DmKod->dsKodArızaTuru);
    agacBagla(tvCagriDurum, &DmKod->dsKodCagriDurum);
    // The catalogue's own lists need the general connection. Without DmGenel they stay
    // unconnected.
    if (DmGenel) {
        qryOzellikTanim.setConnection(&DmGenel->con);
        qryOzellikBasliklari.setConnection(&DmGenel->con);
    }
    qryOzellikTanim.setObjectName(QStringLiteral("qryOzellikTanim"));
    qryOzellikTanim.setSql(OzellikTanimSql);
    qryOzellikBasliklari.setObjectName(QStringLiteral("qryOzellikBasliklari"));
    qryOzellikBasliklari.setSql(OzellikBaslikSql);
    // The catalogue tree reads this view's own list rather than DmKod's shared catalogue, so
    // choosing a group here changes only this view's list.
    dsOzellikTanim.setDataSet(&qryOzellikTanim);
    agacBagla(tvOzellikTanim, &dsOzellikTanim);
    // The catalogue's group lookup and the sub-group sheet's lookup read the same DmKod list.
    listeBagla(lcOzellikUrunGrubu, &DmKod->qryUrunGrubu, {});
    listeBagla(lcOzellikBaslik, &qryOzellikBasliklari, {});
    listeBagla(lcUrunGrubu, &DmKod->qryUrunGrubu, QStringLiteral("Ürün Grup Adı"));
    listeBagla(lcMarka, &DmKod->qryMarka, {});
    listeBagla(lcArizaGrubu, &DmKod->qryKodArızaTuru, {});
    grKargo->setDataSource(&DmKod->dsKodKargo);
    if (frmAna)
        grKargo->setContextMenu(frmAna->menGenel);

    grTedarikci->setDataSource(&DmKod->dsTedarikciFirma);
    // Each pair names an editor and the supplier column it shows and edits.
    const std::pair<DbControl *, const char *> alanlar[] = {
        {edtTedAdi, "AD"},           {edtTedTlf, "TELEFONU"}, {edtTedTlf2, "TELEFONU2"},
        {edtTedFaks, "FAKS"},        {edtTedEmail, "EMAIL"},  {edtTedVergiDairesi, "VERGI_DAIRESI"},
        {edtTedVergiNo, "VERGI_NO"}, {edtTedAdres, "ADRESI"}, {edtTedAciklama, "ACIKLAMA"}};
    for (const auto &[editor, alan] : alanlar) {
        editor->setDataSource(&DmKod->dsTedarikciFirma);
        editor->setDataField(QLatin1String(alan));
    }
    DataSet &tedarikci = DmKod->qryTedarikciFirma;
    // New firms take their key from the table's generator, as the other record screens do.
    tedarikci.setKeyField(Id);
    tedarikci.setKeyGenerator(QStringLiteral("FIRMA_TEDARIKCI_ID_GEN"));
    // Every post of a supplier row (save, navigator, leaving the row) runs the same check.
    tedarikci.setBeforePost([this] { return tedarikciKaydiTamam(); });
    // Kaydet and İptal can be used only while a row is being edited or inserted, the two states in
    // which post and cancel have something to do.
    connect(&DmKod->dsTedarikciFirma, &DataSource::stateChanged, this, [this](DataSetState state) {
        const bool duzenleniyor = state == DataSetState::Edit || state == DataSetState::Insert;
        btnTedKaydet->setEnabled(duzenleniyor);
        btnTedIptal->setEnabled(duzenleniyor);
    });
}

// --- Navigation ---------------------------------------------------------------------

bool TfrmKodTablolari::listeleriAc(std::initializer_list<std::pair<DataSet *, bool>> listeler)
{
    // Lists are opened in the order given, and the first failure stops the rest. The flag goes to
    // SetSorguAc as its second argument, the one mukerrerMi sets to read afresh.
    try {
        for (const auto &[liste, yenile] : listeler)
            SetSorguAc(liste, yenile);
    } catch (const PostAborted &) {
        return false; // a supplier being edited was refused by its check, which has spoken
    } catch (const std::exception &error) {
        SetHataGoster(error);
        return false;
    }
    return true;
}

void TfrmKodTablolari::sayfaGoster(TabSheet *sayfa, TabSheet *icSayfa, QToolButton *oge)
{
    // The page is titled after the item it was chosen with, whichever way it was chosen.
    sayfa->setCaption(oge->text());
    // The outer page is shown first, then its inner sheet when there is one. The call state,
    // cargo, supplier and feature pages have no inner sheet.
    SetSayfaGoster(sayfa);
    if (icSayfa)
        SetSayfaGoster(icSayfa);
}

void TfrmKodTablolari::barTanimlamaLinkPress(QToolButton *link)
{
    // Two items share each of the product group, brand-model and fault pages; whichever item was
    // pressed names the page.
    const std::pair<QToolButton *, TabSheet *> hedefler[] = {
        {nbeUrunGT, syfUrunGrubuT},       {nbeUrunAGT, syfUrunGrubuT}, {nbeMarkaT, syfMarkaModelT},
        {nbeModelT, syfMarkaModelT},      {nbeArizaG, syfArizaGrubuT}, {nbeArizaAG, syfArizaGrubuT},
        {nbeCagriDurumu, syfCagriDurumT}, {nbeKargo, syfKargoT},       {nbeTedarikci, syfTedarikci},
        {nbeOzellikT, syfOzellikT}};
    for (const auto &[oge, sayfa] : hedefler) {
        if (oge == link)
            sayfa->setCaption(link->text());
    }
}

void TfrmKodTablolari::nbeUrunGTClick()
{
    // A supplier row that cannot be posted keeps the view on the supplier page, and nothing else
    // happens.
    if (!tedarikcidenCikilabilir())
        return;
    // The tree's full list and the lookup's list are opened without re-reading. The brand, fault,
    // call state and cargo pages, by contrast, re-read theirs.
    listeleriAc({{&DmKod->qryUrunGrubuTum, false}, {&DmKod->qryUrunGrubu, false}});
    sayfaGoster(syfUrunGrubuT, syfUrunGrubu, nbeUrunGT);
}

void TfrmKodTablolari::nbeUrunAGTClick()
{
    if (!tedarikcidenCikilabilir())
        return;
    // Opens the same two lists as the group item, with the sub-group sheet made current.
    listeleriAc({{&DmKod->qryUrunGrubu, false}, {&DmKod->qryUrunGrubuTum, false}});
    sayfaGoster(syfUrunGrubuT, syfUrunAltGrubu, nbeUrunAGT);
}

void TfrmKodTablolari::nbeMarkaTClick()
{
    if (!tedarikcidenCikilabilir())
        return;
    // Brands and the combined brand-model list are re-read, so rows added elsewhere appear.
    listeleriAc({{&DmKod->qryMarka, true}, {&DmKod->qryMarkaModel, true}});
    sayfaGoster(syfMarkaModelT, syfMarka, nbeMarkaT);
}

void TfrmKodTablolari::nbeModelTClick()
{
    if (!tedarikcidenCikilabilir())
        return;
    listeleriAc({{&DmKod->qryMarkaModel, true}, {&DmKod->qryMarka, true}});
    sayfaGoster(syfMarkaModelT, syfModel, nbeModelT);
}

void TfrmKodTablolari::nbeArizaGClick()
{
    if (!tedarikcidenCikilabilir())
        return;
    listeleriAc({{&DmKod->qryKodArızaTuru, true}});
    // The fault tree is expanded after opening, so every type shows under its group.
    tvArizaTuru->expandAll();
    sayfaGoster(syfArizaGrubuT, syfArizaGrubu, nbeArizaG);
}

void TfrmKodTablolari::nbeArizaAGClick()
{
    if (!tedarikcidenCikilabilir())
        return;
    listeleriAc({{&DmKod->qryKodArızaTuru, true}});
    tvArizaTuru->expandAll();
    sayfaGoster(syfArizaGrubuT, syfArizaAltGrubu, nbeArizaAG);
}

void TfrmKodTablolari::nbeCagriDurumuClick()
{
    if (!tedarikcidenCikilabilir())
        return;
    listeleriAc({{&DmKod->qryKodCagriDurum, true}});
    // The call state page has no inner sheet, so nullptr is passed.
    sayfaGoster(syfCagriDurumT, nullptr, nbeCagriDurumu);
}

void TfrmKodTablolari::nbeKargoClick()
{
    if (!tedarikcidenCikilabilir())
        return;
    listeleriAc({{&DmKod->qryKodKargo, true}});
    sayfaGoster(syfKargoT, nullptr, nbeKargo);
}

void TfrmKodTablolari::nbeTedarikciClick()
{
    // Re-reading would post a firm left half-entered here; it is shown as it was instead.
    listeleriAc({{&DmKod->qryTedarikciFirma, !DmKod->qryTedarikciFirma.isEditing()}});
    // There is no leave check here: this item leads to the supplier page itself, where an open row
    // is kept as it is.
    sayfaGoster(syfTedarikci, nullptr, nbeTedarikci);
}

// --- Checks shared by the additions -------------------------------------------------

bool TfrmKodTablolari::adDolu(const QString &ad, const QString &alan)
{
    // A name of blanks would be stored as an empty row in every list.
    if (dolu(ad))
        return true;
    // Example: for Kargo Adı the message reads Kayıt Yapılamadı! Kargo Adı alanının dolu olması
    // gerekmektedir.
    SetMesajGoster(AlanEksikMesaji.arg(alan));
    return false;
}

bool TfrmKodTablolari::ustSecili(LookupComboBox *ust, const QString &alan)
{
    // Without a parent the row would belong nowhere and show up in no list.
    if (!ust->editValue().isNull() && !ust->text().isEmpty())
        return true;
    // A key with an empty text and a text without a key are both refused, with the same message as
    // an empty name.
    SetMesajGoster(AlanEksikMesaji.arg(alan));
    return false;
}

bool TfrmKodTablolari::mukerrerMi(DataSet &liste, const QString &ad, const QString &mesaj)
{
    try {
        // Read afresh: a name another desktop added meanwhile counts too.
        SetSorguAc(&liste, true);
        // find returns a row index, negative when no row holds the name. The search uses the
        // trimmed name that the addition will store.
        if (liste.find(Ad, ad) < 0)
            return false;
    } catch (const std::exception &error) {
        // A list that cannot be read counts as a duplicate, so nothing is added while the state is
        // unknown.
        SetHataGoster(error, KayitYapilamadi);
        return true;
    }
    SetMesajGoster(mesaj);
    return true;
}

bool TfrmKodTablolari::altGrupOnayi(const QString &talimat)
{
    // The confirmation belongs to the main window, so frmAna must exist. Only the first button
    // counts as agreement.
    frmAna->tdAltGrupEkle->setInstruction(talimat);
    return frmAna->tdAltGrupEkle->execute() == TaskDialog::FirstButtonResult;
}

void TfrmKodTablolari::listeYenile(DataSet &liste)
{
    // A list other views show from the same table follows the change; one never opened waits.
    if (!liste.isActive())
        return;
    // A refresh error is shown but not passed on, because the change it follows has already been
    // stored.
    try {
        liste.refresh();
    } catch (const std::exception &error) {
        SetHataGoster(error);
    }
}

// --- Additions ----------------------------------------------------------------------

void TfrmKodTablolari::edtUrunGrubuPropertiesButtonClick()
{
    // Unlike the other additions, this one needs both the name and the group code, and one message
    // covers both.
    if (!dolu(edtUrunGrubu->text()) || !dolu(edtGrupkodu->text())) {
        MessageBox::show(UrunGrubuEksikMesaji, this);
        return;
    }
    // The name is trimmed for the duplicate search and for the statement; the group code goes in
    // as typed.
    const QString ad = edtUrunGrubu->text().trimmed();
    if (mukerrerMi(DmKod->qryUrunGrubuTum, ad, UrunGrubuMukerrer))
        return;
    const QString muadil = cbMuadil->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // GetKayitEkle receives the statement builder and the list the new row belongs to. false means
    // the addition did not happen, and nothing more is done.
    if (!GetKayitEkle(
            [&] {
                // Example: group Yazıcı with code YZ, ticked as equivalent, gives VALUES (-1, then
                // Yazıcı and YZ as SqlMetni writes them, then 1).
                return UrunGrubuEkleSql + QStringLiteral("-1,") + SqlMetni(ad) + Virgul +
                       SqlMetni(edtGrupkodu->text()) + Virgul + muadil + QStringLiteral(")");
            },
            &DmKod->qryUrunGrubuTum, KayitYapilamadi))
        return;
    // The lookup list used by the sub-group sheet and the catalogue is separate from the tree's
    // list, so it is refreshed as well.
    listeYenile(DmKod->qryUrunGrubu);
    frmAna->VeyMsg->show(QStringLiteral("Ürün Grubu Kayıt İşlemi"),
                         tirnakla(edtUrunGrubu->text()) +
                             QStringLiteral(" Yeni Ürün Grubu Olarak Kaydedildi"));
}

void TfrmKodTablolari::edtUrunGrubuAltPropertiesButtonClick()
{
    if (!adDolu(edtUrunGrubuAlt->text(), QStringLiteral("Ürün Alt Grubu")) ||
        !ustSecili(lcUrunGrubu, QStringLiteral("Ürün Grubu")))
        return;
    const QString ad = edtUrunGrubuAlt->text().trimmed();
    // Searched in the same list as the groups, so a sub-group name is refused when any group or
    // sub-group already has it.
    if (mukerrerMi(DmKod->qryUrunGrubuTum, ad, UrunAltGrubuMukerrer))
        return;
    const QString muadil = cbMuadilAlt->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Example: sub-group Lazer under Yazıcı asks to confirm "Lazer" Alt Grubu, "Yazıcı" Grubuna
    // Eklenecektir!
    if (!altGrupOnayi(tirnakla(edtUrunGrubuAlt->text()) + QStringLiteral(" Alt Grubu, ") +
                      tirnakla(lcUrunGrubu->text()) + QStringLiteral(" Grubuna Eklenecektir!")))
        return;
    if (!GetKayitEkle(
            [&] {
                // The parent is the lookup's key, GRUP_KODU is written as null, and the
                // equivalence tick follows as it does for groups.
                return UrunGrubuEkleSql + secilenAnahtar(lcUrunGrubu) + Virgul + SqlMetni(ad) +
                       QStringLiteral(",null,") + muadil + QStringLiteral(")");
            },
            &DmKod->qryUrunGrubuTum, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Ürün Alt Grup Kayıt İşlemi"),
                         tirnakla(edtUrunGrubuAlt->text()) +
                             QStringLiteral(" Yeni Ürün Alt Grubuna Olarak Kaydedildi"));
}

void TfrmKodTablolari::edtMarkaPropertiesButtonClick()
{
    if (!adDolu(edtMarka->text(), QStringLiteral("Marka")))
        return;
    const QString ad = edtMarka->text().trimmed();
    // Brands and models share KOD_MARKA_MODEL, so a brand's name is checked against the models
    // too.
    if (mukerrerMi(DmKod->qryMarkaModel, ad, MarkaMukerrer))
        return;
    if (!GetKayitEkle(
            [&] { return MarkaModelEkleSql + QStringLiteral("-1,") + SqlMetni(ad) + QStringLiteral(")"); },
            &DmKod->qryMarkaModel, KayitYapilamadi))
        return;
    // The brand lookup on the model sheet reads its own list, which is refreshed so the new brand
    // is offered at once.
    listeYenile(DmKod->qryMarka);
    frmAna->VeyMsg->show(QStringLiteral("Marka Kayıt İşlemi"),
                         tirnakla(edtMarka->text()) + QStringLiteral(" Yeni Marka Olarak Kaydedildi"));
}

void TfrmKodTablolari::edtModelPropertiesButtonClick()
{
    if (!adDolu(edtModel->text(), QStringLiteral("Model")) || !ustSecili(lcMarka, QStringLiteral("Marka")))
        return;
    const QString ad = edtModel->text().trimmed();
    // Checked in the shared list, so a model cannot take a name that any brand or model already
    // has.
    if (mukerrerMi(DmKod->qryMarkaModel, ad, ModelMukerrer))
        return;
    if (!altGrupOnayi(tirnakla(edtModel->text()) + QStringLiteral(" Modeli, ") + tirnakla(lcMarka->text()) +
                      QStringLiteral(" Markasına Eklenecektir!")))
        return;
    if (!GetKayitEkle(
            [&] {
                // The model's parent is the brand chosen in lcMarka, written through
                // secilenAnahtar.
                return MarkaModelEkleSql + secilenAnahtar(lcMarka) + Virgul + SqlMetni(ad) +
                       QStringLiteral(")");
            },
            &DmKod->qryMarkaModel, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Model Kayıt İşlemi"),
                         tirnakla(edtModel->text()) + QStringLiteral(" Yeni Model Olarak Kaydedildi"));
}

void TfrmKodTablolari::edtAeizaGrubuPropertiesButtonClick()
{
    if (!adDolu(edtArizaGrubu->text(), QStringLiteral("Arıza Grup Adı")))
        return;
    const QString ad = edtArizaGrubu->text().trimmed();
    // Fault groups and fault types share one table and therefore one duplicate search.
    if (mukerrerMi(DmKod->qryKodArızaTuru, ad, ArizaGrubuMukerrer))
        return;
    if (!GetKayitEkle(
            [&] { return ArizaTuruEkleSql + QStringLiteral("-1,") + SqlMetni(ad) + QStringLiteral(")"); },
            &DmKod->qryKodArızaTuru, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Arıza Grubu Kayıt İşlemi"),
                         tirnakla(edtArizaGrubu->text()) +
                             QStringLiteral(" Yeni Arıza Grubu Olarak Kaydedildi"));
}

void TfrmKodTablolari::edtArizaTuruPropertiesButtonClick()
{
    if (!adDolu(edtArizaTuru->text(), QStringLiteral("Arıza Türü")) ||
        !ustSecili(lcArizaGrubu, QStringLiteral("Arıza Grubu")))
        return;
    const QString ad = edtArizaTuru->text().trimmed();
    // Checked against groups and types alike, in the same list as the fault groups.
    if (mukerrerMi(DmKod->qryKodArızaTuru, ad, ArizaTuruMukerrer))
        return;
    if (!altGrupOnayi(tirnakla(edtArizaTuru->text()) + QStringLiteral(" , ") +
                      tirnakla(lcArizaGrubu->text()) + QStringLiteral(" Grubuna Eklenecektir!")))
        return;
    if (!GetKayitEkle(
            [&] {
                return ArizaTuruEkleSql + secilenAnahtar(lcArizaGrubu) + Virgul + SqlMetni(ad) +
                       QStringLiteral(")");
            },
            &DmKod->qryKodArızaTuru, KayitYapilamadi))
        return;
    // The tree is expanded again so the new type is visible under its group.
    tvArizaTuru->expandAll();
    frmAna->VeyMsg->show(QStringLiteral("Arıza Türü Kayıt İşlemi"),
                         tirnakla(edtArizaTuru->text()) +
                             QStringLiteral(" Yeni Arıza Türü Olarak Kaydedildi"));
}

void TfrmKodTablolari::btnKaydetCagriDurumClick()
{
    // ISLEM_GRUBU stores this tick: 1 when the call's creator can see the state, otherwise 0.
    const QString gorulebilir = cbCagriGorulebilir->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (!adDolu(edtCagriDurum->text(), QStringLiteral("Çağrı Durumu")))
        return;
    const QString ad = edtCagriDurum->text().trimmed();
    if (mukerrerMi(DmKod->qryKodCagriDurum, ad, CagriDurumMukerrer))
        return;
    if (!GetKayitEkle(
            [&] {
                // Example: a visible state named Beklemede with no duration and no note, ticked as
                // ending the call, gives 1,-1, the name, the empty duration, the empty note, and
                // finally 1 for KAPATIR.
                const QString degerler = gorulebilir + QStringLiteral(",-1,") + SqlMetni(ad) + Virgul +
                                         sayiDegeri(edtCagriSure) + Virgul +
                                         SqlMetni(edtCagriAciklama->text().trimmed());
                // Without the tick, the KAPATIR column is left out of the statement entirely.
                if (cbCagriKapatir->isChecked())
                    return CagriDurumKapatirEkleSql + degerler + QStringLiteral(",1)");
                return CagriDurumEkleSql + degerler + QStringLiteral(")");
            },
            &DmKod->qryKodCagriDurum, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Çağrı Durumu Kayıt İşlemi"),
                         tirnakla(edtCagriDurum->text()) +
                             QStringLiteral(" Yeni Çağrı Durumu Olarak Kaydedildi"));
}

void TfrmKodTablolari::btnKaydetKargoClick()
{
    if (!adDolu(edtKargoAdi->text(), QStringLiteral("Kargo Adı")))
        return;
    const QString ad = edtKargoAdi->text().trimmed();
    if (mukerrerMi(DmKod->qryKodKargo, ad, KargoMukerrer))
        return;
    if (!GetKayitEkle(
            [&] {
                // Values follow the head's column order: name, phone, arrival time, note. The
                // phone and the note are trimmed like the name.
                return KargoEkleSql + SqlMetni(ad) + Virgul + SqlMetni(edtKargoTlf->text().trimmed()) +
                       Virgul + sayiDegeri(edtKargoVarisSuresi) + Virgul +
                       SqlMetni(edtKargoAciklama->text().trimmed()) + QStringLiteral(")");
            },
            &DmKod->qryKodKargo, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Kargo Kayıt İşlemi"),
                         tirnakla(edtKargoAdi->text()) + QStringLiteral(" Yeni Kargo Olarak Kaydedildi"));
}

// --- Deletions ----------------------------------------------------------------------

namespace {

// The focused row's key; false (after saying why) when the list cannot be read or is empty.
bool silinecekKayit(DataSet &liste, qint32 &id)
{
    try {
        // Opened without re-reading, so the focused row is the one the user sees.
        SetSorguAc(&liste, false);
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Silme İşlemi Yapılamadı!"));
        return false;
    }
    if (liste.isEmpty() || liste.recordIndex() < 0) {
        SetMesajGoster(QStringLiteral("Silinecek Kayıt Bulunamadı!"));
        return false;
    }
    // The key is read as a 32-bit integer, the type that the deletions pass on.
    id = liste.fieldByName(Id).asInteger();
    return true;
}

} // namespace

void TfrmKodTablolari::btnSilUrunGrubuClick()
{
    DataSet &liste = DmKod->qryUrunGrubuTum;
    qint32 id = 0;
    if (!silinecekKayit(liste, id))
        return;
    // Sub-groups, products and features would be left pointing at nothing.
    const QString engel =
        GetSilmeEngeli(QStringLiteral("ürün grubu"), id,
                       {{"SELECT COUNT(*) FROM KOD_URUN_GRUBU WHERE PARENT_ID = ?", "%1 alt grubu"},
                        {"SELECT COUNT(*) FROM URUN WHERE URUN_GRUP_ID = ?", "%1 ürünü"},
                        {"SELECT COUNT(*) FROM KOD_OZELLIK WHERE URUN_GRUP_ID = ?", "%1 özelliği"}});
    // GetSilmeEngeli counts dependent rows with each statement, the key standing for its ?. Any
    // non-empty answer is shown and stops the deletion.
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    // SetVeyKayitSil receives the kind's caption, the name field, the statement head, the key and
    // the list the row came from.
    frmAna->SetVeyKayitSil(QStringLiteral("Ürün Grup/Alt Grup"), Ad, UrunGrubuSilSql, id, &liste);
    // The lookup list is refreshed as it is after an addition, so a removed group is no longer
    // offered as a parent.
    listeYenile(DmKod->qryUrunGrubu);
}

void TfrmKodTablolari::btnSilMarkaModelClick()
{
    DataSet &liste = DmKod->qryMarkaModel;
    qint32 id = 0;
    if (!silinecekKayit(liste, id))
        return;
    // Brands and models live in one table, so child rows and product references through MARKA_ID
    // or MODEL_ID all block the deletion.
    const QString engel =
        GetSilmeEngeli(QStringLiteral("marka/model"), id,
                       {{"SELECT COUNT(*) FROM KOD_MARKA_MODEL WHERE PARENT_ID = ?", "%1 modeli"},
                        {"SELECT COUNT(*) FROM URUN WHERE MARKA_ID = ?", "%1 ürünü"},
                        {"SELECT COUNT(*) FROM URUN WHERE MODEL_ID = ?", "%1 ürünü"}});
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    frmAna->SetVeyKayitSil(QStringLiteral("Marka Model"), Ad, MarkaModelSilSql, id, &liste);
    listeYenile(DmKod->qryMarka);
}

void TfrmKodTablolari::ntnSilArizaTuruClick()
{
    DataSet &liste = DmKod->qryKodArızaTuru;
    qint32 id = 0;
    if (!silinecekKayit(liste, id))
        return;
    const QString engel =
        GetSilmeEngeli(QStringLiteral("arıza grubu/türü"), id,
                       {{"SELECT COUNT(*) FROM KOD_ARIZA_TURU WHERE PARENT_ID = ?", "%1 alt türü"}});
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    frmAna->SetVeyKayitSil(QStringLiteral("Arıza Grubu/Türü"), Ad, ArizaTuruSilSql, id, &liste);
    // The tree is expanded again after the list has changed.
    tvArizaTuru->expandAll();
}

void TfrmKodTablolari::AdvGlowButton5Click()
{
    DataSet &liste = DmKod->qryKodCagriDurum;
    qint32 id = 0;
    if (!silinecekKayit(liste, id))
        return;
    // A call state that service calls or their state history refer to cannot be removed.
    const QString engel =
        GetSilmeEngeli(QStringLiteral("çağrı durumu"), id,
                       {{"SELECT COUNT(*) FROM KOD_CAGRI_DURUM WHERE PARENT_ID = ?", "%1 alt durumu"},
                        {"SELECT COUNT(*) FROM SERVIS WHERE DURUM_ID = ?", "%1 servis çağrısı"},
                        {"SELECT COUNT(*) FROM SERVIS_DURUM_GECMIS WHERE DURUM_ID = ?",
                         "%1 çağrı geçmişi satırı"}});
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    frmAna->SetVeyKayitSil(QStringLiteral("Çağrı Durumu"), Ad, CagriDurumSilSql, id, &liste);
}

void TfrmKodTablolari::btnSilKargoClick()
{
    DataSet &liste = DmKod->qryKodKargo;
    qint32 id = 0;
    if (!silinecekKayit(liste, id))
        return;
    // Cargo firms are deleted with no dependency check.
    frmAna->SetVeyKayitSil(QStringLiteral("Kargo"), Ad, KargoSilSql, id, &liste);
}

// --- Supplier firms -----------------------------------------------------------------

bool TfrmKodTablolari::tedarikciKaydiTamam()
{
    // Runs as the supplier dataset's before-post check: returning false refuses the post, and the
    // message shown explains why.
    DataSet &tedarikci = DmKod->qryTedarikciFirma;
    const QString ad = tedarikci.fieldByName(Ad).asString().trimmed();
    if (ad.isEmpty()) {
        SetMesajGoster(AlanEksikMesaji.arg(QStringLiteral("Firma Adı")));
        return false;
    }
    // The row being edited is not its own duplicate; a new row is not among the rows yet.
    const int kendisi = tedarikci.state() == DataSetState::Edit ? tedarikci.recordIndex() : -1;
    const int adSutunu = tedarikci.fieldIndex(Ad);
    // The scan covers only the rows already loaded, with no fresh read as mukerrerMi does, and
    // compares names exactly. Example: editing row 4 skips row 4, while an insert skips no row.
    for (int row = 0; row < tedarikci.recordCount(); ++row) {
        if (row != kendisi && tedarikci.valueAt(row, adSutunu).toString() == ad) {
            SetMesajGoster(TedarikciMukerrer);
            return false;
        }
    }
    // The trimmed name is written back only when it differs; for example, a name typed with blanks
    // around Ana Depo is stored as Ana Depo.
    if (tedarikci.fieldByName(Ad).asString() != ad)
        tedarikci.setValue(Ad, ad);
    return true;
}

void TfrmKodTablolari::btnTedYeniClick()
{
    try {
        // The list is opened without re-reading before append. If leaving the current row's edit
        // is refused, that refusal arrives as PostAborted.
        SetSorguAc(&DmKod->qryTedarikciFirma, false);
        DmKod->qryTedarikciFirma.append();
    } catch (const PostAborted &) {
        return; // the row being left was refused by its check, which has spoken
    } catch (const std::exception &error) {
        SetHataGoster(error);
        return;
    }
    // Focus goes to the firm's name, the one field the check requires.
    edtTedAdi->setFocus();
}

void TfrmKodTablolari::btnTedKaydetClick()
{
    // There is nothing to save unless a row is being edited or inserted.
    if (DmKod->qryTedarikciFirma.isEditing())
        tedarikciKaydet();
}

bool TfrmKodTablolari::tedarikciKaydet()
{
    DataSet &tedarikci = DmKod->qryTedarikciFirma;
    // Read before post, because post ends the insert state and the message wording depends on it.
    const bool yeniKayit = tedarikci.state() == DataSetState::Insert;
    try {
        tedarikci.post();
    } catch (const PostAborted &) {
        return false; // refused by the check or given up by the user: already said
    } catch (const std::exception &error) {
        // The row keeps its state and what was typed; the user learns the reason.
        SetHataGoster(error, KayitYapilamadi);
        return false;
    }
    // The name is read after post, by which time the check has already trimmed it.
    const QString ad = tedarikci.fieldByName(Ad).asString();
    frmAna->VeyMsg->show(QStringLiteral("Tedarikçi Firma Kayıt İşlemi"),
                         tirnakla(ad) + (yeniKayit ? QStringLiteral(" Yeni Tedarikçi Firma Olarak Kaydedildi")
                                                   : QStringLiteral(" Kaydedildi")));
    return true;
}

bool TfrmKodTablolari::tedarikcidenCikilabilir()
{
    // Before binding, or when no supplier row is being edited, leaving is always allowed.
    if (!m_bagli || !DmKod->qryTedarikciFirma.isEditing())
        return true;
    if (tedarikciKaydet())
        return true;
    // The firm's entries stay where the user can see and finish them.
    sayfaGoster(syfTedarikci, nullptr, nbeTedarikci);
    return false;
}

void TfrmKodTablolari::btnTedIptalClick()
{
    DmKod->qryTedarikciFirma.cancel();
}

void TfrmKodTablolari::btnTedSilClick()
{
    DataSet &liste = DmKod->qryTedarikciFirma;
    // A firm still being entered is not in the database: deleting it is giving it up.
    if (liste.state() == DataSetState::Insert) {
        liste.cancel();
        return;
    }
    qint32 id = 0;
    if (!silinecekKayit(liste, id))
        return;
    // A firm that products, staff or invoices refer to cannot be removed.
    const QString engel =
        GetSilmeEngeli(QStringLiteral("tedarikçi firma"), id,
                       {{"SELECT COUNT(*) FROM URUN WHERE BAYI_ID = ?", "%1 ürünü"},
                        {"SELECT COUNT(*) FROM PERSONEL WHERE BAYI_ID = ?", "%1 personeli"},
                        {"SELECT COUNT(*) FROM FATURA WHERE FIRMA_TEDARIKCI_ID = ?", "%1 faturası"}});
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    // An edit in progress is dropped only once the deletion is allowed, so a refused deletion
    // keeps what was typed.
    if (liste.state() == DataSetState::Edit)
        liste.cancel();
    frmAna->SetVeyKayitSil(QStringLiteral("Tedarikçi Firma"), Ad, TedarikciSilSql, id, &liste);
}

// --- Feature catalogue --------------------------------------------------------------

void TfrmKodTablolari::nbeOzellikTClick()
{
    if (!tedarikcidenCikilabilir())
        return;
    // Only the group lookup's list opens here; the catalogue lists open when a group is chosen.
    listeleriAc({{&DmKod->qryUrunGrubu, false}});
    // When a group was chosen earlier, its lists are re-read so that changes made elsewhere show.
    if (qryOzellikTanim.isActive())
        ozellikListeleriniYenile();
    sayfaGoster(syfOzellikT, nullptr, nbeOzellikT);
}

void TfrmKodTablolari::lcOzellikUrunGrubuPropertiesEditValueChanged()
{
    // A cleared lookup gives a null value. Both lists are then closed and stay closed, leaving the
    // tree and the heading lookup empty.
    const QVariant grup = lcOzellikUrunGrubu->editValue();
    try {
        // The headings first: the focused row's heading is chosen from them.
        for (DataSet *liste : {&qryOzellikBasliklari, &qryOzellikTanim}) {
            liste->close();
            if (grup.isNull())
                continue;
            liste->setParam(QStringLiteral("URUN_GRUP_ID"), grup);
            liste->open();
        }
    } catch (const std::exception &error) {
        SetHataGoster(error);
    }
    tvOzellikTanim->expandAll();
    // Forgetting the focused key makes ozellikSecildi treat the focus as new and refill the
    // editors, even when a row with the same ID is focused after the change.
    m_odakliOzellik = QVariant();
    ozellikSecildi();
}

void TfrmKodTablolari::ozellikSecildi()
{
    const bool secili = qryOzellikTanim.isActive() && qryOzellikTanim.recordIndex() >= 0;
    const bool aktif = secili && qryOzellikTanim.value(QStringLiteral("AKTIF")).toInt() == 1;
    // Passive rows offer Aktif Yap; active rows, or no focused row, offer Pasif Yap.
    btnOzellikPasif->setText(secili && !aktif ? QStringLiteral("Aktif Yap") : QStringLiteral("Pasif Yap"));
    // Re-reading the list keeps the focused row: what the user typed or chose stays.
    const QVariant odakli = secili ? qryOzellikTanim.value(Id) : QVariant();
    if (secili && odakli == m_odakliOzellik)
        return;
    m_odakliOzellik = odakli;
    edtOzellikYeniAd->setText(secili ? qryOzellikTanim.value(Ad).toString() : QString());
    // With nothing focused, the rename editor is cleared and the heading lookup keeps its value.
    if (!secili)
        return;
    // A new feature goes under the focused heading, or under the focused feature's heading.
    const QVariant ust = qryOzellikTanim.value(QStringLiteral("PARENT_ID"));
    // Example: focusing heading 12 sets the lookup to 12, and focusing a feature whose PARENT_ID
    // is 12 sets it to 12 as well.
    lcOzellikBaslik->setEditValue(ust.toInt() == -1 ? qryOzellikTanim.value(Id) : ust);
}

void TfrmKodTablolari::ozellikListeleriniYenile()
{
    // DmKod->qryKodOzellik is the shared catalogue read by other views. listeYenile refreshes each
    // of these lists only if it is already open.
    for (DataSet *liste : {&qryOzellikTanim, &qryOzellikBasliklari, &DmKod->qryKodOzellik})
        listeYenile(*liste);
    tvOzellikTanim->expandAll();
}

void TfrmKodTablolari::ozellikOdakla(const QVariant &ustId, const QString &ad)
{
    // Focuses the first row with this parent and name; headings are found with -1 as the parent.
    // When nothing matches, the focus stays where it was.
    const int ustSutun = qryOzellikTanim.fieldIndex(QStringLiteral("PARENT_ID"));
    const int adSutun = qryOzellikTanim.fieldIndex(Ad);
    for (int row = 0; row < qryOzellikTanim.recordCount(); ++row) {
        if (qryOzellikTanim.valueAt(row, ustSutun).toInt() == ustId.toInt() &&
            qryOzellikTanim.valueAt(row, adSutun).toString() == ad) {
            qryOzellikTanim.moveTo(row);
            return;
        }
    }
}

bool TfrmKodTablolari::ozellikMukerrerMi(const QVariant &ustId, const QString &ad, const QVariant &haric,
                                         const QString &mesaj)
{
    try {
        // Read afresh: a name another desktop added meanwhile counts too.
        SetSorguAc(&qryOzellikTanim, true);
    } catch (const std::exception &error) {
        SetHataGoster(error, KayitYapilamadi);
        return true;
    }
    // A name is taken only under the same parent, so two headings may hold features of the same
    // name. haric skips the row being renamed; an invalid QVariant skips no row.
    const int ustSutun = qryOzellikTanim.fieldIndex(QStringLiteral("PARENT_ID"));
    const int adSutun = qryOzellikTanim.fieldIndex(Ad);
    const int idSutun = qryOzellikTanim.fieldIndex(Id);
    for (int row = 0; row < qryOzellikTanim.recordCount(); ++row) {
        // Passive rows are in this list too, so a passive row's name cannot be reused under the
        // same parent.
        if (qryOzellikTanim.valueAt(row, ustSutun).toInt() == ustId.toInt() &&
            qryOzellikTanim.valueAt(row, adSutun).toString() == ad &&
            qryOzellikTanim.valueAt(row, idSutun) != haric) {
            SetMesajGoster(mesaj);
            return true;
        }
    }
    return false;
}

void TfrmKodTablolari::edtOzellikBaslikPropertiesButtonClick()
{
    // The group is checked first: a heading belongs to one product group, and its URUN_GRUP_ID
    // comes from the lookup.
    if (!ustSecili(lcOzellikUrunGrubu, QStringLiteral("Ürün Grubu")) ||
        !adDolu(edtOzellikBaslik->text(), QStringLiteral("Yeni Özellik Başlığı")))
        return;
    const QString ad = edtOzellikBaslik->text().trimmed();
    // -1 as the parent, so the name is compared only with this group's headings.
    if (ozellikMukerrerMi(-1, ad, QVariant(), OzellikBaslikMukerrer))
        return;
    if (!GetKayitEkle(
            [&] {
                // Gives -1, the name as SqlMetni writes it, then the key that secilenAnahtar gives
                // for the chosen group.
                return OzellikEkleSql + QStringLiteral("-1,") + SqlMetni(ad) + Virgul +
                       secilenAnahtar(lcOzellikUrunGrubu) + QStringLiteral(")");
            },
            &qryOzellikTanim, KayitYapilamadi))
        return;
    ozellikListeleriniYenile();
    // The heading just added is focused: the next feature goes under it.
    ozellikOdakla(-1, ad);
    frmAna->VeyMsg->show(QStringLiteral("Özellik Başlığı Kayıt İşlemi"),
                         tirnakla(edtOzellikBaslik->text()) +
                             QStringLiteral(" Yeni Özellik Başlığı Olarak Kaydedildi"));
}

void TfrmKodTablolari::edtOzellikAdiPropertiesButtonClick()
{
    if (!ustSecili(lcOzellikUrunGrubu, QStringLiteral("Ürün Grubu")) ||
        !ustSecili(lcOzellikBaslik, QStringLiteral("Özellik Başlığı")) ||
        !adDolu(edtOzellikAdi->text(), QStringLiteral("Yeni Özellik")))
        return;
    const QString ad = edtOzellikAdi->text().trimmed();
    // The parent heading comes from lcOzellikBaslik, which ozellikSecildi fills from the focused
    // row. A feature can therefore be added right after focusing its heading or one of its
    // features.
    const QVariant baslik = lcOzellikBaslik->editValue();
    if (ozellikMukerrerMi(baslik, ad, QVariant(), OzellikMukerrer))
        return;
    if (!altGrupOnayi(tirnakla(edtOzellikAdi->text()) + QStringLiteral(" Özelliği, ") +
                      tirnakla(lcOzellikBaslik->text()) + QStringLiteral(" Başlığına Eklenecektir!")))
        return;
    if (!GetKayitEkle(
            [&] {
                // The parent is written through SqlTamSayi from the lookup's value, and the group
                // through secilenAnahtar.
                return OzellikEkleSql + SqlTamSayi(baslik) + Virgul + SqlMetni(ad) + Virgul +
                       secilenAnahtar(lcOzellikUrunGrubu) + QStringLiteral(")");
            },
            &qryOzellikTanim, KayitYapilamadi))
        return;
    ozellikListeleriniYenile();
    ozellikOdakla(baslik, ad);
    frmAna->VeyMsg->show(QStringLiteral("Özellik Kayıt İşlemi"),
                         tirnakla(edtOzellikAdi->text()) + QStringLiteral(" Yeni Özellik Olarak Kaydedildi"));
}

void TfrmKodTablolari::edtOzellikYeniAdPropertiesButtonClick()
{
    // Needs an open list with a focused row.
    if (!qryOzellikTanim.isActive() || qryOzellikTanim.recordIndex() < 0) {
        SetMesajGoster(OzellikSecilmedi);
        return;
    }
    if (!adDolu(edtOzellikYeniAd->text(), QStringLiteral("Adı")))
        return;
    const QVariant id = qryOzellikTanim.value(Id);
    const QVariant ust = qryOzellikTanim.value(QStringLiteral("PARENT_ID"));
    const QString eskiAd = qryOzellikTanim.value(Ad).toString();
    const QString ad = edtOzellikYeniAd->text().trimmed();
    // An unchanged name ends here, with no statement and no message.
    if (ad == eskiAd)
        return;
    // The duplicate search uses the row's own parent and skips the row itself. The message matches
    // the kind of row, heading or feature.
    if (ozellikMukerrerMi(ust, ad, id, ust.toInt() == -1 ? OzellikBaslikMukerrer : OzellikMukerrer))
        return;
    // The UPDATE goes through GetKayitEkle, the same as the additions.
    if (!GetKayitEkle([&] { return OzellikAdSql.arg(SqlMetni(ad), SqlTamSayi(id)); }, &qryOzellikTanim,
                      KayitYapilamadi))
        return;
    // sqlCalistir's affected row count is read as the result of this update. Zero means the row
    // was removed in the meantime, and the lists are re-read to show that.
    if (DmGenel->sqlCalistir.rowsAffected() == 0) {
        SetMesajGoster(
            tirnakla(eskiAd) +
            QStringLiteral(" kaydı bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir."));
        ozellikListeleriniYenile();
        return;
    }
    ozellikListeleriniYenile();
    // After the refresh, the renamed row is focused again by its key.
    qryOzellikTanim.locate(Id, id);
    frmAna->VeyMsg->show(QStringLiteral("Özellik Değişiklik İşlemi"),
                         tirnakla(eskiAd) + QStringLiteral(" Adı ") + tirnakla(ad) +
                             QStringLiteral(" Olarak Değiştirildi"));
}

void TfrmKodTablolari::btnOzellikPasifClick()
{
    if (!qryOzellikTanim.isActive() || qryOzellikTanim.recordIndex() < 0) {
        SetMesajGoster(OzellikSecilmedi);
        return;
    }
    const QVariant id = qryOzellikTanim.value(Id);
    const QString ad = qryOzellikTanim.value(Ad).toString();
    // A PARENT_ID of -1 marks a heading.
    const bool baslik = qryOzellikTanim.value(QStringLiteral("PARENT_ID")).toInt() == -1;
    const bool aktif = qryOzellikTanim.value(QStringLiteral("AKTIF")).toInt() == 1;
    QString sql;
    QString bildirim;
    if (aktif) {
        // For a heading, the active features under it are counted from the loaded rows to give the
        // number in the question. Example: 3 active features and 1 passive feature give altındaki
        // 3 özellik.
        int altlar = 0;
        if (baslik) {
            const int ustSutun = qryOzellikTanim.fieldIndex(QStringLiteral("PARENT_ID"));
            const int aktifSutun = qryOzellikTanim.fieldIndex(QStringLiteral("AKTIF"));
            for (int row = 0; row < qryOzellikTanim.recordCount(); ++row) {
                if (qryOzellikTanim.valueAt(row, ustSutun) == id &&
                    qryOzellikTanim.valueAt(row, aktifSutun).toInt() == 1)
                    ++altlar;
            }
        }
        tdOzellikPasif->setInstruction(
            tirnakla(ad) +
            (baslik ? QStringLiteral(" başlığı ve altındaki %1 özellik pasif yapılacaktır!").arg(altlar)
                    : QStringLiteral(" özelliği pasif yapılacaktır!")));
        // Any answer except the first button, Pasif Yap, leaves everything as it was.
        if (tdOzellikPasif->execute() != TaskDialog::FirstButtonResult)
            return;
        sql = OzellikPasifSql.arg(SqlTamSayi(id));
        bildirim = QStringLiteral(" Pasif Yapıldı");
    } else {
        // A feature comes back only under an active heading, where the lists can show it.
        if (!baslik) {
            // The parent heading is looked up among the loaded rows. When it is not found, the
            // feature is made active anyway.
            const int satir = qryOzellikTanim.find(Id, qryOzellikTanim.value(QStringLiteral("PARENT_ID")));
            if (satir >= 0 &&
                qryOzellikTanim.valueAt(satir, qryOzellikTanim.fieldIndex(QStringLiteral("AKTIF"))).toInt() !=
                    1) {
                SetMesajGoster(
                    QStringLiteral("Önce ") +
                    tirnakla(qryOzellikTanim.valueAt(satir, qryOzellikTanim.fieldIndex(Ad)).toString()) +
                    QStringLiteral(" başlığını aktif yapınız."));
                return;
            }
        }
        sql = OzellikAktifSql.arg(SqlTamSayi(id));
        bildirim = QStringLiteral(" Aktif Yapıldı");
    }
    // Both directions run their prepared statement through GetKayitEkle, whose builder simply
    // returns that text.
    if (!GetKayitEkle([&] { return sql; }, &qryOzellikTanim, KayitYapilamadi))
        return;
    ozellikListeleriniYenile();
    // The changed row is focused again by its key after the refresh.
    qryOzellikTanim.locate(Id, id);
    frmAna->VeyMsg->show(QStringLiteral("Özellik Durum Değişikliği"), tirnakla(ad) + bildirim);
}

void TfrmKodTablolari::btnSilOzellikClick()
{
    qint32 id = 0;
    // With no group chosen the list is closed, so nothing can be focused.
    if (!qryOzellikTanim.isActive()) {
        SetMesajGoster(OzellikSecilmedi);
        return;
    }
    if (!silinecekKayit(qryOzellikTanim, id))
        return;
    // A product's features are part of its record; a heading holds its features.
    const QString engel =
        GetSilmeEngeli(QStringLiteral("özellik"), id,
                       {{"SELECT COUNT(*) FROM KOD_OZELLIK WHERE PARENT_ID = ?", "%1 özelliği"},
                        {"SELECT COUNT(*) FROM URUN_OZELLIK WHERE OZELLIK_ID = ?", "%1 ürün"}});
    if (!engel.isEmpty()) {
        // The refusal suggests making the row passive instead, which keeps the features already on
        // products.
        SetMesajGoster(engel + QStringLiteral("\r\nArtık kullanılmayacaksa pasif yapabilirsiniz."));
        return;
    }
    frmAna->SetVeyKayitSil(QStringLiteral("Özellik"), Ad, OzellikSilSql, id, &qryOzellikTanim);
    // Re-reads every catalogue list, DmKod's shared one included, so the deletion shows in other
    // views too.
    ozellikListeleriniYenile();
}
