/*
 * Exports a grid's rows to a file through a save dialog and GridExport, and copies a cell or rows
 * to the clipboard for the shared grid context menu. SetGridMenusuKur installs a DataGrid hook
 * that, each time the shared menu is about to appear, records in file-level state the grid and the
 * hit under the pointer. The menu's actions then call SetMenuGridDisaAktar, SetGridHucreKopyala or
 * SetGridSatirKopyala, which read that state through GetMenuGrid and GetMenuGridTiklama. While no
 * live grid is recorded, those two fall back to SonGrid and SonGridTiklama. A failed write becomes
 * a Turkish message, with the system's own text as details.
 */
#include "uGridDisaAktar.h"

#include "app/uAna.h"
#include "common/uHata.h"
#include "common/uOrtakIslemler.h"

#include "controls/widgets/FileDialog.h"
#include "controls/widgets/GridExport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace {

// Default extension and filter of the save dialog by format code.
struct DisaAktarBicimi
{
    const char *uzanti;
    const char *filtre;
};
// Indexed by the format code. The same code is also cast to GridExport::Format, so this table's
// order has to follow that enum's order.
const DisaAktarBicimi Bicimler[] = {
    {"xls", "Excel dosyası (*.xls)|*.xls"},   {"xlsx", "Excel 2007 ve Üst Sürüm dosyası (*.xlsx)|*.xlsx"},
    {"html", "Html dosyası (*.html)|*.html"}, {"Xml", "Xml dosyası (*.xml)|*.xml"},
    {"txt", "Text dosyası (*.txt)|*.txt"},    {"Pdf", "pdf dosyası (*.pdf)|*.pdf"},
};

const QString KopyalamaHatasi = QStringLiteral("Kopyalama Yapılamadı.");
const QString RaporBasligi = QStringLiteral("Başlık");
const QString SayfaAdi = QStringLiteral("Sayfa1");
const QString DialogBasligi = QStringLiteral("Dışa Aktar");
const QString IlerlemeMetni = QStringLiteral("Kayıtlar dosyaya yazılıyor...");
const QString IptalMetni = QStringLiteral("İptal");
const QString DosyaYazilamadi = QStringLiteral("Dosya Kaydedilemedi!");
const QString KlasorYok = QStringLiteral("Seçilen klasör bulunamadı.");
const QString KlasoreYazilamaz = QStringLiteral("Bu klasöre dosya yazma izniniz yok.");
const QString DosyaDegismez = QStringLiteral("Bu dosya değiştirilemiyor: salt okunur ya da bir klasör.");
const QString DiskSaltOkunur = QStringLiteral("Klasörün bulunduğu disk salt okunur; dosya yazılamaz.");
const QString DiskDolu =
    QStringLiteral("Diskte yer kalmadı. Yer açıp yeniden deneyin ya da başka bir klasör seçin.");
const QString YazmaHatasi = QStringLiteral("Dosya yazılırken bir hata oluştu.");

// The QPointer reads as null once the grid it names is destroyed, so the getters then fall back to
// the last grid pressed. menuTiklama is read only while menuGrid is alive.
QPointer<DataGrid> menuGrid;
DataGrid::Hit menuTiklama;
// Kept so the hook can tell the shared menu apart from a grid's own menu.
QPointer<QMenu> gridMenusu;

// "Excel dosyası (*.xls)|*.xls" is shown by the dialog as "Excel dosyası (*.xls)".
QString dialogFiltresi(const char *filtre)
{
    // Text before the first '|'. A filter with no '|' passes through whole.
    return QString::fromUtf8(filtre).section(QLatin1Char('|'), 0, 0);
}

// A DataGrid is asked for its view, and a widget that is already a view is used as it is. Null in
// gives null out, and so does a widget with no direct child view; callers then do nothing.
QAbstractItemView *gridGorunumu(QWidget *grid)
{
    if (!grid)
        return nullptr;
    if (auto *grd = qobject_cast<DataGrid *>(grid))
        return grd->view();
    if (auto *view = qobject_cast<QAbstractItemView *>(grid))
        return view;
    // A grid widget of another kind (a tree, a memory grid) holds its view directly.
    return grid->findChild<QAbstractItemView *>(QString(), Qt::FindDirectChildrenOnly);
}

// What happened, in Turkish; the system's own text goes under "Ayrıntılar".
QString yazmaHatasiMetni(const GridExport::Result &sonuc)
{
    QString neden;
    // Problems not listed here get the generic write-error text.
    switch (sonuc.problem) {
    case GridExport::Result::Problem::FolderMissing:
        neden = KlasorYok;
        break;
    case GridExport::Result::Problem::FolderNotWritable:
        neden = KlasoreYazilamaz;
        break;
    case GridExport::Result::Problem::TargetNotWritable:
        neden = DosyaDegismez;
        break;
    case GridExport::Result::Problem::ReadOnlyDisk:
        neden = DiskSaltOkunur;
        break;
    case GridExport::Result::Problem::DiskFull:
        neden = DiskDolu;
        break;
    default:
        neden = YazmaHatasi;
        break;
    }
    // Three lines: the fixed heading, the file name, then the reason.
    return DosyaYazilamadi + QLatin1Char('\n') + sonuc.fileName + QLatin1Char('\n') + neden;
}

} // namespace

