// A move of a master row that one of its details cannot follow (the server went away
// between two reads, or was restarted) is given up as a whole: the master, every
// detail, the editors, the grid and the navigator stay on the row the user sees, and
// whatever is saved or added next belongs to that row.
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/ErrorReport.h"
#include "controls/widgets/Navigator.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Ad = QStringLiteral("MUSTERI_AD");

// What one master row shows in the data sets and the controls bound to them.
struct Shown
{
    int master = -1;            // ID of the master's current row
    QString editor;             // the name editor's text
    QString navigator;          // "2 / 3"
    int gridRow = -1;           // the grid's current row
    QList<int> persons;         // MUSTERI_ID of the persons shown (local detail)
    QList<int> addresses;       // MUSTERI_ID of the addresses shown (server detail)
    QList<int> notes;           // MUSTERI_ID of the rows of the second server detail

    bool operator==(const Shown &) const = default;
};

void PrintTo(const Shown &s, std::ostream *os)
{
    auto list = [](const QList<int> &ids) {
        QStringList texts;
        for (const int id : ids)
            texts << QString::number(id);
        return ("[" + texts.join(QLatin1Char(',')) + "]").toStdString();
    };
    *os << "master " << s.master << ", editor \"" << s.editor.toStdString() << "\", navigator \""
        << s.navigator.toStdString() << "\", grid row " << s.gridRow << ", persons " << list(s.persons)
        << ", addresses " << list(s.addresses) << ", notes " << list(s.notes);
}

