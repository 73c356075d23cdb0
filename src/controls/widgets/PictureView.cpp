/*
 * Shows one picture, keeping the decoded image next to the bytes and file name it came from. Every
 * loader ends in setPicture, which returns the view to fitted mode and emits pictureChanged.
 * Fitted pictures are drawn through fittedRect. After setZoomFactor the picture is drawn at
 * m_factor in pictureRect, offset by the scroll bar values that updateScrollBars sizes from
 * scaledSize. The bars exist only after setZoomable(true), and drag, wheel and keys all move them
 * through setScrollPosition. DbPictureView sets field values under m_showing, so only pictures the
 * user sets are written back as PNG.
 */
#include "PictureView.h"

#include "controls/data/DataSet.h"
#include "controls/widgets/FileDialog.h"

#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

bool isPng(const QByteArray &data)
{
    // Compares the leading bytes with the PNG file signature; shorter data never matches.
    return data.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
}

void drawFitted(QPainter &painter, const QImage &image, const QRect &area)
{
    if (image.isNull())
        return;
    // Smoothing is always on here, since the fitted scale is rarely exactly 1.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureView::fittedRect(image.size(), area), image);
}

} // namespace

// --- PictureView ---------------------------------------------------------------------

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

bool PictureView::loadFromFile(const QString &path)
{
    QFile file(path);
    // An empty path is refused before any open is tried.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    const QImage image = QImage::fromData(data);
    if (image.isNull())
        return false;
    // The file's bytes are kept, so imageData later returns e.g. a JPEG unchanged rather than
    // re-encoded.
    setPicture(image, data, path);
    return true;
}

bool PictureView::setImageData(const QByteArray &data)
{
    // Empty data is not a failure: it blanks the view and reports success.
    if (data.isEmpty()) {
        clear();
        return true;
    }
    const QImage image = QImage::fromData(data);
    if (image.isNull())
        return false;
    setPicture(image, data, QString());
    return true;
}

void PictureView::setImage(const QImage &image)
{
    setPicture(image, QByteArray(), QString());
}

bool PictureView::openWithDialog()
{
    const QString path = FileDialog::getOpenFileName(this, tr("Resim Seç"), QString(), fileFilter());
    // A cancelled dialog gives an empty path, so loadFromFile is never reached.
    return !path.isEmpty() && loadFromFile(path);
}

void PictureView::clear()
{
    // Clearing an already blank view emits no pictureChanged, so a bound field is not written
    // again.
    if (isEmpty() && m_data.isEmpty() && m_fileName.isEmpty())
        return;
    setPicture(QImage(), QByteArray(), QString());
}

QByteArray PictureView::imageData() const
{
    // Data is empty after setImage, and then PNG is encoded anew on each call.
    return m_data.isEmpty() ? pngData() : m_data;
}

QByteArray PictureView::pngData() const
{
    if (m_image.isNull())
        return {};
    // Bytes that are already PNG go out as stored; any other format is encoded from the image.
    if (isPng(m_data))
        return m_data;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_image.save(&buffer, "PNG");
    return png;
}

QString PictureView::fileFilter()
{
    return tr("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)");
}

