// What a data set must never do to saved data: write an edit into another row,
// overwrite what another desktop saved without asking, store a row its check
// refused, or leave the details of a given-up new row empty.
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Column names shared by the tests; TEL is the column the two-desktop conflict tests both change.
const QString Ad = QStringLiteral("MUSTERI_AD");
const QString Tel = QStringLiteral("TEL");

// Each test starts from three committed customers with IDs 1 to 3, two persons under customer 1
// and the key generator restarted at 100, with `customers` already open in ID order, so its row 0
// is customer 1 and row 2 is customer 3.
class DataSetIntegrity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection.setParams(database.params());
        connection.connect();
        // The script ends with COMMIT so the seeded rows are visible to the second connection in
        // TwoDesktops and to the direct reads in stored(), not only to this connection.
        SqlScript::run(connection, QStringLiteral(
            "INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD, TEL) VALUES (1, -1, 'Akın Elektrik', '0212 111');\n"
            "INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD, TEL) VALUES (2, -1, 'Bora Kamera', '0216 222');\n"
            "INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD, TEL) VALUES (3, -1, 'Cem Yapı', '0232 333');\n"
            "INSERT INTO KISI (MUSTERI_ID, ADI) VALUES (1, 'Ali');\n"
            "INSERT INTO KISI (MUSTERI_ID, ADI) VALUES (1, 'Veli');\n"
            "ALTER SEQUENCE MUSTERI_ID_GEN RESTART WITH 100;\n"
            "COMMIT;"));
        // The data set is built only after the commit, so its first read sees the seeded rows.
        customers = musteriler(connection);
        customers->open();
    }

    // Static so TwoDesktops can build an identical customers set on its own connection. The key
    // field and key generator let the set find its row again on post and number new rows.
    static std::unique_ptr<DataSet> musteriler(SqlConnection &on)
    {
        auto set = std::make_unique<DataSet>();
        set->setConnection(&on);
        set->setSql(QStringLiteral("SELECT * FROM MUSTERI ORDER BY ID"));
        set->setKeyField(QStringLiteral("ID"));
        set->setKeyGenerator(QStringLiteral("MUSTERI_ID_GEN"));
        return set;
    }
    // Reads the stored value straight through the fixture connection, past the data set's buffer,
    // so assertions see what the database holds. The column name is spliced into the text, while
    // the ID is bound as a parameter.
    QString stored(int id, const QString &column)
    {
        return connection.scalar(QStringLiteral("SELECT %1 FROM MUSTERI WHERE ID = ?").arg(column), {id}).toString();
    }

    // Members are destroyed in reverse order, so `customers` goes before `connection` and the
    // connection before `database`; the data set never outlives the connection it points to.
    TestDatabase database;
    SqlConnection connection;
    std::unique_ptr<DataSet> customers;
};

// --- The edited row stays the edited row ------------------------------------------

TEST_F(DataSetIntegrity, AFilterSetWhileEditingPostsTheEditToItsOwnRowFirst)
{
    // Editing row 0, which is customer 1.
    customers->edit();
    customers->setValue(Tel, QStringLiteral("0212 999"));
    customers->setFilterOptions({});
    // Of the three customers only 'Cem Yapı' (ID 3) matches, so turning the filter on must leave
    // the edited row.
    customers->setFilter(QStringLiteral("MUSTERI_AD LIKE 'C%'")); // the edited row is not among them
    // Turning the filter on is the step that moves off the row; the pending edit is expected to be
    // posted to ID 1 before the rows are narrowed, not to whichever row becomes current.
    customers->setFiltered(true);

    EXPECT_EQ(customers->state(), DataSetState::Browse);
    EXPECT_EQ(stored(1, Tel), QStringLiteral("0212 999"));
    EXPECT_EQ(stored(3, Tel), QStringLiteral("0232 333")) << "the row now current is untouched";
    ASSERT_EQ(customers->recordCount(), 1);
    EXPECT_EQ(customers->value(Ad).toString(), QStringLiteral("Cem Yapı"));
}

