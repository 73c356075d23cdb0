#include "ufrmGenel.h"

#include "app/uAna.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "common/uTamEkran.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"

#include <QFile>
#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

TIlkKullanimdaPencere<TfrmGenel> frmGenel;

const QString TfrmGenel::KisiEkleSql =
    QStringLiteral("INSERT INTO KISI(MUSTERI_ID, \r\nADI, SOYADI, DOGUM_TARIHI, MUSTERI_SAHIP_ID, "
                   "\r\nIRTIBAT_GOREVLISI, UNVAN_ID, "
                   "GOREVI, TEL,DAHILI, CEP_TEL,CEP_TEL2, FAKS,\r\nADRESI, EMAIL,EMAIL2,\r\nYETKILIDIR, "
                   "ACIKLAMA,FOTO)VALUES (");

namespace {

TabSheet *sheet(PageControl *pages, const QString &name, const QString &caption)
{
    auto *page = new TabSheet(pages);
    page->setObjectName(name);
    page->setCaption(caption);
    pages->addSheet(page);
    return page;
}

template <typename T> T *named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint,
                    QStyle::StandardPixmap icon)
{
    auto *b = named<QPushButton>(parent, name);
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}

QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The width a line edit needs to show `sample` whole: the text plus the frame and
// margins the edit itself adds around its text.
int metinGenisligi(const QLineEdit *edit, const QString &sample)
{
    const QFontMetrics fm = edit->fontMetrics();
    const int kenarlar = edit->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    return fm.horizontalAdvance(sample) + kenarlar + fm.horizontalAdvance(QLatin1Char(' '));
}

QString trimmed(const QLineEdit *edit)
{
    return edit->text().trimmed();
}

// A key pasted into the statement; a missing one fails the insert rather than store a stray row.
QString anahtar(const QVariant &key)
{
    const QString text = SqlTamSayi(key);
    if (text == QLatin1String("Null"))
        throw SqlError(QStringLiteral("Anahtar değeri yok."));
    return text;
}

} // namespace

TfrmGenel::TfrmGenel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGenel"));
    Sayfa = new PageControl(this);
    Sayfa->setObjectName(QStringLiteral("Sayfa"));
    syfPirim = sheet(Sayfa, QStringLiteral("syfPirim"), QStringLiteral("Örnek Pirim Hesaplama"));
    syfArac = sheet(Sayfa, QStringLiteral("syfArac"), QStringLiteral("Araç Kayıt"));
    syfAracBakim = sheet(Sayfa, QStringLiteral("syfAracBakim"), QStringLiteral("Araç Bakım Kayıt"));
    syfMusteriBul = sheet(Sayfa, QStringLiteral("syfMusteriBul"), QStringLiteral("Müşteri Bul"));
    syfPersonelKayit = sheet(Sayfa, QStringLiteral("syfPersonelKayit"), QStringLiteral("Firma Kişi Kayıt"));

    lytArac = new QWidget(syfArac);
    lytArac->setObjectName(QStringLiteral("lytArac"));
    lytAracBakim = new QWidget(syfAracBakim);
    lytAracBakim->setObjectName(QStringLiteral("lytAracBakim"));

    pirimKur();
    musteriBulKur();
    personelKayitKur();
    aracKur();
    aracBakimKur();
    GirisSinirlariniUygula();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sayfa);
    // A page switched while the form is open ("Seç ve Çık" to the person page) gets room too.
    // It still shows one page, without tabs (the caption stays the one it was shown with).
    connect(Sayfa, &PageControl::activeSheetChanged, this, [this] {
        if (!isVisible())
            return;
        Sayfa->setTabsVisible(false);
        sayfayaGoreBoyutla(false);
        ekrandaTut();
    });
    frmGenel = this;
}

TfrmGenel::~TfrmGenel()
{
    // The shared data sets outlive the form: their checks must not reach its editors.
    if (DmGenel) {
        DmGenel->qryArac.setBeforePost({});
        DmGenel->qryAracBakim.setBeforePost({});
    }
    // Views that outlive the form must not reach it through the global.
    if (frmGenel == this)
        frmGenel = nullptr;
}