QRect PictureView::fittedRect(const QSize &size, const QRect &area)
{
    if (size.isEmpty() || area.isEmpty())
        return {};
    // Small pictures are enlarged too. Example: 400x200 in a 100x100 area at the origin gives
    // 100x50, spare (0, 25), so the rect is (0, 25, 100, 50).
    const QSize fitted = size.scaled(area.size(), Qt::KeepAspectRatio);
    const QPoint spare((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2);
    return {area.topLeft() + spare, fitted};
}

QSize PictureView::sizeHint() const
{
    return {160, 120};
}

void PictureView::setPicture(const QImage &image, const QByteArray &data, const QString &fileName)
{
    m_image = image;
    m_data = data;
    m_fileName = fileName;
    // zoomChanged is emitted only when the view had been zoomed; a new picture in an already
    // fitted view does not report its new scale.
    const bool wasFitted = m_fitted;
    m_fitted = true;
    // Run with m_fitted set, so the bars get empty ranges and hide before the repaint.
    updateScrollBars();
    update();
    Q_EMIT pictureChanged();
    if (!wasFitted)
        Q_EMIT zoomChanged(zoomFactor(), true);
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_fitted) {
        drawFitted(painter, m_image, viewArea());
        return;
    }
    if (m_image.isNull())
        return;
    // The clip keeps an enlarged picture from drawing under the scroll bars.
    painter.setClipRect(viewArea());
    // Enlarged pixels stay sharp, so that a scanned text can be read letter by letter.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_factor < 1.0);
    painter.drawImage(pictureRect(), m_image);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

// --- Zoom and scrolling ----------------------------------------------------------------

void PictureView::setZoomable(bool zoomable)
{
    if (zoomable == m_zoomable)
        return;
    // The bars are made on the first switch on and then kept, even when zoom is switched off
    // again.
    m_zoomable = zoomable;
    if (zoomable && !m_hBar) {
        m_hBar = new QScrollBar(Qt::Horizontal, this);
        m_vBar = new QScrollBar(Qt::Vertical, this);
        m_hBar->setObjectName(QStringLiteral("yatayKaydirma"));
        m_vBar->setObjectName(QStringLiteral("dikeyKaydirma"));
        for (QScrollBar *bar : {m_hBar, m_vBar}) {
            bar->hide();
            bar->setSingleStep(40);
            // Any scroll, from bar, drag, wheel or key, repaints through this connection.
            connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        }
    }
    // Keyboard focus is taken only when zoomable, so the arrow and page keys can scroll.
    setFocusPolicy(zoomable ? Qt::StrongFocus : Qt::NoFocus);
    if (!zoomable)
        fitToView();
    updateScrollBars();
    updateCursor();
}

double PictureView::zoomFactor() const
{
    if (m_image.isNull())
        return 1.0;
    if (!m_fitted)
        return m_factor;
    const QRect fitted = fittedRect(m_image.size(), viewArea());
    // The fitted scale is the ratio of widths: a 400-pixel-wide picture fitted into 100 gives
    // 0.25.
    return fitted.isEmpty() ? 1.0 : double(fitted.width()) / m_image.width();
}

void PictureView::setZoomFactor(double factor, const QPointF &anchor)
{
    if (m_image.isNull() || !std::isfinite(factor))
        return;
    factor = std::clamp(factor, minimumZoom, maximumZoom);
    // A negative coordinate means no anchor, matching the default (-1, -1).
    const bool centred = anchor.x() < 0 || anchor.y() < 0;
    QPointF at = centred ? QPointF(viewArea().center()) : anchor;
    // The picture's own point under the anchor, in picture pixels.
    const QRect before = pictureRect();
    const double old = zoomFactor();
    // Example: fitted at 0.25 with the picture's left at 0 and the anchor at x 50 gives picture
    // pixel 200.
    const QPointF point = (at - QPointF(before.topLeft())) / old;
    m_fitted = false;
    m_factor = factor;
    updateScrollBars();
    // Scroll bars may have come and narrowed the view: the centre is the new one's.
    const QRect area = viewArea();
    if (centred)
        at = QPointF(area.center());
    if (m_hBar) {
        // Continuing: at factor 0.5 with the area's left at 0, the value is 200 * 0.5 - 50 = 50,
        // and pixel 200 lands again at 0 - 50 + 100 = 50. The bar clamps the value, so near the
        // edges the point may move.
        m_hBar->setValue(int(std::lround(point.x() * factor - (at.x() - area.left()))));
        m_vBar->setValue(int(std::lround(point.y() * factor - (at.y() - area.top()))));
    }
    updateCursor();
    update();
    Q_EMIT zoomChanged(m_factor, false);
}

void PictureView::zoomIn(const QPointF &anchor)
{
    // One step is a factor of 1.25 (1.0, 1.25, 1.5625); setZoomFactor clamps to the zoom bounds.
    setZoomFactor(zoomFactor() * zoomStep, anchor);
}

void PictureView::zoomOut(const QPointF &anchor)
{
    setZoomFactor(zoomFactor() / zoomStep, anchor);
}

void PictureView::fitToView()
{
    // m_factor is left as it was; only the mode changes.
    const bool changed = !m_fitted;
    m_fitted = true;
    updateScrollBars();
    updateCursor();
    update();
    if (changed)
        Q_EMIT zoomChanged(zoomFactor(), true);
}

QSize PictureView::scaledSize() const
{
    if (m_image.isNull())
        return {};
    // Each side is at least one pixel: 3 pixels at 0.05 rounds to 0 and becomes 1.
    return {std::max(1, int(std::lround(m_image.width() * m_factor))),
            std::max(1, int(std::lround(m_image.height() * m_factor)))};
}

QRect PictureView::viewArea() const
{
    QRect area = contentsRect();
    // isVisibleTo(this) tests the bar's own flag, so the result holds even while the view itself
    // is hidden.
    if (m_hBar && m_hBar->isVisibleTo(this))
        area.setBottom(area.bottom() - m_hBar->sizeHint().height());
    if (m_vBar && m_vBar->isVisibleTo(this))
        area.setRight(area.right() - m_vBar->sizeHint().width());
    return area;
}

QRect PictureView::pictureRect() const
{
    if (m_image.isNull())
        return {};
    const QRect area = viewArea();
    if (m_fitted)
        return fittedRect(m_image.size(), area);
    const QSize size = scaledSize();
    // Smaller than the view: centred; larger: where it is scrolled to.
    const int x = size.width() <= area.width() ? area.left() + (area.width() - size.width()) / 2
                                               : area.left() - (m_hBar ? m_hBar->value() : 0);
    const int y = size.height() <= area.height() ? area.top() + (area.height() - size.height()) / 2
                                                 : area.top() - (m_vBar ? m_vBar->value() : 0);
    return {QPoint(x, y), size};
}

QPoint PictureView::scrollPosition() const
{
    // Before the view was ever zoomable this is (0, 0).
    return m_hBar ? QPoint(m_hBar->value(), m_vBar->value()) : QPoint();
}

void PictureView::setScrollPosition(const QPoint &position)
{
    if (!m_hBar)
        return;
    m_hBar->setValue(position.x());
    m_vBar->setValue(position.y());
}

bool PictureView::canScroll() const
{
    // Both bars are made together, so testing m_hBar covers m_vBar.
    return m_hBar && (m_hBar->maximum() > 0 || m_vBar->maximum() > 0);
}

void PictureView::updateScrollBars()
{
    if (!m_hBar)
        return;
    const QRect full = contentsRect();
    // A fitted picture counts as empty, so both bars hide with zero ranges.
    const QSize size = m_fitted ? QSize() : scaledSize();
    const int barHeight = m_hBar->sizeHint().height();
    const int barWidth = m_vBar->sizeHint().width();
    // A bar takes room, which may call for the other one.
    bool horizontal = size.width() > full.width();
    bool vertical = size.height() > full.height();
    // Example: 400x300 contents, 16-pixel bars, picture 390x310: vertical is needed, then 390 >
    // 384 calls for horizontal too, leaving 384x284 with ranges 6 and 26.
    if (horizontal && !vertical)
        vertical = size.height() > full.height() - barHeight;
    if (vertical && !horizontal)
        horizontal = size.width() > full.width() - barWidth;
    const QRect area(full.topLeft(), QSize(full.width() - (vertical ? barWidth : 0),
                                           full.height() - (horizontal ? barHeight : 0)));
    m_hBar->setRange(0, horizontal ? size.width() - area.width() : 0);
    m_hBar->setPageStep(std::max(1, area.width()));
    m_vBar->setRange(0, vertical ? size.height() - area.height() : 0);
    m_vBar->setPageStep(std::max(1, area.height()));
    // Each bar sits just outside the area; with both shown, the corner square stays empty.
    m_hBar->setGeometry(area.left(), area.bottom() + 1, area.width(), barHeight);
    m_vBar->setGeometry(area.right() + 1, area.top(), barWidth, area.height());
    m_hBar->setVisible(horizontal);
    m_vBar->setVisible(vertical);
}

void PictureView::updateCursor()
{
    // A view that is not zoomable never touches the cursor.
    if (!m_zoomable)
        return;
    if (m_dragging)
        setCursor(Qt::ClosedHandCursor);
    else if (canScroll())
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    // Dragging starts only when there is something to scroll; otherwise the press goes on to
    // QWidget.
    if (m_zoomable && event->button() == Qt::LeftButton && canScroll()) {
        m_dragging = true;
        m_dragStart = event->position().toPoint();
        m_dragScroll = scrollPosition();
        updateCursor();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        // The picture follows the pointer: moving it 30 pixels right lowers the horizontal value
        // by 30.
        setScrollPosition(m_dragScroll - (event->position().toPoint() - m_dragStart));
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void PictureView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        updateCursor();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PictureView::wheelEvent(QWheelEvent *event)
{
    if (!m_zoomable || m_image.isNull()) {
        QWidget::wheelEvent(event);
        return;
    }
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // The vertical wheel is preferred; 120 units count as one notch, so two notches up
        // multiply the zoom by 1.5625 around the pointer.
        const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
        if (notches != 0)
            setZoomFactor(zoomFactor() * std::pow(zoomStep, notches), event->position());
        event->accept();
        return;
    }
    int sideways = delta.x();
    int down = delta.y();
    // Shift swaps axes only when no sideways delta arrived, as some systems already send
    // Shift+wheel sideways.
    if (event->modifiers() & Qt::ShiftModifier && sideways == 0)
        std::swap(sideways, down);
    // Three lines a notch, as lists scroll.
    setScrollPosition(scrollPosition() - QPoint(sideways, down) * 3 * m_vBar->singleStep() / 120);
    event->accept();
}

void PictureView::keyPressEvent(QKeyEvent *event)
{
    if (!m_zoomable || !canScroll()) {
        QWidget::keyPressEvent(event);
        return;
    }
    QPoint step;
    // Arrows move one single step (40 pixels), page keys one visible height, Home goes to the
    // top-left and End to the bottom with the horizontal position kept; other keys go on to
    // QWidget.
    switch (event->key()) {
    case Qt::Key_Left:
        step = QPoint(-m_hBar->singleStep(), 0);
        break;
    case Qt::Key_Right:
        step = QPoint(m_hBar->singleStep(), 0);
        break;
    case Qt::Key_Up:
        step = QPoint(0, -m_vBar->singleStep());
        break;
    case Qt::Key_Down:
        step = QPoint(0, m_vBar->singleStep());
        break;
    case Qt::Key_PageUp:
        step = QPoint(0, -m_vBar->pageStep());
        break;
    case Qt::Key_PageDown:
        step = QPoint(0, m_vBar->pageStep());
        break;
    case Qt::Key_Home:
        setScrollPosition(QPoint(0, 0));
        event->accept();
        return;
    case Qt::Key_End:
        setScrollPosition(QPoint(m_hBar->value(), m_vBar->maximum()));
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    setScrollPosition(scrollPosition() + step);
    event->accept();
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new size changes what the bars must cover; a fitted picture's scale changes with it, so it
    // is reported.
    updateScrollBars();
    updateCursor();
    if (m_fitted)
        Q_EMIT zoomChanged(zoomFactor(), true);
}

// --- DbPictureView -------------------------------------------------------------------

DbPictureView::DbPictureView(QWidget *parent)
    : PictureView(parent), DbControl(new FieldLink(this, [this](const QVariant &value) {
          // Raised while the field's value is shown and lowered on return, so writePicture ignores
          // the pictureChanged this causes.
          const QScopedValueRollback<bool> showing(m_showing, true);
          // Bytes that are no picture show as a blank view, not as the previous row's picture.
          if (!setImageData(value.toByteArray()))
              clear();
      }))
{
    // Every pictureChanged, including those from clear and loads by the user, goes through
    // writePicture.
    connect(this, &PictureView::pictureChanged, this, &DbPictureView::writePicture);
}

void DbPictureView::writePicture()
{
    if (m_showing)
        return;
    DataSet *set = m_link->dataSet();
    // Nothing is written without an open data set, nor in browse state unless auto-edit is on.
    if (!set || !set->isActive() || (set->state() == DataSetState::Browse && !m_autoEdit))
        return;
    // A blank view writes a null value; anything else goes in as PNG bytes, re-encoded if the
    // picture came in another format.
    m_link->write(isEmpty() ? QVariant() : QVariant(pngData()));
}
