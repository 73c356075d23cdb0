/*
 * Manages staff members through the shared staff row `DmGenel->qryPersonel`, with three detail
 * pages for the member shown: service form books, survey answers and assets. The constructor
 * builds the toolbar, the record panel and the pages first, then wires the buttons, and binds the
 * editors and grids to the data modules only when `DmGenel` exists. Saving the row goes through
 * `btnKaydetClick`, and `personelKaydiTamam` is also installed as the row's before-post check; the
 * destructor removes that check. The detail lists are reopened by member ID when the form is shown
 * and whenever the row moves to another saved member. `m_detayYuklendi`, `m_detayPersonelId` and
 * `m_gosteriliyor` keep this to one reload per change. New books and survey answers are written as
 * built INSERT statements through `GetKayitEkle`, and the record's arrangement is stored per user
 * in the registry.
 */
#include "uPersonel.h"

#include "app/uAna.h"
#include "common/uDogrulama.h"
#include "common/uEkranYardimci.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LayoutCustomizer.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/Navigator.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "customers/uFrmMusteri.h"
#include "data/kvVeyRegistry.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "login/User.h"
#include "login/uGiris.h"
#include "servis/uServisKancalari.h"
#include "staff/uKayitSorusu.h"

#include <QCommandLinkButton>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

// Shared handle to the form: the constructor points it at the new instance, and the destructor
// clears it only while it still points at that same instance.
TIlkKullanimdaPencere<TfrmPersonel> frmPersonel;

namespace {

// Statement heads, as the program's text resources hold them.
const QString PersonelSilSql = QStringLiteral("DELETE FROM PERSONEL WHERE ID =");
// Column order of the book insert: `btnKaydetSFDClick` appends, in this order, the member ID,
// start number, end number, form count, delivery date and note, and then the closing parenthesis.
const QString SfdEkleSql = QStringLiteral("INSERT INTO SF_DEFTERI(PERSONEL_ID, BAS_SAY, BIT_SAY, FORM_SAY, "
                                          "TESLIM_TAR,\r\nACIKLAMA) VALUES (");
// Nine columns; `btnKayitAnketClick` appends their values in the same order, ending with the
// points and the creator, and closes the parenthesis itself.
const QString AnketEkleSql =
    QStringLiteral("INSERT INTO ANKET(ANKET_SORU_ID, PERSONEL_ID, MUSTERI_ID, MUSTERI_KISI_ID,AKTIVITE_ID, "
                   "TARIH, CEVAP, PUAN, OLUSTURAN_ID)VALUES (");

const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");
const QString MaasSekmesi = QStringLiteral("Maaş ve Pirim Bilgileri");
// Built around `MaasSekmesi`, so the message names the salary tab by the same caption the tab
// shows.
const QString PersonelEksikMesaji = QStringLiteral("Personel Adı, Soyadı, Departmanı,\r\n"
                                                   "En Az Bir Telefon, İşe Başlama ve \"") +
                                    MaasSekmesi +
                                    QStringLiteral("\"\r\nSekmesindeki Alanlar Dolu Olmalıdır.");
const QString SfdEksikMesaji =
    QStringLiteral("Başlangıç Sayısı, Bitiş Sayısı ve Teslim Tarihi Alanları Dolu Olmalıdır.");
const QString SfdSiraMesaji = QStringLiteral("Bitiş Sayısı, Başlangıç Sayısından Küçük Olamaz.");
const QString AnketEksikMesaji = QStringLiteral("Bütün Alanlar Dolu Olmalıdır.");
// A book or an answer of a staff member still being entered would belong to nobody.
const QString PersonelKayitliDegil =
    QStringLiteral("Personel Henüz Kaydedilmedi.\r\nÖnce Personel Kaydını Yapınız.");
const QString SilinecekYok = QStringLiteral("Silinecek Kayıt Bulunamadı!");
const QString PersonelAcilamadi = QStringLiteral("Personel Bilgileri Açılamadı!");
// Said of a record another desktop removed, as the record operations say it.
const QString BaskasiSilmis =
    QStringLiteral(" kaydı bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir.");

// Wraps member names in the messages shown after a save.
const QChar Tirnak = QLatin1Char('"');
const QString Virgul = QStringLiteral(",");
// Written unquoted into the built statements, where it stands as the SQL NULL literal for a
// missing value.
const QString Null = QStringLiteral("Null");

// Returns a titled group box that carries the given object name and is owned by `parent`.
QGroupBox *grup(const char *name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Every editor bound here follows the current staff row through `dsPersonel`. It dereferences
// `DmGenel`, so it is only called from `veriModulleriniBagla`, which runs only when the data
// module exists.
void alanBagla(DbControl *editor, const char *field)
{
    editor->setDataSource(&DmGenel->dsPersonel);
    editor->setDataField(QLatin1String(field));
}

// The key is always the list's "ID" column, so the value the editor holds is a row ID and
// `listFields` are only what the user sees.
void listeBagla(LookupComboBox *lookup, DataSet *list, const QStringList &listFields)
{
    lookup->setKeyField(QStringLiteral("ID"));
    lookup->setListFields(listFields);
    lookup->setListSource(list);
}

// A column of a list's row found by its key; null when the key is not in the list.
QVariant listeDegeri(const DataSet &list, const QVariant &key, const QString &column)
{
    // An unopened list or a null key gives null before any search, so callers need not open the
    // list first.
    if (!list.isActive() || key.isNull())
        return {};
    const int row = list.find(QStringLiteral("ID"), key);
    const int index = list.fieldIndex(column);
    // A key missing from the list gives row -1 and an unknown column gives index -1; either way
    // the caller gets null, not a wrong cell.
    if (row < 0 || index < 0)
        return {};
    return list.valueAt(row, index);
}

// Detail lists are short: columns take their contents' width, a long text at most a third of the grid.

void satirEkle(QGridLayout *layout, const QString &caption, QWidget *editor, int row, int column)
{
    auto *label = new QLabel(caption, layout->parentWidget());
    label->setBuddy(editor);
    layout->addWidget(label, row, column);
    layout->addWidget(editor, row, column + 1);
}

// The "Sayı" cells stand right, as numbers do.
class SiraDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option as usual and only the alignment is overridden; the delegate
    // is set on column 0 of `vSF` alone.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// Captions over runs of a grid's columns, kept above the columns as they are resized and scrolled.
class BantBasligi : public QWidget
{
public:
    // `ilk` and `son` are inclusive logical column indices of the grid's model.
    struct Bant
    {
        QString baslik;
        int ilk;
        int son;
    };

    // Repaints whenever a column is resized or moved or the grid scrolls sideways, so the captions
    // stay over their columns. The height is fixed; the width stretches with the layout.
    BantBasligi(DataGrid *grid, QList<Bant> bantlar, QWidget *parent)
        : QWidget(parent), m_grid(grid), m_bantlar(std::move(bantlar))
    {
        QTableView *view = grid->view();
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { update(); });
        connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { update(); });
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QStringList basliklar() const
    {
        QStringList texts;
        for (const Bant &bant : m_bantlar)
            texts << bant.baslik;
        return texts;
    }

    // One text line plus 10 pixels high; the width of 100 is only a hint, since the size policy
    // expands it.
    QSize sizeHint() const override { return {100, fontMetrics().height() + 10}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QTableView *view = m_grid->view();
        QHeaderView *header = view->horizontalHeader();
        // Offset from this widget's left edge to the grid's viewport, found by mapping both into
        // the window. For example, a viewport at window x 40 and a band widget at x 30 give 10.
        const int x0 =
            view->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
        QPainter painter(this);
        // Clipped to the viewport's width, so the parts of a band scrolled out of view are not
        // drawn past the visible columns.
        painter.setClipRect(QRect(x0, 0, view->viewport()->width(), height()));
        for (const Bant &bant : m_bantlar) {
            // A band whose last column is past the model's columns, for instance before the model
            // has any, is skipped whole.
            if (bant.son >= header->count())
                continue;
            // Starts at the extremes so that the first visible column sets both edges. If every
            // column of the band is hidden, left stays above right and the band is skipped.
            int left = std::numeric_limits<int>::max();
            int right = std::numeric_limits<int>::min();
            for (int column = bant.ilk; column <= bant.son; ++column) {
                if (header->isSectionHidden(column))
                    continue;
                // The viewport position already accounts for horizontal scrolling and moved
                // sections. Two columns at 0 (width 120) and 120 (width 80) give a band from 0 to
                // 200.
                const int pos = header->sectionViewportPosition(column);
                left = qMin(left, pos);
                right = qMax(right, pos + header->sectionSize(column));
            }
            if (left > right)
                continue;
            QStyleOptionHeader option;
            option.initFrom(this);
            option.rect = QRect(x0 + left, 0, right - left, height());
            option.text = bant.baslik;
            option.textAlignment = Qt::AlignCenter;
            // Drawn with the style's own header section, so the band looks like the grid's header
            // with its caption centred.
            option.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        }
    }

private:
    DataGrid *m_grid;
    QList<Bant> m_bantlar;
};

} // namespace