// Every road off the row runs the check first; a refused check must leave the state, the position,
// the filter and the typed values exactly as they were.
TEST_F(DataSetIntegrity, ARefusedCheckKeepsTheEditAndTheRowsAsTheyWere)
{
    int checks = 0;
    customers->setBeforePost([&] {
        ++checks;
        // trimmed() makes a name of only spaces count as empty, so clearing AD makes every post
        // attempt fail the check.
        return !customers->value(Ad).toString().trimmed().isEmpty();
    });
    customers->edit();
    customers->setValue(Ad, QString());
    customers->setValue(Tel, QString());

    // Every road off the row runs the check: the navigator, a filter, a re-read, a new row.
    EXPECT_THROW(customers->next(), PostAborted);
    EXPECT_THROW(customers->setFiltered(true), PostAborted);
    EXPECT_THROW(customers->refresh(), PostAborted);
    EXPECT_THROW(customers->append(), PostAborted);
    EXPECT_THROW(customers->post(), PostAborted);

    // One check per attempt: next, setFiltered, refresh, append and post, five in all.
    EXPECT_EQ(checks, 5);
    EXPECT_EQ(customers->state(), DataSetState::Edit);
    // Still on row 0: the refused next() did not move.
    EXPECT_EQ(customers->recordIndex(), 0);
    // The refused setFiltered(true) did not turn the filter on.
    EXPECT_FALSE(customers->isFiltered());
    EXPECT_TRUE(customers->value(Ad).toString().isEmpty()) << "the typed values stay";
    EXPECT_EQ(stored(1, Ad), QStringLiteral("Akın Elektrik")) << "nothing refused is stored";

    // With a valid name the same next() now passes the check, posts to ID 1 and moves on to row 1.
    customers->setValue(Ad, QStringLiteral("Akın Elektrik Ltd"));
    customers->next();
    EXPECT_EQ(stored(1, Ad), QStringLiteral("Akın Elektrik Ltd"));
    EXPECT_EQ(customers->recordIndex(), 1);
}

// After a new master row is given up, the detail must show the current master row's persons again,
// not stay empty.
TEST_F(DataSetIntegrity, GivingUpANewMasterRowShowsTheCurrentRowsDetailsAgain)
{
    DataSet persons;
    persons.setConnection(&connection);
    persons.setSql(QStringLiteral("SELECT * FROM KISI"));
    // Persons are tied to customers by customers.ID to KISI.MUSTERI_ID; customer 1 is current, so
    // the details are Ali and Veli.
    persons.setMaster(customers.get(), QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"), DataSet::DetailMode::Server);
    persons.open();
    ASSERT_EQ(persons.recordCount(), 2);

    // The new customer row has no stored ID among the persons, so the detail is expected to be
    // empty.
    customers->append();
    EXPECT_EQ(persons.recordCount(), 0) << "a new customer has no persons yet";
    // Cancelling returns the master to customer 1, and the detail is expected to read its two
    // persons again.
    customers->cancel();
    EXPECT_EQ(persons.recordCount(), 2);
}

// --- Two desktops, one row --------------------------------------------------------

class TwoDesktops : public DataSetIntegrity
{
protected:
    // A second connection with the same parameters stands for another desktop. Its set is opened
    // after the base SetUp, so both sets read the same committed rows.
    void SetUp() override
    {
        DataSetIntegrity::SetUp();
        other.setParams(database.params());
        other.connect();
        theirs = musteriler(other);
        theirs->open();
    }
    // The other desktop saves its own value into the first customer.
    void theySave(const QString &column, const QString &value)
    {
        // Row 0 of `theirs` is customer 1, the same row that `customers` has in edit.
        theirs->edit();
        theirs->setValue(column, value);
        theirs->post();
    }

    SqlConnection other;
    std::unique_ptr<DataSet> theirs;
};

TEST_F(TwoDesktops, AChangeSavedElsewhereIsNeverOverwrittenUnseen)
{
    // Our edit keeps the values read at open as its original values.
    customers->edit(); // read before the other desktop saved
    customers->setValue(Tel, QStringLiteral("0212 AAA"));
    // The other desktop saves a different TEL between our read and our post.
    theySave(Tel, QStringLiteral("0212 BBB"));

    // The error is caught to look inside it; FAIL is reached only if post() returns normally.
    try {
        customers->post();
        FAIL() << "the save went through over the other desktop's change";
    } catch (const RecordConflictError &conflict) {
        EXPECT_FALSE(conflict.rowDeleted());
        // Only TEL differs. `original` is the value read before the edit, `theirs` is what is
        // stored now and `mine` is what this desktop typed.
        ASSERT_EQ(conflict.differences().size(), 1);
        const FieldDifference &difference = conflict.differences().first();
        EXPECT_EQ(difference.field, Tel);
        EXPECT_EQ(difference.original.toString(), QStringLiteral("0212 111"));
        EXPECT_EQ(difference.theirs.toString(), QStringLiteral("0212 BBB"));
        EXPECT_EQ(difference.mine.toString(), QStringLiteral("0212 AAA"));
        EXPECT_FALSE(conflict.userText().isEmpty());
    }
    // The other desktop's value is still the one stored.
    EXPECT_EQ(stored(1, Tel), QStringLiteral("0212 BBB"));
    EXPECT_EQ(customers->state(), DataSetState::Edit);
    EXPECT_EQ(customers->value(Tel).toString(), QStringLiteral("0212 AAA")) << "the typed value stays";
}

// Changes to different columns of one row are not a conflict: the test expects post() to succeed
// and both changes to end up stored.
TEST_F(TwoDesktops, ChangesToOtherColumnsOfTheRowAreKeptSideBySide)
{
    customers->edit();
    customers->setValue(Tel, QStringLiteral("0212 AAA"));
    theySave(Ad, QStringLiteral("Akın Elektrik A.Ş."));
    customers->post();

    EXPECT_EQ(stored(1, Tel), QStringLiteral("0212 AAA"));
    EXPECT_EQ(stored(1, Ad), QStringLiteral("Akın Elektrik A.Ş."));
}

// One case of the answer table: the answer the handler gives, then the stored TEL, this set's
// state and the TEL this set shows afterwards.
struct Answer
{
    const char *name;
    ConflictAnswer answer;
    const char16_t *stored;    // TEL afterwards
    DataSetState state;        // of this desktop's data set
    const char16_t *shown;     // TEL this desktop shows
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const Answer &c, std::ostream *os)
{
    *os << c.name;
}

class ConflictAnswers : public TwoDesktops, public ::testing::WithParamInterface<Answer>
{
};

// The handler is called on the conflict and its return value decides the outcome; `asked` proves
// it ran exactly once.
TEST_P(ConflictAnswers, TheUsersAnswerDecides)
{
    int asked = 0;
    customers->setConflictHandler([&](const RecordConflictError &) {
        ++asked;
        return GetParam().answer;
    });
    customers->edit();
    customers->setValue(Tel, QStringLiteral("0212 AAA"));
    theySave(Tel, QStringLiteral("0212 BBB"));

    // Only Overwrite lets post() return normally; Reload and KeepEditing both end in PostAborted.
    if (GetParam().answer == ConflictAnswer::Overwrite)
        customers->post();
    else
        EXPECT_THROW(customers->post(), PostAborted);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stored(1, Tel), QString::fromUtf16(GetParam().stored));
    EXPECT_EQ(customers->state(), GetParam().state);
    EXPECT_EQ(customers->value(Tel).toString(), QString::fromUtf16(GetParam().shown));
}