void TfrmGenel::GirisSinirlariniUygula()
{
    // The person entry feeds the KISI insert: each editor takes only what its column stores.
    const QString kisi = QStringLiteral("KISI");
    const QList<QPair<QWidget *, const char *>> alanlar = {
        {edtAdi, "ADI"},       {edtSoyadi, "SOYADI"}, {edtGorevi, "GOREVI"}, {edtTlf, "TEL"},
        {edtDahili, "DAHILI"}, {edtGsm, "CEP_TEL"},   {edtGsm2, "CEP_TEL2"}, {edtFax, "FAKS"},
        {edtEMail, "EMAIL"},   {edtEMail2, "EMAIL2"}, {edtAdresi, "ADRESI"}, {edtAciklama, "ACIKLAMA"},
    };
    for (const auto &[editor, column] : alanlar)
        SetAlanSiniri(editor, kisi, QLatin1String(column));
}

void TfrmGenel::musteriBulKur()
{
    edtBulMusteri = named<ButtonEdit>(syfMusteriBul, "edtBulMusteri");
    edtBulMusteri->addButton(QStringLiteral("Sil"), QIcon(), Qt::AlignLeft);
    edtBulMusteri->addButton(QStringLiteral("Ara"));
    edtBulMusteri->addButton(QStringLiteral("Ekle"));
    edtBulMusteri->setDefaultButton(1);

    tvMusteri = named<DataTree>(syfMusteriBul, "tvMusteri");
    tvMusteri->setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("MUSTERI_AD"));
    tvMusteri->setSorted(true);
    tvMusteri->view()->setHeaderHidden(true);
    tvMusteri->view()->viewport()->installEventFilter(this);
    if (DmGenel)
        tvMusteri->setDataSource(&DmGenel->dsMusteri);

    AdvGlowButton1 = button(syfMusteriBul, "AdvGlowButton1", QStringLiteral("Seç ve Çık"),
                            QStringLiteral("Seç ve Çık"), QStyle::SP_DialogApplyButton);
    AdvGlowButton1->setAutoDefault(false);
    AdvGlowButton2 = button(syfMusteriBul, "AdvGlowButton2", QStringLiteral("Çıkış"), QStringLiteral("Çıkış"),
                            QStyle::SP_DialogCloseButton);
    AdvGlowButton2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AdvGlowButton1);
    buttons->addWidget(AdvGlowButton2);
    auto *find = new QVBoxLayout(syfMusteriBul);
    find->addWidget(edtBulMusteri);
    find->addWidget(tvMusteri, 1);
    find->addLayout(buttons);

    connect(edtBulMusteri, &QLineEdit::textChanged, this, &TfrmGenel::edtBulMusteriPropertiesChange);
    connect(edtBulMusteri, &ButtonEdit::buttonClicked, this, &TfrmGenel::edtBulMusteriPropertiesButtonClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmGenel::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmGenel::btnCikisClick);
}