// Name of the registry value holding this form's arrangement text, under the per-user key built in
// `FormDuzeniniYukle`.
const QString TfrmPersonel::FormDuzeniDegeri = QStringLiteral("lytPersonel");

// The builders must run before the connects, because they create the buttons and editors the
// connects use. Data binding comes after the wiring and only when `DmGenel` exists.
TfrmPersonel::TfrmPersonel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPersonel"));
    setWindowTitle(QStringLiteral("Personel Yönetim"));
    frmPersonel = this;

    QWidget *araclar = araclariKur();
    QWidget *kayit = kayitPaneliKur();
    QWidget *sayfalar = sayfalariKur();

    // The record panel keeps its own height (stretch 0), the pages take the extra height, and
    // neither part can be collapsed to nothing.
    auto *bolme = yeni<QSplitter>("splPersonel", this);
    bolme->setOrientation(Qt::Vertical);
    bolme->setChildrenCollapsible(false);
    bolme->addWidget(kayit);
    bolme->addWidget(sayfalar);
    bolme->setStretchFactor(0, 0);
    bolme->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(araclar);
    layout->addWidget(bolme, 1);

    connect(btnYeni, &QPushButton::clicked, this, &TfrmPersonel::btnYeniClick);
    connect(btnDuzenle, &QPushButton::clicked, this, &TfrmPersonel::btnDuzenleClick);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmPersonel::btnKaydetClick);
    connect(btnIptal, &QPushButton::clicked, this, &TfrmPersonel::btnIptalClick);
    connect(btnSil, &QPushButton::clicked, this, &TfrmPersonel::btnSilClick);
    connect(btnFD, &QPushButton::clicked, this, &TfrmPersonel::btnFDClick);
    connect(btnCik, &QPushButton::clicked, this, &TfrmPersonel::btnCikClick);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmPersonel::AdvGlowButton2Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmPersonel::AdvGlowButton3Click);
    // Opens the lists a page needs when that page becomes active, rather than at construction.
    connect(SayfaPersonel, &PageControl::activeSheetChanged, this, &TfrmPersonel::SayfaPersonelPageChanging);
    connect(btnKaydetSFD, &QPushButton::clicked, this, &TfrmPersonel::btnKaydetSFDClick);
    connect(edtAnketSoru, &LookupComboBox::closeUp, this, &TfrmPersonel::edtAnketSoruPropertiesCloseUp);
    connect(btnKayitAnket, &QPushButton::clicked, this, &TfrmPersonel::btnKayitAnketClick);

    // Without a data module the form is still built, but its editors stay unbound and none of the
    // staff row's signals reach it.
    if (DmGenel)
        veriModulleriniBagla();
    girisSinirlariniUygula();
    resize(1100, 760);
}

// Only the instance the shared handle points at undoes the shared state; any other instance leaves
// the handle and the check alone.
TfrmPersonel::~TfrmPersonel()
{
    if (frmPersonel != this)
        return;
    // The check reads this form's editors: it goes with them.
    if (DmGenel)
        DmGenel->qryPersonel.setBeforePost({});
    frmPersonel = nullptr;
}

// Applies to the book note editor the limit that `SetAlanSiniri` derives for
// `SF_DEFTERI.ACIKLAMA`.
void TfrmPersonel::girisSinirlariniUygula()
{
    SetAlanSiniri(edtSFDNot, QStringLiteral("SF_DEFTERI"), QStringLiteral("ACIKLAMA"));
}

QWidget *TfrmPersonel::araclariKur()
{
    auto *serit = yeni<QFrame>("lytPersonelAraclar");
    serit->setFrameShape(QFrame::StyledPanel);
    // Each toolbar button shows its hint as both text and tooltip. `autoDefault` is off so that no
    // button becomes the dialog's default for Enter.
    auto dugme = [this, serit](const char *name, const QString &hint, QStyle::StandardPixmap icon) {
        auto *button = yeni<QPushButton>(name, serit);
        button->setText(hint);
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoDefault(false);
        return button;
    };
    btnFD = dugme("btnFD", QStringLiteral("Form Düzenle"), QStyle::SP_FileDialogListView);
    btnYeni = dugme("btnYeni", QStringLiteral("Yeni Kayıt"), QStyle::SP_FileIcon);
    btnKaydet = dugme("btnKaydet", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton);
    // Starts disabled; `veriModulleriniBagla` then sets it from the data module's flag and keeps
    // it following that flag's change signal.
    btnKaydet->setEnabled(false);
    btnIptal = dugme("btnIptal", QStringLiteral("İptal"), QStyle::SP_DialogCancelButton);
    btnSil = dugme("btnSil", QStringLiteral("Kayıt Sil"), QStyle::SP_TrashIcon);
    btnDuzenle = dugme("btnDuzenle", QStringLiteral("Kayıt Düzenle"), QStyle::SP_FileDialogDetailedView);
    // Checkable: down means the staff row is being edited. `btnDuzenleClick` reads the state after
    // the click has already toggled it.
    btnDuzenle->setCheckable(true);
    btnCik = dugme("btnCik", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);

    auto *layout = new QHBoxLayout(serit);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    // Buttons in toolbar order; the stretch pushes "Çıkış" to the right end.
    for (QPushButton *button : {btnFD, btnYeni, btnKaydet, btnIptal, btnSil, btnDuzenle})
        layout->addWidget(button);
    layout->addStretch();
    layout->addWidget(btnCik);
    return serit;
}

