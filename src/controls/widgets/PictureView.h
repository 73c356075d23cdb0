#pragma once

#include "controls/widgets/DbEditors.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QScrollBar;

// Shows one picture scaled to fit, keeping its aspect. Keeps the bytes it was given (a
// chosen file byte for byte) next to the decoded picture. A zoomable view also shows it
// at any scale (1.0: one picture pixel per screen pixel) with scroll bars: Ctrl+wheel
// zooms around the pointer, the wheel scrolls (Shift+wheel sideways), the picture can be
// dragged and the arrow and page keys scroll. A new picture is shown fitted.
class PictureView : public QWidget, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

public:
    explicit PictureView(QWidget *parent = nullptr);

    // The format is read from the file itself. False, with the view unchanged, when the
    // file cannot be read or holds no picture.
    bool loadFromFile(const QString &path);
    // Empty bytes blank the view; false, with the view unchanged, for bytes that are no picture.
    bool setImageData(const QByteArray &data);
    void setImage(const QImage &image);
    // Asks for a picture file and loads it; false when cancelled or unreadable.
    bool openWithDialog();
    void clear();
    void clearEntry() override { clear(); }

    bool isEmpty() const { return m_image.isNull(); }
    QImage image() const { return m_image; }
    // The bytes as loaded (PNG for a picture set as an image); empty when blank.
    QByteArray imageData() const;
    QByteArray pngData() const;
    // The file last loaded; empty after clear() or a picture set from bytes.
    QString fileName() const { return m_fileName; }

    // The open dialog's filter.
    static QString fileFilter();
    // Where a picture of `size` is drawn in `area`: as large as fits, aspect kept, centred.
    static QRect fittedRect(const QSize &size, const QRect &area);

    QSize sizeHint() const override;

    void setZoomable(bool zoomable);
    bool isZoomable() const { return m_zoomable; }
    bool isFitted() const { return m_fitted; }
    // The scale the picture is shown at now (fitted: the scale that fits).
    double zoomFactor() const;
    // Keeps the picture's point under `anchor` (a position in the view) where it is;
    // the view's centre when none is given. Bounded by minimumZoom and maximumZoom.
    void setZoomFactor(double factor, const QPointF &anchor = QPointF(-1, -1));
    void zoomIn(const QPointF &anchor = QPointF(-1, -1));
    void zoomOut(const QPointF &anchor = QPointF(-1, -1));
    void showActualSize() { setZoomFactor(1.0); }
    void fitToView();
    // Where the picture is drawn in the view now; parts may lie outside it.
    QRect pictureRect() const;
    // The part of the view the picture is shown in (the scroll bars excluded).
    QRect viewArea() const;
    // How far the picture is scrolled, in screen pixels from its top-left corner.
    QPoint scrollPosition() const;
    void setScrollPosition(const QPoint &position);
    QScrollBar *horizontalScrollBar() const { return m_hBar; }
    QScrollBar *verticalScrollBar() const { return m_vBar; }
    static constexpr double minimumZoom = 0.05;
    static constexpr double maximumZoom = 16.0;
    static constexpr double zoomStep = 1.25;

Q_SIGNALS:
    void doubleClicked();
    // The picture was loaded, set or cleared.
    void pictureChanged();
    void zoomChanged(double factor, bool fitted);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setPicture(const QImage &image, const QByteArray &data, const QString &fileName);
    QSize scaledSize() const;
    bool canScroll() const;
    void updateScrollBars();
    void updateCursor();

    QImage m_image;
    QByteArray m_data;
    QString m_fileName;

    bool m_zoomable = false;
    bool m_fitted = true;
    double m_factor = 1.0;
    QScrollBar *m_hBar = nullptr;
    QScrollBar *m_vBar = nullptr;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_dragScroll;
};

// A picture view bound to a blob field: shows the current row's bytes, and writes a picture
// set by the user into the field as PNG (a blank view writes null) while the record is
// being edited or inserted. Auto-edit is off: in browse state the field is left alone, as
// the screen's edit command decides when a record is edited. With auto-edit on, a picture
// set in browse state starts the edit itself.
class DbPictureView : public PictureView, public DbControl
{
    Q_OBJECT

public:
    explicit DbPictureView(QWidget *parent = nullptr);

    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }

private:
    void writePicture();

    bool m_showing = false;
    bool m_autoEdit = false;
};
