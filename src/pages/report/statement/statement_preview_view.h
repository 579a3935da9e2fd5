#pragma once

#include "pages/report/statement/statement_preview_layout.h"
#include "util/result.h"

#include <QByteArray>
#include <QPointF>
#include <QWidget>

#include <memory>

// The statement image at its own size, what a capture renders.
class StatementPreviewImage : public QWidget
{
    Q_OBJECT
public:
    explicit StatementPreviewImage(std::shared_ptr<const StatementPreviewLayout> layout, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    std::shared_ptr<const StatementPreviewLayout> m_layout;
};

// The PNG of a statement image and the pixel ratio it was rendered at.
struct StatementPng
{
    QByteArray bytes;
    int pixelRatio = 0;
};

// The largest capture, in device pixels (4 bytes each): a long statement at ratio 6 would need
// many gigabytes, more than a picture may take.
inline constexpr qint64 kMaxStatementCapturePixels = qint64(1) << 28;

// Renders the image at pixel ratio 6, or at the highest lower whole ratio down to 1 at which it
// fits maxPixels and renders (an image too large for the picture or PNG limits gives no bytes).
Result<StatementPng> captureStatementPng(const std::shared_ptr<const StatementPreviewLayout> &layout,
                                         qint64 maxPixels = kMaxStatementCapturePixels);

// The image on a grey backdrop, 40 pixels around it, panned by dragging or the wheel and zoomed
// between 0.5 and 2 times with Ctrl and the wheel. It is never shrunk to fit the view.
class StatementPreviewViewer : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 2;
    static constexpr double kMargin = 40;

    explicit StatementPreviewViewer(QWidget *parent = nullptr);

    void setImageLayout(std::shared_ptr<const StatementPreviewLayout> layout);
    const std::shared_ptr<const StatementPreviewLayout> &imageLayout() const { return m_layout; }
    double scale() const { return m_scale; }
    // Zooms about a point of the view, keeping what lies under it in place.
    void zoomAt(double scale, QPointF at);
    QPointF offset() const { return m_offset; }
    // Where the image's top left lies in the view.
    QPointF imageOrigin() const;

    QSize sizeHint() const override { return {480, 600}; }
    QSize minimumSizeHint() const override { return {100, 100}; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QSizeF contentSize() const;
    void clampOffset();

    std::shared_ptr<const StatementPreviewLayout> m_layout;
    double m_scale = 1;
    QPointF m_offset; // of the view's top left within the scaled content
    bool m_dragging = false;
    QPointF m_lastPos;
};
