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
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace {

// The signature that starts every PNG file. Checks use it to tell PNG output from the other
// formats a view may hold.
const QByteArray PngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");

// A single-colour picture, used to write test files whose size is later checked after loading.
QImage sample(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Gives an empty array when the file cannot be opened, so a missing file compares as empty.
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
        // The red PNG is 40x20 and the blue JPEG 30x60, so the size of the shown image tells which
        // file is loaded.
        ASSERT_TRUE(sample(QSize(40, 20), Qt::red).save(png, "PNG"));
        ASSERT_TRUE(sample(QSize(30, 60), Qt::blue).save(jpeg, "JPG"));
        // A text file with a picture extension, for the refusal cases.
        QFile text(dir.filePath(QStringLiteral("not-a-picture.png")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Bu bir resim değil.\n");
    }

    void TearDown() override
    {
        // Clears any dialog answer preset with setNextFileName, so none carries over to the next
        // test.
        FileDialog::resetTestState();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    // dir is declared before png and jpeg, so the folder exists when their paths are built in
    // member order.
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
    // One pictureChanged is emitted per successful load. For a PNG, imageData and pngData both
    // return the file's bytes unchanged.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(view.isEmpty());
    EXPECT_EQ(view.image().size(), QSize(40, 20));
    EXPECT_EQ(view.imageData(), fileBytes(png));
    EXPECT_EQ(view.pngData(), fileBytes(png));
    EXPECT_EQ(view.fileName(), png);

    // Another format keeps its own bytes; PNG is made on request.
    ASSERT_TRUE(view.loadFromFile(jpeg));
    // The JPEG's own bytes are kept, while pngData encodes the same 30x60 picture as PNG.
    EXPECT_EQ(view.imageData(), fileBytes(jpeg));
    EXPECT_TRUE(view.pngData().startsWith(PngSignature));
    EXPECT_EQ(QImage::fromData(view.pngData(), "PNG").size(), QSize(30, 60));

    // Bytes without a file.
    ASSERT_TRUE(view.setImageData(fileBytes(png)));
    // Setting bytes directly clears the file name left from the previous load.
    EXPECT_EQ(view.fileName(), QString());
    EXPECT_EQ(view.image().size(), QSize(40, 20));
}

// A named attempt that must fail. what is printed as the case label, and attempt returns whether
// the load succeeded.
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

// Each refusal starts from the loaded red PNG. A failed attempt must return false, emit no
// pictureChanged, and leave the bytes, file name and 40x20 size as they were.
TEST_P(PictureRefusalTest, LeavesThePreviousPicture)
{
    PictureView view;
    ASSERT_TRUE(view.loadFromFile(png));
    // The spy starts after the first load, so only signals from the refused attempt are counted.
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
                                  // The file exists and has an image extension, but its content is
                                  // text.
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
                                  // An empty next file name makes the dialog return nothing, as
                                  // when the user cancels.
                                  FileDialog::setNextFileName(QString());
                                  return v.openWithDialog();
                              }},
                      Refusal{"text file from the dialog", [](PictureView &v, const QString &d) {
                                  // The dialog answers with a file that exists but holds no
                                  // picture.
                                  FileDialog::setNextFileName(d + QStringLiteral("/not-a-picture.png"));
                                  return v.openWithDialog();
                              }}));

TEST_F(PictureTest, DialogLoadsTheChosenFileAndClearBlanks)
{
    PictureView view;
    // The filter lists the extensions offered by the open dialog.
    EXPECT_EQ(PictureView::fileFilter(), QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)"));
    FileDialog::setNextFileName(jpeg);
    ASSERT_TRUE(view.openWithDialog());
    EXPECT_EQ(view.fileName(), jpeg);

    QSignalSpy changed(&view, &PictureView::pictureChanged);
    // Clearing counts as one change and blanks the image, the bytes, the PNG data and the file
    // name.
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
    // With no position given, QTest double-clicks at the widget's centre.
    QTest::mouseDClick(&view, Qt::LeftButton);
    EXPECT_EQ(doubleClicked.count(), 1);
}

// Picture size, the area to fit into, and the rectangle the picture is expected to be drawn in.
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

// 200x100 in 100x100 scales by 1/2 to 100x50, centred at y (100-50)/2 = 25. 50x100 in 200x100
// keeps scale 1 and is centred at x 75. 10x10 in 100x50 grows by 5 to 50x50 at x 25. An equal size
// keeps the area's origin, and an empty picture or an empty area gives an empty rectangle.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureFitTest,
                         ::testing::Values(Fit{{200, 100}, {0, 0, 100, 100}, {0, 25, 100, 50}},
                                           Fit{{50, 100}, {0, 0, 200, 100}, {75, 0, 50, 100}},
                                           Fit{{10, 10}, {0, 0, 100, 50}, {25, 0, 50, 50}},
                                           Fit{{40, 20}, {10, 10, 40, 20}, {10, 10, 40, 20}},
                                           Fit{{0, 0}, {0, 0, 100, 100}, {}},
                                           Fit{{40, 20}, {0, 0, 0, 0}, {}}));