QWidget *TfrmPersonel::kayitPaneliKur()
{
    auto *panel = yeni<QWidget>("pnlPersonelKayit");
    lytPersonel = yeni<QWidget>("lytPersonel", panel);
    lytPersonelDuzen = new LayoutCustomizer(this);
    lytPersonelDuzen->setObjectName(QStringLiteral("lytPersonelDuzen"));

    QGroupBox *grpKimlik = grup("lytKimlik", QStringLiteral("Kimlik Bilgileri"), lytPersonel);
    QFormLayout *kimlik = formDuzeni(grpKimlik);
    edtAdi = yeni<DbTextEdit>("edtAdi");
    edtSoyadi = yeni<DbTextEdit>("edtSoyadi");
    // A numeric editor with no decimals, no grouping and left alignment, so the identity number
    // reads as a plain run of digits.
    edtTCKimlikNo = yeni<DbCurrencyEdit>("edtTCKimlikNo");
    edtTCKimlikNo->setDecimals(0);
    edtTCKimlikNo->setGrouping(false);
    edtTCKimlikNo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edtDogumTarihi = yeni<DbDateEdit>("edtDogumTarihi");
    kimlik->addRow(QStringLiteral("Adı"), edtAdi);
    kimlik->addRow(QStringLiteral("Soyadı"), edtSoyadi);
    kimlik->addRow(QStringLiteral("TC Kimlik No"), edtTCKimlikNo);
    kimlik->addRow(QStringLiteral("Doğum Tarihi"), edtDogumTarihi);

    QGroupBox *grpIletisim = grup("lytIletisim", QStringLiteral("İletişim Bilgileri"), lytPersonel);
    QFormLayout *iletisim = formDuzeni(grpIletisim);
    edtGSM1 = yeni<DbTextEdit>("edtGSM1");
    edtGSM2 = yeni<DbTextEdit>("edtGSM2");
    edtEmail = yeni<DbHyperlinkEdit>("edtEmail");
    iletisim->addRow(QStringLiteral("GSM 1"), edtGSM1);
    iletisim->addRow(QStringLiteral("GSM 2"), edtGSM2);
    iletisim->addRow(QStringLiteral("E-Mail Adresi"), edtEmail);

    // The second tab's caption is `MaasSekmesi`, the same text the missing-fields message uses to
    // point at it.
    tabMaasPirim = yeni<QTabWidget>("tabMaasPirim", lytPersonel);
    tabMaasPirim->setDocumentMode(true);
    auto *syfIs = yeni<QWidget>("lytIsBilgileri");
    auto *syfMaas = yeni<QWidget>("lytMaasPirim");
    tabMaasPirim->addTab(syfIs, QStringLiteral("İş Bilgileri"));
    tabMaasPirim->addTab(syfMaas, MaasSekmesi);
    QFormLayout *is = formDuzeni(syfIs);
    edtDepartman = yeni<DbLookupComboBox>("edtDepartman");
    edtUnvani = yeni<DbLookupComboBox>("edtUnvani");
    edtIseBaslama = yeni<DbDateEdit>("edtIseBaslama");
    edtIstenAyrilis = yeni<DbDateEdit>("edtIstenAyrilis");
    is->addRow(QStringLiteral("Departmanı"), edtDepartman);
    is->addRow(QStringLiteral("Ünvanı"), edtUnvani);
    is->addRow(QStringLiteral("İşe Başlama Tarihi"), edtIseBaslama);
    is->addRow(QStringLiteral("İşten Ayrılış Tarihi"), edtIstenAyrilis);
    QFormLayout *maas = formDuzeni(syfMaas);
    edtMaas = yeni<DbCurrencyEdit>("edtMaas");
    edtMaas->setSuffix(QStringLiteral(" TL"));
    edtMaasArtisOrani = yeni<DbCurrencyEdit>("edtMaasArtisOrani");
    edtMaasArtisOrani->setDecimals(2);
    edtMaasArtisOrani->setDisplayFormat(QStringLiteral("% ,0.00;-% ,0.00"));
    // Caps what can be typed into the rate editor at 11 characters.
    edtMaasArtisOrani->setMaxLength(11);
    edtMaasArtisZamani = yeni<DbLookupComboBox>("edtMaasArtisZamani");
    edtPuanKotasi = yeni<DbCurrencyEdit>("edtPuanKotasi");
    edtPuanKotasi->setDecimals(0);
    edtPuanKotasi->setDisplayFormat(QStringLiteral(",0 Puan;-,0 Puan"));
    maas->addRow(QStringLiteral("Maaş Tutarı"), edtMaas);
    maas->addRow(QStringLiteral("Maaş artış oranı"), edtMaasArtisOrani);
    maas->addRow(QStringLiteral("Maaş Artış Zamanı"), edtMaasArtisZamani);
    maas->addRow(QStringLiteral("Puan Kotası"), edtPuanKotasi);

    // Kept in the record, not shown on this form.
    edtNot = yeni<DbMemoEdit>("edtNot", lytPersonel);
    edtNot->hide();
    edtAdresi = yeni<DbMemoEdit>("edtAdresi", lytPersonel);
    edtAdresi->hide();

    auto *kolon1 = new QVBoxLayout;
    kolon1->addWidget(grpKimlik);
    kolon1->addStretch();
    auto *kolon2 = new QVBoxLayout;
    kolon2->addWidget(grpIletisim);
    kolon2->addStretch();
    auto *kolon3 = new QVBoxLayout;
    kolon3->addWidget(tabMaasPirim);
    kolon3->addStretch();
    // Three columns with equal stretch; the stretch at the foot of each column keeps its group at
    // the top.
    auto *kolonlar = new QHBoxLayout(lytPersonel);
    kolonlar->setContentsMargins(0, 0, 0, 0);
    kolonlar->setSpacing(10);
    kolonlar->addLayout(kolon1, 1);
    kolonlar->addLayout(kolon2, 1);
    kolonlar->addLayout(kolon3, 1);

    // Registered under the same names as the widgets' object names. The two tab pages are
    // registered by their form layouts only, with no box widget.
    lytPersonelDuzen->addGroup(QStringLiteral("lytKimlik"), grpKimlik->title(), kimlik, grpKimlik);
    lytPersonelDuzen->addGroup(QStringLiteral("lytIletisim"), grpIletisim->title(), iletisim, grpIletisim);
    lytPersonelDuzen->addGroup(QStringLiteral("lytIsBilgileri"), QStringLiteral("İş Bilgileri"), is);
    lytPersonelDuzen->addGroup(QStringLiteral("lytMaasPirim"), MaasSekmesi, maas);

    // The photo beside the record, with its two buttons.
    QGroupBox *grpFoto = grup("lytFoto", QStringLiteral("Fotoğrafı"), panel);
    // Kept in `imgFoto`; `veriModulleriniBagla` casts it back to `DbPictureView` to bind it to the
    // FOTO field.
    auto *foto = new DbPictureView(grpFoto);
    foto->setObjectName(QStringLiteral("imgFoto"));
    foto->setMinimumSize(130, 150);
    imgFoto = foto;
    // Button 2 opens a picture through `openWithDialog` and button 3 clears it, both acting on
    // `imgFoto`.
    AdvGlowButton2 = yeni<QPushButton>("AdvGlowButton2", grpFoto);
    AdvGlowButton2->setToolTip(QStringLiteral("Fotoğraf Ekle"));
    AdvGlowButton2->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    AdvGlowButton2->setAutoDefault(false);
    AdvGlowButton3 = yeni<QPushButton>("AdvGlowButton3", grpFoto);
    AdvGlowButton3->setToolTip(QStringLiteral("Fotoğraf Sil"));
    AdvGlowButton3->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    AdvGlowButton3->setAutoDefault(false);
    auto *fotoDugmeleri = new QVBoxLayout;
    fotoDugmeleri->addWidget(AdvGlowButton2);
    fotoDugmeleri->addWidget(AdvGlowButton3);
    fotoDugmeleri->addStretch();
    auto *fotoDuzeni = new QHBoxLayout(grpFoto);
    fotoDuzeni->setContentsMargins(6, 6, 6, 6);
    fotoDuzeni->addWidget(imgFoto, 1);
    fotoDuzeni->addLayout(fotoDugmeleri);

    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(lytPersonel, 1);
    layout->addWidget(grpFoto);
    return panel;
}

// The sheets are added before their contents are built so that each builder can parent its widgets
// to its sheet. Because the constructor connects `activeSheetChanged` only afterwards, activating
// the first sheet here does not reach `SayfaPersonelPageChanging`.
QWidget *TfrmPersonel::sayfalariKur()
{
    SayfaPersonel = yeni<PageControl>("SayfaPersonel");
    syfServisFormu = new TabSheet(QStringLiteral("syfServisFormu"), QStringLiteral("Servis Form Defteri"));
    syfAnket = new TabSheet(QStringLiteral("syfAnket"), QStringLiteral("Anket Bilgileri"));
    syfZimmet = new TabSheet(QStringLiteral("syfZimmet"), QStringLiteral("Zimmet Takibi"));
    SayfaPersonel->addSheet(syfServisFormu);
    SayfaPersonel->addSheet(syfAnket);
    SayfaPersonel->addSheet(syfZimmet);
    sfdSayfasiKur();
    anketSayfasiKur();
    zimmetSayfasiKur(syfZimmet);
    SayfaPersonel->setActiveSheet(syfServisFormu);
    return SayfaPersonel;
}

