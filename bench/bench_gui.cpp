// The screens over a generated firm of 100,000 customers, offscreen, each measured
// beside a baseline in the same run:
//   FindFilterKeystroke  the find page's tree filtered by a first letter typed     <= 1.5 x ProxyFilterKeystroke
//   FindFilterClear      the same filter cleared ("Sil")                          <= 1.5 x ProxyFilterClear
//   ProxyFilter*         QSortFilterProxyModel over a QStandardItemModel tree of the same names
//                        (case-insensitive contains), in a QTreeView opened the same way
//   OpenCustomerView     the "Müşteri" submenu's preparation as the ribbon runs it  <= 1.3 x OpenRaw
//   StartUpProcess       the built program started until its main window, logged in, has
//                        painted                                                  <= 2 x StartUpBaselineProcess
//   StartUpBaselineProcess  a bare QMainWindow shown and painted plus one embedded attach of the
//                        same database, in a process of its own
//   StartUp / StartUpBaseline  the same two inside this process (no process or engine start):
//                        what the windows and the login cost themselves
#include "bench_database.h"
#include "bench_ratios.h"

#include "app/uAna.h"
#include "common/uTamEkran.h"
#include "data/kvVeyRegistry.h"
#include "data/uBaglan.h"
#include "login/uGiris.h"
#include "staff/uPersonel.h"
#include "staff/ufrmFirma.h"
#include "systems/uFrmFatura.h"
#include "controls/data/DataSet.h"
#include "controls/data/DataSetTreeModel.h"
#include "controls/widgets/DataTree.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "staff/ufrmGenel.h"

#include <QApplication>
#include <QCollatorSortKey>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace bench;

// The letter typed into an empty find box.
const QString kLetter = QStringLiteral("k");

// The find page's filter text for what was typed, as the find box builds it.
QString findFilter(const QString &typed)
{
    return QStringLiteral("MUSTERI_AD LIKE '%%1%' ESCAPE '\\'").arg(typed);
}

void settle()
{
    QCoreApplication::processEvents();
}

// The find page's tree: customers under their parent, in Turkish order, filtered on
// the loaded rows and opened fully after each change.
class FindPage
{
public:
    explicit FindPage(int rows) : m_connection(connectTo(rows))
    {
        bindCustomers(m_customers, *m_connection);
        m_customers.setFilterOptions({true, false});
        m_source.setDataSet(&m_customers);
        m_tree.setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("MUSTERI_AD"));
        m_tree.setSorted(true);
        m_tree.view()->setHeaderHidden(true);
        m_tree.setDataSource(&m_source);
        m_customers.open();
        m_tree.resize(500, 700);
        m_tree.show();
        type(QString());
    }
    ~FindPage() { m_tree.hide(); }

    void type(const QString &text)
    {
        m_customers.setFilter(findFilter(text));
        m_customers.setFiltered(true);
        m_tree.view()->expandAll();
        settle();
    }
    int shown() const { return m_customers.recordCount(); }

private:
    std::unique_ptr<SqlConnection> m_connection;
    DataSet m_customers;
    DataSource m_source;
    DataTree m_tree;
};

void BM_FindFilterKeystroke(benchmark::State &state)
{
    FindPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        page.type(kLetter);
        state.PauseTiming();
        page.type(QString());
        state.ResumeTiming();
    }
}

void BM_FindFilterClear(benchmark::State &state)
{
    FindPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        page.type(kLetter);
        state.ResumeTiming();
        page.type(QString());
    }
}

// A proxy keeping the names that hold the typed text (case-insensitive), with their
// parents; a new text maps the rows again from scratch.
class NameFilter : public QSortFilterProxyModel
{
public:
    void setText(const QString &text)
    {
        m_text = text;
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        return m_text.isEmpty()
               || sourceModel()->index(row, 0, parent).data().toString().contains(m_text, Qt::CaseInsensitive);
    }

private:
    QString m_text;
};