// Binds a DbPictureView to the FOTO blob column of a test table. The table is created once per
// suite and refilled before each test.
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
        // The base SetUp runs first, so the picture files exist before any test body loads them.
        PictureTest::SetUp();
        connection.setParams(database->params());
        connection.connect();
        // Each test starts with two committed rows whose FOTO is null.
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

    // Reads the column straight through the connection rather than the dataset, so a match shows
    // that the post reached the database.
    QByteArray stored(int id)
    {
        return connection.scalar(QStringLiteral("SELECT FOTO FROM PICTURE_TEST WHERE ID = ?"), {id})
            .toByteArray();
    }

    // Members are built in declaration order: connection before people, and people before source,
    // which is given &people. Destruction runs in reverse, so the view goes first.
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
    // With autoEdit off, the screen must put the dataset into Edit before a loaded picture reaches
    // the field.
    EXPECT_FALSE(view.autoEdit()) << "a bound view writes only when the screen edits the record";
    // A JPEG chosen while the record is edited: the field gets PNG bytes.
    people.edit();
    ASSERT_TRUE(view.loadFromFile(jpeg));
    EXPECT_EQ(people.state(), DataSetState::Edit);
    // The view loaded a JPEG, yet the field receives PNG bytes of the same 30x60 picture.
    const QByteArray written = people.value(QStringLiteral("FOTO")).toByteArray();
    EXPECT_TRUE(written.startsWith(PngSignature));
    EXPECT_EQ(QImage::fromData(written, "PNG").size(), QSize(30, 60));
    EXPECT_EQ(view.imageData(), fileBytes(jpeg)) << "the view keeps what it loaded";
    people.post();
    // After post, the stored value equals the bytes the field held.
    EXPECT_EQ(stored(1), written);
    EXPECT_EQ(QImage::fromData(stored(1), "PNG").size(), QSize(30, 60));

    // The view follows the rows.
    people.next();
    // Row 2 was inserted without a picture, so the view shows nothing. Returning to row 1 shows
    // the stored 30x60 picture again.
    EXPECT_TRUE(view.isEmpty());
    people.first();
    EXPECT_EQ(view.image().size(), QSize(30, 60));
    EXPECT_EQ(people.state(), DataSetState::Browse) << "showing a row's picture writes nothing";

    // A record view shows it too.
    VerticalGrid record;
    record.addPictureRow(QStringLiteral("FOTO"), QStringLiteral("Fotoğraf"));
    record.setDataSource(&source);
    // Column 1 of the picture row carries an icon made from the field's picture. It becomes null
    // once the field is cleared below.
    EXPECT_FALSE(record.rowItem(QStringLiteral("FOTO"))->icon(1).isNull());

    // Blanking writes null.
    people.edit();
    view.clear();
    EXPECT_EQ(people.state(), DataSetState::Edit);
    people.post();
    // Clearing the view while editing writes null to the column.
    EXPECT_TRUE(connection.scalar(QStringLiteral("SELECT FOTO FROM PICTURE_TEST WHERE ID = 1")).isNull());
    EXPECT_TRUE(record.rowItem(QStringLiteral("FOTO"))->icon(1).isNull());
}

TEST_F(DbPictureTest, BrowseStateLeavesTheField)
{
    ASSERT_TRUE(view.loadFromFile(png));
    EXPECT_EQ(people.state(), DataSetState::Browse);
    // Loading in Browse state changes only the view, and the field stays null.
    EXPECT_TRUE(people.value(QStringLiteral("FOTO")).isNull());

    people.edit();
    ASSERT_TRUE(view.loadFromFile(png));
    // The file is already PNG, so its bytes reach the field unchanged.
    EXPECT_EQ(people.value(QStringLiteral("FOTO")).toByteArray(), fileBytes(png));
    people.cancel();
    // cancel puts the field back to null, and the bound view follows it.
    EXPECT_TRUE(view.isEmpty()) << "a cancelled picture is lost";

    // Only a view told to edit by itself starts the edit.
    view.setAutoEdit(true);
    // With autoEdit on, the load itself moves the dataset into Edit.
    ASSERT_TRUE(view.loadFromFile(png));
    EXPECT_EQ(people.state(), DataSetState::Edit);
    people.cancel();
}