void TfrmPersonel::sfdSayfasiKur()
{
    // The entry editors stand directly in the panel, which is how SetAlanTemizle finds them.
    auto *panel = grup("lytSFD", QStringLiteral("Yeni Servis Form Defteri"), syfServisFormu);
    lytSFD = panel;
    edtSFDBaslangicSay = yeni<SpinEdit>("edtSFDBaslangicSay", panel);
    edtSFDBitisSay = yeni<SpinEdit>("edtSFDBitisSay", panel);
    // Both numbers range from 1 to the largest 32-bit value and start at 1.
    for (SpinEdit *sayi : {edtSFDBaslangicSay, edtSFDBitisSay}) {
        sayi->setRange(1, std::numeric_limits<qint32>::max());
        sayi->setValue(1);
    }
    edtSFDTarih = yeni<DateEdit>("edtSFDTarih", panel);
    edtSFDNot = yeni<TextEdit>("edtSFDNot", panel);
    btnKaydetSFD = new QCommandLinkButton(
        QStringLiteral("Kaydet"), QStringLiteral("Servis Form Defterinin\nKaydedilmesini Sağlar"), panel);
    btnKaydetSFD->setObjectName(QStringLiteral("btnKaydetSFD"));

    auto *layout = new QGridLayout(panel);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);
    satirEkle(layout, QStringLiteral("Başlangıç Sayısı"), edtSFDBaslangicSay, 0, 0);
    satirEkle(layout, QStringLiteral("Bitiş Sayısı"), edtSFDBitisSay, 1, 0);
    satirEkle(layout, QStringLiteral("Teslim Tarihi"), edtSFDTarih, 0, 2);
    satirEkle(layout, QStringLiteral("Not"), edtSFDNot, 1, 2);
    // The save button spans both entry rows in grid column 4, centred vertically.
    layout->addWidget(btnKaydetSFD, 0, 4, 2, 1, Qt::AlignVCenter);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 3);

    vSFD = yeni<DataGrid>("vSFD");
    vSFD->setColumns({{QStringLiteral("BAS_SAY"), QStringLiteral("Başlangıç Sayısı")},
                      {QStringLiteral("BIT_SAY"), QStringLiteral("Bitiş Sayısı")},
                      {QStringLiteral("FORM_SAY"), QStringLiteral("Form Sayısı")},
                      {QStringLiteral("TESLIM_TAR"), QStringLiteral("Teslim Tarihi")},
                      {QStringLiteral("BITIS_TAR"), QStringLiteral("Bitiş Tarihi")},
                      {QStringLiteral("ACIKLAMA"), QStringLiteral("Not")}});

    auto *formlar = yeni<QGroupBox>("lvlServisFormlari");
    formlar->setTitle(QStringLiteral("Servis Formları"));
    vSF = yeni<DataGrid>("vSF", formlar);
    // "Sayı" is the form's position in the list, worked out from its key: a cell of the
    // model, so copying and exporting the grid carry it.
    vSF->setColumns({{QStringLiteral("ID"), QStringLiteral("Sayı")},
                     {QStringLiteral("DEFTER_ID"), QStringLiteral("Defter No")},
                     {QStringLiteral("SERVIS_ID"), QStringLiteral("Servis No")},
                     {QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                     {QStringLiteral("SF_NO"), QStringLiteral("Servis Form Numarası")},
                     {QStringLiteral("ACIKLAMA"), QStringLiteral("Not")}});
    // Only the position column gets the right-aligned delegate.
    vSF->view()->setItemDelegateForColumn(0, new SiraDelegate(vSF->view()));
    auto *formDuzeni = new QVBoxLayout(formlar);
    formDuzeni->setContentsMargins(4, 4, 4, 4);
    formDuzeni->addWidget(vSF);

    // Books above, the selected book's forms below, split vertically.
    splSFD = yeni<QSplitter>("splSFD");
    splSFD->setOrientation(Qt::Vertical);
    splSFD->addWidget(vSFD);
    splSFD->addWidget(formlar);

    auto *sayfa = new QVBoxLayout(syfServisFormu);
    sayfa->setContentsMargins(6, 6, 6, 6);
    sayfa->addWidget(panel);
    sayfa->addWidget(splSFD, 1);
}

void TfrmPersonel::anketSayfasiKur()
{
    auto *panel = grup("lytAnket", QStringLiteral("Yeni Anket Cevabı"), syfAnket);
    lytAnket = panel;
    edtAnketSoru = yeni<LookupComboBox>("edtAnketSoru", panel);
    lblPuanSoru = yeni<QLabel>("lblPuanSoru", panel);
    // Shows the chosen question's points; it is reset to "0 Puan" after an answer is saved.
    lblPuanSoru->setText(QStringLiteral("0 Puan"));
    QFont kalin = lblPuanSoru->font();
    kalin.setBold(true);
    lblPuanSoru->setFont(kalin);
    edtAnkAktivite = yeni<LookupComboBox>("edtAnkAktivite", panel);
    edtAnkMusteriKurum = yeni<LookupComboBox>("edtAnkMusteriKurum", panel);
    edtAnkMusteriKisi = yeni<LookupComboBox>("edtAnkMusteriKisi", panel);
    edtAnkCevap = yeni<LookupComboBox>("edtAnkCevap", panel);
    btnKayitAnket = new QCommandLinkButton(QStringLiteral("Kaydet"),
                                           QStringLiteral("Anket Cevabının\nKaydedilmesini Sağlar"), panel);
    btnKayitAnket->setObjectName(QStringLiteral("btnKayitAnket"));

    auto *layout = new QGridLayout(panel);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);
    satirEkle(layout, QStringLiteral("Anket Sorusu"), edtAnketSoru, 0, 0);
    layout->addWidget(lblPuanSoru, 0, 2);
    satirEkle(layout, QStringLiteral("Cevap"), edtAnkCevap, 1, 0);
    satirEkle(layout, QStringLiteral("Aktivite"), edtAnkAktivite, 0, 3);
    satirEkle(layout, QStringLiteral("Kurumsal Müşteri"), edtAnkMusteriKurum, 1, 3);
    satirEkle(layout, QStringLiteral("Müşteri Kişi"), edtAnkMusteriKisi, 2, 3);
    // The save button spans all three entry rows in grid column 5.
    layout->addWidget(btnKayitAnket, 0, 5, 3, 1, Qt::AlignVCenter);
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(4, 2);

    vAnket = yeni<DataGrid>("vAnket");
    vAnket->setColumns({{QStringLiteral("ANKET_SORU_ID"), QStringLiteral("Anket Sorusu")},
                        {QStringLiteral("CEVAP"), QStringLiteral("Cevap")},
                        {QStringLiteral("PUAN"), QStringLiteral("Puan")},
                        {QStringLiteral("OLUSTURMA_TAR"), QStringLiteral("Oluşturma Tarihi")},
                        {QStringLiteral("OLUSTURAN_ID"), QStringLiteral("Anketi Oluşturan Personel")},
                        {QStringLiteral("MUSTERI_ID"), QStringLiteral("Kurumsal Müşteri")},
                        {QStringLiteral("MUSTERI_KISI_ID"), QStringLiteral("Müşteri Kişi")},
                        {QStringLiteral("AKTIVITE_ID"), QStringLiteral("Aktivite")},
                        {QStringLiteral("TARIH"), QStringLiteral("Tarih")}});
    // Captions over columns 0–4 (question, answer, points, creation date, creator) and 5–8
    // (customer, person, activity, date), matching the column list just set.
    bntAnket = new BantBasligi(vAnket,
                               {{QStringLiteral("Anket Personel Bilgileri"), 0, 4},
                                {QStringLiteral("Anket Müşteri Bilgileri"), 5, 8}},
                               syfAnket);
    bntAnket->setObjectName(QStringLiteral("bntAnket"));
    QAbstractItemModel *model = vAnket->model();
    // Spans are tied to row positions, so they are rebuilt whenever the model resets or its data
    // changes.
    connect(model, &QAbstractItemModel::modelReset, this, &TfrmPersonel::anketBirlesikHucreleriKur);
    connect(model, &QAbstractItemModel::dataChanged, this, &TfrmPersonel::anketBirlesikHucreleriKur);

    auto *sayfa = new QVBoxLayout(syfAnket);
    sayfa->setContentsMargins(6, 6, 6, 6);
    sayfa->setSpacing(0);
    sayfa->addWidget(panel);
    sayfa->addSpacing(6);
    sayfa->addWidget(bntAnket);
    sayfa->addWidget(vAnket, 1);
}