void SetGridDisaAktar(int format, QWidget *grid, const QString &fileName)
{
    // Keeps the Bicimler index in range; any other code silently does nothing.
    if (format < 0 || format > 5)
        return;
    QAbstractItemView *gorunum = gridGorunumu(grid);
    if (!gorunum)
        return;
    const DisaAktarBicimi &bicim = Bicimler[format];
    const QString secilen =
        FileDialog::getSaveFileName(grid->window(), DialogBasligi, fileName, dialogFiltresi(bicim.filtre));
    // An empty name means the dialog was cancelled, so nothing is written.
    if (secilen.isEmpty())
        return;
    const auto tur = GridExport::Format(format);
    // The chosen name keeps its folder and stem; the extension is the format's.
    const QString dosya = GridExport::withExtension(secilen, tur);

    GridExport::Options secenekler;
    secenekler.title = RaporBasligi;
    secenekler.sheetName = SayfaAdi;
    secenekler.progressText = IlerlemeMetni;
    secenekler.cancelText = IptalMetni;
    secenekler.parent = grid->window();
    const GridExport::Result sonuc = GridExport::exportView(gorunum, tur, dosya, secenekler);
    // Only a Failed status is reported; any other status shows nothing.
    if (sonuc.status == GridExport::Result::Status::Failed)
        SetAyrintiliMesajGoster(yazmaHatasiMetni(sonuc), sonuc.error);
}

void SetMenuGridDisaAktar(int format)
{
    // An empty file name opens the dialog without a suggested name.
    if (DataGrid *grid = menuGrid)
        SetGridDisaAktar(format, grid, QString());
}

void SetGridMenusuKur(QMenu *menu)
{
    gridMenusu = menu;
    // When the grid has its own menu, that menu is shown and the state is left alone, unless it is
    // the shared menu itself. Returns null when there is neither menu. The cell-copy action is
    // found by name among the menu's children; if it is missing, nothing is enabled or disabled.
    DataGrid::setContextMenuHook([](DataGrid *grid, const QPoint &pos, QMenu *own) -> QMenu * {
        QMenu *gosterilen = own ? own : gridMenusu.data();
        if (gosterilen && gosterilen == gridMenusu) {
            menuGrid = grid;
            menuTiklama = grid->hitTest(pos);
            // A cell copy needs a cell under the pointer.
            if (QAction *hucre = gosterilen->findChild<QAction *>(QStringLiteral("Kopyala1")))
                hucre->setEnabled(menuTiklama.isCell());
        }
        return gosterilen;
    });
}

DataGrid *GetMenuGrid()
{
    return menuGrid ? menuGrid.data() : SonGrid();
}

DataGrid::Hit GetMenuGridTiklama()
{
    return menuGrid ? menuTiklama : SonGridTiklama;
}

bool SetGridHucreKopyala()
{
    DataGrid *grid = GetMenuGrid();
    const DataGrid::Hit tiklama = GetMenuGridTiklama();
    // False copies nothing and lets the caller react.
    if (!grid || !tiklama.isCell())
        return false;
    QGuiApplication::clipboard()->setText(grid->cellText(tiklama.row, tiklama.column));
    return true;
}

void SetGridSatirKopyala(bool tumu)
{
    DataGrid *grid = GetMenuGrid();
    if (!grid) {
        SetMesajGoster(KopyalamaHatasi);
        return;
    }
    // Rows are numbered the way the Table numbers them. "Every row" is 0 to rowCount-1. Selected
    // rows are mapped through rowOf, which skips indexes it cannot place, then sorted so the
    // clipboard follows the table's order rather than the order of selection.
    const GridExport::Table tablo(grid->view());
    std::vector<qint64> satirlar;
    if (tumu) {
        satirlar.resize(std::size_t(tablo.rowCount()));
        for (qint64 i = 0; i < tablo.rowCount(); ++i)
            satirlar[std::size_t(i)] = i;
    } else if (QItemSelectionModel *secim = grid->view()->selectionModel()) {
        for (const QModelIndex &index : secim->selectedRows()) {
            const qint64 satir = tablo.rowOf(index);
            if (satir >= 0)
                satirlar.push_back(satir);
        }
        std::sort(satirlar.begin(), satirlar.end());
    }
    // An empty selection is reported the same way as a missing grid.
    if (satirlar.empty()) {
        SetMesajGoster(KopyalamaHatasi);
        return;
    }
    QGuiApplication::clipboard()->setText(GridExport::clipboardText(tablo, satirlar, true));
}