void TfrmGenel::personelKayitKur()
{
    lblMusteri = named<QLabel>(syfPersonelKayit, "lblMusteri");
    lblMusteri->setText(QStringLiteral("..."));
    lblMusteri->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont bold = lblMusteri->font();
    bold.setBold(true);
    lblMusteri->setFont(bold);

    btnKayit = button(syfPersonelKayit, "btnKayit", QStringLiteral("Kaydet"),
                      QStringLiteral("Personel Kayıt"), QStyle::SP_DialogSaveButton);
    BtnTem = button(syfPersonelKayit, "BtnTem", QStringLiteral("Temizle"),
                    QStringLiteral("Yeni Kayıt/Alanları Temizle"), QStyle::SP_FileIcon);
    btnCikis = button(syfPersonelKayit, "btnCikis", QStringLiteral("Çıkış"), QStringLiteral("Çıkış"),
                      QStyle::SP_DialogCloseButton);
    for (QPushButton *b : {btnKayit, BtnTem, btnCikis})
        b->setAutoDefault(false);

    lytPersonelKayit = named<QWidget>(syfPersonelKayit, "lytPersonelKayit");
    QWidget *p = lytPersonelKayit;
    edtAdi = named<TextEdit>(p, "edtAdi");
    edtSoyadi = named<TextEdit>(p, "edtSoyadi");
    edtDogumTarihi = named<DateEdit>(p, "edtDogumTarihi");
    edtGsm = named<TextEdit>(p, "edtGsm");
    edtGsm2 = named<TextEdit>(p, "edtGsm2");
    edtEMail = named<TextEdit>(p, "edtEMail");
    edtEMail2 = named<TextEdit>(p, "edtEMail2");
    edtFax = named<TextEdit>(p, "edtFax");
    edtTlf = named<TextEdit>(p, "edtTlf");
    edtDahili = named<CurrencyEdit>(p, "edtDahili");
    edtDahili->setDecimals(0);
    edtDahili->setGrouping(false);
    edtDahili->setMaxLength(6);
    lcDepartman = named<LookupComboBox>(p, "lcDepartman");
    lcMusteriSorumlusu = named<LookupComboBox>(p, "lcMusteriSorumlusu");
    edtGorevi = named<TextEdit>(p, "edtGorevi");
    lcUnvani = named<LookupComboBox>(p, "lcUnvani");
    cbYetkili = named<CheckBox>(p, "cbYetkili");
    cbYetkili->setText(QStringLiteral("Firma Yetkilisi"));
    cbIrtibatGorevlisi = named<CheckBox>(p, "cbIrtibatGorevlisi");
    cbIrtibatGorevlisi->setText(QStringLiteral("İrtibat Görevlisi"));
    rgbCinsiyet = named<RadioGroup>(p, "rgbCinsiyet");
    rgbCinsiyet->setTitle(QStringLiteral("Cinsiyeti"));
    rgbCinsiyet->setItems({QStringLiteral("Bay"), QStringLiteral("Bayan")});
    rgbCinsiyet->setColumns(2);
    edtAdresi = named<MemoEdit>(p, "edtAdresi");
    edtAciklama = named<MemoEdit>(p, "edtAciklama");
    for (MemoEdit *memo : {edtAdresi, edtAciklama})
        memo->setTabChangesFocus(true);

    imgFoto = named<PictureView>(p, "imgFoto");
    imgFoto->setAutoFillBackground(true);
    QPalette zemin = imgFoto->palette();
    zemin.setColor(QPalette::Window, QColor(242, 248, 255));
    imgFoto->setPalette(zemin);
    btnFotoEkle =
        button(p, "btnFotoEkle", QString(), QStringLiteral("Fotoğraf Ekle"), QStyle::SP_DialogOpenButton);
    btnFotoSil = button(p, "btnFotoSil", QString(), QStringLiteral("Fotoğraf Sil"), QStyle::SP_TrashIcon);
    for (QPushButton *b : {btnFotoEkle, btnFotoSil})
        b->setAutoDefault(false);

    if (DmKod) {
        lcDepartman->setListSource(&DmKod->qryDepartman);
        lcUnvani->setListSource(&DmKod->qryUnvan);
    }
    if (DmGenel)
        lcMusteriSorumlusu->setListSource(&DmGenel->qryPerMusteriSor);
    lcDepartman->setListColumns({{QStringLiteral("AD"), QStringLiteral("Departman")}});
    lcMusteriSorumlusu->setListColumns({{QStringLiteral("AD_SOYAD"), QStringLiteral("Adı Soyadı")}});
    lcUnvani->setListColumns({{QStringLiteral("AD"), QStringLiteral("Ünvanı/Pozisyonu")}});

    // Two columns of captioned editors, the photo beside them, the two memos across the
    // bottom. Every editor stays a direct child of lytPersonelKayit (SetAlanTemizle);
    // only the layouts nest. No column stretch: a stretched column may be squeezed below
    // its editors' size hints, while their expanding policy shares out spare room as well.
    auto *grid = new QGridLayout;
    grid->setColumnMinimumWidth(2, 12);
    const QList<QPair<QString, QWidget *>> sol = {
        {QStringLiteral("Adı"), edtAdi},
        {QStringLiteral("Soyadı"), edtSoyadi},
        {QStringLiteral("Doğum Tarihi"), edtDogumTarihi},
        {QStringLiteral("GSM 1"), edtGsm},
        {QStringLiteral("GSM 2"), edtGsm2},
        {QStringLiteral("E-Mail 1"), edtEMail},
        {QStringLiteral("E-Mail 2"), edtEMail2},
        {QStringLiteral("Fax"), edtFax},
    };
    int row = 0;
    for (const auto &[text, editor] : sol) {
        grid->addWidget(caption(p, text, editor), row, 0);
        grid->addWidget(editor, row, 1);
        ++row;
    }
    // Six digits of an extension must show whole, whatever the font.
    edtDahili->setFixedWidth(metinGenisligi(edtDahili, QStringLiteral("000000")));
    // The work phone shares its row with the extension; it keeps room for a whole number.
    edtTlf->setMinimumWidth(metinGenisligi(edtTlf, QStringLiteral("0 (232) 472 10 10")));
    auto *telefon = new QHBoxLayout;
    telefon->addWidget(edtTlf, 1);
    telefon->addWidget(caption(p, QStringLiteral(" Dahili"), edtDahili));
    telefon->addWidget(edtDahili);
    grid->addWidget(caption(p, QStringLiteral("İş Telefonu"), edtTlf), row, 0);
    grid->addLayout(telefon, row, 1);

    // The group stays a heading over its editors: a group box would take them out of
    // the panel that SetAlanTemizle clears.
    auto *grup = new QLabel(QStringLiteral("Personel Bilgileri"), p);
    grup->setFont(bold);
    auto *cizgi = new QFrame(p);
    cizgi->setFrameShape(QFrame::HLine);
    cizgi->setFrameShadow(QFrame::Sunken);
    grid->addWidget(grup, 0, 3, 1, 2);
    grid->addWidget(cizgi, 1, 3, 1, 2, Qt::AlignVCenter);
    const QList<QPair<QString, QWidget *>> sag = {
        {QStringLiteral("Departmanı"), lcDepartman},
        {QStringLiteral("Müşteri Sorumlusu"), lcMusteriSorumlusu},
        {QStringLiteral("Görevi"), edtGorevi},
        {QStringLiteral("Pozisyonu"), lcUnvani},
    };
    row = 2;
    for (const auto &[text, editor] : sag) {
        grid->addWidget(caption(p, text, editor), row, 3);
        grid->addWidget(editor, row, 4);
        ++row;
    }
    grid->addWidget(cbYetkili, row++, 4);
    grid->addWidget(cbIrtibatGorevlisi, row++, 4);
    // One row of its own, beside "İş Telefonu": nothing below may reach into it.
    grid->addWidget(rgbCinsiyet, 8, 3, 1, 2);

    auto *alt = new QGridLayout;
    alt->addWidget(caption(p, QStringLiteral("  Adresi"), edtAdresi), 0, 0, Qt::AlignTop);
    alt->addWidget(edtAdresi, 0, 1);
    alt->addWidget(caption(p, QStringLiteral("  Not"), edtAciklama), 1, 0, Qt::AlignTop);
    alt->addWidget(edtAciklama, 1, 1);
    alt->setColumnStretch(1, 1);
    for (MemoEdit *memo : {edtAdresi, edtAciklama})
        memo->setMinimumHeight(3 * memo->fontMetrics().lineSpacing() + 2 * memo->frameWidth() + 8);

    // The photo, offered as its tab beside the entries: the insert stores it in FOTO.
    tabFoto = named<QTabBar>(p, "tabFoto");
    tabFoto->addTab(QStringLiteral("Fotoğraf"));
    tabFoto->setDrawBase(true);
    tabFoto->setFocusPolicy(Qt::NoFocus);
    imgFoto->setMinimumSize(150, 180);
    imgFoto->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *fotoDugmeleri = new QHBoxLayout;
    fotoDugmeleri->addWidget(btnFotoEkle);
    fotoDugmeleri->addWidget(btnFotoSil);
    fotoDugmeleri->addStretch();
    auto *foto = new QVBoxLayout;
    foto->setSpacing(0);
    foto->addWidget(tabFoto);
    foto->addWidget(imgFoto, 1);
    foto->addSpacing(4);
    foto->addLayout(fotoDugmeleri);

    auto *ustKisim = new QHBoxLayout;
    ustKisim->addLayout(grid, 1);
    ustKisim->addSpacing(12);
    ustKisim->addLayout(foto);
    auto *kayit = new QVBoxLayout(lytPersonelKayit);
    kayit->addLayout(ustKisim);
    kayit->addLayout(alt, 1);

    auto *ust = new QHBoxLayout;
    ust->addWidget(lblMusteri, 1);
    ust->addWidget(btnKayit);
    ust->addWidget(BtnTem);
    ust->addWidget(btnCikis);
    auto *sayfa = new QVBoxLayout(syfPersonelKayit);
    sayfa->addLayout(ust);
    sayfa->addWidget(lytPersonelKayit, 1);

    edtDogumTarihi->lineEdit()->installEventFilter(this);
    lcDepartman->installEventFilter(this);
    lcUnvani->installEventFilter(this);

    connect(btnKayit, &QPushButton::clicked, this, &TfrmGenel::btnKayitClick);
    connect(BtnTem, &QPushButton::clicked, this, &TfrmGenel::BtnTemClick);
    connect(btnCikis, &QPushButton::clicked, this, &TfrmGenel::btnCikisClick);
    connect(btnFotoEkle, &QPushButton::clicked, this, &TfrmGenel::btnFotoEkleClick);
    connect(btnFotoSil, &QPushButton::clicked, this, &TfrmGenel::btnFotoSilClick);
    connect(imgFoto, &PictureView::doubleClicked, this, &TfrmGenel::imgFotoDblClick);
}