// Key by key, as typed; letters beyond ASCII come as text-only key events.
void type(QWidget *editor, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(editor, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QList<int> masterIds(DataSet &detail)
{
    QList<int> ids;
    const int column = detail.fieldIndex(QStringLiteral("MUSTERI_ID"));
    for (int row = 0; row < detail.recordCount(); ++row)
        ids << detail.valueAt(row, column).toInt();
    return ids;
}

// The customer form in small: the customers with their persons (compared locally) and
// addresses (re-read per customer) linked in the order the data module links them, a
// second server detail on a connection of its own, a name editor, a grid and a navigator.
class MasterDetailOutage : public ::testing::Test
{
public:
    void SetUp() override
    {
        connect(connection);
        connect(notesConnection);
        SqlScript::run(connection, QStringLiteral(
            "INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD) VALUES (1, -1, 'Akın Elektrik');\n"
            "INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD) VALUES (2, -1, 'Bora Kamera');\n"
            "INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD) VALUES (3, -1, 'Cem Yapı');\n"
            "INSERT INTO KISI (MUSTERI_ID, ADI) VALUES (1, 'Ali');\n"
            "INSERT INTO KISI (MUSTERI_ID, ADI) VALUES (1, 'Veli');\n"
            "INSERT INTO KISI (MUSTERI_ID, ADI) VALUES (2, 'Bora Bey');\n"
            "INSERT INTO ADRES (MUSTERI_ID, ADRES_AD) VALUES (1, 'Akın adresi');\n"
            "INSERT INTO ADRES (MUSTERI_ID, ADRES_AD) VALUES (2, 'Bora adresi');\n"
            "INSERT INTO BANKA (MUSTERI_ID, SUBE_ADI) VALUES (1, 'Akın şubesi');\n"
            "INSERT INTO BANKA (MUSTERI_ID, SUBE_ADI) VALUES (2, 'Bora şubesi');\n"
            "COMMIT;"));
        build(connection, notesConnection);
    }

    void TearDown() override { ErrorReport::resetPresenter(); }

    void connect(SqlConnection &c)
    {
        c.setParams(database.params());
        c.connect();
    }

    // Links and opens the data sets and binds the controls.
    void build(SqlConnection &main, SqlConnection &forNotes)
    {
        customers.setConnection(&main);
        customers.setSql(QStringLiteral("SELECT * FROM MUSTERI ORDER BY ID"));
        persons.setConnection(&main);
        persons.setSql(QStringLiteral("SELECT * FROM KISI ORDER BY ID"));
        persons.setMaster(&customers, QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"), DataSet::DetailMode::Local);
        addresses.setConnection(&main);
        addresses.setSql(QStringLiteral("SELECT * FROM ADRES"));
        addresses.setMaster(&customers, QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"),
                            DataSet::DetailMode::Server);
        notes.setConnection(&forNotes);
        notes.setSql(QStringLiteral("SELECT * FROM BANKA"));
        notes.setMaster(&customers, QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"), DataSet::DetailMode::Server);
        customers.open();
        persons.open();
        addresses.open();
        notes.open();
        // Bound after the links, as the screens bind after the data modules.
        source.setDataSet(&customers);
        name->setDataSource(&source);
        name->setDataField(Ad);
        grid->setDataSource(&source);
        grid->setColumns({{Ad, QStringLiteral("Müşteri")}});
        navigator->setDataSource(&source);
        navigator->setTextFormat(QStringLiteral("[RecordIndex] / [RecordCount]"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    Shown shown()
    {
        return {customers.value(QStringLiteral("ID")).toInt(),
                name->text(),
                navigator->text(),
                grid->view()->currentIndex().row(),
                masterIds(persons),
                masterIds(addresses),
                masterIds(notes)};
    }
    Shown customer(int id, const QString &ad, const QString &navigatorText)
    {
        const QList<int> two{id, id};
        const QList<int> one{id};
        return {id, ad, navigatorText, id - 1, id == 1 ? two : id == 2 ? one : QList<int>(),
                id <= 2 ? one : QList<int>(), id <= 2 ? one : QList<int>()};
    }
    // Errors the controls show, as the program's message dialog would.
    void catchShownErrors(std::function<void()> onShown = {})
    {
        ErrorReport::setPresenter([this, onShown](const std::exception &error, QWidget *) {
            shownErrors << ErrorReport::text(error);
            if (onShown)
                onShown();
        });
    }
    QString stored(const QString &sql) { return connection.scalar(sql).toString(); }

    TestDatabase database;
    SqlConnection connection;
    SqlConnection notesConnection;
    DataSet customers;
    DataSet persons;
    DataSet addresses;
    DataSet notes;
    DataSource source;
    QWidget window;
    DbTextEdit *name = new DbTextEdit(&window);
    DataGrid *grid = new DataGrid(&window);
    Navigator *navigator = new Navigator(&window);
    QStringList shownErrors;
};

// --- A detail that cannot read ----------------------------------------------------------

struct Road
{
    const char *name;
    std::function<void(MasterDetailOutage &)> move;
};

void PrintTo(const Road &road, std::ostream *os)
{
    *os << road.name;
}

class FailedMove : public MasterDetailOutage, public ::testing::WithParamInterface<Road>
{
};

struct Roads
{
    static void navigatorNext(MasterDetailOutage &t)
    {
        t.navigator->button(Navigator::Button::Next)->click();
    }
    static void gridClick(MasterDetailOutage &t)
    {
        QTableView *view = t.grid->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        // The grid says why on its next turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static void locate(MasterDetailOutage &t)
    {
        try {
            t.customers.locate(QStringLiteral("ID"), 2);
        } catch (const std::exception &error) {
            ErrorReport::show(error, nullptr);
        }
    }
    static void last(MasterDetailOutage &t)
    {
        try {
            t.customers.last();
        } catch (const std::exception &error) {
            ErrorReport::show(error, nullptr);
        }
    }
};

TEST_P(FailedMove, LeavesMasterDetailsAndControlsOnTheRowTheUserSees)
{
    const Shown first = customer(1, QStringLiteral("Akın Elektrik"), QStringLiteral("1 / 3"));
    ASSERT_EQ(shown(), first);
    catchShownErrors();
    notesConnection.disconnect(); // the second server detail can read nothing now

    GetParam().move(*this);

    ASSERT_EQ(shownErrors.size(), 1) << "the failed move is told once";
    EXPECT_EQ(shown(), first);
    EXPECT_EQ(customers.recordIndex(), 0);

    // What is typed and saved now goes into the row shown, and so does a new person.
    name->setFocus();
    name->selectAll();
    type(name, QStringLiteral("Akın Elektrik Ltd"));
    QTest::keyClick(name, Qt::Key_Return);
    customers.post();
    persons.append();
    persons.setValue(QStringLiteral("ADI"), QStringLiteral("Yeni Kişi"));
    persons.post();
    EXPECT_EQ(stored(QStringLiteral("SELECT MUSTERI_AD FROM MUSTERI WHERE ID = 1")), QStringLiteral("Akın Elektrik Ltd"));
    EXPECT_EQ(stored(QStringLiteral("SELECT MUSTERI_AD FROM MUSTERI WHERE ID = 2")), QStringLiteral("Bora Kamera"));
    EXPECT_EQ(stored(QStringLiteral("SELECT MUSTERI_ID FROM KISI WHERE ADI = 'Yeni Kişi'")), QStringLiteral("1"));

    // Once the detail can read again the same road moves everything together.
    connect(notesConnection);
    shownErrors.clear();
    GetParam().move(*this);
    EXPECT_TRUE(shownErrors.isEmpty()) << shownErrors.join(u'\n').toStdString();
    EXPECT_EQ(shown().master, customers.value(QStringLiteral("ID")).toInt());
    EXPECT_EQ(shown().editor, customers.value(Ad).toString());
    EXPECT_EQ(shown().gridRow, customers.recordIndex());
    EXPECT_EQ(shown().addresses, shown().notes);
    for (const int id : shown().persons)
        EXPECT_EQ(id, shown().master);
    EXPECT_NE(shown().master, 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, FailedMove,
                         ::testing::Values(Road{"NavigatorNext", &Roads::navigatorNext},
                                           Road{"GridClick", &Roads::gridClick}, Road{"Locate", &Roads::locate},
                                           Road{"Last", &Roads::last}),
                         [](const ::testing::TestParamInfo<Road> &info) { return std::string(info.param.name); });

// A detail that did follow, when a later one could not, goes back with the master; if it
// cannot read the row it goes back to either, it shows nothing rather than another row's.
TEST_F(MasterDetailOutage, ADetailThatCannotGoBackShowsNothing)
{
    // The addresses read the second customer's rows; then their connection goes too.
    SqlConnection shared;
    connect(shared);
    addresses.setConnection(&shared);
    notes.setConnection(&shared);
    addresses.open();
    notes.open();
    const QMetaObject::Connection cut = QObject::connect(&addresses, &DataSet::rowsReset, &addresses, [&] {
        if (addresses.recordCount() > 0 && masterIds(addresses).first() == 2)
            shared.disconnect();
    });

    EXPECT_THROW(customers.next(), SqlError);
    QObject::disconnect(cut);

    EXPECT_EQ(customers.recordIndex(), 0);
    EXPECT_EQ(name->text(), QStringLiteral("Akın Elektrik"));
    EXPECT_EQ(masterIds(persons), (QList<int>{1, 1}));
    EXPECT_TRUE(masterIds(addresses).isEmpty()) << "never the second customer's addresses";
    EXPECT_EQ(masterIds(notes), QList<int>{1});

    // Read again at the next chance.
    connect(shared);
    customers.refresh();
    EXPECT_EQ(masterIds(addresses), QList<int>{1});
    customers.next();
    EXPECT_EQ(masterIds(addresses), QList<int>{2});
    EXPECT_EQ(masterIds(notes), QList<int>{2});
    EXPECT_EQ(name->text(), QStringLiteral("Bora Kamera"));
}

// A filter or a re-read that changes the rows cannot be given up: the master's row is
// the new one, and a detail that cannot read its rows shows none until it can.
TEST_F(MasterDetailOutage, AFilterThatADetailCannotFollowLeavesThatDetailEmpty)
{
    notesConnection.disconnect();
    customers.setFilter(QStringLiteral("ID = 2"));
    EXPECT_THROW(customers.setFiltered(true), SqlError);

    EXPECT_EQ(customers.value(QStringLiteral("ID")).toInt(), 2);
    EXPECT_EQ(name->text(), QStringLiteral("Bora Kamera"));
    EXPECT_EQ(navigator->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(masterIds(persons), QList<int>{2});
    EXPECT_EQ(masterIds(addresses), QList<int>{2});
    EXPECT_TRUE(masterIds(notes).isEmpty());

    connect(notesConnection);
    customers.setFiltered(false);
    EXPECT_EQ(customers.value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(masterIds(notes), QList<int>{1});
}

// --- A real server restart ---------------------------------------------------------------

// The road from the field: a customer open on a server, the server restarted, "next"
// pressed (it fails), then "Yeniden Bağlan". The editors, the persons and the addresses
// still show the first customer, and a save and a new person go to that customer.
TEST(MasterDetailServerRestart, AFailedNextThenReconnectKeepsEverythingOnTheShownCustomer)
{
    PrivateServer server;
    ASSERT_FALSE(server.address().isEmpty()) << "the private server did not start";
    SqlConnection connection;
    connection.setServer(server.address());
    connection.setDatabase(TestDatabase::freshPath(QStringLiteral("ileri")));
    connection.createDatabase();
    SqlScript::run(connection, QStringLiteral(
        "CREATE TABLE MUSTERI (ID INTEGER NOT NULL PRIMARY KEY, MUSTERI_AD VARCHAR(60));\n"
        "CREATE TABLE KISI (ID INTEGER NOT NULL PRIMARY KEY, MUSTERI_ID INTEGER, ADI VARCHAR(60));\n"
        "CREATE TABLE ADRES (ID INTEGER NOT NULL PRIMARY KEY, MUSTERI_ID INTEGER, ADRES_AD VARCHAR(60));\n"
        "CREATE SEQUENCE KISI_ID_GEN;\n"
        "ALTER SEQUENCE KISI_ID_GEN RESTART WITH 100;\n"
        "COMMIT;\n"
        "INSERT INTO MUSTERI VALUES (1, 'Akın Elektrik');\n"
        "INSERT INTO MUSTERI VALUES (2, 'Bora Kamera');\n"
        "INSERT INTO KISI VALUES (1, 1, 'Ali');\n"
        "INSERT INTO KISI VALUES (2, 2, 'Bora Bey');\n"
        "INSERT INTO ADRES VALUES (1, 1, 'Akın adresi');\n"
        "INSERT INTO ADRES VALUES (2, 2, 'Bora adresi');\n"
        "COMMIT;"));

    DataSet customers;
    customers.setConnection(&connection);
    customers.setSql(QStringLiteral("SELECT * FROM MUSTERI ORDER BY ID"));
    DataSet persons;
    persons.setConnection(&connection);
    persons.setSql(QStringLiteral("SELECT * FROM KISI ORDER BY ID"));
    persons.setKeyGenerator(QStringLiteral("KISI_ID_GEN"));
    persons.setMaster(&customers, QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"), DataSet::DetailMode::Local);
    DataSet addresses;
    addresses.setConnection(&connection);
    addresses.setSql(QStringLiteral("SELECT * FROM ADRES"));
    addresses.setMaster(&customers, QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"), DataSet::DetailMode::Server);
    customers.open();
    persons.open();
    addresses.open();
    DataSource source(&customers);
    QWidget window;
    auto *name = new DbTextEdit(&window);
    name->setDataSource(&source);
    name->setDataField(Ad);
    auto *navigator = new Navigator(&source, &window);
    window.show();

    QStringList shownErrors;
    ErrorReport::setPresenter([&](const std::exception &error, QWidget *) {
        shownErrors << ErrorReport::text(error);
        const auto *sql = dynamic_cast<const SqlError *>(&error);
        if (sql && sql->kind() == SqlErrorKind::ConnectionLost)
            connection.reconnect(); // "Yeniden Bağlan"
    });

    ASSERT_TRUE(server.halt());
    ASSERT_TRUE(server.resume());
    navigator->button(Navigator::Button::Next)->click();
    ErrorReport::resetPresenter();

    ASSERT_EQ(shownErrors.size(), 1);
    EXPECT_TRUE(connection.isConnected());
    EXPECT_FALSE(connection.isLost()) << "reconnected";
    EXPECT_EQ(customers.value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(name->text(), QStringLiteral("Akın Elektrik"));
    EXPECT_EQ(masterIds(persons), QList<int>{1});
    EXPECT_EQ(masterIds(addresses), QList<int>{1});

    name->setFocus();
    name->selectAll();
    type(name, QStringLiteral("Akın Elektrik Ltd"));
    QTest::keyClick(name, Qt::Key_Return);
    customers.post();
    persons.append();
    persons.setValue(QStringLiteral("ADI"), QStringLiteral("Yeni Kişi"));
    persons.post();
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT MUSTERI_AD FROM MUSTERI WHERE ID = 1")).toString(),
              QStringLiteral("Akın Elektrik Ltd"));
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT MUSTERI_AD FROM MUSTERI WHERE ID = 2")).toString(),
              QStringLiteral("Bora Kamera"));
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT MUSTERI_ID FROM KISI WHERE ADI = 'Yeni Kişi'")).toInt(), 1);

    // With the server back the same button moves everything to the next customer.
    navigator->button(Navigator::Button::Next)->click();
    EXPECT_EQ(customers.value(QStringLiteral("ID")).toInt(), 2);
    EXPECT_EQ(name->text(), QStringLiteral("Bora Kamera"));
    EXPECT_EQ(masterIds(persons), QList<int>{2});
    EXPECT_EQ(masterIds(addresses), QList<int>{2});
    customers.close();
    connection.dropDatabase();
}

} // namespace