// The plain Qt way: the same names in a QStandardItemModel tree behind a proxy.
class ProxyPage
{
public:
    explicit ProxyPage(int rows)
    {
        auto connection = connectTo(rows);
        DataSet customers;
        bindCustomers(customers, *connection);
        customers.open();
        const int id = customers.fieldIndex(QStringLiteral("ID"));
        const int parent = customers.fieldIndex(QStringLiteral("PARENT_ID"));
        const int name = customers.fieldIndex(QStringLiteral("MUSTERI_AD"));
        // Put in Turkish order once, as the rows would come from an ordered query: the
        // proxy only filters.
        std::vector<int> order(std::size_t(customers.recordCount()));
        std::vector<QCollatorSortKey> keys;
        const QCollator turkish = DataSetTree::collator();
        for (int row = 0; row < customers.recordCount(); ++row) {
            order[std::size_t(row)] = row;
            keys.push_back(turkish.sortKey(customers.valueAt(row, name).toString()));
        }
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
        QHash<int, QStandardItem *> items;
        for (int row = 0; row < customers.recordCount(); ++row)
            items.insert(customers.valueAt(row, id).toInt(), new QStandardItem(customers.valueAt(row, name).toString()));
        for (const int row : order) {
            QStandardItem *item = items.value(customers.valueAt(row, id).toInt());
            QStandardItem *above = items.value(customers.valueAt(row, parent).toInt());
            (above ? above : m_model.invisibleRootItem())->appendRow(item);
        }
        m_proxy.setSourceModel(&m_model);
        m_proxy.setRecursiveFilteringEnabled(true);
        m_view.setModel(&m_proxy);
        m_view.setHeaderHidden(true);
        m_view.setUniformRowHeights(true);
        m_view.resize(500, 700);
        m_view.show();
        type(QString());
    }
    ~ProxyPage() { m_view.hide(); }

    void type(const QString &text)
    {
        m_proxy.setText(text);
        m_view.expandAll();
        settle();
    }

private:
    QStandardItemModel m_model;
    NameFilter m_proxy;
    QTreeView m_view;
};

void BM_ProxyFilterKeystroke(benchmark::State &state)
{
    ProxyPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        page.type(kLetter);
        state.PauseTiming();
        page.type(QString());
        state.ResumeTiming();
    }
}

void BM_ProxyFilterClear(benchmark::State &state)
{
    ProxyPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        page.type(kLetter);
        state.ResumeTiming();
        page.type(QString());
    }
}

// The main window, its data modules and the general form as the program builds them,
// attached to the generated firm.
class Program
{
public:
    explicit Program(int rows)
    {
        ana = new TfrmAna;
        dmGenel = new TDmGenel;
        dmKod = new TDmKod(dmGenel);
        ana->VeriModulleriniBagla();
        genel = new TfrmGenel(ana);
        ConnectionParams params;
        params.database = databaseFor(rows);
        dmGenel->con.setParams(params);
        dmGenel->con.connect();
    }
    ~Program()
    {
        delete genel;
        delete dmKod;
        delete dmGenel;
        delete ana;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void closeQueries()
    {
        for (DataSet *query : dmGenel->findChildren<DataSet *>())
            query->close();
        for (DataSet *query : dmKod->findChildren<DataSet *>())
            query->close();
    }

    TfrmAna *ana;
    TDmGenel *dmGenel;
    TDmKod *dmKod;
    TfrmGenel *genel;
};

void BM_OpenCustomerView(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    Program program(rows);
    for (auto _ : state) {
        program.ana->dxBarSubItem5Click();
        settle();
        state.PauseTiming();
        if (program.dmGenel->qryMusteri.recordCount() != rows)
            state.SkipWithError("row count differs");
        program.closeQueries();
        settle();
        state.ResumeTiming();
    }
}

// Counts the paints a window gets, so a start is measured up to its first picture.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    ~PaintWatch() override { m_window->removeEventFilter(this); }
    void waitForPaint()
    {
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QWidget *m_window;
    bool m_painted = false;
};

// The stored connection the program's start reads: the generated firm, embedded.
void storeConnectionTo(int rows)
{
    using namespace kvVeyRegistry;
    const RegistryRoot root = RegistryRoot::CurrentUser;
    ConnectionParams params;
    RegistryYaz(root, ProgramAnahtari, VarMi, QStringLiteral("1"));
    RegistryYaz(root, ProgramAnahtari, KullaniciAdi, params.userName);
    RegistryYaz(root, ProgramAnahtari, Sifre, params.password);
    RegistryYaz(root, ProgramAnahtari, Sunucu, QString());
    RegistryYaz(root, ProgramAnahtari, VeriTabaniYolu, databaseFor(rows));
}

// The windows and data modules as main() builds them, the main window shown (it connects and
// logs in as it first shows) and painted; then all freed in reverse.
void BM_StartUp(benchmark::State &state)
{
    storeConnectionTo(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        {
            TfrmAna ana;
            Tfbaglan baglan(&ana);
            TDmGenel dmGenel;
            TDmKod dmKod(&dmGenel);
            ana.VeriModulleriniBagla();
            std::unique_ptr<TfrmFatura> fatura;
            frmFatura.setKurucu([&] { fatura = std::make_unique<TfrmFatura>(&ana); });
            TFGiris giris(&ana);
            TTamEkran tamEkran(&ana);
            std::unique_ptr<TfrmGenel> genel;
            frmGenel.setKurucu([&] { genel = std::make_unique<TfrmGenel>(&ana); });
            std::unique_ptr<TfrmFirma> firma;
            frmFirma.setKurucu([&] {
                frmPersonel.get();
                firma = std::make_unique<TfrmFirma>(&ana);
            });
            std::unique_ptr<TfrmPersonel> personel;
            frmPersonel.setKurucu([&] { personel = std::make_unique<TfrmPersonel>(&ana); });
            PaintWatch watch(&ana);
            ana.show();
            watch.waitForPaint();
            state.PauseTiming();
            if (!dmGenel.con.isConnected())
                state.SkipWithError("not connected");
            ana.hide();
            frmFatura.setKurucu({});
            frmGenel.setKurucu({});
            frmFirma.setKurucu({});
            frmPersonel.setKurucu({});
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        state.ResumeTiming();
    }
}

void BM_StartUpBaseline(benchmark::State &state)
{
    const QString database = databaseFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        {
            QMainWindow window;
            window.setWindowState(Qt::WindowMaximized);
            SqlConnection connection;
            ConnectionParams params;
            params.database = database;
            connection.setParams(params);
            connection.connect();
            PaintWatch watch(&window);
            window.show();
            watch.waitForPaint();
            state.PauseTiming();
            window.hide();
        }
        settle();
        state.ResumeTiming();
    }
}

// A process started and timed up to its line telling the first paint; it then ends on
// its own, outside the timing. The settings folder of this run is its settings folder.
void startUntilPainted(benchmark::State &state, const QString &program, const QStringList &arguments,
                       const QString &settingsPath)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsPath);
    environment.insert(QStringLiteral("TS_ILK_BOYAMADA_CIK"), QStringLiteral("1"));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        bool painted = false;
        while (!painted && process.waitForReadyRead(30000))
            painted = process.readAll().contains("boyandi");
        state.PauseTiming();
        if (!painted)
            state.SkipWithError("the process did not paint");
        process.waitForFinished(30000);
        state.ResumeTiming();
    }
}