void TfrmGenel::showEvent(QShowEvent *event)
{
    Sayfa->setTabsVisible(false);
    if (TabSheet *active = Sayfa->activeSheet())
        setWindowTitle(active->caption());
    sayfayaGoreBoyutla(true);
    if (!event->spontaneous() && Sayfa->activeSheet() == syfMusteriBul) {
        DataSet &musteri = DmGenel->qryMusteri;
        m_musteriBulAcik = true;
        m_musteriSecildi = false;
        m_musteriOnceki = musteri.isActive() && !musteri.isEmpty() && musteri.state() != DataSetState::Insert
                              ? musteri.fieldByName(QStringLiteral("ID")).value()
                              : QVariant();
        // The page is opened to search: what is typed goes into the find box.
        edtBulMusteri->setFocus();
    }
    QDialog::showEvent(event);
}

void TfrmGenel::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Every road to the find page (the customer view, the customer-required prompt, the
    // "Kişi" command) ends here, also when "Seç ve Çık" went on to the person page.
    if (event->spontaneous() || !m_musteriBulAcik)
        return;
    m_musteriBulAcik = false;
    musteriBulKapandi(m_musteriSecildi ? QVariant() : m_musteriOnceki);
}

void TfrmGenel::musteriBulKapandi(const QVariant &gosterilecekId)
{
    // The find box filters the shared customer list; the views show every customer
    // again, and the next search starts from an empty box.
    {
        const QSignalBlocker sessiz(edtBulMusteri);
        edtBulMusteri->clear();
    }
    if (!DmGenel)
        return;
    DataSet &musteri = DmGenel->qryMusteri;
    if (!musteri.isActive())
        return;
    try {
        // The customer chosen stays current; given up, the one shown before comes back.
        QVariant id = gosterilecekId;
        if (!id.isValid() && !musteri.isEmpty())
            id = musteri.fieldByName(QStringLiteral("ID")).value();
        musteri.setFiltered(false);
        if (id.isValid() && !id.isNull() && musteri.state() != DataSetState::Insert)
            musteri.locate(QStringLiteral("ID"), id);
    } catch (const PostAborted &) {
        // A record the check refused stays as typed; its check has spoken.
    } catch (const std::exception &error) {
        SetHataGoster(error);
    }
}

