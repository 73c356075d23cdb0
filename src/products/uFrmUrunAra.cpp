/*
 * The product search view: a name and group filter row above a grid of the shared in-stock product
 * list, beside a tree of the focused product's features grouped under their headings. Moving the
 * grid's focus re-reads the shared feature query for that product's ID, and each reset or close of
 * that query, or a reset of the headings query, rebuilds the tree from both. hazirla binds
 * everything to DmGenel and DmKod once both exist, then opens the lists on every call. Editing
 * hands the focused product to the registration view, but only once that view's unsaved entries
 * may be left.
 */
#include "uFrmUrunAra.h"

#include "app/uAna.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "common/uUrunListesi.h"
#include "controls/data/DataSetModel.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/Editors.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "products/uFrmUrun.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The feature headings are the rows whose PARENT_ID is -1; their IDs are the PARENT_ID values of
// product features, which is how each tree group gets its title.
const QString OzellikBaslikSql = QStringLiteral("SELECT ID, AD FROM KOD_OZELLIK WHERE PARENT_ID = -1");
const QString DuzenlenecekUrunYok = QStringLiteral("Düzenlenecek Ürünü Listeden Seçiniz.");
// Only a hint shown in the empty group look-up; it is not a chosen value.
const QString GrupIlkMetni = QStringLiteral("Kamera Güvenlik Sistemi");

} // namespace

// The feature model is created in the initializer list because arayuzKur hands it to vOzellik.
TfrmUrunAra::TfrmUrunAra(QWidget *parent) : QWidget(parent), m_ozellikModel(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("frmUrunAra"));
    qryOzellikBaslik.setObjectName(QStringLiteral("qryOzellikBaslik"));
    // Only the SQL is set here; the connection is given in hazirla, once DmGenel exists.
    qryOzellikBaslik.setSql(OzellikBaslikSql);
    arayuzKur();

    // The name and group chosen here narrow the shared stock list whenever this view is shown.
    m_urunSecimi = new StoktakiUrunSecimi(this, edtUrunGrubu, tvUrunGrubu);
    connect(grUrunAra->model(), &DataSetModel::currentRowChanged, this,
            &TfrmUrunAra::vUrunAraFocusedRecordChanged);
    connect(grUrunAra, &DataGrid::rowDoubleClicked, this, &TfrmUrunAra::btnUrunDuzenleClick);
    connect(btnUrunDuzenle, &QPushButton::clicked, this, &TfrmUrunAra::btnUrunDuzenleClick);
    // Both viewports are filtered, so a press on either grid reaches SetGridSiteTiklama through
    // eventFilter.
    grUrunAra->view()->viewport()->installEventFilter(this);
    vOzellik->viewport()->installEventFilter(this);
}

TfrmUrunAra::~TfrmUrunAra() = default;

void TfrmUrunAra::arayuzKur()
{
    auto *ana = new QVBoxLayout(this);
    ana->setContentsMargins(4, 4, 4, 4);

    auto *ust = new QHBoxLayout;
    edtUrunGrubu = new ButtonEdit(this);
    edtUrunGrubu->setObjectName(QStringLiteral("edtUrunGrubu"));
    edtUrunGrubu->addButton(QStringLiteral("Sil"), {}, Qt::AlignLeft);
    edtUrunGrubu->addButton(QStringLiteral("Ara"));
    edtUrunGrubu->setDefaultButton(1);
    tvUrunGrubu = new LookupComboBox(this);
    tvUrunGrubu->setObjectName(QStringLiteral("tvUrunGrubu"));
    tvUrunGrubu->setMaxVisibleItems(12);
    tvUrunGrubu->lineEdit()->setPlaceholderText(GrupIlkMetni);
    ust->addWidget(new QLabel(QStringLiteral("Ürün Adı"), this));
    ust->addWidget(edtUrunGrubu, 2);
    ust->addWidget(new QLabel(QStringLiteral("Ürün Grubu"), this));
    ust->addWidget(tvUrunGrubu, 1);
    btnUrunDuzenle = new QPushButton(QStringLiteral("Düzenle"), this);
    btnUrunDuzenle->setObjectName(QStringLiteral("btnUrunDuzenle"));
    btnUrunDuzenle->setToolTip(QStringLiteral("Seçili ürünü Ürün Kayıt ekranında açar"));
    ust->addWidget(btnUrunDuzenle);
    ana->addLayout(ust);

    auto *ayirici = new QSplitter(Qt::Horizontal, this);
    auto *urunKutusu = new QWidget(ayirici);
    auto *urunDuzeni = new QVBoxLayout(urunKutusu);
    urunDuzeni->setContentsMargins(0, 0, 0, 0);
    urunDuzeni->addWidget(new QLabel(QStringLiteral("Ürün Listesi"), urunKutusu));
    grUrunAra = new DataGrid(urunKutusu);
    grUrunAra->setObjectName(QStringLiteral("grUrunAra"));
    grUrunAra->view()->setObjectName(QStringLiteral("vUrunAra"));
    grUrunAra->setIncrementalSearch(true);
    grUrunAra->setNavigatorVisible(true);
    // Names and headers are read whole; the grid scrolls sideways rather than cutting them.
    grUrunAra->setFitColumnsOnReset(true);
    urunDuzeni->addWidget(grUrunAra);

    auto *ozellikKutusu = new QWidget(ayirici);
    auto *ozellikDuzeni = new QVBoxLayout(ozellikKutusu);
    ozellikDuzeni->setContentsMargins(0, 0, 0, 0);
    ozellikDuzeni->addWidget(new QLabel(QStringLiteral("Ürün Özellikleri"), ozellikKutusu));
    vOzellik = new QTreeView(ozellikKutusu);
    vOzellik->setObjectName(QStringLiteral("vOzellik"));
    vOzellik->setModel(m_ozellikModel);
    vOzellik->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vOzellik->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ozellikModel->setHorizontalHeaderLabels({QStringLiteral("Ürün Özelliği")});
    ozellikDuzeni->addWidget(vOzellik);

    ayirici->addWidget(urunKutusu);
    ayirici->addWidget(ozellikKutusu);
    // With stretch 3 to 1, the product grid takes three quarters of any extra width.
    ayirici->setStretchFactor(0, 3);
    ayirici->setStretchFactor(1, 1);
    ana->addWidget(ayirici, 1);
}