void TfrmPersonel::anketBirlesikHucreleriKur()
{
    // Equal neighbouring cells of the customer band are one cell: one survey, one block.
    QTableView *view = vAnket->view();
    // Old spans are cleared first, because a reload can shift the rows under them.
    view->clearSpans();
    const int rows = vAnket->model()->rowCount();
    // Only the customer band's columns 5–8, and only those the model has. Each column is merged
    // independently, so neighbouring columns can have different blocks.
    for (int column = 5; column <= 8 && column < vAnket->model()->columnCount(); ++column) {
        int start = 0;
        // The loop runs one row past the end so the last run is closed. For texts A, A, B: at row
        // 2 the text differs and rows 0–1 become one span; at the end, row 2's run of one gets no
        // span. With no rows, the loop does not run.
        for (int row = 1; row <= rows; ++row) {
            if (row < rows && vAnket->cellText(row, column) == vAnket->cellText(start, column))
                continue;
            if (row - start > 1)
                view->setSpan(start, column, row - start, 1);
            start = row;
        }
    }
}

void TfrmPersonel::veriModulleriniBagla()
{
    // The customer records and the person page offer the staff as stored: a member saved or
    // renamed here is offered at once, whichever road posted the member.
    SetListeTakibi(&DmGenel->qryPersonel, &DmGenel->qryPerMusteriSor);
    btnKaydet->setEnabled(DmGenel->btnPersonelKaydetEnabled());
    // `UniqueConnection` keeps a repeated call from connecting the same signal to the button
    // twice.
    connect(DmGenel, &TDmGenel::btnPersonelKaydetEnabledChanged, btnKaydet, &QPushButton::setEnabled,
            Qt::UniqueConnection);

    alanBagla(edtAdi, "ADI");
    alanBagla(edtSoyadi, "SOYADI");
    alanBagla(edtGSM1, "CEP_TEL");
    alanBagla(edtGSM2, "CEP_TEL2");
    alanBagla(edtDogumTarihi, "DOGUM_TARIHI");
    alanBagla(edtDepartman, "GOREV_ID");
    alanBagla(edtUnvani, "UNVAN_ID");
    alanBagla(edtEmail, "EMAIL");
    alanBagla(edtTCKimlikNo, "TC_KIMLIK_NO");
    alanBagla(edtIseBaslama, "IS_BASLAMA");
    alanBagla(edtIstenAyrilis, "IS_BITIS");
    alanBagla(edtMaas, "MAAS");
    alanBagla(edtMaasArtisOrani, "MAAS_ARTIS_OR");
    alanBagla(edtMaasArtisZamani, "MAAS_ART_ZAMANI");
    alanBagla(edtPuanKotasi, "PUAN_KOTASI");
    alanBagla(edtNot, "ACIKLAMA");
    alanBagla(edtAdresi, "ADRESI");
    // `imgFoto` holds the picture view created in `kayitPaneliKur`; the cast gives it the binding
    // calls.
    alanBagla(static_cast<DbPictureView *>(imgFoto), "FOTO");

    listeBagla(edtDepartman, &DmKod->qryDepartman, {QStringLiteral("AD")});
    listeBagla(edtUnvani, &DmKod->qryUnvan, {QStringLiteral("AD")});
    listeBagla(edtMaasArtisZamani, &DmKod->qryAy, {QStringLiteral("AD")});

    listeBagla(edtAnketSoru, &DmGenel->qryAnketSoru, {QStringLiteral("SORU")});
    // The activity list shows name and date columns; the date is also read back as the answer's
    // date in `btnKayitAnketClick`.
    edtAnkAktivite->setKeyField(QStringLiteral("ID"));
    edtAnkAktivite->setListColumns({{QStringLiteral("AD"), QStringLiteral("Aktivite")},
                                    {QStringLiteral("TARIH"), QStringLiteral("Tarih")}});
    edtAnkAktivite->setListSource(&DmGenel->qryAktivite);
    listeBagla(edtAnkMusteriKurum, &DmGenel->qryMusteri, {QStringLiteral("MUSTERI_AD")});
    // "Müşteri Kişi" offers the persons of the customer chosen beside it, whichever customer
    // the customer view has focused.
    anketKisileri = new DataSet(this);
    anketKisileri->setObjectName(QStringLiteral("anketKisileri"));
    anketKisileri->setConnection(&DmGenel->con);
    anketKisileri->setSql(
        QStringLiteral("SELECT ID, AD_SOYAD FROM KISI WHERE MUSTERI_ID = :MUSTERI_ID ORDER BY AD_SOYAD"));
    listeBagla(edtAnkMusteriKisi, anketKisileri, {QStringLiteral("AD_SOYAD")});
    listeBagla(edtAnkCevap, &DmGenel->qryAnketCevap, {QStringLiteral("AD")});
    connect(edtAnkMusteriKurum, &LookupComboBox::editValueChanged, this,
            &TfrmPersonel::edtAnkMusteriKurumPropertiesChange);

    // Every post of the staff row runs the save button's check.
    DmGenel->qryPersonel.setBeforePost([this] { return personelKaydiTamam(); });
    // The detail pages follow the member on the form however it changes while shown.
    DataSet *personel = &DmGenel->qryPersonel;
    // All four signals lead to `personelDegisti`, which ignores them while the form is hidden and
    // when the saved ID has not changed. Entering an edit of the same member therefore reloads
    // nothing.
    connect(personel, &DataSet::afterScroll, this, &TfrmPersonel::personelDegisti);
    connect(personel, &DataSet::afterPost, this, &TfrmPersonel::personelDegisti);
    connect(personel, &DataSet::afterCancel, this, &TfrmPersonel::personelDegisti);
    connect(personel, &DataSet::stateChanged, this, &TfrmPersonel::personelDegisti);

    vSFD->setDataSource(&DmGenel->dsSFD);
    vSF->setDataSource(&DmGenel->dsSFDHareket);
    // Shows a form's one-based position, found from its ID in `qrySFDHareket`. A null or missing
    // ID shows empty text; the form in row 0 shows "1".
    vSF->setDisplayMapper(QStringLiteral("ID"), [](const QVariant &id) {
        const int row = id.isNull() ? -1 : DmGenel->qrySFDHareket.find(QStringLiteral("ID"), id);
        return row < 0 ? QString() : vSFColumn1GetDisplayText(row);
    });
    // The forms' calls, and how many forms each book has left.
    ServisFormDefteriniBagla(vSFD, &DmGenel->qrySFD, vSF, &DmGenel->qrySFDHareket);
    vAnket->setDataSource(&DmGenel->dsAnket);
    vAnket->setLookupColumn(QStringLiteral("ANKET_SORU_ID"), &DmGenel->qryAnketSoru, QStringLiteral("ID"),
                            QStringLiteral("SORU"));
    vAnket->setLookupColumn(QStringLiteral("CEVAP"), &DmGenel->qryAnketCevap, QStringLiteral("ID"),
                            QStringLiteral("AD"));
    vAnket->setLookupColumn(QStringLiteral("OLUSTURAN_ID"), &DmGenel->qryPersonel, QStringLiteral("ID"),
                            QStringLiteral("AD_SOYAD"));
    vAnket->setLookupColumn(QStringLiteral("MUSTERI_ID"), &DmGenel->qryMusteri, QStringLiteral("ID"),
                            QStringLiteral("MUSTERI_AD"));
    // The person list of the data module holds one customer's persons; the grid shows answers about many.
    kisiAdlari = new DataSet(this);
    kisiAdlari->setObjectName(QStringLiteral("kisiAdlari"));
    kisiAdlari->setConnection(&DmGenel->con);
    // Every person of every customer, for naming the person column. It is opened when the survey
    // page is activated.
    kisiAdlari->setSql(QStringLiteral("SELECT ID, AD_SOYAD FROM KISI"));
    vAnket->setLookupColumn(QStringLiteral("MUSTERI_KISI_ID"), kisiAdlari, QStringLiteral("ID"),
                            QStringLiteral("AD_SOYAD"));
    vAnket->setLookupColumn(QStringLiteral("AKTIVITE_ID"), &DmGenel->qryAktivite, QStringLiteral("ID"),
                            QStringLiteral("AD"));
    // The same behaviour for all three detail grids. The shared context menu is attached only when
    // the main window exists.
    for (DataGrid *grid : {vSFD, vSF, vAnket}) {
        grid->setFitColumnsOnReset(true);
        grid->setIncrementalSearch(true);
        grid->setNavigatorVisible(true);
        grid->navigator()->setTextFormat(QStringLiteral("[RecordIndex] / [RecordCount]"));
        if (frmAna)
            grid->setContextMenu(frmAna->menGenel);
    }
}