// --- Zoom and scrolling ----------------------------------------------------------------

// Each pixel a colour of its own, so that what is shown can be traced back to the picture.
QImage traceable(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // Red and green take x and y modulo 256, and blue holds x/256 in its high four bits and y/256
    // in its low four. So pixel (899, 599) gets (131, 87, 50), and no two pixels share a colour in
    // pictures under 4096 wide and high.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, ((x / 256) << 4) | (y / 256)));
    }
    return image;
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent delivers synchronously, so the view has handled the event when the helper returns.
    QApplication::sendEvent(widget, &event);
}

void sendWheel(QWidget *widget, const QPoint &at, int notches, Qt::KeyboardModifiers modifiers)
{
    // 120 angle units are one wheel notch. A positive notches value turns the wheel away from the
    // user.
    QWheelEvent event(QPointF(at), widget->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

class ZoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only a zoomable view takes Ctrl-wheel zoom, dragging and scroll bars, as the last test
        // shows.
        view.setZoomable(true);
        view.resize(300, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The picture is set once the view is shown at its size, so the starting fit uses the real
        // area.
        view.setImage(picture);
    }
    void TearDown() override { view.hide(); }

    // Whether the view shows the picture's pixel `at` (in picture pixels) at screen point `where`.
    bool shows(const QPoint &where, const QPoint &at)
    {
        // Compares the colour rendered at a view point with the picture's own pixel. With
        // traceable colours, a match shows which picture pixel lands there.
        return view.grab().toImage().pixel(where) == picture.pixel(at);
    }
    // The picture's point under a view position, in picture pixels.
    QPointF pictureAt(const QPoint &where) const
    {
        // Example: at zoom 1/3, with the picture drawn from (0, 0), view point (80, 60) maps to
        // picture point (240, 180).
        return QPointF(where - view.pictureRect().topLeft()) / view.zoomFactor();
    }

    const QImage picture = traceable(QSize(900, 600));
    PictureView view;
};

TEST_F(ZoomTest, ActualSizeShowsEveryPixelAndScrolls)
{
    EXPECT_TRUE(view.isFitted());
    // 900x600 in 300x200 scales by exactly 1/3, so no scroll bar is needed.
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.0 / 3);
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    QSignalSpy zoomed(&view, &PictureView::zoomChanged);

    view.showActualSize();
    EXPECT_FALSE(view.isFitted());
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.0);
    ASSERT_EQ(zoomed.count(), 1);
    // The second argument of zoomChanged reports whether the view is fitted, which is false after
    // switching to 1:1.
    EXPECT_EQ(zoomed.first().at(1).toBool(), false);
    ASSERT_TRUE(view.horizontalScrollBar()->isVisible());
    ASSERT_TRUE(view.verticalScrollBar()->isVisible());
    const QRect area = view.viewArea();
    // At 1:1, each scroll bar ranges over the part of the picture beyond the visible area, for
    // example 900 minus the area width.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 900 - area.width());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 600 - area.height());
    // The picture's centre stays in the middle: the 1:1 picture is entered where it was looked at.
    // (within a pixel of the fitted view: three of the picture's)
    EXPECT_NEAR(pictureAt(area.center()).x(), 450, 4);
    EXPECT_NEAR(pictureAt(area.center()).y(), 300, 4);

    // Pixel for pixel from the top left ...
    view.setScrollPosition(QPoint(0, 0));
    EXPECT_TRUE(shows(QPoint(0, 0), QPoint(0, 0)));
    EXPECT_TRUE(shows(QPoint(123, 77), QPoint(123, 77)));
    // ... to the bottom right, and no further.
    view.setScrollPosition(QPoint(5000, 5000));
    // A position far beyond the picture is clamped to the maximum on each axis.
    EXPECT_EQ(view.scrollPosition(), QPoint(900 - area.width(), 600 - area.height()));
    // The bottom-right pixel of the visible area shows the picture's last pixel, so nothing past
    // the picture is reachable.
    EXPECT_TRUE(shows(area.bottomRight(), QPoint(899, 599)));
}