// Overwrite stores AAA and goes back to browse; Reload keeps BBB and shows it, so the row was read
// again; KeepEditing keeps BBB stored but stays in edit with AAA still typed. The last argument
// names each case after its `name`.
INSTANTIATE_TEST_SUITE_P(
    Cevap, ConflictAnswers,
    ::testing::Values(Answer{"UzerineYaz", ConflictAnswer::Overwrite, u"0212 AAA", DataSetState::Browse, u"0212 AAA"},
                      Answer{"YenidenYukle", ConflictAnswer::Reload, u"0212 BBB", DataSetState::Browse, u"0212 BBB"},
                      Answer{"Vazgec", ConflictAnswer::KeepEditing, u"0212 BBB", DataSetState::Edit, u"0212 AAA"}),
    [](const auto &info) { return std::string(info.param.name); });

// A save that updates no row because the row is gone must raise a conflict with rowDeleted() set,
// not report success.
TEST_F(TwoDesktops, ARowDeletedElsewhereIsNotReportedAsSaved)
{
    customers->edit();
    customers->setValue(Tel, QStringLiteral("0212 AAA"));
    // The delete goes through the other connection, so this set still believes row 1 exists.
    other.execute(QStringLiteral("DELETE FROM MUSTERI WHERE ID = 1"));

    try {
        customers->post();
        FAIL() << "a save of a deleted row succeeded";
    } catch (const RecordConflictError &conflict) {
        EXPECT_TRUE(conflict.rowDeleted());
    }
    // The failed post must not have inserted the row again.
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE ID = 1")).toInt(), 0);
    EXPECT_EQ(customers->state(), DataSetState::Edit);
}

// An uncommitted UPDATE on the other connection holds a lock on customer 1 while this desktop
// tries to save it.
TEST_F(TwoDesktops, ARowAnotherDesktopIsSavingRightNowIsRefusedAndNothingIsLost)
{
    // The other desktop's save is under way: its transaction holds the row.
    SqlTransaction open(other);
    SqlStatement update(open);
    update.prepare(QStringLiteral("UPDATE MUSTERI SET TEL = '0212 BBB' WHERE ID = 1"));
    update.execute();

    customers->edit();
    customers->setValue(Tel, QStringLiteral("0212 AAA"));
    // Left empty if post() returns without throwing, which the ASSERT below turns into a failure.
    std::optional<SqlErrorKind> kind;
    try {
        customers->post();
    } catch (const SqlError &error) {
        kind = error.kind();
        // The text meant for the user must not contain the word "deadlock"; it is printed on
        // failure.
        EXPECT_FALSE(error.userText().contains(QStringLiteral("deadlock"))) << error.userText().toStdString();
    }
    ASSERT_TRUE(kind.has_value()) << "the save went through a row another desktop holds";
    // Either kind is accepted for a row held by another transaction.
    EXPECT_TRUE(*kind == SqlErrorKind::LockConflict || *kind == SqlErrorKind::UpdateConflict);
    EXPECT_EQ(customers->state(), DataSetState::Edit);

    // Committing releases the lock and makes BBB the stored value, while this set still holds the
    // TEL it read at open as its original, so the next post is expected to see a conflict.
    open.commit();
    // A second press does not overwrite the other desktop's save unseen.
    EXPECT_THROW(customers->post(), RecordConflictError);
    EXPECT_EQ(stored(1, Tel), QStringLiteral("0212 BBB"));
}