// --- The staff record --------------------------------------------------------------

void TfrmPersonel::btnYeniClick()
{
    // Opens the staff list if needed and appends a blank row. The new row's state change reaches
    // `personelDegisti`, which finds no saved ID and reopens the detail lists empty.
    try {
        SetSorguAc(&DmGenel->qryPersonel, false);
        DmGenel->qryPersonel.append();
    } catch (const SqlError &error) {
        SetHataGoster(error);
    }
}

void TfrmPersonel::btnDuzenleClick()
{
    DataSet &personel = DmGenel->qryPersonel;
    // The click has already toggled the button: released means the user leaves the edit, and
    // `cancel` drops whatever was typed.
    if (!btnDuzenle->isChecked()) {
        personel.cancel();
        return;
    }
    try {
        personel.edit();
    } catch (const SqlError &error) {
        // Nothing to edit: the toggle does not stay down.
        btnDuzenle->setChecked(false);
        SetHataGoster(error);
    }
}

bool TfrmPersonel::personelKaydiTamam()
{
    // Reads the editors' texts rather than the row's fields and needs at least one of the two
    // phone numbers. The same check runs again as the before-post hook; it then reads the same
    // editors and passes too, so the message is not shown twice.
    const bool tamam = (dolu(edtGSM1->text()) || dolu(edtGSM2->text())) && dolu(edtAdi->text()) &&
                       dolu(edtSoyadi->text()) && !edtDepartman->text().isEmpty() &&
                       dolu(edtIseBaslama->text()) && !edtMaas->text().isEmpty() &&
                       dolu(edtMaasArtisOrani->text()) && !edtMaasArtisZamani->text().isEmpty() &&
                       !edtPuanKotasi->text().isEmpty();
    if (!tamam)
        SetMesajGoster(PersonelEksikMesaji);
    return tamam;
}

void TfrmPersonel::btnKaydetClick()
{
    DataSet &personel = DmGenel->qryPersonel;
    // Does nothing unless the row is in insert or edit, so a stray click cannot post an unchanged
    // row.
    if (!personel.isEditing())
        return;
    if (!personelKaydiTamam())
        return;
    // A failing identity-number check gives the user its reason through `GetUyariOnayi`; declining
    // stops the save before anything is posted.
    if (const auto tc = GirildiyseDogrula(edtTCKimlikNo->text(), TcKimlikNoDogrula); !tc && !GetUyariOnayi(tc.neden))
        return;
    try {
        personel.post();
    } catch (const PostAborted &) {
        // `PostAborted` is the before-post check saying no, or the user giving up; the check has
        // already shown its own message.
        return; // refused by the check or given up by the user: already said
    } catch (const std::exception &error) {
        // The row keeps its state and what was typed; the user learns the reason.
        SetHataGoster(error, KayitYapilamadi);
        return;
    }
    frmAna->VeyMsg->show(QStringLiteral("Firma Personel Kayıt İşlemi"),
                         Tirnak + edtAdi->text() + QLatin1Char(' ') + edtSoyadi->text() + Tirnak +
                             QStringLiteral(" Kaydedildi"));
    // `setChecked` does not emit `clicked`, so releasing the toggle here does not run
    // `btnDuzenleClick` and does not cancel the row just posted.
    if (btnDuzenle->isChecked())
        btnDuzenle->setChecked(false);
}

void TfrmPersonel::btnIptalClick()
{
    // Drops the pending insert or edit; the toggle is released with `setChecked`, which does not
    // call `btnDuzenleClick` again.
    DmGenel->qryPersonel.cancel();
    if (btnDuzenle->isChecked())
        btnDuzenle->setChecked(false);
}

void TfrmPersonel::btnSilClick()
{
    DataSet &personel = DmGenel->qryPersonel;
    // The checks run in order: an unopened list has nothing to delete, a pending insert is only
    // cancelled, and an empty list has nothing to delete.
    if (!personel.isActive()) {
        SetMesajGoster(SilinecekYok);
        return;
    }
    // A staff member still being entered is not in the database: deleting it is giving it up.
    if (personel.state() == DataSetState::Insert) {
        personel.cancel();
        return;
    }
    if (personel.isEmpty()) {
        SetMesajGoster(SilinecekYok);
        return;
    }
    const qint32 id = personel.fieldByName(QStringLiteral("ID")).asInteger();
    // The staff member's books, survey answers, assets and customers are history
    // the firm keeps (bonuses are counted from them): they hold the record.
    const QString engel = GetSilmeEngeli(
        QStringLiteral("personel"), id,
        {{"SELECT COUNT(*) FROM SF_DEFTERI WHERE PERSONEL_ID = ?", "%1 servis form defteri"},
         {"SELECT COUNT(*) FROM ANKET WHERE PERSONEL_ID = ?", "%1 anket cevabı"},
         {"SELECT COUNT(*) FROM ZIMMET WHERE PERSONEL_ID = ?", "%1 zimmet kaydı"},
         {"SELECT COUNT(*) FROM MUSTERI WHERE MUSTERI_SAHIP_ID = ?", "sorumlusu olduğu %1 müşteri"},
         {"SELECT COUNT(*) FROM SERVIS WHERE PERSONEL_ID = ?", "teknisyeni olduğu %1 servis çağrısı"},
         {"SELECT COUNT(*) FROM SERVIS WHERE ACAN_ID = ?", "açtığı %1 servis çağrısı"}});
    // A non-empty text from `GetSilmeEngeli` names the linked records that block deletion; it is
    // shown and nothing is deleted.
    if (!engel.isEmpty()) {
        SetMesajGoster(engel);
        return;
    }
    // Deletes by the statement head `PersonelSilSql` and the member's ID; the name for the user's
    // question comes from AD_SOYAD.
    frmAna->SetVeyKayitSil(QStringLiteral("Firma Personel"), QStringLiteral("AD_SOYAD"), PersonelSilSql, id,
                           &personel);
    // A member gone is no longer offered to customers and their persons.
    SetListeYenile(&DmGenel->qryPerMusteriSor);
    // The toggle is released only when the row is no longer being edited after the delete.
    if (!personel.isEditing() && btnDuzenle->isChecked())
        btnDuzenle->setChecked(false);
}

void TfrmPersonel::btnFDClick()
{
    // The arrangement is written to the registry only when `customize` returns true.
    if (lytPersonelDuzen->customize(this))
        FormDuzeniniKaydet();
}

void TfrmPersonel::btnCikClick()
{
    // Routed through the overridden `reject`, so the exit button asks the same save question as
    // any other close.
    reject();
}