TEST_F(ZoomTest, DragWheelAndKeysScrollTheEnlargedPicture)
{
    view.showActualSize();
    view.setScrollPosition(QPoint(100, 100));

    // Dragged by the mouse: the picture follows the pointer.
    EXPECT_EQ(view.cursor().shape(), Qt::OpenHandCursor);
    sendMouse(&view, QEvent::MouseButtonPress, QPoint(150, 120), Qt::LeftButton);
    EXPECT_EQ(view.cursor().shape(), Qt::ClosedHandCursor);
    sendMouse(&view, QEvent::MouseMove, QPoint(100, 80), Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, QPoint(100, 80), Qt::NoButton);
    // The pointer moved from (150, 120) to (100, 80), by (-50, -40). The scroll position moves the
    // opposite way, from (100, 100) to (150, 140), so the picture follows the hand.
    EXPECT_EQ(view.scrollPosition(), QPoint(150, 140));
    EXPECT_EQ(view.cursor().shape(), Qt::OpenHandCursor);

    // The wheel scrolls down, with Shift sideways; the zoom stays.
    const int line = view.verticalScrollBar()->singleStep();
    sendWheel(&view, QPoint(50, 50), -1, Qt::NoModifier);
    // One notch toward the user scrolls down by three single steps, and with Shift a notch away
    // scrolls three steps left.
    EXPECT_EQ(view.scrollPosition(), QPoint(150, 140 + 3 * line));
    sendWheel(&view, QPoint(50, 50), 1, Qt::ShiftModifier);
    EXPECT_EQ(view.scrollPosition(), QPoint(150 - 3 * line, 140 + 3 * line));
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.0);

    // The keys too.
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.scrollPosition(), QPoint(0, 0));
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Right);
    // After Home, one Down and one Right key each add one single step on their axis.
    EXPECT_EQ(view.scrollPosition(), QPoint(view.horizontalScrollBar()->singleStep(), line));
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(view.scrollPosition().y(), line + view.verticalScrollBar()->pageStep());
}

TEST_F(ZoomTest, CtrlWheelZoomsAroundThePointerAndFitGoesBack)
{
    const QPoint pointer(80, 60);
    const QPointF under = pictureAt(pointer);
    sendWheel(&view, pointer, 1, Qt::ControlModifier);
    EXPECT_FALSE(view.isFitted());
    // Each Ctrl notch multiplies the zoom by zoomStep, starting from the fitted 1/3. The picture
    // point under the pointer stays within a pixel of where it was.
    EXPECT_NEAR(view.zoomFactor(), 1.0 / 3 * PictureView::zoomStep, 1e-9);
    EXPECT_NEAR(pictureAt(pointer).x(), under.x(), 1.0) << "the point under the pointer stays there";
    EXPECT_NEAR(pictureAt(pointer).y(), under.y(), 1.0);

    for (int i = 0; i < 3; ++i)
        sendWheel(&view, pointer, 1, Qt::ControlModifier);
    EXPECT_NEAR(view.zoomFactor(), 1.0 / 3 * std::pow(PictureView::zoomStep, 4), 1e-9);
    EXPECT_NEAR(pictureAt(pointer).x(), under.x(), 1.0);
    EXPECT_NEAR(pictureAt(pointer).y(), under.y(), 1.0);

    // Bounded both ways.
    for (int i = 0; i < 40; ++i)
        sendWheel(&view, pointer, 1, Qt::ControlModifier);
    // Forty more notches run into the upper bound, which holds at maximumZoom. Eighty zoomOut
    // calls likewise stop at minimumZoom.
    EXPECT_DOUBLE_EQ(view.zoomFactor(), PictureView::maximumZoom);
    for (int i = 0; i < 80; ++i)
        view.zoomOut();
    EXPECT_DOUBLE_EQ(view.zoomFactor(), PictureView::minimumZoom);
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible()) << "nothing to scroll when it is small";

    view.fitToView();
    EXPECT_TRUE(view.isFitted());
    // Fitting again gives the same rectangle that fittedRect computes for the contents area.
    EXPECT_EQ(view.pictureRect(), PictureView::fittedRect(picture.size(), view.contentsRect()));
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());

    // A new picture is shown whole.
    view.showActualSize();
    // Setting a new picture goes back to fitting, even after 1:1 was chosen.
    view.setImage(traceable(QSize(400, 800)));
    EXPECT_TRUE(view.isFitted());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
}

TEST_F(PictureTest, AViewNotZoomableKeepsFittingThePicture)
{
    PictureView view;
    view.resize(100, 80);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // 400x320 in 100x80 scales by exactly 1/4, filling the whole area. Without setZoomable,
    // neither the Ctrl wheel nor dragging below changes that, and the view has no horizontal
    // scroll bar at all.
    view.setImage(traceable(QSize(400, 320)));
    sendWheel(&view, QPoint(50, 40), 2, Qt::ControlModifier);
    sendMouse(&view, QEvent::MouseButtonPress, QPoint(50, 40), Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, QPoint(10, 10), Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton);
    EXPECT_TRUE(view.isFitted());
    EXPECT_EQ(view.pictureRect(), QRect(0, 0, 100, 80));
    EXPECT_EQ(view.horizontalScrollBar(), nullptr);
}

} // namespace
