// An attach made before the windows are built: the next connect with the same
// settings takes it (no second attachment), other settings attach as usual, an
// attach that failed is reported by that connect, and nothing is left attached.
#include "controls/sql/AttachAhead.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture object and so its own TestDatabase. attachments() lets a test count
// server attachments without its own query adding to the count.
class AttachAheadTest : public ::testing::Test
{
protected:
    // User attachments to the test database, counted from an attachment of its own.
    int attachments()
    {
        SqlConnection observer;
        ConnectionParams params = database.params();
        params.password = QStringLiteral("observer"); // other settings: never the one ahead
        observer.setParams(params);
        observer.connect();
        // MON$SYSTEM_FLAG = 0 drops the server's own attachments, and CURRENT_CONNECTION drops the
        // observer. With one AttachAhead alive and nothing else open, the result is 1.
        return observer.scalar(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                              "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
            .toInt();
    }

    TestDatabase database;
};

TEST_F(AttachAheadTest, ConnectWithTheSameSettingsTakesTheAttachment)
{
    SqlConnection connection;
    connection.setParams(database.params());
    QSignalSpy connected(&connection, &SqlConnection::connectedChanged);
    {
        // Scoped in a block so the checks after it show what is left once the AttachAhead is
        // destroyed.
        const AttachAhead ahead(database.params(), {QStringLiteral("SELECT * FROM PERSONEL")});
        EXPECT_TRUE(AttachAhead::pending());
        EXPECT_EQ(attachments(), 1);

        connection.connect();
        EXPECT_FALSE(AttachAhead::pending());
        // connect took over the attachment made ahead instead of opening a second one.
        EXPECT_EQ(attachments(), 1) << "no second attachment";
    }
    // The taken attachment is the connection's: it outlives the object that made it.
    ASSERT_TRUE(connection.isConnected());
    // The hand-over emits connectedChanged exactly once.
    EXPECT_EQ(connected.count(), 1);
    EXPECT_GT(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")).toInt(), 0);
    connection.disconnect();
    // The connection's disconnect closes the attachment it took, which leaves none.
    EXPECT_EQ(attachments(), 0);
}

TEST_F(AttachAheadTest, OtherSettingsAttachAsUsualAndTheUntakenOneIsReleased)
{
    SqlConnection connection;
    ConnectionParams other = database.params();
    other.password = QStringLiteral("baska");
    // A different password makes these settings differ, so connect must not take the attachment
    // made ahead.
    connection.setParams(other);
    {
        const AttachAhead ahead(database.params(), {});
        connection.connect();
        EXPECT_TRUE(AttachAhead::pending());
        // The count is the pending one made ahead plus the connection's own.
        EXPECT_EQ(attachments(), 2);
    }
    EXPECT_FALSE(AttachAhead::pending());
    EXPECT_EQ(attachments(), 1) << "only the connection's own is left";
}

TEST_F(AttachAheadTest, OnlyOneIsAheadAtATime)
{
    const AttachAhead first(database.params(), {});
    const AttachAhead second(database.params(), {});
    // A second AttachAhead with the same settings, made while one exists, adds no attachment.
    EXPECT_EQ(attachments(), 1);
}

TEST_F(AttachAheadTest, ARefusedWarmUpStatementDoesNotStopTheHandOver)
{
    // The first warm-up statement names a table the test treats as refused. connect must still
    // take the attachment, and the connection must answer queries; RDB$DATABASE holds one row.
    const AttachAhead ahead(database.params(),
                            {QStringLiteral("SELECT * FROM YOK_BOYLE_TABLO"), QStringLiteral("SELECT * FROM AYARLAR")});
    SqlConnection connection;
    connection.setParams(database.params());
    connection.connect();
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")).toInt(), 1);
}

// No fixture is used: the settings carry only a path the test expects to be missing, so the attach
// made ahead fails.
TEST(AttachAheadFailure, TheAttachsErrorComesFromConnectOnceThenConnectTriesAgain)
{
    ConnectionParams params;
    params.database = TestDatabase::freshPath(QStringLiteral("yok"));
    const AttachAhead ahead(params, {QStringLiteral("SELECT * FROM PERSONEL")});
    SqlConnection connection;
    connection.setParams(params);

    QString aheadMessage;
    try {
        connection.connect();
        // FAIL() inside the try marks the test failed if connect returns instead of throwing.
        FAIL() << "connected to a missing file";
    } catch (const SqlError &error) {
        aheadMessage = error.message();
    }
    // Either text is accepted as the missing-file error.
    EXPECT_TRUE(aheadMessage.contains(QStringLiteral("No such file")) ||
                aheadMessage.contains(QStringLiteral("I/O error")))
        << aheadMessage.toStdString();
    EXPECT_FALSE(connection.isConnected());
    // The failed attach is reported once and stops being pending, so the next connect attaches on
    // its own.
    EXPECT_FALSE(AttachAhead::pending());

    try {
        connection.connect();
        FAIL() << "connected to a missing file";
    } catch (const SqlError &error) {
        // This error comes from connect's own attach, and its message must match the one reported
        // from ahead.
        EXPECT_EQ(error.message(), aheadMessage) << "the same refusal, now from an attach of its own";
    }
}

} // namespace