void TfrmGenel::sayfayaGoreBoyutla(bool kucult)
{
    TabSheet *active = Sayfa->activeSheet();
    if (!active || !layout())
        return;
    // The page control sizes itself for the pages whose tab shows, and this form hides
    // them all; what surrounds a page (frame, tab bar) is what its minimum adds to the
    // largest page minimum.
    QSize enBuyuk(0, 0);
    for (TabSheet *sheet : Sayfa->sheets())
        enBuyuk = enBuyuk.expandedTo(sheet->minimumSizeHint());
    const QSize cevre = (Sayfa->minimumSizeHint() - enBuyuk).expandedTo(QSize(0, 0));
    const QMargins kenar = layout()->contentsMargins();
    const QSize hedef = active->sizeHint().expandedTo(active->minimumSizeHint()) + cevre
                        + QSize(kenar.left() + kenar.right(), kenar.top() + kenar.bottom());
    resize((kucult ? hedef : size().expandedTo(hedef)).expandedTo(minimumSizeHint()));
}

void TfrmGenel::ekrandaTut()
{
    // A form grown while open stays whole on the screen.
    if (screen()) {
        const QRect alan = screen()->availableGeometry();
        QRect cerceve = frameGeometry();
        cerceve.moveBottom(qMin(cerceve.bottom(), alan.bottom()));
        cerceve.moveRight(qMin(cerceve.right(), alan.right()));
        cerceve.moveTop(qMax(cerceve.top(), alan.top()));
        cerceve.moveLeft(qMax(cerceve.left(), alan.left()));
        move(cerceve.topLeft());
    }
}

