#include "ufrmGenel.h"

#include "controls/widgets/Editors.h"
#include "controls/widgets/PageControl.h"

#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

TfrmGenel *frmGenel = nullptr;

namespace {

TabSheet *sheet(PageControl *pages, const QString &name, const QString &caption)
{
    auto *page = new TabSheet(pages);
    page->setObjectName(name);
    page->setCaption(caption);
    pages->addSheet(page);
    return page;
}

} // namespace

TfrmGenel::TfrmGenel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGenel"));
    Sayfa = new PageControl(this);
    Sayfa->setObjectName(QStringLiteral("Sayfa"));
    syfPirim = sheet(Sayfa, QStringLiteral("syfPirim"), QStringLiteral("Personel Pirim Hesaplama"));
    syfArac = sheet(Sayfa, QStringLiteral("syfArac"), QStringLiteral("Araç Listesi"));
    syfAracBakim = sheet(Sayfa, QStringLiteral("syfAracBakim"), QStringLiteral("Araç Bakım Listesi"));
    syfMusteriBul = sheet(Sayfa, QStringLiteral("syfMusteriBul"), QStringLiteral("Müşteri Bul"));
    syfPersonelKayit = sheet(Sayfa, QStringLiteral("syfPersonelKayit"), QStringLiteral("Kişi Kayıt"));

    lytArac = new QWidget(syfArac);
    lytArac->setObjectName(QStringLiteral("lytArac"));
    lytAracBakim = new QWidget(syfAracBakim);
    lytAracBakim->setObjectName(QStringLiteral("lytAracBakim"));

    edtBulMusteri = new ButtonEdit(syfMusteriBul);
    edtBulMusteri->setObjectName(QStringLiteral("edtBulMusteri"));
    edtBulMusteri->addButton(QStringLiteral("Sil"), QIcon(), Qt::AlignLeft);
    edtBulMusteri->addButton(QStringLiteral("Ara"));
    edtBulMusteri->addButton(QStringLiteral("Ekle"));
    tvMusteri = new QTreeView(syfMusteriBul);
    tvMusteri->setObjectName(QStringLiteral("tvMusteri"));
    auto *find = new QVBoxLayout(syfMusteriBul);
    find->addWidget(edtBulMusteri);
    find->addWidget(tvMusteri);

    imgFoto = new QLabel(syfPersonelKayit);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sayfa);
    frmGenel = this;
}

void TfrmGenel::showEvent(QShowEvent *event)
{
    if (TabSheet *active = Sayfa->activeSheet())
        setWindowTitle(active->caption());
    QDialog::showEvent(event);
}