QString settingsFolder()
{
    return QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("x")).fileName())
        .absolutePath();
}

// The built program from its start: QApplication, windows, attach, login, first paint.
void BM_StartUpProcess(benchmark::State &state)
{
    storeConnectionTo(static_cast<int>(state.range(0)));
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../teknik-servis");
    startUntilPainted(state, program, {}, settingsFolder());
}

// This bench program started as the baseline: a bare QMainWindow and one attach.
void BM_StartUpBaselineProcess(benchmark::State &state)
{
    const QString database = databaseFor(static_cast<int>(state.range(0)));
    startUntilPainted(state, QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--startup-baseline"), database}, settingsFolder());
}

// The baseline process itself: the same steps a minimal program takes.
int runBaselineProcess(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowState(Qt::WindowMaximized);
    SqlConnection connection;
    ConnectionParams params;
    params.database = QString::fromLocal8Bit(argv[2]);
    connection.setParams(params);
    try {
        connection.connect();
    } catch (const SqlError &error) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(error.message()));
        return 1;
    }
    PaintWatch watch(&window);
    window.show();
    watch.waitForPaint();
    std::fputs("boyandi\n", stdout);
    std::fflush(stdout);
    return 0;
}

BENCHMARK(BM_StartUpBaselineProcess)->Arg(100000)->Iterations(1)->Repetitions(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpProcess)->Arg(100000)->Iterations(1)->Repetitions(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpBaseline)->Arg(100000)->Iterations(3)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->Arg(100000)->Iterations(3)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRaw)->Arg(100000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCustomerView)->Arg(100000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProxyFilterKeystroke)->Arg(100000)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFilterKeystroke)->Arg(100000)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProxyFilterClear)->Arg(100000)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFilterClear)->Arg(100000)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--startup-baseline")
        return runBaselineProcess(argc, argv);
    QApplication app(argc, argv);
    // The program's windows keep their settings in a folder of the run's own.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    initializeInterleaved(argc, argv);
    RatioReporter reporter;
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const SqlError &error) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(error.message()));
        return 1;
    }
    std::printf("\nMedian ratios\n");
    reporter.printRatio("BM_StartUpProcess/100000", "BM_StartUpBaselineProcess/100000", "<= 2", 30);
    reporter.printRatio("BM_StartUp/100000", "BM_StartUpBaseline/100000", "in-process, no target", 30);
    reporter.printRatio("BM_OpenCustomerView/100000", "BM_OpenRaw/100000", "<= 1.3", 30);
    reporter.printRatio("BM_FindFilterKeystroke/100000", "BM_ProxyFilterKeystroke/100000", "<= 1.5", 30);
    reporter.printRatio("BM_FindFilterClear/100000", "BM_ProxyFilterClear/100000", "<= 1.5", 30);
    benchmark::Shutdown();
    return 0;
}