bool TfrmGenel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtDogumTarihi->lineEdit() && event->type() == QEvent::FocusIn) {
        // Entering the date opens the calendar; coming back from the calendar itself does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
            edtDogumTarihi->showCalendar();
    } else if ((watched == lcDepartman || watched == lcUnvani) &&
               (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        // Every way of dropping the list down starts with a press on the box.
        if (watched == lcDepartman)
            lcDepartmanPropertiesInitPopup();
        else
            lcUnvaniPropertiesInitPopup();
    } else if (watched == tvMusteri->view()->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = tvMusteri->view()->indexAt(help->pos());
        if (index.isValid())
            QToolTip::showText(help->globalPos(), index.data().toString(), tvMusteri->view());
        else
            QToolTip::hideText();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmGenel::btnCikisClick()
{
    close();
}

void TfrmGenel::BtnTemClick()
{
    SetAlanTemizle(lytPersonelKayit);
}

void TfrmGenel::lcDepartmanPropertiesInitPopup()
{
    SetSorguAc(&DmKod->qryDepartman, false);
}

void TfrmGenel::lcUnvaniPropertiesInitPopup()
{
    SetSorguAc(&DmKod->qryUnvan, false);
}

void TfrmGenel::btnFotoEkleClick()
{
    // An unreadable file leaves the picture as it was, without a message.
    imgFoto->openWithDialog();
}

void TfrmGenel::btnFotoSilClick()
{
    imgFoto->clear();
}

void TfrmGenel::imgFotoDblClick()
{
    SetTamEkranGoster(imgFoto);
}

void TfrmGenel::edtBulMusteriPropertiesChange()
{
    frmAna->SetVeyFilitrele(edtBulMusteri, &DmGenel->qryMusteri, tvMusteri->view(),
                            QStringLiteral("MUSTERI_AD"));
}

void TfrmGenel::edtBulMusteriPropertiesButtonClick(int aButtonIndex)
{
    // Clearing a typed text filters again through the change handler, which opens the
    // tree: opening every node a second time would only cost the wait once more.
    if (aButtonIndex == 0 && !edtBulMusteri->text().isEmpty()) {
        edtBulMusteri->clear();
        return;
    }
    frmAna->SetVeyButtonEditIslet(aButtonIndex, edtBulMusteri, &DmGenel->qryMusteri, tvMusteri->view(),
                                  QStringLiteral("MUSTERI_AD"));
}

void TfrmGenel::AdvGlowButton1Click()
{
    m_musteriSecildi = true;
    switch (AktifMusteriBul) {
    case mbKisi: {
        DataSet &musteri = DmGenel->qryMusteri;
        const int row = tvMusteri->currentDataSetRow();
        // Without a chosen customer there is nobody to add a person to: the page stays.
        if (row < 0 || !musteri.isActive())
            return;
        const QVariant id = musteri.valueAt(row, musteri.fieldIndex(QStringLiteral("ID")));
        musteri.locate(QStringLiteral("ID"), id);
        SetSayfaGoster(syfPersonelKayit);
        break;
    }
    case mbAdres:
    case mbBanka:
    case mbMusteri:
        close();
        break;
    case mbBilinmiyor:
        break;
    }
}

QString TfrmGenel::kisiEkleSql() const
{
    DataSet &musteri = DmGenel->qryMusteri;
    if (!musteri.isActive() || musteri.isEmpty())
        throw SqlError(QStringLiteral("Müşteri seçilmedi."));
    const QString unvan =
        lcUnvani->text().trimmed().isEmpty() ? QStringLiteral("0") : anahtar(lcUnvani->editValue());
    const QStringList degerler = {
        anahtar(musteri.value(QStringLiteral("ID"))),
        SqlMetni(trimmed(edtAdi)),
        SqlMetni(trimmed(edtSoyadi)),
        GetSqlDegeri(edtDogumTarihi),
        anahtar(lcMusteriSorumlusu->editValue()),
        GetSqlDegeri(cbIrtibatGorevlisi),
        unvan,
        SqlMetni(trimmed(edtGorevi)),
        SqlMetni(trimmed(edtTlf)),
        GetSqlDegeri(edtDahili),
        SqlMetni(trimmed(edtGsm)),
        SqlMetni(trimmed(edtGsm2)),
        SqlMetni(trimmed(edtFax)),
        SqlMetni(edtAdresi->text().trimmed()),
        SqlMetni(trimmed(edtEMail)),
        SqlMetni(trimmed(edtEMail2)),
        GetSqlDegeri(cbYetkili),
        SqlMetni(edtAciklama->text().trimmed()),
    };
    return KisiEkleSql + degerler.join(QLatin1Char(',')) + QStringLiteral(",:FOTO)");
}

void TfrmGenel::btnKayitClick()
{
    const bool eksik = trimmed(edtAdi).isEmpty() || trimmed(edtSoyadi).isEmpty() ||
                       trimmed(edtTlf).isEmpty() || lcMusteriSorumlusu->text().trimmed().isEmpty() ||
                       (trimmed(edtGsm).isEmpty() && trimmed(edtGsm2).isEmpty()) ||
                       (trimmed(edtEMail).isEmpty() && trimmed(edtEMail2).isEmpty());
    if (eksik) {
        SetMesajGoster(QStringLiteral("Müşteri Kişi Adı, Soyadı, İş Telefonu\r\n"
                                      "En Az Bir GSM Telefonu, En Az Bir E-Mail Adresi\r\n"
                                      "ve Müşteri Sorumlusu Alanları Dolu Olmalıdır."));
        return;
    }
    SqlExecutor &sql = DmGenel->sqlCalistir;
    try {
        sql.setSql(kisiEkleSql());
        QVariant foto;
        if (!imgFoto->isEmpty()) {
            // The file as chosen, byte for byte: the picture is not encoded again.
            QFile dosya(imgFoto->fileName());
            if (!dosya.open(QIODevice::ReadOnly))
                throw SqlError(QStringLiteral("Fotoğraf dosyası okunamadı: %1").arg(imgFoto->fileName()));
            foto = dosya.readAll();
        }
        sql.setParam(QStringLiteral("FOTO"), foto);
        if (sql.execute() <= 0)
            return;
    } catch (const std::exception &error) {
        // Nothing was stored: the entries stay, and the user learns why.
        SetHataGoster(error, QStringLiteral("Kayıt İşlemi Yapılamadı!"));
        return;
    }
    const QString tirnak = QStringLiteral("\"");
    frmAna->VeyMsg->show(QStringLiteral("Kişi Kayıt İşlemi"), tirnak + edtAdi->text() + QLatin1Char(' ') +
                                                                  edtSoyadi->text() + tirnak +
                                                                  QStringLiteral(" Kaydedildi"));
    SetAlanTemizle(lytPersonelKayit);
    // The person is stored: a list that cannot be re-read now does not make the save a failure.
    try {
        SetSorguAc(&DmGenel->qryMusteriKisi, true);
    } catch (const std::exception &error) {
        SetHataGoster(error);
    }
}
