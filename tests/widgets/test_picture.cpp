// Picture views: files loaded and kept byte for byte, unreadable files refused without
// losing the picture, and PNG written into a bound blob field.
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlScript.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/VerticalGrid.h"
#include "support/ModalHelper.h"
#include "support/QtPrinters.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

const QByteArray PngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");

QImage sample(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(sample(QSize(40, 20), Qt::red).save(png, "PNG"));
        ASSERT_TRUE(sample(QSize(30, 60), Qt::blue).save(jpeg, "JPG"));
        QFile text(dir.filePath(QStringLiteral("not-a-picture.png")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Bu bir resim değil.\n");
    }

    void TearDown() override
    {
        FileDialog::resetTestState();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("kirmizi.png"));
    const QString jpeg = dir.filePath(QStringLiteral("mavi.jpg"));
};

TEST_F(PictureTest, LoadsAFileAndKeepsItsBytes)
{
    PictureView view;
    QSignalSpy changed(&view, &PictureView::pictureChanged);
    EXPECT_TRUE(view.isEmpty());
    ASSERT_TRUE(view.loadFromFile(png));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(view.isEmpty());
    EXPECT_EQ(view.image().size(), QSize(40, 20));
    EXPECT_EQ(view.imageData(), fileBytes(png));
    EXPECT_EQ(view.pngData(), fileBytes(png));
    EXPECT_EQ(view.fileName(), png);

    // Another format keeps its own bytes; PNG is made on request.
    ASSERT_TRUE(view.loadFromFile(jpeg));
    EXPECT_EQ(view.imageData(), fileBytes(jpeg));
    EXPECT_TRUE(view.pngData().startsWith(PngSignature));
    EXPECT_EQ(QImage::fromData(view.pngData(), "PNG").size(), QSize(30, 60));

    // Bytes without a file.
    ASSERT_TRUE(view.setImageData(fileBytes(png)));
    EXPECT_EQ(view.fileName(), QString());
    EXPECT_EQ(view.image().size(), QSize(40, 20));
}

struct Refusal
{
    const char *what;
    std::function<bool(PictureView &, const QString &dir)> attempt;
};

std::ostream &operator<<(std::ostream &out, const Refusal &r)
{
    return out << r.what;
}

class PictureRefusalTest : public PictureTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(PictureRefusalTest, LeavesThePreviousPicture)
{
    PictureView view;
    ASSERT_TRUE(view.loadFromFile(png));
    QSignalSpy changed(&view, &PictureView::pictureChanged);
    EXPECT_FALSE(GetParam().attempt(view, dir.path()));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(view.imageData(), fileBytes(png));
    EXPECT_EQ(view.fileName(), png);
    EXPECT_EQ(view.image().size(), QSize(40, 20));
}

INSTANTIATE_TEST_SUITE_P(
    Unreadable, PictureRefusalTest,
    ::testing::Values(Refusal{"text file",
                              [](PictureView &v, const QString &d) {
                                  return v.loadFromFile(d + QStringLiteral("/not-a-picture.png"));
                              }},
                      Refusal{"missing file",
                              [](PictureView &v, const QString &d) {
                                  return v.loadFromFile(d + QStringLiteral("/yok.png"));
                              }},
                      Refusal{"folder", [](PictureView &v, const QString &d) { return v.loadFromFile(d); }},
                      Refusal{"bytes",
                              [](PictureView &v, const QString &) { return v.setImageData("resim değil"); }},
                      Refusal{"cancelled dialog",
                              [](PictureView &v, const QString &) {
                                  FileDialog::setNextFileName(QString());
                                  return v.openWithDialog();
                              }},
                      Refusal{"text file from the dialog", [](PictureView &v, const QString &d) {
                                  FileDialog::setNextFileName(d + QStringLiteral("/not-a-picture.png"));
                                  return v.openWithDialog();
                              }}));

TEST_F(PictureTest, DialogLoadsTheChosenFileAndClearBlanks)
{
    PictureView view;
    EXPECT_EQ(PictureView::fileFilter(), QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)"));
    FileDialog::setNextFileName(jpeg);
    ASSERT_TRUE(view.openWithDialog());
    EXPECT_EQ(view.fileName(), jpeg);

    QSignalSpy changed(&view, &PictureView::pictureChanged);
    view.clear();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(view.isEmpty());
    EXPECT_TRUE(view.imageData().isEmpty());
    EXPECT_TRUE(view.pngData().isEmpty());
    EXPECT_EQ(view.fileName(), QString());
}

TEST_F(PictureTest, DoubleClickIsReported)
{
    PictureView view;
    view.resize(100, 80);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy doubleClicked(&view, &PictureView::doubleClicked);
    QTest::mouseDClick(&view, Qt::LeftButton);
    EXPECT_EQ(doubleClicked.count(), 1);
}

struct Fit
{
    QSize picture;
    QRect area;
    QRect drawn;
};

std::ostream &operator<<(std::ostream &out, const Fit &f)
{
    return out << f.picture.width() << 'x' << f.picture.height() << " in " << f.area.width() << 'x'
               << f.area.height();
}

class PictureFitTest : public ::testing::TestWithParam<Fit>
{
};

TEST_P(PictureFitTest, ScalesToFitKeepingTheAspect)
{
    EXPECT_EQ(PictureView::fittedRect(GetParam().picture, GetParam().area), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureFitTest,
                         ::testing::Values(Fit{{200, 100}, {0, 0, 100, 100}, {0, 25, 100, 50}},
                                           Fit{{50, 100}, {0, 0, 200, 100}, {75, 0, 50, 100}},
                                           Fit{{10, 10}, {0, 0, 100, 50}, {25, 0, 50, 50}},
                                           Fit{{40, 20}, {10, 10, 40, 20}, {10, 10, 40, 20}},
                                           Fit{{0, 0}, {0, 0, 100, 100}, {}},
                                           Fit{{40, 20}, {0, 0, 0, 0}, {}}));

class DbPictureTest : public PictureTest
{
protected:
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        SqlScript::run(connection, QStringLiteral("CREATE TABLE PICTURE_TEST (\n"
                                                  "  ID INTEGER NOT NULL PRIMARY KEY,\n"
                                                  "  AD VARCHAR(30),\n"
                                                  "  FOTO BLOB SUB_TYPE 0);\n"));
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    void SetUp() override
    {
        PictureTest::SetUp();
        connection.setParams(database->params());
        connection.connect();
        SqlScript::run(connection, QStringLiteral("DELETE FROM PICTURE_TEST;\n"
                                                  "INSERT INTO PICTURE_TEST (ID, AD) VALUES (1, 'Ali');\n"
                                                  "INSERT INTO PICTURE_TEST (ID, AD) VALUES (2, 'Ayşe');\n"
                                                  "COMMIT;"));
        people.setConnection(&connection);
        people.setSql(QStringLiteral("SELECT * FROM PICTURE_TEST ORDER BY ID"));
        people.open();
        view.setDataSource(&source);
        view.setDataField(QStringLiteral("FOTO"));
    }

    QByteArray stored(int id)
    {
        return connection.scalar(QStringLiteral("SELECT FOTO FROM PICTURE_TEST WHERE ID = ?"), {id})
            .toByteArray();
    }

    static TestDatabase *database;
    SqlConnection connection;
    DataSet people;
    DataSource source{&people};
    DbPictureView view;
};

TestDatabase *DbPictureTest::database = nullptr;

TEST_F(DbPictureTest, WritesThePictureAsPngAndShowsEachRowsPicture)
{
    EXPECT_TRUE(view.isEmpty());
    EXPECT_FALSE(view.autoEdit()) << "a bound view writes only when the screen edits the record";
    // A JPEG chosen while the record is edited: the field gets PNG bytes.
    people.edit();
    ASSERT_TRUE(view.loadFromFile(jpeg));
    EXPECT_EQ(people.state(), DataSetState::Edit);
    const QByteArray written = people.value(QStringLiteral("FOTO")).toByteArray();
    EXPECT_TRUE(written.startsWith(PngSignature));
    EXPECT_EQ(QImage::fromData(written, "PNG").size(), QSize(30, 60));
    EXPECT_EQ(view.imageData(), fileBytes(jpeg)) << "the view keeps what it loaded";
    people.post();
    EXPECT_EQ(stored(1), written);
    EXPECT_EQ(QImage::fromData(stored(1), "PNG").size(), QSize(30, 60));

    // The view follows the rows.
    people.next();
    EXPECT_TRUE(view.isEmpty());
    people.first();
    EXPECT_EQ(view.image().size(), QSize(30, 60));
    EXPECT_EQ(people.state(), DataSetState::Browse) << "showing a row's picture writes nothing";

    // A record view shows it too.
    VerticalGrid record;
    record.addPictureRow(QStringLiteral("FOTO"), QStringLiteral("Fotoğraf"));
    record.setDataSource(&source);
    EXPECT_FALSE(record.rowItem(QStringLiteral("FOTO"))->icon(1).isNull());

    // Blanking writes null.
    people.edit();
    view.clear();
    EXPECT_EQ(people.state(), DataSetState::Edit);
    people.post();
    EXPECT_TRUE(connection.scalar(QStringLiteral("SELECT FOTO FROM PICTURE_TEST WHERE ID = 1")).isNull());
    EXPECT_TRUE(record.rowItem(QStringLiteral("FOTO"))->icon(1).isNull());
}

TEST_F(DbPictureTest, BrowseStateLeavesTheField)
{
    ASSERT_TRUE(view.loadFromFile(png));
    EXPECT_EQ(people.state(), DataSetState::Browse);
    EXPECT_TRUE(people.value(QStringLiteral("FOTO")).isNull());

    people.edit();
    ASSERT_TRUE(view.loadFromFile(png));
    EXPECT_EQ(people.value(QStringLiteral("FOTO")).toByteArray(), fileBytes(png));
    people.cancel();
    EXPECT_TRUE(view.isEmpty()) << "a cancelled picture is lost";

    // Only a view told to edit by itself starts the edit.
    view.setAutoEdit(true);
    ASSERT_TRUE(view.loadFromFile(png));
    EXPECT_EQ(people.state(), DataSetState::Edit);
    people.cancel();
}

} // namespace