// --- Values the column cannot hold ------------------------------------------------

TEST_F(DataSetIntegrity, ATextLongerThanItsColumnIsRefusedByNameAndNothingCrashes)
{
    customers->edit();
    // 16,384 copies of U+015F; AD is expected to be refused because it is longer than its column.
    customers->setValue(Ad, QString(16384, QChar(0x15F))); // 16,384 × "ş": 32,768 bytes
    // 40,000 digits for TEL; both fields are too long, so the message may name either one.
    customers->setValue(Tel, QString(40000, QLatin1Char('9')));
    try {
        customers->post();
        FAIL() << "an over-long text was stored";
    } catch (const SqlError &error) {
        // The error must be classed as truncation, and its user text must name a column so the
        // user knows which entry to shorten.
        EXPECT_EQ(error.kind(), SqlErrorKind::StringTruncation);
        EXPECT_TRUE(error.userText().contains(Ad) || error.userText().contains(Tel)) << error.userText().toStdString();
    }
    EXPECT_EQ(customers->state(), DataSetState::Edit);
    // The over-long entry stays whole in the buffer, not cut to the column size.
    EXPECT_EQ(customers->value(Ad).toString().size(), 16384) << "the entry stays for shortening";
    EXPECT_EQ(stored(1, Ad), QStringLiteral("Akın Elektrik"));
}

// Whatever length limit VARCHAR columns have, the ACIKLAMA column must store 70,000 characters and
// give them back unchanged.
TEST_F(DataSetIntegrity, AnyLengthOfTextGoesIntoABlobColumn)
{
    const QString uzun(70000, QChar(0x11F)); // "ğ", 140,000 bytes
    customers->edit();
    customers->setValue(QStringLiteral("ACIKLAMA"), uzun);
    customers->post();
    EXPECT_EQ(stored(1, QStringLiteral("ACIKLAMA")), uzun);
}

// --- A server that goes away and comes back ----------------------------------------

TEST(DataSetOutage, AnOpenEditSurvivesAServerRestartAndIsSavedAfterwards)
{
    // A server of the test's own that it can halt and resume, so the outage does not touch the
    // shared test database.
    PrivateServer server;
    // An empty address means the server did not start.
    ASSERT_FALSE(server.address().isEmpty()) << "the private server did not start";
    SqlConnection connection;
    connection.setServer(server.address());
    // A fresh database file for this test only, created here and dropped at the end.
    connection.setDatabase(TestDatabase::freshPath(QStringLiteral("kesinti")));
    connection.createDatabase();
    connection.execute(QStringLiteral("CREATE TABLE KAYIT (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40))"));
    connection.execute(QStringLiteral("INSERT INTO KAYIT VALUES (1, 'Önceki')"));
    DataSet set;
    set.setConnection(&connection);
    set.setSql(QStringLiteral("SELECT * FROM KAYIT"));
    set.open();
    set.edit();
    set.setValue(QStringLiteral("AD"), QStringLiteral("Kesintiden sonra"));

    // The server goes away while an edit is pending.
    ASSERT_TRUE(server.halt());
    try {
        set.post();
        FAIL() << "a save without a server succeeded";
    } catch (const SqlError &error) {
        // The failure must be classed as ConnectionLost; the raw message is printed if it is not.
        EXPECT_EQ(error.kind(), SqlErrorKind::ConnectionLost) << error.message().toStdString();
    }
    // The failed post keeps the edit state and the typed value.
    EXPECT_EQ(set.state(), DataSetState::Edit);
    EXPECT_EQ(set.value(QStringLiteral("AD")).toString(), QStringLiteral("Kesintiden sonra"));
    // Still away: the next try says so again, and nothing is lost.
    EXPECT_THROW(set.post(), SqlError);

    // With the server back, the pending edit is expected to be saved without reopening the set.
    ASSERT_TRUE(server.resume());
    set.post(); // attaches again by itself
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT AD FROM KAYIT WHERE ID = 1")).toString(),
              QStringLiteral("Kesintiden sonra"));
    connection.dropDatabase();
}

} // namespace