bool TfrmPersonel::FormCloseQuery()
{
    // Without a data module there is no row to lose, so the form closes.
    if (!DmGenel)
        return true;
    // The save choice runs `btnKaydetClick`, with all its checks and messages, and keeps the form
    // open; the other choices close the form or stay.
    const bool kapanir = GetKayitDegisikligiOnayi(DmGenel->qryPersonel, [this] { btnKaydetClick(); });
    if (kapanir && btnDuzenle->isChecked())
        btnDuzenle->setChecked(false);
    return kapanir;
}

// Every close through `reject`, including Esc handled by `QDialog`, asks `FormCloseQuery` first
// and closes only on its yes.
void TfrmPersonel::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

QVariant TfrmPersonel::kayitliPersonelId() const
{
    DataSet &personel = DmGenel->qryPersonel;
    // An unopened or empty list, or a row still being inserted, has no stored ID, so books and
    // answers cannot be attached to it.
    if (!personel.isActive() || personel.isEmpty() || personel.state() == DataSetState::Insert)
        return {};
    const QVariant id = personel.fieldByName(QStringLiteral("ID")).value();
    // A null field value is returned as a plain invalid `QVariant`, like the other no-ID cases, so
    // callers can compare all of them alike.
    return id.isNull() ? QVariant() : id;
}

void TfrmPersonel::DetaylariYukle()
{
    const QVariant id = kayitliPersonelId();
    // The ID and the loaded marker are recorded before the lists open; `personelDegisti` and
    // `FormShow` compare against them to skip repeat loads.
    m_detayPersonelId = id;
    m_detayYuklendi = true;
    // A member not saved yet has no ID: the lists ask for none and stay empty.
    for (DataSet *detay : {&DmGenel->qrySFD, &DmGenel->qryAnket, &DmGenel->qryZimmet}) {
        detay->close();
        detay->setParam(QStringLiteral("PERSONEL_ID"), id);
        detay->open();
    }
}

void TfrmPersonel::personelDegisti()
{
    // While hidden, `FormShow` does the loading on the next showing; while `FormShow` runs, the
    // refresh's own scroll signals are ignored.
    if (!isVisible() || m_gosteriliyor)
        return;
    const QVariant id = kayitliPersonelId();
    // Reloads only when the saved ID changes. Moving from member 7 to 9 reloads; editing member 7
    // keeps the same ID and does not; starting a new row turns the ID null and empties the lists.
    if (m_detayYuklendi && id.isNull() == m_detayPersonelId.isNull() && id == m_detayPersonelId)
        return;
    try {
        DetaylariYukle();
    } catch (const std::exception &error) {
        SetHataGoster(error, PersonelAcilamadi);
    }
}

void TfrmPersonel::kaydiYenidenOku()
{
    DataSet &personel = DmGenel->qryPersonel;
    // Skipped while editing, so a refresh cannot discard what the user has typed.
    if (!personel.isActive() || personel.isEditing() || personel.isEmpty())
        return;
    // The ID and name are read before the refresh, because after it the row may no longer be there
    // to tell the user which member vanished.
    const QVariant id = personel.fieldByName(QStringLiteral("ID")).value();
    const QString ad = personel.fieldByName(QStringLiteral("AD_SOYAD")).asString();
    personel.refresh();
    // A member whose ID is no longer found after the refresh is reported as deleted by another
    // user.
    if (!id.isNull() && personel.find(QStringLiteral("ID"), id) < 0)
        SetMesajGoster(Tirnak + ad + Tirnak + BaskasiSilmis);
}

void TfrmPersonel::FormShow()
{
    // Shown again: the member as it is stored now, and its pages as they are now.
    m_gosteriliyor = true;
    try {
        kaydiYenidenOku();
        const QVariant id = kayitliPersonelId();
        // Loads when the pages were never loaded, or were marked stale on hide, or belong to
        // another member than the one now current.
        if (!m_detayYuklendi || id.isNull() != m_detayPersonelId.isNull() || id != m_detayPersonelId)
            DetaylariYukle();
    } catch (const std::exception &error) {
        SetHataGoster(error, PersonelAcilamadi);
    }
    m_gosteriliyor = false;
}

void TfrmPersonel::AdvGlowButton2Click()
{
    imgFoto->openWithDialog();
}

void TfrmPersonel::AdvGlowButton3Click()
{
    imgFoto->clear();
}

void TfrmPersonel::SayfaPersonelPageChanging(TabSheet *newPage)
{
    try {
        // Each page opens its own lists the first time it is needed. The person list is filled
        // once for the current customer; after that, the customer editor keeps it up to date.
        if (newPage == syfAnket) {
            SetSorguAc(&DmGenel->qryMusteri, false);
            SetSorguAc(&DmGenel->qryMusteriKisi, false);
            if (!anketKisileri->isActive())
                edtAnkMusteriKurumPropertiesChange();
            SetSorguAc(&DmGenel->qryAktivite, false);
            SetSorguAc(&DmGenel->qryAnketSoru, false);
            SetSorguAc(&DmGenel->qryAnketCevap, false);
            SetSorguAc(kisiAdlari, true);
            // The look-up columns have their texts only now.
            anketBirlesikHucreleriKur();
            vAnket->fitColumns();
        } else if (newPage == syfZimmet) {
            SetSorguAc(&DmKod->qryZimmetTuru, false);
            SetSorguAc(&DmGenel->qryUrunDemirbas, false);
            SetSorguAc(&DmGenel->qryArac, false);
        }
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Liste Açılamadı!"));
    }
}

// --- Service form books --------------------------------------------------------------

QString TfrmPersonel::vSFColumn1GetDisplayText(int row)
{
    return QString::number(row + 1);
}