// Does nothing until both data modules exist. The binding runs once, guarded by m_bagli, because
// connecting again would rebuild the feature tree several times on each reset.
void TfrmUrunAra::hazirla()
{
    if (!DmGenel || !DmKod)
        return;
    if (!m_bagli) {
        m_bagli = true;
        qryOzellikBaslik.setConnection(&DmGenel->con);
        // Groups and sub-groups alike: a product is found under either.
        tvUrunGrubu->setListSource(&DmKod->qryUrunGrubuTum);
        tvUrunGrubu->setKeyField(QStringLiteral("ID"));
        tvUrunGrubu->setListFields({QStringLiteral("AD")});
        // Sub-groups are named too: a product may stand under either level.
        StoktakiUrunSutunlariniKur(grUrunAra, &DmKod->qryUrunGrubuTum);
        grUrunAra->setDataSource(&DmGenel->dsUrunStokta);
        // Both queries trigger a rebuild, so the group titles fill in whichever of the two is read
        // last.
        connect(&DmGenel->qryUrunOzellik, &DataSet::rowsReset, this, &TfrmUrunAra::ozellikleriGoster);
        connect(&DmGenel->qryUrunOzellik, &DataSet::afterClose, this, &TfrmUrunAra::ozellikleriGoster);
        connect(&qryOzellikBaslik, &DataSet::rowsReset, this, &TfrmUrunAra::ozellikleriGoster);
    }
    try {
        // The command has just read the groups; opened here only when it has not.
        SetSorguAc(&DmKod->qryUrunGrubuTum, false);
        SetSorguAc(&qryOzellikBaslik, true);
    } catch (const std::exception &hata) {
        SetHataGoster(hata);
    }
    // Called directly so that the feature query matches the focused product even when no row
    // change signal comes after binding.
    grUrunAra->fitColumns();
    vUrunAraFocusedRecordChanged();
}

// Reached from the Düzenle button and from a double-click on a grid row. The ID is taken from the
// search list's focused row before the main window switches views.
void TfrmUrunAra::btnUrunDuzenleClick()
{
    if (!DmGenel || !frmAna)
        return;
    DataSet &urunler = DmGenel->qryUrunStokta;
    // recordIndex is negative when no row is focused.
    if (!urunler.isActive() || urunler.recordIndex() < 0) {
        SetMesajGoster(DuzenlenecekUrunYok);
        return;
    }
    const QVariant id = urunler.fieldByName(QStringLiteral("ID")).value();
    frmAna->btnBarUrunKayitClick();
    if (frmAna->FrameModul != TFrameModul::fmUrunKayit)
        return; // the command could not open the view and said why
    // Entries typed there and not saved are asked about beside them.
    TfrmUrunKayit *form = frmAna->frmUrunKayit;
    // If the user cancels at the unsaved-entries question, nothing is opened and the registration
    // view keeps its entries; urunAc itself reports a product it cannot read.
    if (form->girislerBirakilabilir())
        form->urunAc(id);
}

// Keeps the shared feature query on the focused product, or on -1 when there is none. For example,
// with the query already open for 42, focusing 42 again reads nothing, while moving to 57 closes
// the query, sets the parameter to "57" and reopens it.
void TfrmUrunAra::vUrunAraFocusedRecordChanged()
{
    if (!DmGenel)
        return;
    DataSet &urunler = DmGenel->qryUrunStokta;
    DataSet &ozellikler = DmGenel->qryUrunOzellik;
    // With no product focused the features of the last one would belong to nothing.
    const QVariant urunId = urunler.isActive() && urunler.recordIndex() >= 0
                                ? urunler.fieldByName(QStringLiteral("ID")).value()
                                : QVariant(-1);
    try {
        // Compared as text, so a stored parameter of "42" matches the ID 42.
        if (ozellikler.isActive() && ozellikler.param(QStringLiteral("ID")).toString() == urunId.toString())
            return;
        ozellikler.close();
        ozellikler.setParam(QStringLiteral("ID"), urunId.toString());
        ozellikler.open();
    } catch (const std::exception &hata) {
        SetHataGoster(hata);
    }
    // The early return above skips this, leaving the tree as it is.
    vOzellik->expandAll();
}

// The tree is emptied first, so an inactive query leaves it empty. Rows are grouped by their
// PARENT_ID text: rows with parents 7, 9 and 7 give two groups, with 7 holding two features,
// ordered by first appearance.
void TfrmUrunAra::ozellikleriGoster()
{
    m_ozellikModel->removeRows(0, m_ozellikModel->rowCount());
    if (!DmGenel)
        return;
    DataSet &ozellikler = DmGenel->qryUrunOzellik;
    if (!ozellikler.isActive())
        return;
    const int ustSutun = ozellikler.fieldIndex(QStringLiteral("PARENT_ID"));
    const int adSutun = ozellikler.fieldIndex(QStringLiteral("AD"));
    const int baslikId = qryOzellikBaslik.fieldIndex(QStringLiteral("ID"));
    const int baslikAd = qryOzellikBaslik.fieldIndex(QStringLiteral("AD"));
    QHash<QString, QStandardItem *> gruplar;
    for (int satir = 0; satir < ozellikler.recordCount(); ++satir) {
        const QString ust = ozellikler.valueAt(satir, ustSutun).toString();
        QStandardItem *grup = gruplar.value(ust);
        if (!grup) {
            QString baslik;
            // The title stays empty when the headings are not open or hold no matching ID.
            if (qryOzellikBaslik.isActive()) {
                for (int b = 0; b < qryOzellikBaslik.recordCount(); ++b) {
                    if (qryOzellikBaslik.valueAt(b, baslikId).toString() == ust) {
                        baslik = qryOzellikBaslik.valueAt(b, baslikAd).toString();
                        break;
                    }
                }
            }
            grup = new QStandardItem(baslik);
            // The raw PARENT_ID is kept on the group row under Qt::UserRole.
            grup->setData(ozellikler.valueAt(satir, ustSutun), Qt::UserRole);
            QFont kalin = grup->font();
            kalin.setBold(true);
            grup->setFont(kalin);
            m_ozellikModel->appendRow(grup);
            gruplar.insert(ust, grup);
        }
        grup->appendRow(new QStandardItem(ozellikler.valueAt(satir, adSutun).toString()));
    }
    vOzellik->expandAll();
}

// Reads the tree as shown: each group's title with its feature names, in display order. It is
// empty when the tree is.
QList<QPair<QString, QStringList>> TfrmUrunAra::gosterilenOzellikler() const
{
    QList<QPair<QString, QStringList>> sonuc;
    for (int g = 0; g < m_ozellikModel->rowCount(); ++g) {
        const QModelIndex grup = m_ozellikModel->index(g, 0);
        QStringList adlar;
        for (int i = 0; i < m_ozellikModel->rowCount(grup); ++i)
            adlar << m_ozellikModel->index(i, 0, grup).data().toString();
        sonuc.append({grup.data().toString(), adlar});
    }
    return sonuc;
}

void TfrmUrunAra::vUrunAraMouseDown(QWidget *control, int x, int y)
{
    SetGridSiteTiklama(control, x, y);
}

// The filter is installed only on the two viewports, which is what makes the cast to QWidget hold.
// The event is then handed on to the base handler rather than consumed, so the views still get the
// press.
bool TfrmUrunAra::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *widget = static_cast<QWidget *>(watched);
        // The position is relative to the viewport that was pressed.
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        vUrunAraMouseDown(widget, pos.x(), pos.y());
    }
    return QWidget::eventFilter(watched, event);
}

QString TfrmUrunAra::vUrunAraAKTIFGetDisplayText(const QVariant &value)
{
    return UrunAktifMetni(value);
}

// Any value other than the integer 1, such as null, 0, 2 or text, is shown as the inactive text.
// "1" converts to 1 and is shown as active.
QString TfrmUrunAra::vUrunAraAKTIFGetFilterDisplayText(const QVariant &value)
{
    bool sayi = false;
    const int deger = value.toInt(&sayi);
    return UrunAktifMetni(sayi && deger == 1 ? 1 : 0);
}

QString TfrmUrunAra::vUrunAraPARA_BIRIMIGetDisplayText(const QVariant &value)
{
    return ParaBirimiMetni(value);
}

// The filter list shows the currency as the cells do.
QString TfrmUrunAra::vUrunAraPARA_BIRIMIGetFilterDisplayText(const QVariant &value)
{
    return vUrunAraPARA_BIRIMIGetDisplayText(value);
}