void TfrmPersonel::btnKaydetSFDClick()
{
    // Both numbers must be present and non-zero, and the date must be filled, before anything is
    // checked against the database.
    if (edtSFDBaslangicSay->text().isEmpty() || !dolu(edtSFDBitisSay->text()) ||
        edtSFDTarih->text().isEmpty() || !edtSFDBaslangicSay->value() || !edtSFDBitisSay->value()) {
        SetMesajGoster(SfdEksikMesaji);
        return;
    }
    DataSet &personel = DmGenel->qryPersonel;
    const QVariant personelId = kayitliPersonelId();
    if (personelId.isNull()) {
        SetMesajGoster(PersonelKayitliDegil);
        return;
    }
    const qint64 baslangic = *edtSFDBaslangicSay->value();
    // 64-bit arithmetic, so even the widest range (1 to the 32-bit maximum) gives a form count
    // without overflow.
    const qint64 bitis = *edtSFDBitisSay->value();
    // A book ending before it starts would be stored with a negative number of forms.
    if (bitis < baslangic) {
        SetMesajGoster(SfdSiraMesaji);
        return;
    }
    // A value refused while building, or a statement the server refuses, is told; nothing is stored.
    if (!GetKayitEkle(
            [&] {
                // The statement is built inside the callback, so `GetKayitEkle` sees a value
                // refused while building the same way it sees one refused by the server; the new
                // row goes to `qrySFD`.
                return SfdEkleSql + SqlTamSayi(personelId) + Virgul + QString::number(baslangic) + Virgul +
                       QString::number(bitis) + Virgul + QString::number(bitis - baslangic + 1) + Virgul +
                       GetSqlDegeri(edtSFDTarih) + Virgul + SqlMetni(edtSFDNot->text()) + QStringLiteral(")");
            },
            &DmGenel->qrySFD, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Servis Form Defteri Kayıt İşlemi"),
                         Tirnak + personel.value(QStringLiteral("AD_SOYAD")).toString() + Tirnak +
                             QStringLiteral(" için Yeni Servis Form Defteri Kaydedildi"));
    // Entry fields are cleared only after a successful save, so a failed save keeps what was
    // typed.
    SetAlanTemizle(lytSFD);
}

// --- Surveys -----------------------------------------------------------------------------

void TfrmPersonel::edtAnketSoruPropertiesCloseUp()
{
    // Looks up the points of the chosen question; a question not found gives empty text, and the
    // label then reads " Puan".
    const QVariant puan =
        listeDegeri(DmGenel->qryAnketSoru, edtAnketSoru->editValue(), QStringLiteral("PUAN"));
    AnketSonPuan = puan.isNull() ? QString() : puan.toString();
    lblPuanSoru->setText(AnketSonPuan + QStringLiteral(" Puan"));
}

void TfrmPersonel::edtAnkMusteriKurumPropertiesChange()
{
    // With no customer text the parameter is null, and `MUSTERI_ID = NULL` matches no rows, so the
    // person list is left empty.
    const QVariant musteri = dolu(edtAnkMusteriKurum->text()) ? edtAnkMusteriKurum->editValue() : QVariant();
    try {
        anketKisileri->close();
        anketKisileri->setParam(QStringLiteral("MUSTERI_ID"), musteri);
        anketKisileri->open();
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Liste Açılamadı!"));
    }
    // A person of another customer never goes with the answer.
    const QVariant kisi = edtAnkMusteriKisi->editValue();
    // A chosen person missing from the new list, or any person when the list failed to open, is
    // cleared from the entry.
    const bool listede =
        !kisi.isNull() && anketKisileri->isActive() && anketKisileri->find(QStringLiteral("ID"), kisi) >= 0;
    if (!listede && !edtAnkMusteriKisi->text().isEmpty())
        edtAnkMusteriKisi->clearEntry();
}

QString TfrmPersonel::AnketPuani(const QVariant &soruPuani, int cevapSirasi)
{
    // A question without points stores the NULL literal.
    if (soruPuani.isNull())
        return Null;
    bool sayi = false;
    // Surrounding spaces are trimmed before conversion: " 5 " reads as 5, while "5a" throws and so
    // stops the insert being built.
    const qint64 puan = soruPuani.toString().trimmed().toLongLong(&sayi);
    if (!sayi)
        throw SqlError(QStringLiteral("Sorunun puanı tam sayı değil: ") + soruPuani.toString());
    // The first answer of the list ("Hayır") costs the staff member the question's points.
    return QString::number(cevapSirasi == 0 ? -puan : puan);
}

void TfrmPersonel::btnKayitAnketClick()
{
    // All five choices must be filled before anything else is checked.
    if (edtAnkMusteriKurum->text().isEmpty() || !dolu(edtAnkMusteriKisi->text()) ||
        edtAnkAktivite->text().isEmpty() || edtAnketSoru->text().isEmpty() || edtAnkCevap->text().isEmpty()) {
        SetMesajGoster(AnketEksikMesaji);
        return;
    }
    DataSet &personel = DmGenel->qryPersonel;
    const QVariant personelId = kayitliPersonelId();
    if (personelId.isNull()) {
        SetMesajGoster(PersonelKayitliDegil);
        return;
    }
    // The stored points come from the question and the answer on every attempt, so a
    // failed save leaves nothing behind that changes the next one.
    const QVariant soruPuani =
        listeDegeri(DmGenel->qryAnketSoru, edtAnketSoru->editValue(), QStringLiteral("PUAN"));
    // The answer's date is the chosen activity's TARIH; an activity without a valid date stores
    // NULL.
    const QDate tarih =
        listeDegeri(DmGenel->qryAktivite, edtAnkAktivite->editValue(), QStringLiteral("TARIH")).toDate();
    // Zero when no user is logged in; zero is then written as NULL rather than as a creator ID.
    const qint32 olusturan =
        FGiris && FGiris->NorvaleKullanici1 ? FGiris->NorvaleKullanici1->KullaniciBilgileri().Id : 0;
    // A value refused while building, or a statement the server refuses, is told; nothing is stored.
    if (!GetKayitEkle(
            [&] {
                // Points are computed inside the callback, so a question with non-integer points
                // fails like a refused statement and nothing is stored.
                const QString puan = AnketPuani(soruPuani, edtAnkCevap->rowOfKey(edtAnkCevap->editValue()));
                return AnketEkleSql + secilenAnahtar(edtAnketSoru) + Virgul + SqlTamSayi(personelId) +
                       Virgul + secilenAnahtar(edtAnkMusteriKurum) + Virgul +
                       secilenAnahtar(edtAnkMusteriKisi) + Virgul + secilenAnahtar(edtAnkAktivite) + Virgul +
                       (tarih.isValid() ? SqlMetni(DateEdit::format(tarih)) : Null) + Virgul +
                       secilenAnahtar(edtAnkCevap) + Virgul + puan + Virgul +
                       (olusturan > 0 ? QString::number(olusturan) : Null) + QStringLiteral(")");
            },
            &DmGenel->qryAnket, KayitYapilamadi))
        return;
    frmAna->VeyMsg->show(QStringLiteral("Anket Kayıt İşlemi"),
                         Tirnak + personel.value(QStringLiteral("AD_SOYAD")).toString() + Tirnak +
                             QStringLiteral(" için Yeni Anket Bilgisi  Kaydedildi"));
    // Customer, person and activity stay for the next question of the same survey.
    edtAnketSoru->clearEntry();
    edtAnkCevap->clearEntry();
    lblPuanSoru->setText(QStringLiteral("0 Puan"));
}

// --- Arrangement of the record ---------------------------------------------------------

void TfrmPersonel::FormDuzeniniYukle()
{
    // Without a logged-in user nothing is read and the flag stays unset, so the next showing tries
    // again.
    if (!FGiris || !FGiris->NorvaleKullanici1->Giris())
        return;
    m_duzenYuklendi = true;
    // The per-user key comes from the customer form's `FormDuzeniAnahtari`; this form keeps its
    // own value name, `FormDuzeniDegeri`, under that key.
    const QString anahtar =
        TfrmMusteri::FormDuzeniAnahtari(FGiris->NorvaleKullanici1->KullaniciBilgileri().KullaniciAdi);
    const QString metin = RegistryOku(RegistryRoot::CurrentUser, anahtar, FormDuzeniDegeri, QString());
    // A missing text, or one `restore` rejects, falls back to the default arrangement.
    if (metin.isEmpty() || !lytPersonelDuzen->restore(metin))
        lytPersonelDuzen->setArrangement(lytPersonelDuzen->defaultArrangement());
}

void TfrmPersonel::FormDuzeniniKaydet()
{
    if (!FGiris || !FGiris->NorvaleKullanici1->Giris())
        return;
    const QString anahtar =
        TfrmMusteri::FormDuzeniAnahtari(FGiris->NorvaleKullanici1->KullaniciBilgileri().KullaniciAdi);
    try {
        // A registry failure is shown to the user rather than thrown out of the customize action.
        RegistryYaz(RegistryRoot::CurrentUser, anahtar, FormDuzeniDegeri, lytPersonelDuzen->text());
    } catch (const RegistryError &error) {
        SetMesajGoster(QStringLiteral("Form düzeni saklanamadı: ") + error.message());
    }
}

void TfrmPersonel::keyPressEvent(QKeyEvent *event)
{
    // Enter finishes an entry; it never presses one of the form's save buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Consumed before `QDialog` sees it, whose handling of Enter would otherwise press an
        // auto-default button; Esc still passes through to `reject`.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmPersonel::showEvent(QShowEvent *event)
{
    // The arrangement is loaded once, before the first showing lays the form out.
    if (!m_duzenYuklendi)
        FormDuzeniniYukle();
    QDialog::showEvent(event);
    // Only a show the application asks for reloads the data; a spontaneous show, one that comes
    // from the window system, does not.
    if (!event->spontaneous() && DmGenel)
        FormShow();
}

void TfrmPersonel::hideEvent(QHideEvent *event)
{
    // A hide the application asks for marks the pages stale, so the next `FormShow` reloads them
    // even for the same member.
    QDialog::hideEvent(event);
    // The next showing reads the pages again: another desktop may add to them meanwhile.
    if (!event->spontaneous())
        m_detayYuklendi = false;
}
